// AdditionalSettingsPDE: the output method of printers with a hard disk.
// Output method 1 prints the job, with printing after reception and PIN
// printing available; output method 2 stores it in a job box on the
// printer's disk, with a document title (at most 255 bytes of UTF-8, cut on
// a character boundary) and a box number. The PIN (0 to 7 digits) is typed
// into a secure field and starts empty each time the controls are set up;
// it is never shown in dumps or logs.
//
// At print time, on printers with roll output, the panel routes the job
// (to the printer or the preview application) and writes its roll settings
// as the page processing panel does on printers without a hard disk, then
// the document title and the PIN; once it has, a later save leaves the
// ticket as it was written.
#pragma once

#include <string>
#include <vector>

#include "dialogpane/panel_skeleton.h"
#include "dialogpane/shared_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/matrix.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/secure_text_field.h"

struct AdditionalSettingsOutlets {
  platform::ui::View* additionalSettingsView = nullptr;
  ZEPTextField2* outputMethodTitle = nullptr;
  platform::ui::Matrix* outputMethodRadioButton = nullptr;
  platform::ui::Button* printAfterReceptionCheckbox = nullptr;
  platform::ui::EditedTextField* documentTitleTextField = nullptr;
  ZEPTextField2* documentTitle = nullptr;
  platform::ui::PopUpButton* boxNumberPopup = nullptr;
  ZEPTextField2* boxNumberTitle = nullptr;
  platform::ui::Button* pinPrintingCheckbox = nullptr;
  ZEPTextField2* pinTitle = nullptr;
  platform::ui::SecureTextField* pinTextField = nullptr;
  ZEPTextField2* pinRange = nullptr;
};

class AdditionalSettingsPDE : public dialogpane::PanelSkeleton,
                              public platform::ui::TextFieldDelegate {
 public:
  static constexpr dialogpane::PanelConstants kConstants{
      "AdditionalSettingsPDE", "AdditionalSettingsKind", 300, "PDG_ADDSETTINGS"};
  // The longest document title in bytes of UTF-8, and the longest PIN.
  static constexpr int kMaxTitleBytes = 255;
  static constexpr std::size_t kMaxPINDigits = 7;

  std::vector<std::string> supportedPPDOptionKeys() override;
  platform::Dictionary summaryInfo() override;
  bool saveValuesAndReturnError() override;
  bool shouldPrint() override;

  bool shouldPrintFinished() const { return shouldPrintFinished_; }

  void requestOutputMethod(Object* sender);
  void requestPrintAfterReception(Object* sender);
  void requestDocumentTitle(Object* sender);
  void requestBoxNumber(Object* sender);
  void requestPinPrinting(Object* sender);
  void controlTextDidChange(platform::ui::TextField& field) override;
  bool controlTextShouldEndEditing(platform::ui::TextField& field) override;

  AdditionalSettingsOutlets& outlets() { return o_; }
  const AdditionalSettingsOutlets& outlets() const { return o_; }

 protected:
  std::string nibName() const override;
  platform::ui::View* rootView() const override { return o_.additionalSettingsView; }
  void initializePanelControls() override;
  void adjustViewDirectionAndPlaceControls() override;
  void didInitializeControls() override;
  void selectUIItems() override;
  void maskUIItems() override;

 private:
  friend class dialogpane::PanelSkeleton;
  AdditionalSettingsPDE() : PanelSkeleton(kConstants) {}
  void correctDocumentTitle();
  // A half-typed title is taken over before another control acts.
  void endTitleEditing();
  // A two-state check box: the option (2 on, 1 off) and, when given, its
  // twin (1 on, 0 off).
  bool writeCheckbox(Object* sender, const char* key, const char* twinKey);
  std::string storedString(const char* key) const;

  bool shouldPrintFinished_ = false;
  AdditionalSettingsOutlets o_;
};
