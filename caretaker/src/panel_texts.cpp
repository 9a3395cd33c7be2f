// The localisation classes of the cleaning and test-print panels (the
// others are all inline look-ups).
#include "caretaker/VQUtilityPanelTexts.h"

namespace caretaker {

namespace {
// Pages are dictionary keys in the list, written as plain decimals: page 2 is looked up as "2"
// between the function and the text's key.
std::string pageKey(std::int64_t page) { return std::to_string(page); }
}  // namespace

OptionalText VQUtilityFunctionTexts::buttonTitle(Text function) const {
  return zepLocalizeStringForFunction(function, "Title");
}
OptionalText VQUtilityFunctionTexts::buttonText(Text function) const {
  return zepLocalizeStringForFunction(function, "Text");
}
OptionalText VQUtilityFunctionTexts::guideMessage(Text function) const {
  return zepLocalizeStringForFunction(function, "GuideMsg");
}
// The message may be one string for all feeders or a dictionary by feeder. With a dictionary, an
// absent or unknown feeder gives none.
OptionalText VQUtilityLocalizeCleaning::guideMessage(Text function, std::int64_t page,
                                                     Text feeder) const {
  return zepLocalizeStringForFunction(function, pageKey(page), "GuideMsg", feeder);
}
OptionalText VQUtilityLocalizeCleaning::guideExplanation(Text function, std::int64_t page,
                                                         Text feeder) const {
  return zepLocalizeStringForFunction(function, pageKey(page), "GuideExtra", feeder);
}
// A missing entry gives an empty list here, not none, so callers cannot tell it from an entry
// without texts.
VQUtilityLocalize::Texts VQUtilityFunctionButtonTexts::guideExplanations(Text function) const {
  return zepLocalizeStringSetForFunction(function, "GuideExtra");
}
// Reads only the page's own node and does not fall back to the explanations kept directly under
// the function.
VQUtilityLocalize::Texts VQUtilityFunctionButtonTexts::guideExplanations(Text function,
                                                                      std::int64_t page) const {
  return zepLocalizeStringSetForFunction(function, pageKey(page), "GuideExtra");
}
// The group's name is itself the key, so it shares one level with "Title", "Text" and the
// function's other keys and must differ from them.
OptionalText VQUtilityLocalizeCleaning::groupTitle(Text function, Text group) const {
  return zepLocalizeStringForFunction(function, group);
}
OptionalText VQUtilityLocalizeCleaning::groupText(Text function, Text groupTxt) const {
  return zepLocalizeStringForFunction(function, groupTxt);
}
OptionalText VQUtilityFunctionTexts::guideOKButtonText(Text function) const {
  return zepLocalizeStringForFunction(function, "GuideBtnOK");
}
// The page's own button title is looked up; if the page has none, the title for the whole function
// is not tried.
OptionalText VQUtilityFunctionButtonTexts::guideOKButtonText(Text function, std::int64_t page) const {
  return zepLocalizeStringForFunction(function, pageKey(page), "GuideBtnOK");
}
OptionalText VQUtilityFunctionTexts::guideCancelButtonText(Text function) const {
  return zepLocalizeStringForFunction(function, "GuideBtnCancel");
}
OptionalText VQUtilityFunctionButtonTexts::guideInitialCheckButtonText(Text function) const {
  return zepLocalizeStringForFunction(function, "GuideBtnInitialCheck");
}
// The function is fixed, as these titles belong to roller cleaning alone.
VQUtilityLocalize::Texts VQUtilityLocalizeCleaning::radioTitles() const {
  return zepLocalizeStringSetForFunction("ZEPUtilityRollerCleaning", "Radio");
}
// The control type goes in the place of the cartridge state, so it selects an array inside the
// chosen variant after the key has been found.
std::optional<VQUtilityLocalize::Texts> VQUtilityLocalizeCleaning::controlTextsArray(
    Text function, Text controlType, Text key) const {
  return zepLocalizeStringArrayWithFunction(function, controlType, key);
}

OptionalText VQUtilityLocalizeTestPrint::guideMessage(Text function, std::int64_t page) const {
  return zepLocalizeStringForFunction(function, pageKey(page), "GuideMsg");
}
OptionalText VQUtilityLocalizeTestPrint::guideExplanation(Text function) const {
  return zepLocalizeStringForFunction(function, "GuideExtra");
}
// A plain string is used whatever the feeder is; only a dictionary of texts is searched by feeder.
OptionalText VQUtilityLocalizeTestPrint::guideExplanation(Text function, Text feeder) const {
  return zepLocalizeStringForFunctionFeeder(function, "GuideExtra", feeder);
}
// Gives all the page's explanations by name at once, leaving the choice to the caller. None means
// no "LocalizeKey", and an empty dictionary means no usable variant.
std::optional<platform::Dictionary> VQUtilityLocalizeTestPrint::guideExplanationDictionary(
    Text function, std::int64_t page) const {
  return zepLocalizeStringDicWithFunction(function, pageKey(page), "GuideExtra");
}
std::optional<VQUtilityLocalize::Texts> VQUtilityLocalizeTestPrint::guideExplanationArray(
    Text function, Text cartridgeState) const {
  return zepLocalizeStringArrayWithFunction(function, cartridgeState, "GuideExtra");
}
// The last two arguments change places in the call. All of them are of type Text, so the compiler
// would not notice a wrong order, and the state would be looked up as a key.
std::optional<VQUtilityLocalize::Texts> VQUtilityLocalizeTestPrint::controlTextsArrayWithFunction(
    Text function, Text key, Text cartridgeState) const {
  return zepLocalizeStringArrayWithFunction(function, cartridgeState, key);
}
OptionalText VQUtilityLocalizeTestPrint::guidePrintAlignmentButtonText(Text function) const {
  return zepLocalizeStringForFunction(function, "GuideBtnPrintAlignment");
}

}  // namespace caretaker
