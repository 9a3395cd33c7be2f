// The "*UIConstraints" block: borderless page sizes are forbidden for each
// media that cannot be printed borderless. The lines name the media by the
// 32-bit ID its choice carries, and only media that have a choice: a
// constraint naming a choice that does not exist fails cupstestppd.
#include <algorithm>
#include <cstring>

#include "accessors/capacities.h"
#include "container_files.h"
#include "media_type_group.h"
#include "operation_support.h"
#include "ppd_keywords.h"
#include "printercore/paper.h"
#include "printercore/utils.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

// The same text starts the lines written below and marks the lines that
// withoutConstraintsOfMissingChoices tests. If it changes, both sides change together, but lines
// in blocks built with the old text would pass the filter unexamined.
constexpr const char* kPageSizeConstraint = "*UIConstraints: *PageSize ";
constexpr int kPaperNameType = 2;

// Element 0 of a value list holds the count and the values start at element 1, so {3, 10, 11, 12}
// gives 10, 11 and 12. The clamp turns a negative count into an empty list and keeps a count that
// is too large from reading past the array.
std::vector<std::int16_t> valuesOf(const accessors::ValueList& list) {
  const int count = std::clamp<int>(list[0], 0, static_cast<int>(accessors::kValueListCapacity));
  return std::vector<std::int16_t>(list + 1, list + 1 + count);
}

bool contains(const std::vector<std::int16_t>& list, std::int16_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Whether the PPD's media-type group has the choice of this 32-bit ID.
bool hasChoice(std::string_view text, const std::optional<mediatype::Group>& group,
               std::string_view mediaID) {
  // Without a media-type group no media has a choice, so the filter drops the constraint lines of
  // all media.
  if (!group) return false;
  // The slash that ends the ID in a choice line is part of the search text. Without it, ID 12
  // would also match the choice of ID 123.
  const std::string choice = std::string(mediatype::kChoiceKey) + " " + std::string(mediaID) + "/";
  return text::find(text, choice, group->openUI, group->closeUI) != text::npos;
}

// The block text without the page-size constraint lines of media that have
// no choice; the blank line that ends a media's lines stays only after
// lines that were kept.
std::string withoutConstraintsOfMissingChoices(std::string_view block, std::string_view text) {
  const auto group = mediatype::findGroup(text);
  // The spaces on both sides make the match a whole word, and what follows the match up to the
  // line end is the media ID.
  const std::string mediaKey = std::string(" ") + mediatype::kChoiceKey + " ";
  std::string kept;
  bool afterConstraint = false;
  std::size_t start = 0;
  while (start < block.size()) {
    std::size_t end = block.find('\n', start);
    // The line keeps its LF, so kept lines can be joined again unchanged. A last line without LF
    // runs to the end of the block, which also ends the loop.
    end = end == std::string_view::npos ? block.size() : end + 1;
    const std::string_view line = block.substr(start, end - start);
    start = end;
    if (line.starts_with(kPageSizeConstraint)) {
      const std::size_t at = line.find(mediaKey);
      std::string_view id = at == std::string_view::npos ? std::string_view{}
                                                         : line.substr(at + mediaKey.size());
      while (!id.empty() && text::isLineEnd(id.back())) id.remove_suffix(1);
      // The flag outlives this line: the blank line that closes a media's lines is judged by
      // whether the constraint line before it was kept. With media A present and B missing, "\n",
      // A's lines, "\n", B's lines, "\n" becomes "\n", A's lines, "\n".
      afterConstraint = hasChoice(text, group, id);
      if (afterConstraint) kept += line;
    } else if (line == "\n") {
      // The leading line end, and each media's closing blank line.
      if (kept.empty() || afterConstraint) kept += line;
      // Cleared so that a second blank line in a row is not kept for the same media.
      afterConstraint = false;
    } else {
      kept += line;
    }
  }
  return kept;
}

}  // namespace

// Collects, for each listed media that has a saved file but no borderless support, one group of
// constraint lines. The result is none only when the caller's stop flag is set; a missing path
// collection, accessor, header or folder still gives the lone line end that starts the block.
std::optional<std::string> ZEPMediaUpdateManager::uiConstraintsStringWithmodelID(
    std::int16_t modelID, const PathCollection* pathCollection,
    const ZEPMediaUpdateReceiver* receiver, bool* isStoped) const {
  std::string block = "\n";
  if (pathCollection != nullptr) {
    support::FileList files(*pathCollection);
    auto accessor = makers_.capabilityForFiles(modelID, files.data(), files.size());
    // One element more than the list capacity, because the media stand at 1 to count and element 0
    // of the 16-bit IDs carries the count.
    std::vector<accessors::ListName> names(accessors::kTOLMListCapacity + 1);
    std::vector<unsigned int> ids32(accessors::kTOLMListCapacity + 1, 0);
    std::vector<std::int16_t> ids16(accessors::kTOLMListCapacity + 1, 0);
    bool listed = false;
    if (auto header = makers_.headerForFiles(files.data(), files.size(), modelID))
      listed = header->GetTOLMIDListWithModelID(names.data(), ids32.data(), ids16.data()) == 0;
    const auto folder = temporaryContainerPath();
    if (listed && accessor && folder) {
      accessors::ValueList sizes{};
      std::vector<std::int16_t> available, borderless;
      if (accessor->GetAvailableValues(accessors::kItemPaperSize, sizes, nullptr) == 0)
        available = valuesOf(sizes);
      // Asked once before the loop, since the answer rests on the model's default settings and not
      // on the media being looked at.
      zepBorderlessSizeInfoWithCommonAccessor(accessor.get(), available, &borderless);
      // The count comes from the header data, so it is bounded before it is used to index the
      // three arrays.
      const int count = std::clamp<int>(ids16[0], 0, static_cast<int>(accessors::kTOLMListCapacity));
      for (int i = 1; i <= count; ++i) {
        // Leaves only the loop. The stop test after it decides whether the partly built block is
        // thrown away.
        if (support::cancellationAsked(receiver, isStoped)) break;
        // Ends the name inside its own buffer before it is read as a C string, even when the list
        // filled the buffer completely.
        names[i][accessors::kListNameSize - 1] = '\0';
        const auto name = mdxSaveNameWithTOLMID(names[i]);
        // The 16-bit ID goes to the accessor here, while the lines below are written with the
        // 32-bit ID of the same index. The two arrays must therefore stay in step.
        if (!name || !container::holdsFile(*folder, *name) ||
            isBorderlessSupportedWithCommonAccessor(accessor.get(), ids16[i]))
          continue;
        if (auto lines = zepUIConstBaseStringWithModelID(modelID, available, borderless, ids32[i]))
          block += *lines;
      }
    }
  }
  // A stopped run gives none instead of a partial block, so that a caller cannot mistake it for
  // the complete set of constraints.
  if (support::isStopped(isStoped)) return std::nullopt;
  return block;
}

// Fills the list with the paper sizes the accessor links to the margin type item under the
// settings built here. False means a null argument or a model without borderless printing. True
// does not promise sizes: when the link query fails, the list stays empty.
bool ZEPMediaUpdateManager::zepBorderlessSizeInfoWithCommonAccessor(
    CommonAccessor* accessor, const std::vector<std::int16_t>& /*available*/,
    std::vector<std::int16_t>* borderless) {
  if (accessor == nullptr || borderless == nullptr) return false;
  borderless->clear();
  if (!isBorderlessSupportedWithCommonAccessor(accessor)) return false;
  support::MenuSettings settings;
  const std::pair<accessors::SettingSlot, std::int16_t> defaults[] = {
      {accessors::kSlotMediaType, accessors::kItemMediaType},
      {accessors::kSlotPrintQuality, accessors::kItemPrintQuality},
      {accessors::kSlotMediaSupply, accessors::kItemMediaSupply},
      {accessors::kSlotHalftone, accessors::kItemHalftone},
      {accessors::kSlotBanner, accessors::kItemBanner},
      {accessors::kSlotCartridge, accessors::kItemCartridge},
      {accessors::kSlotGrayScale, accessors::kItemGrayScale},
      {accessors::kSlotSpecialMode, accessors::kItemSpecialMode},
      {accessors::kSlotPaperSize, accessors::kItemPaperSize},
      {accessors::kSlotPrintPurpose, accessors::kItemPrintPurpose}};
  for (const auto& [slot, item] : defaults) {
    std::int16_t value = 0;
    // A default that cannot be read leaves its slot as MenuSettings set it up, and the query still
    // goes ahead.
    if (accessor->GetDefaultValue(item, &value) == 0) settings.set(slot, value);
  }
  // These three slots take fixed values and are not in the table of defaults above, so the
  // accessor's own defaults for them play no part.
  settings.set(accessors::kSlotMarginType, 1);
  settings.set(accessors::kSlotDuplexPrinting, 0);
  settings.set(accessors::kSlotOutputType, 2);
  accessors::ValueList sizes{};
  if (accessor->GetMenuLinkInfo(settings.vector(), accessors::kItemMarginType,
                                accessors::kItemPaperSize, sizes) == 0)
    *borderless = valuesOf(sizes);
  return true;
}

// Writes a line for each available size that is also borderless and has a named entry in the paper
// table, in the order of the available list. A size that fails one of these tests is passed over
// without stopping the others.
std::optional<std::string> ZEPMediaUpdateManager::zepUIConstBaseStringWithModelID(
    std::int16_t modelID, const std::vector<std::int16_t>& available,
    const std::vector<std::int16_t>& borderless, std::uint32_t mediaID32) {
  if (available.empty()) return std::nullopt;
  // The paper tables of systems before 10.6 had no cut-sheet margin kind.
  const std::int16_t marginKind =
      ZEPUtilsCompareVersionWithGestaltVersion(10, 6, 0) != -1 ? 1 : 0;
  std::string lines;
  for (const std::int16_t size : available) {
    if (!contains(borderless, size)) continue;
    QKPaper paper{};
    if (QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(
            size, &paper, marginKind, kPaperNameType, modelID) != 0 ||
        paper.name == nullptr)
      continue;
    // The name is copied up to its NUL or 255 bytes, whichever comes first, so the read has a
    // bound.
    const std::string name(paper.name, strnlen(paper.name, 255));
    lines += text::format("%s%s %s %u\n", kPageSizeConstraint, name.c_str(), mediatype::kChoiceKey,
                          mediaID32);
  }
  // None, not an empty text, so that the caller adds no stray blank line for a media without
  // constraints.
  if (lines.empty()) return std::nullopt;
  // The extra LF makes the blank line that writeUIConstraintsWithUIConstString later looks for as
  // the end of a media's lines.
  return lines + "\n";
}

bool ZEPMediaUpdateManager::writeUIConstraintsWithUIConstString(
    Key constraints, std::string* text, const ZEPMediaUpdateReceiver* /*receiver*/,
    bool* /*isStoped*/) const {
  if (text == nullptr || !constraints) return false;
  // The filter reads the media choices from the text as it stands now, so the media-type group has
  // to be up to date before this call.
  const std::string block = withoutConstraintsOfMissingChoices(*constraints, *text);
  const std::size_t first = text::find(*text, keywords::kConstraints);
  if (first == text::npos)
    return zepInsertStringWithString(block, NextKey{"*APPrinterPreset"}, text);
  std::size_t end = first;
  // Walks from one group of constraints to the next. Each "\n\n" found moves the end just past
  // that blank line, and the search for further constraints goes on from there. When no blank line
  // follows, the end stays where it was and the walk runs out over the remaining keys.
  for (std::size_t at = first; at != text::npos;) {
    const std::size_t pair = text::find(*text, "\n\n", at + std::string_view(keywords::kConstraints).size());
    if (pair != text::npos) {
      end = pair + 2;
      at = text::find(*text, keywords::kConstraints, end);
    } else {
      at = text::find(*text, keywords::kConstraints, at + std::string_view(keywords::kConstraints).size());
    }
  }
  // One replacement covers everything from the first constraint to the last end found, including
  // lines that stand between two groups.
  text->replace(first, end - first, block);
  return true;
}

}  // namespace servicekit
