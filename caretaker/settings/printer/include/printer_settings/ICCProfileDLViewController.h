// The "ICCProfileDL" panel: one function row whose button opens the ICC
// profile download page for the printer model in the user's browser, after
// an information sheet whose check box skips it from then on (per printer
// before 10.7, per application version from 10.7, so a new version of the
// utility shows it again).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "caretaker/FunctionViewController.h"
#include "platform/core/system.h"

namespace caretaker {
class VQUtilityICCProfileDLInformation;
class VQUtilityLocalizeICCProfileDL;
}  // namespace caretaker

namespace caretaker::settings {

// The download address's query values: the system version, the PDR value
// as upper-case hexadecimal of its sign-widened 64 bits, the model name
// with blanks as "+".
std::string iccProfileDownloadURL(std::string_view host, const platform::OSVersion& system,
                                  std::int32_t pdr, std::string_view modelName);

class ICCProfileDLViewController : public FunctionViewController<VQUtilityICCProfileDLInformation,
                                                                 VQUtilityLocalizeICCProfileDL> {
 public:
  ICCProfileDLViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                             std::shared_ptr<VQPrinterInformation> printerInfo,
                             std::shared_ptr<VQUtilityLocalize> localize, View* mainView);

  void setupView() override { functionViewFit(); }

  void zepShowIccProfileDLSheet();
  // The page's address; none when the PDR value is 0 (nothing opens).
  std::optional<std::string> iccProfileDLSiteURL() const;
  void openICCProfileDLSite();
  // The skip choice.
  bool checkBoxShowOnceValue() const;
  void saveShowOnceValueWithState(long state) const;
  bool checkBoxShowOnceValueFromContainer() const;
  void saveShowOnceValueToContainerWithState(long state) const;

 private:
  void zepCreateUI();
  void endICCSheet(GuidanceSheetController& sheet);
  std::shared_ptr<GuidanceSheetController> sheet_;
  // The last sheet that ended: it is still running its end when it ends,
  // so it is kept until the next sheet opens or the view goes.
  std::shared_ptr<GuidanceSheetController> endedSheet_;
};

}  // namespace caretaker::settings
