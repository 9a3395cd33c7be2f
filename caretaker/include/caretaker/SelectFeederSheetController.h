// SelectFeederSheetController: the guidance sheet with which a function
// view lets the user pick one item of a short list (a paper feeder, an ink
// cartridge) before a maintenance request: printer image, message and
// informative text, an optional label, a column of radio buttons and the
// base sheet's buttons. When it ends, the chosen item goes into the guide
// info under the return key (the end target gets no context when no item
// is chosen).
//
//   SelectFeederSheetController sheet(messages, titles, {"Rear", "Front"},
//       {{"Rear", "Rear feeder"}, {"Front", "Front feeder"}}, "Rear", "Feeder", std::nullopt);
//   sheet.setZep_mainWindow(window); sheet.okButtonSetDefault();
//   sheet.setEndGuidance(view, [](GuidanceSheetController& s, platform::Dictionary* context) {
//     ... context->find("Feeder") ...
//   });
//   sheet.showGuidance();
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "caretaker/GuidanceSheetController.h"

namespace caretaker {

class SelectFeederSheetController : public GuidanceSheetController {
 public:
  // Keys of the message and button-title dictionaries.
  static constexpr const char* kMessageKey = "ZEPSelectFeederSheet_MessageString";
  static constexpr const char* kInformativeKey = "ZEPSelectFeederSheet_InformativeString";
  static constexpr const char* kOKTitleKey = "ZEPSelectFeederSheet_OKButtonTitle";
  static constexpr const char* kCancelTitleKey = "ZEPSelectFeederSheet_CancelButtonTitle";
  static constexpr const char* kExtraTitleKey = "ZEPSelectFeederSheet_ExtraButtonTitle";
  // The radio matrix's key in the controls.
  static constexpr const char* kMatrixKey = "ZEPSelectFeederMatrixRadio";

  // The printer image is shown.
  SelectFeederSheetController(std::optional<platform::Dictionary> messageDictionary,
                              std::optional<platform::Dictionary> buttonTitleDictionary,
                              std::vector<std::string> radioRepresentationArray,
                              platform::Dictionary radioTitleDictionary, Text defaultRepresentation,
                              Text returnKey, Text radioLabelString);
  // The shorter forms: the second argument is the item-title dictionary; no
  // message or button-title dictionaries.
  SelectFeederSheetController(std::vector<std::string> radioRepresentationArray,
                              platform::Dictionary radioTitleDictionary, Text defaultRepresentation,
                              Text returnKey);
  SelectFeederSheetController(std::vector<std::string> radioRepresentationArray,
                              platform::Dictionary radioTitleDictionary, Text defaultRepresentation,
                              Text returnKey, Text radioTitle);
  std::string className() const override { return "SelectFeederSheetController"; }

  // --- fields ----------------------------------------------------------------------
  const std::optional<platform::Dictionary>& zep_buttonTitleDictionary() const {
    return buttonTitles_;
  }
  void setZep_buttonTitleDictionary(std::optional<platform::Dictionary> d) {
    buttonTitles_ = std::move(d);
  }
  const std::optional<platform::Dictionary>& zep_messageDictionary() const { return messages_; }
  void setZep_messageDictionary(std::optional<platform::Dictionary> d) { messages_ = std::move(d); }
  const std::vector<std::string>& zep_radioRepresentationArray() const { return items_; }
  void setZep_radioRepresentationArray(std::vector<std::string> items) {
    items_ = std::move(items);
  }
  const Text& zep_radioDefaultRepresantation() const { return defaultItem_; }
  void setZep_radioDefaultRepresantation(Text item) { defaultItem_ = std::move(item); }
  const platform::Dictionary& zep_radioTitleDictionary() const { return itemTitles_; }
  void setZep_radioTitleDictionary(platform::Dictionary d) { itemTitles_ = std::move(d); }
  const Text& zep_radioLabelString() const { return label_; }
  void setZep_radioLabelString(Text label) { label_ = std::move(label); }
  const Text& zep_returnKey() const { return returnKey_; }
  void setZep_returnKey(Text key) { returnKey_ = std::move(key); }

  // The label made by the layout (null without a label string).
  platform::ui::TextField* radioLabel() const { return labelField_.get(); }

  // Copies the texts into the base sheet and lays out its buttons and texts.
  void zepPrepareCommonUI();
  // The radio matrix: one column, a row per item; kept under kMatrixKey and
  // added to the sheet.
  std::shared_ptr<platform::ui::Matrix> zepPrepareRadioButton();
  void awakeFromNib() override;
  void didEndGuide(platform::ui::Window* mainWindow, long code,
                   platform::Dictionary* context) override;

 private:
  std::optional<platform::Dictionary> buttonTitles_;
  std::optional<platform::Dictionary> messages_;
  std::vector<std::string> items_;
  Text defaultItem_;
  platform::Dictionary itemTitles_;
  Text label_;
  Text returnKey_;
  std::shared_ptr<platform::ui::TextField> labelField_;
};

}  // namespace caretaker
