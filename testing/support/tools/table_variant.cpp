// kelvo-table-variant NAME FOLDER: writes model 352's command tables with
// the changes of the committed table variant NAME (testing/fixtures/tables)
// into FOLDER, for a queue PPD whose KLVQNameTblPath names that folder (the
// demo's printer-information queue). Tests call suitetest::writeTables.
#include <cstdio>
#include <cstring>

#include "suitetest/command_table_variants.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: kelvo-table-variant NAME FOLDER\n"
        "Writes the named variant of the test media tables into FOLDER.\n");
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: kelvo-table-variant NAME FOLDER\n");
    return 2;
  }
  suitetest::writeTables(argv[2], suitetest::tableVariant(argv[1]));
  return 0;
}
