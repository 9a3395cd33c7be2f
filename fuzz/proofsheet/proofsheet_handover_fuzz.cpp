// The preview's hand-over records from outside input: the input is read as
// a notification object (split at its line ends) and, split at NUL bytes,
// as the parameters of a 'GURL' event that travels through the event wire
// form. Each reading either refuses or answers exactly the values it was
// given, and what it answers survives the "Preview" notification's userInfo.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "handover.h"

namespace {

void checkPreviewRoundTrip(const proofsheet::JobHandOver& job) {
  if (proofsheet::handOverFromPreviewUserInfo(proofsheet::previewUserInfo(job)) != job) std::abort();
}

void checkNotificationObject(std::string_view object) {
  const auto job = proofsheet::handOverFromNotificationObject(object);
  std::size_t lineEnds = 0;
  for (char c : object) lineEnds += c == '\n';
  if (job.has_value() != (lineEnds >= 3)) std::abort();
  if (!job) return;
  // The second to fourth lines, as they stand.
  const std::size_t first = object.find('\n');
  const std::string expected = job->documentName + "\n" + job->options + "\n" + job->pdfPath;
  if (object.substr(first + 1, expected.size()) != expected) std::abort();
  if (object.size() > first + 1 + expected.size() && object[first + 1 + expected.size()] != '\n')
    std::abort();
  checkPreviewRoundTrip(*job);
}

void checkEvent(std::string_view input) {
  std::vector<std::string> parts;
  while (parts.size() < 3) {
    const std::size_t nul = input.find('\0');
    parts.emplace_back(input.substr(0, nul));
    if (nul == std::string_view::npos) break;
    input.remove_prefix(nul + 1);
  }
  const platform::FourCharCode keywords[] = {proofsheet::kDocumentNameKeyword,
                                             proofsheet::kOptionsKeyword,
                                             proofsheet::kPdfPathKeyword};
  platform::AppEvent event{proofsheet::kGetURLEvent, proofsheet::kGetURLEvent, {}};
  for (std::size_t i = 0; i < parts.size(); ++i)
    event.params[keywords[i]] = platform::EventDescriptor::text(parts[i]);
  auto decoded = platform::decodeAppEvent(platform::encodeAppEvent(event));
  if (!decoded.ok()) std::abort();
  const auto job = proofsheet::handOverFromEvent(*decoded);
  if (job.has_value() != (parts.size() == 3)) std::abort();
  if (!job) return;
  if (job->documentName != parts[0] || job->options != parts[1] || job->pdfPath != parts[2])
    std::abort();
  checkPreviewRoundTrip(*job);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  checkNotificationObject(input);
  checkEvent(input);
  return 0;
}
