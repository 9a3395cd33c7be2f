/*
 * Checks the folder's mode, its removal and the KELVO_ROOT value during and after a TempRoot's
 * life. Inner blocks end the objects early, so the state they leave behind can be examined.
 */
#include "suitetest/temp_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Declare it before any TempRoot in a test: it is then destroyed last, after the roots have put
// back their own values.
struct RootVariableGuard {
  // Each test starts from a known KELVO_ROOT and leaves the process as it was.
  explicit RootVariableGuard(const char* value) {
    if (const char* old = std::getenv("KELVO_ROOT")) saved = old;
    had = std::getenv("KELVO_ROOT") != nullptr;
    if (value)
      setenv("KELVO_ROOT", value, 1);
    else
      unsetenv("KELVO_ROOT");
  }
  ~RootVariableGuard() {
    if (had)
      setenv("KELVO_ROOT", saved.c_str(), 1);
    else
      unsetenv("KELVO_ROOT");
  }
  std::string saved;
  // Tells a variable that was set but empty from one that was not set; saved is empty in both
  // cases.
  bool had = false;
};

TEST(TempRoot, IsReachableByOtherUsersAndPointsTheRootVariableAtItself) {
  RootVariableGuard guard(nullptr);
  std::filesystem::path where;
  {
    suitetest::TempRoot root;
    where = root.path();
    struct stat info {};
    ASSERT_EQ(stat(where.c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions and the setuid, setgid and sticky
    // bits.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    ASSERT_NE(std::getenv("KELVO_ROOT"), nullptr);
    EXPECT_EQ(std::getenv("KELVO_ROOT"), where.string());

    auto nested = root.makeDirectory("a/b");
    ASSERT_EQ(stat(nested.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
  }
  EXPECT_FALSE(std::filesystem::exists(where));
  EXPECT_EQ(std::getenv("KELVO_ROOT"), nullptr);
}

TEST(TempRoot, NestedRootsRestoreTheOuterOne) {
  RootVariableGuard guard("/outer");
  {
    suitetest::TempRoot first;
    {
      suitetest::TempRoot second;
      EXPECT_NE(first.path(), second.path());
      // The inner object must win while both live, and its end must bring back the first path, not
      // "/outer".
      EXPECT_EQ(std::getenv("KELVO_ROOT"), second.path().string());
    }
    EXPECT_EQ(std::getenv("KELVO_ROOT"), first.path().string());
  }
  EXPECT_STREQ(std::getenv("KELVO_ROOT"), "/outer");
}

}  // namespace
