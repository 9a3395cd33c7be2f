// The benchmarks' sample job and their reference: A4 pages of text, a
// colour rectangle, a rule and corner markers, byte for byte the same on
// every run, and qpdf copying a job's pages unchanged into a file.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace suitetest {

// A4 in points, as the job's media boxes hold it.
inline constexpr double kSampleJobPageWidth = 595.2755905511812;
inline constexpr double kSampleJobPageHeight = 841.8897637795276;

// `pages` A4 pages, each with corner markers, 30 lines of text naming the
// page and line, a colour rectangle and a rule.
std::shared_ptr<const std::vector<std::uint8_t>> sampleTextJob(int pages);

// The job parsed by qpdf and its pages copied unchanged into a new PDF
// written to path.
void copyPagesWithQpdf(const std::vector<std::uint8_t>& job, const std::filesystem::path& path);

}  // namespace suitetest
