// The preview benchmarks' job: 100 A4 pages, each with corner markers, 30
// lines of text, a colour rectangle and a rule, built with the test PDF
// builder so that every benchmark measures the same document.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "suitetest/sample_job.h"

namespace proofsheetbench {

inline constexpr int kJobPages = 100;
inline constexpr double kA4Width = suitetest::kSampleJobPageWidth;
inline constexpr double kA4Height = suitetest::kSampleJobPageHeight;

inline std::shared_ptr<const std::vector<std::uint8_t>> hundredPageJob() {
  return suitetest::sampleTextJob(kJobPages);
}

}  // namespace proofsheetbench
