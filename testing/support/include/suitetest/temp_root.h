// A temporary root folder for one test.
//
// Every path of the suite resolves under KELVO_ROOT, so a test that holds a
// TempRoot reads and writes only its own files. The folder is mode 0755 (not
// mkdtemp's 0700) because helpers started by the private scheduler run as
// user lp and must be able to reach what the test puts there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace suitetest {

class TempRoot {
 public:
  // Creates the folder under $TMPDIR (or /tmp) and sets KELVO_ROOT to it.
  // The name prefix only helps to recognise a folder left by a crashed test.
  explicit TempRoot(std::string_view prefix = "kelvo-test");
  // Restores KELVO_ROOT to what it was (or unsets it) and removes the folder,
  // unless SUITETEST_KEEP=1 is set (handy when debugging a failing test).
  ~TempRoot();

  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // path() / relative, with its parent folders created (mode 0755).
  std::filesystem::path makeDirectory(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path path_;
  std::optional<std::string> previousRoot_;
};

}  // namespace suitetest
