// The command-job receiver's media readers over hostile input: no crash, no
// read outside what they were given (the sanitizers watch).
//
//  servicekit_media_lists       the input is a queue's PPD: the media lists
//                               for printing and head alignment on both
//                               capability back ends (the model's ID picks
//                               the accessor), the media names the PPD
//                               gives, the feeders of a media, the kind of
//                               a supply;
//  servicekit_media_parameters  the input is what the printer reports of the
//                               media in its feeders ("input", "type",
//                               "size", "dtct", "len", "wid" texts) against
//                               the fixture PPD of either back end, and a
//                               measure to show.
//
// The queue's PPD reaches the readers as the scheduler would give it: a file
// the media update manager's scheduler names for the queue.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "servicekit/commandjob/media_lists.h"
#include "queue_ppd_scheduler.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"

// libcups leaks a string while it reads some malformed PPDs; that leak is
// not ours to find.
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdOpen\n"; }

namespace {

namespace fs = std::filesystem;
using namespace servicekit;

using fuzz::kQueue;

struct Workspace {
  fs::path folder;
  fs::path ppd;
  std::shared_ptr<fuzz::QueuePPDScheduler> scheduler;
};

Workspace& workspace() {
  static Workspace* w = [] {
    auto* space = new Workspace;
    char pattern[] = "/tmp/servicekit-media-fuzz-XXXXXX";
    space->folder = ::mkdtemp(pattern);
    space->ppd = space->folder / "queue.ppd";
    space->scheduler = std::make_shared<fuzz::QueuePPDScheduler>(space->ppd);
    // The suite's folders below the run's own; the installed data (media
    // databases, command tables, the strings framework) from the sources.
    ::setenv("KELVO_ROOT", (space->folder / "root").c_str(), 1);
    ::setenv("KELVO_INSTALL_DIR", SERVICEKIT_FUZZ_INSTALL_DIR, 1);
    setMediaUpdateScheduler(space->scheduler);
    std::atexit([] { fs::remove_all(workspace().folder); });
    return space;
  }();
  return *w;
}

// The models of the two back ends: the media database (611) and the
// command tables (352).
constexpr std::int16_t kModels[] = {611, 352};

#ifdef SERVICEKIT_FUZZ_MEDIA_LISTS
void run(const std::uint8_t* data, std::size_t size) {
  Workspace& w = workspace();
  {
    std::ofstream out(w.ppd, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::int16_t model : kModels) {
    for (const char* language : {"English", "French"}) {
      supportMediaArrayWithLanguage(model, kQueue, language);
      supportHeadAlignmentMediaArrayWithLanguage(model, kQueue, language);
    }
    for (const std::uint32_t media : {0u, 50u, 200u, 0xFFFFFFFFu}) {
      zepFeederArrayWithMediaID(model, kQueue, media);
      zepDefaultMediaNameWithMediaID(media, &text);
      zepLocalizedMediaNameWithMediaID(media, "fr", &text);
    }
    platform::ppd::File ppd = platform::ppd::open(w.ppd.c_str());
    for (const std::int16_t supply : {70, 72, -1}) zepPaperTypeWithInputBinID(model, supply, ppd.get());
  }
}
#endif

#ifdef SERVICEKIT_FUZZ_MEDIA_PARAMETERS
void run(const std::uint8_t* data, std::size_t size) {
  Workspace& w = workspace();
  FuzzedDataProvider input(data, size);
  const bool commandTables = input.ConsumeBool();
  w.scheduler->use(commandTables ? SERVICEKIT_FUZZ_PPD_352 : SERVICEKIT_FUZZ_PPD_611);
  const std::int16_t model = kModels[commandTables ? 1 : 0];
  mediaMeasureText(input.ConsumeFloatingPoint<double>(), "m");
  platform::Array media;
  const int count = input.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < count; ++i) {
    platform::Dictionary entry;
    for (const char* key : {"input", "type", "size", "dtct", "len", "wid"}) {
      // A field is missing, or a text as the printer sent it.
      if (input.ConsumeBool()) entry.set(key, input.ConsumeRandomLengthString(32));
    }
    media.emplace_back(std::move(entry));
  }
  zepLocalizedMediaArrayWithMediaParamArray(model, kQueue, media);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  run(data, size);
  return 0;
}
