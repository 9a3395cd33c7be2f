// modeltypes-build <source> <output>: writes a model-type database, kept in
// the tree as a readable XML property list, as a binary property list. The
// queue setup tool reads the generic database in every run, and reading it
// in binary form costs a fraction of parsing its XML.
#include <iostream>
#include <string_view>

#include "platform/core/plist.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << "usage: modeltypes-build <source> <output>\n"
                 "Writes the model-type table from the model database (run by the build).\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: modeltypes-build <source> <output>\n";
    return 2;
  }
  auto database = platform::readPropertyListFile(argv[1]);
  if (!database.ok()) {
    std::cerr << database.message() << "\n";
    return 1;
  }
  if (!database->isDictionary()) {
    std::cerr << argv[1] << ": a model-type database is a dictionary\n";
    return 1;
  }
  if (auto written =
          platform::writePropertyListFile(argv[2], *database, platform::PlistFormat::Binary, 0644);
      !written.ok()) {
    std::cerr << written.message() << "\n";
    return 1;
  }
  return 0;
}
