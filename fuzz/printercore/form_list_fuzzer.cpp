// The clear coat panel's form list as it is read: the forms a queue's PPD
// lists (its KLVQFORM attributes, which the filter side writes from what
// users named their forms), and the update lines written back from such a
// list. No crash, no read outside the file; every form kept is named by a
// plain file name; every update line is one "PPD:" line within its length.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "memory_file.h"
#include "printercore/forms.h"
#include "printercore/ppd.h"

// libcups leaks a string while it reads some malformed PPDs; that leak is
// not ours to find.
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdOpen\n"; }

namespace {

// What a plain form file name is (forms.h), byte by byte.
void expectPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") std::abort();
  for (const unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '"') std::abort();
}

void expectUpdateLines(std::string_view lines) {
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) std::abort();  // every line ends with its newline
    const std::string_view line = lines.substr(start, end - start);
    if (!line.starts_with("PPD: ") || line.size() > kQKFormLineLength) std::abort();
    if (line.find('\r') != std::string_view::npos) std::abort();
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzsupport::MemoryFile file;
  if (!file.Fill(data, size)) return 0;
  const std::string path = file.Path();
  platform::ppd::File ppd = platform::ppd::open(path.c_str());
  if (!ppd) return 0;
  const auto forms = ZEPUtilCreateFormDictionaryWithPPDForCUPS(ppd.get());
  if (!forms) std::abort();  // an open PPD always gives a list
  for (const auto& [fileName, form] : *forms) {
    expectPlainFileName(fileName);
    if (!form.isDictionary()) std::abort();
  }
  expectUpdateLines(printercore::formatFormListLines(*forms).lines);
  return 0;
}
