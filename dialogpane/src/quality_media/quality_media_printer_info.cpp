// QualityMediaPDE2: the printer-information field. Opening the disclosure
// asks the printer, through the maintenance object, which media and paper
// each feeder holds; a repeating 2-second timer polls for the report and
// gives up after eight ticks. The timer holds the panel weakly: a panel
// released while it runs is neither kept alive nor called.
#include <algorithm>

#include "dialogpane/bundle.h"
#include "dialogpane/quality_media_pde.h"
#include "dialogpane/text_format.h"
#include "dialogshell/resource.h"
#include "dialogshell/shell_helpers.h"
#include "panel_values.h"
#include "platform/ui/application.h"

namespace {

using dialogpane::qm::shortOf;
using platform::Value;

constexpr auto kPollingInterval = std::chrono::milliseconds(2000);
// Ticks counted before the request is abandoned at the next one (the
// eighth).
constexpr std::int64_t kTicksBeforeGiveUp = 7;
// Request bit 5: forget the last media report and ask for the status.
constexpr std::int32_t kMediaParametersRequest = 32;
constexpr std::int64_t kNoAnswerYet = 99;
constexpr std::int64_t kAnswerShown = 0;

// A report field as a number: an integer, or a string of digits; null
// otherwise (the feeder is then skipped).
std::optional<std::int64_t> reportNumber(const Value& value) {
  if (value.isInteger()) return value.intValue();
  if (value.isString()) {
    const std::string& text = *value.asString();
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (const char c : text)
      if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(text);
  }
  return std::nullopt;
}

// One reported feeder's fields the panel reads; a feeder missing one of
// them, or with one that is not a number, is skipped.
struct Feeder {
  std::int64_t inputBin;
  std::int64_t mediaID;
  std::int64_t sizeID;
};

std::optional<Feeder> readFeeder(const Value& entry) {
  const platform::Dictionary* d = entry.asDictionary();
  if (d == nullptr) return std::nullopt;
  auto field = [&](const char* group, const char* key) -> std::optional<std::int64_t> {
    const Value* inner = d->find(group);
    if (inner == nullptr || inner->asDictionary() == nullptr) return std::nullopt;
    const Value* v = inner->asDictionary()->find(key);
    return v != nullptr ? reportNumber(*v) : std::nullopt;
  };
  const auto bin = field("input", "INPUTBINID");
  const auto media = field("type", "MediaID16");
  const auto size = field("size", "MediaSizeID");
  if (!bin || !media || !size) return std::nullopt;
  return Feeder{*bin, *media, *size};
}

}  // namespace

// --- actions -----------------------------------------------------------------------------

void QualityMediaPDE2::startStatusRequest() {
  if (o_.printerInfoField != nullptr) o_.printerInfoField->setString("");
  if (maintenance_ != nullptr) {
    maintenance_->setJobTitle(text("KLVQCFFJobTitle", 5));
    maintenance_->updatePrinterStatusWithRequests(kMediaParametersRequest);
  }
  startPollingTimer();
  if (o_.printerInfoProgressIndicator != nullptr) o_.printerInfoProgressIndicator->startAnimation();
  status_ = 1;
  if (o_.printerInfoRefreshButton == nullptr) return;
  if (RunningOn1010OrLater()) {
    o_.printerInfoRefreshButton->setImage(
        platform::ui::Image::named("NSImageNameStopProgressFreestandingTemplate"));
  } else {
    const auto bundle = dialogshell::bundleHoldingExtensionClasses();
    o_.printerInfoRefreshButton->setImage(
        bundle != nullptr ? dialogpane::bundleTIFF(*bundle, "UpdateMediaCancel") : nullptr);
  }
}

void QualityMediaPDE2::restoreRefreshImage() {
  if (o_.printerInfoRefreshButton != nullptr)
    o_.printerInfoRefreshButton->setImage(
        platform::ui::Image::named("NSImageNameRefreshFreestandingTemplate"));
}

void QualityMediaPDE2::revealPrinterInfoField(Object*) {
  auto setHidden = [](platform::ui::View* view, bool hidden) {
    if (view != nullptr) view->setHidden(hidden);
  };
  const bool open =
      o_.printerInfoDisclosureButton != nullptr && o_.printerInfoDisclosureButton->state() == 1;
  if (open) {
    startStatusRequest();
    setHidden(o_.printerInfoField, false);
    setHidden(o_.printerInfoFieldView, false);
    setHidden(o_.printerInfoRefreshButton, false);
    setHidden(o_.printerInfoStopProgressButton, true);
  } else {
    // The timer runs out by itself at its next tick.
    if (maintenance_ != nullptr) maintenance_->cancelJob();
    setHidden(o_.printerInfoField, true);
    setHidden(o_.printerInfoFieldView, true);
    setHidden(o_.printerInfoRefreshButton, true);
    setHidden(o_.printerInfoStopProgressButton, true);
  }
  showHideDetailPrintQuality(printModeValue(), true);
}

void QualityMediaPDE2::updatePrinterStatus(Object*) {
  if (status_ == 1) {
    if (maintenance_ != nullptr) maintenance_->cancelJob();
    if (o_.printerInfoProgressIndicator != nullptr)
      o_.printerInfoProgressIndicator->stopAnimation();
    status_ = 0;
    restoreRefreshImage();
  } else {
    startStatusRequest();
  }
  showHideDetailPrintQuality(printModeValue(), true);
}

void QualityMediaPDE2::stopUpdatingPrinterStatus(Object*) {
  if (maintenance_ != nullptr) maintenance_->cancelJob();
  if (o_.printerInfoProgressIndicator != nullptr) o_.printerInfoProgressIndicator->stopAnimation();
  status_ = 0;
}

// --- the polling timer ------------------------------------------------------------------------

void QualityMediaPDE2::startPollingTimer() {
  if (timer_ != nullptr) return;
  platform::MainLoop& loop = platform::ui::Application::shared().runLoop();
  std::weak_ptr<QualityMediaPDE2> weakSelf = self_;
  timer_ = loop.scheduleTimer(kPollingInterval, true, platform::RunLoopMode::Default,
                              [weakSelf](platform::Timer& timer) {
                                if (auto panel = weakSelf.lock())
                                  panel->timerFireMethod(timer);
                                else
                                  timer.invalidate();
                              });
  timerCounter_ = 0;
  // The print dialog may run as a modal panel or sheet: keep polling then.
  if (platform::ui::Application::shared().modalWindow() != nullptr)
    loop.addTimer(*timer_, platform::RunLoopMode::ModalPanel);
}

void QualityMediaPDE2::stopPollingTimer() {
  if (timer_ == nullptr) return;
  if (timer_->isValid()) timer_->invalidate();
  timer_.reset();
  timerCounter_ = 0;
}

void QualityMediaPDE2::timerFireMethod(platform::Timer&) {
  if (status_ == 0) {
    stopPollingTimer();
    result_ = kNoAnswerYet;
    return;
  }
  result_ = watchState();
  if (result_ == kAnswerShown) {
    status_ = 0;
    stopPollingTimer();
    result_ = kNoAnswerYet;
  }
  if (timerCounter_ < kTicksBeforeGiveUp) {
    ++timerCounter_;
    return;
  }
  // The eighth tick: give up (the timer ends at its next tick).
  status_ = 0;
  if (maintenance_ != nullptr) maintenance_->cancelJob();
  if (o_.printerInfoField != nullptr) o_.printerInfoField->setString(text("KLVQPDETitle", 205));
  if (o_.printerInfoProgressIndicator != nullptr) o_.printerInfoProgressIndicator->stopAnimation();
  restoreRefreshImage();
  result_ = kNoAnswerYet;
}

std::int64_t QualityMediaPDE2::watchState() {
  if (maintenance_ == nullptr) return kNoAnswerYet;
  const Value report = maintenance_->mediaParametersArray();
  if (report.isNull()) return kNoAnswerYet;
  if (o_.printerInfoProgressIndicator != nullptr) o_.printerInfoProgressIndicator->stopAnimation();
  restoreRefreshImage();

  // The readable feeders, in the report's order, and the supply each maps to.
  std::vector<std::pair<Feeder, Value>> feeders;
  if (const platform::Array* entries = report.asArray())
    for (const Value& entry : *entries)
      if (auto feeder = readFeeder(entry))
        feeders.emplace_back(*feeder, printCapabilities_->mediaSupplyFromTolmInputBin(
                                          Value(static_cast<std::int32_t>(feeder->inputBin))));

  std::vector<Value> unreported;
  if (const auto supplies = printCapabilities_->mediaSuppliesForPaperInfoSupport())
    unreported = *supplies;
  std::erase_if(unreported, [&](const Value& supply) {
    for (const auto& [feeder, mapped] : feeders)
      if (!mapped.isNull() && mapped == supply) return true;
    return false;
  });

  std::string shown;
  if (!unreported.empty() || feeders.empty()) {
    shown = text("KLVQPDETitle", 205);
  } else {
    // The formats may come from a PPD's translations: filled only as "%@"
    // texts, never read as printf formats.
    const std::string mediaFormat = text("KLVQPDETitle", 206);
    const std::string sizeFormat = text("KLVQPDETitle", 207);
    const auto pageSizes = printCapabilities_->defValuesForKey("PageSize");
    const bool has55 = printmodel::listContains(pageSizes, 55);
    if (const auto order = printCapabilities_->defValuesForKey("KLVQMediaSupply")) {
      for (const Value& supply : *order) {
        auto match = std::find_if(feeders.begin(), feeders.end(),
                                  [&](const auto& f) { return f.second == supply; });
        if (match == feeders.end()) continue;
        const Feeder& feeder = match->first;
        const std::string supplyName = text("KLVQMediaSupply", shortOf(supply));
        const std::string mediaName =
            text("KLVQMediaType", static_cast<std::int16_t>(feeder.mediaID));
        const std::int64_t size = feeder.sizeID == 51 && has55 ? 55 : feeder.sizeID;
        const std::string sizeName = text("PageSize", static_cast<std::int16_t>(size));
        const bool lastInReport = match + 1 == feeders.end();
        // "<F1 of N>:<M>\r<F2 of N>:<P>", then a line break unless the
        // feeder is the report's last.
        shown += dialogpane::fillTextFormat(mediaFormat, {supplyName}) + ":" + mediaName + "\r" +
                 dialogpane::fillTextFormat(sizeFormat, {supplyName}) + ":" + sizeName +
                 (lastInReport ? "" : "\r");
      }
    }
  }
  if (o_.printerInfoField != nullptr) {
    o_.printerInfoField->setString(shown);
    o_.printerInfoField->setFont(platform::ui::Font::systemFont(
        platform::ui::Font::systemFontSizeForControlSize(platform::ui::ControlSize::Small)));
  }
  if (maintenance_ != nullptr) maintenance_->cancelJob();
  return kAnswerShown;
}
