// statuskit-texts-build <source> <output>: writes the status interpreter's
// texts, kept in the tree as a readable XML property list, as the binary
// property list that is installed. Every run of the queue setup tool reads
// them, and the binary form reads in a fraction of the time of the XML.
#include <iostream>
#include <string_view>

#include "platform/core/plist.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << "usage: statuskit-texts-build <source> <output>\n"
                 "Builds the status texts' installed table from its source (run by the build).\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: statuskit-texts-build <source> <output>\n";
    return 2;
  }
  auto texts = platform::readPropertyListFile(argv[1]);
  if (!texts.ok()) {
    std::cerr << texts.message() << "\n";
    return 1;
  }
  // The interpreter ignores a file that is not a dictionary with its tables.
  for (const char* table : {"SpecificErrors", "Languages"}) {
    const platform::Dictionary* dictionary = texts->asDictionary();
    if (dictionary == nullptr || !dictionary->get(table).isDictionary()) {
      std::cerr << argv[1] << ": the texts are a dictionary with the dictionary " << table << "\n";
      return 1;
    }
  }
  if (auto written =
          platform::writePropertyListFile(argv[2], *texts, platform::PlistFormat::Binary, 0644);
      !written.ok()) {
    std::cerr << written.message() << "\n";
    return 1;
  }
  return 0;
}
