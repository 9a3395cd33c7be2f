// What the tests hold the tool's PPDs to: lines in order, imageable areas
// read back through libcups, and the reviewed PPD of each sample model and
// mode (queue mode's in testing/fixtures/reviewed-queue-ppds, the others in
// queuesetup/tests/expected).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/printing/cups_ppd.h"
#include "program_support.h"

namespace queuesetuptest {

inline const std::filesystem::path kExpectedFolder = kSourceRoot / "queuesetup/tests/expected";
// The queue-mode PPDs are what other components' tests add their queues
// with, so they are kept with the shared test fixtures.
inline const std::filesystem::path kReviewedQueuePPDFolder =
    kSourceRoot / "testing/fixtures/reviewed-queue-ppds";

// Where the reviewed PPD of a model and mode ("611-queue", "611-generated",
// "611-queue-with-queue") lives.
inline std::filesystem::path expectedPPDPath(const std::string& name) {
  const bool queueMode = name.substr(name.find('-') + 1) == "queue";
  return (queueMode ? kReviewedQueuePPDFolder : kExpectedFolder) / (name + ".ppd");
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each pattern (a regular expression for a whole line) matches a line of
// the PPD, each after the line the one before matched.
inline void expectLinesInOrder(const std::string& ppd, const std::vector<std::string>& patterns) {
  const std::vector<std::string> lines = linesOf(ppd);
  std::size_t next = 0;
  for (const std::string& pattern : patterns) {
    const std::regex expression(pattern);
    std::size_t found = next;
    while (found < lines.size() && !std::regex_match(lines[found], expression)) ++found;
    if (found == lines.size()) {
      ADD_FAILURE() << "no line " << pattern << " after line " << next;
      continue;
    }
    next = found + 1;
  }
}

// Every page size that libcups reads from the PPD has an imageable area
// that lies inside its paper: a filter rasters that area.
inline void expectImageableAreasInsidePaper(const suitetest::TempRoot& root, const std::string& ppd,
                                            const std::string& what) {
  const auto path = root.path() / "areas.ppd";
  std::ofstream(path, std::ios::binary) << ppd;
  platform::ppd::File file = platform::ppd::open(path.c_str());
  ASSERT_TRUE(file) << what;
  ASSERT_GT(file->num_sizes, 0) << what;
  for (int i = 0; i < file->num_sizes; ++i) {
    const ppd_size_t& size = file->sizes[i];
    if (std::string(size.name) == "Custom") continue;
    SCOPED_TRACE(what + ": " + size.name);
    EXPECT_GE(size.left, 0.0f);
    EXPECT_GE(size.bottom, 0.0f);
    EXPECT_LT(size.left, size.right);
    EXPECT_LT(size.bottom, size.top);
    EXPECT_LE(size.right, size.width);
    EXPECT_LE(size.top, size.length);
  }
}

// The PPD as the expected files hold it: the installed-data folder of this
// checkout (in profile paths) written as @INSTALL@.
inline std::string normalized(const std::string& ppd) {
  std::string text = ppd;
  const std::string install = kInstall.string();
  for (std::size_t at = text.find(install); at != std::string::npos;
       at = text.find(install, at + 1))
    text.replace(at, install.size(), "@INSTALL@");
  return text;
}

// The PPD equals its reviewed expected file; a difference is shown as a
// unified diff. With QUEUESETUP_UPDATE_EXPECTED=1 the file is written
// instead (and the test fails, so that the change is reviewed in git).
inline void expectSameAsExpected(const suitetest::TempRoot& root, const std::string& ppd,
                                 const std::string& name) {
  const auto expectedPath = expectedPPDPath(name);
  const std::string actual = normalized(ppd);
  if (const char* update = std::getenv("QUEUESETUP_UPDATE_EXPECTED");
      update != nullptr && std::string(update) == "1") {
    std::ofstream(expectedPath, std::ios::binary) << actual;
    ADD_FAILURE() << expectedPath << " written: review the change with git diff";
    return;
  }
  const auto expected = platform::readFile(expectedPath, 16u << 20);
  ASSERT_TRUE(expected.ok()) << expectedPath << ": " << expected.message();
  if (std::string(expected->begin(), expected->end()) == actual) return;
  const auto actualPath = root.path() / (name + ".actual.ppd");
  std::ofstream(actualPath, std::ios::binary) << actual;
  const auto diff =
      suitetest::runProcess({"diff", "-u", expectedPath.string(), actualPath.string()});
  std::string shown = diff.out;
  if (shown.size() > 20000) shown = shown.substr(0, 20000) + "\n[...]\n";
  ADD_FAILURE() << name << " differs from its reviewed PPD (QUEUESETUP_UPDATE_EXPECTED=1 "
                << "rewrites it):\n"
                << shown;
}

}  // namespace queuesetuptest
