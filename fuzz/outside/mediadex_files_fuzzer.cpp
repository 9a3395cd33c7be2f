// Mediadex's file readers: any bytes give a file or a refusal, never a
// crash, and a file that is read fits the records it fills. One source,
// three targets: the header (a property list or a printer's answer
// document), the media information and the media names.
#include <cstdint>
#include <cstdlib>

#include "mediadex/files.h"
#include "mediadex/mediadex.h"

namespace {

void check(bool fits) {
  if (!fits) std::abort();
}

template <class Entry>
void checkLevel(const std::optional<mediadex::Level<Entry>>& level, std::size_t capacity) {
  if (level) check(level->entries.size() <= capacity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
#if defined(MEDIADEX_FUZZ_POP)
  if (auto pop = mediadex::readPop(bytes, "fuzz")) {
    check(pop->media.size() <= kMDXMaxListedMedia && pop->modified.size() == 14);
    for (const auto& m : pop->media)
      check(m.tolmID.size() < kMDXKeywordSize && m.checksum.size() < kMDXChecksumSize);
  }
  // The Direct calls read the same bytes through a handle.
  MDXHandle h = MDXOpenForDirect();
  _tagMDXCommonInfo info{};
  (void)MDXGetCommonInfoDirect(h, &info, data, static_cast<long long>(size));
  _tagMDXAvailableMedia list{};
  if (MDXCreateAvailableMediaDirect(h, &list, data, static_cast<long long>(size), 0, 0))
    std::free(list.media);
  MDXClose(h);
#elif defined(MEDIADEX_FUZZ_MDX)
  if (auto mdx = mediadex::readMdx(bytes, "fuzz")) {
    check(mdx->unsupportedPaperSizes.size() <= kMDXMaxUnsupportedSizes);
    check(mdx->inputBins.values.size() <= kMDXMaxInputBins);
    checkLevel(mdx->colorModes, kMDXMaxTwoValues);
    for (const auto& c :
         mdx->colorModes ? mdx->colorModes->entries : decltype(mdx->colorModes->entries){}) {
      checkLevel(c.borderless, kMDXMaxTwoValues);
      if (!c.borderless) continue;
      for (const auto& b : c.borderless->entries) {
        checkLevel(b.purposes, kMDXMaxSixValues);
        if (!b.purposes) continue;
        for (const auto& p : b.purposes->entries) {
          checkLevel(p.qualities, kMDXMaxSixValues);
          check(!p.duplex || p.duplex->values.size() <= kMDXMaxDuplexValues);
          check(!p.cartridges || p.cartridges->values.size() <= kMDXMaxCartridges);
          check(p.hagakiModes.size() <= kMDXMaxHagakiModes);
          if (!p.qualities) continue;
          for (const auto& q : p.qualities->entries)
            check(q.resolutions.size() <= kMDXMaxResolutions &&
                  q.clearCoatModes.size() <= kMDXMaxSixValues &&
                  q.profile.size() < kMDXProfileNameSize && q.filterID.size() < kMDXFilterIDSize);
        }
      }
    }
  }
#elif defined(MEDIADEX_FUZZ_MDN)
  if (auto mdn = mediadex::readMdn(bytes, "fuzz")) {
    for (const auto& [code, name] : mdn->names) check(code.size() == 2);
  }
#endif
  return 0;
}
