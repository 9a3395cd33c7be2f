// The layout classes of the maintenance, ink and settings panels.
#include "caretaker/VQUtilityPanelLayouts.h"

namespace caretaker {

// None means that the value is not a dictionary, while an empty dictionary gives an empty list.
// Callers pass the names on to the matching rectangle look-up.
Names VQUtilityLayoutInformation::namesOf(const platform::Value* dictionary) {
  const auto* node = dictionaryOf(dictionary);
  if (node == nullptr) return std::nullopt;
  return node->keys();
}

// ---- Cleaning and TestPrint.
Rect VQUtilityFunctionButtonInformation::functionButtonRectAtIndex(std::size_t index) const {
  // The rectangles under "Button" are kept by position, so the index must follow the order in the
  // list.
  return rectOf(element(at({"Button"}), index));
}
std::optional<std::string> VQUtilityFunctionButtonInformation::buttonImage(
    std::string_view name) const {
  // The image's name is returned as a copy of its own. A value that is missing or not a string
  // gives none.
  if (auto text = stringOf(at({"Image", name}))) return std::string(*text);
  return std::nullopt;
}
Rect VQUtilityFunctionButtonInformation::buttonTitleRectAtIndex(std::size_t index) const {
  return rectOf(element(at({"Title"}), index));
}
Rect VQUtilityFunctionButtonInformation::textRectAtIndex(std::size_t index) const {
  return rectOf(element(at({"Text"}), index));
}
// The "GroupBox" node is read in two ways: as the box's own rectangle here, and as the parent of
// the rectangles by group name in cleaningGroupButtonRect.
Rect VQUtilityCleaningInformation::cleaningGroupBoxRect() const { return rectOf(at({"GroupBox"})); }
Rect VQUtilityCleaningInformation::cleaningGroupButtonRect(std::string_view group) const {
  return rectOf(at({"GroupBox", group}));
}
// Group texts are found by name under "TextField", apart from the texts by index that
// textRectAtIndex reads under "Text".
Rect VQUtilityCleaningInformation::cleaningGroupTextRect(std::string_view group) const {
  return rectOf(at({"TextField", group}));
}
Rect VQUtilityCleaningInformation::radioButtonRect() const { return rectOf(at({"Radio"})); }

// ---- CustomSetting.
Rect VQUtilityCustomSettingInformation::autoPowerTextRect() const { return rectOf(at({"Text"})); }
Rect VQUtilityCustomSettingInformation::autoPowerButtonRectAtIndex(std::size_t index) const {
  return rectOf(element(at({"Button"}), index));
}
// These names belong to buttonRect, which reads the same "ActionButton" node. The automatic power
// buttons are separate: they lie under "Button" and are found by index.
Names VQUtilityCustomSettingInformation::buttonNamesArray() const {
  return namesOf(at({"ActionButton"}));
}
Rect VQUtilityCustomSettingInformation::buttonRect(std::string_view name) const {
  return rectOf(at({"ActionButton", name}));
}
// The title's rectangle lies inside the popup's own entry, so one index gives a popup and its
// title. The entry must be fetched first and then asked for "Text", as the index comes in the
// middle of the path. An entry that is not a dictionary gives an empty rectangle.
Rect VQUtilityCustomSettingInformation::popuUpTitleRectAtIndex(std::size_t index) const {
  const auto* popup = dictionaryOf(element(at({"Popup"}), index));
  return popup ? rectOf(popup->find("Text")) : Rect{};
}
Rect VQUtilityCustomSettingInformation::popupRectAtIndex(std::size_t index) const {
  return rectOf(element(at({"Popup"}), index));
}
Rect VQUtilityCustomSettingInformation::sliderRect() const { return rectOf(at({"Slider"})); }
// The "Slider" node holds the slider's own rectangle and, nested in it, the one for "Text" and the
// indexed ones for "ScaleText".
Rect VQUtilityCustomSettingInformation::sliderTextRect() const {
  return rectOf(at({"Slider", "Text"}));
}
Rect VQUtilityCustomSettingInformation::sliderScaleTextRect(std::size_t index) const {
  return rectOf(element(at({"Slider", "ScaleText"}), index));
}
Rect VQUtilityCustomSettingInformation::checkBoxRectAtIndex(std::size_t index) const {
  return rectOf(element(at({"CheckBox"}), index));
}

// ---- InkCartridge.
Names VQUtilityInkCartridgeInformation::buttonNamesArray() const { return namesOf(at({"Button"})); }
// Takes a name from buttonNamesArray; both read the "Button" node.
Rect VQUtilityInkCartridgeInformation::buttonRect(std::string_view name) const {
  return rectOf(at({"Button", name}));
}
// This panel has a single popup, so "Popup" is itself the rectangle and "Text" lies directly in
// it, with no index between them.
Rect VQUtilityInkCartridgeInformation::popUpButtonRect() const { return rectOf(at({"Popup"})); }
Rect VQUtilityInkCartridgeInformation::popUpButtonTextRect() const {
  return rectOf(at({"Popup", "Text"}));
}
Rect VQUtilityInkCartridgeInformation::textRectAtIndex(std::size_t index) const {
  return rectOf(element(at({"Text"}), index));
}

// ---- InkLevel.
double VQUtilityInkInformation::inkTankPointY() const {
  // Only the height of the origin is used; its x is dropped.
  return pointFromFirstTwo(at({"Image", "Origin"})).y;
}
Names VQUtilityInkInformation::buttonNamesArray() const { return namesOf(at({"Button"})); }
Rect VQUtilityInkInformation::buttonRect(std::string_view name) const {
  return rectOf(at({"Button", name}));
}
// The size is stored as a pair of numbers like a point, so it is read as one: x becomes the first
// member of Size and y the second.
Size VQUtilityInkInformation::eIDsheetSize() const {
  const Point size = pointFromFirstTwo(at({"EID", "Size"}));
  return Size{size.x, size.y};
}
Point VQUtilityInkInformation::eIDCheckBoxOrigin() const {
  return pointFromFirstTwo(at({"EID", "CheckBox", "Origin"}));
}
// The "EIDNotSupport" node repeats the "Image" and "Button" parts found at the root. Names from
// notEIDbuttonNamesArray must go to notEIDbuttonRect, because buttonRect looks at the root's
// buttons instead.
double VQUtilityInkInformation::notEIDinkTankPointY() const {
  return pointFromFirstTwo(at({"EIDNotSupport", "Image", "Origin"})).y;
}
Names VQUtilityInkInformation::notEIDbuttonNamesArray() const {
  return namesOf(at({"EIDNotSupport", "Button"}));
}
Rect VQUtilityInkInformation::notEIDbuttonRect(std::string_view name) const {
  return rectOf(at({"EIDNotSupport", "Button", name}));
}
// These texts are read from the "EIDNotSupport" node, although the method's name does not say so.
Rect VQUtilityInkInformation::textRectAtIndex(std::size_t index) const {
  return rectOf(element(at({"EIDNotSupport", "Text"}), index));
}
Rect VQUtilityInkInformation::inkDtectionTextRect() const {
  return rectOf(at({"ZEPUtilitySetInkDetection", "Text"}));
}

// ---- PaperSourceSetting.
Names VQUtilityPaperSourceSettingInformation::buttonNamesArray() const {
  return namesOf(at({"Button"}));
}
Rect VQUtilityPaperSourceSettingInformation::buttonRect(std::string_view name) const {
  return rectOf(at({"Button", name}));
}
Rect VQUtilityPaperSourceSettingInformation::radioButtonRect() const { return rectOf(at({"Radio"})); }
Rect VQUtilityPaperSourceSettingInformation::titleRectAtIndex(std::size_t index) const {
  return rectOf(element(at({"Title"}), index));
}
Rect VQUtilityPaperSourceSettingInformation::textRectAtIndex(std::size_t index) const {
  return rectOf(element(at({"Text"}), index));
}

// ---- SilentMode.
std::string VQUtilitySilentModeInformation::sectionForFeatureLevel(
    std::int64_t featureLevel) const {
  // Every level below this number shares the "Default" section, so 20112 gives "Default" and 20113
  // is the first to look for a section of its own.
  constexpr std::int64_t kFirstNumberedSection = 20113;
  if (featureLevel < kFirstNumberedSection) return "Default";
  const std::string numbered = std::to_string(featureLevel);
  // The level's own section is used only if it exists as a dictionary.
  if (dictionaryOf(at({numbered})) != nullptr) return numbered;
  // The fallback is the first numbered section, not the nearest lower one: with sections 20113 and
  // 20120, level 20125 gets 20113.
  return std::to_string(kFirstNumberedSection);
}
// The section is worked out again at each call, so all look-ups for one sheet must pass the same
// level to stay within one section.
Rect VQUtilitySilentModeInformation::messageRectWithFeatureLevel(std::int64_t featureLevel,
                                                                  std::string_view key) const {
  return rectOf(at({sectionForFeatureLevel(featureLevel), "Message", key}));
}
Rect VQUtilitySilentModeInformation::radioButtonRectWithFeatureLevel(
    std::int64_t featureLevel) const {
  return rectOf(at({sectionForFeatureLevel(featureLevel), "Radio"}));
}
Rect VQUtilitySilentModeInformation::titleRectAtIndex(std::size_t index,
                                                      std::int64_t featureLevel) const {
  return rectOf(element(at({sectionForFeatureLevel(featureLevel), "Title"}), index));
}
// The names come from the level's section. Pass them to datePickerRect with the same level, since
// another level may lead to a section with other pickers.
Names VQUtilitySilentModeInformation::datePickerArrayWithFeatureLevel(
    std::int64_t featureLevel) const {
  return namesOf(at({sectionForFeatureLevel(featureLevel), "DatePicker"}));
}
Rect VQUtilitySilentModeInformation::datePickerRect(std::string_view name,
                                                    std::int64_t featureLevel) const {
  return rectOf(at({sectionForFeatureLevel(featureLevel), "DatePicker", name}));
}
// The buttons lie at the root and are shared by all feature levels, unlike the other parts of this
// panel.
Names VQUtilitySilentModeInformation::buttonNamesArray() const { return namesOf(at({"Button"})); }
Rect VQUtilitySilentModeInformation::buttonRect(std::string_view name) const {
  return rectOf(at({"Button", name}));
}

// ---- The supply, power and media panels.
Size VQUtilityICCProfileDLInformation::sheetSize() const {
  const Point size = pointFromFirstTwo(at({"Sheet", "Size"}));
  return Size{size.x, size.y};
}
// As in the custom settings, the text's rectangle is nested in the popup's entry, and an entry
// that is not a dictionary gives an empty rectangle.
Rect VQUtilityPaperAllocationInformation::popUpButtonTextRectAtIndex(std::size_t index) const {
  const auto* popup = dictionaryOf(element(at({"Popup"}), index));
  return popup ? rectOf(popup->find("Text")) : Rect{};
}

}  // namespace caretaker
