// What the privileged helper decides: who may ask, the grant of a
// connection and its lapse (on a manual clock), where a save may write,
// and what it hands the scheduler.
#include "helper_requests.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/plist.h"
#include "suitetest/temp_root.h"

namespace privhelper {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Array;
using platform::Data;
using platform::Dictionary;
using platform::Value;

// The one queue FixedScheduler knows. storedPPD and the cases of SavesWriteOnlyWhereTheyMay spell
// the name out in their paths, so a change here must be made there too.
constexpr const char* kQueue = "q611";
// A user id other than root's. Paired with the administrators' group id it is granted, paired with
// itself as the group id it is refused, so the group alone makes the difference.
constexpr uid_t kNobody = 65534;

// A scheduler that knows one queue and keeps the PPDs it was given.
class FixedScheduler : public QueueScheduler {
 public:
  // Any other queue has no model. For this one profileFolderPrefix drops "Kelvo " and turns the
  // blank into "_", giving "KLV-S611_Pro"; the tests' folders KLV-S611_Pro1 and KLV-S611_Pro2 are
  // that prefix and a folder number.
  std::optional<std::string> makeAndModel(const std::string& queue) override {
    if (queue != kQueue) return std::nullopt;
    return "Kelvo KLV-S611 Pro";
  }
  // The PPD is recorded before the refusal is decided, so a refused install is counted in
  // installed as well. An empty list therefore shows that the scheduler was never asked.
  platform::Status installPPD(const std::string& queue, const Data& ppd) override {
    installed.emplace_back(queue, std::string(ppd.begin(), ppd.end()));
    if (refuse) return platform::Status::failure("refused");
    return {};
  }
  // Queue and PPD text of each install, in the order of the calls.
  std::vector<std::pair<std::string, std::string>> installed;
  bool refuse = false;
};

Data bytes(std::string_view text) { return Data(text.begin(), text.end()); }

// A file that cannot be opened reads as empty text, so a comparison with text that is not empty
// fails for a missing file too.
std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class HelperRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ICC folder has to exist beforehand: writeProfiles opens it and makes only the queue's
    // folder below it.
    iccFolder_ = root_.makeDirectory("install/ICCProfiles");
    settings_.adminGroup = "lpadmin";
    // The lapse test counts on this value: its steps of 29 s stay just within it, and its step of
    // 30 s reaches it.
    settings_.grantLifetime = 30s;
    settings_.clock = clock_;
    settings_.iccFolder = iccFolder_;
    // The fixture creates nothing below this path. It only spells the ppdFilePath of the requests,
    // since FixedScheduler keeps PPDs in memory.
    settings_.serverRoot = root_.path() / "cups";
    settings_.scheduler = scheduler_;
    requests_ = std::make_unique<HelperRequests>(settings_);
  }

  // A caller on a connection of its own.
  struct Connection {
    // The token's identity tells connections apart, not the 0 it points to, which is the same for
    // all. Resetting it is how a test ends the connection.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    // Root unless told otherwise. Each call makes a new Caller around the same token, so requests
    // through one Connection share its grant even when their user ids differ.
    Caller caller(uid_t uid = 0, gid_t gid = 0) const { return Caller{uid, gid, token}; }
  };

  // Sets queueName and function over whatever the request holds. A test that needs another queue
  // name must call handle itself, as SavesWriteOnlyWhereTheyMay does.
  Value call(const Caller& caller, const std::string& function, Dictionary request = {}) {
    request.set("queueName", kQueue);
    request.set("function", function);
    return requests_->handle(caller, function, request);
  }
  // The answers are compared as whole dictionaries, so a granted one that also carried errorInfo
  // would not match.
  static Value granted(const std::string& function) {
    return Dictionary{{"function", function}, {"result", true}};
  }
  static Value refused(const std::string& function, const char* error) {
    return Dictionary{{"function", function}, {"result", false}, {"errorInfo", error}};
  }

  std::string storedPPD() const { return (settings_.serverRoot / "ppd/q611.ppd").string(); }
  // An update's request with a save dictionary.
  Dictionary updateRequest(const Dictionary& saved) const {
    // The save dictionary travels as a property list of its own, serialised into the bytes of
    // archivedData, not as a nested dictionary.
    auto archived = platform::serializePropertyList(saved, platform::PlistFormat::Binary);
    return Dictionary{{"ppdFilePath", storedPPD()}, {"archivedData", *archived}};
  }
  // Each pair is a profile's name and its path. The name goes into the data, while the path's last
  // part names the file written: "Matte.icc" with a path ending in /Matte.icc gives a file of that
  // name reading "profile Matte.icc".
  Dictionary saveDictionary(
      const std::string& folder,
      const std::vector<std::pair<std::string, std::string>>& profiles) const {
    Array icc;
    for (const auto& [name, path] : profiles)
      icc.push_back(Dictionary{{"requestICC_info_iccName", name},
                               {"requestICC_info_iccPATH", path},
                               {"requestICC_info_iccdata", bytes("profile " + name)}});
    return Dictionary{
        {"ppd", bytes("*PPD-Adobe: \"4.3\"\n")}, {"icc", icc}, {"custom_icc_dir", folder}};
  }

  suitetest::TempRoot root_;
  fs::path iccFolder_;
  // Time stands still until a test advances it, so a grant cannot lapse because a test runs
  // slowly.
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<FixedScheduler> scheduler_ = std::make_shared<FixedScheduler>();
  HelperSettings settings_;
  // Declared last and so destroyed first, while the settings, scheduler, clock and temporary
  // folder it was built from still exist.
  std::unique_ptr<HelperRequests> requests_;
};

TEST_F(HelperRequestsTest, OnlyRootAndAdministratorsAreGranted) {
  group* admins = ::getgrnam("lpadmin");
  // Stops the test on a machine without the group, before gr_gid is read through a null pointer.
  ASSERT_NE(admins, nullptr) << "the scheduler's administrators' group";
  // The tuples of the list must all have one type, hence uid_t{0} and gid_t{0}: a plain 0 would be
  // deduced as int.
  for (const auto& [what, uid, gid] : {std::tuple{"root", uid_t{0}, gid_t{0}},
                                       std::tuple{"the group's member", kNobody, admins->gr_gid}}) {
    SCOPED_TRACE(what);
    // A new connection each round, so the member's answers cannot rest on the grant root was
    // given.
    Connection connection;
    EXPECT_EQ(call(connection.caller(uid, gid), "authorization"), granted("authorization"));
    EXPECT_EQ(call(connection.caller(uid, gid), "authorizationCorrectMedia"),
              granted("authorizationCorrectMedia"));
    EXPECT_EQ(call(connection.caller(uid, gid), "passAuthorization"), granted("passAuthorization"));
  }
  // Anyone else is refused whatever the function, a grant of root's
  // connection not lent to it.
  Connection connection;
  EXPECT_EQ(call(connection.caller(), "authorization"), granted("authorization"));
  // These requests lack the fields a save needs, yet the error is "authorization" for updateMedia
  // and remoteICC too: the caller is checked before the request's content.
  for (const char* function : {"authorization", "authorizationCorrectMedia", "passAuthorization",
                               "updateMedia", "remoteICC", "terminateHelper"}) {
    EXPECT_EQ(call(connection.caller(kNobody, kNobody), function),
              refused(function, "authorization"))
        << function;
  }
  // The refused terminateHelper above must not have left its mark.
  EXPECT_FALSE(requests_->terminateRequested());
  EXPECT_TRUE(scheduler_->installed.empty());
}

TEST_F(HelperRequestsTest, AGrantBelongsToItsConnectionAndLapsesUnlessRenewed) {
  // One request for both the refused and the granted update, so that only the grant can make the
  // difference. It carries no profiles.
  const Dictionary save =
      updateRequest(saveDictionary((iccFolder_ / "KLV-S611_Pro1").string(), {}));
  Connection first, second;
  EXPECT_EQ(call(first.caller(), "updateMedia", save), refused("updateMedia", "authorization"))
      << "no grant yet";
  ASSERT_EQ(call(first.caller(), "authorization"), granted("authorization"));
  EXPECT_EQ(call(second.caller(), "passAuthorization"),
            refused("passAuthorization", "authorization"))
      << "the other connection has none";
  // Renewed within the lifetime (30 s) it lives on.
  clock_->advance(29s);
  EXPECT_EQ(call(first.caller(), "passAuthorization"), granted("passAuthorization"));
  // Now 58 s after the first grant, which alone would have ended at 30 s; only the renewal at 29
  // s, good until 59 s, carries the update.
  clock_->advance(29s);
  EXPECT_EQ(call(first.caller(), "updateMedia", save), granted("updateMedia"));
  // Not renewed, it lapses.
  clock_->advance(30s);
  // At 88 s the grant is gone even if the update at 58 s had counted as a renewal.
  // passAuthorization renews a living grant but does not give a new one.
  EXPECT_EQ(call(first.caller(), "passAuthorization"),
            refused("passAuthorization", "authorization"));
  EXPECT_EQ(call(first.caller(), "remoteICC",
                 Dictionary{{"ppdFilePath", storedPPD()}, {"data", bytes("x")}}),
            refused("remoteICC", "authorization"));
  // A connection that ended takes its grant with it.
  ASSERT_EQ(call(second.caller(), "authorization"), granted("authorization"));
  // Taken before the reset, as caller() would afterwards hand out an empty token instead of that
  // of a connection which has ended.
  Caller ended = second.caller();
  second.token.reset();
  EXPECT_EQ(call(ended, "passAuthorization"), refused("passAuthorization", "authorization"));
  // The one install is the update granted at 58 s; the refused requests before and after it never
  // reached the scheduler.
  EXPECT_EQ(scheduler_->installed.size(), 1u);
}

// The PPD must be the scheduler's own file of a known queue; the profiles
// go into the queue's folder directly below the installed profile folder
// (its model "KLV-S611 Pro" and a number).
TEST_F(HelperRequestsTest, SavesWriteOnlyWhereTheyMay) {
  Connection connection;
  ASSERT_EQ(call(connection.caller(), "authorization"), granted("authorization"));
  const std::string folder = (iccFolder_ / "KLV-S611_Pro1").string();
  const std::string profile = folder + "/Matte.icc";
  // A null archived value stands for a request without archivedData. The error tells which part
  // refused: "ppdSave" for the queue, the PPD path or the archive, "iccRegistration" for the
  // profiles and their folder.
  const struct {
    const char* what;
    std::string queue;
    std::string ppdFilePath;
    Value archived;
    const char* error;
  } cases[] = {
      {"another file", kQueue, (root_.path() / "elsewhere.ppd").string(),
       updateRequest(saveDictionary(folder, {})).get("archivedData"), "ppdSave"},
      {"the path climbing out", kQueue, (settings_.serverRoot / "ppd/../q611.ppd").string(),
       updateRequest(saveDictionary(folder, {})).get("archivedData"), "ppdSave"},
      {"an unknown queue", "other", (settings_.serverRoot / "ppd/other.ppd").string(),
       updateRequest(saveDictionary(folder, {})).get("archivedData"), "ppdSave"},
      {"a queue name that is no name", "../q611",
       (settings_.serverRoot / "ppd/../q611.ppd").string(),
       updateRequest(saveDictionary(folder, {})).get("archivedData"), "ppdSave"},
      {"no archive", kQueue, storedPPD(), {}, "ppdSave"},
      {"not a property list", kQueue, storedPPD(), bytes("garbage"), "ppdSave"},
      {"no PPD in the archive", kQueue, storedPPD(),
       *platform::serializePropertyList(Dictionary{{"icc", Array{}}},
                                        platform::PlistFormat::Binary),
       "ppdSave"},
      {"the PPD as text", kQueue, storedPPD(),
       *platform::serializePropertyList(Dictionary{{"ppd", "text"}}, platform::PlistFormat::Binary),
       "ppdSave"},
      {"a profile entry that is no dictionary", kQueue, storedPPD(),
       *platform::serializePropertyList(Dictionary{{"ppd", bytes("x")}, {"icc", Array{"x"}}},
                                        platform::PlistFormat::Binary),
       "iccRegistration"},
      {"the installed folder itself", kQueue, storedPPD(),
       updateRequest(
           saveDictionary(iccFolder_.string(), {{"A.icc", (iccFolder_ / "A.icc").string()}}))
           .get("archivedData"),
       "iccRegistration"},
      {"two folders below", kQueue, storedPPD(),
       updateRequest(saveDictionary(folder + "/Deeper", {{"A.icc", folder + "/Deeper/A.icc"}}))
           .get("archivedData"),
       "iccRegistration"},
      {"a folder climbing out", kQueue, storedPPD(),
       updateRequest(saveDictionary(iccFolder_.string() + "/..",
                                    {{"A.icc", iccFolder_.string() + "/../A.icc"}}))
           .get("archivedData"),
       "iccRegistration"},
      {"another folder", kQueue, storedPPD(),
       updateRequest(saveDictionary(root_.path().string() + "/KLV-S611_Pro1",
                                    {{"A.icc", root_.path().string() + "/KLV-S611_Pro1/A.icc"}}))
           .get("archivedData"),
       "iccRegistration"},
      {"a profile outside the folder", kQueue, storedPPD(),
       updateRequest(saveDictionary(folder, {{"A.icc", (iccFolder_ / "A.icc").string()}}))
           .get("archivedData"),
       "iccRegistration"},
      {"a hidden profile name", kQueue, storedPPD(),
       updateRequest(saveDictionary(folder, {{"A.icc", folder + "/.A.icc"}})).get("archivedData"),
       "iccRegistration"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built here and passed to handle directly, because call would replace the case's queue name
    // with kQueue.
    Dictionary request{
        {"queueName", c.queue}, {"function", "updateMedia"}, {"ppdFilePath", c.ppdFilePath}};
    if (!c.archived.isNull()) request.set("archivedData", c.archived);
    EXPECT_EQ(requests_->handle(connection.caller(), "updateMedia", request),
              refused("updateMedia", c.error));
  }
  // The "iccRegistration" cases carry a PPD and its proper path, so an empty list also shows that
  // a refused profile keeps the PPD from being installed.
  EXPECT_TRUE(scheduler_->installed.empty());
  // These are the places the refused paths lead to: "another folder" to the first, the installed
  // folder itself to the second, and iccFolder_/../A.icc to the last.
  EXPECT_FALSE(fs::exists(root_.path() / "KLV-S611_Pro1"));
  EXPECT_FALSE(fs::exists(iccFolder_ / "A.icc"));
  EXPECT_FALSE(fs::exists(iccFolder_.parent_path() / "A.icc"));

  // Allowed: the profiles first (owned by the helper's user, readable by
  // all), then the PPD installed.
  const Dictionary save = saveDictionary(folder, {{"Matte.icc", profile}});
  // The grant from the start of the test still holds, since the clock was not advanced.
  EXPECT_EQ(call(connection.caller(), "updateMedia", updateRequest(save)), granted("updateMedia"));
  EXPECT_EQ(fileText(profile), "profile Matte.icc");
  struct stat info {};
  ASSERT_EQ(::stat(profile.c_str(), &info), 0);
  // writeAtomically creates the file with 0600 and then sets 0644 by fchmod, which the umask does
  // not touch. The mask 07777 takes in the set-id and sticky bits, so none of them may be set
  // either.
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  // The caller's user id 0 is only a number in the request; the file belongs to whoever runs the
  // test, so the test need not run as root.
  EXPECT_EQ(info.st_uid, ::geteuid());
  ASSERT_EQ(scheduler_->installed.size(), 1u);
  EXPECT_EQ(scheduler_->installed[0],
            (std::pair<std::string, std::string>{kQueue, "*PPD-Adobe: \"4.3\"\n"}));
}

TEST_F(HelperRequestsTest, NoLinkIsFollowed) {
  Connection connection;
  ASSERT_EQ(call(connection.caller(), "authorization"), granted("authorization"));
  const fs::path outside = root_.makeDirectory("outside");
  // The stream is a temporary, closed at the end of the statement, so the text is on file before
  // the request is made.
  std::ofstream(outside / "victim") << "untouched";
  // A link in place of a profile is not the helper's: it stays, its target
  // left alone.
  const fs::path folder = iccFolder_ / "KLV-S611_Pro1";
  // Made without a list of written names, so nothing in it counts as the helper's. writeProfiles
  // looks at the name without following it, finds the link and refuses before writing.
  fs::create_directories(folder);
  fs::create_symlink(outside / "victim", folder / "Matte.icc");
  EXPECT_EQ(call(connection.caller(), "updateMedia",
                 updateRequest(saveDictionary(folder.string(),
                                              {{"Matte.icc", (folder / "Matte.icc").string()}}))),
            refused("updateMedia", "iccRegistration"));
  EXPECT_TRUE(fs::is_symlink(folder / "Matte.icc"));
  EXPECT_EQ(fileText(outside / "victim"), "untouched");
  // A link in place of the folder is refused.
  const fs::path linked = iccFolder_ / "KLV-S611_Pro2";
  // The folder's name is a proper one, so the name check passes. mkdirat reports that it exists,
  // which is accepted, and it is the open with O_NOFOLLOW that fails.
  fs::create_directory_symlink(outside, linked);
  EXPECT_EQ(call(connection.caller(), "updateMedia",
                 updateRequest(saveDictionary(linked.string(),
                                              {{"Matte.icc", (linked / "Matte.icc").string()}}))),
            refused("updateMedia", "iccRegistration"));
  // Where the profile would have landed had the folder's link been followed.
  EXPECT_FALSE(fs::exists(outside / "Matte.icc"));
}

TEST_F(HelperRequestsTest, ACorrectionInstallsThePPDAndTheSchedulersRefusalIsAPPDSaveFailure) {
  Connection connection;
  ASSERT_EQ(call(connection.caller(), "authorizationCorrectMedia"),
            granted("authorizationCorrectMedia"));
  // Here data is the PPD itself, without an archive around it, and the grant comes from
  // authorizationCorrectMedia.
  EXPECT_EQ(call(connection.caller(), "remoteICC",
                 Dictionary{{"ppdFilePath", storedPPD()}, {"data", bytes("corrected")}}),
            granted("remoteICC"));
  EXPECT_EQ(scheduler_->installed.back().second, "corrected");
  EXPECT_EQ(call(connection.caller(), "remoteICC", Dictionary{{"ppdFilePath", storedPPD()}}),
            refused("remoteICC", "ppdSave"));
  // The next request is the same as the one granted above, so its failure comes from the
  // scheduler's answer alone.
  scheduler_->refuse = true;
  EXPECT_EQ(call(connection.caller(), "remoteICC",
                 Dictionary{{"ppdFilePath", storedPPD()}, {"data", bytes("corrected")}}),
            refused("remoteICC", "ppdSave"));
  EXPECT_EQ(call(connection.caller(), "terminateHelper"), granted("terminateHelper"));
  // handle only notes the request and still returns an answer; ending is left to whoever asks
  // terminateRequested.
  EXPECT_TRUE(requests_->terminateRequested());
}

}  // namespace
}  // namespace privhelper
