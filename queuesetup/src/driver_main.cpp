// kelvo-queuesetup: the CUPS driver program of the queue setup tool, in
// cupsd's driver folder. cups-driverd runs it as user lp:
//
//   kelvo-queuesetup list             one line per model the tool can write
//   kelvo-queuesetup cat <ppd-name>   that model's PPD (Queuesetup -ppdgen)
//
// so that "lpinfo -m" lists the models and "lpadmin -m <ppd-name>" creates a
// queue. Any client may ask for any name, so "cat" serves only the names
// "list" gives. The models are those of DriverModels.plist in the tool's
// bundle whose device information the tool has. Queuesetup is the program
// named by KELVO_QUEUESETUP (default: the installed tool in its bundle, which
// the build names in KELVO_INSTALLED_QUEUESETUP); shared
// libraries installed beside it in "lib" are found there.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/core/plist.h"

namespace {

constexpr const char* kScheme = "kelvo-queuesetup:///";
constexpr const char* kResources =
    "/Library/Printers/Kelvo/QKPrinter/Utilities/Queuesetup.app/Contents/Resources";

struct Model {
  int id;
  std::string name;
};

// A model name goes into a quoted list line and a device ID: plain
// characters only.
bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c >= 0x7F || c == '"' || c == ';' || c == ':' || c == '\\') return false;
  return true;
}

std::vector<Model> models() {
  std::vector<Model> found;
  const std::filesystem::path resources = platform::resolvePath(kResources);
  auto list = platform::readPropertyListFile(resources / "DriverModels.plist");
  auto table = platform::readPropertyListFile(resources / "DeviceInfo.tbl");
  if (!list.ok() || !list->isArray() || !table.ok() || !table->isDictionary()) return found;
  for (const platform::Value& entry : *list->asArray()) {
    const platform::Dictionary* row = entry.asDictionary();
    if (row == nullptr) continue;
    const platform::Value* id = row->find("ModelID");
    const platform::Value* name = row->find("ModelName");
    if (id == nullptr || id->asInteger() == nullptr || name == nullptr || !name->isString())
      continue;
    if (id->intValue() <= 0 || id->intValue() > 32767 || !isPlainName(*name->asString())) continue;
    if (table->asDictionary()->find(std::to_string(id->intValue())) == nullptr) continue;
    found.push_back({static_cast<int>(id->intValue()), *name->asString()});
  }
  return found;
}

int list() {
  for (const Model& model : models())
    std::printf("\"%s%d\" en \"Kelvo\" \"Kelvo %s\" \"MFG:Kelvo;MDL:%s;\"\n", kScheme, model.id,
                model.name.c_str(), model.name.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int cat(const char* ppdName) {
  const std::size_t schemeLength = std::strlen(kScheme);
  if (std::strncmp(ppdName, kScheme, schemeLength) != 0) {
    std::fprintf(stderr, "ERROR: [kelvo-queuesetup] Unknown PPD \"%s\"\n", ppdName);
    return 1;
  }
  const std::string id = ppdName + schemeLength;
  for (const Model& model : models()) {
    if (std::to_string(model.id) != id) continue;
    const char* configured = std::getenv("KELVO_QUEUESETUP");
    const std::string program = configured != nullptr ? configured : KELVO_INSTALLED_QUEUESETUP;
    const std::filesystem::path libraries = std::filesystem::path(program).parent_path() / "lib";
    if (std::filesystem::is_directory(libraries)) ::setenv("LD_LIBRARY_PATH", libraries.c_str(), 1);
    // The tool's exit status is the driver's: cupsd reports a failed run.
    const char* argv[] = {program.c_str(), "-ppdgen", model.name.c_str(), nullptr};
    ::execv(program.c_str(), const_cast<char* const*>(argv));
    std::fprintf(stderr, "ERROR: [kelvo-queuesetup] Cannot run %s\n", program.c_str());
    return 1;
  }
  std::fprintf(stderr, "ERROR: [kelvo-queuesetup] Unknown PPD \"%s\"\n", ppdName);
  return 1;
}

constexpr const char* kUsage = "usage: kelvo-queuesetup list | cat PPD-NAME | --help\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "list") == 0) return list();
  if (argc == 3 && std::strcmp(argv[1], "cat") == 0) return cat(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    std::fputs(
        "The CUPS driver program of the suite: \"list\" names every model's PPD\n"
        "(as lpinfo -m shows them), \"cat\" writes one of them on standard output.\n",
        stdout);
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 1;
}
