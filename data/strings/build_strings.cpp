// strings-build <source> <output>: writes a strings table, kept in the tree
// as UTF-8, as UTF-16 (big-endian) with a byte-order mark, the form that both
// the platform's strings reader and the older raw-text reader accept.
#include <iostream>
#include <string_view>

#include "platform/core/file_io.h"
#include "platform/core/text_encoding.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << "usage: strings-build <source> <output>\n"
                 "Builds the installed strings table from its source text (run by the build).\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: strings-build <source> <output>\n";
    return 2;
  }
  constexpr std::size_t kMaxSource = 4u * 1024u * 1024u;
  auto source = platform::readFile(argv[1], kMaxSource);
  if (!source.ok()) {
    std::cerr << source.message() << "\n";
    return 1;
  }
  const std::string text(source->begin(), source->end());
  auto encoded = platform::encodeText(text, platform::TextEncoding::Utf16BE, /*withBOM=*/true);
  if (!encoded.ok()) {
    std::cerr << argv[1] << ": " << encoded.message() << "\n";
    return 1;
  }
  if (auto written = platform::writeFileAtomically(argv[2], *encoded, 0644); !written.ok()) {
    std::cerr << written.message() << "\n";
    return 1;
  }
  return 0;
}
