// The media-database back end on the sample model 611: making an accessor
// and building its whole media tree, and one menu-link resolution on a new
// accessor (cold) and on one that has answered before (warm).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accessors/common_accessor_factory.h"
#include "mediadb/new_accessor.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInstall = fs::path(ACCESSORS_SOURCE_ROOT) / "data/install";
const fs::path kFolder =
    kInstall / "QKPrinter/Resources/Database/ZEPKLVS1000Pro.db/Contents/Resources";

// The names are passed on as raw pointers into entries, so the object has to stay where it was
// built: a copy's pointers would still refer to the first object's strings.
struct Files {
  std::vector<std::string> entries;
  std::vector<const char*> pointers;
  Files() {
    ::setenv("KELVO_INSTALL_DIR", kInstall.c_str(), 1);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kFolder)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".mdx" || ext == ".mdn") names.push_back(e.path().filename().string());
    }
    // Directory iteration has no specified order; sorting gives the factory the same sequence on
    // every run.
    std::sort(names.begin(), names.end());
    entries = {kFolder.string() + "/", "pop-header.pop"};
    entries.insert(entries.end(), names.begin(), names.end());
    // Taken only once entries is complete, since a later insertion could move the strings and
    // leave these pointers dangling.
    for (const std::string& s : entries) pointers.push_back(s.c_str());
  }
  std::unique_ptr<CommonAccessor> accessor() {
    return CommonAccessorFactory::newInstance(611, pointers.data(), pointers.size());
  }
};

Files& files() {
  static Files f;
  return f;
}

// Each lookup takes an id from the parent's list and returns the child's index, which selects the
// node to descend into. A negative result skips that branch and the walk goes on with the next id.
void buildWholeTree(NewAccessor& a) {
  for (std::size_t m = 0; m < a.mediaList().size(); ++m) {
    const int index = a.GetMDXMediaInfo(a.mediaList()[m].id);
    if (index < 0) continue;
    // mediaList() is read here as const, but the deeper lookups build children inside the node
    // they are given, so they need it writable.
    auto& media = const_cast<accessors::mediadb::MediaInfo&>(a.mediaList()[index]);
    for (std::int16_t c : media.list) {
      const int ci = a.GetMDXColorModeInfo(media, c);
      if (ci < 0) continue;
      auto& color = media.children[static_cast<std::size_t>(ci)];
      for (std::int16_t b : color.list) {
        const int bi = a.GetMDXBorderlessInfo(color, b);
        if (bi < 0) continue;
        auto& margin = color.children[static_cast<std::size_t>(bi)];
        for (std::int16_t p : margin.list) benchmark::DoNotOptimize(a.GetMDXPurposeInfo(margin, p));
      }
    }
  }
}

void BM_CreateWithFullMediaTree(benchmark::State& state) {
  for (auto _ : state) {
    auto accessor = files().accessor();
    buildWholeTree(dynamic_cast<NewAccessor&>(*accessor));
    benchmark::DoNotOptimize(accessor);
  }
}
BENCHMARK(BM_CreateWithFullMediaTree);

// The settings vector holds addresses of these locals, so it is valid only during this call; slots
// not assigned stay null. The result is the list's first element, its count. The static buffer
// keeps allocation out of all but the first call.
std::int16_t askQualities(CommonAccessor& accessor) {
  const std::int16_t media = 50, quality = 15, gray = 0, margin = 1, purpose = 1;
  accessors::SettingsVector settings{};
  settings[accessors::kSlotMediaType] = &media;
  settings[accessors::kSlotPrintQuality] = &quality;
  settings[accessors::kSlotGrayScale] = &gray;
  settings[accessors::kSlotMarginType] = &margin;
  settings[accessors::kSlotPrintPurpose] = &purpose;
  static std::vector<std::int16_t> list(accessors::kValueListElements);
  accessor.GetMenuLinkInfo(settings, -1, accessors::kItemPrintQuality, list.data());
  return list[0];
}

void BM_MenuLinkCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto accessor = files().accessor();
    state.ResumeTiming();
    benchmark::DoNotOptimize(askQualities(*accessor));
    state.PauseTiming();
    // Destroying the accessor while the clock is stopped leaves nothing to free at the end of the
    // scope, where timing runs again.
    accessor.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MenuLinkCold);

void BM_MenuLinkWarm(benchmark::State& state) {
  auto accessor = files().accessor();
  // This untimed query does the first-use work, so the loop measures repeat answers only.
  askQualities(*accessor);
  for (auto _ : state) benchmark::DoNotOptimize(askQualities(*accessor));
}
BENCHMARK(BM_MenuLinkWarm);

}  // namespace
