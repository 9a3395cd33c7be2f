// What the privileged helper does with each request, apart from the socket
// it listens on (main.cpp): who may ask (root, or a member of the
// scheduler's administrators' group), the grant an authorization gives a
// connection and its lapse, and the two saves it makes with administrator
// rights: a media update's ICC profiles into one folder below the installed
// profile folder, and a queue's PPD installed through the scheduler.
//
// Every request is {queueName, function, ...} and every reply
// {function, result, errorInfo on failure}, errorInfo being one of
// "authorization", "ppdSave", "iccRegistration".
//
//   "authorization", "authorizationCorrectMedia"  grant the connection
//   "passAuthorization"                           renew a live grant
//   "updateMedia"  (live grant) ppdFilePath, archivedData (a binary property
//                  list {ppd: data, icc: [{requestICC_info_iccName,
//                  requestICC_info_iccPATH, requestICC_info_iccdata}],
//                  custom_icc_dir}): the profiles written (into the
//                  queue's folder, see profile_store.h), then the PPD
//                  installed
//   "remoteICC"    (live grant) ppdFilePath, data: the PPD installed
//   "terminateHelper"  answered, then the helper ends
//
// A caller that is neither root nor an administrator gets result false and
// errorInfo "authorization" for every function.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/result.h"
#include "platform/core/value.h"
#include "profile_store.h"

namespace privhelper {

// The caller of one request: its credentials as the kernel recorded them on
// its connection, and the connection's identity (a grant belongs to it).
struct Caller {
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
  std::weak_ptr<const void> connection;
};

// The scheduler, as far as the helper needs it.
class QueueScheduler {
 public:
  virtual ~QueueScheduler() = default;
  // The make-and-model of the queue of this name; none when there is no
  // such queue.
  virtual std::optional<std::string> makeAndModel(const std::string& queue) = 0;
  // Installs the PPD as the queue's (CUPS-Add-Modify-Printer with the
  // file, as lpadmin -P does).
  virtual platform::Status installPPD(const std::string& queue, const platform::Data& ppd) = 0;
};

struct HelperSettings {
  // The group whose members may save (the scheduler's administrators).
  std::string adminGroup = "lpadmin";
  // How long a grant lives without a "passAuthorization".
  std::chrono::seconds grantLifetime{30};
  std::shared_ptr<const platform::Clock> clock;
  // The installed ICC profile folder: the media update's folder lies
  // directly below it, named after the queue's model and a number.
  std::filesystem::path iccFolder;
  // The most the helper keeps in all those folders together.
  std::uintmax_t maxStoredProfileBytes = ProfileStore{}.maxStoredBytes;
  // The scheduler's ServerRoot: a queue's PPD is <ServerRoot>/ppd/<queue>.ppd.
  std::filesystem::path serverRoot;
  std::shared_ptr<QueueScheduler> scheduler;
};

// The settings of this system: the installed ICC folder through the path
// table, ServerRoot as libcups takes it (CUPS_SERVERROOT, else /etc/cups),
// the steady clock and the scheduler libcups talks to.
HelperSettings defaultSettings();
std::shared_ptr<QueueScheduler> cupsScheduler();

// Whether a user may save: root, or a member (primary or supplementary) of
// the group.
bool isAdministrator(uid_t uid, gid_t gid, const std::string& group);

// What an "updateMedia" request's archivedData holds, as the helper reads
// it: a binary property list that builds no more than its own size, a
// dictionary with the PPD's bytes, the profiles of its "icc" entries that
// carry data, and the profile folder. error names the reply's errorInfo
// ("ppdSave", "iccRegistration") when it is not that.
struct SavedUpdate {
  const char* error = nullptr;
  platform::Data ppd;
  std::vector<Profile> profiles;
  std::string customDir;
};
SavedUpdate readArchivedData(const platform::Data& archived);

class HelperRequests {
 public:
  explicit HelperRequests(HelperSettings settings);

  // The reply to one request.
  platform::Value handle(const Caller& caller, const std::string& function,
                         const platform::Value& request);
  // Set once "terminateHelper" was answered.
  bool terminateRequested() const;

 private:
  struct Grant {
    std::weak_ptr<const void> connection;
    platform::Clock::TimePoint until;
  };
  bool hasLiveGrant(const Caller& caller);
  void grant(const Caller& caller);
  platform::Value updateMedia(const platform::Dictionary& request);
  platform::Value remoteICC(const platform::Dictionary& request);
  // The queue of a save (its name valid and known, and the path the
  // scheduler's own PPD of it): its make-and-model; none otherwise.
  std::optional<std::string> queueOfSave(const platform::Dictionary& request) const;

  HelperSettings settings_;
  mutable std::mutex lock_;
  std::map<const void*, Grant> grants_;  // by connection
  bool terminate_ = false;
};

}  // namespace privhelper
