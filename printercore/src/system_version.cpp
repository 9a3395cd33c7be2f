// The running system's version and comparisons with a required version.
//
// The version is the platform's emulated one (platform/core/system.h): the suite
// branches on the original platform's version numbers, which mean nothing on
// Linux.
#include <string>
#include <vector>

#include "platform/core/system.h"
#include "printercore/status.h"
#include "printercore/utils.h"
#include "text.h"

namespace {

constexpr int kNothingCompared = 5;
constexpr int kSkip = -1;

// Compares have (a version) with want, part by part, skipping parts of want
// given as -1.
int compareParts(const int have[3], const int want[3]) {
  bool compared = false;
  for (int i = 0; i < 3; ++i) {
    if (want[i] == kSkip) continue;
    compared = true;
    if (have[i] < want[i]) return -1;
    if (have[i] > want[i]) return 1;
  }
  return compared ? 0 : kNothingCompared;
}

}  // namespace

extern "C" {

int ZEPUtilsGetOSVersion(int* major, int* minor, int* patch) {
  const platform::OSVersion version = platform::osVersion();
  if (major != nullptr) *major = version.major;
  if (minor != nullptr) *minor = version.minor;
  if (patch != nullptr) *patch = version.patch;
  return kPCNoErr;
}

int ZEPUtilsGetGestaltVersion(int* major, int* minor, int* patch) {
  if (major == nullptr || minor == nullptr || patch == nullptr) return kVQErrOSVersionUnreadable;
  return ZEPUtilsGetOSVersion(major, minor, patch);
}

int ZEPUtilsCompareVersionWithGestaltVersion(int major, int minor, int patch) {
  int have[3];
  if (ZEPUtilsGetGestaltVersion(&have[0], &have[1], &have[2]) != kPCNoErr) return kNothingCompared;
  const int want[3] = {major, minor, patch};
  return compareParts(have, want);
}

int ZEPUtilsCompareVersionWithPPD(int major, int minor, int patch, ppd_file_t* ppd) {
  if (ppd == nullptr) return kNothingCompared;
  ppd_attr_t* attr = platform::ppd::findAttr(ppd, "KLVQOSVer", nullptr);
  if (attr == nullptr || attr->value == nullptr) return kNothingCompared;

  std::vector<std::string> parts;
  std::string_view rest(attr->value);
  while (true) {
    const std::size_t dot = rest.find('.');
    parts.emplace_back(rest.substr(0, dot));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  if (parts.size() != 3) return kNothingCompared;

  int have[3];
  for (int i = 0; i < 3; ++i)
    have[i] = static_cast<int>(printercore::parseLeadingLong(parts[static_cast<std::size_t>(i)]));
  // A one-letter prefix ("v10.6.0") is allowed on the first part.
  if (have[0] == 0 && !parts[0].empty()) {
    have[0] = static_cast<int>(printercore::parseLeadingLong(std::string_view(parts[0]).substr(1)));
  }
  const int want[3] = {major, minor, patch};
  return compareParts(have, want);
}

}  // extern "C"
