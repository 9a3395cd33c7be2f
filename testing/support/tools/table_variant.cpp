// kelvo-table-variant NAME FOLDER: writes model 352's command tables with
// the changes of the committed table variant NAME (testing/fixtures/tables)
// into FOLDER, for a queue PPD whose KLVQNameTblPath names that folder (the
// demo's printer-information queue). Tests call suitetest::writeTables.
//
// The library's readers end a test program at once when a file is missing;
// a person at the command line gets the reason and exit status 1 instead,
// so the name and the folder are checked here first.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "suitetest/command_table_variants.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The names of the committed variants, for the message about an unknown one.
std::string variantNames() {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(suitetest::tableVariantDirectory(), error))
    if (entry.path().extension() == ".plist") names.insert(entry.path().stem().string());
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "none" : list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: kelvo-table-variant NAME FOLDER\n"
        "Writes the named variant of the test media tables into FOLDER.\n"
        "Exit status: 0 written, 1 an unknown variant or a folder that cannot be\n"
        "written, 2 a usage error.\n");
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: kelvo-table-variant NAME FOLDER\n");
    return kExitUsage;
  }
  const std::string name = argv[1];
  const fs::path folder = argv[2];
  const fs::path variant = suitetest::tableVariantDirectory() / (name + ".plist");
  std::error_code error;
  if (!fs::is_regular_file(variant, error)) {
    std::fprintf(stderr, "kelvo-table-variant: no table variant \"%s\" in %s (there are: %s)\n",
                 name.c_str(), suitetest::tableVariantDirectory().c_str(), variantNames().c_str());
    return kExitFailed;
  }
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder) || ::access(folder.c_str(), W_OK | X_OK) != 0) {
    std::fprintf(stderr, "kelvo-table-variant: cannot write in the folder %s%s%s\n",
                 folder.c_str(), error ? ": " : "", error ? error.message().c_str() : "");
    return kExitFailed;
  }
  suitetest::writeTables(folder, suitetest::tableVariant(name));
  return 0;
}
