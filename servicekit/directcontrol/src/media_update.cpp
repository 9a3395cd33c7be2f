// The media update: authorization from the privileged helper, the printer's
// header, then for each new or changed media its media information, names
// and ICC profiles from the plug-in, the PPD edit, and the save through the
// helper. Each step ends by asking the plug-in or the helper for something;
// the next one starts on the plug-in's end signal (relay thread) or the
// helper's reply (main loop). A failed call of the helper gives the update
// up at once.
#include <devicelink/ZEPUtilityPrinterControl.h>

#include "helper_replies.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/mediaupdate/media_update_keys.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {
namespace {
namespace update_steps {

// The plug-in's paper type of a media the printer's database names.
constexpr const char* kCustomPaperTypeOfDatabase = "custom-media-type-kelvo-custom";

// The common part of the three plug-in requests for a media. The paper type is the same constant
// each time; the media itself is named by tolmID under ZEPUtilityCustomPaperType, the key under
// which the end handlers look for it in the answer.
platform::Dictionary resourceRequest(const std::string& tolmID) {
  return platform::Dictionary{{ZEPUtilityPaperType, kCustomPaperTypeOfDatabase},
                              {ZEPUtilityCustomPaperType, tolmID}};
}

// The update's result of a refused authorization.
std::uint32_t authorizationFailure(const platform::Dictionary& reply) {
  // A missing error text reads as empty; what matches none of the known texts becomes
  // kMediaResultOtherFailure.
  const std::string text = helper_replies::errorOf(reply);
  if (text == kHelperErrorAuthorization) return kMediaResultAuthorizationRefused;
  if (text == kHelperErrorAuthorizationCancel) return kMediaResultAuthorizationCancelled;
  if (text == kHelperErrorPPDSave) return kMediaResultPPDSaveFailed;
  if (text == kHelperErrorICCRegistration) return kMediaResultICCRegistrationFailed;
  return kMediaResultOtherFailure;
}

// Strict on purpose of the result flags: null, a number or a string counts as false, so a flag
// that was not set reads as not done.
bool isTrue(const platform::Value& value) { return value.isBool() && value.boolValue(); }

using helper_replies::replyOf;
using helper_replies::succeeded;

}  // namespace update_steps
}  // namespace

using namespace update_steps;

std::uint32_t VQPrinterRequestReceiverPC2::zep_updateMediaResult() const {
  std::lock_guard lock(flowLock_);
  return updateMediaResult_;
}

// Null before the first list is built. The start of an update does not clear the list, so until
// the printer's header has arrived this still gives the one of the update before.
platform::Value VQPrinterRequestReceiverPC2::zep_updateMediaList() const {
  std::lock_guard lock(flowLock_);
  return updateMediaList_ ? platform::Value(*updateMediaList_) : platform::Value();
}

// Stores the code first, so that it is readable when cancelProcess() posts the end.
// cancelProcess() also sets jobCanceled_, which makes late plug-in signals and the late save reply
// of this update return early.
void VQPrinterRequestReceiverPC2::giveUpUpdate(std::uint32_t code) {
  {
    std::lock_guard lock(flowLock_);
    updateMediaResult_ = code;
  }
  cancelProcess();
}

void VQPrinterRequestReceiverPC2::postProgress(double percent) {
  const platform::Dictionary progress{
      {ZEPPMStatusCustomInfo_Progress, platform::Value(static_cast<float>(percent))}};
  sendNotifyWithMessageKey(std::nullopt, kEventInformation, 0, kZEPPMStatusProgress, &progress);
}

// Changes the first entry with this id and tells whether there was one; entries that are no
// dictionaries are skipped. The callback runs with flowLock_ held, so it must not call
// ensureManager(), changeMediaEntry() or anything else that takes that lock.
bool VQPrinterRequestReceiverPC2::changeMediaEntry(
    const std::string& tolmID, const std::function<void(platform::Dictionary&)>& change) {
  std::lock_guard lock(flowLock_);
  if (!updateMediaList_) return false;
  for (platform::Value& entry : *updateMediaList_) {
    platform::Dictionary* media = entry.asDictionary();
    if (media != nullptr && media->get(kMediaUpdateTOLMID).stringValue() == tolmID) {
      change(*media);
      return true;
    }
  }
  return false;
}

// --- start and authorization ------------------------------------------------------------------

bool VQPrinterRequestReceiverPC2::updateMediaWithInformation(const platform::Value& information) {
  // Claimed before the result is touched, so a refused start leaves the result of a running update
  // alone. The claim outlives this call: the later steps run under it until the update ends or is
  // cancelled.
  if (!claim(Activity::MediaFlow)) return false;
  {
    std::lock_guard lock(flowLock_);
    updateMediaResult_ = kMediaResultOtherFailure;  // also the state while it runs
  }
  if (!isPrinterIDValid()) {
    release(Activity::MediaFlow);
    postInvalidQueue();
    return false;
  }
  if (const platform::Dictionary* options = information.asDictionary()) {
    // Without options the flags of the last update stay.
    std::lock_guard lock(flowLock_);
    options_ = MediaUpdateOptions::fromDictionary(*options);
  }
  // An update that was given up leaves this flag set, and the steps below stop on it; without the
  // reset the new update would end at its authorization.
  jobCanceled_.store(false);
  if (const auto manager = ensureManager()) manager->removeOldContainerFiles();
  const platform::Dictionary progress{{ZEPPMStatusCustomInfo_Progress, platform::Value(0.0f)}};
  sendStartNotification(kJobTypeMediaUpdate, &progress);
  printerUpdateHistory(ZEPUtilityUpdateMedia);
  // True means no more than started: the outcome comes with the end notification and
  // zep_updateMediaResult().
  xpcHandler_->preAuthorization();
  return true;
}

void VQPrinterRequestReceiverPC2::preAuthorizationXPCResponse(const HelperReply& reply) {
  // A failed call (no helper, no answer) gives up: no reply will come.
  if (!reply.ok()) {
    giveUpUpdate(kMediaResultOtherFailure);
    return;
  }
  const platform::Dictionary* answer = replyOf(reply, kHelperAuthorization);
  if (answer == nullptr) return;
  if (succeeded(*answer)) {
    // Cancelled while the authorization was pending: the plug-in is asked for nothing, and the
    // result stays the kMediaResultOtherFailure set at the start.
    if (jobCanceled_.load()) {
      cancelProcess();
      return;
    }
    // Runs across the whole fetch and edit; the save reply, a cancel, a give-up or the shutdown
    // stops it.
    xpcHandler_->startAuthorizationTimer();
    if (printerController_) printerController_->printerUpdatePopHeader();
    return;
  }
  giveUpUpdate(authorizationFailure(*answer));
}

// --- the media list and the loop
// ------------------------------------------------------------------

void VQPrinterRequestReceiverPC2::zepEndUpdateMediaPopHeader() {
  const std::optional<platform::Data> header = popHeader();
  const auto manager = ensureManager();
  platform::Array list;
  // Without a header or manager the list is empty, not absent. zepUpdateMediaInfo() then finds
  // nothing to fetch and goes straight to the PPD edit with an empty array.
  if (header && manager) list = mediaUpdateListWithPopHeader(*manager, &*header);
  {
    std::lock_guard lock(flowLock_);
    updateMediaList_ = std::move(list);
  }
  zepUpdateMediaInfo();
}

// The hub of the loop. It scans the list from the front, starts the fetch of the first media still
// open and returns; the profile step calls it again once that media is finished. When none is
// open, it goes on to the PPD edit or gives up.
void VQPrinterRequestReceiverPC2::zepUpdateMediaInfo() {
  if (jobCanceled_.load()) return;
  std::optional<platform::Array> list;
  {
    std::lock_guard lock(flowLock_);
    // Works on a copy, so neither the scan nor the edit holds the lock that the steps below take
    // themselves.
    list = updateMediaList_;
  }
  if (!list) {
    zepMediaUpdateEditingPPDWithMediaArray(nullptr);
    postProgress(100);
    return;
  }
  // Two steps are added to the media, one of them counted as done from the start. With A done, B
  // unchanged, C and D new, total goes from 6 to 5 at B and done is 2 at C, which gives 40
  // percent.
  int total = static_cast<int>(list->size()) + 2;
  int done = 1;
  bool failed = false;
  std::optional<std::string> requested;
  for (const platform::Value& entry : *list) {
    if (entry[kMediaUpdateOrder].isNull()) {
      --total;  // the PPD has it unchanged
    } else if (entry[kMediaUpdateUpdateState].isNull()) {
      requested = entry[kMediaUpdateTOLMID].stringValue();  // the next media to fetch
      break;
    } else if (isTrue(entry[kMediaUpdateMDXResult]) && isTrue(entry[kMediaUpdateMDNResult]) &&
               isTrue(entry[kMediaUpdateICCResult])) {
      ++done;
    } else {
      // Marked as fetched, yet one of its three results is not true. This counts after the last
      // open media, since a pending request returns first.
      failed = true;
    }
  }
  double progress = static_cast<double>(done) / total * 100.0;
  // Lifts short lists to a common level before the edit: three media done out of three give 4 of
  // 5, or 80, and are shown as 90. From nine media on the computed value is already higher.
  if (!requested && progress < 90.0) progress = 90.0;
  postProgress(progress);
  if (requested) {
    zepUpdateMediaMDXWithTOLMID(*requested);
    return;
  }
  if (failed)
    giveUpUpdate(kMediaResultOtherFailure);
  else
    zepMediaUpdateEditingPPDWithMediaArray(&*list);
  postProgress(100);
}

// --- one media: information, names, profiles
// -------------------------------------------------------

void VQPrinterRequestReceiverPC2::zepUpdateMediaMDXWithTOLMID(const std::string& tolmID) {
  if (jobCanceled_.load() || !printerController_) return;
  printerController_->printerUpdateMDX(resourceRequest(tolmID));
}

// The media is identified by the id in the plug-in's answer, not by a remembered request. An
// answer that is missing, cannot be saved or names a media outside the list ends the whole update.
void VQPrinterRequestReceiverPC2::zepEndUpdateMediaMDX() {
  if (jobCanceled_.load()) return;
  const auto answer = printerMDX();
  const auto manager = ensureManager();
  bool stored = false;
  std::string tolmID;
  if (answer && manager) {
    tolmID = answer->get(ZEPUtilityCustomPaperType).stringValue();
    const platform::Value& info = answer->get("ZEPUtilityHostMediaInfo");
    // An answer without media information still counts as fetched.
    const bool saved = !info.isData() || manager->saveWithMDX(info.asData(), tolmID);
    // The entry is marked after the information has been saved, so a true flag means that this
    // step succeeded.
    stored = saved && changeMediaEntry(tolmID, [](platform::Dictionary& entry) {
               entry.set(kMediaUpdateMDXResult, true);
             });
  }
  if (!stored) {
    giveUpUpdate(kMediaResultMediaInfoFailed);
    return;
  }
  zepUpdateMediaMDNWithTOLMID(tolmID);
}

void VQPrinterRequestReceiverPC2::zepUpdateMediaMDNWithTOLMID(const std::string& tolmID) {
  if (jobCanceled_.load() || !printerController_) return;
  printerController_->printerUpdateMDN(resourceRequest(tolmID));
}

// Stricter than the media information step: names that are missing or not data end the update.
void VQPrinterRequestReceiverPC2::zepEndUpdateMediaMDN() {
  if (jobCanceled_.load()) return;
  const auto answer = printerMDN();
  const auto manager = ensureManager();
  bool stored = false;
  platform::Dictionary entry;
  if (answer && manager && answer->contains(ZEPUtilityCustomPaperType) &&
      answer->contains("ZEPUtilityHostMediaName")) {
    const std::string tolmID = answer->get(ZEPUtilityCustomPaperType).stringValue();
    const platform::Value& names = answer->get("ZEPUtilityHostMediaName");
    stored = names.isData() && manager->saveWithMDN(names.asData(), tolmID) &&
             changeMediaEntry(tolmID, [&](platform::Dictionary& media) {
               media.set(kMediaUpdateMDNResult, true);
               // Taken while the lock is held and after the flag is set; the profile step reads
               // the media's id from this copy.
               entry = media;
             });
  }
  if (!stored) {
    giveUpUpdate(kMediaResultMediaNamesFailed);
    return;
  }
  zepUpdateMediaICCWithUpdateDic(entry);
}

void VQPrinterRequestReceiverPC2::zepUpdateMediaICCWithUpdateDic(
    const platform::Dictionary& entry) {
  const platform::Value& tolm = entry.get(kMediaUpdateTOLMID);
  const auto manager = ensureManager();
  if (jobCanceled_.load() || !tolm.isString() || !manager) {
    giveUpUpdate(kMediaResultProfilesFailed);
    return;
  }
  const std::string tolmID = tolm.stringValue();
  // The names come from the manager, not from the plug-in's answer, so the information saved in
  // the earlier steps has to be in place by now.
  const std::vector<std::string> names = manager->iccProfileListWithMediaTolmID(tolmID);
  if (names.empty()) {
    // Nothing to fetch: the media is done.
    changeMediaEntry(tolmID, [](platform::Dictionary& media) {
      media.set(kMediaUpdateICCResult, true);
      // Both flags are needed: without the update state the loop would request this media again,
      // and without the ICC result it would count it as failed.
      media.set(kMediaUpdateUpdateState, true);
    });
    // No request went out, so no end signal will come; the loop has to be continued from here.
    zepUpdateMediaInfo();
    return;
  }
  if (!printerController_) return;
  platform::Dictionary request = resourceRequest(tolmID);
  platform::Array profileNames(names.begin(), names.end());
  request.set(ZEPUtilityICCProfileName, std::move(profileNames));
  printerController_->printerUpdateICCProfile(request);
}

void VQPrinterRequestReceiverPC2::zepEndUpdateMediaICC() {
  if (jobCanceled_.load()) return;
  const auto answer = printerICCProfile();
  bool stored = false;
  if (answer && answer->contains(ZEPUtilityCustomPaperType) &&
      answer->contains("ZEPUtilityICCProfile")) {
    const platform::Value& profiles = answer->get("ZEPUtilityICCProfile");
    // The profiles stay in the list entry instead of being saved through the manager, and reach
    // the PPD edit with the media array. The update state set along with them closes the media for
    // the loop.
    stored = changeMediaEntry(answer->get(ZEPUtilityCustomPaperType).stringValue(),
                              [&](platform::Dictionary& media) {
                                media.set(kMediaUpdateICCDictionary, profiles);
                                media.set(kMediaUpdateICCResult, true);
                                media.set(kMediaUpdateUpdateState, true);
                              });
  }
  if (!stored) {
    giveUpUpdate(kMediaResultProfilesFailed);
    return;
  }
  zepUpdateMediaInfo();
}

// --- the PPD edit and the save
// ------------------------------------------------------------------------

void VQPrinterRequestReceiverPC2::zepMediaUpdateEditingPPDWithMediaArray(
    const platform::Array* mediaArray) {
  const auto manager = ensureManager();
  if (!manager) {
    giveUpUpdate(kMediaResultNoMedia);
    return;
  }
  MediaUpdateOptions options;
  {
    std::lock_guard lock(flowLock_);
    // A copy, so the edit works with one consistent set of flags and without the lock.
    options = options_;
  }
  const MediaUpdateEdit edit = editPPDWithMediaArray(*manager, mediaArray, options, this);
  if (!edit.completed) {
    // Stopped by a cancel: no result, no notification.
    release(Activity::MediaFlow);
    return;
  }
  if (edit.failureCode != kMediaResultDone || !edit.saveDictionary) {
    giveUpUpdate(edit.failureCode);
    return;
  }
  // The update is still open after this call: updateMediaXPCResponse() sets the final result and
  // ends it.
  xpcHandler_->updateMediaPPDWithSaveDic(*edit.saveDictionary);
}

void VQPrinterRequestReceiverPC2::updateMediaXPCResponse(const HelperReply& reply) {
  // A cancel or give-up has already stopped the timer and freed the receiver, so a late reply is
  // dropped.
  if (jobCanceled_.load()) return;
  if (!reply.ok()) {
    xpcHandler_->stopAuthorizationTimer();
    giveUpUpdate(kMediaResultOtherFailure);
    return;
  }
  const platform::Dictionary* answer = replyOf(reply, kHelperUpdateMedia);
  if (answer == nullptr) return;
  xpcHandler_->stopAuthorizationTimer();
  // Done for an accepted and for a refused save alike, before the result is looked at.
  if (const auto manager = ensureManager()) manager->removeOldContainerFiles();
  // A refused save is "any other failure", whatever the helper says.
  if (!succeeded(*answer)) {
    giveUpUpdate(kMediaResultOtherFailure);
    return;
  }
  {
    std::lock_guard lock(flowLock_);
    // Set before the end is posted, so that an observer of the end reads success and not the
    // failure code stored at the start.
    updateMediaResult_ = kMediaResultDone;
  }
  // Frees the receiver and posts the end from another thread, so the observers of that end do not
  // run inside this reply.
  endUpdateOnItsOwnThread();
}

}  // namespace servicekit
