// What the launcher's requests ask of three function views. The media
// setting view ("MediaSetting") starts its media-update check, the power
// setting view ("PowerSetting") opens its auto power sheet, the test print
// view ("TestPrint") starts a master-setup function. Each of those views
// implements its interface beside ViewController; the main window's
// director looks the panel's view up and asks it only when it does, so a
// panel whose view is missing (or implements nothing) ignores the request.
#pragma once

namespace caretaker {

class MediaUpdateStarter {
 public:
  virtual ~MediaUpdateStarter() = default;
  // isNewLaunch: the launch made the window (it was not open before).
  virtual void startMediaUpdateWithIsNewLaunch(bool isNewLaunch) = 0;
};

class AutoPowerSettingStarter {
 public:
  virtual ~AutoPowerSettingStarter() = default;
  virtual void startAutoPowerSetting() = 0;
};

class MasterSetUpAlignmentStarter {
 public:
  virtual ~MasterSetUpAlignmentStarter() = default;
  // function: 1 after a choice in the master-setup printer list; 2, 3, 4
  // for the alignment, manual and default requests.
  virtual void startMasterSetUpAlignmentWithFunction(int function) = 0;
};

}  // namespace caretaker
