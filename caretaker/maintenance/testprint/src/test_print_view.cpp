// The test-print view: its buttons, the routing of status notifications,
// the hand-over from the director and the steps every flow shares. The
// nozzle check, media route, feed adjustment and ink quality are in
// test_print_flows.cpp.
#include <mutex>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/windows/ui_check_overrides.h"
#include "caretaker/SelectFeederSheetController.h"
#include "caretaker/testprint/TestPrintViewController.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/servicekit_keys.h"

namespace caretaker::testprint {

namespace ui = platform::ui;

namespace {

// The starting height in createUI(), to which each row adds its own; a printer without functions
// keeps a panel of 40.
constexpr double kEmptyPanelHeight = 40;
constexpr const char* kRequestKey = "ZEPJUtilityRequest";

// The slot is created on first use and shared by all controllers, so an opener set through
// setHelpOpener() serves views made before and after.
HelpOpenerSlot& helpOpenerSlot() {
  static HelpOpenerSlot slot;
  return slot;
}

}  // namespace

TestPrintViewController::TestPrintViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                                                 std::shared_ptr<VQPrinterInformation> printerInfo,
                                                 std::shared_ptr<VQUtilityLocalize> localize,
                                                 View* mainView)
    : FunctionViewController(std::move(viewInfo), std::move(printerInfo), std::move(localize),
                             mainView),
      helpActions_(std::make_shared<ui::Responder>()) {
  helpActions_->addAction("initialCheckHelpOpen", [this](ui::Object*) { initialCheckHelpOpen(); });
  helpActions_->addAction("nozzleCheckInitialCheckHelpOpen",
                          [this](ui::Object*) { nozzleCheckInitialCheckHelpOpen(); });
  helpActions_->addAction("showHelpDialogSemiAuto",
                          [this](ui::Object*) { showHelpDialogSemiAuto(); });
  // Comes last, since it builds the view from the information handed to the base class and the
  // help actions are then already registered.
  createUI();
}

TestPrintViewController::~TestPrintViewController() = default;

void TestPrintViewController::setHelpOpener(HelpOpener opener) {
  helpOpenerSlot().set(std::move(opener));
}

// ---- Building the view.

void TestPrintViewController::createUI() {
  View* functionView = zep_functionView().get();
  const platform::Array* functions =
      zep_printerInformation() != nullptr ? zep_printerInformation()->testPrintSupportFunctions()
                                          : nullptr;
  const auto* layoutInfo = layout();
  const auto* textInfo = texts();
  double height = kEmptyPanelHeight;
  View* prevButton = nullptr;
  TextField* prevTitle = nullptr;
  TextField* prevText = nullptr;
  std::size_t index = 0;
  // The conditional yields an array of its own, a copy or an empty one, which lives for the whole
  // loop. Without a function list the loop body does not run.
  for (const platform::Value& entry : functions != nullptr ? *functions : platform::Array{}) {
    // Counts skipped entries too, so a row's rectangles follow its place in the list: if entry 1
    // is not a string, entry 2 still uses the rectangles of index 2.
    const std::size_t i = index++;
    if (!entry.isString() || layoutInfo == nullptr || textInfo == nullptr) continue;
    const std::string function = *entry.asString();
    const auto imageName = layoutInfo->buttonImage(function);
    Button* button = buttonToViewWithFrame(layoutInfo->functionButtonRectAtIndex(i),
                                           imageName ? ui::Image::named(*imageName) : nullptr,
                                           nullptr);
    const auto title = textInfo->buttonTitle(function);
    const auto message = textInfo->buttonText(function);
    TextField* titleField =
        makeTextFieldWithFrame(layoutInfo->buttonTitleRectAtIndex(i), title, std::nullopt);
    TextField* textField = makeTextFieldWithFrame(layoutInfo->textRectAtIndex(i), message,
                                                  std::nullopt, nullptr, 0);
    std::string selector;
    std::function<void()> action;
    // Besides choosing the action, each branch keeps the button's title. The flows use it later as
    // the job title, as with headAlignmentName_ in the simplex alignment.
    if (function == kNozzleCheck) {
      nozzleCheckName_ = title;
      selector = "nozzleCheck:";
      action = [this] { nozzleCheck(); };
    } else if (function == kHeadAlignment) {
      headAlignmentName_ = title;
      selector = "headAlignment:";
      action = [this] { headAlignment(); };
    } else if (function == kInkQuality) {
      inkQualityName_ = title;
      selector = "inkQuality:";
      action = [this] { inkQuality(); };
    } else if (function == kFeedAdjustment) {
      feedAdjustmentName_ = title;
      selector = "zepFeedAjustment:";
      action = [this] { zepFeedAjustment(); };
    }
    // Named by its function, as the cleaning view's buttons are, so that
    // acts and dumps find it.
    if (button != nullptr) button->setIdentifier(function);
    // An unknown function keeps its row, without an action.
    if (button != nullptr && action)
      button->setAction(selector, [action](ui::Object*) { action(); });
    // Each row is constrained to the row before it and returns the height it adds. The previous
    // pointers are null for the first row, and must be updated only after this call or a row would
    // be tied to itself.
    height += applyFunctionButtonConstraintsWithButton(button, titleField, textField, prevButton,
                                                       prevTitle, prevText);
    prevButton = button;
    prevTitle = titleField;
    prevText = textField;
  }
  if (functionView != nullptr) {
    // Only the height changes; origin and width stay as they were.
    const ui::Rect frame = functionView->frame();
    functionView->setFrame(ui::Rect{frame.origin, ui::Size{frame.width(), height}});
  }
}

void TestPrintViewController::setupView() { functionViewFit(); }

// ---- Terms.

bool TestPrintViewController::isLocalSimplexPrinter() const {
  // Without printer information the answer is false, and a simplex printer reached through a
  // remote interactive queue is not counted as local.
  return zep_printerInformation() != nullptr && zep_printerInformation()->isSimplex() &&
         !printerIsRemoteInteractive(zep_director());
}

bool TestPrintViewController::isCommandFilterQueue() const {
  return zep_printerInformation() != nullptr &&
         zep_printerInformation()->controlType() == kPrinterControlTypeCommandFilter;
}

// ---- Routing.

void TestPrintViewController::update(const platform::Notification& notification) {
  // Entry point for status notifications. It guarantees a non-null maintenance object and a valid
  // printer ID to the two routes below, which use the object without testing it again.
  TestPrintMaintenance* kit = maintenance();
  if (kit == nullptr) return;
  if (!kit->isPrinterIDValid()) {
    showRemoveQueueSheet();
    return;
  }
  if (takesMediaRoute())
    zepUpdateMediaSelectionWithNotificaiton(notification);
  else
    zepUpdateWithNotificaiton(notification);
}

bool TestPrintViewController::takesMediaRoute() const {
  // Tested before the printer information, so the feed adjustment takes this route even when that
  // information is missing.
  if (testPrintFunction_ == kFeedAdjustment) return true;
  if (zep_printerInformation() == nullptr) return false;
  // The head alignment (and an unset function) asks for its alignment
  // type's sheet.
  const OptionalText function =
      testPrintFunction_ == kHeadAlignment || !testPrintFunction_ ? alignmentType_
                                                                  : testPrintFunction_;
  // A manual head alignment asks with kManualAlignment and a nozzle check with its own name. A
  // head alignment whose type is still unset has nothing to ask with and takes the ordinary route.
  return function && zep_printerInformation()->testPrintSelectMediaSheetInfoWithFunction(function);
}

void TestPrintViewController::zepUpdateWithNotificaiton(const platform::Notification& notification) {
  // Has to precede the completion test below: the master setup answers a failed job by starting
  // again, whereas the ordinary route drops it.
  if (masterSetUpFlag_) {
    updateMasterSetUp(notification);
    return;
  }
  TestPrintMaintenance* kit = maintenance();
  printerDone_ = kit->isPrinterDone();
  // A failed job or a cancelled status request ends the flow: the chosen feeder and cartridge and
  // the automatic-print flag are cleared so that they do not carry over into the next run.
  if (!printerDone_ || isStatusRequestCancelled()) {
    resetSelectedInfo();
    autoPrintAlignmentFlag_ = false;
    return;
  }
  const OptionalText action = kit->printerHistoryActionAtIndex(0);
  if (!action) return;
  // A status answer opens the guide of the function that asked for it. It returns in all cases,
  // even when no function matches, so it is not passed to the director.
  if (*action == servicekit::ZEPUtilityUpdatePrinterStatus) {
    cartridgeType_ = kit->cartridgeType();
    // An unset function counts as the nozzle check here.
    if (testPrintFunction_ == kNozzleCheck || !testPrintFunction_) {
      // The feeder is settled before the guidance opens, so the guidance step finds it in feeder_.
      feeder_ = plainPaperFeeder(true);
      zepNozzleCheckGuidance();
    } else if (testPrintFunction_ == kHeadAlignment) {
      // Held in a local because d points into it while the answer is handled.
      const platform::Value parameters = kit->printerHistoryParamAtIndex(0);
      if (const platform::Dictionary* d = parameters.asDictionary())
        zepHeadAlignmentStatusAnswer(*d);
    }
    return;
  }
  if (*action == kNozzleCheck) {
    zepNozzleCheckResult();
    return;
  }
  if (*action == kHeadAlignment) {
    zepHeadAlignmentFinished();
    return;
  }
  if (*action == "ZEPUtilitySetHeadAlignment") {
    zepSetHeadAlignmentFinished();
    return;
  }
  if (*action == "ZEPUtilityPthPattern") {
    // The paper-thickness pattern ends the alignment.
    recordFirstHeadAlignmentOnLegacySystem(false);
    return;
  }
  // Anything else may belong to another view: the director decides.
  notifyEvent(&notification);
}

// ---- Hand-over.

void TestPrintViewController::zepHandleEvent(const platform::Notification* event) {
  // The maintenance object's own notification (the port stands in for it
  // in tests).
  const void* own = maintenance_ != nullptr ? static_cast<const void*>(maintenance_.get())
                                            : static_cast<const void*>(zep_printerMaintenance().get());
  // The sender is compared by address with the object in use, the injected one first. A match is a
  // status notification and goes to update(), not to the request test below.
  if (event != nullptr && own != nullptr && event->sender == own) {
    update(*event);
    return;
  }
  const platform::Value* request = event != nullptr ? event->userInfo.find(kRequestKey) : nullptr;
  // A null event or one without a request opens the nozzle check, as does a request that names it.
  // A request for another function, or one that is not a string, does nothing.
  if (request == nullptr || (request->isString() && *request->asString() == kNozzleCheck))
    nozzleCheck();
}

void TestPrintViewController::resetSelectedInfo() {
  selectedFeeder_ = std::nullopt;
  selectedCartridge_ = std::nullopt;
}

// ---- Help.

void TestPrintViewController::openHelp(const OptionalText& anchor) const {
  // The opener needs the printer information, so without it no help is opened. An empty anchor is
  // passed on as it is.
  if (zep_printerInformation() != nullptr) helpOpenerSlot().open(anchor, *zep_printerInformation());
}

void TestPrintViewController::initialCheckHelpOpen() {
  if (zep_printerInformation() != nullptr)
    openHelp(zep_printerInformation()->initialCheckHelpAnchor());
}

void TestPrintViewController::nozzleCheckInitialCheckHelpOpen() {
  if (zep_printerInformation() != nullptr)
    openHelp(zep_printerInformation()->nozzleCheckInitialCheckHelpAnchor());
}

// ---- Shared steps.

TestPrintMaintenance* TestPrintViewController::maintenance() {
  // An injected object wins over the printer's own kit. Otherwise a wrapper is made on first use
  // and kept until the kit changes.
  if (maintenance_ != nullptr) return maintenance_.get();
  const auto& kit = zep_printerMaintenance();
  if (kit == nullptr) return nullptr;
  // The stored address tells whether the wrapper still belongs to the current kit. Replacing it
  // can end the old wrapper, so callers fetch the pointer again in each sheet handler and do not
  // keep it across sheets.
  if (kitOfMaintenance_ != kit.get()) {
    kitMaintenance_ = std::make_shared<Servicekit2TestPrintMaintenance>(kit);
    kitOfMaintenance_ = kit.get();
  }
  return kitMaintenance_.get();
}

TestPrintViewController::OptionalText TestPrintViewController::text(VQUtilityLocalize::KeyPath base,
                                                                   const char* key) const {
  // base is this method's own copy, so callers can reuse one path for several keys, such as
  // "GuideMsg" and then "GuideExtra".
  base.emplace_back(key);
  return text(base);
}

TestPrintViewController::OptionalText TestPrintViewController::text(
    const VQUtilityLocalize::KeyPath& path) const {
  return zep_localizeInformation() != nullptr
             ? zep_localizeInformation()->localizeStringWithKeyArray(path)
             : std::nullopt;
}

TestPrintViewController::OptionalText TestPrintViewController::textForFeeder(
    const VQUtilityLocalize::KeyPath& path) const {
  if (zep_localizeInformation() == nullptr || !feeder_) return std::nullopt;
  // Here the path leads to a dictionary of texts keyed by feeder. With feeder_ at
  // "ZEPUtilityFeeder_Bin2" the entry under that name is taken; a missing or non-string entry
  // gives no text.
  const auto byFeeder = zep_localizeInformation()->localizeStringDicWithKeyArray(path);
  const platform::Value* entry = byFeeder ? byFeeder->find(*feeder_) : nullptr;
  return entry != nullptr && entry->isString() ? std::optional(*entry->asString()) : std::nullopt;
}

std::shared_ptr<GuidanceSheetController> TestPrintViewController::makeSheet(
    OptionalText message, OptionalText informative, OptionalText okTitle,
    OptionalText cancelTitle, OptionalText extraTitle) {
  // The sheet is only built here. Callers set its default button and hide or show the extra one,
  // then pass it to showSheet().
  auto sheet = std::make_shared<GuidanceSheetController>(
      false, ui::Size{}, std::move(message), std::move(informative), std::move(okTitle),
      std::move(cancelTitle), std::move(extraTitle), 0, std::nullopt);
  sheet->setZep_mainWindow(zep_window());
  return sheet;
}

std::shared_ptr<SelectFeederSheetController> TestPrintViewController::makeChoiceSheet(
    platform::Dictionary messages, platform::Dictionary titles, const platform::Array& items,
    const VQUtilityLocalize::KeyPath& radioPath, const platform::Value* defaultItem,
    const char* answerKey, OptionalText label) const {
  // Entries that are not strings are dropped, so the sheet can offer fewer choices than items
  // holds.
  std::vector<std::string> names;
  for (const platform::Value& item : items)
    if (item.isString()) names.push_back(*item.asString());
  const auto radioTitles = zep_localizeInformation() != nullptr
                               ? zep_localizeInformation()->localizeStringDicWithKeyArray(radioPath)
                               : std::nullopt;
  const OptionalText defaultName =
      defaultItem != nullptr && defaultItem->isString() ? OptionalText(*defaultItem->asString())
                                                        : std::nullopt;
  // answerKey is the key under which the choice is looked up afterwards, so the end handler must
  // give chosenItem() the same one; the simplex sheets use kHeadAlignment for both.
  auto sheet = std::make_shared<SelectFeederSheetController>(
      std::move(messages), std::move(titles), std::move(names),
      radioTitles.value_or(platform::Dictionary{}), defaultName, std::string(answerKey),
      std::move(label));
  sheet->setZep_mainWindow(zep_window());
  return sheet;
}

TestPrintViewController::OptionalText TestPrintViewController::chosenItem(
    const platform::Dictionary* context, const char* answerKey) {
  // No context, no answer or a non-string answer gives an empty result, which callers store
  // directly, clearing an earlier feeder or cartridge.
  const platform::Value* chosen = context != nullptr ? context->find(answerKey) : nullptr;
  return chosen != nullptr && chosen->isString() ? OptionalText(*chosen->asString())
                                                 : std::nullopt;
}

void TestPrintViewController::putText(platform::Dictionary& texts, const char* key,
                                      const OptionalText& value) {
  // A missing text leaves its key out of the dictionary and does not store an empty string.
  if (value) texts.set(key, *value);
}

void TestPrintViewController::showSheet(
    const std::shared_ptr<GuidanceSheetController>& sheet,
    std::function<void(GuidanceSheetController&, platform::Dictionary*)> end) {
  sheet->setZep_mainWindow(zep_window());
  // The end handlers clear the current sheet first; the ended sheet stays
  // alive until the next one ends, since its end is still running.
  sheet->setEndGuidance(this, [this, end = std::move(end)](GuidanceSheetController& s,
                                                          platform::Dictionary* context) {
    // Must run before end(), whose first step sets the current sheet to null and could release the
    // sheet that is still calling. If end() opens another sheet, as the feeder choice opens the
    // page guide, endedSheet_ still holds the first. The address test keeps a sheet that is no
    // longer current from replacing it.
    if (zep_guidanceSheet().get() == &s) endedSheet_ = zep_guidanceSheet();
    end(s, context);
  });
  sheet->showGuidance();
  setZep_guidanceSheet(sheet);
}

void TestPrintViewController::setJobTitle(const OptionalText& title) {
  // Without a maintenance object the title is dropped silently. An empty title is passed on and
  // not filtered out here.
  if (TestPrintMaintenance* kit = maintenance()) kit->setJobTitle(title);
}

}  // namespace caretaker::testprint
