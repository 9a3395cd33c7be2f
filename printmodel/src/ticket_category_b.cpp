// The colour ticket category: the colour-adjustment keys copied between the
// current-settings store and the job.
#include "printmodel/ticket_categories.h"

namespace {

using printmodel::Number;

// Carries colour-adjustment values by key in two directions: updateFromCurrentSettings reads the
// store and writes the job, restoreValues reads the job and writes the store. Both skip a key
// whose value is null, so an absent entry causes no write here. The modes cached by
// initializeAttributes decide which monochrome, black balance or contrast keys are copied, and
// both directions must make the same choice or a value would travel one way only. These five keys
// are copied either way, whatever those modes are.
constexpr const char* kBalanceAndDensityKeys[] = {"KLVQBalanceC", "KLVQBalanceM", "KLVQBalanceY",
                                                  "KLVQDensity", "KLVQBrightness"};

// The vivid process value that makes the first restore choose intent 3.
constexpr std::int16_t kVividPosiProcessIntent = 2048;

}  // namespace

// Gives null without a ticket, while a null store or null capabilities are accepted, since the
// methods here test for them. The capabilities have to be in place before initializeAttributes
// runs, or it returns at once and the modes keep their initial values.
std::shared_ptr<ZEPTicketCategoryB2> ZEPTicketCategoryB2::initWithCurrentSettings(
    std::shared_ptr<ZEPCurrentSettings2> currentSettings, std::shared_ptr<ZEPTicket2> ticket,
    std::shared_ptr<ZEPPrintCapabilities2> printCapabilities) {
  if (ticket == nullptr) return nullptr;
  std::shared_ptr<ZEPTicketCategoryB2> category(
      new ZEPTicketCategoryB2(std::move(currentSettings), std::move(ticket)));
  category->printCapabilities_ = std::move(printCapabilities);
  category->setReadOnly(false);
  category->initializeAttributes();
  return category;
}

void ZEPTicketCategoryB2::initializeAttributes() {
  if (printCapabilities_ == nullptr) return;
  if (const Number mode = printCapabilities_->defValueForKey("KLVQColorAdjustMode");
      !mode.isNull()) {
    colorAdjustMode_ = mode.intValue();
  }
  if (const Number black = printCapabilities_->defValueForKey("KLVQBlackAdjustment");
      !black.isNull()) {
    blackAdjustment_ = black.intValue();
  }
  monochromeAdjustment_ = printCapabilities_->pdeMonochromeUIType().intValue();
}

// The span refers to a static array, so it outlives the call. The list is wider than one copy: it
// holds both KLVQBalanceK and KLVQContrast, of which a copy takes one.
std::span<const std::string_view> ZEPTicketCategoryB2::ppdCustomOptionKeys() const {
  static constexpr std::string_view kKeys[] = {
      "KLVQBalanceC",
      "KLVQBalanceM",
      "KLVQBalanceY",
      "KLVQBalanceK",
      "KLVQDensity",
      "KLVQBrightness",
      "KLVQMonochromeTone",
      "KLVQContrast",
      "KLVQMonochromeXAxis",
      "KLVQMonochromeYAxis",
      "KLVQMonochromeXAxisForUserSettings",
      "KLVQMonochromeYAxisForUserSettings",
  };
  return kKeys;
}

// When true, both copy directions leave KLVQIntent2 alone. Without capabilities the answer is
// false, so the intent is copied here.
bool ZEPTicketCategoryB2::matchingMethodOnQualityPanel() const {
  return printCapabilities_ != nullptr && printCapabilities_->isMatchingMethodAtQMPanelSupported();
}

void ZEPTicketCategoryB2::updateFromCurrentSettings() {
  ticket()->updateFromCurrentSettings();
  // The wrapped ticket is already updated at this point; read-only holds back just this category's
  // own writes.
  if (isReadOnly()) return;
  const auto stored = [&](std::string_view key) {
    return currentSettings_ != nullptr ? currentSettings_->valueForKey(key) : Number();
  };
  // Writes the store's entry under writtenKey (the same key unless given).
  const auto option = [&](std::string_view key, std::string_view writtenKey = {}) {
    const Number value = stored(key);
    if (!value.isNull()) setVQSetting(value, writtenKey.empty() ? key : writtenKey);
    // Returned even when nothing was written, so that the caller can branch on it, as the
    // monochrome type does.
    return value;
  };
  // The quality/media ticket writes the intent when its panel shows it.
  if (!matchingMethodOnQualityPanel()) option("KLVQIntent2");
  for (const char* key : kBalanceAndDensityKeys) option(key);
  const Number monochromeType = option("KLVQMonochromeType");
  // A missing type becomes -1, which cannot equal 4, so the user-settings axes are then not
  // written.
  const std::int64_t type = monochromeType.isNull() ? -1 : printmodel::shortValue(monochromeType);
  option("KLVQGamma2");
  if (blackAdjustment_ == 1) {
    if (monochromeAdjustment_ != 16) {
      option("KLVQMonochromeTone");
    } else {
      option("KLVQMonochromeXAxis");
      // Type 4 writes the one stored axis under two keys: a stored 7 reaches the job as both
      // KLVQMonochromeXAxis and its user-settings twin, while with type 3 only the first is
      // written.
      if (type == 4) option("KLVQMonochromeXAxis", "KLVQMonochromeXAxisForUserSettings");
      option("KLVQMonochromeYAxis");
      if (type == 4) option("KLVQMonochromeYAxis", "KLVQMonochromeYAxisForUserSettings");
    }
  }
  option(colorAdjustMode_ != 1 ? "KLVQBalanceK" : "KLVQContrast");
  option("KLVQPreviewSampleType");
  option("KLVQColorPatternCheckBox");
}

void ZEPTicketCategoryB2::restoreValues(bool restoreWrapped) {
  if (restoreWrapped) ticket()->restoreValues();
  if (currentSettings_ == nullptr) return;
  // A named local lasts until the method returns and so spans all the reads below; an unnamed
  // temporary would end on this line.
  const ReadRound round(*this);
  const auto restore = [&](std::string_view key) {
    const Number value = vqSettingForKey(key);
    if (!value.isNull()) currentSettings_->setValue(value, key);
  };
  if (!matchingMethodOnQualityPanel()) {
    if (Number intent = vqSettingForKey("KLVQIntent2"); !intent.isNull()) {
      if (isRestoreValuesCalledForTheFirstTime_) {
        const Number vivid = vqSettingForKey("KLVQPZVividPosiProcess");
        if (!vivid.isNull() && printmodel::shortValue(vivid) == kVividPosiProcessIntent) {
          // Only the local copy changes. With intent 1 and vivid value 2048 in the job, the first
          // restore stores 3, and a later one stores 1.
          intent = Number(std::int16_t{3});
        }
      }
      currentSettings_->setValue(intent, "KLVQIntent2");
    }
  }
  for (const char* key : kBalanceAndDensityKeys) restore(key);
  restore("KLVQMonochromeType");
  restore("KLVQGamma2");
  if (blackAdjustment_ == 1) {
    if (monochromeAdjustment_ != 16) {
      restore("KLVQMonochromeTone");
    } else {
      // Each axis goes back under its own key with no test of the type; user-settings entries the
      // job lacks are skipped as null.
      for (const char* key :
           {"KLVQMonochromeXAxis", "KLVQMonochromeYAxis", "KLVQMonochromeXAxisForUserSettings",
            "KLVQMonochromeYAxisForUserSettings"}) {
        restore(key);
      }
    }
  }
  restore(colorAdjustMode_ != 1 ? "KLVQBalanceK" : "KLVQContrast");
  restore("KLVQPreviewSampleType");
  restore("KLVQColorPatternCheckBox");
  // Cleared at the very end, so a call that returned early for want of a store does not use up the
  // first restore.
  isRestoreValuesCalledForTheFirstTime_ = false;
}
