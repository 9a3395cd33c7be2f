#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(UserRuntimeDir, AnUnsafeFolderIsRefusedByName) {
  for (const PrivateFolder& kind : privateFolders()) {
    SCOPED_TRACE(kind.what);
    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "root" / kind.underRoot;
    struct Case {
      const char* what;
      std::function<void()> make;
      const char* why;
    } cases[] = {
        {"a link to a folder of the user's",
         [&] {
           fs::create_directories(scratch.path() / "elsewhere");
           fs::permissions(scratch.path() / "elsewhere", fs::perms::owner_all);
           fs::create_directory_symlink(scratch.path() / "elsewhere", folder);
         },
         "is a symbolic link"},
        {"a plain file",
         [&] {
           FILE* file = std::fopen(folder.c_str(), "w");
           ASSERT_NE(file, nullptr);
           std::fclose(file);
         },
         "is not a folder"},
        {"a folder open to the group and others",
         [&] {
           fs::create_directory(folder);
           ::chmod(folder.c_str(), 0755);
         },
         "is open to other users"},
        {"a folder only the group may write",
         [&] {
           fs::create_directory(folder);
           ::chmod(folder.c_str(), 0720);
         },
         "is open to other users"},
        {"another user's folder",
         [&] {
           fs::create_directory(folder);
           ::chmod(folder.c_str(), 0700);
           ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0) << "the tests run as root";
         },
         "belongs to another user"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ScopedEnvironment environment;
      clearFolderVariables(environment);
      environment.set("KELVO_ROOT", (scratch.path() / "root").string());
      fs::create_directories(folder.parent_path());
      c.make();
      auto refused = kind.make();
      ASSERT_FALSE(refused.ok());
      EXPECT_EQ(refused.message(), std::string(kind.what) + " " + folder.string() + " " + c.why);
      // Refused, never repaired: what was there stays as it was.
      EXPECT_TRUE(fs::exists(fs::symlink_status(folder)));
      fs::remove_all(folder);
    }
  }
}

}  // namespace
