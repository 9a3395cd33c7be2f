// The query entry points: the header, one media's information and names, and
// the selection tree (media, colour mode, borderless, print purpose).
//
// The readers refused every file whose lists exceed their records, so the
// copies below fit; each still copies at most the record's capacity.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "database.h"

namespace {

using mediadex::Selection;
using mediadex::SelectionLevel;

// The array size N is deduced from the field, so the limit cannot drift from the record. At most N
// - 1 characters are copied and a terminator is written in every case: a 4-byte field given "abcd"
// ends up holding "abc". Bytes behind the terminator keep what the caller had there.
template <std::size_t N>
void copyText(char (&into)[N], const std::string& text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(into, text.data(), n);
  into[n] = '\0';
}

// The count stored is the number actually copied, never the length of the source, so a caller
// looping to count stays inside the array. The array is passed separately because that lets the
// compiler deduce N from it. Elements behind count are left as they were.
template <class Record, std::size_t N>
void copyChoices(Record* record, std::int32_t defaultValue, const std::vector<std::int32_t>& values,
                 std::int32_t (&into)[N]) {
  record->defaultValue = defaultValue;
  record->count = std::min(values.size(), N);
  std::copy_n(values.begin(), record->count, into);
}

// For records that have a list but no default value. The caller stores the returned number as its
// count, so list and count agree even when the source was cut to N.
template <std::size_t N>
std::uint64_t copyValues(const std::vector<std::int32_t>& values, std::int32_t (&into)[N]) {
  const std::size_t n = std::min(values.size(), N);
  std::copy_n(values.begin(), n, into);
  return n;
}

// Flattens a level of the tree to the ids of its entries. The result keeps two cases apart: an
// absent level returns 0 and leaves the record untouched, while a level that is present but empty
// returns 1 with count 0 and its default value.
template <class Entry, class Record>
BOOL8 copyLevel(const std::optional<mediadex::Level<Entry>>& level, Record* record) {
  if (!level || record == nullptr) return 0;
  std::vector<std::int32_t> ids;
  for (const Entry& e : level->entries) ids.push_back(e.id);
  copyChoices(record, level->defaultValue, ids, record->values);
  return 1;
}

// The header a call reads: the handle's own, or the image's for Direct calls.
const mediadex::Pop* headerOf(MDXHandle handle) {
  // The pointer refers to the header held inside the handle's content, so it may be used only
  // while that content lives. A handle opened without a header gives null, which the helpers below
  // turn into a 0 answer.
  return handle != nullptr && handle->content->pop ? &*handle->content->pop : nullptr;
}

// The array handed out belongs to the caller, who gives it back with std::free. The list is
// written only after the allocation has succeeded, so a 0 answer leaves it unchanged.
BOOL8 availableMedia(const mediadex::Pop* pop, _tagMDXAvailableMedia* list) {
  if (pop == nullptr || list == nullptr) return 0;
  char(*media)[kMDXKeywordSize] = nullptr;
  // calloc may return null for a size of zero, which would look like a failed allocation. An empty
  // header therefore skips it and answers 1 with count 0 and a null array.
  if (!pop->media.empty()) {
    // All keywords lie in one block of rows of kMDXKeywordSize bytes, so a single free releases
    // everything.
    media = static_cast<char(*)[kMDXKeywordSize]>(std::calloc(pop->media.size(), kMDXKeywordSize));
    if (media == nullptr) return 0;
    for (std::size_t i = 0; i < pop->media.size(); ++i) copyText(media[i], pop->media[i].tolmID);
  }
  list->version = 1;
  list->count = pop->media.size();
  list->media = media;
  return 1;
}

// Both the plain and the Direct call end here, so the two fill the record by the same rules.
BOOL8 commonInfo(const mediadex::Pop* pop, _tagMDXCommonInfo* info) {
  if (pop == nullptr || info == nullptr) return 0;
  info->version = 1;
  info->listedMedia = static_cast<std::uint32_t>(pop->media.size());
  info->modelID = static_cast<std::int16_t>(pop->modelID);
  copyText(info->modifiedDate, pop->modified);
  // A header without a media area leaves the caller's value alone, so a caller can preset a value
  // such as -2 and see whether it was replaced.
  if (pop->mediaArea) info->mediaArea = *pop->mediaArea;
  return 1;
}

// Walks the header's media in order and stops at the first match. The header alone is consulted,
// so media that have files but are not listed there are not found.
BOOL8 mediaInfoHeader(const mediadex::Pop* pop, const char* keyword,
                      _tagMDXMediaInfoHeader* header) {
  if (pop == nullptr || keyword == nullptr || header == nullptr) return 0;
  for (std::size_t i = 0; i < pop->media.size(); ++i) {
    if (!mediadex::sameKeyword(pop->media[i].tolmID, keyword)) continue;
    // The keyword is copied from the header, not from the caller, so the record carries the
    // header's own spelling.
    copyText(header->tolmID, pop->media[i].tolmID);
    // Positions count from 1: the media at index 2 is reported as 3.
    header->position = static_cast<std::uint32_t>(i + 1);
    copyText(header->checksum, pop->media[i].checksum);
    return 1;
  }
  return 0;
}

// Null means either that the purpose has no quality level or that no entry has this id; the caller
// answers 0 for both.
const mediadex::Quality* findQuality(const mediadex::Purpose& purpose, int quality) {
  if (!purpose.qualities) return nullptr;
  for (const mediadex::Quality& q : purpose.qualities->entries)
    if (q.id == quality) return &q;
  return nullptr;
}

// The result points into the level's own vector, and the selections built below store it. The
// loaded content must therefore stay in place and unchanged while such a selection is in use.
template <class Entry>
const Entry* findEntry(const std::optional<mediadex::Level<Entry>>& level, int id) {
  if (!level) return nullptr;
  for (const Entry& e : level->entries)
    if (e.id == id) return &e;
  return nullptr;
}

}  // namespace

extern "C" {

// The two trailing arguments are accepted for the signature and ignored.
BOOL8 MDXCreateAvailableMedia(MDXHandle handle, _tagMDXAvailableMedia* list, long, long) {
  return availableMedia(headerOf(handle), list);
}

// The handle is needed even though the data comes from the image, because directPop is called on
// it. The handle's own header plays no part.
BOOL8 MDXCreateAvailableMediaDirect(MDXHandle handle, _tagMDXAvailableMedia* list,
                                    const unsigned char* image, long long length, long, long) {
  return handle != nullptr ? availableMedia(handle->directPop(image, length), list) : 0;
}

BOOL8 MDXGetCommonInfo(MDXHandle handle, _tagMDXCommonInfo* info) {
  return commonInfo(headerOf(handle), info);
}

BOOL8 MDXGetCommonInfoDirect(MDXHandle handle, _tagMDXCommonInfo* info, const unsigned char* image,
                             long long length) {
  return handle != nullptr ? commonInfo(handle->directPop(image, length), info) : 0;
}

BOOL8 MDXGetMediaInfoHeader(MDXHandle handle, const char* keyword, _tagMDXMediaInfoHeader* header) {
  return mediaInfoHeader(headerOf(handle), keyword, header);
}

BOOL8 MDXGetMediaInfoHeaderDirect(MDXHandle handle, const char* keyword,
                                  _tagMDXMediaInfoHeader* header, const unsigned char* image,
                                  long long length) {
  return handle != nullptr ? mediaInfoHeader(handle->directPop(image, length), keyword, header) : 0;
}

// The entry may be a selection of this handle or a keyword string, and the untyped pointer does
// not say which.
BOOL8 MDXGetMediaInfo(MDXHandle handle, const void* entry, _tagMDXMediaInfo* info) {
  if (handle == nullptr || entry == nullptr || info == nullptr) return 0;
  const mediadex::Mdx* media = nullptr;
  // The set of live selections is searched by address first, without reading through the pointer.
  // Only an address that is not in it is taken as text; the other order would read a selection's
  // bytes as a string.
  if (handle->live.count(entry) != 0) {
    media = static_cast<const Selection*>(entry)->media;
  } else {
    media = handle->content->findMdx(static_cast<const char*>(entry));
  }
  if (media == nullptr) return 0;
  info->infoFlags = media->infoFlags;
  info->version = 1;
  info->category = media->category;
  info->unsupportedSizes.count =
      copyValues(media->unsupportedPaperSizes, info->unsupportedSizes.sizes);
  // Without a print area nothing in this part is written, not even the available flag, so the
  // caller should pass a zeroed record to recognise the absence.
  if (media->printArea) {
    info->printArea.available = 1;
    info->printArea.minWidth = media->printArea->minWidth;
    info->printArea.maxWidth = media->printArea->maxWidth;
    info->printArea.minHeight = media->printArea->minHeight;
    info->printArea.maxHeight = media->printArea->maxHeight;
  }
  info->inputBins.defaultBin = media->inputBins.defaultValue;
  info->inputBins.count = copyValues(media->inputBins.values, info->inputBins.bins);
  return 1;
}

// Can be called twice: first with a null buffer to learn the length, then with a buffer of that
// size. The length counts the terminator, so "Matte Paper" with its 11 characters gives 12.
BOOL8 MDXGetMediaName(MDXHandle handle, const char* keyword, const char* locale, char* buffer,
                      unsigned long size, unsigned long* length, unsigned char ascii) {
  if (handle == nullptr || keyword == nullptr) return 0;
  const mediadex::Mdn* names = handle->content->findMdn(keyword);
  if (names == nullptr) return 0;
  // A null or empty locale asks for English. The code is raised to upper case because the maps are
  // searched by exact key: "fr" finds the entry "FR".
  std::string code = (locale == nullptr || *locale == '\0') ? "EN" : locale;
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string* name = nullptr;
  // An explicit ASCII name wins. Failing that, the ordinary name will do if each of its bytes is
  // below 0x80; otherwise the call fails instead of returning text the caller cannot use. The cast
  // to unsigned char matters where char is signed, since a byte like 0xc3 would be negative there
  // and pass the test.
  if (ascii != 0) {
    if (auto found = names->asciiNames.find(code); found != names->asciiNames.end()) {
      name = &found->second;
    } else if (auto plain = names->names.find(code);
               plain != names->names.end() &&
               std::all_of(plain->second.begin(), plain->second.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      name = &plain->second;
    }
  } else if (auto found = names->names.find(code); found != names->names.end()) {
    name = &found->second;
  }
  // An empty name counts as no name, and length is not written in either case.
  if (name == nullptr || name->empty()) return 0;
  // Set before the size check so that a caller whose buffer is too small still learns what is
  // needed: size 11 for "Matte Paper" returns 0 with length 12.
  if (length != nullptr) *length = name->size() + 1;
  if (buffer == nullptr) return 1;
  if (size < name->size() + 1) return 0;
  std::memcpy(buffer, name->c_str(), name->size() + 1);
  return 1;
}

// The root of the selection tree: it has no parent, and the later filters start from what it
// returns.
MDXSelection MDXFilterMedia(MDXHandle handle, const char* keyword) {
  if (handle == nullptr || keyword == nullptr) return nullptr;
  // The callers use C linkage, so no exception may leave the function; a failed allocation, for
  // example, comes back as null.
  try {
    const mediadex::Mdx* media = handle->content->findMdx(keyword);
    if (media == nullptr) return nullptr;
    Selection prototype;
    prototype.level = SelectionLevel::Media;
    prototype.media = media;
    // The key is the media's index in the content's mdx array, not the text given, so two
    // spellings of one keyword ask for the same node. The subtraction holds only because findMdx
    // returns an element of that array.
    return handle->select(nullptr, media - handle->content->mdx.data(), prototype);
  } catch (...) {
    return nullptr;
  }
}

// The parent must be a live selection at media level. The colour mode's id then serves as the key
// below that parent.
MDXSelection MDXFilterColorMode(MDXHandle handle, MDXSelection media, int colorMode) {
  if (handle == nullptr) return nullptr;
  const Selection* parent = handle->liveSelection(media, SelectionLevel::Media);
  if (parent == nullptr) return nullptr;
  const mediadex::ColorMode* found = findEntry(parent->media->colorModes, colorMode);
  if (found == nullptr) return nullptr;
  try {
    Selection prototype;
    prototype.level = SelectionLevel::ColorMode;
    prototype.media = parent->media;
    prototype.colorMode = found;
    return handle->select(parent, colorMode, prototype);
  } catch (...) {
    return nullptr;
  }
}

MDXSelection MDXFilterBorderless(MDXHandle handle, MDXSelection colorMode, int borderless) {
  if (handle == nullptr) return nullptr;
  const Selection* parent = handle->liveSelection(colorMode, SelectionLevel::ColorMode);
  if (parent == nullptr) return nullptr;
  const mediadex::Borderless* found = findEntry(parent->colorMode->borderless, borderless);
  if (found == nullptr) return nullptr;
  try {
    Selection prototype;
    prototype.level = SelectionLevel::Borderless;
    // Each selection repeats the pointers of all levels above it, so later calls reach any level
    // directly without walking up through parents.
    prototype.media = parent->media;
    prototype.colorMode = parent->colorMode;
    prototype.borderless = found;
    return handle->select(parent, borderless, prototype);
  } catch (...) {
    return nullptr;
  }
}

// The last step of the tree. Its selections are the ones the quality and purpose queries ask for.
MDXSelection MDXFilterPrintPurpose(MDXHandle handle, MDXSelection borderless, int purpose) {
  if (handle == nullptr) return nullptr;
  const Selection* parent = handle->liveSelection(borderless, SelectionLevel::Borderless);
  if (parent == nullptr) return nullptr;
  const mediadex::Purpose* found = findEntry(parent->borderless->purposes, purpose);
  if (found == nullptr) return nullptr;
  try {
    Selection prototype;
    prototype.level = SelectionLevel::Purpose;
    prototype.media = parent->media;
    prototype.colorMode = parent->colorMode;
    prototype.borderless = parent->borderless;
    prototype.purpose = found;
    return handle->select(parent, purpose, prototype);
  } catch (...) {
    return nullptr;
  }
}

// Returns its argument, so a call can be wrapped around an expression; null passes through. No
// handle is given to check against, so the selection must still be valid. Pair it with MDXRelease.
MDXSelection MDXRetain(MDXSelection selection) {
  if (selection != nullptr) mediadex::retain(static_cast<const Selection*>(selection));
  return selection;
}

void MDXRelease(MDXSelection selection) {
  if (selection != nullptr) mediadex::release(static_cast<const Selection*>(selection));
}

// A 0 answer covers a selection that is not a live media one as well as a media without a colour
// mode level.
BOOL8 MDXGetAvailableColorMode(MDXHandle handle, MDXSelection media,
                               _tagMDXAvailableColorMode* modes) {
  if (handle == nullptr) return 0;
  const Selection* s = handle->liveSelection(media, SelectionLevel::Media);
  return s != nullptr ? copyLevel(s->media->colorModes, modes) : 0;
}

BOOL8 MDXGetAvailableBorderless(MDXHandle handle, MDXSelection colorMode,
                                _tagMDXAvailableBorderless* borderless) {
  if (handle == nullptr) return 0;
  const Selection* s = handle->liveSelection(colorMode, SelectionLevel::ColorMode);
  return s != nullptr ? copyLevel(s->colorMode->borderless, borderless) : 0;
}

BOOL8 MDXGetAvailablePrintPurpose(MDXHandle handle, MDXSelection borderless,
                                  _tagMDXAvailablePrintPurpose* purposes) {
  if (handle == nullptr) return 0;
  const Selection* s = handle->liveSelection(borderless, SelectionLevel::Borderless);
  return s != nullptr ? copyLevel(s->borderless->purposes, purposes) : 0;
}

// Only colour space 0 is answered; another value gives 0 before the selection is looked at.
BOOL8 MDXGetAvailablePrintQuality(MDXHandle handle, MDXSelection purpose, int colorSpace,
                                  _tagMDXAvailablePrintQuality* qualities) {
  if (handle == nullptr || colorSpace != 0) return 0;
  const Selection* s = handle->liveSelection(purpose, SelectionLevel::Purpose);
  return s != nullptr ? copyLevel(s->purpose->qualities, qualities) : 0;
}

BOOL8 MDXGetPrintPurposeInfo(MDXHandle handle, MDXSelection purpose,
                             struct _tagMDXPrintPurpose* info) {
  if (handle == nullptr || info == nullptr) return 0;
  const Selection* s = handle->liveSelection(purpose, SelectionLevel::Purpose);
  if (s == nullptr) return 0;
  const mediadex::Purpose& p = *s->purpose;
  info->purpose = p.id;
  info->operationFlags = p.operationFlags;
  // Stands in for an absent duplex or cartridge list, so both records are written on each
  // successful call and keep nothing from an earlier one.
  const mediadex::Choices none;
  const mediadex::Choices& duplex = p.duplex ? *p.duplex : none;
  copyChoices(&info->duplex, duplex.defaultValue, duplex.values, info->duplex.values);
  const mediadex::Choices& cartridges = p.cartridges ? *p.cartridges : none;
  copyChoices(&info->cartridges, cartridges.defaultValue, cartridges.values,
              info->cartridges.values);
  info->hagakiModes.count = copyValues(p.hagakiModes, info->hagakiModes.values);
  info->hagakiAutoDuplex.count = copyValues(p.hagakiAutoDuplex, info->hagakiAutoDuplex.values);
  // copyLevel writes nothing when the purpose has no quality level. The default of -1 is then what
  // tells the caller, as the call itself still succeeds.
  if (!copyLevel(p.qualities, &info->qualitiesRGB)) info->qualitiesRGB.defaultValue = -1;
  return 1;
}

// The quality is found by its id under the selected purpose, not by its place in the list. The
// record is filled only after all lookups have succeeded, so a 0 answer leaves it unchanged.
BOOL8 MDXGetPrintQualityInfo(MDXHandle handle, MDXSelection purpose, int colorSpace, int quality,
                             struct _tagMDXPrintQuality* info) {
  if (handle == nullptr || info == nullptr || colorSpace != 0) return 0;
  const Selection* s = handle->liveSelection(purpose, SelectionLevel::Purpose);
  if (s == nullptr) return 0;
  const mediadex::Quality* q = findQuality(*s->purpose, quality);
  if (q == nullptr) return 0;
  info->quality = q->id;
  info->mapPosition = q->mapPosition;
  info->colorSpace = 0;
  copyText(info->profile, q->profile);
  info->item1001 = q->item1001;
  copyText(info->filterID, q->filterID);
  info->defaultResolution = q->defaultResolution;
  info->resolutionCount = copyValues(q->resolutions, info->resolutions);
  info->clearCoatCount = copyValues(q->clearCoatModes, info->clearCoatModes);
  return 1;
}

}  // extern "C"
