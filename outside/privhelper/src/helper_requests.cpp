// The privileged helper's requests (see helper_requests.h).
#include "helper_requests.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "platform/printing/printers.h"
#include "profile_store.h"

namespace privhelper {
namespace {

// Decides who may have an administrator's save made and carries it out. Each request enters
// through handle, which checks the caller's account, then the function name, then the connection's
// grant, and only then reads the request's fields. Both saves have queueOfSave tie the request to
// a known queue and its PPD path before the scheduler installs anything. Grants and the terminate
// flag are shared state under lock_, which is not recursive, so handle must not hold it when it
// calls grant or hasLiveGrant.
constexpr const char* kAuthorization = "authorization";
constexpr const char* kPPDSave = "ppdSave";
constexpr const char* kICCRegistration = "iccRegistration";

platform::Value reply(const std::string& function, bool result, const char* error = nullptr) {
  platform::Dictionary answer{{"function", function}, {"result", result}};
  if (!result && error != nullptr) answer.set("errorInfo", error);
  return answer;
}

// The user name and primary group of a user; none without a password entry.
std::optional<std::pair<std::string, gid_t>> account(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // An entry too large for the buffer makes the call fail and counts as no account. The strings in
  // entry point into buffer, so the name is copied out before returning.
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return std::nullopt;
  return std::pair{std::string(found->pw_name), found->pw_gid};
}

std::optional<gid_t> groupID(const std::string& name) {
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  if (::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr)
    return std::nullopt;
  return found->gr_gid;
}

}  // namespace

// Root passes before any lookup, so a missing group shuts out everyone else but not root. The
// connection's own gid comes next and spares the password lookup when it already matches.
bool isAdministrator(uid_t uid, gid_t gid, const std::string& groupName) {
  if (uid == 0) return true;
  const auto admins = groupID(groupName);
  if (!admins) return false;
  if (gid == *admins) return true;
  const auto user = account(uid);
  if (!user) return false;
  // The account's groups, as a login of that user would have them.
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  // When the list is too small the call returns -1 and puts the needed number in count: for 70
  // groups the vector grows from 64 to 70 and the second call fits. A second failure denies.
  if (::getgrouplist(user->first.c_str(), user->second, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(user->first.c_str(), user->second, groups.data(), &count) < 0) return false;
  }
  // Cuts off the unused zero entries, which would otherwise match a group whose ID is 0.
  groups.resize(static_cast<std::size_t>(count));
  return std::find(groups.begin(), groups.end(), *admins) != groups.end();
}

SavedUpdate readArchivedData(const platform::Data& archived) {
  SavedUpdate saved;
  // The caller's bytes build no more than their own size.
  platform::PropertyListLimits limits;
  limits.maxExpandedBytes = archived.size();
  const auto value = platform::parsePropertyList(archived, "archivedData", limits);
  const platform::Data* ppd = value ? (*value)["ppd"].asData() : nullptr;
  if (ppd == nullptr) {
    saved.error = kPPDSave;
    return saved;
  }
  saved.ppd = *ppd;
  // A ppd entry was found by now, which is what dereferencing asDictionary relies on.
  auto profiles = profilesOfSaveDictionary(*value->asDictionary());
  if (!profiles) {
    saved.error = kICCRegistration;
    return saved;
  }
  saved.profiles = std::move(*profiles);
  saved.customDir = (*value)["custom_icc_dir"].stringValue();
  return saved;
}

HelperSettings defaultSettings() {
  HelperSettings settings;
  settings.clock = platform::steadyClock();
  settings.iccFolder =
      platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles");
  const char* root = std::getenv("CUPS_SERVERROOT");
  // An empty CUPS_SERVERROOT counts as unset.
  settings.serverRoot = root != nullptr && *root != '\0' ? root : "/etc/cups";
  settings.scheduler = cupsScheduler();
  return settings;
}

HelperRequests::HelperRequests(HelperSettings settings) : settings_(std::move(settings)) {
  // Only the clock is filled in here; the scheduler must come with the settings, since the saves
  // dereference it unchecked.
  if (!settings_.clock) settings_.clock = platform::steadyClock();
}

bool HelperRequests::terminateRequested() const {
  std::lock_guard lock(lock_);
  return terminate_;
}

bool HelperRequests::hasLiveGrant(const Caller& caller) {
  // Holding the connection keeps its address, the key in grants_, from being reused during the
  // check.
  const auto connection = caller.connection.lock();
  if (!connection) return false;
  std::lock_guard lock(lock_);
  const auto it = grants_.find(connection.get());
  // A grant of an ended connection whose address was taken again is not
  // this connection's.
  return it != grants_.end() && it->second.connection.lock() == connection &&
         settings_.clock->now() < it->second.until;
}

// Gives the connection a full lifetime from now, replacing its earlier entry rather than adding to
// it: with 30 seconds, a grant made at 0 and renewed at 20 ends at 50, and at exactly 50 it has
// lapsed. An ended connection gets none.
void HelperRequests::grant(const Caller& caller) {
  const auto connection = caller.connection.lock();
  if (!connection) return;
  std::lock_guard lock(lock_);
  // Grants of ended connections go.
  for (auto it = grants_.begin(); it != grants_.end();)
    it = it->second.connection.expired() ? grants_.erase(it) : std::next(it);
  grants_[connection.get()] = Grant{connection, settings_.clock->now() + settings_.grantLifetime};
}

platform::Value HelperRequests::handle(const Caller& caller, const std::string& function,
                                       const platform::Value& request) {
  // Asked on every request, so a live grant alone never suffices.
  if (!isAdministrator(caller.uid, caller.gid, settings_.adminGroup))
    return reply(function, false, kAuthorization);
  if (function == "authorization" || function == "authorizationCorrectMedia") {
    grant(caller);
    return reply(function, true);
  }
  // Needs an administrator but no grant.
  if (function == "terminateHelper") {
    std::lock_guard lock(lock_);
    terminate_ = true;
    return reply(function, true);
  }
  if (function != "passAuthorization" && function != "updateMedia" && function != "remoteICC")
    return reply(function, false, kAuthorization);
  // Everything else needs a grant that has not lapsed.
  if (!hasLiveGrant(caller)) return reply(function, false, kAuthorization);
  if (function == "passAuthorization") {
    grant(caller);
    return reply(function, true);
  }
  const platform::Dictionary* fields = request.asDictionary();
  if (fields == nullptr) return reply(function, false, kPPDSave);
  // The saves run without lock_, so a slow scheduler does not hold up other grant checks. They do
  // not renew the grant.
  return function == "updateMedia" ? updateMedia(*fields) : remoteICC(*fields);
}

std::optional<std::string> HelperRequests::queueOfSave(const platform::Dictionary& request) const {
  const platform::Value& queue = request.get("queueName");
  const platform::Value& path = request.get("ppdFilePath");
  if (!queue.isString() || !path.isString()) return std::nullopt;
  const std::string name = queue.stringValue();
  // The name must be valid before it becomes part of a path or reaches the scheduler.
  if (!platform::isValidPrinterID(name)) return std::nullopt;
  // Compared as plain text and never opened: with ServerRoot /etc/cups, queue "office" needs
  // exactly "/etc/cups/ppd/office.ppd", and another spelling of the same file is refused.
  if (path.stringValue() != (settings_.serverRoot / "ppd" / (name + ".ppd")).string())
    return std::nullopt;
  return settings_.scheduler->makeAndModel(name);
}

platform::Value HelperRequests::updateMedia(const platform::Dictionary& request) {
  const std::string function = "updateMedia";
  const auto makeAndModel = queueOfSave(request);
  if (!makeAndModel) return reply(function, false, kPPDSave);
  const platform::Data* archived = request.get("archivedData").asData();
  if (archived == nullptr) return reply(function, false, kPPDSave);
  // The whole archive is read before anything is written, so a malformed one changes nothing.
  const SavedUpdate saved = readArchivedData(*archived);
  if (saved.error != nullptr) return reply(function, false, saved.error);

  // The profiles first: a PPD that names profiles that are not there would
  // leave the queue worse off than before.
  const ProfileStore store{settings_.iccFolder, settings_.maxStoredProfileBytes};
  // An update without profiles skips this step and cannot fail with "iccRegistration".
  if (!saved.profiles.empty() && !writeProfiles(store, profileFolderPrefix(*makeAndModel),
                                                saved.customDir, saved.profiles))
    return reply(function, false, kICCRegistration);

  // The scheduler's reason is dropped and the caller sees only "ppdSave"; profiles written above
  // are not taken back.
  if (!settings_.scheduler->installPPD(request.get("queueName").stringValue(), saved.ppd))
    return reply(function, false, kPPDSave);
  return reply(function, true);
}

platform::Value HelperRequests::remoteICC(const platform::Dictionary& request) {
  const std::string function = "remoteICC";
  const platform::Data* ppd = request.get("data").asData();
  // Only whether the queue is accepted matters here; the make-and-model names a profile folder,
  // and this save writes no profiles.
  if (!queueOfSave(request) || ppd == nullptr) return reply(function, false, kPPDSave);
  if (!settings_.scheduler->installPPD(request.get("queueName").stringValue(), *ppd))
    return reply(function, false, kPPDSave);
  return reply(function, true);
}

}  // namespace privhelper
