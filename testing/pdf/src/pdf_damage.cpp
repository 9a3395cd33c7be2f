#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "suitetest/pdf_builder.h"

namespace suitetest {

std::vector<std::uint8_t> truncatedPdf(const std::vector<std::uint8_t>& pdf, std::size_t keep) {
  return {pdf.begin(), pdf.begin() + static_cast<std::ptrdiff_t>(std::min(keep, pdf.size()))};
}

std::vector<std::uint8_t> pdfWithBrokenCrossReferences(const std::vector<std::uint8_t>& pdf) {
  std::string text(pdf.begin(), pdf.end());
  const std::size_t table = text.rfind("\nxref\n");
  if (table == std::string::npos) {
    throw std::invalid_argument("no cross-reference table");
  }
  // Entries are "nnnnnnnnnn ggggg n\r\n" (or " \n"): each in-use entry's
  // offset is moved by 7 bytes, into the middle of some other line.
  std::size_t at = text.find('\n', table + 6);  // after the subsection line
  at = text.find('\n', at + 1) + 1;             // skip entry 0, the free list
  while (at + 20 <= text.size() && text[at + 17] == 'n') {
    const long offset = std::stol(text.substr(at, 10)) + 7;
    const std::string moved = std::to_string(offset);
    std::memcpy(&text[at + 10 - moved.size()], moved.data(), moved.size());
    at += 20;
  }
  return {text.begin(), text.end()};
}

}  // namespace suitetest
