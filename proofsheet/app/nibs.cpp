// The preview's nibs as code.
//
// "MainMenu" (owner ZEPPVController): the main menu, its items known by tag;
// localizedMenu titles them from the strings table ("MB_<tag>"):
//   100 the application  101 About, 102 Configuration, 103 Hide, 105 Show
//                        All, 106 Quit (terminate:)
//   200 File             201 Close (performClose:), 202 Print (runPrint:)
//   300 Edit             303 Cut, 304 Copy, 305 Paste, 306 Select All (for
//                        the text fields: the preview has no edits to undo)
//   400 View             401 Zoom In, 402 Zoom Out, 404 Show Rulers, 405 High-Resolution Preview,
//                        406 Zoom (the zoom panel), 407 Show or Hide
//                        Toolbar (title "MB_408" while the toolbar is
//                        hidden), 409 Customize Toolbar
//   500 Window           501 Minimize, 502 Zoom, 503 Bring All to Front
// (the application menu's and the Window menu's commands and the text
// fields' Edit commands are the platform's, standard_commands.h)
//   600 Help             601 the application's help
//
// "Preview" (owner ZEPPVDocument): the preview window with its window
// controller, and the configuration panel (unit: tags 0 millimetres, 1
// inches; ICC profile: tags 0 automatic, 1 a chosen profile).
//
// "Zoom" (owner ZEPPVZoom): the zoom panel (pagekit/zoom_panel.h).
#include <mutex>

#include "ZEPPVBundle.h"
#include "ZEPPVController.h"
#include "ZEPPVDocument.h"
#include "pagekit/menu_table.h"
#include "pagekit/zoom_panel.h"
#include "platform/ui/application.h"
#include "platform/ui/nib.h"

namespace proofsheet {

namespace {
namespace preview_nibs {

using namespace platform::ui;

using pagekit::TopMenu;

const std::vector<TopMenu>& mainMenuEntries() {
  static const std::vector<TopMenu> menus{
      pagekit::applicationMenu("Proofsheet", {102, "Configuration...", "showConfiguration:"}),
      {200, "File", {{201, "Close", "performClose:"}, {202, "Print...", "runPrint:"}}},
      {300,
       "Edit",
       {{303, "Cut", "cut:"},
        {304, "Copy", "copy:"},
        {305, "Paste", "paste:"},
        {306, "Select All", "selectAll:"}}},
      {400,
       "View",
       {{401, "Zoom In", "zoomIn:"},
        {402, "Zoom Out", "zoomOut:"},
        {404, "Show Rulers", "toggleRulerShown:"},
        {405, "High-Resolution Preview", "toggleHighResolutionView:"},
        {406, "Zoom...", "showZoom:"},
        {407, "Hide Toolbar", "toggleToolbar:"},
        {409, "Customize Toolbar...", "showCustomizeToolbar:"}}},
      pagekit::windowMenu(500),
      pagekit::helpMenu(600, "zepPVShowHelp:"),
  };
  return menus;
}

bool buildMainMenu(Nib& nib, Object* owner) {
  auto* controller = dynamic_cast<ZEPPVController*>(owner);
  if (controller == nullptr) return false;
  auto mainMenu = nib.make<Menu>("mainMenu_", "MainMenu");
  pagekit::addTopMenus(*mainMenu, mainMenuEntries());
  nib.keepTopLevel(mainMenu);
  controller->mainMenu_ = mainMenu;
  Application::shared().setMainMenu(mainMenu);
  return true;
}

std::shared_ptr<Matrix> radioMatrix(Nib& nib, std::string outlet, Rect frame) {
  auto matrix = nib.make<Matrix>(std::move(outlet), frame, 2, 1);
  matrix->setRadioMode(true);
  for (int row = 0; row < 2; ++row) matrix->cellAtRow(row, 0)->setTag(row);
  return matrix;
}

bool buildPreview(Nib& nib, Object* owner) {
  auto* document = dynamic_cast<ZEPPVDocument*>(owner);
  if (document == nullptr) return false;
  auto window = nib.window("window", Size{900, 700});
  auto controller = buildPreviewWindow(nib, window, *document);

  auto panel = nib.window("configPanel_", Size{320, 150});
  auto unitLabel = nib.make<TextField>("unitLabel_", Rect{{20, 110}, {120, 17}});
  auto unitMatrix = radioMatrix(nib, "unitMatrix_", Rect{{150, 90}, {150, 40}});
  auto iccLabel = nib.make<TextField>("colorMatchingIccProfileField_", Rect{{20, 50}, {120, 17}});
  auto iccMatrix = radioMatrix(nib, "iccProfileMatrix_", Rect{{150, 30}, {150, 40}});
  for (const auto& label : {unitLabel, iccLabel}) {
    label->setEditable(false);
    label->setBezeled(false);
    label->setAlignment(TextAlignment::Right);
  }
  unitMatrix->setTarget(document);
  unitMatrix->setAction("selectunitMode:");
  iccMatrix->setTarget(document);
  iccMatrix->setAction("selectIccProfileMode:");
  for (const auto& view : std::initializer_list<std::shared_ptr<View>>{unitLabel, unitMatrix,
                                                                      iccLabel, iccMatrix})
    panel->contentView()->addSubview(view);

  document->previewWindow_ = window;
  document->configPanel_ = panel;
  document->unitLabel_ = unitLabel.get();
  document->unitMatrix_ = unitMatrix.get();
  document->colorMatchingIccProfileField_ = iccLabel.get();
  document->iccProfileMatrix_ = iccMatrix.get();
  document->controller = controller.get();
  document->addWindowController(controller);
  return true;
}

}  // namespace preview_nibs
}  // namespace

void registerProofsheetNibs() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    platform::ui::NibRegistry& registry = platform::ui::NibRegistry::shared();
    registry.add(kProofsheetBundleID, "MainMenu", preview_nibs::buildMainMenu);
    registry.add(kProofsheetBundleID, "Preview", preview_nibs::buildPreview);
    registerZoomNib(kProofsheetBundleID);
  });
  // The preview's table is the application's own: the page kit's zoom
  // panel loads its nib "Zoom" from the main table.
  platform::ui::NibRegistry::shared().setMainTable(kProofsheetBundleID);
}

}  // namespace proofsheet
