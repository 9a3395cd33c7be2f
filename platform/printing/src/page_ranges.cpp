// Page ranges: parsing what a person types, and their place in the print
// settings.
#include "platform/printing/page_ranges.h"

#include <charconv>
#include <limits>
#include <optional>

#include "platform/printing/print_settings_values.h"

namespace platform {

namespace {

// Returns a view into the caller's text, so it lives no longer than that text.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A page number: digits only, 1 or more, within int.
std::optional<int> pageNumber(std::string_view text) {
  text = trimmed(text);
  int number = 0;
  const char* end = text.data() + text.size();
  auto [after, error] = std::from_chars(text.data(), end, number);
  // from_chars itself would accept a minus sign, stop quietly at the letter in "3a" and report an
  // error for 2147483648, so the sign, the end and the error are all tested. The empty test comes
  // first because front() needs a character.
  if (text.empty() || text.front() == '-' || text.front() == '+' || error != std::errc() ||
      after != end || number < 1)
    return std::nullopt;
  return number;
}

}  // namespace

// Blank text is a valid answer with no ranges, which means all pages. Entries stay in the order
// typed, neither sorted nor merged, and one bad entry fails the whole text.
Result<std::vector<PageRange>> parsePageRanges(std::string_view text) {
  using R = Result<std::vector<PageRange>>;
  std::vector<PageRange> ranges;
  if (trimmed(text).empty()) return ranges;
  while (true) {
    const auto comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    if (ranges.size() == kMostPageRanges)
      return R::failure("more than " + std::to_string(kMostPageRanges) + " page ranges");
    const auto dash = entry.find('-');
    // Without a dash the whole entry is the number, and " 4 " becomes 4 to 4. Only the first dash
    // splits, so "1-2-3" fails on "2-3" and "-3" fails on its empty start.
    const auto first = pageNumber(entry.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : pageNumber(entry.substr(dash + 1));
    if (!first || !last)
      return R::failure("\"" + std::string(trimmed(entry)) +
                        "\" is no page number or range (pages count from 1, as in 1-3,5)");
    if (*last < *first)
      return R::failure("the range \"" + std::string(trimmed(entry)) + "\" runs backwards");
    ranges.push_back({*first, *last});
    if (comma == std::string_view::npos) break;
    // After a trailing comma the remaining text is empty and the loop runs once more, so "1," is
    // refused for its empty entry.
    text.remove_prefix(comma + 1);
  }
  return ranges;
}

// Writes what parsePageRanges reads: 1 to 3 and 5 to 5 become "1-3,5".
std::string pageRangesText(const std::vector<PageRange>& ranges) {
  std::string text;
  for (const auto& range : ranges) {
    if (!text.empty()) text += ',';
    text += std::to_string(range.first);
    if (range.last != range.first) text += "-" + std::to_string(range.last);
  }
  return text;
}

PMStatus PMSetPageRanges(PrintSettings& settings, const std::vector<PageRange>& ranges) {
  // All pages is stored as a missing key, not as empty text.
  if (ranges.empty()) return PMPrintSettingsRemoveValue(settings, kPMPageRangesKey);
  return PMPrintSettingsSetValue(settings, kPMPageRangesKey, Value(pageRangesText(ranges)));
}

// Stored text that does not parse counts as no ranges, so callers see all pages and no error.
std::vector<PageRange> PMGetPageRanges(const PrintSettings& settings) {
  Value stored;
  if (PMPrintSettingsGetValue(settings, kPMPageRangesKey, &stored) != kPMNoError ||
      !stored.isString())
    return {};
  auto ranges = parsePageRanges(*stored.asString());
  return ranges.ok() ? *ranges : std::vector<PageRange>{};
}

namespace {

// The stored ranges, else those of a "page-ranges" entry.
std::vector<PageRange> jobPageRanges(const PrintSettings& settings) {
  if (auto stored = PMGetPageRanges(settings); !stored.empty()) return stored;
  Value option;
  if (PMPrintSettingsGetValue(settings, kPageRangesOption, &option) != kPMNoError ||
      !option.isString())
    return {};
  auto ranges = parsePageRanges(*option.asString());
  return ranges.ok() ? *ranges : std::vector<PageRange>{};
}

// Stands for an open end in a stored range, since PageRange bounds are parsed and written as int.
constexpr auto kLastPageNumber = static_cast<std::uint32_t>(std::numeric_limits<int>::max());

// Pages first to last as the job's one range; last kPMPrintAllPages runs
// to the end (the greatest page number a range holds).
PMStatus setFirstAndLastPage(PrintSettings& settings, std::uint32_t first, std::uint32_t last) {
  // kPMPrintAllPages is exempt from the upper limit and the order test; otherwise a last page
  // before the first is refused, and nothing has been changed yet.
  if (first == 0 || first > kLastPageNumber || last == 0 ||
      (last != kPMPrintAllPages && (last > kLastPageNumber || last < first)))
    return kPMValueOutOfRange;
  // The plain entry would otherwise be read again once the ranges go.
  PMPrintSettingsRemoveValue(settings, kPageRangesOption);
  // From page 1 to the end is the whole document, so the ranges are removed. Page 3 to the end is
  // stored as "3-2147483647".
  if (first == 1 && last == kPMPrintAllPages) return PMSetPageRanges(settings, {});
  const int end = static_cast<int>(last == kPMPrintAllPages ? kLastPageNumber : last);
  return PMSetPageRanges(settings, {{static_cast<int>(first), end}});
}

}  // namespace

// Takes the start of the first range listed, which need not be the smallest page: "5,1-3" answers
// 5.
PMStatus PMGetFirstPage(const PrintSettings& settings, std::uint32_t* first) {
  if (first == nullptr) return kPMInvalidParameter;
  const auto ranges = jobPageRanges(settings);
  *first = ranges.empty() ? 1 : static_cast<std::uint32_t>(ranges.front().first);
  return kPMNoError;
}

PMStatus PMGetLastPage(const PrintSettings& settings, std::uint32_t* last) {
  if (last == nullptr) return kPMInvalidParameter;
  const auto ranges = jobPageRanges(settings);
  const auto end =
      ranges.empty() ? kLastPageNumber : static_cast<std::uint32_t>(ranges.back().last);
  *last = end == kLastPageNumber ? kPMPrintAllPages : end;
  return kPMNoError;
}

// Keeps the current last page and replaces the whole list with one range: "1-3,7" with first page
// 2 becomes "2-7". A first page beyond the current last one is refused, so to go from 1-3 to 5-8
// the last page has to be set before the first.
PMStatus PMSetFirstPage(PrintSettings& settings, std::uint32_t first) {
  std::uint32_t last = kPMPrintAllPages;
  PMGetLastPage(settings, &last);
  return setFirstAndLastPage(settings, first, last);
}

// The mirror of PMSetFirstPage: going from 5-8 down to 1-3, the first page has to be set before
// the last.
PMStatus PMSetLastPage(PrintSettings& settings, std::uint32_t last) {
  std::uint32_t first = 1;
  PMGetFirstPage(settings, &first);
  return setFirstAndLastPage(settings, first, last);
}

}  // namespace platform
