// The layout classes of the maintenance, ink and settings panels: positions
// and sizes of a function view's controls from the panel's layout list.
//
// A rectangle entry is {"Origin": "x,y", "Size": "w,h"}; these lists read
// component 0 and component 1 of each text only (component 1 is y or the
// height whatever follows it). Indexed entries are arrays of rectangle
// entries, named entries dictionaries of them. A missing section or entry, an
// index outside its array and a missing component all read as absent: the
// zero rectangle, point or size, coordinate 0; a name list is none when its
// dictionary is missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "caretaker/VQUtilityInformation.h"

namespace caretaker {

using Names = std::optional<std::vector<std::string>>;

// What every layout class of these panels shares.
class VQUtilityLayoutInformation : public VQUtilityInformation {
 protected:
  explicit VQUtilityLayoutInformation(std::string_view resourceName) { loadList(resourceName); }

  // x and y (or width and height) from components 0 and 1.
  static Point pointFromFirstTwo(const platform::Value* text) {
    return caretaker::pointFromFirstTwo(text);
  }
  static Rect rectOf(const platform::Value* entry) { return rectFromFirstTwo(entry); }
  // The element at index of an array value; none outside the array.
  static const platform::Value* element(const platform::Value* array, std::size_t index) {
    return elementAt(array, index);
  }
  static Names namesOf(const platform::Value* dictionary);
  // The value at a path from the root (dictionary steps only).
  const platform::Value* at(std::initializer_list<std::string_view> keys) const {
    return valueAt(keys);
  }
};

// Cleaning and TestPrint: function buttons, their titles and texts.
class VQUtilityFunctionButtonInformation : public VQUtilityLayoutInformation {
 public:
  Rect functionButtonRectAtIndex(std::size_t index) const;
  std::optional<std::string> buttonImage(std::string_view name) const;
  Rect buttonTitleRectAtIndex(std::size_t index) const;
  Rect textRectAtIndex(std::size_t index) const;

 protected:
  using VQUtilityLayoutInformation::VQUtilityLayoutInformation;
};

class VQUtilityCleaningInformation : public VQUtilityFunctionButtonInformation {
 public:
  VQUtilityCleaningInformation() : VQUtilityFunctionButtonInformation("ZEPCleaningInfo") {}
  Rect cleaningGroupBoxRect() const;
  Rect cleaningGroupButtonRect(std::string_view group) const;
  Rect cleaningGroupTextRect(std::string_view group) const;
  Rect radioButtonRect() const;
};

class VQUtilityTestPrintInformation : public VQUtilityFunctionButtonInformation {
 public:
  VQUtilityTestPrintInformation() : VQUtilityFunctionButtonInformation("ZEPTestPrintInfo") {}
};

class VQUtilityCustomSettingInformation : public VQUtilityLayoutInformation {
 public:
  VQUtilityCustomSettingInformation() : VQUtilityLayoutInformation("ZEPCustomSettingInfo") {}
  Rect autoPowerTextRect() const;
  Rect autoPowerButtonRectAtIndex(std::size_t index) const;
  Names buttonNamesArray() const;
  Rect buttonRect(std::string_view name) const;
  Rect popuUpTitleRectAtIndex(std::size_t index) const;  // spelled as the views call it
  Rect popupRectAtIndex(std::size_t index) const;
  Rect sliderRect() const;
  Rect sliderTextRect() const;
  Rect sliderScaleTextRect(std::size_t index) const;
  Rect checkBoxRectAtIndex(std::size_t index) const;
};

class VQUtilityInkCartridgeInformation : public VQUtilityLayoutInformation {
 public:
  VQUtilityInkCartridgeInformation() : VQUtilityLayoutInformation("ZEPInkCartridgeInfo") {}
  Names buttonNamesArray() const;
  Rect buttonRect(std::string_view name) const;
  Rect popUpButtonRect() const;
  Rect popUpButtonTextRect() const;
  Rect textRectAtIndex(std::size_t index) const;
};

// Two layouts: with the estimated-ink function ("EID", top level and the
// section "EID") and without it (the section "EIDNotSupport").
class VQUtilityInkInformation : public VQUtilityLayoutInformation {
 public:
  VQUtilityInkInformation() : VQUtilityLayoutInformation("ZEPInkInfo") {}
  double inkTankPointY() const;
  Names buttonNamesArray() const;
  Rect buttonRect(std::string_view name) const;
  Size eIDsheetSize() const;
  Point eIDCheckBoxOrigin() const;
  double notEIDinkTankPointY() const;
  Names notEIDbuttonNamesArray() const;
  Rect notEIDbuttonRect(std::string_view name) const;
  Rect textRectAtIndex(std::size_t index) const;
  Rect inkDtectionTextRect() const;  // spelled as the views call it
};

class VQUtilityPaperSourceSettingInformation : public VQUtilityLayoutInformation {
 public:
  VQUtilityPaperSourceSettingInformation()
      : VQUtilityLayoutInformation("ZEPPaperSourceSettingInfo") {}
  Names buttonNamesArray() const;
  Rect buttonRect(std::string_view name) const;
  Rect radioButtonRect() const;
  Rect titleRectAtIndex(std::size_t index) const;
  Rect textRectAtIndex(std::size_t index) const;
};

// The section is chosen by the printer's feature level: "Default" below 20113,
// else the number in decimal, or "20113" when the list lacks that section.
class VQUtilitySilentModeInformation : public VQUtilityLayoutInformation {
 public:
  VQUtilitySilentModeInformation() : VQUtilityLayoutInformation("ZEPSilentModeInfo") {}
  std::string sectionForFeatureLevel(std::int64_t featureLevel) const;
  Rect messageRectWithFeatureLevel(std::int64_t featureLevel, std::string_view key) const;
  Rect radioButtonRectWithFeatureLevel(std::int64_t featureLevel) const;
  Rect titleRectAtIndex(std::size_t index, std::int64_t featureLevel) const;
  Names datePickerArrayWithFeatureLevel(std::int64_t featureLevel) const;
  Rect datePickerRect(std::string_view name, std::int64_t featureLevel) const;
  Names buttonNamesArray() const;
  Rect buttonRect(std::string_view name) const;
};

// ---- The supply, power and media panels.

// Group A: function buttons in the order of the panel's supported
// functions, with their images, titles and texts. (The media setting class
// answers only layout: the printer facts come from the window's printer
// information.)
class VQUtilityMediaSettingInformation : public VQUtilityFunctionButtonInformation {
 public:
  VQUtilityMediaSettingInformation() : VQUtilityFunctionButtonInformation("ZEPMediaSettingInfo") {}
};
class VQUtilityChangeInkTankInformation : public VQUtilityFunctionButtonInformation {
 public:
  VQUtilityChangeInkTankInformation()
      : VQUtilityFunctionButtonInformation("ZEPChangeInkTankInfo") {}
};
class VQUtilityChangeQKCartridgeInformation : public VQUtilityFunctionButtonInformation {
 public:
  VQUtilityChangeQKCartridgeInformation()
      : VQUtilityFunctionButtonInformation("ZEPChangeQKCartridgeInfo") {}
};
class VQUtilityPowerSettingInformation : public VQUtilityFunctionButtonInformation {
 public:
  VQUtilityPowerSettingInformation() : VQUtilityFunctionButtonInformation("ZEPPowerSettingInfo") {}
};
class VQUtilityRemainingInkLevelSettingInformation : public VQUtilityFunctionButtonInformation {
 public:
  VQUtilityRemainingInkLevelSettingInformation()
      : VQUtilityFunctionButtonInformation("ZEPRemainingInkLevelSettingInfo") {}
  Rect checkBoxRect() const { return rectOf(at({"CheckBox"})); }
};
class VQUtilityICCProfileDLInformation : public VQUtilityFunctionButtonInformation {
 public:
  VQUtilityICCProfileDLInformation() : VQUtilityFunctionButtonInformation("ZEPICCProfileDLInfo") {}
  Size sheetSize() const;
  Point checkBoxOrigin() const { return pointFromFirstTwo(at({"Sheet", "CheckBox", "Origin"})); }
};

// Group B: named buttons.
class VQUtilityNamedButtonInformation : public VQUtilityLayoutInformation {
 public:
  Names buttonNamesArray() const { return namesOf(at({"Button"})); }
  Rect buttonRect(std::string_view name) const { return rectOf(at({"Button", name})); }
  Rect textRectAtIndex(std::size_t index) const { return rectOf(element(at({"Text"}), index)); }

 protected:
  using VQUtilityLayoutInformation::VQUtilityLayoutInformation;
};
class VQUtilityPaperAllocationInformation : public VQUtilityNamedButtonInformation {
 public:
  VQUtilityPaperAllocationInformation()
      : VQUtilityNamedButtonInformation("ZEPPaperAllocationInfo") {}
  Rect popUpButtonRectAtIndex(std::size_t index) const {
    return rectOf(element(at({"Popup"}), index));
  }
  Rect popUpButtonTextRectAtIndex(std::size_t index) const;
};
class VQUtilityBatteryLevelInformation : public VQUtilityNamedButtonInformation {
 public:
  VQUtilityBatteryLevelInformation() : VQUtilityNamedButtonInformation("ZEPBatteryLevelInfo") {}
  Rect titleRectAtIndex(std::size_t index) const { return rectOf(element(at({"Title"}), index)); }
  Rect batteryImageRectAtIndex(std::size_t index) const {
    return rectOf(element(at({"Image"}), index));
  }
};
class VQUtilityInkUsageControlInformation : public VQUtilityNamedButtonInformation {
 public:
  VQUtilityInkUsageControlInformation()
      : VQUtilityNamedButtonInformation("ZEPInkUsageControlInfo") {}
  Rect checkBoxRectAtIndex(std::size_t index) const {
    return rectOf(element(at({"CheckBox"}), index));
  }
};

}  // namespace caretaker
