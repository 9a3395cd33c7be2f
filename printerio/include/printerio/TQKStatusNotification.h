// Printer status reported to CUPS.
//
// Inside the CUPS pipeline the scheduler learns about the printer from lines
// on standard error: "STATE:" lines set and clear printer-state-reasons,
// "ATTR:" lines carry the ink marker attributes, "INFO:", "ERROR:" and
// "WARNING:" lines the messages. TQKStatusNotification builds the events and
// the vendor reason keywords from what the status interpreter reports and
// writes the ATTR: and STATE: lines itself; ZEPNotificationProc is the
// callback that prints the events in the pipeline (the utility has its own).
//
// Text that comes from the printer or a request never reaches a control line
// unchecked: a line holding a control character or invalid UTF-8 is left out
// whole (a line feed would start a line of its own, such as "PPD:"); a field
// of a reason keyword holds only [A-Za-z0-9_-] (the scheduler splits
// keywords at "." and keeps case) and is dropped otherwise; a keyword over
// 254 bytes is dropped (the scheduler would cut it); marker names are
// quoted for both of the scheduler's unquoting steps.
#pragma once

#include <platform/core/clock.h>
#include <platform/core/value.h>
#include <printerio/TQKStatusTimer.h>
#include <statuskit/StatuskitKeys.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace statuskit {
class Statuskit;
}

namespace printerio {

// Keys of an event dictionary.
inline constexpr const char* kZEPEventCodeKey = "com.apple.printing.EventCode";
inline constexpr const char* kZEPErrorCodeKey = "com.apple.printing.ErrorCode";
inline constexpr const char* kZEPEventContextKey = "com.apple.printing.EventContext";
inline constexpr const char* kZEPErrorTextKey = "com.apple.printing.ErrorText";
// The vendor prefix + ".printing.ErrorStatusKey" / ".printing.ErrorReasonKey".
const std::string& ZEPErrorStatusKey();
const std::string& ZEPErrorReasonKey();

// Event codes.
inline constexpr std::int32_t kZEPEventInformation = 4000;
inline constexpr std::int32_t kZEPEventError = 4001;
inline constexpr std::int32_t kZEPEventSetReasons = 4002;
inline constexpr std::int32_t kZEPEventClearReasons = 4003;

// Keys of the error information and the category dictionaries the status
// interpreter gives.
using statuskit::kStatuskitErrorInfoEventCode;
using statuskit::kStatuskitErrorInfoMessage;
using statuskit::kStatuskitErrorInfoReasons;
using statuskit::kStatuskitErrorInfoState;
using statuskit::kStatuskitErrorInfoStdReasons;
using statuskit::kStatuskitInkInfoColor;
using statuskit::kStatuskitInkInfoIcon;
using statuskit::kStatuskitInkInfoLevel;
using statuskit::kStatuskitInkInfoLowerThreshold;
using statuskit::kStatuskitInkInfoMessage;
using statuskit::kStatuskitInkInfoModel;
using statuskit::kStatuskitInkInfoRGB;
using statuskit::kStatuskitMediaInfoCurrentCustomPapertype;
using statuskit::kStatuskitMediaInfoCurrentpapersize;
using statuskit::kStatuskitMediaInfoCurrentPapersizeWidth;
using statuskit::kStatuskitMediaInfoCurrentpapertype;
using statuskit::kStatuskitMediaInfoDetection;
using statuskit::kStatuskitMediaInfoLingerLength;
using statuskit::kStatuskitMediaInfoPhysicalInputbin;
using statuskit::kStatuskitWasteInkInfoIcon;
using statuskit::kStatuskitWasteInkInfoLevel;
using statuskit::kStatuskitWasteInkInfoMessage;
using statuskit::kStatuskitWasteInkInfoModel;
using statuskit::kStatuskitWasteInkInfoRGB;

// The callback that receives events: context, event dictionary, a place for a
// reply dictionary (left null when there is none).
using ZEPNotificationProcPtr = int (*)(void* context, const platform::Value& event,
                                       platform::Value* reply);

// The CUPS pipeline's callback: writes at most one line to standard error.
int ZEPNotificationProc(void* context, const platform::Value& event, platform::Value* reply);

// Turns a media keyword (empty: none) into the number of a reason field, with
// the kind and format of ZEPUtilsConvertID; nullopt when it does not convert.
using ZEPMediaKeywordConverter =
    std::function<std::optional<std::int16_t>(std::string_view keyword, int kind, int format)>;
// Opens the converter of the queue's PPD (named by the PPD variable); null
// when the PPD cannot be opened.
using ZEPMediaKeywordTableOpener = std::function<ZEPMediaKeywordConverter()>;
// The status handler's opener: the media keyword table of the queue's PPD
// (named by the PPD variable); keywords become the numbers of the media
// reasons through the utility framework's keyword conversion. Null when
// there is no PPD to open.
ZEPMediaKeywordConverter ZEPOpenQueueMediaKeywordTable();
// The media keyword table of the PPD at path; null when it cannot be opened.
ZEPMediaKeywordConverter ZEPOpenMediaKeywordTable(const char* path);
// The queue's printer-state-reasons as the scheduler has them.
using ZEPQueueReasonReader = std::function<std::vector<std::string>()>;
// Takes one status line (label and text, without the line feed) of a
// notification that does not write to standard error: outside the CUPS
// pipeline the lines are no one's control lines.
using ZEPStatusLineWriter = std::function<void(std::string_view line)>;

// The reasons of the queue named by the PRINTER variable, from the default
// CUPS server (empty without the variable or a connection).
std::vector<std::string> ZEPReadQueueStateReasons();

class TQKStatusNotification {
 public:
  TQKStatusNotification();
  virtual ~TQKStatusNotification();
  TQKStatusNotification(const TQKStatusNotification&) = delete;
  TQKStatusNotification& operator=(const TQKStatusNotification&) = delete;

  int Initialize(std::int16_t modelID, std::string_view printer, void* context,
                 ZEPNotificationProcPtr callback);
  int Initialize(std::int16_t modelID, std::string_view printer,
                 statuskit::Statuskit* statusInterpreter, void* context,
                 ZEPNotificationProcPtr callback);
  void SetPrintingSystem(std::int32_t value) { printingSystem_ = value; }
  void SetJobType(std::int32_t type) { jobType_ = type; }
  // A new check begins: what was last reported is forgotten, so that the
  // check reports every category afresh (the queue's reasons it had set are
  // cleared with ClearRemainedStatus). A filter's notification lives for one
  // job; the plug-in's serves job after job.
  void Reset();

  // Seams: the clock of the timers, the source of the queue's reasons, the
  // media keyword table. Set before Initialize.
  void SetClock(std::shared_ptr<const platform::Clock> clock) { clock_ = std::move(clock); }
  void SetQueueReasonReader(ZEPQueueReasonReader reader) { readQueueReasons_ = std::move(reader); }
  void SetMediaKeywordTableOpener(ZEPMediaKeywordTableOpener opener) {
    openMediaTable_ = std::move(opener);
  }
  // The lines go to the writer instead of standard error (checked alike).
  void SetStatusLineWriter(ZEPStatusLineWriter writer) { writeLine_ = std::move(writer); }

  int NotifyStatus(std::int32_t code, std::int32_t state, const platform::Value& message,
                   const platform::Value& reasons, std::int16_t* statusKey);
  bool NotifyStatuskitInfo(const platform::Value& info);
  int NotifyLastStatus(std::int32_t state);
  int ClearLastStatus();

  void NotifyPrinterAttribute(std::string_view text);
  void NotifyPrinterStateReason(std::int32_t kind, const std::vector<std::string>& reasons);
  void ClearPrinterStateReason(std::int32_t kind, std::string_view prefix);
  void ClearRemainedStatus();
  void ClearAllStatus();
  void ClearInformationStatus();
  void ClearUtilityPrinterStateReason();

  int NotifyReasonInk(const platform::Value& jobID, const platform::Value& inks);
  int NotifyReasonWasteInk(const platform::Value& jobID, const platform::Value& wasteInks);
  int NotifyReasonMaintenanceSettings(const platform::Value& jobID,
                                      const platform::Value& settings);
  int NotifyReasonRegiRequest(const platform::Value& jobID, const platform::Value& number);
  int NotifyReasonMediaInfo(const platform::Value& jobID, const platform::Value& media);
  // A battery-powered printer's battery (Statuskit's batteryInfo): the
  // keywords base.job<job ID> and base.<state>.level.<level>, the form the
  // maintenance framework reads.
  int NotifyReasonBattery(const platform::Value& jobID, const platform::Value& battery);
  void NotifyReasonJobCanceled(const platform::Value& jobID);
  int NotifyAttributeInk(const platform::Value& inks, const platform::Value& wasteInks);

  platform::Value CreateEventDict(std::int32_t code, std::int32_t errorCode,
                                  std::int16_t statusKey) const;

  // The first timer (1 s), restarted by ClearLastStatus, and the second (5 s).
  TQKStatusTimer* firstTimer() const { return timers_[0].get(); }
  TQKStatusTimer* secondTimer() const { return timers_[1].get(); }
  statuskit::Statuskit* statusInterpreter() const { return statusInterpreter_; }
  std::int32_t printingSystem() const { return printingSystem_; }

 private:
  // One status line, to the writer or to standard error; the checks of
  // status::WriteStatusLine apply to both.
  void WriteLine(std::string_view label, std::string_view text, std::size_t maxLabelAndText);
  // Writes a changed category's keywords and keeps its data; 1 when written.
  int ReportCategory(platform::Value& lastData, const platform::Value& data,
                     std::vector<std::string> keywords);

  std::int16_t modelID_ = 0;
  std::string printer_;
  void* context_ = nullptr;
  ZEPNotificationProcPtr callback_ = nullptr;
  std::int32_t printingSystem_ = 0;
  std::int32_t jobType_ = 0;
  std::uint64_t timerPeriods_[2] = {1'000'000'000ULL, 5'000'000'000ULL};
  std::unique_ptr<TQKStatusTimer> timers_[2];
  statuskit::Statuskit* statusInterpreter_ = nullptr;
  platform::Value lastErrorInfo_;
  platform::Value lastInksForAttributes_;
  platform::Value lastInks_;
  platform::Value lastWasteInks_;
  platform::Value lastSettings_;
  platform::Value lastAlignment_;
  platform::Value lastMedia_;
  platform::Value lastBattery_;

  std::shared_ptr<const platform::Clock> clock_;
  ZEPQueueReasonReader readQueueReasons_;
  ZEPMediaKeywordTableOpener openMediaTable_;
  ZEPStatusLineWriter writeLine_;
};

}  // namespace printerio
