// The generic pane: the PPD options that no panel of an extension shows.
#include <algorithm>

#include "platform/printdialog/print_dialog.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/text_field.h"

namespace platform {

namespace {

// Options that the dialog's own page setup and layout settings cover.
bool coveredByTheDialog(std::string_view keyword) {
  return keyword == "PageSize" || keyword == "PageRegion" || keyword == "Duplex";
}

constexpr double kWidth = 420;
constexpr double kRowHeight = 32;

}  // namespace

ui::View& PrintDialog::genericPane() {
  if (genericPane_ == nullptr) buildGenericPane();
  return *genericPane_;
}

void PrintDialog::buildGenericPane() {
  struct Row {
    std::string keyword;
    std::string title;
    std::vector<std::pair<std::string, std::string>> choices;  // keyword, text
    std::string marked;
  };
  std::vector<Row> rows;
  ppd_file_t* ppd = host_->ppdFile();
  for (ppd_option_t* option = ppd != nullptr ? ppd::firstOption(ppd) : nullptr; option != nullptr;
       option = ppd::nextOption(ppd)) {
    const std::string keyword = option->keyword;
    if (coveredByTheDialog(keyword)) continue;
    const bool listed = std::any_of(panels_.begin(), panels_.end(), [&](const Panel& p) {
      return std::find(p.keys.begin(), p.keys.end(), keyword) != p.keys.end();
    });
    if (listed) continue;
    Row row{keyword, option->text[0] != '\0' ? option->text : keyword, {}, ""};
    for (int c = 0; c < option->num_choices; ++c)
      row.choices.emplace_back(option->choices[c].choice, option->choices[c].text);
    if (ppd_choice_t* marked = ppd::findMarkedChoice(ppd, option->keyword))
      row.marked = marked->choice;
    rows.push_back(std::move(row));
  }
  const double height = kRowHeight * static_cast<double>(rows.size()) + 8;
  genericPane_ = ui::View::make(ui::makeRect(0, 0, kWidth, height));
  genericPane_->setIdentifier("genericPane");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double y = height - 4 - kRowHeight * static_cast<double>(i + 1) + 3;
    auto label = ui::TextField::labelWithString(rows[i].title + ":", ui::makeRect(0, y + 4, 149, 17));
    label->setAlignment(ui::TextAlignment::Right);
    auto popup = std::make_shared<ui::PopUpButton>(ui::makeRect(151, y, 265, 26));
    popup->setIdentifier(rows[i].keyword);
    for (const auto& [choice, text] : rows[i].choices) {
      popup->addItemWithTitle(text.empty() ? choice : text);
      popup->lastItem()->setRepresentedObject(Value(choice));
    }
    const long marked = popup->indexOfItemWithRepresentedObject(Value(rows[i].marked));
    if (marked >= 0) popup->selectItemAtIndex(marked);
    const std::string keyword = rows[i].keyword;
    popup->setAction("changeOption:", [this, keyword](ui::Object* sender) {
      auto* from = dynamic_cast<ui::PopUpButton*>(sender);
      if (from == nullptr || from->selectedItem() == nullptr) return;
      setOption(keyword, from->selectedItem()->representedObject().stringValue());
    });
    genericPane_->addSubview(label);
    genericPane_->addSubview(popup);
  }
}

}  // namespace platform
