// The direct-control receiver's media check over the printer's answer: the
// input is the media-database header document the printer plug-in hands
// over. As the check does (directcontrol/src/media_check.cpp): the manager
// saves the header from it, a header accessor reads the saved file and
// another the queue's PPD (model 611's fixture), and their dates and areas
// are read for the comparison. No crash, no read outside the answer.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accessors/pop_header_accessor.h"
#include "queue_ppd_scheduler.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdOpen\n"; }

namespace {

namespace fs = std::filesystem;
using namespace servicekit;

using fuzz::kQueue;

fs::path& runFolder() {
  static fs::path folder;
  return folder;
}

void readDatesAndAreas(POPHeaderAccessorBase& header) {
  long long date = 0;
  std::int16_t area = 0;
  header.GetModifiedDate(&date);
  header.GetMediaArea(&area);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/servicekit-media-check-fuzz-XXXXXX";
  runFolder() = ::mkdtemp(pattern);
  ::setenv("KELVO_ROOT", runFolder().c_str(), 1);
  ::setenv("KELVO_INSTALL_DIR", SERVICEKIT_FUZZ_INSTALL_DIR, 1);
  setMediaUpdateScheduler(std::make_shared<fuzz::QueuePPDScheduler>(SERVICEKIT_FUZZ_PPD_611));
  std::atexit([] { fs::remove_all(runFolder()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto manager = ZEPMediaUpdateManager::initWithQueName(
      kQueue, 611, ZEPMediaUpdateManager::ppdResolveLinkPathWithQueName(kQueue));
  static const platform::ppd::File ppd = platform::ppd::open(SERVICEKIT_FUZZ_PPD_611);
  if (!manager || !ppd) std::abort();  // the fixtures are missing
  const platform::Data answer(data, data + size);
  if (!manager->savePopHeader(&answer)) return 0;
  const auto folder = manager->temporaryContainerPath();
  if (!folder) return 0;
  const std::string saveName = ZEPMediaUpdateManager::popHeaderSaveName();
  const char* files[] = {folder->c_str(), saveName.c_str()};
  const MediaUpdateAccessorMakers& makers = manager->accessorMakers();
  if (auto printer = makers.headerForFiles(files, 2, std::nullopt)) readDatesAndAreas(*printer);
  if (auto installed = makers.headerForPPD(ppd.get())) readDatesAndAreas(*installed);
  return 0;
}
