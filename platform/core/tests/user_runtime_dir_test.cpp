#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "scoped_environment.h"

namespace {

namespace fs = std::filesystem;
using settingstest::ScopedEnvironment;

// A fresh folder for one test, removed at its end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kelvo-runtime-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

constexpr uid_t kNobody = 65534;

// Runs act in a child process as uid (the tests run as root); its exit
// status is 0 when act answered true.
int asUser(uid_t uid, const std::function<bool()>& act) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
    ::_exit(act() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The folder made answers, or the refusal's message.
std::string folderOrProblem(const platform::Result<fs::path>& made) {
  return made.ok() ? made->string() : made.message();
}

// What act answers in another process of this user.
std::string inChildProcess(const std::function<std::string()>& act) {
  int ends[2];
  if (::pipe(ends) != 0) return "(no pipe)";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    const std::string answer = act();
    const bool written =
        ::write(ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(ends[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, got);
  ::close(ends[0]);
  ::waitpid(child, nullptr, 0);
  return answer;
}

mode_t runtimeFolderMode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

void clearFolderVariables(ScopedEnvironment& environment) {
  for (const char* name : {"KELVO_ROOT", "XDG_RUNTIME_DIR", "TMPDIR"})
    environment.set(name, std::nullopt);
}

TEST(UserRuntimeDir, IsMadeOwnerOnlyWhereTheEnvironmentSays) {
  ScratchFolder scratch;
  const fs::path base = scratch.path();
  const std::string uid = std::to_string(::geteuid());
  struct Case {
    const char* what;
    std::function<void(ScopedEnvironment&)> set;
    fs::path expected;
  } cases[] = {
      {"the XDG runtime folder",
       [&](ScopedEnvironment& e) { e.set("XDG_RUNTIME_DIR", (base / "xdg").string()); },
       base / "xdg" / "kelvo"},
      {"the temporary folder without an XDG runtime folder",
       [&](ScopedEnvironment& e) { e.set("TMPDIR", (base / "tmp").string()); },
       base / "tmp" / ("kelvo-run-" + uid)},
      {"a relative XDG runtime folder, which is ignored",
       [&](ScopedEnvironment& e) {
         e.set("XDG_RUNTIME_DIR", "relative/run");
         e.set("TMPDIR", (base / "tmp2").string());
       },
       base / "tmp2" / ("kelvo-run-" + uid)},
      {"a test root, whatever the user's variables say",
       [&](ScopedEnvironment& e) {
         e.set("KELVO_ROOT", (base / "root").string());
         e.set("XDG_RUNTIME_DIR", (base / "xdg2").string());
       },
       base / "root" / "home" / "run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnvironment environment;
    clearFolderVariables(environment);
    c.set(environment);
    fs::create_directories(c.expected.parent_path());
    auto folder = platform::userRuntimeDir();
    ASSERT_TRUE(folder.ok()) << folder.message();
    EXPECT_EQ(*folder, c.expected);
    EXPECT_EQ(runtimeFolderMode(c.expected), 0700u);
    // Asked again, the same folder is accepted as it is.
    auto again = platform::userRuntimeDir();
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_EQ(*again, c.expected);
  }
}

// The runtime and the temporary folder of the user, under a test root.
struct PrivateFolder {
  const char* what;  // as refusals name it
  std::function<platform::Result<fs::path>()> make;
  fs::path underRoot;
};

std::vector<PrivateFolder> privateFolders() {
  return {
      {"The runtime folder", platform::userRuntimeDir, fs::path("home") / "run"},
      {"The temporary folder", platform::userTemporaryDir,
       fs::path("tmp") / ("kelvo-" + std::to_string(::geteuid()))},
  };
}

TEST(UserTemporaryDir, IsMadeOwnerOnlyInTheTemporaryFolder) {
  ScratchFolder scratch;
  const std::string name = "kelvo-" + std::to_string(::geteuid());
  struct Case {
    const char* what;
    std::function<void(ScopedEnvironment&)> set;
    fs::path expected;
  } cases[] = {
      {"TMPDIR", [&](ScopedEnvironment& e) { e.set("TMPDIR", (scratch.path() / "t").string()); },
       scratch.path() / "t" / name},
      {"a test root, whatever TMPDIR says",
       [&](ScopedEnvironment& e) {
         e.set("KELVO_ROOT", (scratch.path() / "root").string());
         e.set("TMPDIR", (scratch.path() / "t2").string());
       },
       scratch.path() / "root" / "tmp" / name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnvironment environment;
    clearFolderVariables(environment);
    c.set(environment);
    fs::create_directories(c.expected.parent_path());
    for (int attempt = 0; attempt < 2; ++attempt) {  // made, then accepted as it is
      auto folder = platform::userTemporaryDir();
      ASSERT_TRUE(folder.ok()) << folder.message();
      EXPECT_EQ(*folder, c.expected);
      EXPECT_EQ(runtimeFolderMode(c.expected), 0700u);
    }
  }
}

// Whoever took the well-known path, the user's programs never use what is
// there nor change it: they move to a new private folder beside it, say so
// on stderr, and every later call (in this process or another) finds the
// same one through the note in the user's state folder.
TEST(UserRuntimeDir, AnUnsafeFolderIsLeftAsItWasAndReplacedByANotedPrivateFolder) {
  for (const PrivateFolder& kind : privateFolders()) {
    SCOPED_TRACE(kind.what);
    struct Case {
      const char* what;
      std::function<void(const fs::path& folder, const fs::path& scratch)> make;
      const char* why;
    } cases[] = {
        {"a link to a folder of the user's",
         [](const fs::path& folder, const fs::path& scratch) {
           fs::create_directories(scratch / "elsewhere");
           fs::permissions(scratch / "elsewhere", fs::perms::owner_all);
           fs::create_directory_symlink(scratch / "elsewhere", folder);
         },
         "is a symbolic link"},
        {"a plain file",
         [](const fs::path& folder, const fs::path&) {
           FILE* file = std::fopen(folder.c_str(), "w");
           ASSERT_NE(file, nullptr);
           std::fclose(file);
         },
         "is not a folder"},
        {"a folder open to the group and others",
         [](const fs::path& folder, const fs::path&) {
           fs::create_directory(folder);
           ::chmod(folder.c_str(), 0755);
         },
         "is open to other users"},
        {"a folder only the group may write",
         [](const fs::path& folder, const fs::path&) {
           fs::create_directory(folder);
           ::chmod(folder.c_str(), 0720);
         },
         "is open to other users"},
        {"a folder another user made first",
         [](const fs::path& folder, const fs::path&) {
           // The parent is shared like the system's temporary folder.
           ::chmod(folder.parent_path().c_str(), 01777);
           ASSERT_EQ(asUser(kNobody, [&] { return ::mkdir(folder.c_str(), 0700) == 0; }), 0);
         },
         "belongs to another user"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ScratchFolder scratch;
      ::chmod(scratch.path().c_str(), 0755);  // nobody reaches the shared folder inside
      const fs::path folder = scratch.path() / "root" / kind.underRoot;
      ScopedEnvironment environment;
      clearFolderVariables(environment);
      environment.set("KELVO_ROOT", (scratch.path() / "root").string());
      fs::create_directories(folder.parent_path());
      c.make(folder, scratch.path());
      const auto before = fs::symlink_status(folder);

      ::testing::internal::CaptureStderr();
      auto replaced = kind.make();
      const std::string said = ::testing::internal::GetCapturedStderr();
      ASSERT_TRUE(replaced.ok()) << replaced.message();
      EXPECT_EQ(replaced->parent_path(), folder.parent_path());
      EXPECT_TRUE(replaced->filename().string().starts_with(folder.filename().string() + "-"))
          << *replaced;
      EXPECT_EQ(runtimeFolderMode(*replaced), 0700u);
      EXPECT_EQ(said, std::string(kind.what) + " " + folder.string() + " " + c.why + "; using " +
                          replaced->string() + " instead\n");
      // What was there stays as it was.
      EXPECT_EQ(fs::symlink_status(folder).type(), before.type());
      EXPECT_EQ(fs::symlink_status(folder).permissions(), before.permissions());

      // Another process of the user finds the same folder; so does this one
      // once the well-known path is free again (processes started before
      // and after must still agree).
      EXPECT_EQ(inChildProcess([&] { return folderOrProblem(kind.make()); }), replaced->string());
      fs::remove_all(folder);
      EXPECT_EQ(folderOrProblem(kind.make()), replaced->string());
      EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));

      // A noted folder that is gone (the temporary folder was emptied) is
      // noted no more: the well-known path is used again.
      fs::remove_all(*replaced);
      EXPECT_EQ(folderOrProblem(kind.make()), folder.string());
    }
  }
}

// A replacement is made only where a note can be kept: a state folder that
// is not the user's own (here another user's) holds no note of the user's.
TEST(UserRuntimeDir, WithoutAPrivatePlaceForTheNoteTheRefusalSaysBoth) {
  ScratchFolder scratch;
  ScopedEnvironment environment;
  clearFolderVariables(environment);
  environment.set("KELVO_ROOT", (scratch.path() / "root").string());
  const fs::path folder = scratch.path() / "root" / "home" / "run";
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 0755);
  const fs::path state = platform::userStateDir();
  fs::create_directories(state);
  ASSERT_EQ(::chown(state.c_str(), kNobody, kNobody), 0) << "the tests run as root";
  auto refused = platform::userRuntimeDir();
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.message(), "The runtime folder " + folder.string() +
                                   " is open to other users, and no replacement can be noted: "
                                   "the state folder " +
                                   state.string() + " is missing or not this user's own");
  // No replacement was left behind.
  for (const auto& entry : fs::directory_iterator(folder.parent_path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("run-")) << entry.path();
}

// What the system log receives while act runs: act runs in a child process
// with a mount namespace of its own, whose /dev (an overlay of the real one)
// has a log socket of the test's at /dev/log, where syslog(3) sends; the
// machine's /dev stays as it is. The datagrams that came within 10 s of
// act's end, or a note why none could be taken.
std::string systemLogWhile(const fs::path& scratch, const std::function<void()>& act) {
  return inChildProcess([&]() -> std::string {
    const fs::path layers = scratch / "dev-layers";
    fs::create_directories(layers);
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", layers.c_str(), "tmpfs", 0, "mode=0700") != 0)
      return std::string("(no mount namespace: ") + std::strerror(errno) + ")";
    fs::create_directories(layers / "upper");
    fs::create_directories(layers / "work");
    const std::string options = "lowerdir=/dev,upperdir=" + (layers / "upper").string() +
                                ",workdir=" + (layers / "work").string();
    if (::mount("overlay", "/dev", "overlay", 0, options.c_str()) != 0)
      return std::string("(no overlay on /dev: ") + std::strerror(errno) + ")";
    const int log = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "/dev/log");
    ::unlink("/dev/log");
    if (::bind(log, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      return std::string("(no log socket: ") + std::strerror(errno) + ")";
    act();
    std::string received;
    pollfd ready{log, POLLIN, 0};
    char datagram[2048];
    while (::poll(&ready, 1, received.empty() ? 10000 : 0) == 1) {
      const ssize_t got = ::recv(log, datagram, sizeof datagram, 0);
      if (got <= 0) break;
      received.append(datagram, static_cast<std::size_t>(got)).push_back('\n');
    }
    return received;
  });
}

// A program started detached has nobody reading its stderr: the notice of
// a folder it could not use reaches the system log too.
TEST(UserRuntimeDir, TheNoticeOfAFolderAnotherUserTookFirstReachesTheSystemLog) {
  ScratchFolder scratch;
  ::chmod(scratch.path().c_str(), 0755);
  ScopedEnvironment environment;
  clearFolderVariables(environment);
  environment.set("KELVO_ROOT", (scratch.path() / "root").string());
  const fs::path folder = scratch.path() / "root" / "home" / "run";
  fs::create_directories(folder.parent_path());
  ::chmod(folder.parent_path().c_str(), 01777);
  ASSERT_EQ(asUser(kNobody, [&] { return ::mkdir(folder.c_str(), 0700) == 0; }), 0);

  ::testing::internal::CaptureStderr();
  const std::string logged = systemLogWhile(scratch.path(), [] { (void)platform::userRuntimeDir(); });
  ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("The runtime folder " + folder.string() +
                        " belongs to another user; using " + folder.string() + "-"),
            std::string::npos)
      << logged;
}

}  // namespace
