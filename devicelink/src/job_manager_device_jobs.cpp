// The job manager's jobs that open no maintenance job on the printer:
// power-off, status refresh, capability query and resource download.
#include <cups/cups.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQUtilityJobManager.h>
#include <platform/printing/cups_ppd.h>
#include <suite/vendor.h>

#include <cstdlib>
#include <cstring>

#include "job_uuid.h"

namespace devicelink {
namespace {

constexpr const char* kInkStatus = "InkStatus";

// Whether the queue's PPD (named by PPD) leaves the one-byte ink poke on:
// its "cupsIPPSupplies" is missing or exactly "True".
bool queueWantsInkPoke() {
  platform::ppd::File ppd = platform::ppd::open(std::getenv("PPD"));
  if (!ppd) return false;
  const ppd_attr_t* supplies = platform::ppd::findAttr(ppd.get(), "cupsIPPSupplies", nullptr);
  return !supplies || (supplies->value && std::strcmp(supplies->value, "True") == 0);
}

// Whether the queue named by PRINTER on the local print server shows one of
// the printer's own reasons (for ink: one of its ink reasons).
bool queueShowsPrinterReasons(const std::string& target) {
  const char* queue = std::getenv("PRINTER");
  if (!queue || !*queue) return false;
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue);
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              30000, nullptr);
  if (!http) return false;
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-state-reasons");
  ipp_t* response = cupsDoRequest(http, request, "/");
  std::string prefix = SUITE_VENDOR_PREFIX ".vqprinter";
  if (target == kInkStatus) prefix += ".ink";
  bool found = false;
  if (ipp_attribute_t* reasons =
          ippFindAttribute(response, "printer-state-reasons", IPP_TAG_ZERO)) {
    for (int i = 0; i < ippGetCount(reasons) && !found; ++i) {
      const char* reason = ippGetString(reasons, i, nullptr);
      found = reason && std::strncmp(reason, prefix.c_str(), prefix.size()) == 0;
    }
  }
  ippDelete(response);
  httpClose(http);
  return found;
}

const char* orNull(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

}  // namespace

bool VQUtilityJobManager::zepJobManagerIsStatusNotified(const std::string& target) {
  return jobType_ == kJobTypeCommandFilter && queueShowsPrinterReasons(target);
}

bool VQUtilityJobManager::pluginStatusIsIn(bool ink) {
  for (bool first = true; checkStateIs({kCheckStarted}) && !stopRequested(); first = false) {
    if (status_->StatusInfoIsAvailable() && (!ink || status_->InkLevelIsAvailable())) return true;
    if (!first) pause(true);
  }
  return false;
}

bool VQUtilityJobManager::zepJobManagerPowerOn(VQCommandCreator& creator, bool checkDone) {
  return sendDocument(creator.powerOn(), checkDone);
}

bool VQUtilityJobManager::wakePrinter(VQCommandCreator& creator, bool dummies, bool waitDone,
                                      bool markResource) {
  waitForDeviceID(dummies);
  if (!printerSleeps() || poweredOn_ || !controlInfo_ || !controlInfo_->sendsPowerOn())
    return false;
  if (!zepJobManagerPowerOn(creator, waitDone)) return false;
  if (markResource) status_->SetUpdateResource(creator.service());
  int answer = 1;
  if (zepJobManagerIsResponseAvailable()) {
    answer = zepJobManagerCheckTOLMResponse("PowerOn");
    if (answer != 0) status_->RemovePacket("PowerOn");
  }
  if (markResource) status_->SetUpdateResource(nullptr);
  poweredOn_ = answer == 1;
  return poweredOn_;
}

bool VQUtilityJobManager::zepJobManagerPowerOff(VQCommandCreator& creator) {
  poweredOn_ = false;
  const bool open = prologue();
  bool sleeping = false;
  if (open) {
    setJobIdentity();
    if (isStatusAvailable_) {
      waitForDeviceID();
      sleeping = printerSleeps();
    }
    if (!sleeping) {
      ssrResponse_ |= zepJobManagerCheckSSRResponseWithTarget();
      if (ssrResponse_ & 1) {
        zepJobManagerSavePrinterInfoToPPD();
        waitForIdle();
      }
    }
    status_->RemovePacket("GetStatus");
    status_->ResetQKStatus();
  } else {
    for (bool first = true;; first = false) {
      if (!first) pause(false);
      std::uint8_t done = 0;
      if (status_->JobCancelDone(&done) == 0 && done) break;
      if (!checkStateIs({kCheckStarted}) || stopRequested()) break;
    }
  }
  if (!checkStateIs({kCheckStarted})) jobAborted_ = true;
  status_->SetJobCancelCheckInfo(1);
  if (!(open && sleeping)) {
    bool maySend = open;
    if (!(ssrResponse_ & 1) && (isStatusAvailable_ || zepJobManagerJobCanceled() || jobAborted_))
      maySend = false;
    if (!maySend || !sendDocument(creator.powerOff(), true)) waitForCancel();
  }
  epilogue(false, false);
  return jobDone_;
}

bool VQUtilityJobManager::zepJobManagerUpdateStatus(VQCommandCreator& creator,
                                                    const std::string& target, bool prolog) {
  jobDone_ = jobAborted_ = sendCanceled_ = resTimeout_ = false;
  ownStatusReadsFrom_.reset();
  poweredOn_ = false;
  // Outside the filter any job the printer runs meanwhile is another
  // client's (see readsStatusOnly_), for as long as this read lasts.
  struct StatusOnlyScope {
    bool& flag;
    explicit StatusOnlyScope(bool& on, bool value) : flag(on) { flag = value; }
    ~StatusOnlyScope() { flag = false; }
    StatusOnlyScope(const StatusOnlyScope&) = delete;
    StatusOnlyScope& operator=(const StatusOnlyScope&) = delete;
  } statusOnly(readsStatusOnly_, jobType_ != kJobTypeCommandFilter);
  const bool ink = target == kInkStatus;
  if (ink && zepJobManagerIsIPP() && queueWantsInkPoke()) {
    // A one-byte poke makes the queue's backend read the printer's supplies.
    const bool started = status_->StartCheck() == 0;
    if (zepJobManagerOpenPrinterWithTimer(5) == Open::Connected) {
      zepJobManagerSendCommand(CommandBytes{0}, 100000, -1);
      zepJobManagerFlushCommandAndCheckDone(true, 100000, -1);
    }
    if (started) status_->EndCheck();
  }
  if (!isStatusAvailable_) return false;
  if (isLocalJob_) status_->SetPrinterStatusMask(ink ? 2 : 1);
  status_->ResetQKStatus();
  startedUpdate_ = status_->StartUpdate() == 0;
  startedCheck_ = status_->StartCheck() == 0;

  bool complete = false;
  const bool filter = jobType_ == kJobTypeCommandFilter;
  // Outside the filter a read that has no status after
  // kPluginStatusReadLimit is given up, the printer silent or not (another
  // client's job may hold it): the user is told it does not respond. Every
  // wait of the read ends then, the device-ID wait, a power-on's write and
  // its answer among them.
  watchForSilence(clock_->now() + kPluginStatusReadLimit);
  for (bool first = true;; first = false) {
    if (!first) pause(false);
    const Open open = zepJobManagerOpenPrinterWithTimer(5);
    if (open == Open::ConnectionError) {
      // The plug-in says a printer that gave no answer to the open does not
      // respond, as it does of one that gives no status.
      status_->NotifyPrinterModuleStatus(!filter && connection_->IsNotResponding()
                                             ? kModuleStatusNotResponding
                                             : kModuleStatusCommunication);
      if (!jobAborted_) ssrResponse_ |= zepJobManagerCheckSSRResponseWithTarget();
    } else if (!jobAborted_) {
      // A printer that stops answering once the link is open, or is busy
      // with another client's job, gives no device ID: outside the filter
      // that wait ends with the read's bound too.
      if (open == Open::Connected) wakePrinter(creator, true, false, false);
      ssrResponse_ |= zepJobManagerCheckSSRResponseWithTarget();
    }
    if (ssrResponse_ & 1) {
      if (connection_->IsExclusiveAccess()) {
        complete = !ink || status_->InkLevelIsAvailable();
      } else if (filter) {
        for (bool firstWait = true;
             !status_->StatusInfoIsAvailable() && checkStateIs({kCheckStarted}) && !stopRequested();
             firstWait = false) {
          if (!firstWait) pause(true);
        }
        // The filter's status reaches its reader through the queue's
        // reasons: the update is complete once they show it.
        complete = zepJobManagerIsStatusNotified(target);
      } else {
        // The plug-in is its own status's reader: the update is complete
        // once the link gave the status (for ink, the ink levels).
        complete = pluginStatusIsIn(ink);
      }
      if (complete) break;
    }
    if (!checkStateIs({kCheckStarted}) || stopRequested()) break;
  }
  // The status is in (or the read failed): its waits are over.
  stopWatchingForSilence();
  // The check thread posts the values of the read that completed the
  // update (and a printer error it reports) before the update ends.
  if (complete && !filter && startedCheck_) waitForCheckPassOverRead(status_->StatusReadCount());
  if (complete && !checkStateIs({kCheckStarted})) jobAborted_ = true;
  if (complete && status_->PrinterReportsError()) {
    // The status is in, and it is the printer's error: the read ends as a
    // failure. The check thread tells of the error; the read ends once it
    // has had a pass over the read that showed it, so the error is out
    // before the end.
    if (startedCheck_) waitForCheckPassOverRead(status_->StatusReadCount());
    jobAborted_ = true;
  }
  if (ssrResponse_ & 1) zepJobManagerSavePrinterInfoToPPD();
  if (!complete) waitForCancel();
  printerGivenUp_ = false;
  if (startedCheck_) status_->EndCheck();
  if (startedUpdate_) status_->EndUpdate();
  startedCheck_ = startedUpdate_ = false;
  jobDone_ = !zepJobManagerJobCanceled() && !jobAborted_;
  status_->SetPrinterStatusMask(0);
  if (!prolog) ssrResponse_ = 0;
  return jobDone_;
}

std::optional<platform::Data> VQUtilityJobManager::zepJobManagerUpdateCapability(
    VQCommandCreator& creator) {
  isPrinterJobValid_ = jobDone_ = jobAborted_ = sendCanceled_ = resTimeout_ = false;
  ownStatusReadsFrom_.reset();
  poweredOn_ = false;
  status_->SetJobCancelCheckInfo(0);
  status_->ResetQKStatus();
  startedUpdate_ = isStatusAvailable_ && status_->StartUpdate() == 0;
  startedCheck_ = status_->StartCheck() == 0;

  std::optional<platform::Data> capability;
  bool ready = false;
  for (bool first = true;; first = false) {
    if (!first) pause(false);
    const Open open = zepJobManagerOpenPrinterWithTimer();
    notifyOpenFailure(open);
    if (open == Open::Connected) {
      if (!silenceWatch_) watchForSilence();
      if (isStatusAvailable_) wakePrinter(creator, false, true, true);
      ready = true;
      status_->RemovePacket("GetStatus");
      status_->ResetQKStatus();
      status_->SetJobCancelCheckInfo(1);
      status_->RemovePacket("GetCapability");
      const bool byAttribute = connection_->IsGetCapabilityWithGetAttr();
      bool asked = true;
      if (byAttribute)
        status_->SetUpdateCapability(creator.service());
      else
        asked = sendDocument(creator.getCapability(), true);
      if (asked) {
        const int answer = zepJobManagerCheckTOLMResponse("GetCapability");
        if (answer == 1) {
          const platform::Value raw = status_->CopyResponseRawData("GetCapability");
          if (const platform::Data* bytes = raw.asData()) capability = *bytes;
        }
        if (answer != 0) status_->RemovePacket("GetCapability");
      }
      if (byAttribute) status_->SetUpdateCapability(nullptr);
    }
    if (capability || !checkStateIs({kCheckStarted}) || stopRequested()) break;
  }
  epilogue(!ready, false);
  return capability;
}

int VQUtilityJobManager::receiveChunk(VQCommandCreator& creator, const char* jobID,
                                      platform::Data& buffer, bool* moreData) {
  *moreData = false;
  status_->RemovePacket("ReceiveData");
  if (!sendDocument(creator.receiveData(jobID, description_.c_str()), true)) return -2;
  int answer = 0;
  for (bool first = true;; first = false) {
    if (!first) pause(false);
    const platform::Value text =
        zepJobManagerIsResponseAvailable() ? status_->CopyResponseString("ReceiveData") : platform::Value("OK");
    if (const std::string* result = text.asString()) {
      answer = *result == "OK" ? 1 : *result == "NotFoundFile" ? 2 : -1;
      break;
    }
    if (!checkStateIs({kCheckStarted, kCheckJobRunning}) || stopRequested()) break;
  }
  if (answer == 1) {
    const platform::Value chunk = status_->CopyReceiveData("ReceiveData", moreData);
    if (const platform::Data* bytes = chunk.asData())
      buffer.insert(buffer.end(), bytes->begin(), bytes->end());
  }
  status_->RemovePacket("ReceiveData");
  return answer;
}

std::optional<platform::Data> VQUtilityJobManager::zepJobManagerUpdateResourceData(
    VQCommandCreator& creator) {
  isPrinterJobValid_ = jobDone_ = jobAborted_ = sendCanceled_ = resTimeout_ = false;
  ownStatusReadsFrom_.reset();
  status_->SetJobCancelCheckInfo(0);
  status_->ResetQKStatus();
  startedUpdate_ = false;
  if (isStatusAvailable_) {
    status_->SetUpdateResource(creator.service());
    startedUpdate_ = status_->StartUpdate() == 0;
  }
  startedCheck_ = status_->StartCheck() == 0;
  const Open open = zepJobManagerOpenPrinterWithTimer();
  notifyOpenFailure(open);

  bool failed = true;
  platform::Data buffer;
  if (open == Open::Connected) {
    watchForSilence();
    description_ = newJobUUID();
    std::optional<std::string> printerJobID;
    status_->RemovePacket("StartResource");
    bool started = sendDocument(creator.startResource(description_.c_str()), true);
    if (started && zepJobManagerIsResponseAvailable()) {
      const int answer = zepJobManagerCheckTOLMResponse("StartResource");
      if (answer == 1) {
        const platform::Value jobID = status_->CopyJobID("StartResource");
        if (const std::string* text = jobID.asString()) printerJobID = *text;
      }
      if (answer != 0) status_->RemovePacket("StartResource");
      started = answer == 1;
    }
    isPrinterJobValid_ = true;
    status_->RemovePacket("GetStatus");
    status_->ResetQKStatus();
    status_->SetJobCancelCheckInfo(1);
    if (started && isStatusAvailable_) {
      buffer.reserve(4096);
      for (int pass = 0;; ++pass) {
        if (pass > 0) pause(false);
        bool more = false;
        const int answer = receiveChunk(creator, orNull(printerJobID), buffer, &more);
        if (answer == -2 || answer == -1) break;  // send failed or the printer refused
        if (answer == 0) {
          // The printer's job ended, or a cancel: what arrived is kept.
          failed = false;
          break;
        }
        if (!more) {
          failed = false;
          break;
        }
        if (buffer.size() > maxResourceBytes_ || pass + 1 >= maxResourcePasses_) {
          // The printer keeps saying it has more: give up rather than loop.
          status_->NotifyPrinterModuleStatus(kModuleStatusCommunication);
          buffer.clear();
          break;
        }
      }
    }
    isPrinterJobValid_ = false;
    status_->RemovePacket("EndResource");
    if (sendDocument(creator.endResource(orNull(printerJobID)), true) && zepJobManagerIsResponseAvailable()) {
      if (zepJobManagerCheckTOLMResponse("EndResource") != 0) status_->RemovePacket("EndResource");
    }
  }
  if (failed) buffer.clear();
  epilogue(failed && !zepJobManagerJobCanceled(), false);
  if (buffer.empty()) return std::nullopt;
  return buffer;
}

}  // namespace devicelink
