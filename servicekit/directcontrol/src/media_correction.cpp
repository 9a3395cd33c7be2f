// The media correction: the PPD's ICC profile entries rewritten after
// profiles went missing, saved through the privileged helper; a maintenance
// command job then ends the correction (its end notification).
#include "helper_replies.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/mediaupdate/media_update_keys.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {
using namespace helper_replies;

std::uint32_t VQPrinterRequestReceiverPC2::zep_correctMediaResult() const {
  std::lock_guard lock(flowLock_);
  return correctMediaResult_;
}

// The code is stored before cancelProcess() posts the end, so an observer that reads
// zep_correctMediaResult() on that notification finds this outcome. The getter takes flowLock_ as
// well, so the block closes before the post.
void VQPrinterRequestReceiverPC2::giveUpCorrection(std::uint32_t code) {
  {
    std::lock_guard lock(flowLock_);
    correctMediaResult_ = code;
  }
  cancelProcess();
}

platform::Value VQPrinterRequestReceiverPC2::correctMediaArray() {
  // Null without a manager or when no orders come back; a PPD without text goes to the parser as a
  // null pointer.
  const auto manager = ensureManager();
  if (!manager) return {};
  const auto text = manager->ppdString();
  const auto orders = manager->iccOrderArrayWithPPDString(text ? &*text : nullptr);
  return orders ? platform::Value(*orders) : platform::Value();
}

platform::Value VQPrinterRequestReceiverPC2::correctMediaDictionary() {
  const auto manager = ensureManager();
  // correctMediaWithCorrectMediaDictionary() leaves this flag as it finds it, and an authorization
  // granted while it is set ends in giveUpCorrection().
  jobCanceled_.store(false);
  if (!manager) return platform::Dictionary{};
  // The qualification is needed: the member of the same name would hide the namespace function.
  return servicekit::correctMediaDictionary(*manager);
}

bool VQPrinterRequestReceiverPC2::correctMediaWithCorrectMediaDictionary(
    const platform::Value& request) {
  const platform::Dictionary* correction = request.asDictionary();
  // Tested before the claim, so a malformed request leaves the receiver's activity as it was.
  if (correction == nullptr) return false;
  if (!claim(Activity::MediaFlow)) return false;
  ensureManager();
  printerUpdateHistory(ZEPUtilityCorrectMedia);
  {
    std::lock_guard lock(flowLock_);
    // Kept as a copy because correctMedia() needs it after the authorization reply, when this call
    // has long returned.
    correctMediaDic_ = *correction;
  }
  sendStartNotification(kJobTypeMediaCorrection);
  // The request only starts here: its outcome comes with the replies.
  return xpcHandler_->correctMediaAuthorization();
}

void VQPrinterRequestReceiverPC2::correctMediaAuthorizationXPCResponse(const HelperReply& reply) {
  // A failed call (no helper, no answer) gives up: no reply will come.
  if (!reply.ok()) {
    giveUpCorrection(kMediaResultOtherFailure);
    return;
  }
  const platform::Dictionary* answer = replyOf(reply, kHelperAuthorizationCorrectMedia);
  if (answer == nullptr) return;
  // A grant that arrives after a cancel falls through to the failure path below and starts no
  // save.
  if (succeeded(*answer) && !jobCanceled_.load()) {
    {
      std::lock_guard lock(flowLock_);
      // Provisional: a save that fails later overwrites it through giveUpCorrection().
      correctMediaResult_ = kMediaResultDone;
    }
    correctMedia();
    return;
  }
  const std::string error = errorOf(*answer);
  std::uint32_t code = kMediaResultOtherFailure;
  if (error == kHelperErrorAuthorization) code = kMediaResultAuthorizationRefused;
  if (error == kHelperErrorAuthorizationCancel) code = kMediaResultAuthorizationCancelled;
  giveUpCorrection(code);
}

void VQPrinterRequestReceiverPC2::correctMedia() {
  std::optional<platform::Dictionary> request;
  {
    std::lock_guard lock(flowLock_);
    // Copied out so that the edit runs without the lock; ensureManager() takes flowLock_ itself
    // and must come after this block.
    request = correctMediaDic_;
  }
  const auto manager = ensureManager();
  if (!request || !manager) return;
  const MediaUpdateOptions options = MediaUpdateOptions::fromDictionary(*request);
  {
    std::lock_guard lock(flowLock_);
    // These two flags outlive the correction: a media update started without an options dictionary
    // runs with them.
    options_.isSupportPreset = options.isSupportPreset;
    options_.isSupportGeneralPreset = options.isSupportGeneralPreset;
  }
  // Points into the local request, which lives until the edit below has returned.
  const platform::Array* orders = request->get(kCorrectionMediaArray).asArray();
  const auto data = manager->ppdWithICCOrderArray(orders, options.isSupportPreset,
                                                  options.isSupportLocalizedENMedia,
                                                  options.isSupportGeneralPreset);
  xpcHandler_->correctMediaWithPPDData(data ? platform::Value(*data) : platform::Value());
}

void VQPrinterRequestReceiverPC2::correctMediaXPCResponse(const HelperReply& reply) {
  if (!reply.ok()) {
    giveUpCorrection(kMediaResultOtherFailure);
    return;
  }
  const platform::Dictionary* answer = replyOf(reply, kHelperRemoteICC);
  if (answer == nullptr) return;
  if (succeeded(*answer)) {
    {
      std::lock_guard lock(flowLock_);
      correctMediaResult_ = kMediaResultDone;
    }
    // The command job's end notification ends the correction.
    release(Activity::MediaFlow);
    // On success no end is posted from here, and the receiver is already idle when the command
    // goes out.
    if (VQPrinterReceiverHandler* handler = zep_handlerObject()) handler->sendEmptyCommand();
    return;
  }
  const std::string error = errorOf(*answer);
  // Stands for a missing or unknown error text. A PPD save error becomes kMediaResultPPDEditFailed
  // here, whereas authorizationFailure() of the media update turns the same text into
  // kMediaResultPPDSaveFailed.
  std::uint32_t code = kMediaResultOtherFailure;
  if (error == kHelperErrorPPDSave) code = kMediaResultPPDEditFailed;
  if (error == kHelperErrorICCRegistration) code = kMediaResultICCRegistrationFailed;
  giveUpCorrection(code);
}

}  // namespace servicekit
