// The ink level panel: its two layouts, the status request and its answer,
// the rows handed to the tank views, and the tool tips.
#include <algorithm>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/answer_of.h"
#include "caretaker/supplies/InkLevelViewController.h"
#include "caretaker/supplies/ink_level_rules.h"
#include "caretaker/windows/ui_check_overrides.h"
#include "panel_support.h"
#include "platform/core/text_format.h"
#include "platform/ui/application.h"
#include "servicekit/Servicekit2.h"
#include "text_compare.h"

namespace caretaker::supplies {

namespace {

using platform::ui::Rect;

constexpr double kStackGap = 10;
constexpr double kBottomRoom = 22;
// The two requests are separate bits, so they can be joined with OR: 0x01 | 0x10 is 0x11.
constexpr std::int32_t kRequestInkLevels = 0x01;
constexpr std::int32_t kRequestWasteInk = 0x10;

double regularFontSize() {
  return platform::ui::Font::systemFontSizeForControlSize(platform::ui::ControlSize::Regular);
}

// Gives nullopt for a key that is missing, null or neither text nor number. A number is turned
// into its text, so a name or message sent as a number is still shown.
std::optional<std::string> stringIn(const platform::Dictionary& entry, std::string_view key) {
  const platform::Value* value = entry.find(key);
  if (value == nullptr || value->isNull()) return std::nullopt;
  if (const std::string* text = value->asString()) return *text;
  if (value->isNumber()) return value->stringValue();
  return std::nullopt;
}

// Keeps a missing or null level apart from a level of 0, which means an empty tank.
std::optional<std::int64_t> levelIn(const platform::Dictionary& entry) {
  const platform::Value* value = entry.find("level");
  if (value == nullptr || value->isNull()) return std::nullopt;
  return value->intValue();
}

}  // namespace

// Only builds the controls. The first status request goes out from setupView, so the tank views
// have no rows until an answer reaches update.
InkLevelViewController::InkLevelViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                                               std::shared_ptr<VQPrinterInformation> printerInfo,
                                               std::shared_ptr<VQUtilityLocalize> localize,
                                               std::shared_ptr<servicekit::Servicekit2> maintenance,
                                               View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView) {
  setZep_printerMaintenance(std::move(maintenance));
  zepCreateUI();
}

// ---- Inputs.

std::optional<std::string> InkLevelViewController::text(
    const std::vector<std::string>& path) const {
  return texts() != nullptr ? texts()->localizeCustomStringWithArray(path) : std::nullopt;
}

// The limit itself still belongs to the classic layout; only a feature level above it selects the
// EID one.
bool InkLevelViewController::isEIDLayout() const {
  return zep_printerInformation() != nullptr &&
         zep_printerInformation()->printerFeatureLevel() > kEIDLayoutAbove;
}

// ---- Building the controls.

InkLevelViewController::Button* InkLevelViewController::makeButton(const std::string& name,
                                                                   Rect frame) {
  // The function view takes the shared pointer, and the plain pointer returned here is valid only
  // while that view keeps the button. "About" becomes a help button; the others start without a
  // title, which the caller sets.
  std::shared_ptr<Button> button =
      name == "About" ? Button::helpButton(frame) : Button::pushButton("", frame);
  button->setFont(platform::ui::Font::systemFont(regularFontSize()));
  zep_functionView()->addSubview(button);
  return button.get();
}

void InkLevelViewController::makeUpdateButton(Rect frame) {
  updateButton_ = makeButton("Update", frame);
  updateButton_->setTitle(texts() ? texts()->updateButtonTitle().value_or("") : "");
  // The action captures this controller, so the button must not fire after the controller is gone.
  updateButton_->setAction("updateInkLevel:", [this](platform::ui::Object*) { updateInkLevel(); });
}

// The help-style button; shown only where the region has an about-ink page.
void InkLevelViewController::makeAboutButton(Rect frame) {
  aboutInkButton_ = makeButton("About", frame);
  aboutInkButton_->setAction("aboutInkButtonClick:",
                             [this](platform::ui::Object*) { aboutInkButtonClick(); });
  // This is the state at build time; update sets it again with each status answer it handles.
  aboutInkButton_->setHidden(!zepAboutButtonEnabled());
}

void InkLevelViewController::zepCreateUI() {
  // Without a view or printer information no control is built, which is one reason why the later
  // methods test their control pointers for null.
  if (zep_functionView() == nullptr || zep_printerInformation() == nullptr) return;
  if (isEIDLayout())
    zepCreateButton_EID(zep_functionView()->frame());
  else
    zepCreateButton_Classic();
}

// Works in three passes: the buttons are made and fitted, the column is built and its heights are
// added up to size the function view, and only then are the column and the buttons placed. The
// order matters, because the total height needs the fitted height of the Update button.
void InkLevelViewController::zepCreateButton_EID(const Rect& viewFrame) {
  const auto* info = layout();
  const auto& printer = zep_printerInformation();
  const double width = viewFrame.width();
  const std::int64_t featureLevel = printer->printerFeatureLevel();
  const auto names = answerOf(info, &VQUtilityInkInformation::buttonNamesArray);
  for (const std::string& name : names.value_or(std::vector<std::string>{})) {
    const Rect frame = info->buttonRect(name);
    if (name == "About") {
      makeAboutButton(frame);
    } else if (name == "Update") {
      // The order of the names does not decide the places, since the origins from the layout are
      // replaced at the end of this method.
      makeUpdateButton(frame);
    } else if (name == "EID" && featureLevel <= kEIDButtonUpTo) {
      // This button exists only up to a certain feature level, so eidButton_ can be null even in
      // the EID layout.
      eidButton_ = makeButton(name, frame);
      eidButton_->setTitle(texts() ? texts()->inkEIDButtonTitle().value_or("") : "");
      eidButton_->setAction("showEIDSheet:", [this](platform::ui::Object*) { showEIDSheet(); });
      eidButton_->setHidden(!zep_isEIDEnabled());
    }
  }
  // Fitted buttons keep at least their listed width.
  for (Button* button : {updateButton_, eidButton_}) {
    if (button == nullptr) continue;
    // The width has to be read before sizeToFit replaces it. With a listed width of 120, a title
    // that needs 90 leaves the button at 120, and one that needs 150 widens it to 150.
    const double listed = button->frame().width();
    button->sizeToFit();
    if (button->frame().width() < listed) button->setFrameSize({listed, button->frame().height()});
  }
  if (aboutInkButton_ != nullptr) aboutInkButton_->sizeToFit();

  // The column, top to bottom: title, tanks, then the maintenance cartridge.
  const auto inkNames = printer->inkLevelSupportInkNames();
  const std::size_t inkCount = inkNames ? inkNames->size() : 0;
  const auto* wasteInks = printer->inkLevelSupportWasteInks();
  const std::size_t wasteCount = wasteInks != nullptr ? wasteInks->size() : 0;

  // The width of 0 is only a start: sizeToFit gives the title its real size, which the height sum
  // below relies on.
  auto title = textFieldWithfixedWidth(
      0, {kMargin, 0}, platform::fillTextFormat("%@:", {text({"InkLabel"}).value_or("")}));
  title->sizeToFit();
  const double tankWidth = width - 2 * kMargin;
  auto inkView = std::make_shared<InkLevelView>(
      Rect{{kMargin, 0},
           {tankWidth, InkLevelView::viewHeightWithInkCount(static_cast<std::int64_t>(inkCount))}},
      InkLevelView::kInkTanks);
  inkView->setZep_inklevelController(this);
  // A plain pointer for update and clearTanks; the function view, which gets the tank view further
  // down, has to keep it alive.
  inkLevelView_ = inkView.get();

  std::vector<std::shared_ptr<View>> column = {title, inkView};
  // A printer without waste inks gets no separator, second title or second tank view.
  // maintenanceView_ is then not set here, and the code that uses it tests for that.
  if (wasteCount > 0) {
    auto separator = platform::ui::Box::separator(Rect{{kMargin, 0}, {tankWidth, 1}});
    separator->setTransparent(false);
    auto maintenanceTitle = textFieldWithfixedWidth(
        0, {kMargin, 0},
        platform::fillTextFormat("%@:", {text({"MaintenanceLabel"}).value_or("")}));
    maintenanceTitle->sizeToFit();
    auto wasteView = std::make_shared<InkLevelView>(
        Rect{{kMargin, 0},
             {tankWidth,
              InkLevelView::viewHeightWithInkCount(static_cast<std::int64_t>(wasteCount))}},
        InkLevelView::kWasteInk);
    wasteView->setZep_inklevelController(this);
    maintenanceView_ = wasteView.get();
    // The order of this list is the order on the panel, since the loop below stacks the items from
    // the top down.
    column.insert(column.end(), {separator, maintenanceTitle, wasteView});
  }

  // The function view: 20 + the title, 10 + each further item, 10 + the
  // button row, then 22.
  double height = kMargin + column.front()->frame().height();
  // With a title 16 high, tanks 100 high and a button 32 high, the sum is 20 + 16 + 10 + 100 + 10
  // + 32 + 22 = 210.
  for (std::size_t i = 1; i < column.size(); ++i) height += kStackGap + column[i]->frame().height();
  // Without an Update button the row counts as 0 high, but its gap and the bottom room are still
  // added.
  const double buttonHeight = updateButton_ != nullptr ? updateButton_->frame().height() : 0;
  height += kStackGap + buttonHeight + kBottomRoom;
  zep_functionView()->setFrameSize({width, height});

  // The y axis points up, so top starts under the upper margin and moves down. In a view 210 high
  // it starts at 190: the title 16 high sits at 174, and tanks 100 high sit at 64, which is just
  // the 22 + 32 + 10 kept for the button row.
  double top = height - kMargin;
  for (const auto& item : column) {
    top -= item->frame().height();
    item->setFrameOrigin({kMargin, top});
    zep_functionView()->addSubview(item);
    top -= kStackGap;
  }

  // The detection note, hidden until the printer says its levels cannot be
  // read: in the tank column's place, which is then empty.
  if (printer->supportSetInkDetection()) makeInkDetectionNote(inkView->frame());

  // The button row, 20 above the bottom.
  double trailing = width - kMargin;
  // About takes the right edge and Update stands to its left; without About, Update moves to the
  // edge. The test is for null and not for hidden, so a hidden About still keeps its place and
  // Update does not jump when it appears.
  if (aboutInkButton_ != nullptr) {
    aboutInkButton_->setFrameOrigin({trailing - aboutInkButton_->frame().width(), kMargin});
    trailing = aboutInkButton_->frame().minX() - kStandardSpacing;
  }
  if (updateButton_ != nullptr)
    updateButton_->setFrameOrigin({trailing - updateButton_->frame().width(), kMargin});
  if (eidButton_ != nullptr) eidButton_->setFrameOrigin({kMargin, kMargin});
}

// Unlike the EID layout, this one keeps the height of the function view. The buttons and the
// explanation are placed from the bottom edge and the tanks from the top edge, with the detection
// note between them.
void InkLevelViewController::zepCreateButton_Classic() {
  const auto* info = layout();
  const auto& printer = zep_printerInformation();
  const Rect viewFrame = zep_functionView()->frame();
  const std::int64_t featureLevel = printer->printerFeatureLevel();
  const auto names = answerOf(info, &VQUtilityInkInformation::notEIDbuttonNamesArray);
  for (const std::string& name : names.value_or(std::vector<std::string>{})) {
    const Rect frame = info->notEIDbuttonRect(name);
    // Made only above its feature level, and then hidden for printers of the command filter type.
    if (name == "Detail" && featureLevel > kDetailButtonAbove) {
      detailButton_ = makeButton(name, frame);
      detailButton_->setTitle(texts() ? texts()->inkDetailsButtonTitle().value_or("") : "");
      detailButton_->setAction("inkDetailsButtonClick:",
                               [this](platform::ui::Object*) { inkDetailsButtonClick(); });
      detailButton_->setHidden(printer->controlType() == kCommandFilter);
    } else if (name == "About" && !printer->aboutInkBtnHide()) {
      // When the printer asks for no About button, none is made here, so update has nothing to
      // show later.
      makeAboutButton(frame);
      aboutInkButton_->sizeToFit();
    } else if (name == "Update") {
      makeUpdateButton(frame);
    }
  }
  // The button row, 20 above the bottom: Details leading, Update trailing,
  // About left of Update.
  const double width = viewFrame.width();
  // The order is the reverse of the EID row: Update takes the right edge first, and About goes to
  // its left.
  double trailing = width - kMargin;
  if (updateButton_ != nullptr) {
    updateButton_->setFrameOrigin({trailing - updateButton_->frame().width(), kMargin});
    trailing = updateButton_->frame().minX() - kStandardSpacing;
  }
  if (aboutInkButton_ != nullptr)
    aboutInkButton_->setFrameOrigin({trailing - aboutInkButton_->frame().width(), kMargin});
  if (detailButton_ != nullptr) detailButton_->setFrameOrigin({kMargin, kMargin});

  // The explanation just above the buttons.
  const double rowTop = kMargin + (updateButton_ != nullptr ? updateButton_->frame().height() : 0);
  auto message = textFieldWithfixedWidth(width - 2 * kMargin, {kMargin, rowTop + kStandardSpacing},
                                         texts() ? texts()->message() : std::nullopt);
  // Kept because update hides the explanation whenever the About button is hidden.
  messageField_ = message.get();
  zep_functionView()->addSubview(message);

  // The tanks the printer reported, at the top: the classic models' ink
  // message is nil on both paths, so the levels are shown here too.
  const auto inkNames = printer->inkLevelSupportInkNames();
  const auto inkCount = static_cast<std::int64_t>(inkNames ? inkNames->size() : 0);
  const double tanksHeight = InkLevelView::viewHeightWithInkCount(inkCount);
  // The origin is the lower edge: in a view 400 high, tanks 130 high start at 400 - 20 - 130 =
  // 250, so their upper edge is at 380.
  auto inkView = std::make_shared<InkLevelView>(
      Rect{{kMargin, viewFrame.height() - kMargin - tanksHeight}, {width - 2 * kMargin, tanksHeight}},
      InkLevelView::kInkTanks);
  inkView->setZep_inklevelController(this);
  inkLevelView_ = inkView.get();
  zep_functionView()->addSubview(inkView);

  // The detection note, hidden until the printer says levels cannot be
  // checked: centred, but never over the explanation.
  if (printer->supportSetInkDetection()) {
    // The place has no height, so makeInkDetectionNote leaves the origin alone and it is set here,
    // once the height of the note is known.
    TextField* note = makeInkDetectionNote(Rect{{kMargin, 0}, {width - 2 * kMargin, 0}});
    const double centred = (viewFrame.height() - note->frame().height()) / 2;
    // In a view 400 high, a note 40 high would be centred at 180; if the explanation reaches up to
    // 200, the note starts at 200 instead.
    note->setFrameOrigin({kMargin, std::max(centred, message->frame().maxY())});
  }
}

InkLevelViewController::TextField* InkLevelViewController::makeInkDetectionNote(const Rect& place) {
  auto note = textFieldWithfixedWidth(place.width(), place.origin,
                                      texts() ? texts()->inkDetectionMessage() : std::nullopt);
  // Its top where the place's top is.
  if (place.height() > 0)
    note->setFrameOrigin({place.minX(), place.maxY() - note->frame().height()});
  // It stays hidden until update learns that the ink levels cannot be checked.
  note->setHidden(true);
  inkDetectionField_ = note.get();
  zep_functionView()->addSubview(note);
  return inkDetectionField_;
}

// Sets the title and font first, because sizeToFit measures both, and uses the width on entry as
// the minimum. Repeated calls can therefore widen the button but not narrow it.
void InkLevelViewController::arrangeSingleButton(Button* button,
                                                 const std::optional<std::string>& title) {
  if (button == nullptr) return;
  const double width = button->frame().width();
  button->setTitle(title.value_or(""));
  button->setFont(platform::ui::Font::systemFont(13));
  button->sizeToFit();
  if (button->frame().width() < width) button->setFrameSize({width, button->frame().height()});
}

// ---- Hooks.

void InkLevelViewController::setupView() {
  functionViewFit();
  if (eidButton_ != nullptr) {
    // Asked again here, since the answer may differ from the one at build time.
    eidButton_->setHidden(!zep_isEIDEnabled());
    arrangeSingleButton(eidButton_, texts() ? texts()->inkEIDButtonTitle() : std::nullopt);
  }
  // Only sends the request; the rows are filled when the answer comes in through update.
  updateInkLevel();
}

void InkLevelViewController::updateInkLevel() {
  const auto& maintenance = zep_printerMaintenance();
  if (maintenance == nullptr || zep_printerInformation() == nullptr) return;
  // The job title has to be set before the request that is to carry it.
  if (zep_printerInformation()->controlType() == kCommandFilter)
    maintenance->setJobTitle(getStatusJobName());
  const auto* wasteInks = zep_printerInformation()->inkLevelSupportWasteInks();
  const bool withWaste = wasteInks != nullptr && !wasteInks->empty();
  // The waste ink bit is added only when the printer lists waste inks: 0x11 with them, 0x01
  // without.
  maintenance->updatePrinterStatusWithRequests(withWaste ? kRequestInkLevels | kRequestWasteInk
                                                         : kRequestInkLevels);
}

// The maintenance view holds two lists, its own rows and the ink rows that its tool tips depend
// on, so both are emptied. The redraw that updateView asks for also removes the old tool tip
// rectangles.
void InkLevelViewController::clearTanks() {
  if (inkLevelView_ != nullptr) {
    inkLevelView_->setZep_inkTankInformationArray({});
    inkLevelView_->updateView();
  }
  if (maintenanceView_ != nullptr) {
    maintenanceView_->setZep_wasteInkInformationArray({});
    maintenanceView_->setZep_inkTankInformationArray({});
    maintenanceView_->updateView();
  }
}

// Handles a status answer in stages: the buttons are refreshed first, then a failed, cancelled or
// unrelated answer ends the work, then the detection check may end it, and only what is left fills
// the tank views.
void InkLevelViewController::update(const platform::Notification& notification) {
  servicekit::Servicekit2* maintenance = maintenanceForStatus(*this, notification);
  if (maintenance == nullptr || zep_printerInformation() == nullptr) return;
  const bool aboutHidden = !zepAboutButtonEnabled();
  if (aboutInkButton_ != nullptr) aboutInkButton_->setHidden(aboutHidden);
  if (messageField_ != nullptr) messageField_->setHidden(aboutHidden);

  // A failed or cancelled request empties the tanks, so that old levels do not pass for current
  // ones.
  if (!maintenance->isPrinterDone() || statusRequestCancelledOf(*this)) {
    clearTanks();
    return;
  }
  const auto action = maintenance->printerHistoryActionAtIndex(0);
  // An answer to some other action says nothing about the levels, so the rows shown stay as they
  // are.
  if (!action || !equalIgnoringCase(*action, kStatusAction)) {
    selectedFunction_ = 0;
    return;
  }
  if (zep_printerInformation()->supportSetInkDetection()) {
    const bool checkable = maintenance->isInkLevelCheckAvailable();
    // The note and the ink rows exclude each other: it is hidden when the levels can be checked,
    // and shown over an emptied column when they cannot.
    if (inkDetectionField_ != nullptr) inkDetectionField_->setHidden(checkable);
    if (!checkable) {
      // The note says why the column is empty.
      if (inkLevelView_ != nullptr) {
        inkLevelView_->setZep_inkTankInformationArray({});
        inkLevelView_->updateView();
      }
      return;
    }
  }

  // In this mode the levels come from the override tables. They have the same keys as the
  // printer's answer, so both go through the same row builders below.
  const bool debug = debugModeOf(*this) == 2;
  const platform::Value inkLevels =
      debug ? platform::Value(debugInkLevels()) : maintenance->inkLevels();
  const platform::Value wasteLevels =
      debug ? platform::Value(zepdebugWasteInkLevels()) : maintenance->wasteInkLevels();
  // Declared outside the test because the maintenance view needs the ink rows too. If the ink
  // answer is not an array, the list stays empty, and the ink view keeps the rows it had.
  std::vector<InkInformation> inks;
  if (const platform::Array* levels = inkLevels.asArray()) {
    inks = inkLevelInformationArray(*levels);
    // The list must not be moved away here, because it is handed over once more below.
    if (inkLevelView_ != nullptr) inkLevelView_->setZep_inkTankInformationArray(inks);
  }
  if (const platform::Array* levels = wasteLevels.asArray();
      levels != nullptr && maintenanceView_) {
    maintenanceView_->setZep_wasteInkInformationArray(wasteInkLevelInformationArray(*levels));
    // The waste tank's tool tip depends on whether the inks carry markers.
    maintenanceView_->setZep_inkTankInformationArray(inks);
  }
  // The redraws are asked for only after both views have their new rows, as the waste tank's tool
  // tips depend on two lists.
  if (maintenanceView_ != nullptr) maintenanceView_->updateView();
  if (inkLevelView_ != nullptr) inkLevelView_->updateView();
  selectedFunction_ = 0;
}

// Reads back the two keys that the tank view stored with the rectangle. A key that was not stored
// counts as absent, and data that is not a dictionary gives an empty text.
std::string InkLevelViewController::stringForToolTip(View& /*view*/, long /*tag*/,
                                                     platform::ui::Point /*point*/,
                                                     const platform::Value& userData) {
  return inkToolTipText(
      userData.asDictionary() ? stringIn(*userData.asDictionary(), "InkMarkerName") : std::nullopt,
      userData.asDictionary() ? stringIn(*userData.asDictionary(), "InkErrMessage") : std::nullopt,
      rightToLeftInterface());
}

// ---- Rows.

std::vector<InkInformation> InkLevelViewController::inkLevelInformationArray(
    const platform::Array& levels) const {
  // Dereferenced without a test: the caller must have checked the printer information, as update
  // does.
  const auto& printer = *zep_printerInformation();
  const std::string queue = printer.cueName().value_or("");
  // When the printer information gives no list of names, no ink can be called unknown, and the
  // report below is skipped.
  const auto known = printer.inkLevelSupportInkNames();
  std::vector<InkInformation> rows;
  for (const platform::Value& value : levels) {
    // Each value gives one row, even one that is not a dictionary. Such a row has no display name,
    // and the tank view passes over it without leaving a gap.
    InkInformation row;
    if (const platform::Dictionary* entry = value.asDictionary()) {
      const auto colour = stringIn(*entry, "color");
      if (colour) {
        row.displayName = printer.inkDisplayNameWithColorName(*colour);
        row.tankColours = printer.inkColorArrayWithColorName(*colour);
        // The tank view skips a row without a name: say why it is missing.
        if (known && std::find(known->begin(), known->end(), *colour) == known->end())
          reportUnknownInk(*colour, printerModelID(), queue);
      }
      // Out-of-range levels are brought into 0 to 100 here, before the rows reach the view; an
      // entry without a colour is reported with an empty ink name.
      row.level = shownInkLevel(levelIn(*entry), colour.value_or(""), queue);
      row.icon = VQPrinterInformation::inkIconWithIconStatus(entry->find("icon"));
      row.errorMessage = stringIn(*entry, "msg");
      row.markerName = stringIn(*entry, "name");
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Differs from the ink rows in its key: the tank is found by "name", not by "color", and the same
// name also serves as the marker.
std::vector<InkInformation> InkLevelViewController::wasteInkLevelInformationArray(
    const platform::Array& levels) const {
  const auto& printer = *zep_printerInformation();
  const auto* supported = printer.inkLevelSupportWasteInks();
  std::optional<std::string> firstWasteInk;
  // Stands in for entries that do not name their tank; without listed waste inks there is no such
  // fallback.
  if (supported != nullptr && !supported->empty()) firstWasteInk = supported->keys().front();
  std::vector<InkInformation> rows;
  for (const platform::Value& value : levels) {
    InkInformation row;
    if (const platform::Dictionary* entry = value.asDictionary()) {
      auto name = stringIn(*entry, "name");
      if (!name) name = firstWasteInk;
      if (name) {
        row.displayName = printer.wasteInkDisplayNameWithName(*name);
        row.tankColours = printer.wasteInkColorArrayWithName(*name);
      }
      row.level = shownInkLevel(levelIn(*entry), name.value_or(""), printer.cueName().value_or(""));
      row.icon = VQPrinterInformation::wasteInkIconWithIconStatus(entry->find("icon"));
      row.errorMessage = stringIn(*entry, "msg");
      // This takes the fallback name as well, so a named waste row always carries a marker. The
      // view therefore needs its own rule to keep the tool tip away when there is no error and no
      // ink has a marker.
      row.markerName = name;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

platform::Array InkLevelViewController::debugInkLevels() const {
  const std::int64_t model = printerModelID();
  const auto inks = zep_printerInformation()->inkLevelSupportInkNames();
  // The namespace is needed: inside this class the bare name would find the member function and
  // not the free one with three parameters. Missing override tables become empty ones, which gives
  // an empty array and so no rows.
  return supplies::debugInkLevels(
      debugArrayWithType(model, "InkLevel").value_or(std::vector<std::vector<std::string>>{}),
      inks.value_or(std::vector<std::string>{}),
      debugDicWithType(model, "InkStatus").value_or(std::map<std::string, std::string>{}));
}

platform::Array InkLevelViewController::zepdebugWasteInkLevels() const {
  const std::int64_t model = printerModelID();
  const auto* wasteInks = zep_printerInformation()->inkLevelSupportWasteInks();
  // The supported names are the keys of the waste ink table; without a table the list is empty and
  // every override pair is dropped.
  return supplies::debugWasteInkLevels(
      debugArrayWithType(model, "WasteInkLevel").value_or(std::vector<std::vector<std::string>>{}),
      wasteInks != nullptr ? wasteInks->keys() : std::vector<std::string>{},
      debugDicWithType(model, "WasteInkStatus").value_or(std::map<std::string, std::string>{}));
}

}  // namespace caretaker::supplies
