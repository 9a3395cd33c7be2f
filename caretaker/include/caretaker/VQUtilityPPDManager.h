// VQUtilityPPDManager: the utility's one place that opens PPD files, to read
// the values the queue setup tool stored there (device URI, CD-R and PDR
// support, SNMP and management-protocol types, the OS version the PPD was
// written for), saved settings and account IDs.
//
// The static readers open the PPD, read and close it again on every call;
// they fail soft: a missing argument, a PPD that does not open or an absent
// keyword gives none (5 for the version comparison). An instance can hold one
// open PPD.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"

namespace caretaker {

class VQPrinterInformation;

class VQUtilityPPDManager {
 public:
  using Text = std::optional<std::string_view>;

  VQUtilityPPDManager() = default;
  // Opens the PPD at the path and keeps the handle when it opened.
  explicit VQUtilityPPDManager(Text ppdPath) { ppdOpenWithPPDPath(ppdPath); }
  ~VQUtilityPPDManager() { ppdClose(); }
  VQUtilityPPDManager(const VQUtilityPPDManager&) = delete;
  VQUtilityPPDManager& operator=(const VQUtilityPPDManager&) = delete;

  // Closes a held PPD first; true when the new one opened.
  bool ppdOpenWithPPDPath(Text ppdPath);
  void ppdClose();
  ppd_file_t* ppdFile() const { return ppd_; }

  // The settings Printercore builds for the keyword (silent-mode or
  // paper-allocation settings).
  static std::optional<platform::Dictionary> loadInformationFromPPDWithKey(Text key, Text ppdPath);
  // The keyword's decimal value.
  static std::optional<std::int64_t> savedNumberFromPPDWithKey(Text key, Text ppdPath);
  // The keys present with their values (the PPD opened once); none when the
  // array is empty or no key is present.
  static std::optional<platform::Dictionary> savedNumberDicFromPPDWithKeys(
      const std::vector<std::string>& keys, Text ppdPath);
  // The keyword's value as ASCII text.
  static std::optional<std::string> stringValueWithPPDKey(Text key, Text ppdPath);
  static std::optional<std::string> accountIDWithUserID(Text userID, Text ppdPath);
  static std::optional<std::vector<std::string>> accountIDArrayWithUserID(Text userID,
                                                                          Text ppdPath);
  // True from system 10.7 on for a remote queue whose PPD holds any
  // KLVQDEVPDRInfo number.
  static bool isRemoteInteractiveWithPrinterInformation(const VQPrinterInformation* information);
  // -1 (the PPD's OS version is older), 0, 1, or 5 (unknown: no path, no PPD,
  // no version).
  static int comparePPDOSVersionWithMajorVersion(int major, int minor, int bugfix, Text ppdPath);
  // PPD language names to language codes, the media update manager's table.
  static platform::Dictionary ppdLanguageDic();

 private:
  ppd_file_t* ppd_ = nullptr;
};

}  // namespace caretaker
