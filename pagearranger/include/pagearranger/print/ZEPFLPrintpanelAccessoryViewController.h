// The layout's pane in the print panel: one check box, "print without the
// margin area" (noPrint), remembered as the user default
// "AutoCutWhenPrinting". The box stays usable only while the chosen
// printer, its paper and the print settings allow printing without margin:
// the accessory listens to the panel's notifications and re-evaluates the
// chosen printer each time.
//
// The document makes it, sets its starting state and page formats before
// the panel opens, and reads noPrint and enabled when the panel ends
// (print_setup.h, panel_completion.h). Texts come from the strings table
// "PrintAccessory": "PA_TITLE" (the box's title and the summary's name),
// "PA_TXT_SUMMARY_ON" and "PA_TXT_SUMMARY_OFF".
//
// Notifications heard (default centre, any sender):
//   "PMPrintDestinationPaperDidChangeNotification"  updateDestSheet
//   "NSMenuDidChangeItemNotification"               updateDestSheet2
//   "NSMenuWillSendActionNotification",
//   "PMPrinterChangedNotification"                  updateDestSheet3
//   "NSPrintInfoDidChange"                          updateDestSheet4
// A menu's notification names its sending menu (the sender, a
// platform::ui::Menu) and the item's index in it (user info "MenuItem").
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pagearranger/print/panel_completion.h"
#include "platform/core/notification_center.h"
#include "platform/core/preferences.h"
#include "platform/printdialog/print_info.h"
#include "platform/printdialog/print_panel.h"
#include "platform/printing/page_format.h"
#include "platform/ui/button.h"
#include "platform/ui/property.h"
#include "platform/ui/view_controller.h"

namespace pagearranger {

// The application's display name: the title of its pane in the print
// panel, by which the accessory knows the pane menu.
inline constexpr const char* kApplicationDisplayName = "Kelvo lumaTRAVE Free Layout";
inline constexpr const char* kAutoCutWhenPrintingKey = "AutoCutWhenPrinting";
inline constexpr const char* kPrintAccessoryStrings = "PrintAccessory";

class ZEPFLPrintpanelAccessoryViewController : public platform::ui::ViewController,
                                               public platform::PrintPanelAccessory,
                                               public PrintAccessoryState {
 public:
  // initWithNibName:bundle: noPrint from "AutoCutWhenPrinting" in
  // defaults (YES when absent); observes the panel's notifications.
  explicit ZEPFLPrintpanelAccessoryViewController(platform::UserDefaults& defaults);
  ~ZEPFLPrintpanelAccessoryViewController() override;
  std::string className() const override { return "ZEPFLPrintpanelAccessoryViewController"; }

  // The print panel's side.
  std::string accessoryClassName() const override { return className(); }
  platform::ui::View* accessoryView() override { return view(); }
  // setRepresentedObject: keeps the print info and writes noPrint to the
  // user default from now on, starting with its current value.
  void setRepresentedPrintInfo(std::shared_ptr<platform::PrintInfo> printInfo) override;
  const std::shared_ptr<platform::PrintInfo>& printInfo() const { return printInfo_; }
  std::vector<SummaryItem> localizedSummaryItems() const override;
  std::set<std::string> keyPathsForValuesAffectingPreview() const override {
    return {"noPrint", "paperSize"};
  }
  // YES, and the pane counts as opened.
  bool commitEditing() override;

  // The document's side.
  bool noPrint() const override { return noPrint_.get(); }
  void setNoPrint(bool noPrint) { noPrint_.set(noPrint); }
  bool enabled() const override { return enabled_.get(); }
  void setEnabled(bool enabled) override { enabled_.set(enabled); }
  platform::ui::Property<bool>& noPrintProperty() { return noPrint_; }
  platform::ui::Property<bool>& enabledProperty() { return enabled_; }
  void closePDE() override { openPDE_ = false; }
  void removeObserver() override;
  void setPageFormat(std::shared_ptr<platform::PageFormat> fullSize,
                     std::shared_ptr<platform::PageFormat> cutSize);
  // The starting state: enabled as it is now. Started disabled, nothing
  // the panel posts enables it.
  void setStartUp() { startupState_ = enabled(); }
  // Whether the model prints as short as the cut paper's usable height
  // (its height plus the model's hardware bottom margin less the paper's).
  bool checkPrinterHeight(const std::string& model) const;
  // Grey out: the box disabled and enabled NO.
  void updateFullSizePageFormatAndGrayOutNoPrint();

  void updateDestSheet(const platform::Notification& notification);
  void updateDestSheet2(const platform::Notification& notification);
  void updateDestSheet3(const platform::Notification& notification);
  void updateDestSheet4(const platform::Notification& notification);

  // The check box (the view is loaded first).
  platform::ui::Button& cutMarginCheckBox();
  bool startupState() const { return startupState_; }
  bool openPDE() const { return openPDE_; }
  bool mediaChange() const { return mediaChange_; }
  bool isSupportPrinter() const { return isSupportPrinter_; }
  bool isSupportSize() const { return isSupportSize_; }
  bool moveFLPanel() const { return moveFLPanel_; }

 protected:
  // The nib "PrintpanelAccessory" as code: one check box bound to noPrint.
  void loadView() override;

 private:
  std::string printInfoPrinterName() const;
  // The print settings' mapped paper (the destination sheet), if any.
  std::optional<std::string> mappedPaper() const;
  bool plainMapping() const;
  bool marginAllowed() const;
  void setBoxAndEnabled(bool value);

  platform::UserDefaults& defaults_;
  std::shared_ptr<platform::ui::Button> cutMargin_;
  platform::ui::Property<bool> noPrint_{"noPrint", true};
  platform::ui::Property<bool> enabled_{"enabled", false};
  platform::ui::Observation noPrintBinding_;
  platform::ui::Observation noPrintDefault_;
  bool startupState_ = false;
  bool openPDE_ = false;
  bool mediaChange_ = false;
  std::shared_ptr<platform::PageFormat> fullSizePageFormat_;
  std::shared_ptr<platform::PageFormat> cutSizePageFormat_;
  bool isSupportPrinter_ = true;
  bool isSupportSize_ = true;
  bool moveFLPanel_ = false;
  std::shared_ptr<platform::PrintInfo> printInfo_;
};

// The text of key in the "PrintAccessory" strings, or key itself.
std::string printAccessoryText(const std::string& key);

}  // namespace pagearranger
