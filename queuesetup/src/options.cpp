// The option blocks: accessor-driven options, the colour intent, the
// settings options and the options with a custom value.
#include <cstring>

#include "accessors/common_accessor_factory.h"
#include "writers.h"

namespace queuesetup {

namespace {

struct OptionTitle {
  const char* keyword;
  std::int32_t title;
  int kind;  // 0 and 1: localized per value; 255: the bare number
};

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

const OptionTitle* titleRow(std::string_view keyword) {
  for (const OptionTitle& row : kOptionTitles)
    if (keyword == row.keyword) return &row;
  return nullptr;
}

std::string shortTitle(const char* keyword) {
  return std::strlen(keyword) > 4 ? std::string(keyword + 4) : std::string();
}

bool oldPPDHasOption(AutoSetupContext* context, const char* keyword) {
  return context->oldPPD != nullptr &&
         platform::ppd::findOption(context->oldPPD, keyword) != nullptr;
}

int writeMediaChoices(AutoSetupContext* context, const char* keyword, std::string& slot) {
  MediaNameAccessor* names = context->mediaNameAccessor.get();
  if (names == nullptr) return kAutoSetupFailed;
  names->setLocaleID("English");
  int status = kAutoSetupNoErr;
  for (int i = 0; i < context->mediaCount && status == kAutoSetupNoErr; ++i) {
    const std::int16_t media = context->mediaNumbers[static_cast<std::size_t>(i)];
    const std::uint32_t id = context->mediaIDs[static_cast<std::size_t>(i)];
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
      std::fprintf(stderr, "ERROR:Kelvo AutoSetup Tool:no name for media %d\n", media);
      status = kAutoSetupFailed;
      break;
    }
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

int AutoSetupWriteOption(AutoSetupContext* context, const char* keyword, std::int32_t defaultValue,
                         const OptionList& list, SectionSlots& slots, bool boolean,
                         bool booleanDefault) {
  std::string* slotPointer = nullptr;
  if (int status = slots.find(keyword, &slotPointer); status != kAutoSetupNoErr) return status;
  // The block is built apart and appended whole: a failed block leaves the
  // slot as it was.
  std::string block;
  const OptionTitle* row = titleRow(keyword);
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
    if (std::strcmp(keyword, "KLVQPrintQuality") == 0 && number == 16 &&
        !(oldPPDHasOption(context, "KLVQPrintMode") && context->deviceInfo->vivid == 1))
      number = 65;
    std::string title;
    if (number != 0) {
      auto text = titleText(context, keyword, number);
      if (!text) return kAutoSetupFailed;
      title = *text;
      AutoSetupAddTranslation(context, "Translation", keyword, kPDETitle, number, nullptr);
    } else {
      title = shortTitle(keyword);
      AutoSetupAddTranslation(context, "Translation", keyword, nullptr, 0, title.c_str());
    }
    block += formatText(boolean ? "\n*OpenUI *%s/%s: Boolean\n" : "\n*OpenUI *%s/%s: PickOne\n",
                        keyword, title.c_str());
    if (boolean)
      block += formatText("*Default%s: %s\n", keyword, booleanDefault ? "True" : "False");
    else
      block += formatText("*Default%s: %d\n", keyword, defaultValue);
    const bool mediaType = std::strcmp(keyword, "KLVQMediaType") == 0;
    if (row->kind == 1 && mediaType) {
      if (int status = writeMediaChoices(context, keyword, block); status != kAutoSetupNoErr)
        return status;
    } else {
      for (std::int16_t v : list) {
        const std::string name = std::to_string(v);
        if (row->kind == 255) {
          block += formatText("*%s %d/%d: \"\"\n", keyword, v, v);
          AutoSetupAddTranslation(context, keyword, name, nullptr, 0, name.c_str());
          continue;
        }
        if (row->kind == 0 && std::strcmp(keyword, "KLVQGrayScale") == 0 && v == 2) {
          block += formatText("*%s %d/: \"\"\n", keyword, v);
          AutoSetupAddTranslation(context, keyword, "2", nullptr, 0, "");
          continue;
        }
        if (boolean && row->kind == 0) {
          if (v != 1 && v != 2) continue;
          auto text = choiceText(context, keyword, v);
          if (!text) return kAutoSetupFailed;
          const char* key = v == 2 ? "True" : "False";
          block += formatText("*%s %s/%s: \"\"\n", keyword, key, text->c_str());
          AutoSetupAddTranslation(context, keyword, key, keyword, v, nullptr);
          continue;
        }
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

namespace {

int writeCustomOption(AutoSetupContext* context, const char* keyword, const char* typeWord,
                      std::int32_t defaultValue, const OptionList& list, SectionSlots& slots,
                      double minimum, double maximum, bool real) {
  if (int status = AutoSetupWriteOption(context, keyword, defaultValue, list, slots, false, false);
      status != kAutoSetupNoErr)
    return status;
  std::string* slot = nullptr;
  slots.find(keyword, &slot);
  slot->append(formatText("*Custom%s True: \n", keyword));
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

// AutoSetupWriteMediaSupply.
int writeMediaSupply(AutoSetupContext* context, const char* keyword, std::int32_t defaultValue,
                     const OptionList& list, SectionSlots& slots) {
  std::string* slot = nullptr;
  if (slots.find(keyword, &slot) != kAutoSetupNoErr || titleRow(keyword) == nullptr)
    return kAutoSetupNoErr;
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
  if (seven && sheet)
    arranged.push_back(3300);
  else if (seven && thirtyFour)
    arranged.push_back(3301);
  if (hasDisc) arranged.push_back(26);
  return arranged;
}

int writeFixedOption(AutoSetupContext* context, std::int16_t item, const char* keyword,
                     SectionSlots& slots) {
  switch (item) {
    case 35:
    case 44:
    case 45:
    case 46:
    case 62:
      return AutoSetupWriteOption(context, keyword, 0, {0}, slots, false, false);
    case 38: {
      // Printed at once, not slotted.
      SectionSlots printed;
      if (int status = AutoSetupWriteOption(context, keyword, 0, {0}, printed, false, false);
          status != kAutoSetupNoErr)
        return status;
      printed.flush(context->output);
      return kAutoSetupNoErr;
    }
    case 39:
    case 40:
    case 47:
    case 64:
      return AutoSetupWriteOption(context, keyword, 10, {10}, slots, false, false);
    case 41:
    case 58:
      return AutoSetupWriteOption(context, keyword, 127, {127}, slots, false, false);
    case 42:
    case 59:
      return AutoSetupWriteOption(context, keyword, 30, {30}, slots, false, false);
    case 43:
      return AutoSetupWriteOption(context, keyword, 99, {99}, slots, false, false);
    case 50: {
      const OptionList list = itemOffers(context, 35, 1) ? OptionList{0, 1, 2, 3} : OptionList{0};
      return AutoSetupWriteOption(context, keyword, context->deviceInfo->amountOfExtension, list,
                                  slots, false, false);
    }
    default:
      return kAutoSetupNoErr;
  }
}

}  // namespace

int AutoSetupWritePaperOptions(AutoSetupContext* context, std::int16_t item, const char* keyword,
                               SectionSlots& slots) {
  OptionList list;
  if (item == 5 && context->queuePPD) {
    auto second = CommonAccessorFactory::newInstance(context->modelID, context->oldPPD);
    if (second == nullptr) return kAutoSetupFailed;
    accessors::ValueList values{};
    if (int status = second->GetAvailableValues(item, values, nullptr); status != 0) return status;
    if (values[0] < 0 || static_cast<std::size_t>(values[0]) > accessors::kValueListCapacity)
      return kAutoSetupFailed;
    list.assign(values + 1, values + 1 + values[0]);
  } else if (int status = availableValues(context, item, &list); status != kAutoSetupNoErr) {
    return status;
  }
  if (list.empty()) {
    if (item == 17 || item == 19 || item == 34 || item == 92 || item == 107 || item == 108)
      return kAutoSetupNoErr;
    if (item == 38 && context->deviceInfo->duplexUI == 2) return kAutoSetupNoErr;
    return writeFixedOption(context, item, keyword, slots);
  }
  std::int16_t defaultChoice = -1;
  if (defaultValue(context, item, &defaultChoice) != 0)
    defaultChoice = item == 17 && defaultChoice == -1 ? 2595 : list.front();
  if (item == 5)
    return writeMediaSupply(context, keyword, defaultChoice,
                            arrangeSupplies(list, *context->deviceInfo), slots);
  if (item == 1) {
    OptionList media(context->mediaNumbers.begin(),
                     context->mediaNumbers.begin() + context->mediaCount);
    return AutoSetupWriteOption(context, keyword, defaultChoice, media, slots, false, false);
  }
  if (item == 38) {
    if (list.size() > 1) return AutoSetupWriteDuplex(context);
    return kAutoSetupNoErr;
  }
  if (int status = AutoSetupWriteOption(context, keyword, defaultChoice, list, slots, false, false);
      status != kAutoSetupNoErr)
    return status;
  if (std::strcmp(keyword, "KLVQRollPaperWidth") == 0 && list.back() == 256) {
    tagQKPaperSize size{};
    if (int status = context->accessor->GetPrinterSupportUserDefSize(&size); status != 0)
      return status;
    return writeCustomOption(context, "KLVQCustomRollWidth", "real", 610, {610}, slots,
                             static_cast<double>(size.customMinWidth) / 100.0,
                             static_cast<double>(size.customMaxWidth) / 100.0, true);
  }
  return kAutoSetupNoErr;
}

int AutoSetupWriteIntent(AutoSetupContext* context, SectionSlots& slots) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  OptionList list;
  std::int16_t defaultChoice = 0;
  if (info.colorAdjustMode != 0) {
    if (int status = availableValues(context, 63, &list); status != kAutoSetupNoErr) return status;
    if (int status = defaultValue(context, 63, &defaultChoice); status != 0) return status;
    if (info.vivid == 1 && !contains(list, 3)) list.push_back(3);
    return AutoSetupWriteOption(context, "KLVQIntent2", defaultChoice, list, slots, false, false);
  }
  OptionList item36;
  if (int status = availableValues(context, 36, &item36); status != kAutoSetupNoErr) return status;
  const int written = AutoSetupWriteOption(context, "KLVQIntent2", 0, {0, 2}, slots, false, false);
  if (written != kAutoSetupNoErr) return written;
  OptionList item63;
  return availableValues(context, 63, &item63);
}

// --- the settings options -------------------------------------------------

std::array<bool, 4> AutoSetupPrintModeFlags(AutoSetupContext* context) {
  std::array<bool, 4> flags{false, false, false,
                            context->modelID < 386 || context->modelID == 422 ||
                                context->deviceInfo->paramModuleType == 2};
  OptionList cartridges, grays, margins;
  availableValues(context, 20, &cartridges);
  availableValues(context, 21, &grays);
  availableValues(context, 35, &margins);
  if (margins.empty()) margins = {0};
  if (cartridges.empty()) return flags;
  if (grays.empty()) grays = {0};
  auto allSet = [&] { return flags[0] && flags[1] && flags[2] && flags[3]; };
  for (std::int16_t cartridge : cartridges)
    for (std::int16_t gray : grays)
      for (int m = 0; m < context->mediaCount; ++m)
        for (std::int16_t margin : margins) {
          if (allSet()) return flags;
          MenuSettings settings;
          settings.set(accessors::kSlotMediaType,
                       context->mediaNumbers[static_cast<std::size_t>(m)]);
          settings.set(accessors::kSlotPrintQuality, defaultOr(context, 3, 0));
          settings.set(accessors::kSlotMediaSupply, defaultOr(context, 5, 0));
          settings.set(accessors::kSlotHalftone, defaultOr(context, 17, 0));
          settings.set(accessors::kSlotBanner, defaultOr(context, 19, 0));
          settings.set(accessors::kSlotCartridge, cartridge);
          settings.set(accessors::kSlotGrayScale, gray);
          settings.set(accessors::kSlotMarginType, margin);
          settings.set(accessors::kSlotSpecialMode, 0);
          settings.set(accessors::kSlotDuplexPrinting, 0);
          settings.set(accessors::kSlotPaperSize, defaultOr(context, 10, 0));
          settings.set(accessors::kSlotPrintPurpose, defaultOr(context, 92, 0));
          settings.set(accessors::kSlotOutputType, 1);
          OptionList qualities;
          if (menuLinkInfo(context, settings, 35, 3, &qualities) != kAutoSetupNoErr) {
            flags[3] = true;
            continue;
          }
          for (std::int16_t quality : qualities) {
            bool matched = false;
            for (int position = 0; position < 3 && !matched; ++position) {
              OptionList values;
              if (menuLinkInfo(context, settings, -1, static_cast<std::int16_t>(29 + position),
                               &values) != kAutoSetupNoErr)
                break;
              if (!values.empty() && values.front() == quality) {
                flags[static_cast<std::size_t>(position)] = true;
                matched = true;
              }
            }
            if (!matched) flags[3] = true;
          }
        }
  return flags;
}

namespace {}  // namespace

int AutoSetupMediaDefaultQuality(AutoSetupContext* context, std::int16_t media) {
  std::int16_t quality = -1;
  if (menuLinkInfoDefault(context, defaultMenuSettings(context, media), 1, 3, &quality) != 0)
    return -1;
  return quality;
}

int AutoSetupQualityPosition(AutoSetupContext* context, std::int16_t media) {
  const MenuSettings settings = defaultMenuSettings(context, media);
  std::array<OptionList, 3> positions;
  for (int p = 0; p < 3; ++p)
    if (menuLinkInfo(context, settings, 1, static_cast<std::int16_t>(29 + p), &positions[p]) != 0)
      return -1;
  std::int16_t quality = -1;
  if (menuLinkInfoDefault(context, settings, 1, 3, &quality) != 0) return -1;
  for (int p = 0; p < 3; ++p)
    if (!positions[p].empty() && positions[p].front() != accessors::kSupplyNone &&
        positions[p].front() == quality)
      return p + 1;
  return -1;
}

namespace {

OptionList toList(const std::vector<std::int32_t>& values) {
  return OptionList(values.begin(), values.end());
}

OptionList without(const OptionList& list, std::initializer_list<std::int16_t> removed) {
  OptionList kept;
  for (std::int16_t v : list) {
    bool drop = false;
    for (std::int16_t r : removed) drop = drop || v == r;
    if (!drop) kept.push_back(v);
  }
  return kept;
}

// The first of 1..4 in the item's values, or 0.
int firstOneToFour(AutoSetupContext* context, std::int16_t item) {
  OptionList values;
  if (availableValues(context, item, &values) != kAutoSetupNoErr) return 0;
  for (std::int16_t v : values)
    if (v >= 1 && v <= 4) return v;
  return 0;
}

}  // namespace

int AutoSetupWriteQualityMediaOptions(AutoSetupContext* context, SectionSlots& slots) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  const auto& table = AutoSetupOptionTable();
  const std::int16_t modelID = context->modelID;
  const bool roll = hasRollSupply(context);
  int status = kAutoSetupNoErr;
  auto write = [&](const char* key, std::int32_t def, const OptionList& list) {
    return AutoSetupWriteOption(context, key, def, list, slots, false, false);
  };
  for (std::size_t row = 0; row < table.size(); ++row) {
    const AutoSetupOptionDefinition& definition = table[row];
    const char* key = definition.key;
    if (!AutoSetupIsListedOptionKeyword(key)) continue;
    const OptionList values = toList(definition.values);
    const std::int32_t def = definition.defaultValue;
    status = kAutoSetupNoErr;
    switch (row) {
      case 0: {
        if (oldPPDHasOption(context, "KLVQPrintMode") && info.vivid == 1) {
          const std::int16_t media = defaultOr(context, 1, -1);
          status = write("KLVQPrintMode", media == 42 || media == 26 ? 1 : 3, values);
          break;
        }
        OptionList list = values;
        if (modelID > 438) {
          const auto flags = AutoSetupPrintModeFlags(context);
          list.clear();
          for (std::size_t i = 0; i < values.size(); ++i)
            if (flags[i]) list.push_back(values[i]);
        }
        std::int16_t quality = 0;
        std::array<std::int16_t, 3> positions{};
        if (defaultValue(context, 3, &quality) != 0 ||
            defaultValue(context, 29, &positions[0]) != 0 ||
            defaultValue(context, 30, &positions[1]) != 0 ||
            defaultValue(context, 31, &positions[2]) != 0) {
          status = kAutoSetupFailed;
          break;
        }
        std::int32_t printMode = 3;
        for (std::size_t p = 0; p < 3; ++p)
          if (positions[p] == quality) {
            printMode = values[p];
            break;
          }
        status = write("KLVQPrintMode2", printMode, list);
        break;
      }
      case 1: {
        OptionList item36, item63;
        bool vivid =
            availableValues(context, 36, &item36) == kAutoSetupNoErr && contains(item36, 1);
        if (!vivid && availableValues(context, 63, &item63) == kAutoSetupNoErr)
          vivid = contains(item63, 3);
        status = vivid ? write(key, def, values) : write(key, 0, {0});
        break;
      }
      case 2: {
        OptionList grays;
        availableValues(context, 21, &grays);
        if (!(contains(grays, 3) && grays.size() > 2)) status = write(key, def, values);
        break;
      }
      case 3: {
        std::int16_t quality = -1;
        defaultValue(context, 3, &quality);
        const int slider = quality == 0    ? 5
                           : quality == 5  ? 4
                           : quality == 10 ? 3
                           : quality == 15 ? 2
                           : quality == 20 ? 1
                                           : 0;
        if (slider == 0) {
          status = kAutoSetupFailed;
          break;
        }
        status = write(key, slider, values);
        break;
      }
      case 4:
      case 5:
      case 8:
      case 9:
      case 10:
        status = write(key, def, values);
        break;
      case 7:
      case 11:
        if (info.duplexUI == 1) status = write(key, def, values);
        break;
      case 12:
      case 13: {
        if (!context->generatedMode() && !oldPPDHasOption(context, key)) return status;
        const bool single = modelID >= 462 && !(modelID >= 464 && modelID <= 466);
        status = row == 12 && single ? write(key, def, {static_cast<std::int16_t>(def)})
                                     : write(key, def, values);
        break;
      }
      case 14:
      case 15:
      case 16:
      case 17:
      case 18:
      case 19: {
        OptionList clear;
        availableValues(context, 78, &clear);
        if (contains(clear, 1)) {
          status = write(key, def, values);
        } else if (row == 14 && contains(clear, 2)) {
          status = write(key, def, {1, 2});
        } else if (row == 14 && contains(clear, 3)) {
          status = write(key, def, without(values, {3}));
        }
        break;
      }
      case 20:
        if (itemOffers(context, 64, 1) &&
            ((context->generatedMode() && info.monochromeAdjustMode == 16) ||
             oldPPDHasOption(context, key)))
          status = write(key, def, values);
        break;
      case 21: {
        const int decider = firstOneToFour(context, 93);
        if (decider == 1) status = write(key, def, without(values, {7, 8, 9, 10, 11}));
        if (decider == 2) status = write(key, def, without(values, {10, 11}));
        if (decider == 3) status = write(key, def, values);
        if (decider == 4) status = write(key, def, without(values, {6, 7, 8, 9, 10, 11}));
        break;
      }
      case 22:
        if (itemOffers(context, 95, 1)) status = write(key, def, values);
        break;
      case 23:
      case 24:
        if (itemOffers(context, 96, 1)) status = write(key, def, values);
        break;
      case 25:
        if (itemOffers(context, 97, 1)) status = write(key, def, values);
        break;
      case 26:
        if (itemOffers(context, 102, 1)) status = write(key, def, values);
        break;
      case 27:
      case 28:
      case 29:
        if (modelID == 462 || modelID == 463 || (modelID >= 586 && modelID <= 589))
          status = write(key, def, values);
        break;
      case 30:
      case 31:
      case 32:
      case 33:
      case 37:
      case 38:
        if (roll) status = write(key, def, values);
        break;
      case 34:
        if (roll) {
          OptionList margins;
          if (modelID < 650) {
            status = write(key, def, values);
          } else if (int s = availableValues(context, 35, &margins); s != kAutoSetupNoErr) {
            status = s;
          } else {
            status = write(key, def, contains(margins, 1) ? values : without(values, {3}));
          }
        }
        break;
      case 35:
      case 36:
        if (modelID < 650 ? roll : info.noSpacesTopBtmSupported == 1)
          status = write(key, def, values);
        break;
      case 39:
      case 40:
        if (modelID < 650 ? roll : info.printCenteredSupported == 1)
          status = write(key, def, values);
        break;
      case 48:
        if (modelID < 650 ? roll : info.automaticCuttingSupported == 1)
          status = write(key, def, values);
        break;
      case 41:
      case 42:
      case 43:
      case 44:
        if (info.hddSupported == 1) status = write(key, def, values);
        break;
      case 45: {
        const int decider = firstOneToFour(context, 94);
        if (decider == 1) status = write(key, def, without(values, {8, 9}));
        if (decider == 2) status = write(key, def, without(values, {9}));
        if (decider == 3) status = write(key, def, values);
        if (decider == 4) status = write(key, def, without(values, {4, 5, 6, 7, 9}));
        break;
      }
      case 46:
        if (itemOffers(context, 118, 1)) status = write(key, def, values);
        break;
      case 47:
        if (itemOffers(context, 119, 1)) status = write(key, def, values);
        break;
      case 49:
        if (info.threeSidedBorderlessSuported == 1)
          status = AutoSetupWriteOption(context, key, def, values, slots, true, false);
        break;
      case 50:
        if (info.pinPrintingSuported == 1 && info.hddSupported == 1) {
          status = AutoSetupWriteOption(context, key, def, values, slots, true, false);
          if (status == kAutoSetupNoErr)
            status = writeCustomOption(context, "KLVQPINPrintingValue", "passcode", 1, {1}, slots,
                                       1, 7, false);
        }
        break;
      case 51:
        if (modelID == 617 || modelID == 618) status = write(key, def, values);
        break;
      default:
        if (row >= 52 && itemOffers(context, 125, 1))
          status = AutoSetupWriteOption(context, key, def, values, slots, true,
                                        std::strcmp(key, "KLVQFluorescentSpotColorFF00FF") == 0);
        break;
    }
    // A keyword without a section (KLVQClearCustomMode, KLVQDuplexPrintArea,
    // ...) is never written: its -1278 is not the step's. Any other failing
    // row ends the step, so that no failure is reported as success.
    if (status == kAutoSetupNoSection) status = kAutoSetupNoErr;
    if (status != kAutoSetupNoErr) return status;
  }
  return status;
}

}  // namespace queuesetup
