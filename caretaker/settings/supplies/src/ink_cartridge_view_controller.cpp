// The cartridge panel: its pop-up, the explanation, the stored choice and
// the printer's reported one.
#include <algorithm>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/answer_of.h"
#include "caretaker/supplies/InkCartridgeViewController.h"
#include "panel_support.h"
#include "text_compare.h"

namespace caretaker::supplies {

namespace {
using platform::ui::Rect;
// Lets the user choose a cartridge type in a pop-up, explains the chosen item and stores the type
// once a sheet has been confirmed. The pop-up works with row indexes, while the stored setting and
// the printer's report are type numbers; the printer information converts between them. The
// selection starts at the default, is replaced by the value stored in the PPD file and, for a
// remote interactive printer, by the one it reports. The explanation follows only when
// inkCartridgeSelect runs.
constexpr std::string_view kSetInkCartridge = "ZEPUtilitySetInkCartridge";
constexpr std::string_view kCartridgeTypes = "ZEPInkCartridgeType";
constexpr std::string_view kSettingAction = "ZEPUtilityUpdateSetting";
constexpr double kGap = 10;
constexpr double kTitleIndent = 12;
}  // namespace

InkCartridgeViewController::InkCartridgeViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  zepCreateUI();
}

std::int64_t InkCartridgeViewController::defaultIndex() const {
  return zep_printerInformation() ? zep_printerInformation()->inkCartridgeDefault(kSetInkCartridge)
                                  : 0;
}

void InkCartridgeViewController::zepCreateUI() {
  const VQUtilityInkCartridgeInformation* layout = this->layout();
  const VQUtilityLocalizeCartridge* texts = this->texts();
  View& view = *zep_functionView();
  const double width = view.frame().width();
  const platform::Array* functions =
      zep_printerInformation() ? zep_printerInformation()->inkCartridgeSupportFunctions() : nullptr;
  // This count sets the number of pop-up rows and is what the explanations are checked against.
  const std::size_t count = functions ? functions->size() : 0;

  auto message = textFieldWithfixedWidth(width - 2 * kMargin, {kMargin, 0},
                                         answerOf(texts, &VQUtilityLocalizeCartridge::message));
  auto title = textFieldWithfixedWidth(0, {kMargin + kTitleIndent, 0},
                                       answerOf(texts, &VQUtilityLocalizeCartridge::popupTitle));
  title->sizeToFit();

  // The pop-up as wide as its widest item.
  auto popUp = std::make_shared<platform::ui::PopUpButton>(
      answerOf(layout, &VQUtilityInkCartridgeInformation::popUpButtonRect));
  const auto titles = answerOf(texts, &VQUtilityLocalizeCartridge::popupItemTitles);
  // A short title list gives blank items instead of fewer, so a row's index remains the index of
  // its function.
  for (std::size_t i = 0; i < count; ++i)
    popUp->addItemWithTitle(i < titles.size() ? titles[i] : "");
  double widest = 0;
  // The button is fitted to the selected item, so each is selected in turn to find the widest.
  // With items of 80, 120 and 95 points the width becomes 120.
  for (long i = 0; i < popUp->numberOfItems(); ++i) {
    popUp->selectItemAtIndex(i);
    popUp->sizeToFit();
    widest = std::max(widest, popUp->frame().width());
  }
  popUp->setFrameSize({widest, popUp->frame().height()});
  // The measuring loop leaves the last item selected, so the selection is set anew.
  popUp->selectItemAtIndex(0);
  popUp->selectItemAtIndex(defaultIndex());
  popUp->setAction("inkCartridgeSelect:", [this](platform::ui::Object*) { inkCartridgeSelect(); });
  popUp_ = popUp.get();

  // The explanation keeps the height of the tallest one, so it never grows
  // when the choice changes; none unless there is one per item.
  const auto extras = answerOf(texts, &VQUtilityLocalizeCartridge::itemExtras);
  std::shared_ptr<TextField> explanation;
  // With three items and two explanations none is shown, since they could not be matched by index;
  // inkCartridgeSelect then returns at once.
  if (!extras.empty() && extras.size() == count) {
    for (const std::string& extra : extras) {
      auto candidate = textFieldWithfixedWidth(width - 2 * kMargin, {kMargin, 0}, extra);
      // The field kept here holds the tallest text, not the selected item's; setupView puts in the
      // right one through inkCartridgeSelect.
      if (!explanation || candidate->frame().height() > explanation->frame().height())
        explanation = candidate;
    }
  }

  // Apply and Default at the bottom right.
  const auto names = answerOf(layout, &VQUtilityInkCartridgeInformation::buttonNamesArray);
  for (const std::string& name : names.value_or(std::vector<std::string>{})) {
    if (name != "Apply" && name != "Default") continue;
    auto button = Button::pushButton("", layout->buttonRect(name));
    button->setFont(platform::ui::Font::systemFont(
        platform::ui::Font::systemFontSizeForControlSize(platform::ui::ControlSize::Regular)));
    view.addSubview(button);
    if (name == "Apply") {
      button->setTitle(answerOf(texts, &VQUtilityLocalizeCartridge::okButtonText).value_or(""));
      button->setAction("applySettings:", [this](platform::ui::Object*) { applySettings(); });
      applyButton_ = button.get();
    } else {
      button->setTitle(
          answerOf(texts, &VQUtilityLocalizeCartridge::defaultButtonText).value_or(""));
      button->setAction("defaultsButtonClick:",
                        [this](platform::ui::Object*) { defaultsButtonClick(); });
      defaultButton_ = button.get();
    }
  }
  // Runs after the loop because it places both buttons together; its result is the height that the
  // button row adds to the panel.
  const double buttonRow =
      applySettingButtonConstraintsWithApplyButton(applyButton_, defaultButton_, kMargin, kMargin);

  // Top to bottom: message, the pop-up row, the explanation, the buttons.
  const double explanationHeight = explanation ? explanation->frame().height() : 0;
  // With a margin of 20, a message of 40, a pop-up of 26 and an explanation of 30, this is 20 + 40
  // + 10 + 26 + 10 + 30 + 20 = 156 plus the button row.
  const double height = kMargin + message->frame().height() + kGap + popUp->frame().height() +
                        kGap + explanationHeight + kMargin + buttonRow;
  view.setFrameSize({width, height});
  // Origins are at the bottom left, so top holds the upper edge of the next item and moves down as
  // each is placed.
  double top = height - kMargin;
  message->setFrameOrigin({kMargin, top - message->frame().height()});
  top = message->frame().minY() - kGap;
  // The title was made at its final horizontal place and has been fitted, so its right edge is
  // already valid. The pop-up goes first, because the title is then centred on its height.
  popUp->setFrameOrigin({title->frame().maxX() + kStandardSpacing, top - popUp->frame().height()});
  title->setFrameOrigin(
      {kMargin + kTitleIndent,
       popUp->frame().minY() + (popUp->frame().height() - title->frame().height()) / 2});
  top = popUp->frame().minY() - kGap;
  for (const auto& item : std::vector<std::shared_ptr<View>>{message, title, popUp})
    view.addSubview(item);
  if (explanation) {
    explanation->setFrameOrigin({kMargin, top - explanation->frame().height()});
    explanationField_ = explanation.get();
    view.addSubview(explanation);
  }
  loadSettingFromPPD();
}

void InkCartridgeViewController::setupView() {
  functionViewFit();
  // Reading the file again drops a choice that was made but never applied. The explanation is
  // refreshed after it, as loading only moves the selection.
  loadSettingFromPPD();
  inkCartridgeSelect();
  // An interactive remote printer is asked for its setting, and the answer comes to update.
  if (printerIsRemoteInteractive(zep_director()))
    updateRemotePPDSettings();
  else if (printerIsRemote_10_7(zep_director()))
    showSimplexAlert();
}

void InkCartridgeViewController::inkCartridgeSelect() {
  if (popUp_ == nullptr || explanationField_ == nullptr) return;
  const long index = popUp_->indexOfSelectedItem();
  // A negative index means that nothing is selected; it has to be caught before the cast to an
  // unsigned type below.
  if (index < 0) return;
  const VQUtilityLocalizeCartridge* texts = this->texts();
  const auto extras = answerOf(texts, &VQUtilityLocalizeCartridge::itemExtras);
  if (static_cast<std::size_t>(index) < extras.size())
    explanationField_->setStringValue(extras[static_cast<std::size_t>(index)]);
}

void InkCartridgeViewController::defaultsButtonClick() {
  // Changes only the pop-up and its explanation; the default is stored only when the user applies
  // it.
  if (popUp_ != nullptr) popUp_->selectItemAtIndex(defaultIndex());
  inkCartridgeSelect();
}

void InkCartridgeViewController::loadSettingFromPPD() {
  if (popUp_ == nullptr) return;
  const auto& printer = zep_printerInformation();
  std::optional<std::int64_t> stored;
  // The file is read only for a local printer. A remote one, or a file without the key, leaves the
  // value empty and selects the default.
  if (printer != nullptr && !printer->isRemote())
    stored = VQUtilityPPDManager::savedNumberFromPPDWithKey(kSettingKey, printer->ppdFilePath());
  // A stored value exists only if the printer information does, so the pointer can be used here.
  popUp_->selectItemAtIndex(stored ? printer->popUpIndexWithInkCartridgeType(*stored)
                                   : defaultIndex());
}

std::int32_t InkCartridgeViewController::selectedCartridgeType() const {
  if (popUp_ == nullptr || zep_printerInformation() == nullptr) return 0;
  return zep_printerInformation()->inkCartridgeType(kCartridgeTypes, popUp_->indexOfSelectedItem());
}

// Writes nothing itself: the sheet asks first, and endSendSettingGuidance acts on the answer.
void InkCartridgeViewController::applySettings() {
  const VQUtilityLocalizeCartridge* texts = this->texts();
  GuidanceSheetRequest request = applyGuidanceRequest(texts);
  request.didEnd = [this](GuidanceSheetController*, long returnCode) {
    endSendSettingGuidance(returnCode);
  };
  showGuidanceOfView(*this, std::move(request));
}

void InkCartridgeViewController::endSendSettingGuidance(long returnCode) {
  // Only return code 1 stores the choice. The type is read from the pop-up at this moment and
  // written as text, so type 2 goes out as "2".
  if (returnCode == 1 && zep_printerMaintenance() != nullptr)
    zep_printerMaintenance()->ppdWriteAttrAndValue(platform::Value(
        platform::Dictionary{{std::string(kSettingKey), std::to_string(selectedCartridgeType())}}));
  setZep_guidanceSheet(nullptr);
}

void InkCartridgeViewController::update(const platform::Notification& notification) {
  servicekit::Servicekit2* maintenance = maintenanceForStatus(*this, notification);
  if (maintenance == nullptr) return;
  if (!maintenance->isPrinterDone() || statusRequestCancelledOf(*this)) return;
  const auto action = maintenance->printerHistoryActionAtIndex(0);
  // Other finished requests arrive here too; only the answer to a setting update may move the
  // pop-up.
  if (!action || !equalIgnoringCase(*action, kSettingAction)) return;
  // Kept in a local because the pointers below point into it.
  const platform::Value settings = maintenance->serverPPDSettings();
  const platform::Dictionary* values = settings.asDictionary();
  const platform::Value* reported = values ? values->find(kSettingKey) : nullptr;
  // A printer that reports no cartridge type leaves the present selection alone.
  if (reported == nullptr || reported->isNull() || popUp_ == nullptr) return;
  popUp_->selectItemAtIndex(
      zep_printerInformation()->popUpIndexWithInkCartridgeType(reported->intValue()));
  inkCartridgeSelect();
}

}  // namespace caretaker::supplies
