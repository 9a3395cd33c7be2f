#include "platform/core/preferences.h"

#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "platform/core/system.h"
#include "scoped_environment.h"

namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::PreferenceHost;
using platform::Preferences;
using platform::PreferenceUser;
using platform::Value;
using settingstest::TemporaryRoot;

constexpr const char* kApp = "org.example.settings-test";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

mode_t permissionsOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Collects what the store reports instead of printing it.
class CapturedIssues {
 public:
  CapturedIssues() {
    previous_ =
        Preferences::setIssueHandler([this](const std::string& m) { messages.push_back(m); });
  }
  ~CapturedIssues() { Preferences::setIssueHandler(previous_); }
  std::vector<std::string> messages;

 private:
  platform::PreferenceIssueHandler previous_;
};

struct DomainCase {
  PreferenceUser user;
  PreferenceHost host;
  const char* fileBelowRoot;  // "<host>" stands for the computer name
};

class PreferenceDomains : public ::testing::Test {
 protected:
  TemporaryRoot root_;
};

TEST_F(PreferenceDomains, EachScopeIsItsOwnFile) {
  const std::string host = platform::computerName();
  const DomainCase cases[] = {
      {PreferenceUser::Any, PreferenceHost::Any,
       "state/preferences/org.example.settings-test.plist"},
      {PreferenceUser::Any, PreferenceHost::Current,
       "state/preferences/ByHost/org.example.settings-test.<host>.plist"},
      {PreferenceUser::Current, PreferenceHost::Any,
       "home/.config/kelvo/org.example.settings-test.plist"},
      {PreferenceUser::Current, PreferenceHost::Current,
       "home/.config/kelvo/ByHost/org.example.settings-test.<host>.plist"},
  };
  int n = 0;
  for (const DomainCase& c : cases) {
    ASSERT_TRUE(Preferences::setValue("Scope", n, kApp, c.user, c.host).ok());
    ++n;
  }
  n = 0;
  for (const DomainCase& c : cases) {
    std::string expected = c.fileBelowRoot;
    if (auto at = expected.find("<host>"); at != std::string::npos) expected.replace(at, 6, host);
    const fs::path file = Preferences::domainFile(kApp, c.user, c.host);
    EXPECT_EQ(file, root_.path() / expected);
    EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(Preferences::copyValue("Scope", kApp, c.user, c.host).intValue(), n) << file;
    ++n;
  }
  // The any-user, any-host domain is the file the path table gives for the
  // machine-wide preferences folder.
  EXPECT_EQ(Preferences::domainFile(kApp, PreferenceUser::Any, PreferenceHost::Any),
            platform::resolvePath(std::string("/Library/Preferences/") + kApp + ".plist"));
  EXPECT_EQ(Preferences::domainFile(kApp, PreferenceUser::Current, PreferenceHost::Any),
            platform::resolvePath(std::string("~/Library/Preferences/") + kApp + ".plist"));
}

TEST_F(PreferenceDomains, ValuesKeepTypesAndKeysKeepTheirOrder) {
  platform::Array array{Value(1), Value("two"), Value(Dictionary{{"b", 2}, {"a", 1}})};
  Dictionary written{
      {"zeta", true},
      {"alpha", Value(static_cast<long long>(-5))},
      {"big", Value(static_cast<unsigned long long>(UINT64_MAX))},
      {"real", 2.5},
      {"text", "Grüße \"quoted\" <tag> &"},
      {"data", Value(platform::Data{0, 1, 0xfe, 0xff})},
      {"date", Value(platform::Date{700000000.0})},
      {"array", Value(array)},
      {"nested", Value(Dictionary{{"y", 1}, {"x", 2}})},
  };
  ASSERT_TRUE(Preferences::replaceDomain(kApp, written).ok());
  ASSERT_TRUE(Preferences::setValue("alpha", 6, kApp).ok());  // keeps its place
  ASSERT_TRUE(Preferences::setValue("last", "new", kApp).ok());

  platform::Result<Dictionary> read = Preferences::copyDomain(kApp);
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(read->keys(), (std::vector<std::string>{"zeta", "alpha", "big", "real", "text", "data",
                                                    "date", "array", "nested", "last"}));
  EXPECT_TRUE(read->get("zeta").isBool());  // a Boolean does not become a number
  EXPECT_EQ(read->get("alpha").intValue(), 6);
  ASSERT_TRUE(read->get("big").isInteger());
  EXPECT_EQ(read->get("big").asInteger()->asUnsigned(), UINT64_MAX);
  EXPECT_FALSE(read->get("big").asInteger()->negative());
  EXPECT_TRUE(read->get("real").isReal());
  EXPECT_EQ(read->get("text"), written.get("text"));
  EXPECT_EQ(read->get("data"), written.get("data"));
  EXPECT_EQ(read->get("date"), written.get("date"));
  EXPECT_EQ(read->get("array"), written.get("array"));
  EXPECT_TRUE(read->get("array")[2].asDictionary()->sameOrder(Dictionary{{"b", 2}, {"a", 1}}));
  EXPECT_TRUE(read->get("nested").asDictionary()->sameOrder(Dictionary{{"y", 1}, {"x", 2}}));
}

TEST_F(PreferenceDomains, NullRemovesAndRemovingFromNothingWritesNothing) {
  const fs::path file = Preferences::domainFile(kApp, PreferenceUser::Current, PreferenceHost::Any);
  ASSERT_TRUE(Preferences::setValue("Gone", Value(), kApp).ok());
  EXPECT_EQ(Preferences::copyDomain(kApp)->size(), 0u);

  ASSERT_TRUE(Preferences::setValue("Kept", 1, kApp).ok());
  ASSERT_TRUE(Preferences::setValue("Gone", 2, kApp).ok());
  ASSERT_TRUE(Preferences::setValue("Gone", Value(), kApp).ok());
  EXPECT_TRUE(Preferences::copyValue("Gone", kApp).isNull());
  EXPECT_EQ(Preferences::copyValue("Kept", kApp).intValue(), 1);

  ASSERT_TRUE(Preferences::removeDomain(kApp).ok());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(Preferences::removeDomain(kApp).ok());
}

TEST_F(PreferenceDomains, UnusableApplicationIDsAndKeysAreRefused) {
  for (std::string appID : {std::string(""), std::string(".hidden"), std::string("a/b"),
                            std::string(".."), std::string("x\ny"), std::string(201, 'a')}) {
    EXPECT_TRUE(Preferences::domainFile(appID, PreferenceUser::Any, PreferenceHost::Any).empty())
        << appID;
    EXPECT_FALSE(Preferences::setValue("k", 1, appID, PreferenceUser::Any).ok()) << appID;
    EXPECT_FALSE(Preferences::copyDomain(appID).ok()) << appID;
  }
  EXPECT_FALSE(Preferences::setValue("", 1, kApp).ok());
  EXPECT_FALSE(fs::exists(root_.path() / "state"));
  EXPECT_FALSE(fs::exists(root_.path() / "home"));
}

// A file that does not hold a dictionary property list is kept aside, the
// problem is reported, and the domain starts empty: by a reader and by a
// writer alike.
TEST_F(PreferenceDomains, UnparsableFileIsKeptAsideAndReported) {
  const std::string cases[] = {
      "this is not a property list",
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1</int",
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>",
      std::string("bplist00\0\0\0", 11),
  };
  const fs::path file = Preferences::domainFile(kApp, PreferenceUser::Any, PreferenceHost::Any);
  for (bool byWriter : {false, true}) {
    for (const std::string& bytes : cases) {
      fs::remove_all(file.parent_path());
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << bytes;
      CapturedIssues issues;

      if (byWriter) {
        ASSERT_TRUE(Preferences::setValue("Fresh", 1, kApp, PreferenceUser::Any).ok());
        EXPECT_EQ(Preferences::copyDomain(kApp, PreferenceUser::Any)->keys(),
                  std::vector<std::string>{"Fresh"});
      } else {
        EXPECT_TRUE(Preferences::copyValue("a", kApp, PreferenceUser::Any).isNull());
        EXPECT_FALSE(fs::exists(file));
      }

      std::vector<fs::path> aside;
      for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".corrupt-")) {
          aside.push_back(entry.path());
        }
      }
      ASSERT_EQ(aside.size(), 1u) << bytes;
      EXPECT_EQ(readAll(aside[0]), bytes);
      ASSERT_EQ(issues.messages.size(), 1u);
      EXPECT_THAT(issues.messages[0], ::testing::HasSubstr(aside[0].string()));
    }
  }
}

// A shared file is used only when it is what the writers make. Anything
// else (a link to another file, a second name of one, a file with other
// modes, a FIFO) may have been planted to make a privileged writer copy a
// file it can read into one every user can: it is set aside and reported,
// never read nor written through.
TEST_F(PreferenceDomains, FilesTheWritersDidNotMakeAreSetAside) {
  const fs::path file = Preferences::domainFile(kApp, PreferenceUser::Any, PreferenceHost::Any);
  const fs::path secret = root_.path() / "secret.plist";
  const std::string secretText =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Secret</key>"
      "<string>s3cr3t</string></dict></plist>";
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a symbolic link", [&] { fs::create_symlink(secret, file); }},
      {"a second name",
       [&] {
         fs::create_hard_link(secret, file);
         chmod(file.c_str(), 0664);
       }},
      {"another mode",
       [&] {
         fs::copy_file(secret, file);
         chmod(file.c_str(), 0666);
       }},
      {"a FIFO", [&] { mkfifo(file.c_str(), 0664); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_.path() / "state");
    ASSERT_TRUE(Preferences::setValue("Before", 1, kApp, PreferenceUser::Any).ok());
    fs::remove(secret);
    std::ofstream(secret) << secretText;
    chmod(secret.c_str(), 0600);
    fs::remove(file);
    c.plant();
    CapturedIssues issues;

    EXPECT_TRUE(Preferences::copyValue("Secret", kApp, PreferenceUser::Any).isNull());
    ASSERT_TRUE(Preferences::setValue("After", 2, kApp, PreferenceUser::Any).ok());
    EXPECT_EQ(Preferences::copyDomain(kApp, PreferenceUser::Any)->keys(),
              std::vector<std::string>{"After"});
    EXPECT_THAT(readAll(file), ::testing::Not(::testing::HasSubstr("s3cr3t")));
    EXPECT_EQ(readAll(secret), secretText);
    ASSERT_FALSE(issues.messages.empty());
    EXPECT_THAT(issues.messages[0], ::testing::HasSubstr(".corrupt-"));
  }
}

// A link put in place of a shared folder leads no writer into its target.
TEST_F(PreferenceDomains, AFolderReplacedByALinkIsNotFollowed) {
  const fs::path file = Preferences::domainFile(kApp, PreferenceUser::Any, PreferenceHost::Any);
  const fs::path target = root_.path() / "root-only";
  fs::create_directories(target);
  fs::create_directories(file.parent_path().parent_path());
  fs::create_directory_symlink(target, file.parent_path());
  EXPECT_FALSE(Preferences::setValue("k", 1, kApp, PreferenceUser::Any).ok());
  CapturedIssues issues;
  EXPECT_TRUE(Preferences::copyValue("k", kApp, PreferenceUser::Any).isNull());
  EXPECT_TRUE(fs::is_empty(target));
  EXPECT_EQ(issues.messages.size(), 1u);
}

// Writers wait for a held lock only so long, then fail; a lock file is
// narrowed to those who may write; temporary files that interrupted writes
// left are removed by the next writer.
TEST_F(PreferenceDomains, WritersWaitBoundedlyAndCleanUpAfterInterruptedWrites) {
  const fs::path file =
      platform::resolvePath("/Library/Caches/Kelvo/QKPrinter/org.example.own.plist");
  platform::PreferenceFileOptions options{0664, 02775, false, std::chrono::milliseconds(0)};
  const auto set = [&](int value) {
    return Preferences::updateFile(file, options, [&](Dictionary& d) {
      d.set("k", value);
      return true;
    });
  };
  ASSERT_TRUE(set(1).ok());
  const fs::path lockFile = file.string() + ".lock";
  EXPECT_EQ(permissionsOf(lockFile), 0660u);
  chmod(lockFile.c_str(), 0664);  // as older versions made it

  {
    auto holder = platform::FileLock::acquire(lockFile);
    ASSERT_TRUE(holder.ok());
    platform::Status refused = set(2);
    EXPECT_FALSE(refused.ok());
    EXPECT_THAT(refused.message(), ::testing::HasSubstr("locked"));
  }
  EXPECT_EQ(permissionsOf(lockFile), 0660u);

  const fs::path folder = file.parent_path();
  const fs::path stale = folder / ("." + file.filename().string() + ".a1B2c3");
  const fs::path unrelated = folder / ".other.plist.a1B2c3";
  std::ofstream(stale) << "half a file";
  std::ofstream(unrelated) << "another file's";
  ASSERT_TRUE(set(3).ok());
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(unrelated));
  EXPECT_EQ(Preferences::readFile(file)->get("k").intValue(), 3);
}

// Different processes that set different keys at the same time must all find
// their keys afterwards: each change is a read-modify-write under the lock.
TEST_F(PreferenceDomains, ConcurrentProcessesAndThreadsKeepEveryKey) {
  constexpr int kProcesses = 4;
  constexpr int kThreads = 3;
  constexpr int kKeys = 15;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([p, t] {
          for (int k = 0; k < kKeys; ++k) {
            std::string key =
                "p" + std::to_string(p) + "t" + std::to_string(t) + "k" + std::to_string(k);
            if (!Preferences::setValue(key, k, kApp, PreferenceUser::Any)) _exit(2);
          }
        });
      }
      for (std::thread& thread : threads) thread.join();
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  platform::Result<Dictionary> domain = Preferences::copyDomain(kApp, PreferenceUser::Any);
  ASSERT_TRUE(domain.ok());
  EXPECT_EQ(domain->size(), static_cast<std::size_t>(kProcesses * kThreads * kKeys));
}

// Shared domains are group-writable in setgid folders; per-user ones private;
// nothing is ever world-writable, whatever the umask.
TEST_F(PreferenceDomains, FileAndFolderModes) {
  const std::string host = platform::computerName();
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    fs::remove_all(root_.path() / "state");
    fs::remove_all(root_.path() / "home");
    const mode_t previous = umask(mask);
    for (PreferenceUser user : {PreferenceUser::Any, PreferenceUser::Current}) {
      for (PreferenceHost where : {PreferenceHost::Any, PreferenceHost::Current}) {
        ASSERT_TRUE(Preferences::setValue("k", 1, kApp, user, where).ok());
      }
    }
    umask(previous);
    SCOPED_TRACE("umask " + std::to_string(mask));

    const fs::path shared = root_.path() / "state/preferences";
    EXPECT_EQ(permissionsOf(shared), 02775u);
    EXPECT_EQ(permissionsOf(shared / "ByHost"), 02775u);
    EXPECT_EQ(permissionsOf(shared / (std::string(kApp) + ".plist")), 0664u);
    // Only those who may write the file may hold its lock.
    EXPECT_EQ(permissionsOf(shared / (std::string(kApp) + ".plist.lock")), 0660u);
    EXPECT_EQ(permissionsOf(shared / "ByHost" / (std::string(kApp) + "." + host + ".plist")),
              0664u);
    if (group* g = getgrnam(Preferences::sharedGroupName().c_str()); g && geteuid() == 0) {
      struct stat info {};
      ASSERT_EQ(stat((shared / (std::string(kApp) + ".plist")).c_str(), &info), 0);
      EXPECT_EQ(info.st_gid, g->gr_gid);
    }

    const fs::path own = root_.path() / "home/.config/kelvo";
    EXPECT_EQ(permissionsOf(own), 0700u);
    EXPECT_EQ(permissionsOf(own / (std::string(kApp) + ".plist")), 0600u);
    EXPECT_EQ(permissionsOf(own / "ByHost"), 0700u);

    for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
      EXPECT_EQ(permissionsOf(entry.path()) & S_IWOTH, 0u) << entry.path();
    }
  }
}

TEST_F(PreferenceDomains, SharedGroupIsConfigurable) {
  root_.environment().set("KELVO_SHARED_GROUP", "some-group");
  EXPECT_EQ(Preferences::sharedGroupName(), "some-group");
  root_.environment().set("KELVO_SHARED_GROUP", std::nullopt);
  EXPECT_EQ(Preferences::sharedGroupName(),
            getgrnam("lpadmin") ? "lpadmin" : getgrgid(getegid())->gr_name);
}

// The file layer that stores with files of their own use: an update that
// changes nothing writes nothing, and removing the last key can delete the
// file (the lock file stays).
TEST_F(PreferenceDomains, UpdateFileWritesOnlyWhatChanged) {
  const fs::path file =
      platform::resolvePath("/Library/Caches/Kelvo/QKPrinter/org.example.own.plist");
  platform::PreferenceFileOptions options{0664, 02775, true};

  ASSERT_TRUE(Preferences::updateFile(file, options, [](Dictionary&) { return false; }).ok());
  EXPECT_FALSE(fs::exists(file));

  ASSERT_TRUE(Preferences::updateFile(file, options, [](Dictionary& d) {
                d.set("Model", Dictionary{{"EMGMode", 1}});
                return true;
              }).ok());
  EXPECT_EQ(Preferences::readFile(file)->get("Model")["EMGMode"].intValue(), 1);

  ASSERT_TRUE(Preferences::updateFile(file, options, [](Dictionary& d) {
                d.erase("Model");
                return true;
              }).ok());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(file.string() + ".lock"));
}

// A domain read again and again is parsed once while its file stays as it
// was, yet every read sees the file as it is: after the store's own write,
// after another process rewrote it in place or replaced it, after it was
// removed and made again, and after its mode changed so that the reader no
// longer takes it.
TEST_F(PreferenceDomains, RepeatedReadsFollowEveryChangeOfTheFile) {
  const fs::path file = Preferences::domainFile(kApp, PreferenceUser::Any, PreferenceHost::Any);
  const auto plist = [](const char* value) {
    return std::string(
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>"
               "<string>") +
           value + "</string></dict></plist>";
  };
  const auto read = [] { return Preferences::copyValue("k", kApp, PreferenceUser::Any); };
  struct Case {
    const char* what;
    std::function<void()> change;
    Value expected;  // what the next read gives
  };
  const Case cases[] = {
      {"the store's own write",
       [] { ASSERT_TRUE(Preferences::setValue("k", "own", kApp, PreferenceUser::Any).ok()); },
       Value("own")},
      // Longer than before: a different size even within one clock tick.
      {"rewritten in place", [&] { std::ofstream(file, std::ios::trunc) << plist("in place"); },
       Value("in place")},
      // Same size, but a new file renamed over the old one (another inode).
      {"replaced by a rename",
       [&] {
         const fs::path beside = file.string() + ".new";
         std::ofstream(beside) << plist("replaced");
         chmod(beside.c_str(), 0664);
         fs::rename(beside, file);
       },
       Value("replaced")},
      {"removed", [&] { fs::remove(file); }, Value()},
      {"made again by another process",
       [&] {
         std::ofstream(file) << plist("made again");
         chmod(file.c_str(), 0664);
       },
       Value("made again")},
      {"made readable by all",
       [&] {
         ASSERT_TRUE(Preferences::setValue("k", "shared", kApp, PreferenceUser::Any).ok());
         ASSERT_EQ(read(), Value("shared"));
         chmod(file.c_str(), 0666);
       },
       Value()},
  };
  ASSERT_TRUE(Preferences::setValue("k", "first", kApp, PreferenceUser::Any).ok());
  ASSERT_EQ(read(), Value("first"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedIssues issues;  // the last case sets the file aside
    c.change();
    EXPECT_EQ(read(), c.expected);
    EXPECT_EQ(read(), c.expected);
    EXPECT_EQ(Preferences::copyDomain(kApp, PreferenceUser::Any)->get("k"), c.expected);
  }
}

TEST_F(PreferenceDomains, UserDefaultsFallBackToRegisteredValues) {
  platform::UserDefaults defaults(kApp);
  defaults.registerDefaults(
      Dictionary{{"Count", 3}, {"Visible", true}, {"Frame", Dictionary{{"x", 1}}}});

  EXPECT_EQ(defaults.integer("Count"), 3);
  EXPECT_TRUE(defaults.boolean("Visible"));
  EXPECT_FALSE(defaults.boolean("Missing"));
  EXPECT_EQ(defaults.string("Missing"), "");

  ASSERT_TRUE(defaults.set("Count", 7).ok());
  ASSERT_TRUE(defaults.set("Visible", false).ok());
  EXPECT_EQ(defaults.integer("Count"), 7);
  EXPECT_FALSE(defaults.boolean("Visible"));
  // Another object of the same application sees the stored values but not
  // this object's registered defaults, which are never written.
  platform::UserDefaults other(kApp);
  EXPECT_EQ(other.integer("Count"), 7);
  EXPECT_TRUE(other.object("Frame").isNull());
  EXPECT_EQ(Preferences::copyValue("Count", kApp, PreferenceUser::Current, PreferenceHost::Any)
                .intValue(),
            7);

  ASSERT_TRUE(defaults.remove("Count").ok());
  EXPECT_EQ(defaults.integer("Count"), 3);
  EXPECT_EQ(defaults.dictionary("Frame").get("x").intValue(), 1);
  EXPECT_EQ(defaults.dictionaryRepresentation().keys(),
            (std::vector<std::string>{"Count", "Visible", "Frame"}));
  EXPECT_FALSE(defaults.dictionaryRepresentation().get("Visible").boolValue());
}

}  // namespace
