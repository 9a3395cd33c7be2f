/*
 * Locates the plug-in's resource folder, loads property lists from it and reads the model ID lists
 * they may hold. The folder is found once by ofPlugin and kept in the object; load then reads the
 * file anew at each call. modelListNames relies on leadingInteger for every piece of a list.
 */
#include "CommandResources.h"

#include <dlfcn.h>
#include <platform/core/bundle.h>
#include <platform/core/plist.h>

#include <climits>

namespace commandforge {

namespace {

// The bundle folder of the shared object that holds this function:
// <bundle>/Contents/Linux/<name>.so.
std::filesystem::path ownBundleFolder() {
  Dl_info info{};
  // dladdr returns 0 on failure; the empty path then sends ofPlugin to its lookup by identifier.
  if (::dladdr(reinterpret_cast<void*>(&ownBundleFolder), &info) == 0 || !info.dli_fname) return {};
  const std::filesystem::path library = std::filesystem::weakly_canonical(info.dli_fname);
  const std::filesystem::path linuxFolder = library.parent_path();
  if (linuxFolder.filename() != "Linux") return {};
  const std::filesystem::path contents = linuxFolder.parent_path();
  return contents.filename() == "Contents" ? contents.parent_path() : contents;
}

}  // namespace

CommandResources CommandResources::ofPlugin() {
  // The bundle this code was loaded from, when it carries our identifier:
  // found by the code's own location, so two copies of the plug-in never
  // read each other's resources.
  if (const auto folder = ownBundleFolder(); !folder.empty()) {
    if (auto bundle = platform::Bundle::open(folder);
        bundle && (*bundle)->identifier() == kCommandforge2BundleIdentifier) {
      return CommandResources((*bundle)->resourcesPath());
    }
  }
  if (auto bundle = platform::Bundle::withIdentifier(kCommandforge2BundleIdentifier)) {
    return CommandResources((*bundle)->resourcesPath());
  }
  return CommandResources({});
}

std::optional<platform::Dictionary> CommandResources::load(std::string_view fileName) const {
  // Without this check an empty folder would leave a relative path, read from the process's
  // working directory.
  if (folder_.empty()) return std::nullopt;
  auto value = platform::readPropertyListFile(folder_ / fileName);
  if (!value || !value->isDictionary()) return std::nullopt;
  return *value->asDictionary();
}

std::int64_t leadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tested before multiplying, since signed overflow is undefined. With value
    // 922337203685477580, digit 7 still fits and gives INT64_MAX, while 8 saturates.
    if (value > (INT64_MAX - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

bool modelListNames(const platform::Value& list, std::int16_t modelID) {
  const std::string* text = list.asString();
  if (!text) return false;
  std::string_view rest = *text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Without a comma, substr takes the whole remainder. In "12, 40x" the pieces read as 12 and
    // 40; an empty list names model 0.
    if (leadingInteger(rest.substr(0, comma)) == static_cast<int>(modelID)) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace commandforge
