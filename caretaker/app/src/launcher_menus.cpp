// The launcher's main menu (items told apart by tag, titled from the
// application's texts), the Help submenu with one entry per printer model
// that has a window open, and the printer's web manual.
#include <map>

#include "caretaker/VQUtilityLocalize.h"
#include "caretaker/app/VQUtilityLauncher.h"
#include "caretaker/app/VQUtilityLocalizeHelp.h"
#include "platform/core/bundle.h"
#include "platform/core/text_format.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/menu.h"
#include "printercore/manual_urls.h"

namespace caretaker {
namespace {

namespace ui = platform::ui;

// The menus of the menu bar and their items: tag, title key under
// [MainMenu, <menu>], and the standard action the item sends.
struct MenuItemRow {
  long tag;
  const char* key;
  const char* action;
};
struct MenuRow {
  const char* name;  // also its title key under [MainMenu]; empty: the application menu
  long tag;          // of the bar's item that holds the menu
  std::vector<MenuItemRow> items;
};

const std::vector<MenuRow>& menuTable() {
  static const std::vector<MenuRow> table = {
      {"",
       0,
       {{1, "AboutApp", "orderFrontStandardAboutPanel:"},
        {2, "Service", ""},
        {3, "Hide", "hide:"},
        {4, "HideOther", "hideOtherApplications:"},
        {5, "ShowAll", "unhideAllApplications:"},
        {6, "QuitApp", "terminate:"}}},
      {"Edit",
       100,
       {{103, "Cut", "cut:"},
        {104, "Copy", "copy:"},
        {105, "Paste", "paste:"},
        {106, "Delete", "delete:"},
        {107, "SelectAll", "selectAll:"}}},
      {"Window",
       200,
       {{201, "Minimize", "performMiniaturize:"}, {202, "BringAllToFront", "arrangeInFront:"}}},
      {"Help", VQUtilityLauncher::kHelpMenuTag, {}},
  };
  return table;
}

// The application menu's Services item: this system has no services to
// offer in it, so it stays hidden rather than show an empty menu.
constexpr long kServicesTag = 2;

// Application-menu items whose title is a format filled with the
// application's name.
bool takesApplicationName(long tag) { return tag == 3 || tag == 6; }

}  // namespace

const std::map<std::string, std::string, std::less<>>&
VQUtilityLauncher::webManualLanguageDictionary() {
  static const std::map<std::string, std::string, std::less<>> languages = {
      {"Japanese", "JP"}, {"English", "EN"}, {"German", "DE"}, {"French", "FR"}, {"zh_CN", "SC"},
      {"Spanish", "ES"},  {"Italian", "IT"}, {"Dutch", "NL"},  {"zh_TW", "TC"},  {"ko", "KO"},
      {"pt", "PT"},       {"pl", "PL"},      {"ru", "RU"},     {"th", "TH"},     {"sv", "SV"},
      {"da", "DA"},       {"fi", "FI"},      {"nb", "NO"},     {"ar", "AR"},     {"tr", "TR"},
      {"cs", "CS"}};
  return languages;
}

void VQUtilityLauncher::prepareMainMenuItem() {
  // The menus as the application's nib has them, then their titles.
  auto bar = std::make_shared<ui::Menu>("MainMenu");
  for (const MenuRow& row : menuTable()) {
    auto holder = bar->addItemWithTitle(*row.name != '\0' ? row.name : "Caretaker");
    holder->setTag(row.tag);
    auto menu = std::make_shared<ui::Menu>(holder->title());
    for (const MenuItemRow& item : row.items) {
      auto entry = menu->addItemWithTitle(item.key);
      entry->setTag(item.tag);
      if (*item.action != '\0') entry->setAction(item.action);
      if (*row.name == '\0' && item.tag == kServicesTag) entry->setHidden(true);
    }
    holder->setSubmenu(std::move(menu));
  }

  const VQUtilityLocalize texts(0);
  const auto applicationName = texts.localizeStringWithKeyArray({"MainMenu", "DisplayName"});
  for (const MenuRow& row : menuTable()) {
    ui::MenuItem* holder = bar->itemWithTag(row.tag);
    const bool isApplicationMenu = *row.name == '\0';
    // The application menu keeps its title; the others take theirs.
    if (!isApplicationMenu) {
      if (auto title = texts.localizeStringWithKeyArray({"MainMenu", row.name}))
        holder->setTitle(*title);
    }
    const std::string menuKey = isApplicationMenu ? "Application" : row.name;
    for (const MenuItemRow& item : row.items) {
      auto title = texts.localizeStringWithKeyArray({"MainMenu", menuKey, item.key});
      if (!title) continue;
      if (takesApplicationName(item.tag) && isApplicationMenu)
        title = platform::fillTextFormat(*title, {applicationName.value_or("")});
      holder->submenu()->itemWithTag(item.tag)->setTitle(*title);
    }
  }
  bar->update();
  ui::Application::shared().setMainMenu(std::move(bar));
}

ui::Menu* VQUtilityLauncher::helpMenu() const {
  const auto& bar = ui::Application::shared().mainMenu();
  ui::MenuItem* help = bar ? bar->itemWithTag(kHelpMenuTag) : nullptr;
  return help != nullptr ? help->submenu().get() : nullptr;
}

void VQUtilityLauncher::addHelpMenuItem(const VQUtilityPrinterModel& model) {
  ui::Menu* menu = helpMenu();
  const std::string modelName = model.zep_modelName.value_or("");
  if (menu == nullptr || menu->indexOfItemWithRepresentedObject(platform::Value(modelName)) >= 0)
    return;
  const VQUtilityLocalize texts(0);
  const auto format = texts.localizeStringWithKeyArray({"MainMenu", "Help", "PrinterHelp"});
  auto item = std::make_shared<ui::MenuItem>(format ? platform::fillTextFormat(*format, {modelName})
                                                    : modelName);
  item->setRepresentedObject(platform::Value(modelName));
  // The entry keeps the window's printer information: the manual is the
  // model's, opened for the queue of the first window of that model.
  auto information = std::make_shared<VQPrinterInformation>(model);
  item->setAction("selectHelp:", [this, information](ui::Object*) {
    showHelpWithHelpAnchor(information->helpTopPageAnchor(), *information);
  });
  menu->addItem(std::move(item));
}

void VQUtilityLauncher::removeHelpMenuItem(const std::string& modelName) {
  ui::Menu* menu = helpMenu();
  if (menu == nullptr) return;
  for (const WindowEntry& entry : windowEntries_)
    if (entry.modelName == modelName) return;  // another window of the model stays
  const ui::MenuItem* gone =
      menu->itemAtIndex(menu->indexOfItemWithRepresentedObject(platform::Value(modelName)));
  if (gone == nullptr) return;
  // The menu has no single removal: it is filled again with the others.
  std::vector<std::shared_ptr<ui::MenuItem>> kept;
  for (const auto& item : menu->items())
    if (item.get() != gone) kept.push_back(item);
  menu->removeAllItems();
  for (auto& item : kept) menu->addItem(std::move(item));
}

void VQUtilityLauncher::showHelpWithHelpAnchor(const std::optional<std::string>& anchor,
                                               const VQPrinterInformation& information) {
  std::optional<std::string> url;
  auto bundle = platform::Bundle::mainBundle();
  if (bundle) {
    const auto localizations = (*bundle)->preferredLocalizations();
    const auto& languages = webManualLanguageDictionary();
    const auto language =
        localizations.empty() ? languages.end() : languages.find(localizations.front());
    if (language != languages.end())
      url = ZEPUtilsCreateWebManualURLString(static_cast<std::int16_t>(information.modelID()),
                                             anchor.value_or(""),
                                             information.cueName().value_or(""), language->second);
  }
  if (url) {
    ui::Application::shared().openURL(*url);
    return;
  }
  zepShowHelpAlert();
}

void VQUtilityLauncher::zepShowHelpAlert() {
  const VQUtilityLocalizeHelp texts;
  ui::Alert alert;
  alert.setMessageText(texts.helpMessageString().value_or(""));
  alert.setInformativeText(texts.helpInformationString().value_or(""));
  alert.addButtonWithTitle(texts.zepLocalizeStringForFunction("Help", "BtnOK").value_or(""));
  alert.runModal();
}

}  // namespace caretaker
