// The queue's media lists for printing and head alignment, and the names of
// media in the queue's PPD.
#include "servicekit/commandjob/media_lists.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "accessors/capacities.h"
#include "accessors/common_accessor_factory.h"
#include "accessors/items.h"
#include "accessors/pop_header_accessor_factory.h"
#include "printercore/media_ids.h"
#include "printercore/ppd.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"

namespace servicekit {
namespace {

// Media element that says whether a media serves head alignment.
constexpr std::int16_t kHeadAlignmentMediaElement = 1006;

// Finds text in s from `from` on, without regard to case.
std::size_t findCaseless(std::string_view s, std::string_view text, std::size_t from = 0) {
  // An empty search text counts as not found instead of matching at `from`.
  if (text.empty() || s.size() < text.size()) return std::string_view::npos;
  // The bound keeps each comparison inside s, which need not end in a null character; a `from`
  // past the end gives npos.
  for (std::size_t at = from; at + text.size() <= s.size(); ++at) {
    if (::strncasecmp(s.data() + at, text.data(), text.size()) == 0) return at;
  }
  return std::string_view::npos;
}

// The text from `start` to the next ":"; none when there is no ":".
Text nameUpTo(std::string_view s, std::size_t start) {
  const std::size_t colon = s.find(':', start);
  if (colon == std::string_view::npos) return std::nullopt;
  return std::string(s.substr(start, colon - start));
}

// What both lists start from: the queue's PPD (its text and the open file)
// and the PPD language code of the language asked for.
struct QueueMedia {
  std::shared_ptr<ZEPMediaUpdateManager> manager;
  std::optional<std::string> ppdText;
  platform::ppd::File ppd;
  // Left unset when no language was asked for or the PPD's dictionary has no text code for it;
  // nameOf then treats it as English.
  Text languageCode;

  static std::optional<QueueMedia> open(std::int16_t modelID, const Text& queue,
                                        const Text& language) {
    QueueMedia media;
    const auto path = ZEPMediaUpdateManager::ppdResolveLinkPathWithQueName(queue);
    media.manager = ZEPMediaUpdateManager::initWithQueName(queue, modelID, path);
    // Without a manager there is no PPD text or language dictionary to read, so the open fails as
    // a whole, just as it does when the PPD file cannot be opened.
    if (!media.manager) return std::nullopt;
    const platform::Dictionary languages = media.manager->supportPPDLocalizeDictionary();
    media.ppdText = media.manager->ppdString();
    media.ppd = platform::ppd::open(path ? path->c_str() : nullptr);
    if (!media.ppd) return std::nullopt;
    if (language) {
      if (const platform::Value* code = languages.find(*language); code && code->isString())
        media.languageCode = code->stringValue();
    }
    return media;
  }

  // The name rule: translated for a language other than English.
  Text nameOf(std::uint32_t mediaID) const {
    const std::string code = languageCode.value_or("en");
    const std::string* text = ppdText ? &*ppdText : nullptr;
    // There is no fallback to English: when the PPD lacks the translated entry, the result is
    // empty and the callers leave the name out of their item.
    if (::strcasecmp(code.c_str(), "en") != 0)
      return zepLocalizedMediaNameWithMediaID(mediaID, languageCode, text);
    return zepDefaultMediaNameWithMediaID(mediaID, text);
  }
};

// A header's TOLM list: names with their 32-bit and 16-bit IDs.
struct TOLMList {
  // The three arrays run in parallel and are used from index 1, hence one element more than the
  // capacity. Slot 0 of ids16 carries the number of entries.
  std::vector<accessors::ListName> names =
      std::vector<accessors::ListName>(accessors::kTOLMListCapacity + 1);
  std::vector<unsigned int> ids32 = std::vector<unsigned int>(accessors::kTOLMListCapacity + 1);
  std::vector<std::int16_t> ids16 = std::vector<std::int16_t>(accessors::kTOLMListCapacity + 1);
  int count = 0;

  bool read(POPHeaderAccessorBase* header) {
    if (header == nullptr || header->GetTOLMIDList(names.data(), ids32.data(), ids16.data()) != 0)
      return false;
    // The reported count is limited to the arrays' capacity, so loops from 1 to count stay within
    // them. A negative count becomes 0, an empty list.
    count = std::clamp<int>(ids16[0], 0, static_cast<int>(accessors::kTOLMListCapacity));
    // Each name is cut at its last byte, because later code reads it as a null-terminated string.
    for (int i = 0; i <= count; ++i) names[i][accessors::kListNameSize - 1] = '\0';
    return true;
  }
};

}  // namespace

// Looks only between the opening and closing lines of the media type option, so an entry elsewhere
// in the PPD does not count. For ID 12, an option "*KLVQMediaType 12/Plain: ..." gives "Plain". A
// missing block, option or colon gives no name.
Text zepDefaultMediaNameWithMediaID(std::uint32_t mediaID, const std::string* ppdString) {
  if (ppdString == nullptr) return std::nullopt;
  const std::string_view text = *ppdString;
  static constexpr std::string_view kOpen = "*OpenUI *KLVQMediaType/Media Type: PickOne";
  static constexpr std::string_view kClose = "*CloseUI: *KLVQMediaType";
  const std::size_t open = findCaseless(text, kOpen);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = findCaseless(text, kClose, open + kOpen.size());
  if (close == std::string_view::npos) return std::nullopt;
  // The space before the number and the slash after it make the match exact: ID 12 finds neither
  // "112/" nor "123/".
  const std::string choice = "*KLVQMediaType " + std::to_string(mediaID) + "/";
  // Cutting the text at the closing line also confines the search for the colon, so a name cannot
  // run on past the block.
  const std::string_view options = text.substr(0, close);
  const std::size_t at = findCaseless(options, choice, open + kOpen.size());
  if (at == std::string_view::npos) return std::nullopt;
  return nameUpTo(options, at + choice.size());
}

// Searches the whole PPD text, since the language prefix already sets these entries apart. With
// language "de" and ID 12 it looks for "*de.KLVQMediaType 12/" and returns what follows up to the
// colon.
Text zepLocalizedMediaNameWithMediaID(std::uint32_t mediaID, const Text& ppdLanguage,
                                      const std::string* ppdString) {
  if (!ppdLanguage || ppdString == nullptr) return std::nullopt;
  const std::string choice = "*" + *ppdLanguage + ".KLVQMediaType " + std::to_string(mediaID) + "/";
  const std::size_t at = findCaseless(*ppdString, choice);
  if (at == std::string::npos) return std::nullopt;
  return nameUpTo(*ppdString, at + choice.size());
}

// The PPD's module type picks the source of the IDs: 2 reads the header's TOLM list, 1 asks the
// accessor for its available media types. Both fill the same entries, so naming and output are
// shared below.
platform::Value supportMediaArrayWithLanguage(std::int16_t modelID, const Text& queue,
                                              const Text& language) {
  auto media = QueueMedia::open(modelID, queue, language);
  if (!media) return {};
  long moduleType = 0;
  if (!VQUtilsGetLongValueSettingsWithPPD(media->ppd.get(), "KLVQParamModuleType", &moduleType))
    return {};

  struct Entry {
    std::uint32_t id32;
    std::int16_t id16;
    std::string tolmID;
  };
  std::vector<Entry> entries;
  if (moduleType == 2) {
    auto header = POPHeaderAccessorFactory::POPHeaderAccessorInstance(media->ppd.get());
    TOLMList list;
    if (!list.read(header.get())) return {};
    for (int i = 1; i <= list.count; ++i)
      entries.push_back({list.ids32[i], list.ids16[i], list.names[i]});
  } else if (moduleType == 1) {
    auto accessor = CommonAccessorFactory::newInstance(modelID, media->ppd.get());
    std::vector<std::int16_t> values(accessors::kValueListElements, 0);
    if (!accessor ||
        accessor->GetAvailableValues(accessors::kItemMediaType, values.data(), nullptr) != 0)
      return {};
    // Element 0 holds the count and the values follow from 1.
    const int count = std::clamp<int>(values[0], 0, accessors::kValueListCapacity);
    // The 32-bit IDs are the 16-bit ones widened with their sign; this
    // back end has no TOLM IDs, and the entries say so with an empty one.
    for (int i = 1; i <= count; ++i)
      entries.push_back({static_cast<std::uint32_t>(static_cast<std::int32_t>(values[i])),
                         values[i], std::string()});
  }
  // Another module type adds no entries and ends here too, so callers get a null value rather than
  // an empty array.
  if (entries.empty()) return {};

  platform::Array result;
  for (const Entry& entry : entries) {
    // For module type 1, a 16-bit ID of -2 appears here as MediaID32 4294967294, and that is also
    // the number nameOf searches for.
    platform::Dictionary item{{"MediaID32", entry.id32}, {"MediaID16", entry.id16}};
    if (const Text name = media->nameOf(entry.id32)) item.set("DMMEDIA", *name);
    if (moduleType == 2) item.set("TOLMID", entry.tolmID);
    result.emplace_back(std::move(item));
  }
  return result;
}

// Walks the header's TOLM list and keeps the media whose head alignment element reads 1. It needs
// both the header and the accessor, whatever the module type, and returns null when no media
// remains.
platform::Value supportHeadAlignmentMediaArrayWithLanguage(std::int16_t modelID, const Text& queue,
                                                           const Text& language) {
  auto media = QueueMedia::open(modelID, queue, language);
  if (!media) return {};
  auto header = POPHeaderAccessorFactory::POPHeaderAccessorInstance(media->ppd.get());
  auto accessor = CommonAccessorFactory::newInstance(modelID, media->ppd.get());
  if (!header || !accessor) return {};
  TOLMList list;
  if (!list.read(header.get()) || list.count < 1) return {};

  platform::Array result;
  for (int i = 1; i <= list.count; ++i) {
    std::int16_t element = 0;
    // A media whose element cannot be read is skipped like one that does not serve head alignment;
    // the rest of the list still counts.
    if (accessor->GetMediaElement(list.ids16[i], kHeadAlignmentMediaElement, &element) != 0 ||
        element != 1)
      continue;
    // This number serves both the name and the feeder lookup. The 16-bit ID is widened without its
    // sign here, so -2 becomes 65534, unlike the sign-keeping widening in
    // supportMediaArrayWithLanguage.
    const std::uint32_t number = ZEPUtilsIsComComMedia(list.names[i])
                                     ? static_cast<std::uint16_t>(list.ids16[i])
                                     : list.ids32[i];
    platform::Dictionary item;
    if (const Text name = media->nameOf(number))
      item.set("ZEPUtilityHeadAlignmentMediaName", *name);
    item.set("ZEPUtilityHeadAlignmentMediaTolmID", std::string(list.names[i]));
    const platform::Value feeders = zepFeederArrayWithMediaID(modelID, queue, number);
    // The feeder key is left out when the lookup fails or finds no supply, so readers must expect
    // it to be missing.
    if (!feeders.isNull()) item.set("ZEPUtilityHeadAlignmentMediaFeeder", feeders);
    result.emplace_back(std::move(item));
  }
  if (result.empty()) return {};
  return result;
}

// Opens the queue's PPD anew on each call, so it works without a QueueMedia, at the cost of one
// open per media in the head alignment list.
platform::Value zepFeederArrayWithMediaID(std::int16_t modelID, const Text& queue,
                                          std::uint32_t mediaID) {
  const auto path = ZEPMediaUpdateManager::ppdResolveLinkPathWithQueName(queue);
  platform::ppd::File ppd = platform::ppd::open(path ? path->c_str() : nullptr);
  if (!ppd) return {};
  auto accessor = CommonAccessorFactory::newInstance(modelID, ppd.get());
  if (!accessor) return {};
  // The accessor takes 16-bit media types, so the upper half of the ID is dropped: 65534 becomes
  // -2 again.
  const std::int16_t mediaType = static_cast<std::int16_t>(mediaID);
  accessors::SettingsVector settings{};
  // The settings hold a pointer to mediaType, which therefore has to stay alive until
  // GetMenuLinkInfo returns.
  settings[accessors::kSlotMediaType] = &mediaType;
  std::vector<std::int16_t> supplies(accessors::kValueListElements, 0);
  if (accessor->GetMenuLinkInfo(settings, 1, accessors::kItemMediaSupply, supplies.data()) != 0)
    return {};
  const int count = std::clamp<int>(supplies[0], 0, accessors::kValueListCapacity);
  if (count == 0) return {};
  platform::Array result;
  for (int i = 1; i <= count; ++i) result.emplace_back(supplies[i]);
  return result;
}

// With no PPD no accessor is created, and paperTypeOfSupply answers 2, the sheet kind.
int zepPaperTypeWithInputBinID(std::int16_t modelID, std::int16_t supply, ppd_file_t* ppd) {
  if (ppd == nullptr) return paperTypeOfSupply(nullptr, supply);
  auto accessor = CommonAccessorFactory::newInstance(modelID, ppd);
  return paperTypeOfSupply(accessor.get(), supply);
}

// Sheet is the answer whenever the roll supplies cannot be read, so a result of 2 does not prove
// that the supply was looked up.
int paperTypeOfSupply(CommonAccessor* accessor, std::int16_t supply) {
  constexpr int kRollSupply = 1;
  constexpr int kSheetSupply = 2;
  if (accessor == nullptr) return kSheetSupply;
  std::vector<std::int16_t> rolls(accessors::kValueListElements, 0);
  if (accessor->GetAvailableValues(accessors::kItemRollSupplies, rolls.data(), nullptr) != 0)
    return kSheetSupply;
  const int count = std::clamp<int>(rolls[0], 0, accessors::kValueListCapacity);
  // The search skips the count in element 0 and stops after the counted values, because the rest
  // of the buffer is zeros. With rolls {2, 8, 9, 0, ...}, supply 9 gives 1, while supplies 2 and 0
  // give 2.
  const bool roll =
      std::find(rolls.begin() + 1, rolls.begin() + 1 + count, supply) != rolls.begin() + 1 + count;
  return roll ? kRollSupply : kSheetSupply;
}

}  // namespace servicekit
