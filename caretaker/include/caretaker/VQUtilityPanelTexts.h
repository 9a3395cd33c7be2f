// The localisation classes of the maintenance, ink and settings panels: each
// binds its panel's localisation list ("ZEPLocalize<panel>Info") and names
// the texts its view needs; every look-up is the localisation layer's
// (VQUtilityLocalize) on that list alone. A page number is looked up as its
// decimal text, with the named item as the sub-key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "caretaker/VQUtilityLocalize.h"

namespace caretaker {

using OptionalText = std::optional<std::string>;

// Panels whose texts are asked per function F: its button's title and text
// and its confirmation sheet's texts.
class VQUtilityFunctionTexts : public VQUtilityLocalize {
 public:
  OptionalText buttonTitle(Text function) const;
  OptionalText buttonText(Text function) const;
  OptionalText guideMessage(Text function) const;
  OptionalText guideOKButtonText(Text function) const;
  OptionalText guideCancelButtonText(Text function) const;

 protected:
  using VQUtilityLocalize::VQUtilityLocalize;
};

// What the cleaning and test-print panels' texts add: paged guidance.
class VQUtilityFunctionButtonTexts : public VQUtilityFunctionTexts {
 public:
  using VQUtilityFunctionTexts::guideOKButtonText;
  // A plain Texts cannot say "none", so a caller cannot tell a missing entry from an empty list
  // and should test for empty() before taking the first text.
  Texts guideExplanations(Text function) const;
  // The page is one more step in the path: for page 2 the look-up goes from the function to the
  // key "2" and from there to the item, so pages in the list must be spelled as plain decimals.
  Texts guideExplanations(Text function, std::int64_t page) const;
  // Declaring this overload hides the one-argument form of the base class. The using declaration
  // above brings it back; without it, guideOKButtonText(function) would not compile on this class
  // or the classes derived from it.
  OptionalText guideOKButtonText(Text function, std::int64_t page) const;
  OptionalText guideInitialCheckButtonText(Text function) const;

 protected:
  using VQUtilityFunctionTexts::VQUtilityFunctionTexts;
};

class VQUtilityLocalizeCleaning : public VQUtilityFunctionButtonTexts {
 public:
  // The OwnList wrapper selects the protected base constructor, so this object reads its own list
  // and not the application's shared one. The model ID is kept for the variant choice in every
  // later look-up.
  explicit VQUtilityLocalizeCleaning(std::int64_t modelID)
      : VQUtilityFunctionButtonTexts(modelID, OwnList{"ZEPLocalizeCleaningInfo"}) {}
  using VQUtilityFunctionButtonTexts::guideMessage;
  // The page and feeder form stands beside the inherited guideMessage(function), which stays
  // callable only because of the using declaration above.
  OptionalText guideMessage(Text function, std::int64_t page, Text feeder) const;
  OptionalText guideExplanation(Text function, std::int64_t page, Text feeder) const;
  // Function and group have the same type, so the compiler accepts them in the wrong order; the
  // function always comes first.
  OptionalText groupTitle(Text function, Text group) const;
  OptionalText groupText(Text function, Text groupTxt) const;
  Texts radioTitles() const;
  // The control type comes before the key here, while the similar method of the test-print class
  // takes the key second. All three arguments are of type Text, so a call copied from one class to
  // the other compiles with its arguments mixed up.
  std::optional<Texts> controlTextsArray(Text function, Text controlType, Text key) const;
};

class VQUtilityLocalizeTestPrint : public VQUtilityFunctionButtonTexts {
 public:
  explicit VQUtilityLocalizeTestPrint(std::int64_t modelID)
      : VQUtilityFunctionButtonTexts(modelID, OwnList{"ZEPLocalizeTestPrintInfo"}) {}
  using VQUtilityFunctionButtonTexts::guideMessage;
  // Overload by page without a feeder, unlike the cleaning class, whose paged form requires a
  // feeder argument.
  OptionalText guideMessage(Text function, std::int64_t page) const;
  OptionalText guideExplanation(Text function) const;
  // The second argument is a feeder name, not a page: a page number does not convert to Text, so
  // guideExplanation(function, 2) fails to compile instead of looking up the wrong entry.
  OptionalText guideExplanation(Text function, Text feeder) const;
  // For entries whose chosen variant holds a dictionary of keys. The single-text and array
  // look-ups treat such a variant as absent, so the form asked for must match the form stored in
  // the list.
  std::optional<platform::Dictionary> guideExplanationDictionary(Text function,
                                                                 std::int64_t page) const;
  std::optional<Texts> guideExplanationArray(Text function, Text cartridgeState) const;
  // The order is function, key, cartridge state, whereas the base class's
  // zepLocalizeStringArrayWithFunction takes the state before the key. Keep this in mind when
  // forwarding or replacing calls, since the types do not reveal a swap.
  std::optional<Texts> controlTextsArrayWithFunction(Text function, Text key,
                                                     Text cartridgeState) const;
  OptionalText guidePrintAlignmentButtonText(Text function) const;
};

// Most texts here sit under the one function "InkLevel" and go through the private text() helper;
// the ink detection message belongs to another function and therefore names it in full.
class VQUtilityLocalizeInk : public VQUtilityLocalize {
 public:
  explicit VQUtilityLocalizeInk(std::int64_t modelID)
      : VQUtilityLocalize(modelID, OwnList{"ZEPLocalizeInkInfo"}) {}
  // Looks up "InkLevel", then "BtnUpdate", picks the variant for the model ID and translates the
  // key found there. When no list could be read, the result is the text "BtnUpdate" itself.
  OptionalText updateButtonTitle() const { return text("BtnUpdate"); }
  OptionalText aboutInkButtonTitle() const { return text("BtnHelp"); }
  OptionalText inkDetailsButtonTitle() const { return text("BtnInfo"); }
  // Uses the key-path form with the function as first element and the key as second, so it
  // addresses the entry "EID" under "InkLevel".
  OptionalText inkEIDButtonTitle() const { return localizeStringWithKeyArray({"InkLevel", "EID"}); }
  OptionalText message() const { return text("Text"); }
  OptionalText inkDetectionMessage() const {
    return zepLocalizeStringForFunction("ZEPUtilitySetInkDetection", "GuideMsg");
  }
  // The path starts at the root of the list, so the function name has to be included: {"InkLevel",
  // "BtnHelp"} names the entry that aboutInkButtonTitle() reads, while {"BtnHelp"} alone does not.
  OptionalText localizeCustomStringWithArray(const KeyPath& path) const {
    return localizeStringWithKeyArray(path);
  }
  // Takes the same kind of path as the string form, but the chosen variant must hold a dictionary
  // of keys; a single key there counts as absent.
  std::optional<platform::Dictionary> localizeCustomDicWithArray(const KeyPath& path) const {
    return localizeStringDicWithKeyArray(path);
  }

 private:
  OptionalText text(std::string_view key) const {
    return zepLocalizeStringForFunction("InkLevel", key);
  }
};

// A settings panel whose texts all belong to one function: its buttons and
// its confirmation sheet.
class VQUtilitySettingFunctionTexts : public VQUtilityLocalize {
 public:
  OptionalText defaultButtonText() const { return text("BtnDefault"); }
  OptionalText okButtonText() const { return text("BtnOK"); }
  OptionalText guideMessage() const { return text("GuideMsg"); }
  OptionalText guideOKButtonText() const { return text("GuideBtnOK"); }
  OptionalText guideCancelButtonText() const { return text("GuideBtnCancel"); }

 protected:
  // Only a view of the function name is stored, so the characters must outlive the object.
  // Subclasses pass string literals, which last for the whole program; a temporary std::string
  // would leave every later look-up reading freed memory.
  VQUtilitySettingFunctionTexts(std::int64_t modelID, OwnList list, std::string_view function)
      : VQUtilityLocalize(modelID, list), function_(function) {}
  // For variants that hold one key. A variant holding an array counts as absent here and has to be
  // read through texts().
  OptionalText text(std::string_view key) const { return zepLocalizeStringForFunction(function_, key); }
  // The list counterpart of text(), for variants that hold an array of keys. It has no "none"
  // result, so callers see only the vector.
  Texts texts(std::string_view key) const { return zepLocalizeStringSetForFunction(function_, key); }

 private:
  std::string_view function_;  // a literal of the subclass
};

// Every text of the function "ZEPUtilitySetInkCartridge".
class VQUtilityLocalizeCartridge : public VQUtilitySettingFunctionTexts {
 public:
  // The name given here must match the list's top-level key exactly, because every inherited
  // button and sheet text is looked up beneath it.
  explicit VQUtilityLocalizeCartridge(std::int64_t modelID)
      : VQUtilitySettingFunctionTexts(modelID, OwnList{"ZEPLocalizeCartridgeInfo"},
                                      "ZEPUtilitySetInkCartridge") {}
  OptionalText message() const { return text("Text"); }
  OptionalText popupTitle() const { return text("Title"); }
  Texts popupItemTitles() const { return texts("Popup"); }
  Texts itemExtras() const { return texts("ItemExtra"); }
};

// Covers several functions of one panel, so it cannot bind a single function as
// VQUtilitySettingFunctionTexts does. Titles, popups and check boxes are read under each setting's
// own function, while the shared buttons and confirmation sheet are read under
// "ZEPUtilitySetCustomSettings".
class VQUtilityLocalizeCustomSetting : public VQUtilityLocalize {
 public:
  explicit VQUtilityLocalizeCustomSetting(std::int64_t modelID)
      : VQUtilityLocalize(modelID, OwnList{"ZEPLocalizeCustomSettingInfo"}) {}
  OptionalText autoPowerTitle() const { return title("ZEPUtilitySetAutoPower"); }
  OptionalText autoPowerOffTitle() const { return title("ZEPUtilitySetAutoPowerOff"); }
  OptionalText autoPowerOnTitle() const { return title("ZEPUtilitySetAutoPowerOn"); }
  // Reads the "Title" of whatever function is passed and is not limited to auto power: with
  // "ZEPUtilitySetDryLevel" it gives the same text as dryLevelTitle().
  OptionalText autoPowerOffTitleForFunction(Text function) const { return title(function); }
  Texts popupItemTitles(Text function) const {
    return zepLocalizeStringSetForFunction(function, "Popup");
  }
  OptionalText checkBoxTitle(Text function) const {
    return zepLocalizeStringForFunction(function, "CheckBox");
  }
  OptionalText dryLevelTitle() const { return title("ZEPUtilitySetDryLevel"); }
  Texts dryLevelScaleTexts() const {
    return zepLocalizeStringSetForFunction("ZEPUtilitySetDryLevel", "ScaleText");
  }
  OptionalText guideMessageRearTrayTitle() const { return title(kRearTrayGuide); }
  // Without a function: the rear-tray guide's title.
  OptionalText guideMessageTitleWithFunctionName(Text function) const {
    // Only an absent function falls back to the rear-tray guide. A function that is present but
    // empty is looked up as given, because the test asks whether the optional holds a value, not
    // whether the text has characters.
    return title(function ? function : Text(kRearTrayGuide));
  }
  OptionalText defaultButtonText() const { return settings("BtnDefault"); }
  OptionalText okButtonText() const { return settings("BtnOK"); }
  OptionalText guideMessage() const { return settings("GuideMsg"); }
  OptionalText guideOKButtonText() const { return settings("GuideBtnOK"); }
  OptionalText guideCancelButtonText() const { return settings("GuideBtnCancel"); }
  // This function has its own sheet message and OK text. The class names no cancel text for it;
  // guideCancelButtonText() reads the one under "ZEPUtilitySetCustomSettings".
  OptionalText guideMessageSetPreventPaperJam() const {
    return zepLocalizeStringForFunction("ZEPUtilitySetPreventPaperJam", "GuideMsg");
  }
  OptionalText guideOKButtonTextSetPreventPaperJam() const {
    return zepLocalizeStringForFunction("ZEPUtilitySetPreventPaperJam", "GuideBtnOK");
  }

 private:
  static constexpr std::string_view kRearTrayGuide = "ZEPUtilitySetGuideRearTrayPrint";
  OptionalText title(Text function) const { return zepLocalizeStringForFunction(function, "Title"); }
  // Fixes the function to the panel-wide one, so the buttons and sheet texts built on it do not
  // depend on which setting is being changed.
  OptionalText settings(std::string_view key) const {
    return zepLocalizeStringForFunction("ZEPUtilitySetCustomSettings", key);
  }
};

// Every text of the function "ZEPUtilitySetSilentMode".
class VQUtilityLocalizeSilentMode : public VQUtilitySettingFunctionTexts {
 public:
  explicit VQUtilityLocalizeSilentMode(std::int64_t modelID)
      : VQUtilitySettingFunctionTexts(modelID, OwnList{"ZEPLocalizeSilentModeInfo"},
                                      "ZEPUtilitySetSilentMode") {}
  // Read as a list, so the variant of "Radio" must hold an array of keys, whereas the start and
  // end time entries each hold a single key.
  Texts radioTitles() const { return texts("Radio"); }
  OptionalText startTimeText() const { return text("StartTime"); }
  OptionalText endTimeText() const { return text("EndTime"); }
};

// Bound to "ZEPLocalizeMediaSettingInfo"; the view creator gives the panel a
// plain VQUtilityLocalize on the same list instead, which answers alike.
class VQUtilityLocalizeMediaSetting : public VQUtilityLocalize {
 public:
  explicit VQUtilityLocalizeMediaSetting(std::int64_t modelID)
      : VQUtilityLocalize(modelID, OwnList{"ZEPLocalizeMediaSettingInfo"}) {}
  OptionalText localizeCustomStringWithArray(const KeyPath& path) const {
    return localizeStringWithKeyArray(path);
  }
};

// ---- The supply, power and paper panels.

class VQUtilityLocalizePaperSourceSetting : public VQUtilitySettingFunctionTexts {
 public:
  // The bound function is "ZEPUtilitySetPlainPaperFeeder", which does not follow the list's name;
  // entries filed under a name derived from the panel would not be found.
  explicit VQUtilityLocalizePaperSourceSetting(std::int64_t modelID)
      : VQUtilitySettingFunctionTexts(modelID, OwnList{"ZEPLocalizePaperSourceSettingInfo"},
                                      "ZEPUtilitySetPlainPaperFeeder") {}
  OptionalText message() const { return text("Text"); }
  Texts itemExtras() const { return texts("ItemExtra"); }
  Texts radioTitles() const { return texts("Radio"); }
  // Reads the single text "Title", not an element of "Radio"; the titles of the radio buttons come
  // from radioTitles().
  OptionalText paperSourceRadioText() const { return text("Title"); }
};

class VQUtilityLocalizePaperAllocation : public VQUtilitySettingFunctionTexts {
 public:
  explicit VQUtilityLocalizePaperAllocation(std::int64_t modelID)
      : VQUtilitySettingFunctionTexts(modelID, OwnList{"ZEPLocalizePaperAllocationInfo"},
                                      "ZEPUtilitySetPaperAllocation") {}
  OptionalText message() const { return text("Text"); }
  OptionalText title() const { return text("Title"); }
  // Looks under the caller's function instead of the bound one, so each popup can have its own
  // title. Passing "ZEPUtilitySetPaperAllocation" gives the same text as title().
  OptionalText popupTitle(Text function) const {
    return zepLocalizeStringForFunction(function, "Title");
  }
  OptionalText errMessage() const { return text("Err"); }
};

class VQUtilityLocalizeChangeInkTank : public VQUtilityFunctionTexts {
 public:
  // The class adds only the choice of list; its texts come from the inherited methods, which need
  // the function with every call.
  explicit VQUtilityLocalizeChangeInkTank(std::int64_t modelID)
      : VQUtilityFunctionTexts(modelID, OwnList{"ZEPLocalizeChangeInkTankInfo"}) {}
};

class VQUtilityLocalizeChangeQKCartridge : public VQUtilityFunctionTexts {
 public:
  explicit VQUtilityLocalizeChangeQKCartridge(std::int64_t modelID)
      : VQUtilityFunctionTexts(modelID, OwnList{"ZEPLocalizeChangeQKCartridgeInfo"}) {}
};

// One key serves a single text or a list: the variant holds one key for the
// single form and an array of keys for the list form.
class VQUtilityLocalizeRemainingInkLevelSetting : public VQUtilityFunctionTexts {
 public:
  explicit VQUtilityLocalizeRemainingInkLevelSetting(std::int64_t modelID)
      : VQUtilityFunctionTexts(modelID, OwnList{"ZEPLocalizeRemainingInkLevelSettingInfo"}) {}
  Texts guideMessages(Text function) const {
    return zepLocalizeStringSetForFunction(function, "GuideMsg");
  }
  Texts guideExplanations(Text function) const {
    return zepLocalizeStringSetForFunction(function, "GuideExtra");
  }
  // The plural name keeps this apart from the inherited guideOKButtonText(function), so both forms
  // stay callable without a using declaration.
  Texts guideOKButtonTexts(Text function) const {
    return zepLocalizeStringSetForFunction(function, "GuideBtnOK");
  }
  // The function comes from the caller, unlike defaultButtonText() of the single-function panels,
  // which uses the function bound at construction.
  OptionalText guideDefaultButtonText(Text function) const {
    return zepLocalizeStringForFunction(function, "BtnDefault");
  }
  OptionalText checkBoxTitle(Text function) const {
    return zepLocalizeStringForFunction(function, "CheckBox");
  }
};

class VQUtilityLocalizeBatteryLevel : public VQUtilityLocalize {
 public:
  explicit VQUtilityLocalizeBatteryLevel(std::int64_t modelID)
      : VQUtilityLocalize(modelID, OwnList{"ZEPLocalizeBatteryLevelInfo"}) {}
  OptionalText updateButtonTitle() const { return text("BtnUpdate"); }
  OptionalText message() const { return text("Text"); }
  OptionalText batteryTitle() const { return text("Title"); }
  OptionalText guideMessage() const { return text("GuideMsg"); }

 private:
  // The top-level key is the plain "BatteryLevel", without the "ZEPUtility" prefix that the
  // settings functions carry, as with "InkLevel" in the ink class.
  OptionalText text(std::string_view key) const {
    return zepLocalizeStringForFunction("BatteryLevel", key);
  }
};

// The buttons and sheet of "ZEPUtilitySetInkUsageControl", and the titles
// and texts of its two choices.
class VQUtilityLocalizeInkUsageControl : public VQUtilitySettingFunctionTexts {
 public:
  // The function bound here serves only the inherited button and sheet texts; the two choices are
  // separate top-level functions of the same list.
  explicit VQUtilityLocalizeInkUsageControl(std::int64_t modelID)
      : VQUtilitySettingFunctionTexts(modelID, OwnList{"ZEPLocalizeInkUsageControlInfo"},
                                      "ZEPUtilitySetInkUsageControl") {}
  OptionalText saveBlackInkTitle() const { return choice("ZEPUtilitySaveBlackInk", "Title"); }
  OptionalText saveBlackInkText() const { return choice("ZEPUtilitySaveBlackInk", "Text"); }
  OptionalText useCompositeBlackTitle() const {
    return choice("ZEPUtilityUseCompositeBlack", "Title");
  }
  OptionalText useCompositeBlackText() const {
    return choice("ZEPUtilityUseCompositeBlack", "Text");
  }

 private:
  // Bypasses the bound function on purpose: text("Title") would look under
  // "ZEPUtilitySetInkUsageControl", while choice("ZEPUtilitySaveBlackInk", "Title") looks under
  // the choice's own function.
  OptionalText choice(std::string_view function, std::string_view key) const {
    return zepLocalizeStringForFunction(function, key);
  }
};

// Its views ask the key-path look-ups of the base class.
class VQUtilityLocalizePowerSetting : public VQUtilityLocalize {
 public:
  // Callers of the key-path look-ups must put the function name first in the path, since this
  // class binds a list but no function.
  explicit VQUtilityLocalizePowerSetting(std::int64_t modelID)
      : VQUtilityLocalize(modelID, OwnList{"ZEPLocalizePowerSettingInfo"}) {}
};

class VQUtilityLocalizeICCProfileDL : public VQUtilityLocalize {
 public:
  explicit VQUtilityLocalizeICCProfileDL(std::int64_t modelID)
      : VQUtilityLocalize(modelID, OwnList{"ZEPLocalizeICCProfileDLInfo"}) {}
  // Forwards the path unchanged to the base look-up, so an entry holding an array or a dictionary
  // of keys gives no text here; the base class's array and dictionary forms read those.
  OptionalText localizeCustomStringWithArray(const KeyPath& path) const {
    return localizeStringWithKeyArray(path);
  }
};

}  // namespace caretaker
