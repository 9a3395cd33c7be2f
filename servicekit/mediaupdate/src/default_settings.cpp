// The PPD's default print quality, quality slider, print mode and
// resolution, written to match the default media of the media database (an
// update) or a given media (a correction). A default keyword the PPD does
// not have is never added.
#include <cctype>

#include "operation_support.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

constexpr const char* kQualityKey = "*DefaultKLVQPrintQuality";
constexpr const char* kSliderKey = "*DefaultKLVQPQualitySlider";
constexpr const char* kPrintModeKey = "*DefaultKLVQPrintMode2";
constexpr const char* kResolutionKey = "*DefaultResolution";

// The quality slider's position of a quality; none for a quality without one.
std::optional<int> sliderPosition(std::int16_t quality) {
  // The slider runs against the quality in steps of five: quality 0 gives position 5, quality 20
  // gives position 1. A value between the steps, such as 7, has no position, and the slider line
  // then keeps its value.
  switch (quality) {
    case 0: return 5;
    case 5: return 4;
    case 10: return 3;
    case 15: return 2;
    case 20: return 1;
    default: return std::nullopt;
  }
}

// Writes the quality and slider lines of a known quality and the print-mode
// line of a print mode (-1: none), asking between them whether the job was
// cancelled; true when all three were written.
bool writeQualityLines(const ZEPMediaUpdateManager& manager, std::optional<std::int16_t> quality,
                       int printMode, std::string* text, const ZEPMediaUpdateReceiver* receiver,
                       bool* isStoped) {
  // A cancellation is noted in the stop flag; the defaults are still written.
  support::cancellationAsked(receiver, isStoped);
  // Both stay false when no quality is known, so the result is false even if the print mode is
  // written.
  bool qualityWritten = false, sliderWritten = false;
  if (quality) {
    qualityWritten = manager.zepEditDefaultKLVQPrintQualityWithDefaultQuality(*quality, text);
    sliderWritten = manager.zepEditDefaultKLVQPQualitySliderWithDefaultQuality(*quality, text);
  }
  support::cancellationAsked(receiver, isStoped);
  // With -1 the writer is not called at all and the print-mode line keeps its value.
  const bool modeWritten =
      printMode != -1 && manager.zepEditDefaultKLVQPrintMode2WithDefaultQuality(printMode, text);
  return qualityWritten && sliderWritten && modeWritten;
}

}  // namespace

// Compares before writing: a value that already matches counts as success and leaves the text
// untouched.
bool ZEPMediaUpdateManager::zepEditDefaultKLVQPrintQualityWithDefaultQuality(
    std::int16_t quality, std::string* text) const {
  if (text == nullptr) return false;
  if (zepDefaultValueWithPPDKey(kQualityKey, text) == quality) return true;
  return storeIntegerValueWithPPDString(text, kQualityKey, NextKey{}, quality);
}

// The PPD holds the slider's position, not the quality, so the translated number is both compared
// and written. For quality 10 that is 3.
bool ZEPMediaUpdateManager::zepEditDefaultKLVQPQualitySliderWithDefaultQuality(
    std::int16_t quality, std::string* text) const {
  const auto position = sliderPosition(quality);
  if (text == nullptr || !position) return false;
  if (zepDefaultValueWithPPDKey(kSliderKey, text) == *position) return true;
  return storeIntegerValueWithPPDString(text, kSliderKey, NextKey{}, *position);
}

bool ZEPMediaUpdateManager::zepEditDefaultKLVQPrintMode2WithDefaultQuality(
    int printMode, std::string* text) const {
  const auto lines = zepFindLineArrayWithPPDString(text, kPrintModeKey);
  if (!lines) return false;
  // The colon and the space belong to the search text. A first line that lacks either is not
  // recognised, and the function gives up without a change.
  const std::string withColon = std::string(kPrintModeKey) + ": ";
  const std::size_t at = lines->front().find(withColon);
  if (at == std::string::npos) return false;
  const long current = text::leadingInteger(std::string_view(lines->front()).substr(at + withColon.size()));
  // The number read is cut to 16 bits before it is compared, so 65538 in the PPD would count as 2.
  if (static_cast<std::int16_t>(current) == printMode) return true;
  return storeIntegerValueWithPPDString(text, kPrintModeKey, NextKey{}, printMode);
}

// Writes the one number for both directions, so 600 gives "*DefaultResolution: 600x600dpi". A PPD
// without the keyword is left as it is.
bool ZEPMediaUpdateManager::zepEditDefaultResolutionWithDefaultResolution(
    std::int16_t resolution, std::string* text) const {
  const auto lines = zepFindLineArrayWithPPDString(text, kResolutionKey);
  if (!lines) return false;
  // A negative resolution would become a huge number in this conversion. Both callers in this file
  // test for that first.
  const auto value = static_cast<unsigned long>(resolution);
  const std::string line = text::format("%s: %lux%ludpi\n", kResolutionKey, value, value);
  // The whole line is compared, newline included, but case does not matter: "600X600DPI" is
  // accepted as it stands, while "600x1200dpi" is replaced.
  if (text::equalIgnoringCase(lines->front(), line)) return true;
  return zepReplaceLinesWithkeyWords(kResolutionKey, std::nullopt, line, text);
}

// Takes the defaults from an accessor over the given files. Without files or an accessor the
// quality stays unset and the print mode stays -1; the shared writer still runs, so a cancellation
// is noticed, but it changes nothing and answers false.
bool ZEPMediaUpdateManager::writeDefaultPrintQualityWithfileCollectionArray(
    const PathCollection* pathCollection, std::string* text, const ZEPMediaUpdateReceiver* receiver,
    bool* isStoped) const {
  std::optional<std::int16_t> quality;
  int printMode = -1;
  if (pathCollection != nullptr) {
    support::FileList files(*pathCollection);
    if (auto accessor = makers_.capabilityForFiles(zep_modelID(), files.data(), files.size())) {
      std::int16_t value = 0;
      // An error here leaves only the quality unset. The print mode is worked out separately and
      // may still be written.
      if (accessor->GetDefaultValue(accessors::kItemPrintQuality, &value) == 0) quality = value;
      printMode = defaultMappedPrintQualityWithCommonAccessor(accessor.get());
    }
  }
  return writeQualityLines(*this, quality, printMode, text, receiver, isStoped);
}

bool ZEPMediaUpdateManager::writeDefaultResolutionWithfileCollectionArray(
    const PathCollection* pathCollection, std::string* text) const {
  if (pathCollection == nullptr) return false;
  // Declared before the accessor, which is given only its pointer and size, so the list outlives
  // it.
  support::FileList files(*pathCollection);
  auto accessor = makers_.capabilityForFiles(zep_modelID(), files.data(), files.size());
  // Starts at -1 so that a call that reports success without storing a value still fails the range
  // test at the end.
  std::int16_t resolution = -1;
  if (!accessor || accessor->GetDefaultValue(accessors::kItemResolutionY, &resolution) != 0)
    return false;
  accessor.reset();
  return resolution >= 0 && zepEditDefaultResolutionWithDefaultResolution(resolution, text);
}

// Asks for the defaults that go with one media instead of the database's general ones. The media
// ID is put into its settings slot, and the lookup then leads from the media type to the print
// quality. The two nulls passed to the shared writer mean that there is no receiver to ask and no
// stop flag to set.
bool ZEPMediaUpdateManager::writeDefaultPrintQualityWithPPDFile(ppd_file_t* ppd,
                                                                std::int16_t mediaID,
                                                                std::string* text) const {
  if (text == nullptr) return false;
  auto accessor = makers_.capabilityForPPD(zep_modelID(), ppd);
  if (!accessor) return false;
  const int printMode = defaultMappedPrintQualityWithCommonAccessor(accessor.get(), mediaID);
  support::MenuSettings settings;
  settings.set(accessors::kSlotMediaType, mediaID);
  std::int16_t value = 0;
  std::optional<std::int16_t> quality;
  if (accessor->GetMenuLinkInfoDefault(settings.vector(), accessors::kItemMediaType,
                                       accessors::kItemPrintQuality, &value) == 0)
    quality = value;
  accessor.reset();
  return writeQualityLines(*this, quality, printMode, text, nullptr, nullptr);
}

// The same lookup as for the quality, aimed at the resolution. An error ends the function at once,
// because there is no second value that could still be written.
bool ZEPMediaUpdateManager::writeDefaultResolutionWithPPDFile(ppd_file_t* ppd,
                                                              std::int16_t mediaID,
                                                              std::string* text) const {
  if (text == nullptr) return false;
  auto accessor = makers_.capabilityForPPD(zep_modelID(), ppd);
  if (!accessor) return false;
  support::MenuSettings settings;
  settings.set(accessors::kSlotMediaType, mediaID);
  std::int16_t resolution = -1;
  if (accessor->GetMenuLinkInfoDefault(settings.vector(), accessors::kItemMediaType,
                                       accessors::kItemResolutionY, &resolution) != 0)
    return false;
  accessor.reset();
  return resolution >= 0 && zepEditDefaultResolutionWithDefaultResolution(resolution, text);
}

}  // namespace servicekit
