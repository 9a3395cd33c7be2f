// The generic pane ("Printer Options"): the PPD options that no panel of an
// extension shows and the dialog's own settings do not cover.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/printdialog/print_dialog.h"
#include "platform/printing/papers.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/text_field.h"

namespace platform {

namespace {

// Options that the dialog's own page setup and layout settings cover.
bool coveredByTheDialog(std::string_view keyword) {
  return keyword == "PageSize" || keyword == "PageRegion" || keyword == "Duplex";
}

bool isNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The queue setup tool writes options for the driver's own use untitled:
// the keyword without its four-letter prefix as title and each choice, a
// number, titled by itself ("*KLVQISaveMode 30/30"). They mean nothing to a
// person.
bool writtenUntitled(const ppd_option_t& option) {
  const std::string_view keyword = option.keyword;
  if (keyword.size() <= 4 || keyword.substr(4) != option.text || option.num_choices == 0)
    return false;
  for (int c = 0; c < option.num_choices; ++c) {
    const ppd_choice_t& choice = option.choices[c];
    if (!isNumber(choice.choice) || std::string_view(choice.choice) != choice.text) return false;
  }
  return true;
}

// The group of the printer's installable options (what is fitted to it,
// set up with the queue, not per job).
constexpr std::string_view kInstallableOptionsGroup = "InstallableOptions";

constexpr double kPopUpX = 2;  // after the title column
constexpr double kPopUpWidth = 265;
constexpr double kRowHeight = 32;
template <class Visit>
void eachOptionOutsideInstallables(ppd_group_t* groups, int count, const Visit& visit) {
  for (int g = 0; g < count; ++g) {
    ppd_group_t& group = groups[g];
    if (std::string_view(group.name) == kInstallableOptionsGroup) continue;
    for (int o = 0; o < group.num_options; ++o) visit(group.options[o]);
    eachOptionOutsideInstallables(group.subgroups, group.num_subgroups, visit);
  }
}

}  // namespace

std::vector<std::string> PrintDialog::genericPaneKeywords() const {
  std::vector<std::string> keywords;
  ppd_file_t* ppd = host_->ppdFile();
  if (ppd == nullptr) return keywords;
  eachOptionOutsideInstallables(ppd->groups, ppd->num_groups, [&](const ppd_option_t& option) {
    const std::string keyword = option.keyword;
    if (coveredByTheDialog(keyword) || writtenUntitled(option)) return;
    const bool listed = std::any_of(panels_.begin(), panels_.end(), [&](const Panel& p) {
      return std::find(p.keys.begin(), p.keys.end(), keyword) != p.keys.end();
    });
    if (!listed) keywords.push_back(keyword);
  });
  return keywords;
}

ui::View& PrintDialog::genericPane() {
  if (genericPane_ == nullptr) buildGenericPane();
  return *genericPane_;
}

void PrintDialog::buildGenericPane() {
  ppd_file_t* ppd = host_->ppdFile();
  // The option and choice texts in the user's language, where the PPD
  // translates them.
  localizePPD(ppd);
  const std::vector<std::string> keywords = genericPaneKeywords();

  struct Row {
    std::shared_ptr<ui::TextField> title;
    std::shared_ptr<ui::PopUpButton> popup;
  };
  std::vector<Row> rows;
  double titleWidth = 0;
  for (const auto& keyword : keywords) {
    ppd_option_t* option = ppd::findOption(ppd, keyword.c_str());
    if (option == nullptr) continue;
    const std::string title = option->text[0] != '\0' ? option->text : keyword;
    Row row{ui::TextField::labelWithString(title + ":"), std::make_shared<ui::PopUpButton>()};
    row.title->setAlignment(ui::TextAlignment::Right);
    titleWidth = std::max(titleWidth, row.title->intrinsicContentSize().width);
    row.popup->setIdentifier(keyword);
    for (int c = 0; c < option->num_choices; ++c) {
      const ppd_choice_t& choice = option->choices[c];
      row.popup->addItemWithTitle(choice.text[0] != '\0' ? choice.text : choice.choice);
      row.popup->lastItem()->setRepresentedObject(Value(std::string(choice.choice)));
    }
    if (ppd_choice_t* marked = ppd::findMarkedChoice(ppd, option->keyword)) {
      const long index =
          row.popup->indexOfItemWithRepresentedObject(Value(std::string(marked->choice)));
      if (index >= 0) row.popup->selectItemAtIndex(index);
    }
    row.popup->setAction("changeOption:", [this, keyword](ui::Object* sender) {
      auto* from = dynamic_cast<ui::PopUpButton*>(sender);
      if (from == nullptr || from->selectedItem() == nullptr) return;
      setOption(keyword, from->selectedItem()->representedObject().stringValue());
    });
    rows.push_back(std::move(row));
  }
  // CUPS keeps an option's text to 80 bytes, so the widest title stays a
  // line's width.
  titleWidth = std::ceil(titleWidth);

  const double width = titleWidth + kPopUpX + kPopUpWidth + 4;
  const double height = kRowHeight * static_cast<double>(rows.size()) + 8;
  genericPane_ = ui::View::make(ui::makeRect(0, 0, width, height));
  genericPane_->setIdentifier("genericPane");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double y = height - 4 - kRowHeight * static_cast<double>(i + 1) + 3;
    rows[i].title->setFrame(ui::makeRect(0, y + 4, titleWidth, 17));
    rows[i].popup->setFrame(ui::makeRect(titleWidth + kPopUpX, y, kPopUpWidth, 26));
    genericPane_->addSubview(rows[i].title);
    genericPane_->addSubview(rows[i].popup);
  }
}

}  // namespace platform
