// Fuzzes the printer information's reading of a queue's PPD: the input is a
// PPD file; when it opens, every read of the printer information is made
// (attributes, choices, translations, profile names and paths, the device
// URI's service type and I/O capability).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialogshell/shell_helpers.h"
#include "printmodel/print_info.h"

// libcups leaks a string while it reads some malformed PPDs; that leak is
// not ours to find.
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdOpen\n"; }

namespace {

void readEverything(const ZEPCupsPrintInfo2& info) {
  for (const char* key : {"KLVQMediaType", "KLVQMediaSupply", "PageSize", "ColorModel",
                          "KLVQProfileID", "KLVQPINPrinting", "KLVQCustomRollWidth"}) {
    info.optionLocalizedNameForKey(key);
    info.choiceLocalizedNamesForKey(key);
    info.defChoiceForKey(key);
    if (const auto choices = info.choicesForKey(key)) {
      for (const auto& choice : *choices) info.choiceLocalizedNameForKey(key, choice);
    }
  }
  info.modelID();
  info.product();
  info.nameTblPath();
  info.tableSwitchInfo();
  info.profileIDWithName("Plain Paper");
  info.printerUtilityPath();
  info.deviceURI();
  info.queueName();
  info.profilePaths();
  info.paperNames();
  info.defPaperName();
  info.db_profile_spec();
  info.combinedDBModelID();
  info.profileConvTableName();
  info.helpBundleType();
  info.helpBundleURL();
  info.utilPrefType();
  info.ioCapability();
  info.popDBTime();
  info.duplexes();
  info.defDuplex();
  info.isReportLevelsSupported();
  info.imageProcessingType();
  info.paramModuleType();
  info.snmpType();
  info.pageToPaperScaleToFit();
  info.suggestedPaper();
  info.paperSourceSizeErrSupported();
  info.statusType();
  info.xrmpType();
  info.defColorModel();
  if (const auto uri = info.attributeForKey("KLVQDeviceURI")) {
    dialogshell::serviceTypeOfURI(*uri);
    IsConnectionSupportedMediaUpdate(*uri);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each input is written into a folder of its own that goes as soon as the
  // PPD is read (the reader keeps nothing of the file), so no run leaves
  // files behind however it ends.
  char pattern[] = "/tmp/printmodel-fuzz-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (made == nullptr) return 0;
  const std::filesystem::path folder(made);
  const std::filesystem::path input = folder / "queue.ppd";
  {
    std::ofstream out(input, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto host = platform::PrintDialogHost::openPPDFile(input);
  std::filesystem::remove_all(folder);
  if (!host.ok()) return 0;
  const auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
  if (info != nullptr) readEverything(*info);
  return 0;
}
