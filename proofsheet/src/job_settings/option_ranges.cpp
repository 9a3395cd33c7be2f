// Range checks of the job's numeric options (option_ranges.h).
#include "option_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/printing/page_ranges.h"

namespace proofsheet {

namespace {

// How an option's number is bounded.
enum class Kind {
  // A length in hundredths of a millimetre (margins, amounts of extension,
  // the document's size): from 0 to the longest custom size of the PPD.
  Length,
  // A scale (1 = 100 %): above 0, at most the longest custom size over the
  // shortest (no scale turns the smallest paper into more than the largest).
  Scale,
  // The dialog's scaling in percent: as Scale, times 100.
  Percent,
  // A number of copies: a whole number from 1 to the scheduler's limit.
  Copies,
  // Pages to print, as the print dialog takes them ("1-3,5").
  PageRanges,
};

struct NumericOption {
  std::string_view key;
  Kind kind;
};

constexpr NumericOption kNumericOptions[] = {
    {"KLVQAmountOfExtensionTop", Kind::Length},
    {"KLVQAmountOfExtensionBtm", Kind::Length},
    {"KLVQAmountOfExtensionLeft", Kind::Length},
    {"KLVQAmountOfExtensionRight", Kind::Length},
    {"KLVQDocumentMgnLeft", Kind::Length},
    {"KLVQDocumentMgnTop", Kind::Length},
    {"KLVQDocumentMgnRight", Kind::Length},
    {"KLVQDocumentMgnBtm", Kind::Length},
    {"KLVQDstSheetMgnLeft", Kind::Length},
    {"KLVQDstSheetMgnTop", Kind::Length},
    {"KLVQDstSheetMgnRight", Kind::Length},
    {"KLVQDstSheetMgnBtm", Kind::Length},
    {"KLVQDocumentWidth", Kind::Length},
    {"KLVQDocumentHeight", Kind::Length},
    {"KLVQCorrectOutputWidthSize", Kind::Length},
    {"KLVQCorrectOutputHeightSize", Kind::Length},
    {"KLVQExpandRatio", Kind::Scale},
    {"cupsBorderlessScalingFactor", Kind::Scale},
    {"com.apple.print.preset.Scaling..n.", Kind::Percent},
    {"copies", Kind::Copies},
    {"page-ranges", Kind::PageRanges},
};

// The scheduler refuses more copies than its MaxCopies, 9999 unless its
// administrator set another.
constexpr double kMostCopies = 9999;

constexpr double kHundredthsOfMmPerPoint = 2540.0 / 72.0;

// The whole text as a number (leading and trailing blanks allowed, as the
// readers' strtod takes them); nullopt when it is none.
std::optional<double> numberOf(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

// A bound as a person reads it: whole from 1000 on, else four digits.
std::string numberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, value >= 1000 ? "%.0f" : "%.4g", value);
  return text;
}

}  // namespace

std::vector<RefusedOption> outOfRangeOptions(const std::map<std::string, std::string>& options,
                                             const ppd_file_t* ppd) {
  // The PPD's custom size limits, points (none when it has no custom size).
  std::optional<double> longest, shortest;
  if (ppd != nullptr && ppd->variable_sizes) {
    longest = std::max(ppd->custom_max[0], ppd->custom_max[1]);
    shortest = std::min(ppd->custom_min[0], ppd->custom_min[1]);
    if (!(*longest > 0) || !(*shortest > 0)) longest = shortest = std::nullopt;
  }
  std::vector<RefusedOption> refused;
  for (const auto& entry : options) {
    const std::string& key = entry.first;
    const std::string& value = entry.second;
    const auto numeric =
        std::find_if(std::begin(kNumericOptions), std::end(kNumericOptions),
                     [&](const NumericOption& option) { return option.key == key; });
    if (numeric == std::end(kNumericOptions)) continue;
    if (numeric->kind == Kind::PageRanges) {
      // The print dialog's own reading, so that both refuse the same ranges
      // in the same words.
      if (auto ranges = platform::parsePageRanges(value); !ranges.ok())
        refused.push_back({key, value, ranges.message()});
      continue;
    }
    const std::optional<double> number = numberOf(value);
    if (!number || !std::isfinite(*number)) {
      refused.push_back({key, value, "not a finite number"});
      continue;
    }
    if (numeric->kind == Kind::Copies) {
      if (*number != std::floor(*number) || *number < 1 || *number > kMostCopies)
        refused.push_back({key, value, "outside 1 to " + numberText(kMostCopies) + " (whole copies)"});
      continue;
    }
    // Lengths start at 0; a scale must be above it.
    const bool scale = numeric->kind != Kind::Length;
    double high = INFINITY;
    if (longest) {
      high = scale ? *longest / *shortest : std::round(*longest * kHundredthsOfMmPerPoint);
      if (numeric->kind == Kind::Percent) high *= 100;
    }
    const bool inside = (scale ? *number > 0 : *number >= 0) && *number <= high;
    if (inside) continue;
    std::string reason = scale ? "not above 0" : "below 0";
    if (std::isfinite(high))
      reason = std::string(scale ? "outside above 0 to " : "outside 0 to ") + numberText(high);
    refused.push_back({key, value, std::move(reason)});
  }
  return refused;
}

}  // namespace proofsheet
