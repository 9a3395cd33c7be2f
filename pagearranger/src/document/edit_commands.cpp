// The layout window's edit commands, their undo brackets and validation,
// and the online help. Every command that changes the layout registers
// updateViewSetting around its changes, so undoing or redoing it ends by
// rebuilding the views; executeAutoLayout also brings the selection back.
#include <algorithm>
#include <cmath>

#include <suite/vendor.h>

#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "pagearranger/preferences/ZEPFLFormat.h"
#include "platform/core/system.h"
#include "platform/ui/application.h"

namespace pagearranger {

// --- undo brackets --------------------------------------------------------------------------

void ZEPFLLayoutDocument::updateViewSetting() {
  // Registers itself anew on each run. When undo calls it, the registration lands on the redo
  // side, so a redo rebuilds the views as well.
  Document::undoManager().registerUndo(this, [this] { updateViewSetting(); });
  controller_->reloadView();
}

void ZEPFLLayoutDocument::executeAutoLayout() {
  // Undo runs backwards, so what is registered before relocationPages runs after anything that
  // call registers: first the selection is brought back, then the views are rebuilt.
  Document::undoManager().registerUndo(this, [this] { updateViewSetting(); });
  // A copy is needed, because reselectHandleForUndo empties the manager's own selection before it
  // goes through the pages.
  const PageList selection = handleManager_.selectObjectArray();
  Document::undoManager().registerUndo(this, [this, selection] { reselectHandleForUndo(selection); });
  layoutData_->relocationPages();
  updateViewSetting();
  reselectHandleForUndo(selection);
  controller_->updateView();
}

void ZEPFLLayoutDocument::reselectHandleForUndo(const PageList& pages) {
  handleManager_.releaseAllObjects();
  for (const auto& page : pages) {
    // A page that is no longer in the layout is skipped. The location counts layout pages from 0
    // and the handle manager from 1, so a page found at index 0 is selected with number 1.
    if (const auto location = layoutData_->getObjectPageAndIndex(page.get())) {
      handleManager_.selectObject(page, static_cast<std::int64_t>(location->page) + 1);
    }
  }
  // Registered again so that the same pages are also selected after the opposite step, undo or
  // redo.
  Document::undoManager().registerUndo(this, [this, pages] { reselectHandleForUndo(pages); });
}

void ZEPFLLayoutDocument::setPageNoForUndo(std::int64_t pageNo, const HandleRef& handle) {
  // The old number is captured before it is overwritten below. Undo calls this method with it,
  // which in turn registers the way back for redo.
  Document::undoManager().registerUndo(
      this, [this, old = handle->currentPageNo(), handle] { setPageNoForUndo(old, handle); });
  handle->setCurrentPageNo(pageNo);
  handle->updatePageNo();
}

bool ZEPFLLayoutDocument::isObjectExists() const {
  for (std::size_t page = 0; page < layoutData_->layoutPagesCount(); ++page) {
    if (!layoutData_->getPageArrayAtIndex(page)->empty()) return true;
  }
  return false;
}

// --- commands ------------------------------------------------------------------------------------

void ZEPFLLayoutDocument::undoObject() { Document::undoManager().undo(); }
void ZEPFLLayoutDocument::redoObject() { Document::undoManager().redo(); }

void ZEPFLLayoutDocument::cut() {
  // The handles are saved before their pages leave the layout. The selection is released last,
  // because its own page array is what the cut works from; deleteSelection keeps the same order.
  handleManager_.saveDeleteHandles();
  layoutData_->cutPagesFromArray(handleManager_.selectObjectArray());
  handleManager_.releaseAllObjects();
}

void ZEPFLLayoutDocument::copy() { layoutData_->copyPagesFromArray(handleManager_.selectObjectArray()); }

void ZEPFLLayoutDocument::paste() {
  // Together with the updateViewSetting call at the end this brackets the paste, so that undo and
  // redo both finish by rebuilding the views.
  Document::undoManager().registerUndo(this, [this] { updateViewSetting(); });
  handleManager_.saveSelectHandles();
  layoutData_->pastePages();
  controller_->updateView();
  updateViewSetting();
}

void ZEPFLLayoutDocument::deleteSelection() {
  handleManager_.saveDeleteHandles();
  layoutData_->deletePagesFromArray(handleManager_.selectObjectArray());
  handleManager_.releaseAllObjects();
}

void ZEPFLLayoutDocument::selectAll() {
  // Starts from an empty selection and adds one layout page after the other, turning the index
  // from 0 into the manager's page number from 1.
  handleManager_.releaseAllObjects();
  for (std::size_t page = 0; page < layoutData_->layoutPagesCount(); ++page) {
    handleManager_.selectObjectFromArray(*layoutData_->getPageArrayAtIndex(page),
                                         static_cast<std::int64_t>(page) + 1);
  }
  controller_->updateView();
}

void ZEPFLLayoutDocument::toggleGridShown() {
  gridManager_.setVisible(!gridManager_.visible());
  controller_->updateView();
  // Saved at once under its own key, which loadGridVisible reads at the next start.
  saveGridVisible();
}

void ZEPFLLayoutDocument::bringToFront() {
  layoutData_->bringToFrontFromArray(handleManager_.selectObjectArray());
}
void ZEPFLLayoutDocument::sendToBack() {
  layoutData_->sendToBackFromArray(handleManager_.selectObjectArray());
}
void ZEPFLLayoutDocument::bringForward() {
  layoutData_->bringForwardFromArray(handleManager_.selectObjectArray());
}
void ZEPFLLayoutDocument::sendBackward() {
  layoutData_->sendBackwardFromArray(handleManager_.selectObjectArray());
}

void ZEPFLLayoutDocument::rotateSelection(bool left) {
  // Turning works on exactly one page; with none or several selected nothing happens and no undo
  // step is saved.
  if (handleManager_.selectObjectArray().size() != 1) return;
  handleManager_.saveSelectHandles();
  const PageRef& page = handleManager_.selectObjectArray().front();
  const std::int64_t angle = page->angle();
  if (left) {
    // 0 -> 2, 1 -> 0; a page turned left stays.
    if (angle == 0) page->setAngle(2);
    if (angle == 1) page->setAngle(0);
  } else {
    // The mirror of the left turn: 2 -> 0, 0 -> 1, and a page turned right stays. A page thus
    // moves one step at a time among left (2), upright (0) and right (1).
    if (angle == 0) page->setAngle(1);
    if (angle == 2) page->setAngle(0);
  }
  handleManager_.resetAllHandles();
  // A quarter turn swaps the page's width and height, so its handle is adjusted against the
  // display size before the objects are updated.
  handleManager_.adjustHandlePosition(layoutData_->displaySize());
  handleManager_.updateAllObjects();
}

void ZEPFLLayoutDocument::rotateLeft() { rotateSelection(true); }
void ZEPFLLayoutDocument::rotateRight() { rotateSelection(false); }

void ZEPFLLayoutDocument::align(Alignment alignment) {
  const HandleList& handles = handleManager_.selectHandleArray();
  // The code below takes the first handle without asking, so an empty selection must leave here.
  if (handles.empty()) return;
  // The union starts from the first handle's rectangle; an empty rectangle at the origin would
  // stretch it to 0,0. Spans of 10 to 50 and 30 to 90 across unite to 10 to 90.
  Rect united = handles.front()->pageData()->drawRect();
  for (const auto& handle : handles) {
    const Rect& r = handle->pageData()->drawRect();
    const double left = std::min(united.minX(), r.minX());
    const double bottom = std::min(united.minY(), r.minY());
    united = {{left, bottom},
              {std::max(united.maxX(), r.maxX()) - left, std::max(united.maxY(), r.maxY()) - bottom}};
  }
  float reference = 0;
  switch (alignment) {
    case Alignment::Top:
      for (const auto& h : handles) reference = std::max(reference, h->pageData()->top());
      break;
    case Alignment::Bottom:
      // A minimum has to start from a real edge, since the initial 0 would win over every positive
      // one. The maxima for Top and Right can start from that 0.
      reference = handles.front()->pageData()->bottom();
      for (const auto& h : handles) reference = std::min(reference, h->pageData()->bottom());
      break;
    case Alignment::Middle:
      // The middle of the united box, not the mean of the single middles: pages spanning 0 to 100
      // and 300 to 320 give 160.
      reference = static_cast<float>(united.minY() + united.height() * 0.5);
      break;
    case Alignment::Left:
      reference = handles.front()->pageData()->left();
      for (const auto& h : handles) reference = std::min(reference, h->pageData()->left());
      break;
    case Alignment::Right:
      for (const auto& h : handles) reference = std::max(reference, h->pageData()->right());
      break;
    case Alignment::Center:
      reference = static_cast<float>(united.minX() + united.width() * 0.5);
      break;
  }
  for (const auto& handle : handles) {
    Rect r = handle->pageData()->drawRect();
    switch (alignment) {
      // The origin is the lower left corner, so the height is taken off to bring the upper edge to
      // the reference: with 700 and a height of 200 the page starts at 500.
      case Alignment::Top: r.origin.y = reference - r.height(); break;
      case Alignment::Bottom: r.origin.y = reference; break;
      // Half the height goes below the reference: with 160 and a height of 100 the page starts at
      // 110. Center does the same across.
      case Alignment::Middle: r.origin.y = reference + r.height() * -0.5; break;
      case Alignment::Left: r.origin.x = reference; break;
      case Alignment::Right: r.origin.x = reference - r.width(); break;
      case Alignment::Center: r.origin.x = reference + r.width() * -0.5; break;
    }
    handle->setHandleRect(r);
  }
  // All or nothing: the new rectangles are so far only in the handles. If the position check
  // fails, all handles are reset, so no page is aligned without the others.
  if (ZEPFLHandleManager::checkHandlePosition(handles, layoutData_->displaySize())) {
    handleManager_.updateAllObjects();
  } else {
    handleManager_.resetAllHandles();
  }
}

void ZEPFLLayoutDocument::alignObjectToTop() { align(Alignment::Top); }
void ZEPFLLayoutDocument::alignObjectToMiddle() { align(Alignment::Middle); }
void ZEPFLLayoutDocument::alignObjectToBottom() { align(Alignment::Bottom); }
void ZEPFLLayoutDocument::alignObjectToLeft() { align(Alignment::Left); }
void ZEPFLLayoutDocument::alignObjectToCenter() { align(Alignment::Center); }
void ZEPFLLayoutDocument::alignObjectToRight() { align(Alignment::Right); }

// A new Formatting dialog each time; the layout is redrawn after OK.
void ZEPFLLayoutDocument::showFormatting() {
  if (!isObjectSelected()) return;
  ZEPFLFormat format;
  if (format.show(handleManager_, unitMode_, layoutData_->displaySize())) updateView();
}

// --- help -------------------------------------------------------------------------------------------

std::optional<std::string> ZEPFLLayoutDocument::webManualLanguageStringWithAppLanguage(
    const std::string& localization) {
  // The codes on the right are partly countries and partly scripts, not language codes: "ja" gives
  // JP, "zh-Hans" SC and "nb" NO. Names must match exactly, so a name with a region such as
  // "en-US" finds no entry.
  static const std::pair<const char*, const char*> kCodes[] = {
      {"ja", "JP"}, {"en", "EN"}, {"de", "DE"}, {"fr", "FR"}, {"zh-Hans", "SC"}, {"es", "ES"},
      {"ru", "RU"}, {"it", "IT"}, {"nl", "NL"}, {"zh-Hant", "TC"}, {"ko", "KO"}, {"pt", "PT"},
      {"pl", "PL"}, {"th", "TH"}, {"sv", "SV"}, {"da", "DA"}, {"fi", "FI"}, {"nb", "NO"},
      {"ar", "AR"}, {"tr", "TR"}, {"cs", "CS"}};
  for (const auto& [name, code] : kCodes) {
    if (localization == name) return code;
  }
  return std::nullopt;
}

std::string ZEPFLLayoutDocument::helpURL(const std::string& localization,
                                         const std::string& bundleVersion) {
  // A localization without a code leaves the language empty; the manual
  // site then answers in its default language.
  const std::string code = webManualLanguageStringWithAppLanguage(localization).value_or("");
  // The version goes into the query unescaped, so it must hold only characters allowed there. The
  // last value is already escaped, with %2F for the slash.
  return "https://" + std::string(suite::kVendorHelpHost) + "/go2.cgi?FNC=FLO&OSV=M&SFV=" +
         bundleVersion + "&CTV=1.0&LNG=" + code + "&CTN=FLO%2FTop.html";
}

void ZEPFLLayoutDocument::zepFLShowHelp() {
  const auto languages = platform::preferredLanguages();
  // Only the first preferred language counts; English stands in when the list is empty.
  const std::string localization = languages.empty() ? "en" : languages.front();
  platform::ui::Application::shared().openURL(helpURL(localization, PAGEARRANGER_BUNDLE_VERSION));
}

// --- validation ----------------------------------------------------------------------------------------

bool ZEPFLLayoutDocument::validateMenuItem(LayoutCommand command, bool* checked) {
  // While a handle operation is under way every menu command is disabled, undo included, and
  // *checked is left as it was. validateUserInterfaceItem does not make this test itself.
  if (controller_->isHandleOperation()) return false;
  if (command == LayoutCommand::ToggleGridShown && checked != nullptr) {
    *checked = gridManager_.visible();
  }
  return validateUserInterfaceItem(command);
}

bool ZEPFLLayoutDocument::validateUserInterfaceItem(LayoutCommand command) {
  const auto& selection = handleManager_.selectObjectArray();
  const bool onePage = selection.size() == 1;
  switch (command) {
    case LayoutCommand::Undo: return undoManager().canUndo();
    case LayoutCommand::Redo: return undoManager().canRedo();
    case LayoutCommand::Cut:
    case LayoutCommand::Copy:
    case LayoutCommand::Delete: return isObjectSelected();
    case LayoutCommand::Paste: return layoutData_->isEnablePaste();
    case LayoutCommand::SelectAll:
    case LayoutCommand::PrintDocument:
    case LayoutCommand::AutoLayout: return isObjectExists();
    // Disabled in just the state where rotateSelection would change nothing: angle 2 for left,
    // angle 1 for right.
    case LayoutCommand::RotateLeft: return onePage && selection.front()->angle() != 2;
    case LayoutCommand::RotateRight: return onePage && selection.front()->angle() != 1;
    case LayoutCommand::AlignTop:
    case LayoutCommand::AlignMiddle:
    case LayoutCommand::AlignBottom:
    case LayoutCommand::AlignLeft:
    case LayoutCommand::AlignCenter:
    case LayoutCommand::AlignRight:
      // Aligning needs at least two handles, since the reference comes from the selection itself,
      // and they must share a page, as align compares their coordinates directly.
      return handleManager_.isSelectedObjectOnSinglePage() &&
             handleManager_.selectHandleArray().size() > 1;
    case LayoutCommand::BringToFront:
    case LayoutCommand::SendToBack:
    case LayoutCommand::BringForward:
    case LayoutCommand::SendBackward:
    case LayoutCommand::ShowFormatting: return !selection.empty();
    case LayoutCommand::ToggleGridShown:
    case LayoutCommand::ShowHelp: return true;
  }
  return true;
}

}  // namespace pagearranger
