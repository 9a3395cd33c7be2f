// MediaSettingViewController: the "MediaSetting" panel. One function row
// each for the media update (local queues: take the printer's newer media
// information into the queue) and the media correction (remote queues:
// have the queue's missing colour profiles installed), each leading the
// user through a chain of guidance sheets while the maintenance object
// does the work and the window's status sheet shows it.
//
// The update can also come from a launch request ('MDUP'); a window opened
// for it closes again when the chain ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "caretaker/HelpOpener.h"
#include "caretaker/LaunchRequestViews.h"
#include "caretaker/settings/MediaPanel.h"
#include "caretaker/settings/media_setting_chain.h"

namespace caretaker {

class VQUtilityFunctionButtonInformation;

class MediaSettingViewController : public MediaPanel<VQUtilityFunctionButtonInformation>,
                                   public MediaUpdateStarter {
 public:
  static constexpr const char* kUpdateFunction = "ZEPUtilityUpdateMediaSetting";
  static constexpr const char* kCorrectFunction = "ZEPUtilityCorrectMediaSetting";

  MediaSettingViewController(std::shared_ptr<VQUtilityInformation> viewInfo,
                             std::shared_ptr<VQPrinterInformation> printerInfo,
                             std::shared_ptr<VQUtilityLocalize> localize, View* mainView);

  // ---- Hooks.
  void setupView() override;
  void update(const platform::Notification& notification) override;

  // ---- Entry of a launch request: starts the update chain when the model
  // lists the update function (remote or not), then remembers whether the
  // window was opened for it.
  void startCheckMediaUpdateWithIsNewLaunch(bool newWindow);
  // The launcher's 'MDUP' request, handed on by the window's director.
  void startMediaUpdateWithIsNewLaunch(bool isNewLaunch) override {
    startCheckMediaUpdateWithIsNewLaunch(isNewLaunch);
  }

  // ---- Row and help actions.
  void zepCheckUpdateMediaSetting();
  void zepUpdateRemoteICCSetting();
  void zepShowUpdateMediaHelp();
  void zepShowCorrectMediaHelp();
  // Closes the view's window when the chain runs for a launch that opened it.
  void zepCloseWindowWhenEndLaunchFunction();

  bool zep_isNewLaunch() const { return isNewLaunch_; }
  // The help button (null when no row was shown).
  Button* zep_helpButton() const { return helpButton_; }
  // The rows' function names in the order shown.
  const std::vector<std::string>& shownFunctions() const { return shownFunctions_; }

  // Opens a help anchor for the printer (the application's help); none set:
  // nothing opens.
  using HelpOpener = caretaker::HelpOpener;
  static void setHelpOpener(HelpOpener opener);

 private:
  void zepCreateUI();
  // Shows one sheet of the chain; onOK runs when it ends with OK, onOther
  // with any other code.
  void showSheet(MediaSheet sheet, std::function<void()> onOK, std::function<void()> onOther,
                 platform::Value representedObject = {});
  void afterUpdateCheck();
  void afterUpdate();
  void afterCorrection();
  // The model's three media flags for the function, as the requests take them.
  platform::Dictionary modelFlags(const char* function) const;
  void openHelp(const std::optional<std::string>& anchor) const;

  bool isNewLaunch_ = false;
  Button* helpButton_ = nullptr;
  std::vector<std::string> shownFunctions_;
};

}  // namespace caretaker
