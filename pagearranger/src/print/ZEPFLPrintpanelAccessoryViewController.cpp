// The layout's pane in the print panel (ZEPFLPrintpanelAccessoryViewController.h).
#include "pagearranger/print/ZEPFLPrintpanelAccessoryViewController.h"

#include <algorithm>
#include <cctype>

#include "pagearranger/ZEPFLPrinterList.h"
#include "platform/core/bundle.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/print_settings_values.h"
#include "platform/printing/printers.h"
#include "platform/ui/application.h"
#include "platform/ui/bindings.h"
#include "platform/ui/menu.h"
#include "platform/ui/notifications.h"

namespace pagearranger {

namespace {

// Provides a print panel pane with one check box and decides when that box may be used. The box is
// bound to noPrint_, which starts from the user defaults and is written back to them.
// Notifications about printer, paper, menus and print info drive the four update methods.
// updateDestSheet3 judges the printer and the full-size width and records the result in
// isSupportPrinter_ and isSupportSize_; updateDestSheet and updateDestSheet2 return early while
// either is false. updateDestSheet4 stands apart and carries the orientation over to the page
// formats.
constexpr const char* kMappedPaperKey = "com.apple.print.PageToPaperMappingMediaName";

bool containsText(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
  const std::string other(b);
  // The size test comes first because std::equal is given no end for the second text. The casts
  // matter since tolower is undefined for negative char values.
  return a.size() == other.size() &&
         std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A print settings value as text: a text as it is, a number as its integer.
std::optional<std::string> settingText(const platform::PrintSettings& settings, const char* key) {
  platform::Value value;
  if (platform::PMPrintSettingsGetValue(settings, key, &value) != platform::kPMNoError)
    return std::nullopt;
  if (const std::string* text = value.asString()) return *text;
  // Numbers become text so that a setting stored as 1 or as "1" compares the same in
  // marginAllowed.
  if (value.isNumber()) return std::to_string(value.intValue());
  return std::nullopt;
}

// The make and model of the printer users know by that name.
std::optional<std::string> modelOfPrinterName(const std::string& name) {
  if (name.empty()) return std::nullopt;
  return ZEPFLPrinterList::printerNameToModelName(name, nullptr);
}

}  // namespace

std::string printAccessoryText(const std::string& key) {
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle.ok()) return key;
  return (*bundle)->localizedString(key, {}, kPrintAccessoryStrings);
}

ZEPFLPrintpanelAccessoryViewController::ZEPFLPrintpanelAccessoryViewController(
    platform::UserDefaults& defaults)
    : ViewController("PrintpanelAccessory"), defaults_(defaults) {
  const platform::Value stored = defaults_.object(kAutoCutWhenPrintingKey);
  // With nothing stored yet, the box starts ticked.
  noPrint_.set(stored.isNull() ? true : stored.boolValue());
  auto& centre = platform::NotificationCenter::defaultCenter();
  // The handlers capture this, and this is also the key by which removeObserver withdraws them.
  // The destructor has to do so, or a later notification would reach a destroyed controller.
  centre.addObserver(platform::kPMPrintDestinationPaperDidChangeNotification, nullptr,
                     [this](const platform::Notification& n) { updateDestSheet(n); }, this);
  centre.addObserver(platform::ui::kMenuDidChangeItemNotification, nullptr,
                     [this](const platform::Notification& n) { updateDestSheet2(n); }, this);
  for (const char* name :
       {platform::ui::kMenuWillSendActionNotification, platform::kPMPrinterChangedNotification})
    centre.addObserver(name, nullptr,
                       [this](const platform::Notification& n) { updateDestSheet3(n); }, this);
  centre.addObserver(platform::kNSPrintInfoDidChangeNotification, nullptr,
                     [this](const platform::Notification& n) { updateDestSheet4(n); }, this);
}

ZEPFLPrintpanelAccessoryViewController::~ZEPFLPrintpanelAccessoryViewController() {
  removeObserver();
}

void ZEPFLPrintpanelAccessoryViewController::removeObserver() {
  platform::NotificationCenter::defaultCenter().removeObservers(this);
}

void ZEPFLPrintpanelAccessoryViewController::loadView() {
  auto content = std::make_shared<platform::ui::View>(platform::ui::makeRect(0, 0, 420, 60));
  cutMargin_ = platform::ui::Button::checkBox(printAccessoryText("PA_TITLE"),
                                              platform::ui::makeRect(20, 20, 380, 22));
  cutMargin_->setIdentifier("cutMarginCheckBox");
  // Right-to-left: the box on the right, the title aligned right.
  if (platform::ui::Application::shared().userInterfaceLayoutDirection() ==
      platform::ui::LayoutDirection::RightToLeft) {
    cutMargin_->setImagePosition(platform::ui::CellImagePosition::ImageRight);
    cutMargin_->setAlignment(platform::ui::TextAlignment::Right);
  }
  noPrintBinding_ = platform::ui::bind(*cutMargin_, noPrint_);
  // The enabled flag is kept apart from the box, so a newly made box takes it over here.
  cutMargin_->setEnabled(enabled());
  content->addSubview(cutMargin_);
  setView(content);
}

platform::ui::Button& ZEPFLPrintpanelAccessoryViewController::cutMarginCheckBox() {
  // Called for its effect: it makes sure loadView has run, so cutMargin_ exists before it is
  // dereferenced.
  view();
  return *cutMargin_;
}

void ZEPFLPrintpanelAccessoryViewController::setRepresentedPrintInfo(
    std::shared_ptr<platform::PrintInfo> printInfo) {
  printInfo_ = std::move(printInfo);
  noPrintDefault_ = noPrint_.observe([this](const bool&, const bool& now) {
    defaults_.set(kAutoCutWhenPrintingKey, platform::Value(now));
  });
  // As the observation firing once for the value it holds.
  defaults_.set(kAutoCutWhenPrintingKey, platform::Value(noPrint()));
}

std::vector<platform::PrintPanelAccessory::SummaryItem>
ZEPFLPrintpanelAccessoryViewController::localizedSummaryItems() const {
  return {{printAccessoryText("PA_TITLE"),
           printAccessoryText(noPrint() ? "PA_TXT_SUMMARY_ON" : "PA_TXT_SUMMARY_OFF")}};
}

bool ZEPFLPrintpanelAccessoryViewController::commitEditing() {
  openPDE_ = true;
  return true;
}

void ZEPFLPrintpanelAccessoryViewController::setPageFormat(
    std::shared_ptr<platform::PageFormat> fullSize, std::shared_ptr<platform::PageFormat> cutSize) {
  // The formats are shared with the caller, who therefore also sees the orientation that
  // updateDestSheet4 sets on them.
  fullSizePageFormat_ = std::move(fullSize);
  cutSizePageFormat_ = std::move(cutSize);
}

bool ZEPFLPrintpanelAccessoryViewController::checkPrinterHeight(const std::string& model) const {
  double minimum = kDefaultMinimumHeight;
  ZEPFLPrinterList::heightMinOnDevice(model, &minimum);
  double hardwareBottom = kDefaultHardwareBottomMargin;
  ZEPFLPrinterList::getHwBottomMarginFromPpd(model, &hardwareBottom);
  platform::PMPaper cut;
  if (cutSizePageFormat_ != nullptr) platform::PMGetPageFormatPaper(*cutSizePageFormat_, &cut);
  // The cut paper's own bottom margin is exchanged for the printer's. With height 400, paper
  // margin 20 and hardware margin 50, usable is 400 + (50 - 20) = 430, which passes for a minimum
  // of 420; an equal minimum passes too.
  const double usable = cut.height + (hardwareBottom - cut.margins.bottom);
  return minimum <= usable;
}

void ZEPFLPrintpanelAccessoryViewController::updateFullSizePageFormatAndGrayOutNoPrint() {
  cutMarginCheckBox().setEnabled(false);
  setEnabled(false);
}

void ZEPFLPrintpanelAccessoryViewController::setBoxAndEnabled(bool value) {
  cutMarginCheckBox().setEnabled(value);
  setEnabled(value);
}

std::string ZEPFLPrintpanelAccessoryViewController::printInfoPrinterName() const {
  if (printInfo_ == nullptr) return {};
  const auto id = printInfo_->printerID();
  if (!id) return {};
  auto printer = platform::lookupPrinter(*id);
  // If the printer cannot be looked up, its ID serves as the name.
  return printer.ok() ? ZEPFLPrinterList::printerName(printer.value()) : *id;
}

std::optional<std::string> ZEPFLPrintpanelAccessoryViewController::mappedPaper() const {
  if (printInfo_ == nullptr) return std::nullopt;
  return settingText(printInfo_->printSettings(), kMappedPaperKey);
}

// A missing mapping counts as not plain, the same as a name containing ".Sheet" or ".FullBleed".
bool ZEPFLPrintpanelAccessoryViewController::plainMapping() const {
  const auto paper = mappedPaper();
  return paper && !containsText(*paper, ".Sheet") && !containsText(*paper, ".FullBleed");
}

// Refuses just two cases, KLVQOutputType "1" and KLVQFitRollPaperWidth "3". A missing setting, or
// no print info at all, does not forbid the margin.
bool ZEPFLPrintpanelAccessoryViewController::marginAllowed() const {
  if (printInfo_ == nullptr) return true;
  const platform::PrintSettings& settings = printInfo_->printSettings();
  const auto output = settingText(settings, "KLVQOutputType");
  const auto fit = settingText(settings, "KLVQFitRollPaperWidth");
  return !(output && equalsIgnoringCase(*output, "1")) && !(fit && equalsIgnoringCase(*fit, "3"));
}

void ZEPFLPrintpanelAccessoryViewController::updateDestSheet(const platform::Notification&) {
  if (!startupState_ || !isSupportPrinter_ || !isSupportSize_) return;
  const auto model = modelOfPrinterName(printInfoPrinterName());
  if (!model) return;
  if (!checkPrinterHeight(*model)) {
    updateFullSizePageFormatAndGrayOutNoPrint();
    return;
  }
  if (ZEPFLPrinterList::checkPrinterType(*model)) {
    // Tells updateDestSheet2 to skip the next menu change; that method clears the flag again, so
    // one paper change suppresses one menu change.
    mediaChange_ = true;
    setBoxAndEnabled(plainMapping());
  }
}

void ZEPFLPrintpanelAccessoryViewController::updateDestSheet2(const platform::Notification&) {
  if (!isSupportPrinter_ || !isSupportSize_ || !startupState_) return;
  // The menu change that follows a paper change is that change's.
  if (mediaChange_) {
    mediaChange_ = false;
    return;
  }
  // updateDestSheet3 sets this when the menu's first item carries the application's name, so
  // changes in other menus end here. It is cleared below once a plain mapping has been handled.
  if (!moveFLPanel_) return;
  const auto model = modelOfPrinterName(printInfoPrinterName());
  if (!model) return;
  if (!checkPrinterHeight(*model)) {
    updateFullSizePageFormatAndGrayOutNoPrint();
    return;
  }
  if (!ZEPFLPrinterList::checkPrinterType(*model)) return;
  if (plainMapping()) {
    setBoxAndEnabled(marginAllowed());
    openPDE_ = false;
    moveFLPanel_ = false;
  } else {
    // Just the box is greyed: enabled() keeps its value, and moveFLPanel_ stays set so that the
    // next menu change is examined again.
    cutMarginCheckBox().setEnabled(false);
  }
}

void ZEPFLPrintpanelAccessoryViewController::updateDestSheet3(
    const platform::Notification& notification) {
  std::string printerName;
  // A printer change is read from the print info, a menu action from the title of the chosen item.
  // The sender is cast to Menu unchecked, so any other notification routed here needs its own
  // branch.
  if (notification.name == platform::kPMPrinterChangedNotification) {
    printerName = printInfoPrinterName();
  } else {
    // The item about to be sent, and whether its menu lists this pane.
    const auto* menu = static_cast<const platform::ui::Menu*>(notification.sender);
    const platform::Value* index = notification.userInfo.find("MenuItem");
    if (menu == nullptr || index == nullptr) return;
    if (const platform::ui::MenuItem* item = menu->itemAtIndex(static_cast<long>(index->intValue())))
      printerName = item->title();
    const platform::ui::MenuItem* first = menu->itemAtIndex(0);
    moveFLPanel_ = first != nullptr && first->title() == kApplicationDisplayName;
  }
  const auto model = modelOfPrinterName(printerName);
  if (!model) return;
  // Comes after the menu part on purpose of order: moveFLPanel_ is recorded even while
  // startupState_ is false.
  if (!startupState_) return;
  // Too little height leaves both support flags as they were, so a later paper change can still
  // test again through updateDestSheet.
  if (!checkPrinterHeight(*model)) {
    updateFullSizePageFormatAndGrayOutNoPrint();
    return;
  }
  if (!ZEPFLPrinterList::checkPrinterType(*model)) {
    updateFullSizePageFormatAndGrayOutNoPrint();
    // Blocks updateDestSheet and updateDestSheet2 until a later call here gets past the type and
    // width tests.
    isSupportPrinter_ = false;
    return;
  }
  double widest = kDefaultMaximumWidth;
  ZEPFLPrinterList::widthMaxOnDevice(*model, &widest);
  platform::PMPaper full;
  if (fullSizePageFormat_ != nullptr) platform::PMGetPageFormatPaper(*fullSizePageFormat_, &full);
  if (full.width > widest) {
    updateFullSizePageFormatAndGrayOutNoPrint();
    isSupportSize_ = false;
    return;
  }
  isSupportPrinter_ = true;
  isSupportSize_ = true;
  if (plainMapping()) {
    setBoxAndEnabled(marginAllowed());
  } else {
    cutMarginCheckBox().setEnabled(false);
    // No mapped paper counts as a sheet.
    const auto paper = mappedPaper();
    // The box is greyed for any mapping that is not plain, but the flag is cleared just for a
    // sheet; a ".FullBleed" paper leaves enabled() unchanged.
    if (!paper || containsText(*paper, ".Sheet")) setEnabled(false);
  }
}

void ZEPFLPrintpanelAccessoryViewController::updateDestSheet4(
    const platform::Notification& notification) {
  bool namesOrientation = false;
  for (const auto& entry : notification.userInfo)
    namesOrientation |= containsText(entry.key, platform::kPrintPresetOrientationKey);
  if (!namesOrientation || printInfo_ == nullptr) return;
  platform::PMOrientation orientation = platform::kPMPortrait;
  // If the orientation cannot be read, portrait is used whatever the call left behind.
  if (platform::PMGetOrientation(printInfo_->pageFormat(), &orientation) != platform::kPMNoError)
    orientation = platform::kPMPortrait;
  // The loop copies pointers, not formats, so both shared objects are changed in place, and a
  // format not yet set is skipped.
  for (const auto& pageFormat : {cutSizePageFormat_, fullSizePageFormat_})
    if (pageFormat != nullptr)
      platform::PMSetOrientation(*pageFormat, static_cast<std::uint16_t>(orientation));
  printInfo_->updateFromPMPageFormat();
}

}  // namespace pagearranger
