// The view creator's table: panel name -> layout list, texts, view class.
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityViewCreator.h"

namespace caretaker {

namespace {

// One panel's row. It holds makers instead of finished objects, so each request builds its own
// layout list and texts. The name is a view of a string literal, which lasts as long as the
// program.
struct PanelClasses {
  std::string_view panel;
  std::function<std::shared_ptr<VQUtilityInformation>()> information;
  std::function<std::shared_ptr<VQUtilityLocalize>(std::int64_t modelID)> localize;
};

// Lets a row name a layout class without calling anything: each instantiation is a plain function
// that returns the new object as its base type.
template <class Information>
std::shared_ptr<VQUtilityInformation> make() {
  return std::make_shared<Information>();
}
// The same for text classes, which also need the model ID when they are built.
template <class Texts>
std::shared_ptr<VQUtilityLocalize> texts(std::int64_t modelID) {
  return std::make_shared<Texts>(modelID);
}
// For panels without a layout class of their own: the general class is told which resource to use.
// The lambda keeps only a view of the name, so pass a literal or something else that outlives the
// table.
std::function<std::shared_ptr<VQUtilityInformation>()> genericLayout(std::string_view resource) {
  return [resource] { return std::make_shared<VQUtilityViewInformation>(resource); };
}
// The counterpart for texts, with the same rule for the name's lifetime. A row may mix the two
// kinds, as MediaSetting does with its own layout class and general texts.
std::function<std::shared_ptr<VQUtilityLocalize>(std::int64_t)> genericTexts(
    std::string_view resource) {
  return [resource](std::int64_t modelID) {
    return std::make_shared<VQUtilityLocalize>(modelID, resource);
  };
}

// Built on the first call, which C++ makes thread-safe for a local static, and constant from then
// on. Reading it therefore needs no lock, and pointers to its rows stay valid.
const std::vector<PanelClasses>& panelTable() {
  static const std::vector<PanelClasses> table = {
      {"Cleaning", make<VQUtilityCleaningInformation>, texts<VQUtilityLocalizeCleaning>},
      {"TestPrint", make<VQUtilityTestPrintInformation>, texts<VQUtilityLocalizeTestPrint>},
      {"InkLevel", make<VQUtilityInkInformation>, texts<VQUtilityLocalizeInk>},
      {"InkCartridge", make<VQUtilityInkCartridgeInformation>, texts<VQUtilityLocalizeCartridge>},
      {"SilentMode", make<VQUtilitySilentModeInformation>, texts<VQUtilityLocalizeSilentMode>},
      {"CustomSetting", make<VQUtilityCustomSettingInformation>,
       texts<VQUtilityLocalizeCustomSetting>},
      {"PaperSourceSetting", make<VQUtilityPaperSourceSettingInformation>,
       texts<VQUtilityLocalizePaperSourceSetting>},
      {"PaperAllocation", make<VQUtilityPaperAllocationInformation>,
       texts<VQUtilityLocalizePaperAllocation>},
      {"ChangeInkTank", make<VQUtilityChangeInkTankInformation>,
       texts<VQUtilityLocalizeChangeInkTank>},
      {"ChangeQKCartridge", make<VQUtilityChangeQKCartridgeInformation>,
       texts<VQUtilityLocalizeChangeQKCartridge>},
      {"RemainingInkLevelSetting", make<VQUtilityRemainingInkLevelSettingInformation>,
       texts<VQUtilityLocalizeRemainingInkLevelSetting>},
      {"BatteryLevel", make<VQUtilityBatteryLevelInformation>,
       texts<VQUtilityLocalizeBatteryLevel>},
      {"InkUsageControl", make<VQUtilityInkUsageControlInformation>,
       texts<VQUtilityLocalizeInkUsageControl>},
      {"PowerSetting", make<VQUtilityPowerSettingInformation>,
       texts<VQUtilityLocalizePowerSetting>},
      {"ICCProfileDL", make<VQUtilityICCProfileDLInformation>,
       texts<VQUtilityLocalizeICCProfileDL>},
      {"MediaSetting", make<VQUtilityMediaSettingInformation>,
       genericTexts("ZEPLocalizeMediaSettingInfo")},
      {"AccountSetting", genericLayout("ZEPAccountSettingInfo"),
       genericTexts("ZEPLocalizeAccountSettingInfo")},
      {"MediaInformation", genericLayout("ZEPMediaInformationInfo"),
       genericTexts("ZEPLocalizeMediaInformationInfo")},
  };
  return table;
}

// Compares names exactly, including case, and gives null for an unknown panel. Both lookups below
// pass that null on to their caller.
const PanelClasses* classesOf(std::string_view panel) {
  for (const PanelClasses& row : panelTable())
    if (row.panel == panel) return &row;
  return nullptr;
}

// The lock guards the map, which can change while the program runs, unlike the table. The
// transparent comparison lets a string_view be looked up without building a string.
struct RegisteredViewControllers {
  std::mutex lock;
  std::map<std::string, VQUtilityViewCreator::ViewControllerMaker, std::less<>> makers;
};

// A local static is constructed on first use, so a registration made during static initialisation
// finds the map ready, whatever the order of the source files.
RegisteredViewControllers& registeredViewControllers() {
  static RegisteredViewControllers registered;
  return registered;
}

}  // namespace

// A second registration for the same panel replaces the first, and an empty maker removes the
// entry. Views already made are not affected.
void VQUtilityViewCreator::registerViewController(const std::string& panel,
                                                  ViewControllerMaker maker) {
  auto& registered = registeredViewControllers();
  std::lock_guard lock(registered.lock);
  if (maker)
    registered.makers[panel] = std::move(maker);
  else
    registered.makers.erase(panel);
}

// The model is ignored: the layout list depends on the panel alone. Each call returns a new
// object.
std::shared_ptr<VQUtilityInformation> VQUtilityViewCreator::viewInformationWithPanel(
    std::string_view panel, std::string_view /*model*/) {
  const PanelClasses* row = classesOf(panel);
  return row != nullptr ? row->information() : nullptr;
}

// A null result matters to the director, which then makes no view for that panel.
std::shared_ptr<VQUtilityLocalize> VQUtilityViewCreator::localizeInformationWithPanel(
    std::string_view panel, std::int64_t modelID) {
  const PanelClasses* row = classesOf(panel);
  return row != nullptr ? row->localize(modelID) : nullptr;
}

// Makes the view through the registered maker and is the director's default way of getting one.
// The registry is separate from the table, so a panel can have a layout list and texts and still
// give null here.
std::shared_ptr<ViewController> VQUtilityViewCreator::viewControllerWithPanel(
    std::string_view panel, std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo,
    std::shared_ptr<servicekit::Servicekit2> maintenance,
    std::shared_ptr<VQUtilityLocalize> localize, platform::ui::View* mainView) {
  // The maker is copied out under the lock and called after its release. A maker that itself
  // registers or requests a view would otherwise block on the mutex its own thread holds.
  ViewControllerMaker maker;
  {
    auto& registered = registeredViewControllers();
    std::lock_guard lock(registered.lock);
    const auto found = registered.makers.find(panel);
    if (found == registered.makers.end()) return nullptr;  // not part of this program
    // A copy, not a reference, because another thread may replace or erase the entry once the lock
    // is released.
    maker = found->second;
  }
  return maker(std::move(viewInfo), std::move(printerInfo), std::move(maintenance),
               std::move(localize), mainView);
}

}  // namespace caretaker
