// QualityMediaPDE2: the dialog's summary of the panel's choices, as display
// texts; an entry appears only when both its names exist.
#include "dialogpane/quality_media_pde.h"
#include "panel_values.h"

namespace {
using dialogpane::qm::shortOf;
using platform::Value;
}  // namespace

// Builds the entries in a fixed sequence from the current settings. Names come from the model, so
// a choice the model cannot name drops out without an error. The result maps option name to choice
// name, and the sequence travels with it as a separate array.
platform::Dictionary QualityMediaPDE2::summaryInfo() {
  platform::Dictionary summary;
  platform::Array order;
  ZEPPrintCapabilities2& model = *printCapabilities_;
  auto value = [this](std::string_view key) { return currentSettings_->valueForKey(key); };
  // Empty names are refused like missing ones. An option name enters the order array only together
  // with its dictionary entry, so the array names nothing that is absent.
  auto add = [&](const std::optional<std::string>& option, const std::optional<std::string>& choice) {
    if (!option || !choice || option->empty() || choice->empty()) return;
    summary.set(*option, Value(*choice));
    order.push_back(Value(*option));
  };
  auto addKey = [&](const std::string& key, const Value& shown) {
    add(model.optionNameForKey(key), model.choiceNameForKey(key, shown));
  };
  // An absent list counts as 0 choices, so the tests for at least 2 below fail for it.
  auto count = [](const printmodel::NumberList& list) { return list ? list->size() : 0; };

  if (!isCartridgePopupHidden()) addKey("KLVQCartridge", value("KLVQCartridge"));
  addKey("KLVQMediaType", value("KLVQMediaType"));
  // Supply 7 with gap command 1 is looked up as choice 60; supply 7 with another gap command is
  // looked up as 7. The stored setting itself is not changed.
  const bool gap = shortOf(value("KLVQMediaSupply")) == 7 && shortOf(value("KLVQPaperGapCommand")) == 1;
  addKey("KLVQMediaSupply", gap ? Value(std::int16_t{60}) : value("KLVQMediaSupply"));
  const bool roll = model.isOutputTypeRollSupported();
  if (roll && count(model.defValuesForKey("KLVQMediaOutput")) >= 2)
    addKey("KLVQMediaOutput", value("KLVQMediaOutput"));
  if (roll && count(model.defValuesForKey("KLVQPrintPurpose")) >= 2)
    addKey("KLVQPrintPurpose", value("KLVQPrintPurpose"));
  addKey(printModeMappedKey_, printModeValue());

  const std::int64_t uiType = model.pdePrintQualityUIType().intValue();
  const Value printMode = printModeValue();
  if (debugFlag_.isNull() && shortOf(printMode) != 5) {
    // The print mode stands for a quality and halftone of the model's list.
    const Value record = resource_ != nullptr
                             ? resource_->printModeForIDs(printMode, value("KLVQCartridge"),
                                                          value("KLVQMarginType"),
                                                          value("KLVQMediaType"))
                             : Value();
    // With a null record, or a UI type other than 0, this branch lists neither quality nor
    // halftone.
    if (!record.isNull() && uiType == 0) {
      const std::string title = text("KLVQPDETitle", 16);
      add(title.empty() ? std::nullopt : std::optional(title),
          model.choiceNameForKey("KLVQPrintQuality", record["PrintQuality"]));
      add(model.optionNameForKey("KLVQDitherPattern"),
          model.choiceNameForKey("KLVQDitherPattern", record["DitherPattern"]));
    }
  } else {
    const std::string title = text("KLVQPDETitle", uiType != 0 ? 65 : 16);
    add(title.empty() ? std::nullopt : std::optional(title),
        model.choiceNameForKey("KLVQPrintQuality", value("KLVQPrintQuality")));
    // Models 385 and 422 get this entry, 386 and 421 do not. The title comes from one key and the
    // choice name from another.
    if (modelID() < 386 || modelID() == 422)
      add(model.optionNameForKey("KLVQHalfToneRadio"),
          model.choiceNameForKey("KLVQDitherPattern", value("KLVQDitherPattern")));
  }
  if (shortOf(value("KLVQGrayScale")) != 2) addKey("KLVQGrayScale", value("KLVQGrayScale"));
  const bool byApplication = colorMatchingByApplication();
  if (model.isfluorescencePanelTypeSupported() && model.isVisibleFluorescenceSpot() && !byApplication)
    addKey("KLVQFluorescenceSpotColor", value("KLVQFluorescenceSpotColor"));
  if (model.isMatchingMethodAtQMPanelSupported() && shortOf(value("KLVQGrayScale")) == 0 &&
      !byApplication && shortOf(value("KLVQPrintPurpose")) != 3 && !isFluorescentSpotEffective())
    addKey("KLVQIntent2", value("KLVQIntent2"));
  if (roll) addKey("KLVQPrintPreview", value("KLVQPrintPreview"));
  // Comes last because the array is moved away here; an add after this point would be lost from
  // the order.
  summary.set("Summary Display Order", Value(std::move(order)));
  return summary;
}
