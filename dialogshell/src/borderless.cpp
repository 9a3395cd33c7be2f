// The borderless custom-size test.
#include "dialogshell/shell_helpers.h"

namespace {
constexpr std::int64_t kCustomPaperSizeID = 256;
constexpr std::int64_t kScaleToDestinationPaper = 2;
// Equal to the roll-fit constant below only by value: the two are compared with different
// settings, so they cannot be merged.
constexpr std::int64_t kExpansionBorderless = 3;
constexpr std::int64_t kFitRollBorderless = 3;
}  // namespace

bool isBorderlessCustomSize(const platform::Value& paperSizeID, const platform::Value& fitRoll,
                            const platform::Value& expansionType,
                            const platform::Value& pageToPaperMappingType,
                            const platform::Value& paperInfoIsSuggested, double marginLeft,
                            double marginTop, double marginRight, double marginBottom) {
  // Goes first because a standard size with roll fit 3 and zero margins would otherwise pass the
  // last test.
  if (paperSizeID.intValue() != kCustomPaperSizeID) return false;
  if (pageToPaperMappingType.intValue() == kScaleToDestinationPaper &&
      !paperInfoIsSuggested.boolValue()) {
    // Final either way: expansion type 1 answers false here even with roll fit 3 and zero margins.
    return expansionType.intValue() == kExpansionBorderless;
  }
  if (fitRoll.intValue() != kFitRollBorderless) return false;
  // No tolerance: a single margin of 0.01 makes the answer false.
  return marginLeft == 0 && marginTop == 0 && marginRight == 0 && marginBottom == 0;
}
