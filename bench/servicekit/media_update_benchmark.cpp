// Applying a media update costs no more than writing the whole PPD.
//
// The update is the PPD edit up to the save dictionary's PPD bytes, in
// process, for the queue setup tool's PPD of model 611 with the simulated
// printer's newer database in the container folder (the matte media and the
// canvas fetched). The scheduler's answers (the PPD, the make and model,
// two other queues of the model with their folder numbers) come through the
// manager's scheduler seam from local files, so no round trip is timed.
// Beside it, in the same run: the queue setup tool writing the same model's
// PPD in process (warm), and libcups's PPD reader opening that PPD and
// writing its bytes back through cupsFile.
//
// BM_UpdateBesideBaselines runs the three in turns, one of each per
// iteration, and reports each one's thread CPU time and the update's ratio
// to the other two (a busy shared machine disturbs them alike). The BM_Part
// benchmarks time the update's parts on their own: where the time goes.
#include <benchmark/benchmark.h>
#include <cups/file.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mediadex/files.h"
#include "platform/printing/cups_ppd.h"
#include "queuesetup/context.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "servicekit/mediaupdate/media_update_steps.h"

namespace {

namespace fs = std::filesystem;
using namespace servicekit;

const fs::path kData = MEDIAUPDATE_DATA_DIR;
const fs::path kPrinter = kData / "sim/media/model-611";
constexpr const char* kQueue = "q611";
constexpr const char* kModel = "KLV-S1000 Pro";

platform::Data fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return platform::Data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The scheduler's answers from local files.
class LocalScheduler : public MediaUpdateScheduler {
 public:
  std::map<std::string, fs::path> ppds;
  std::optional<std::string> ppdPath(std::string_view queue) override {
    const auto it = ppds.find(std::string(queue));
    if (it == ppds.end()) return std::nullopt;
    return it->second.string();
  }
  std::optional<std::string> makeAndModel(std::string_view) override {
    return std::string("Kelvo ") + kModel;
  }
  std::optional<std::vector<MediaUpdateQueue>> queues() override {
    std::vector<MediaUpdateQueue> list;
    for (const auto& [name, path] : ppds) list.push_back({name, std::string("Kelvo ") + kModel});
    return list;
  }
};

// A root of its own, the tool's PPD as the queue's, two other queues of the
// model, and the printer's data in the container as the flow saves it; set
// up before main so that every benchmark sees it.
struct Scratch {
  fs::path folder;
  fs::path ppd;
  std::shared_ptr<LocalScheduler> scheduler = std::make_shared<LocalScheduler>();
  std::shared_ptr<ZEPMediaUpdateManager> manager;
  platform::Array media;
  MediaUpdateOptions options{.isSupportPreset = true};

  Scratch() {
    char pattern[] = "/tmp/servicekit-bench.XXXXXX";
    folder = ::mkdtemp(pattern);
    ::setenv("KELVO_ROOT", (folder / "root").c_str(), 1);
    ::setenv("KELVO_INSTALL_DIR", (kData / "install").c_str(), 1);
    const char* argv[] = {"Queuesetup", "-ppdgen", kModel};
    std::string text;
    if (queuesetup::AutoSetupRun(3, argv, &text) != 0) fail("the queue setup tool failed");
    ppd = folder / "q611.ppd";
    std::ofstream(ppd, std::ios::binary) << text;
    scheduler->ppds[kQueue] = ppd;
    for (const auto& [queue, number] : {std::pair{"other1", 1}, std::pair{"other3", 3}}) {
      const fs::path other = folder / (std::string(queue) + ".ppd");
      std::ofstream(other) << "*PPD-Adobe: \"4.3\"\n*KLVQMediaUpdateID: " << number << "\n";
      scheduler->ppds[queue] = other;
    }
    setMediaUpdateScheduler(scheduler);

    manager = ZEPMediaUpdateManager::initWithQueName(kQueue, 611);
    const std::string document =
        mediadex::answerDocumentWithPop(fileBytes(kPrinter / "pop-header.pop"));
    const platform::Data header(document.begin(), document.end());
    media = mediaUpdateListWithPopHeader(*manager, &header);
    for (platform::Value& entry : media) {
      platform::Dictionary& fields = *entry.asDictionary();
      if (!fields.contains(kMediaUpdateOrder)) continue;
      const std::string tolmID = fields.get(kMediaUpdateTOLMID).stringValue();
      const std::string shortID = fields.get(kMediaUpdateShortID).stringValue();
      const platform::Data mdx = fileBytes(kPrinter / (shortID + ".mdx"));
      const platform::Data mdn = fileBytes(kPrinter / (shortID + ".mdn"));
      if (!manager->saveWithMDX(&mdx, tolmID) || !manager->saveWithMDN(&mdn, tolmID))
        fail("the printer's data could not be saved");
      platform::Dictionary profiles;
      for (const std::string& name : manager->iccProfileListWithMediaTolmID(tolmID))
        profiles.set(name, fileBytes(kPrinter / "icc" / name));
      fields.set(kMediaUpdateICCDictionary, std::move(profiles));
    }
    if (!editPPDWithMediaArray(*manager, &media, options, nullptr).saveDictionary)
      fail("the update failed");
  }
  ~Scratch() {
    setMediaUpdateScheduler(nullptr);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  [[noreturn]] static void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::exit(1);
  }
};
const Scratch scratch;

double threadSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::size_t applyUpdate() {
  const MediaUpdateEdit edit = editPPDWithMediaArray(*scratch.manager, &scratch.media,
                                                     scratch.options, nullptr);
  if (!edit.saveDictionary) return 0;
  return edit.saveDictionary->get(kSaveDictionaryPPD).asData()->size();
}

std::size_t writeWithTheTool() {
  const char* argv[] = {"Queuesetup", "-ppdgen", kModel};
  std::string text;
  if (queuesetup::AutoSetupRun(3, argv, &text) != 0) return 0;
  return text.size();
}

// libcups opens the PPD and its bytes are written back through cupsFile.
std::size_t readAndWriteBackWithLibcups() {
  platform::ppd::File ppd = platform::ppd::open(scratch.ppd.c_str());
  if (!ppd) return 0;
  cups_file_t* in = cupsFileOpen(scratch.ppd.c_str(), "r");
  const std::string outPath = (scratch.folder / "written.ppd").string();
  cups_file_t* out = cupsFileOpen(outPath.c_str(), "w");
  std::size_t bytes = 0;
  char chunk[65536];
  for (ssize_t got; in != nullptr && out != nullptr && (got = cupsFileRead(in, chunk, sizeof chunk)) > 0;) {
    cupsFileWrite(out, chunk, static_cast<std::size_t>(got));
    bytes += static_cast<std::size_t>(got);
  }
  if (in != nullptr) cupsFileClose(in);
  if (out != nullptr) cupsFileClose(out);
  return bytes;
}

void BM_ApplyUpdate(benchmark::State& state) {
  for (auto _ : state)
    if (applyUpdate() == 0) state.SkipWithError("the update failed");
}
BENCHMARK(BM_ApplyUpdate)->Unit(benchmark::kMillisecond);

void BM_QueueSetupToolWritesThePPD(benchmark::State& state) {
  for (auto _ : state)
    if (writeWithTheTool() == 0) state.SkipWithError("the tool failed");
}
BENCHMARK(BM_QueueSetupToolWritesThePPD)->Unit(benchmark::kMillisecond);

void BM_LibcupsReadsAndWritesBack(benchmark::State& state) {
  for (auto _ : state)
    if (readAndWriteBackWithLibcups() == 0) state.SkipWithError("libcups failed");
}
BENCHMARK(BM_LibcupsReadsAndWritesBack)->Unit(benchmark::kMillisecond);

void BM_UpdateBesideBaselines(benchmark::State& state) {
  double update = 0, tool = 0, libcups = 0;
  for (auto _ : state) {
    double start = threadSeconds();
    if (applyUpdate() == 0) state.SkipWithError("the update failed");
    update += threadSeconds() - start;
    start = threadSeconds();
    if (writeWithTheTool() == 0) state.SkipWithError("the tool failed");
    tool += threadSeconds() - start;
    start = threadSeconds();
    if (readAndWriteBackWithLibcups() == 0) state.SkipWithError("libcups failed");
    libcups += threadSeconds() - start;
  }
  using benchmark::Counter;
  state.counters["update_ms"] = Counter(update * 1000, Counter::kAvgIterations);
  state.counters["tool_ms"] = Counter(tool * 1000, Counter::kAvgIterations);
  state.counters["libcups_ms"] = Counter(libcups * 1000, Counter::kAvgIterations);
  state.counters["update_per_tool"] = tool > 0 ? update / tool : 0;
  state.counters["update_per_libcups"] = libcups > 0 ? update / libcups : 0;
}
BENCHMARK(BM_UpdateBesideBaselines)->Unit(benchmark::kMillisecond);

// The update's parts.
const PathCollection& mdxFiles() {
  static const PathCollection files =
      *scratch.manager->pathCollectionArrayWithMediaArray(&scratch.media, "mdx");
  return files;
}

void BM_PartReadThePPD(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(scratch.manager->ppdString());
}
BENCHMARK(BM_PartReadThePPD)->Unit(benchmark::kMillisecond);

void BM_PartMDXBlocks(benchmark::State& state) {
  const auto container = *scratch.manager->temporaryContainerPath();
  const auto installed = *scratch.manager->defaultMediaResourcePath();
  for (auto _ : state)
    benchmark::DoNotOptimize(scratch.manager->base64HostMediaInfoArrayWithMediaArray(
        &scratch.media, container, installed, nullptr, nullptr));
}
BENCHMARK(BM_PartMDXBlocks)->Unit(benchmark::kMillisecond);

void BM_PartMediaNamesOfEveryLanguage(benchmark::State& state) {
  const auto files = *scratch.manager->pathCollectionArrayWithMediaArray(&scratch.media, "mdn");
  std::vector<std::string> languages;
  for (const auto& entry : scratch.manager->supportPPDLocalizeDictionary())
    languages.push_back(entry.key);
  for (auto _ : state)
    benchmark::DoNotOptimize(scratch.manager->mdnDictionaryWithModelID(
        611, &languages, &scratch.media, &files, false, nullptr, nullptr));
}
BENCHMARK(BM_PartMediaNamesOfEveryLanguage)->Unit(benchmark::kMillisecond);

void BM_PartProfileListAndLines(benchmark::State& state) {
  const std::string text = *scratch.manager->ppdString();
  for (auto _ : state) {
    auto profiles = scratch.manager->iccProfileArrayWithmodelID(611, &mdxFiles(), nullptr, nullptr);
    std::string edited = text;
    scratch.manager->writeICCWithICCArray(&*profiles, &scratch.media, &edited, nullptr, nullptr);
  }
}
BENCHMARK(BM_PartProfileListAndLines)->Unit(benchmark::kMillisecond);

void BM_PartDefaultsAndConstraints(benchmark::State& state) {
  const std::string text = *scratch.manager->ppdString();
  for (auto _ : state) {
    std::string edited = text;
    scratch.manager->writeDefaultPrintQualityWithfileCollectionArray(&mdxFiles(), &edited, nullptr,
                                                                     nullptr);
    scratch.manager->writeDefaultResolutionWithfileCollectionArray(&mdxFiles(), &edited);
    benchmark::DoNotOptimize(
        scratch.manager->uiConstraintsStringWithmodelID(611, &mdxFiles(), nullptr, nullptr));
  }
}
BENCHMARK(BM_PartDefaultsAndConstraints)->Unit(benchmark::kMillisecond);

void BM_PartPresetsOfEveryLanguage(benchmark::State& state) {
  const std::string text = *scratch.manager->ppdString();
  for (auto _ : state) {
    std::string edited = text;
    scratch.manager->writePresetWithMediaArray(&scratch.media, &mdxFiles(), &edited);
  }
}
BENCHMARK(BM_PartPresetsOfEveryLanguage)->Unit(benchmark::kMillisecond);

}  // namespace
