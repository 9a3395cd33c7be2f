// The engine's own steps of the main dispatch (shared/engine_core.h runs
// it): the gate, what a set may change remembered before an operation, the
// set with the page-format follow-up, and the print mode at the end of
// every call.
#include <cstring>

#include "engine/engine.h"
#include "engine/print_mode.h"
#include "items/built_items.h"
#include "shared/item_calls.h"

using optionhub::StatusToken;
using optionhub::token;
using printmodel::Number;

using optionhub::readInt32;

// An item absent from the dictionary is unsupported, while an entry without a gate is supported on
// every model. A gate is evaluated anew on each call, against the current capabilities and printer
// information, so its answer can change after a refresh.
bool ExtDDI2::isItemSupported(std::uint64_t itemID) {
  const auto found = itemObjDict_.find(itemID);
  if (found == itemObjDict_.end()) return false;
  const auto& gate = found->second.gate;
  return !gate || gate(optionhub2::GateContext{*zepPrintCapabilities_, *ddiPrintInfo_});
}

// The output type is remembered only on models with roll output. On the others it stays null,
// which makes followPageFormat skip its output-type branch.
void ExtDDI2::rememberBeforeOperation() {
  rememberedMarginType_ = zepPrintSettings_->marginType();
  if (zepPrintCapabilities_->isOutputTypeRollSupported()) {
    rememberedOutputType_ = zepPrintSettings_->outputType();
  }
}

// Both remembered values are cleared so that the next call can't compare its settings with those
// of this one.
void ExtDDI2::finishMainCall() {
  writePrintModeFromQuality();
  rememberedMarginType_ = {};
  rememberedOutputType_ = {};
}

StatusToken ExtDDI2::runSet(ExtDDIItemClass2& item, std::uint32_t itemID, void* pItem) {
  if (itemID == optionhub::kItemCustomPaperSize) {
    // The paper kept for delivery is dropped before the new one is read, so it doesn't outlive the
    // custom size it belonged to, even when the update fails.
    deliveredPaper_.paper.reset();
    if (!updateUserDefPaperInfo(pItem, itemID)) return token(optionhub::kRetBadParameter);
    item.setUserDefPaperInfo(userDefPaperInfo_);
  }
  const std::int32_t raw = readInt32(pItem);
  // Media type IDs are taken as unsigned: the bits 0x80000001 are passed on as 2147483649, not as
  // a negative number.
  const Number value =
      itemID == optionhub::kItemMediaType ? Number(static_cast<std::uint32_t>(raw)) : Number(raw);
  StatusToken status;
  item.OnSetItem(value, &status);
  // The page format follows only a set that succeeded, and an error from this step becomes the
  // result of the whole set.
  if (!status) followPageFormat(&status);
  return status;
}

// Compares the settings with the values from rememberBeforeOperation and updates the page format
// for one change at most. The margin type comes first; the output type is looked at only when the
// margin type stayed the same.
void ExtDDI2::followPageFormat(StatusToken* error) {
  const Number& margin = zepPrintSettings_->marginType();
  const Number paperSize = zepPrintSettings_->vqPaperSize();
  const bool customPaper =
      !paperSize.isNull() && paperSize.intValue() == optionhub::kCustomPaperSizeID;
  // A value that has become null counts as changed. The earlier value must not be null, which both
  // uses test first.
  const auto differs = [](const Number& now, const Number& before) {
    return now.isNull() || now.intValue() != before.intValue();
  };
  if (!rememberedMarginType_.isNull() && differs(margin, rememberedMarginType_)) {
    const bool borderless = margin.intValue() == optionhub::kMarginTypeBorderless;
    if (!customPaper) {
      ddiIOTicket_->updatePageFormat(paperSize, borderless, error);
    } else if (zepPrintCapabilities_->isOutputTypeRollSupported()) {
      updatePageFormatForCustomPaperWithBorderlessInfo(borderless, error);
    } else {
      *error = token(optionhub::kRetBadParameter);
    }
    return;
  }
  const Number& outputType = zepPrintSettings_->outputType();
  if (!rememberedOutputType_.isNull() && differs(outputType, rememberedOutputType_)) {
    if (customPaper) {
      updatePageFormatForCustomPaperWithBorderlessInfo(false, error);
    } else {
      ddiIOTicket_->updatePageFormatWithOutputType(paperSize, outputType, ddiPrintInfo_->modelID(),
                                                   error);
    }
  }
}

std::int64_t ExtDDI2::ToMetric(double points) { return optionhub2::toMetric(points); }

double ExtDDI2::ToPoint(double hundredthsOfMillimetre) {
  return optionhub2::toPoint(hundredthsOfMillimetre);
}

// Takes the paper's size from the page format in points, looks up the guaranteed printable area in
// 0.01 mm and writes the margins back in points. A paper of 612 x 792 points is looked up as 21590
// x 27940; with a left margin of 340 and a printable width of 20910, the right margin is 21590 -
// 20910 - 340 = 340, about 9.64 points.
void ExtDDI2::updatePageFormatForCustomPaperWithBorderlessInfo(bool isBorderless,
                                                               StatusToken* error) {
  const auto fail = [&] { *error = token(optionhub::kRetBadParameter); };
  double width = 0, height = 0;
  const auto paperID = ddiIOTicket_->pageFormatPaperID();
  if (!ddiIOTicket_->pageFormatPaperSize(&width, &height) || !paperID) return fail();
  const std::int64_t w = ToMetric(width);
  const std::int64_t h = ToMetric(height);
  // Left margin, top margin, printable width and length (0.01 mm).
  const auto guaranteed = zepPrintCapabilities_->guaranteedOnPaper(w, h);
  // Borderless printing needs this area too, although its margins are then all 0.
  if (!guaranteed || guaranteed->size() < 4) return fail();
  const double a0 = (*guaranteed)[0].doubleValue(), a1 = (*guaranteed)[1].doubleValue();
  const double a2 = (*guaranteed)[2].doubleValue(), a3 = (*guaranteed)[3].doubleValue();
  PMRect margins{0, 0, 0, 0};
  if (!isBorderless) {
    margins = PMRect{ToPoint(a1), ToPoint(a0), ToPoint(static_cast<double>(h) - a3 - a1),
                     ToPoint(static_cast<double>(w) - a2 - a0)};
  }
  if (!ddiIOTicket_->updatePageFormatForUserCustom(*paperID, *paperID, width, height, margins)) {
    fail();
  }
}

namespace optionhub2 {

// A single present position wins whatever the quality. Otherwise the thresholds must rise with the
// position: for {5, 10, 15} a quality of 12 gives 2, for {5, 30, 15} it gives 1, and for {5, 10,
// 30} a quality of 7 gives 1.
std::int32_t printModeForQuality(const std::array<std::int64_t, 3>& positions,
                                 std::int64_t quality) {
  const std::int64_t t2 = positions[1], t3 = positions[2];
  const bool present[3] = {positions[0] != kNoPrintMode, t2 != kNoPrintMode, t3 != kNoPrintMode};
  const int n = present[0] + present[1] + present[2];
  if (n == 1) return present[0] ? 1 : present[1] ? 2 : 3;
  if (n == 3) return quality >= t3 ? 3 : quality >= t2 ? 2 : 1;
  if (n == 2) {
    if (present[2]) return quality >= t3 ? 3 : present[1] ? 2 : 1;
    return quality < t2 ? 1 : 2;  // t3 missing: t2 is the last present
  }
  return 0;
}

}  // namespace optionhub2

std::int32_t ExtDDI2::createPrintMode2FromPrintQuality() const {
  const auto map = zepPrintCapabilities_->threeMapPrintQuality();
  const auto& settings = zepPrintCapabilities_->printSettings();
  if (map.size() != 3 || settings == nullptr || settings->printQuality().isNull()) return 0;
  return optionhub2::printModeForQuality({map[0].intValue(), map[1].intValue(), map[2].intValue()},
                                         settings->printQuality().intValue());
}

// Models with a custom print mode keep the mode in the ticket. A result of 0 also leaves the
// ticket as it is, rather than writing 0.
void ExtDDI2::writePrintModeFromQuality() {
  if (zepPrintCapabilities_->isPrintMode2CustomSupported()) return;
  const std::int32_t mode = createPrintMode2FromPrintQuality();
  if (mode != 0)
    ddiIOTicket_->writeVQPrintSettings(Number(mode), ddiIOTicket_->properPrintModeKey());
}
