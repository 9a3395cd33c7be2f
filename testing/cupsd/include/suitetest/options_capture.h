// A filter that captures the options of the jobs a private scheduler runs,
// for tests of what a job's settings become at the filter:
//
//   auto capture = suitetest::OptionsCapture::install(*cupsd_);
//   ASSERT_TRUE(capture.ok()) << capture.message();
//   // a PPD whose *cupsFilter2 line names suitetest::kOptionsCaptureFilter
//   // (applyPPDVariant(text, suitetest::optionsCaptureVariant()))
//   ... submit a job, wait until it is completed ...
//   std::map<std::string, std::string> options = capture->options();
//
// The filter writes its options argument (the fifth) to a file of the
// scheduler's output folder, whole (written aside, then renamed), and keeps
// the document it was given beside it the same way (written before the
// options, so a test that sees the options sees the document); each job
// replaces the previous job's options and document.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/core/result.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/private_cupsd.h"

namespace suitetest {

// The filter's name in the scheduler's ServerBin, for "*cupsFilter2:" lines.
inline constexpr const char* kOptionsCaptureFilter = "kelvo-test-options-filter";

// The change to a PPD that sends its queue's PDF jobs through the capture
// filter alone (the PPD's own filter lines dropped), added to `variant`
// (its other changes kept, the filter line appended after its text).
inline PPDVariant optionsCaptureVariant(PPDVariant variant = {}) {
  variant.lines["cupsFilter"] = std::nullopt;
  variant.append +=
      std::string("*cupsFilter2: \"application/pdf application/vnd.kelvo-options 0 ") +
      kOptionsCaptureFilter + "\"\n";
  return variant;
}

// An options line ("a=1 b=\"two words\"") parsed as CUPS parses a job's
// options.
std::map<std::string, std::string> parseOptionsLine(const std::string& line);

class OptionsCapture {
 public:
  // Installs the filter into the scheduler.
  static platform::Result<OptionsCapture> install(PrivateCupsd& cupsd);

  // The options of the last job, parsed as CUPS parses them (empty before
  // any job).
  std::map<std::string, std::string> options() const;
  // The options argument as the filter received it.
  std::string text() const;
  // The document of the last job as the filter received it (empty before
  // any job).
  std::string document() const;

 private:
  explicit OptionsCapture(std::filesystem::path file) : file_(std::move(file)) {}
  std::filesystem::path documentFile() const { return file_.string() + "-document"; }
  std::filesystem::path file_;
};

}  // namespace suitetest
