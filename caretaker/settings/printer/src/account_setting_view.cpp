// The account settings panel: a message, one labelled input field per
// account ID of the model, and Apply.
#include <algorithm>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/answer_of.h"
#include "platform/core/system.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "printer_settings/AccountSettingViewController.h"
#include "printer_settings/custom_setting_keys.h"
#include "printercore/ppdx.h"
#include "servicekit/Servicekit2.h"

namespace caretaker::settings {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kAccountFunction = "ZEPUtilityAccountSetting";
// One row takes kInputHeight + kRowGap = 32 points. zepCreateUI repeats that sum as the literal
// 32.0 in its height, so the three have to change together.
constexpr double kRowGap = 10;
constexpr double kInputHeight = 22;

}  // namespace

// Letters and digits only, so every character is one UTF-16 unit and the
// byte count is the length the view limits.
bool isAcceptableAccountID(std::string_view text) {
  // Empty text is accepted before isAccountID is asked, so a field can be cleared while typing and
  // a row can hold an empty ID.
  return text.empty() || printercore::isAccountID(text);
}

AccountSettingViewController::AccountSettingViewController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  zepCreateUI();
}

// The fields are shared with the view tree and may outlive this controller, so each gives up its
// raw delegate pointer here. Otherwise a later edit would call into a destroyed object.
AccountSettingViewController::~AccountSettingViewController() {
  for (Row& row : rows_)
    if (row.inputField != nullptr) row.inputField->setDelegate(nullptr);
}

// Runs once, from the constructor: it appends to rows_, so a second run would double the rows.
// Controls are created first and placed afterwards, because the panel height depends on the
// message and the row count, and the field position on the widest label.
void AccountSettingViewController::zepCreateUI() {
  View& root = *zep_functionView();
  const auto& words = zep_localizeInformation();
  const auto text = [&words](std::vector<std::string> path) {
    return answerOf(words, &VQUtilityLocalize::localizeStringWithKeyArray, path);
  };
  const double width = root.frame().width() - 2 * kPanelEdge;
  auto message = textFieldWithfixedWidth(width, {0, 0}, text({std::string(kAccountFunction), "Message"}));
  root.addSubview(message);

  const ui::Rect applyRect =
      layout() != nullptr
          ? layout()->frameWithObjectKeyArray(std::vector<std::string>{"Button", "Apply"})
          : ui::Rect{};
  auto apply = ui::Button::pushButton(text({std::string(kAccountFunction), "BtnOK"}).value_or(""),
                                      applyRect);
  apply->setBezelStyle(ui::BezelStyle::Rounded);
  apply->setIdentifier("Apply");
  apply->setAction("zepSendSettings", [this](ui::Object*) { zepSendSettings(); });
  root.addSubview(apply);
  applyButton_ = apply.get();

  const auto& printer = zep_printerInformation();
  // Without printer information the count is 0, and the panel shows just the message and Apply.
  const std::int64_t count = printer != nullptr ? printer->numberOfAccountID() : 0;
  std::vector<ui::TextField*> labels;
  double labelWidth = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    auto label = ui::TextField::labelWithString(
        text({std::string(kAccountFunction), "Label", std::to_string(i)}).value_or("") + ":");
    label->sizeToFit();
    root.addSubview(label);
    labelWidth = std::max(labelWidth, label->frame().width());
    labels.push_back(label.get());
    // The width stays 0 until the widest label is known; the layout loop below sets it.
    auto input = std::make_shared<ui::TextField>(ui::Rect{{0, 0}, {0, kInputHeight}});
    input->setEditable(true);
    input->setAlignment(ui::TextAlignment::Natural);
    // IDs are Latin letters and digits: no input method of another script
    // is offered while the field is edited.
    input->setAllowedInputSources(ui::InputSources::RomanOnly);
    input->setIdentifier("AccountID" + std::to_string(i));
    input->setDelegate(this);
    root.addSubview(input);
    rows_.push_back(Row{input.get(), std::string()});
  }

  // Laid out from the top: the message, then the rows; the labels end at
  // one right edge, the fields start at one left edge and reach the right.
  const double buttonRow = applyRect.height() + kPanelEdge;
  // Leaves exactly buttonRow free under the last row. With a 32-point button, a 34-point message
  // and two rows: 52 + 10 + 34 + 20 + 64 = 180; the rows start at 64 and use up 64, so 128 is
  // taken from the top and 52 remains.
  const double height =
      buttonRow + kRowGap + message->frame().height() + kPanelEdge + 32.0 * static_cast<double>(count);
  ui::Rect frame = root.frame();
  frame.size.height = std::max(height, kPanelEdge * 2 + buttonRow);
  root.setFrame(frame);
  // Turns a distance from the top edge into an origin counted from the bottom: in a 180-point
  // panel, a 22-point field at top 64 gets y = 94. It reads the view's current height, so a view
  // must be sized before it is placed.
  const auto placeTop = [&](View& view, double x, double top) {
    ui::Rect viewFrame = view.frame();
    viewFrame.origin = {x, frame.height() - top - viewFrame.height()};
    view.setFrame(viewFrame);
  };
  placeTop(*message, kPanelEdge, kPanelEdge);
  double top = kPanelEdge + message->frame().height() + kRowGap;
  const double fieldX = kPanelEdge + labelWidth + kStandardSpacing;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    ui::TextField& input = *rows_[i].inputField;
    // With a 400-point panel and a widest label of 80, fieldX is 20 + 80 + 8 = 108 and the field
    // is 400 - 8 - 108 = 284 wide.
    input.setFrameSize({frame.width() - kStandardSpacing - fieldX, kInputHeight});
    placeTop(input, fieldX, top);
    // Right-aligned against the fields and centred on the field's height: a 16-point label sits 3
    // points below the field's top.
    placeTop(*labels[i], fieldX - kStandardSpacing - labels[i]->frame().width(),
             top + (kInputHeight - labels[i]->frame().height()) / 2);
    top += kInputHeight + kRowGap;
  }
  applySettingButtonConstraintsWithApplyButton(applyButton_, nullptr, kPanelEdge, kPanelEdge);
}

std::optional<std::string> AccountSettingViewController::zepUserName() {
  const auto user = platform::consoleUser();
  // macOS can report "loginwindow" as the console user while nobody is logged in, so that name
  // counts as no user, like an empty one.
  if (!user || user->name.empty() || user->name == "loginwindow") return std::nullopt;
  return user->name;
}

// None means there is no console user or no printer to look up, or that the PPD manager gave no
// answer. setupView treats this differently from a list of the wrong length.
std::optional<std::vector<std::string>> AccountSettingViewController::zepLoadAccountIDArray() const {
  const auto user = zepUserName();
  const auto& printer = zep_printerInformation();
  if (!user || printer == nullptr) return std::nullopt;
  const auto& ppd = printer->ppdFilePath();
  return VQUtilityPPDManager::accountIDArrayWithUserID(
      *user, ppd ? std::optional<std::string_view>(*ppd) : std::nullopt);
}

std::vector<std::string> AccountSettingViewController::zepAccountIDArray() const {
  std::vector<std::string> ids;
  // Kept in row order, empty IDs included, so position i belongs to the field "AccountID" + i.
  for (const Row& row : rows_) ids.push_back(row.accountID);
  return ids;
}

void AccountSettingViewController::zepUpdateUI() {
  // A field that already shows its row's ID is not written, so an accepted keystroke leaves the
  // field being edited alone.
  for (Row& row : rows_)
    if (row.inputField != nullptr && row.inputField->stringValue() != row.accountID)
      row.inputField->setStringValue(row.accountID);
}

void AccountSettingViewController::setupView() {
  const auto ids = zepLoadAccountIDArray();
  // Stored IDs are adopted only when there is one per row. With two rows and one stored ID, the
  // rows keep what they held, while no answer at all clears them.
  if (ids && ids->size() == rows_.size()) {
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].accountID = (*ids)[i];
  } else if (!ids) {
    for (Row& row : rows_) row.accountID.clear();
  }
  functionViewFit();
  zepUpdateUI();
}

void AccountSettingViewController::update(const platform::Notification& notification) {
  ViewController::update(notification);
  const auto& kit = zep_printerMaintenance();
  if (kit != nullptr && !kit->isPrinterIDValid()) showRemoveQueueSheet();
}

// Each row's accountID holds the last accepted text and the field is only its display. Typing "-"
// after "AB12" beeps, leaves accountID at "AB12", and zepUpdateUI puts that back.
void AccountSettingViewController::controlTextDidChange(ui::TextField& field) {
  const std::string text = field.stringValue();
  if (isAcceptableAccountID(text)) {
    for (Row& row : rows_)
      if (row.inputField == &field) row.accountID = text;
  } else {
    ui::Application::shared().beep();
  }
  // A refused keystroke leaves the field at once.
  zepUpdateUI();
}

// Sends nothing itself: it opens the confirmation sheet, and endApplyAccountIDGuidance sends once
// the sheet ends with code 1.
void AccountSettingViewController::zepSendSettings() {
  const auto& words = zep_localizeInformation();
  GuidanceSheetRequest request;
  if (words != nullptr) {
    request.messageString = words->localizeStringWithKeyArray({std::string(kAccountFunction), "GuideMsg"});
    request.okButtonTitle = words->localizeStringWithKeyArray({std::string(kAccountFunction), "GuideBtnOK"});
    request.cancelButtonTitle =
        words->localizeStringWithKeyArray({std::string(kAccountFunction), "GuideBtnCancel"});
  }
  request.didEnd = [this](GuidanceSheetController*, long code) { endApplyAccountIDGuidance(code); };
  showGuidanceOfView(*this, std::move(request));
}

void AccountSettingViewController::endApplyAccountIDGuidance(long returnCode) {
  // Dropped before the code is checked, so a cancelled sheet is released too.
  setZep_guidanceSheet(nullptr);
  if (returnCode != 1) return;
  const auto user = zepUserName();
  const auto& kit = zep_printerMaintenance();
  if (!user || kit == nullptr) return;  // nobody at the console: nothing is sent
  const std::vector<std::string> ids = zepAccountIDArray();
  // A single ID and a list go out through different calls. Two rows "A1" and "" are sent as a
  // two-element array, keeping the empty entry; a panel without rows sends nothing.
  if (ids.size() == 1) {
    kit->setAccountID(ids[0], *user);
  } else if (ids.size() > 1) {
    platform::Array array;
    for (const std::string& id : ids) array.push_back(platform::Value(id));
    kit->setAccountIDArray(platform::Value(std::move(array)), *user);
  }
}

}  // namespace caretaker::settings
