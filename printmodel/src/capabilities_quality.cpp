// Quality, colour and media-element queries.
#include "accessors/capacities.h"
#include "printmodel/print_capabilities.h"

using printmodel::Number;
using printmodel::NumberList;

namespace {

// Doubles as the starting value of each position in threeMapPrintQuality, so an answer of 30
// counts as no answer and the search goes on.
constexpr std::int16_t kNoQuality = 30;
constexpr std::int64_t kCustomMedia = 200;
constexpr std::uint64_t kMonoBitmapAllowed = 2;

// Puts the settings' print quality back when a query that tries qualities ends.
class QualityRestorer {
 public:
  // Saves the quality on construction. Null settings are accepted: a null Number is saved, and
  // set() and the destructor then do nothing.
  explicit QualityRestorer(ZEPPrintSettings2* settings)
      : settings_(settings), saved_(settings ? settings->printQuality() : Number()) {}
  // Runs on every way out of the enclosing scope, so a caller may return from the middle of its
  // search and still leave the settings as it found them.
  ~QualityRestorer() {
    if (settings_ != nullptr) settings_->setPrintQuality(saved_);
  }
  void set(const Number& quality) const {
    if (settings_ != nullptr) settings_->setPrintQuality(quality);
  }

 private:
  ZEPPrintSettings2* settings_;
  Number saved_;
};

}  // namespace

// Returns one quality for each of items 29, 30 and 31, in that order. For each item it writes the
// offered qualities into the shared settings one by one and keeps the first whose answer is not
// 30. The method is const, yet the settings do change while it runs. Without a quality list the
// result is 30, 30, 30.
std::vector<Number> ZEPPrintCapabilities2::threeMapPrintQuality() const {
  const NumberList qualities = getCapabilitiesListFromCommonAccessor(35, 3, std::nullopt);
  const QualityRestorer restorer(printSettings_.get());
  std::vector<Number> positions;
  for (std::int16_t item = 29; item <= 31; ++item) {
    Number value(kNoQuality);
    if (qualities) {
      for (const auto& quality : *qualities) {
        restorer.set(quality);
        const Number answer = getCapabilityValueFromCommonAccessor(-1, item);
        // A null answer becomes 0, which differs from 30, so it ends the search for this item with
        // the value 0.
        const std::int64_t mapped = answer.isNull() ? 0 : answer.intValue();
        if (mapped != kNoQuality) {
          value = Number(static_cast<std::int16_t>(mapped));
          break;
        }
      }
    }
    positions.push_back(value);
  }
  return positions;
}

// The result is a position counted from 1, with 0 for no settings, no quality or no match. With
// quality 10 and positions 30, 10, 5 it returns 2. When positions repeat a value, the first one
// wins.
int ZEPPrintCapabilities2::createThreePosiPrintQuality() const {
  if (printSettings_ == nullptr || printSettings_->printQuality().isNull()) return 0;
  const Number quality = printSettings_->printQuality();
  const auto positions = threeMapPrintQuality();
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (positions[i].intValue() == quality.intValue()) return static_cast<int>(i + 1);
  }
  return 0;
}

// Only value 5 on media 200 is remapped; anything else comes back unchanged.
Number ZEPPrintCapabilities2::defThreeMapPrintQualityFromCurrentMediaType(
    const Number& value) const {
  if (printSettings_ == nullptr || printSettings_->mediaType().intValue() != kCustomMedia ||
      value.intValue() != 5) {
    return value;
  }
  const QualityRestorer restorer(printSettings_.get());
  // The probes below answer for the quality held in the settings, so the accessor's own value for
  // 35, 3 has to be in place before the loop.
  restorer.set(getCapabilityValueFromCommonAccessor(35, 3));
  for (std::int16_t item = 29; item <= 31; ++item) {
    const Number answer = getCapabilityValueFromCommonAccessor(-1, item);
    // Turns the item into a position from 1 to 3: item 29 gives 1, item 30 gives 2 and item 31
    // gives 3.
    if (answer.intValue() != kNoQuality) return Number(item - 28);
  }
  return value;
}

// The order is a contract: profileName and profileType pass v[0] to v[8] by position, so moving an
// entry here hands the accessor the wrong setting without any compile error, as all nine share one
// type.
std::array<std::int16_t, 9> ZEPPrintCapabilities2::profileQueryValues() const {
  return {current16bitMediaType(),
          settingOr(&ZEPPrintSettings2::printQuality, "KLVQPrintQuality"),
          halftoneForQueries(),
          settingOr(&ZEPPrintSettings2::cartridge, "KLVQCartridge"),
          settingOr(&ZEPPrintSettings2::grayScale, "KLVQGrayScale"),
          settingOr(&ZEPPrintSettings2::marginType, "KLVQMarginType"),
          setting(&ZEPPrintSettings2::specialMode),
          settingOr(&ZEPPrintSettings2::duplexPrinting, "KLVQDuplexPrinting"),
          settingOr(&ZEPPrintSettings2::printPurpose, "KLVQPrintPurpose")};
}

std::optional<std::string> ZEPPrintCapabilities2::profileName(const Number&) const {
  if (base_ == nullptr) return std::nullopt;
  // The accessor takes addresses, so each query works on its own local array and the settings stay
  // out of its reach.
  auto v = profileQueryValues();
  char name[accessors::kProfileNameBufferSize] = {};
  if (base_->GetProfileInfoC(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                             printmodel::shortValue(modelID()), name) != 0) {
    return std::nullopt;
  }
  // The accessor writes a terminated name into its 128 bytes; the last byte
  // is forced to end it all the same.
  name[sizeof name - 1] = '\0';
  return std::string(name);
}

Number ZEPPrintCapabilities2::profileType(const Number&) const {
  if (base_ == nullptr) return {};
  auto v = profileQueryValues();
  std::int16_t type = -1;
  if (base_->GetProfileType(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                            printmodel::shortValue(modelID()), &type) != 0) {
    return {};
  }
  return Number(type);
}

// A missing name is still passed on, as nullopt, so zepPrintInfo_ decides which ID stands for it.
Number ZEPPrintCapabilities2::profileID(const Number& unused) const {
  const auto name = profileName(unused);
  if (!name) return zepPrintInfo_->profileIDWithName(std::nullopt);
  return zepPrintInfo_->profileIDWithName(*name);
}

bool ZEPPrintCapabilities2::isCurrentPurposeMonoBitmapSupported(const Number& mediaType,
                                                                const Number& grayScale,
                                                                const Number& marginType,
                                                                const Number& printPurpose) const {
  if (base_ == nullptr) return false;
  unsigned long long flags = 0;
  if (base_->GetPrintPurposeOperationFlag(
          convertMediaIDFromNumberToShort(mediaType), printmodel::shortValue(grayScale),
          printmodel::shortValue(marginType), printmodel::shortValue(printPurpose), &flags) != 0) {
    return false;
  }
  // Tests a single bit and ignores the others: flags 6 holds bit value 2 and gives true, flags 5
  // does not and gives false.
  return (flags & kMonoBitmapAllowed) != 0;
}

bool ZEPPrintCapabilities2::isCurrentPurposeMonoBitmapSupported() const {
  // Without settings the query still runs, with four null Numbers, rather than answering false at
  // once.
  if (printSettings_ == nullptr) return isCurrentPurposeMonoBitmapSupported({}, {}, {}, {});
  return isCurrentPurposeMonoBitmapSupported(
      printSettings_->mediaType(), printSettings_->grayScale(), printSettings_->marginType(),
      printSettings_->printPurpose());
}

std::vector<Number> ZEPPrintCapabilities2::getAvailableColorMode() const {
  std::vector<Number> modes;
  const NumberList grays = getCapabilitiesListFromCommonAccessor(1, 21, std::nullopt);
  if (!grays) return modes;
  modes = *grays;
  const Number media = printSettings_ ? printSettings_->mediaType() : Number();
  const Number margin = printSettings_ ? printSettings_->marginType() : Number();
  const Number purpose = printSettings_ ? printSettings_->printPurpose() : Number();
  for (const auto& gray : *grays) {
    // One gray value that allows the mono bitmap is enough. The break keeps mode 3 from being
    // added twice: grays 0 and 1 yield 0, 1, 3 even if both allow it. The loop walks grays, not
    // modes, so the append cannot invalidate its iterators.
    if (isCurrentPurposeMonoBitmapSupported(media, gray, margin, purpose)) {
      modes.emplace_back(std::int16_t{3});
      break;
    }
  }
  return modes;
}

// setting() gives 0 without settings, so this is then true, while isVisibleFluorescenceSpot is
// false because it needs purpose 4.
bool ZEPPrintCapabilities2::isVisibleIntent() const {
  return setting(&ZEPPrintSettings2::grayScale) == 0 &&
         setting(&ZEPPrintSettings2::printPurpose) != 3;
}

bool ZEPPrintCapabilities2::isVisibleFluorescenceSpot() const {
  return setting(&ZEPPrintSettings2::printPurpose) == 4 &&
         setting(&ZEPPrintSettings2::grayScale) == 0;
}

Number ZEPPrintCapabilities2::getMediaCategoryID(const Number& mediaType) const {
  if (base_ == nullptr) return {};
  std::int16_t value = -1;
  if (base_->GetMediaElement(convertMediaIDFromNumberToShort(mediaType), 1002, &value) != 0) {
    return {};
  }
  return Number(value);
}

bool ZEPPrintCapabilities2::isDefaultMirrorImageMedia(const Number& mediaType) const {
  if (base_ == nullptr) return false;
  std::int16_t value = -1;
  return base_->GetMediaElement(convertMediaIDFromNumberToShort(mediaType), 1010, &value) == 0 &&
         value == 1;
}

Number ZEPPrintCapabilities2::getMediaMarginType(const Number& mediaType) const {
  if (base_ == nullptr) return Number(0);
  const std::int16_t media = convertMediaIDFromNumberToShort(mediaType);
  std::int16_t a = -1, b = -1, c = -1;
  const int statusA = base_->GetMediaElement(media, 1003, &a);
  const int statusB = base_->GetMediaElement(media, 1004, &b);
  const int statusC = base_->GetMediaElement(media, 1007, &c);
  // One successful query is enough to go on. A failed one normally leaves its variable at -1,
  // which matches none of the tests below.
  if (statusA != 0 && statusB != 0 && statusC != 0) return Number(0);
  // The order of the tests sets the priority. Elements 1003 and 1004 together give 1, and 1003
  // without 1004 gives 35. Otherwise 1007 comes before 1004, so a=0, b=1, c=1 gives 25, not 30.
  if (a == 1 && b == 1) return Number(1);
  if (a == 1) return Number(35);
  if (c == 1) return Number(25);
  if (b == 1) return Number(30);
  return Number(0);
}

Number ZEPPrintCapabilities2::popHeaderTime() const {
  if (popheaderbase_ == nullptr) return {};
  long long date = 0;
  if (popheaderbase_->GetModifiedDate(&date) != 0) return {};
  return Number(static_cast<std::int64_t>(date));
}
