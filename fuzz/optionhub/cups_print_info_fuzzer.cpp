// The device-mode libraries' printer information (shared/cups_print_info.cpp)
// over any PPD a queue may have: the input is the queue's PPD as the
// scheduler serves it. A private scheduler holds one queue for the whole
// run; each input replaces its stored PPD (with a newer time, so the
// session's copy is fetched again), the printer information follows the
// session, and every reading is made. No crash, no read outside the file.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "platform/printing/pm_c_api.h"
#include "printinfo/print_info.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/temp_root.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdOpen\n"; }

namespace {

constexpr const char* kQueue = "fuzzqueue";

struct Run {
  std::unique_ptr<suitetest::TempRoot> root;
  std::unique_ptr<suitetest::PrivateCupsd> cupsd;
  PMPrintSession session = nullptr;
  std::shared_ptr<OptionhubPrintInfo_LSfw2> info;
  std::filesystem::path stored;
  // Each input's stored PPD is newer than the last (the scheduler answers
  // "not modified" to a copy as new as the file).
  std::time_t stamp = std::time(nullptr);
};

Run& run() {
  static Run* r = [] {
    auto* made = new Run;
    ::setenv("KELVO_INSTALL_DIR", OPTIONHUB_FUZZ_INSTALL_DIR, 1);
    made->root = std::make_unique<suitetest::TempRoot>("optionhub-fuzz");
    auto cupsd = suitetest::PrivateCupsd::start();
    if (!cupsd.ok() || !(*cupsd)->addQueue(kQueue, OPTIONHUB_FUZZ_PPD, "file:///dev/null").ok())
      std::abort();
    made->cupsd = std::move(cupsd).value();
    made->stored = made->cupsd->storedPpdPath(kQueue);
    if (PMCreateSession(&made->session) != kPMNoError ||
        PMSessionSetCurrentPrinter(made->session, kQueue) != kPMNoError)
      std::abort();
    made->info = OptionhubPrintInfo_LSfw2::initWithPMPrintSession(made->session);
    if (made->info == nullptr) std::abort();
    // The scheduler and its folder go when the run ends normally.
    std::atexit([] {
      run().info.reset();
      PMRelease(run().session);
      run().cupsd.reset();
      run().root.reset();
    });
    return made;
  }();
  return *r;
}

void readEverything(const OptionhubPrintInfo_LSfw2& info) {
  for (const char* key : {"KLVQMediaType", "KLVQMediaSupply", "PageSize", "KLVQProfileID",
                          "KLVQFluorescenceSpotColor", "KLVQFluorescentSpotColorFF00FF",
                          "KLVQPrintQuality", "KLVQTableSwitchInfo"}) {
    info.defChoiceForKey(key);
    info.choiceLocalizedNamesForKey(key);
    info.ppdOptionChoicesForKey(key);
    info.ppdAttrForKey(key);
    if (const auto choices = info.choicesForKey(key))
      for (const auto& choice : *choices) {
        info.choiceLocalizedNameForKey(key, choice);
        info.textNumber(key, choice);
        info.choiceKeyword(key, choice);
      }
  }
  info.modelID();
  info.nameTblPath();
  info.db_profile_spec();
  info.combinedDBModelID();
  info.profileConvTableName();
  info.tableSwitchInfo();
  info.profileIDWithName("Plain Paper");
  info.profilePathWithName("Plain Paper");
  info.paperNames();
  info.paperLocalizedNames();
  info.defPaperName();
  info.utilPrefType();
  info.imageProcessingType();
  info.paramModuleType();
  info.snmpType();
  info.productType();
  info.paperSourceSizeErrSupported();
  info.utilsValueSettingsWithPPD("KLVQProductType");
}

}  // namespace

// The scheduler starts before the first input: a unit's time limit then
// measures the unit alone, not the scheduler's start on a loaded machine.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  run();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Run& r = run();
  {
    std::ofstream out(r.stored, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const timespec times[2] = {{++r.stamp, 0}, {r.stamp, 0}};
  ::utimensat(AT_FDCWD, r.stored.c_str(), times, 0);
  r.info->updatePrintInfo();
  readEverything(*r.info);
  return 0;
}
