// mediatables-build <source> <output>: writes the media table file that a
// readable source describes (see mediatables_writer/table_source.h).
#include <iostream>
#include <string>
#include <string_view>

#include "mediatables_writer/table_source.h"
#include "platform/core/file_io.h"

namespace {
// The largest source read (the sample sources are a few kilobytes).
constexpr std::size_t kMaxSourceBytes = 16u * 1024u * 1024u;
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << "usage: mediatables-build <source> <output>\n"
                 "Turns the media tables' source text into the installed table file (run by\n"
                 "the build).\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: mediatables-build <source> <output>\n";
    return 2;
  }
  auto source = platform::readFile(argv[1], kMaxSourceBytes);
  if (!source) {
    std::cerr << source.message() << "\n";
    return 1;
  }
  std::string error;
  const auto file =
      mediatables::writer::parseTableSource(std::string(source->begin(), source->end()), &error);
  if (!file) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  // Replaced atomically, never through a link, readable by all and writable
  // by its owner alone whatever the umask.
  const std::vector<uint8_t> bytes = mediatables::writer::encodeTableFile(*file);
  if (auto written = platform::writeFileAtomically(argv[2], bytes, 0644); !written) {
    std::cerr << written.message() << "\n";
    return 1;
  }
  return 0;
}
