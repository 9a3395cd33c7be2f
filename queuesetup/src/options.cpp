// The option blocks: accessor-driven options, the colour intent, the
// settings options and the options with a custom value.
#include <cstring>

#include "accessors/common_accessor_factory.h"
#include "failure_report.h"
#include "writers.h"

namespace queuesetup {

namespace {

// One row ties an option keyword to the number of its title text and to the way its choices are
// worded. AutoSetupWriteOption treats a keyword without a row differently: title and choices are
// then written from the keyword and the bare numbers, with no lookup of localized text.
struct OptionTitle {
  const char* keyword;
  // 0 means there is no numbered title, so the title is cut from the keyword by shortTitle.
  std::int32_t title;
  // Kind 1 makes a difference for KLVQMediaType, whose choices then come from the context's media
  // arrays. Kind 0 enables the True/False choices of a Boolean option and the empty text for value
  // 2 of KLVQGrayScale.
  int kind;  // 0 and 1: localized per value; 255: the bare number
};

// Title numbers are not unique: KLVQUnidirPrint and KLVQUnidirPrintCheckBox both use 93, so a row
// can be found by its keyword but not by its number.
constexpr OptionTitle kOptionTitles[] = {
    {"KLVQCartridge", 11, 1},
    {"KLVQMediaType", 12, 1},
    {"KLVQMediaSupply", 13, 1},
    {"KLVQPrintMode", 15, 1},
    {"KLVQPrintMode2", 64, 1},
    {"KLVQPrintQuality", 16, 0},
    {"KLVQDitherPattern", 19, 1},
    {"KLVQGrayScale", 20, 0},
    {"KLVQGamma2", 40, 0},
    {"KLVQBalanceC", 25, 255},
    {"KLVQBalanceM", 26, 255},
    {"KLVQBalanceY", 27, 255},
    {"KLVQBalanceK", 28, 255},
    {"KLVQDensity", 31, 255},
    {"KLVQPZIllustretch", 45, 255},
    {"KLVQPZIllustretchLevel", 46, 0},
    {"KLVQPZMonotone", 49, 0},
    {"KLVQMonotoneColor", 0, 1},
    {"KLVQMSelectColor", 50, 255},
    {"KLVQPZVividPosiProcess", 51, 255},
    {"KLVQDCNoiseReductionLevel", 0, 0},
    {"KLVQPZNoiseReduction", 52, 0},
    {"KLVQAmountOfExtension", 53, 1},
    {"KLVQGrayScaleCheckBox", 20, 0},
    {"KLVQPQualitySlider", 16, 1},
    {"KLVQHalfToneRadio", 19, 0},
    {"KLVQMonotoneCheckBox", 0, 0},
    {"KLVQDuplexPrinting", 56, 0},
    {"KLVQDuplexPrintArea", 57, 0},
    {"KLVQStapleSide", 58, 0},
    {"KLVQStapleMargin", 61, 255},
    {"KLVQIntent2", 23, 0},
    {"KLVQMonochromeTone", 34, 255},
    {"KLVQMonochromeType", 83, 1},
    {"KLVQContrast", 37, 255},
    {"KLVQPreviewSampleType", 43, 1},
    {"KLVQColorPatternCheckBox", 44, 0},
    {"KLVQClearCoatArea", 68, 1},
    {"KLVQClearCustomMode", 0, 1},
    {"KLVQClearPatternType", 69, 1},
    {"KLVQClearPatternSize", 0, 1},
    {"KLVQClearFormInvert", 70, 1},
    {"KLVQClearFormApplyMode", 71, 1},
    {"KLVQDryingTimePage", 90, 1},
    {"KLVQHeadHeight", 91, 1},
    {"KLVQUnidirPrint", 93, 0},
    {"KLVQUnidirPrintCheckBox", 93, 0},
    {"KLVQCalibrationSetting", 92, 1},
    {"KLVQPaperAdsorptionSetting", 102, 1},
    {"KLVQCancelMarginRegulation", 103, 0},
    {"KLVQCancelMgnRegChkBox", 103, 0},
    {"KLVQPrintPreview", 301, 0},
    {"KLVQPrintPreviewChkBox", 301, 0},
    {"KLVQRollPaperWidth", 308, 0},
    {"KLVQBannerPrinting", 309, 0},
    {"KLVQBannerPrintingChkBox", 309, 0},
    {"KLVQFitRollPaperWidth", 310, 0},
    {"KLVQNoSpacesTopBtm", 311, 0},
    {"KLVQNoSpacesTopBtmChkBox", 311, 0},
    {"KLVQRotatePage90Deg", 312, 0},
    {"KLVQRotatePage90DegChkBox", 312, 0},
    {"KLVQPrintCentered", 313, 0},
    {"KLVQPrintCenteredChkBox", 313, 0},
    {"KLVQOutputMethod", 314, 0},
    {"KLVQJobBoxNumber", 316, 0},
    {"KLVQPrintAfterReception", 317, 0},
    {"KLVQPrintAfterReceptionChkBox", 317, 0},
    {"KLVQDryingTimeScan", 304, 0},
    {"KLVQRollPaperSafetyMgn", 305, 0},
    {"KLVQCutSpeed", 306, 0},
    {"KLVQAutomaticCutting", 307, 0},
    {"KLVQPrintPurpose", 400, 0},
    {"KLVQCustomRollWidth", 407, 255},
    {"KLVQThreeSidedBorderless", 406, 0},
    {"KLVQPINPrinting", 421, 0},
    {"KLVQPINPrintingValue", 420, 0},
    {"KLVQMediaOutput", 430, 0},
    {"KLVQFluorescenceSpotColor", 432, 0},
    {"KLVQFluorescentSpotColorFF00FF", 433, 0},
    {"KLVQFluorescentSpotColorFF55FF", 434, 0},
    {"KLVQFluorescentSpotColorFFAAFF", 435, 0},
    {"KLVQFluorescentSpotColorFF00AA", 436, 0},
    {"KLVQFluorescentSpotColorFF55AA", 437, 0},
    {"KLVQFluorescentSpotColorFFAAAA", 438, 0},
    {"KLVQFluorescentSpotColorFF0055", 439, 0},
    {"KLVQFluorescentSpotColorFF5555", 440, 0},
    {"KLVQFluorescentSpotColorFFAA55", 441, 0},
    {"KLVQFluorescentSpotColorFF5500", 443, 0},
    {"KLVQFluorescentSpotColorFFAA00", 444, 0},
};

// The whole keyword must match, so KLVQPrintMode does not find the row of KLVQPrintMode2. The
// returned pointer refers to the constant table and stays valid; null means the keyword has no
// row, which callers must test for.
const OptionTitle* titleRow(std::string_view keyword) {
  for (const OptionTitle& row : kOptionTitles)
    if (keyword == row.keyword) return &row;
  return nullptr;
}

// Drops the first four characters, so KLVQMonotoneColor gives "MonotoneColor". The length test
// keeps the pointer inside the string; a keyword of four characters or fewer gives an empty title.
std::string shortTitle(const char* keyword) {
  return std::strlen(keyword) > 4 ? std::string(keyword + 4) : std::string();
}

// Without an old PPD the answer is no, so callers need no null test of their own.
bool oldPPDHasOption(AutoSetupContext* context, const char* keyword) {
  return context->oldPPD != nullptr &&
         platform::ppd::findOption(context->oldPPD, keyword) != nullptr;
}

// Appends one choice line per medium to the given string. Entry i of mediaNumbers and entry i of
// mediaIDs describe the same medium: the number finds the name, the ID becomes the choice key.
// Both arrays must hold at least mediaCount entries, as the loop checks no other bound. Lines
// written before a failure stay in the string, so the caller passes its unfinished block and drops
// it on failure.
int writeMediaChoices(AutoSetupContext* context, const char* keyword, std::string& slot) {
  MediaNameAccessor* names = context->mediaNameAccessor.get();
  if (names == nullptr) return kAutoSetupFailed;
  // The locale set here is undone after the loop. Failures inside the loop therefore break out
  // instead of returning, or the accessor would be left on English.
  names->setLocaleID("English");
  int status = kAutoSetupNoErr;
  for (int i = 0; i < context->mediaCount && status == kAutoSetupNoErr; ++i) {
    const std::int16_t media = context->mediaNumbers[static_cast<std::size_t>(i)];
    const std::uint32_t id = context->mediaIDs[static_cast<std::size_t>(i)];
    // With the queue PPD in use, the text is copied from that PPD's entry for the same keyword and
    // ID. A failed copy fails the whole option; there is no fallback to the accessor's name.
    if (context->usesQueuePPD()) {
      std::string text;
      const std::string choice = std::to_string(id);
      if (!AutoSetupCopyPPDText(context->queuePPD.get(), keyword, choice.c_str(), &text, 256)) {
        status = kAutoSetupFailed;
        break;
      }
      slot.append(formatText("*%s %u/%s: \"\"\n", keyword, id, text.c_str()));
      continue;
    }
    std::string name = mediaDisplayName(context, media);
    if (name.empty()) {
      AutoSetupNoteFailure("no name for media %d", media);
      status = kAutoSetupFailed;
      break;
    }
    // The limit counts characters, not bytes, so a multibyte name is not cut in the middle of a
    // character. An 85-character name is shortened to its first 80, except in generated mode,
    // where it fails the option.
    if (characterCount(name) > 80) {
      if (context->generatedMode()) {
        status = kAutoSetupFailed;
        break;
      }
      name = std::string(firstCharacters(name, 80));
    }
    slot.append(
        formatText("*%s %lu/%s: \"\"\n", keyword, static_cast<unsigned long>(id), name.c_str()));
  }
  names->unsetLocaleID();
  return status;
}

}  // namespace

// Writes one complete option block, from *OpenUI to *CloseUI, into the slot the keyword belongs
// to, and records the matching translations along the way. The table row decides where the title
// and the choice texts come from. A keyword without a slot returns the status of the lookup before
// anything is built.
int AutoSetupWriteOption(AutoSetupContext* context, const char* keyword, std::int32_t defaultValue,
                         const OptionList& list, SectionSlots& slots, bool boolean,
                         bool booleanDefault) {
  std::string* slotPointer = nullptr;
  if (int status = slots.find(keyword, &slotPointer); status != kAutoSetupNoErr) return status;
  // The block is built apart and appended whole: a failed block leaves the
  // slot as it was.
  std::string block;
  const OptionTitle* row = titleRow(keyword);
  // An unlisted keyword is always written as PickOne, whatever the boolean argument says, and each
  // value serves as its own text: 5 becomes "5/5".
  if (row == nullptr) {
    const std::string title = shortTitle(keyword);
    block += formatText("\n*OpenUI *%s/%s: PickOne\n", keyword, title.c_str());
    AutoSetupAddTranslation(context, "Translation", keyword, nullptr, 0, title.c_str());
    block += formatText("*Default%s: %d\n", keyword, defaultValue);
    for (std::int16_t v : list) {
      block += formatText("*%s %d/%d: \"\"\n", keyword, v, v);
      const std::string name = std::to_string(v);
      AutoSetupAddTranslation(context, keyword, name, nullptr, 0, name.c_str());
    }
  } else {
    std::int32_t number = row->title;
    // Title 16 is kept for KLVQPrintQuality when the old PPD has KLVQPrintMode and the device has
    // vivid set to 1. If either is missing, for instance because there is no old PPD, title 65 is
    // used instead.
    if (std::strcmp(keyword, "KLVQPrintQuality") == 0 && number == 16 &&
        !(oldPPDHasOption(context, "KLVQPrintMode") && context->deviceInfo->vivid == 1))
      number = 65;
    std::string title;
    // A numbered title is recorded as a reference to its text number, which lets it be looked up
    // per language. A title taken from the keyword has no number, so the literal text is recorded
    // instead.
    if (number != 0) {
      auto text = titleText(context, keyword, number);
      if (!text) return kAutoSetupFailed;
      title = *text;
      AutoSetupAddTranslation(context, "Translation", keyword, kPDETitle, number, nullptr);
    } else {
      title = shortTitle(keyword);
      AutoSetupAddTranslation(context, "Translation", keyword, nullptr, 0, title.c_str());
    }
    // The header and the default must agree: a Boolean option takes True or False as its default
    // from booleanDefault, a PickOne option takes the number in defaultValue.
    block += formatText(boolean ? "\n*OpenUI *%s/%s: Boolean\n" : "\n*OpenUI *%s/%s: PickOne\n",
                        keyword, title.c_str());
    if (boolean)
      block += formatText("*Default%s: %s\n", keyword, booleanDefault ? "True" : "False");
    else
      block += formatText("*Default%s: %d\n", keyword, defaultValue);
    const bool mediaType = std::strcmp(keyword, "KLVQMediaType") == 0;
    // The media type choices are read from the context, so the list argument has no effect on
    // them. The choice keys are media IDs, while the list carries media numbers.
    if (row->kind == 1 && mediaType) {
      if (int status = writeMediaChoices(context, keyword, block); status != kAutoSetupNoErr)
        return status;
    } else {
      for (std::int16_t v : list) {
        const std::string name = std::to_string(v);
        // The number is its own text in every language, so 610 is written as "610/610" and no text
        // is looked up.
        if (row->kind == 255) {
          block += formatText("*%s %d/%d: \"\"\n", keyword, v, v);
          AutoSetupAddTranslation(context, keyword, name, nullptr, 0, name.c_str());
          continue;
        }
        // Value 2 of KLVQGrayScale gets an empty text in the PPD and in the translations. It has
        // to be caught before the choiceText call below, whose missing text would fail the option.
        if (row->kind == 0 && std::strcmp(keyword, "KLVQGrayScale") == 0 && v == 2) {
          block += formatText("*%s %d/: \"\"\n", keyword, v);
          AutoSetupAddTranslation(context, keyword, "2", nullptr, 0, "");
          continue;
        }
        // Boolean choices are keyed by words: value 1 becomes False and value 2 becomes True, and
        // other values are skipped. The text is still looked up under the number, so the
        // translation pairs the word as key with v as the text's index.
        if (boolean && row->kind == 0) {
          if (v != 1 && v != 2) continue;
          auto text = choiceText(context, keyword, v);
          if (!text) return kAutoSetupFailed;
          const char* key = v == 2 ? "True" : "False";
          block += formatText("*%s %s/%s: \"\"\n", keyword, key, text->c_str());
          AutoSetupAddTranslation(context, keyword, key, keyword, v, nullptr);
          continue;
        }
        // One missing choice text gives up the whole option. The block is still local here, so no
        // half-written option reaches the slot.
        auto text = choiceText(context, keyword, v);
        if (!text) return kAutoSetupFailed;
        block += formatText("*%s %d/%s: \"\"\n", keyword, v, text->c_str());
        AutoSetupAddTranslation(context, keyword, name, keyword, v, nullptr);
      }
    }
  }
  block += formatText("*CloseUI: *%s\n", keyword);
  slotPointer->append(block);
  return kAutoSetupNoErr;
}

// Writes the ordinary option first and then the lines that let the user enter a value of their
// own. Those lines land after *CloseUI because the first call has already appended the finished
// block. If that call fails, no custom lines are added.
int AutoSetupWriteCustomOption(AutoSetupContext* context, const char* keyword, const char* typeWord,
                               std::int32_t defaultValue, const OptionList& list,
                               SectionSlots& slots, double minimum, double maximum, bool real) {
  if (int status = AutoSetupWriteOption(context, keyword, defaultValue, list, slots, false, false);
      status != kAutoSetupNoErr)
    return status;
  std::string* slot = nullptr;
  // The status needs no test: the call above has already found the slot for this same keyword.
  slots.find(keyword, &slot);
  slot->append(formatText("*Custom%s True: \n", keyword));
  // Real limits are printed with one decimal. Otherwise the limits are cast to int, which cuts off
  // the fraction, so 25.9 would be written as 25.
  if (real)
    slot->append(formatText("*ParamCustom%s CustomValue/CustomValue: 1 %s %.1f %.1f\n", keyword,
                            typeWord, minimum, maximum));
  else
    slot->append(formatText("*ParamCustom%s CustomValue/CustomValue: 1 %s %d %d\n", keyword,
                            typeWord, static_cast<int>(minimum), static_cast<int>(maximum)));
  AutoSetupAddTranslation(context, formatText("ParamCustom%s", keyword), "CustomValue", nullptr, 0,
                          "CustomValue");
  return kAutoSetupNoErr;
}

namespace {

// AutoSetupWriteMediaSupply.
int writeMediaSupply(AutoSetupContext* context, const char* keyword, std::int32_t defaultValue,
                     const OptionList& list, SectionSlots& slots) {
  std::string* slot = nullptr;
  // A keyword without a slot or a table row is not an error here: nothing is written and the run
  // goes on.
  if (slots.find(keyword, &slot) != kAutoSetupNoErr || titleRow(keyword) == nullptr)
    return kAutoSetupNoErr;
  // The title number 13 and the choice texts of KLVQMediaSupply are used whatever keyword is
  // passed in, and the translations refer to the same texts.
  auto title = titleText(context, keyword, 13);
  if (!title) return kAutoSetupFailed;
  std::string block = formatText("\n*OpenUI *%s/%s: PickOne\n", keyword, title->c_str());
  AutoSetupAddTranslation(context, "Translation", keyword, kPDETitle, 13, nullptr);
  block += formatText("*Default%s: %d\n", keyword, defaultValue);
  for (std::int16_t v : list) {
    auto text = choiceText(context, "KLVQMediaSupply", v);
    if (!text) return kAutoSetupFailed;
    block += formatText("*%s %d/%s: \"\"\n", keyword, v, text->c_str());
    AutoSetupAddTranslation(context, keyword, std::to_string(v), "KLVQMediaSupply", v, nullptr);
  }
  block += formatText("*CloseUI: *%s\n", keyword);
  slot->append(block);
  return kAutoSetupNoErr;
}

// Keeps the order of the supplies, adds at most one combined entry and moves 26 to the very end.
// With supplyHandling 0, {26, 7, 28} becomes {7, 28, 3300, 26}. With supplyHandling 2, 28 no
// longer counts towards the combination and the result is {7, 28, 26}. Several entries of 26
// shrink to one.
OptionList arrangeSupplies(const OptionList& list, const AutoSetupDeviceInfo& info) {
  OptionList arranged;
  bool hasDisc = false, sheet = false, seven = false, thirtyFour = false;
  for (std::int16_t v : list) {
    if (v == 26) {
      hasDisc = true;
      continue;
    }
    if ((v == 28 || v == 32) && info.supplyHandling != 2) sheet = true;
    if (v == 7) seven = true;
    if (v == 34) thirtyFour = true;
    arranged.push_back(v);
  }
  // 3300 takes precedence over 3301: a list with 7, 28 and 34 gets just 3300, unless
  // supplyHandling is 2, when it gets 3301.
  if (seven && sheet)
    arranged.push_back(3300);
  else if (seven && thirtyFour)
    arranged.push_back(3301);
  if (hasDisc) arranged.push_back(26);
  return arranged;
}

// The option an item without values gets: one choice (but for the amount
// of extension).
struct FixedOption {
  // An initializer_list does not own its elements. It works here because the table is a
  // namespace-scope object initialized directly from braces, so the element arrays live as long as
  // the table. A row copied out of a temporary would be left dangling.
  std::initializer_list<accessors::Item> items;
  // Serves both as the default and as the single choice.
  std::int16_t value;
};
const FixedOption kFixedOptions[] = {
    {{accessors::kItemMarginType, accessors::kItemDuplexSurface, accessors::kItemDataDirection,
      accessors::kItemSpecialMode, accessors::kItemCartridgeSelect},
     0},
    {{accessors::kItemPaperGapCommand, accessors::kItemDiscTray, accessors::kItemManualSelectSupply,
      accessors::kItemBlackAdjustment},
     10},
    {{accessors::kItemSGColorMode, accessors::kItemEmergencyMode}, 127},
    {{accessors::kItemISaveMode, accessors::kItemLongLifeMode}, 30},
    {{accessors::kItemMediaGroup}, 99},
};

// Handles items whose value list came back empty. Duplex printing and the amount of extension have
// rules of their own, the rest are searched in kFixedOptions, and an item found nowhere succeeds
// without writing.
int writeFixedOption(AutoSetupContext* context, std::int16_t item, const char* keyword,
                     SectionSlots& slots) {
  if (item == accessors::kItemDuplexPrinting) {
    // Printed at once, not slotted.
    SectionSlots printed;
    // The local slots hold this one option, so flushing them sends it straight to the output and
    // leaves the caller's slots untouched.
    if (int status = AutoSetupWriteOption(context, keyword, 0, {0}, printed, false, false);
        status != kAutoSetupNoErr)
      return status;
    printed.flush(context->output);
    return kAutoSetupNoErr;
  }
  // The choices 0 to 3 are offered when the margin type item offers value 1, otherwise 0 alone.
  // The default comes from the device information rather than from the list.
  if (item == accessors::kItemAmountOfExtension) {
    const OptionList list =
        itemOffers(context, accessors::kItemMarginType, 1) ? OptionList{0, 1, 2, 3} : OptionList{0};
    return AutoSetupWriteOption(context, keyword, context->deviceInfo->amountOfExtension, list,
                                slots, false, false);
  }
  for (const FixedOption& fixed : kFixedOptions)
    for (accessors::Item listed : fixed.items)
      if (item == listed)
        return AutoSetupWriteOption(context, keyword, fixed.value, {fixed.value}, slots, false,
                                    false);
  return kAutoSetupNoErr;
}

// Items whose empty list writes no option at all.
bool writesNothingWhenEmpty(std::int16_t item) {
  for (accessors::Item silent :
       {accessors::kItemHalftone, accessors::kItemBanner, accessors::kItemGamma,
        accessors::kItemPrintPurpose, accessors::kItemRollWidth, accessors::kItemOutputType})
    if (item == silent) return true;
  return false;
}

}  // namespace

// Takes one item from its available values to its written option. It fetches the list, deals with
// an empty one, settles the default and then branches to the writer the item needs. Media supply,
// media type and duplex printing leave through their own branches; other items end in the plain
// AutoSetupWriteOption call.
int AutoSetupWritePaperOptions(AutoSetupContext* context, std::int16_t item, const char* keyword,
                               SectionSlots& slots) {
  OptionList list;
  // With a queue PPD present, the supplies are asked of a separate accessor created from the model
  // ID and the old PPD, not of the context's usual one.
  if (item == accessors::kItemMediaSupply && context->queuePPD) {
    auto second = CommonAccessorFactory::newInstance(context->modelID, context->oldPPD);
    if (second == nullptr) return kAutoSetupFailed;
    accessors::ValueList values{};
    if (int status = second->GetAvailableValues(item, values, nullptr); status != 0) return status;
    // The first element is the count and the values follow it: {2, 7, 28} yields the list {7, 28}.
    // The count is checked before the copy, because a negative or oversized one would make the
    // range run outside the array.
    if (values[0] < 0 || static_cast<std::size_t>(values[0]) > accessors::kValueListCapacity)
      return kAutoSetupFailed;
    list.assign(values + 1, values + 1 + values[0]);
  } else if (int status = availableValues(context, item, &list); status != kAutoSetupNoErr) {
    return status;
  }
  if (list.empty()) {
    if (writesNothingWhenEmpty(item)) return kAutoSetupNoErr;
    // Duplex printing with no values is left out when duplexUI is 2. With another duplexUI,
    // writeFixedOption prints it with the single choice 0.
    if (item == accessors::kItemDuplexPrinting && context->deviceInfo->duplexUI == 2)
      return kAutoSetupNoErr;
    return writeFixedOption(context, item, keyword, slots);
  }
  std::int16_t defaultChoice = -1;
  // A failed default query is not fatal. The initial -1 shows whether the query left the variable
  // alone: in that case halftone falls back to 2595. Otherwise the first available value is used,
  // which exists because empty lists have returned above.
  if (defaultValue(context, item, &defaultChoice) != 0)
    defaultChoice = item == accessors::kItemHalftone && defaultChoice == -1 ? 2595 : list.front();
  if (item == accessors::kItemMediaSupply)
    return writeMediaSupply(context, keyword, defaultChoice,
                            arrangeSupplies(list, *context->deviceInfo), slots);
  if (item == accessors::kItemMediaType) {
    // The list fetched above has served as the test for emptiness and as the fallback default; the
    // media offered are those in the context. mediaCount must not exceed the size of mediaNumbers,
    // or the range runs past its end.
    OptionList media(context->mediaNumbers.begin(),
                     context->mediaNumbers.begin() + context->mediaCount);
    return AutoSetupWriteOption(context, keyword, defaultChoice, media, slots, false, false);
  }
  // AutoSetupWriteDuplex is called when there is a real choice to make. A single available value
  // writes no option.
  if (item == accessors::kItemDuplexPrinting) {
    if (list.size() > 1) return AutoSetupWriteDuplex(context);
    return kAutoSetupNoErr;
  }
  if (int status = AutoSetupWriteOption(context, keyword, defaultChoice, list, slots, false, false);
      status != kAutoSetupNoErr)
    return status;
  // A custom width is offered when the custom size is the last entry of the list; the same value
  // further forward does not trigger it. The limits are divided by 100 and printed with one
  // decimal, so 20320 becomes 203.2. It is a second option beside KLVQRollPaperWidth, with 610 as
  // its choice and default.
  if (std::strcmp(keyword, "KLVQRollPaperWidth") == 0 &&
      list.back() == accessors::kCustomPaperSize) {
    tagQKPaperSize size{};
    if (int status = context->accessor->GetPrinterSupportUserDefSize(&size); status != 0)
      return status;
    return AutoSetupWriteCustomOption(context, "KLVQCustomRollWidth", "real", 610, {610}, slots,
                                      static_cast<double>(size.customMinWidth) / 100.0,
                                      static_cast<double>(size.customMaxWidth) / 100.0, true);
  }
  return kAutoSetupNoErr;
}

// Writes KLVQIntent2 in one of two ways: from the values the accessor reports when colorAdjustMode
// is set, or with a fixed pair of choices when it is 0.
int AutoSetupWriteIntent(AutoSetupContext* context, SectionSlots& slots) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  OptionList list;
  std::int16_t defaultChoice = 0;
  if (info.colorAdjustMode != 0) {
    if (int status = availableValues(context, accessors::kItemColorIntentAvailability, &list);
        status != kAutoSetupNoErr)
      return status;
    // Unlike in AutoSetupWritePaperOptions, a failed default query ends the option with that
    // status instead of falling back to the first value.
    if (int status = defaultValue(context, accessors::kItemColorIntentAvailability, &defaultChoice);
        status != 0)
      return status;
    // The test avoids a duplicate choice: {0, 1} becomes {0, 1, 3}, while a list that already has
    // 3 stays as it is.
    if (info.vivid == 1 && !contains(list, 3)) list.push_back(3);
    return AutoSetupWriteOption(context, "KLVQIntent2", defaultChoice, list, slots, false, false);
  }
  OptionList item36;
  // A failed query returns here, before anything has reached the slot.
  if (int status = availableValues(context, accessors::kItemVividPosiProcess, &item36);
      status != kAutoSetupNoErr)
    return status;
  // Without colour adjustment the choices are always 0 and 2 with 0 as the default; the vivid
  // setting plays no part.
  const int written = AutoSetupWriteOption(context, "KLVQIntent2", 0, {0, 2}, slots, false, false);
  if (written != kAutoSetupNoErr) return written;
  OptionList item63;
  return availableValues(context, accessors::kItemColorIntentAvailability, &item63);
}

}  // namespace queuesetup
