// The sampler's documents and their windows.
#include "sampler_document.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/menu.h"
#include "platform/ui/screen.h"

namespace kelvosampler {

namespace ui = platform::ui;

namespace {

// Opens documents, builds their windows and makes zooming and marker edits undoable. A document
// keeps only the path and size of its file and does not read the contents. Its window controller
// builds the window on first use, which is why the accessors call window() before they touch a
// member. Menu and toolbar actions arrive by name: the controller handles zoom, toolbar and
// closing, the document undo and redo, and each validates its own. A change to the page registers
// its reverse with the document's undo manager, which later calls back into the controller.
constexpr ui::Size kContentSize{760, 540};
// The first window's content stands this far from the screen's top left
// corner (room for the bars a renderer puts above it), each new one this
// far right of and below the one before.
constexpr double kFirstWindowInset = 100;
constexpr double kCascade = 30;

struct ToolbarEntry {
  const char* identifier;
  const char* label;
  const char* toolTip;
  const char* action;
};
// Identifiers used in defaultItemIdentifiers must occur here, and the actions must match names
// registered with addAction.
constexpr ToolbarEntry kToolbarEntries[] = {
    {"ZoomOut", "Zoom Out", "Shows the page smaller", "zoomOut:"},
    {"ZoomIn", "Zoom In", "Shows the page larger", "zoomIn:"},
    {"ActualSize", "Actual Size", "Shows the page at 100 %", "actualSize:"},
    {"Undo", "Undo", "Takes the last zoom or marker back", "undo:"},
    {"Redo", "Redo", "Does again what was undone", "redo:"},
};

// The zoom step after (up) or before the current zoom; none past the ends.
std::optional<double> nextZoom(double zoom, bool up) {
  // The strict comparison skips the current step and also handles a zoom between steps: from 1.2,
  // up gives 1.5 and down gives 1. Both loops rely on kZoomSteps being in ascending order.
  if (up) {
    for (double step : kZoomSteps)
      if (step > zoom) return step;
    return std::nullopt;
  }
  for (auto step = std::rbegin(kZoomSteps); step != std::rend(kZoomSteps); ++step)
    if (*step < zoom) return *step;
  return std::nullopt;
}

}  // namespace

// --- the window controller ---------------------------------------------------------

SamplerWindowController::SamplerWindowController(SamplerDocument& document)
    : ui::WindowController("SamplerWindow", &document), document_(document) {
  // At the largest step nextZoom returns nothing, so the action does nothing even if it is sent
  // without validation.
  addAction("zoomIn:", [this](ui::Object*) {
    if (auto zoom = nextZoom(sampleView().zoom(), true)) setZoomUndoably(*zoom);
  });
  addAction("zoomOut:", [this](ui::Object*) {
    if (auto zoom = nextZoom(sampleView().zoom(), false)) setZoomUndoably(*zoom);
  });
  addAction("actualSize:", [this](ui::Object*) { setZoomUndoably(1); });
  addAction("toggleToolbarShown:", [this](ui::Object* sender) {
    if (window() != nullptr) window()->toggleToolbarShown(sender);
  });
  addAction("performClose:", [this](ui::Object*) {
    if (window() != nullptr) ui::ApplicationRun::shared().closeWindow(*window());
  });
}

void SamplerWindowController::loadWindow() {
  window_ = std::make_shared<ui::Window>(kContentSize);
  window_->setIdentifier("samplerWindow");
  window_->setResizable(true);

  sampleView_ = std::make_shared<SampleView>();
  sampleView_->setHeading(document_.heading());
  // The handler holds a plain pointer to this controller, so the view must not take clicks after
  // the controller is gone.
  sampleView_->setClickHandler([this](ui::Point point) { placeMarker(point); });

  scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect{{0, 0}, kContentSize});
  scrollView_->setIdentifier("pageScrollView");
  scrollView_->setAutoresizingMask(ui::Autoresizing::WidthSizable | ui::Autoresizing::HeightSizable);
  scrollView_->setHasVerticalScroller(true);
  scrollView_->setHasHorizontalScroller(true);
  scrollView_->setDocumentView(sampleView_);
  scrollView_->setHasHorizontalRuler(true);
  scrollView_->setHasVerticalRuler(true);
  // The loop uses both ruler views without a null check, so the rulers have to be switched on
  // before it.
  for (ui::RulerView* ruler : {scrollView_->horizontalRulerView(), scrollView_->verticalRulerView()}) {
    ruler->setMeasurementUnits(kRulerUnit);
    ruler->setReservedThicknessForMarkers(0);
    ruler->setClientView(sampleView_.get());
  }
  scrollView_->setRulersVisible(true);
  window_->contentView()->addSubview(scrollView_);

  auto toolbar = std::make_shared<ui::Toolbar>(kToolbarIdentifier);
  toolbar->setAllowsUserCustomization(true);
  // Set before the window gets the toolbar, because the items come from this delegate's
  // itemForItemIdentifier.
  toolbar->setDelegate(this);
  toolbar->setAutosavesConfiguration(true);
  window_->setToolbar(toolbar);

  // Each window below and right of those already shown.
  const auto shown = static_cast<double>(ui::Application::shared().orderedWindows().size());
  const ui::Rect screen = ui::Screen::main().visibleFrame();
  // With two windows already listed, the new one stands 160 points from the left and top edges.
  // Screen coordinates grow upwards, so the distance is subtracted from maxY.
  window_->setFrameTopLeftPoint(
      {screen.minX() + kFirstWindowInset + kCascade * shown,
       screen.maxY() - kFirstWindowInset - kCascade * shown});
  setWindow(window_);
}

std::shared_ptr<ui::Window> SamplerWindowController::sharedWindow() {
  // Called for its effect: it loads the window if that has not happened yet. Until then window_ is
  // null.
  window();
  return window_;
}

SampleView& SamplerWindowController::sampleView() {
  window();
  return *sampleView_;
}

ui::ScrollView& SamplerWindowController::scrollView() {
  window();
  return *scrollView_;
}

bool SamplerWindowController::setZoomUndoably(double zoom) {
  SampleView& view = sampleView();
  const double before = view.zoom();
  // A zoom that is unchanged or out of range registers nothing, so no undo step without effect
  // arises.
  if (zoom == before || !view.setZoom(zoom)) return false;
  // A zoom is undone like an edit but leaves the document unedited.
  document_.undoManager().registerUndo(&view, [this, before] { setZoomUndoably(before); },
                                       ui::UndoManager::Takes::ViewOnly);
  return true;
}

// Serves both a click and the redo of a removed marker. Together with removeMarker it forms a pair
// in which each registers the other.
void SamplerWindowController::placeMarker(ui::Point point) {
  sampleView().addMarker(point);
  document_.undoManager().registerUndo(&sampleView(), [this] { removeMarker(); });
}

void SamplerWindowController::removeMarker() {
  SampleView& view = sampleView();
  if (view.markers().empty()) return;
  // Copied before the marker is removed, so that the redo can put it back at the same place.
  // Taking the last marker is right because undo steps run in reverse order.
  const ui::Point point = view.markers().back();
  view.removeLastMarker();
  document_.undoManager().registerUndo(&view, [this, point] { placeMarker(point); });
}

bool SamplerWindowController::validateUserInterfaceItem(const ui::UserInterfaceItem& item) {
  const double zoom = sampleView().zoom();
  // Uses the same nextZoom as the action, so an item is enabled exactly when there is a step to go
  // to: at zoom 4 Zoom In is off.
  if (item.action == "zoomIn:") return nextZoom(zoom, true).has_value();
  if (item.action == "zoomOut:") return nextZoom(zoom, false).has_value();
  if (item.action == "actualSize:") return zoom != 1;
  return true;
}

bool SamplerWindowController::validateMenuItem(ui::MenuItem& item) {
  // The toolbar item of the View menu says what choosing it does.
  if (item.action() == "toggleToolbarShown:" && window() != nullptr && window()->toolbar()) {
    item.setTitle(window()->toolbar()->isVisible() ? "Hide Toolbar" : "Show Toolbar");
    return true;
  }
  // Other items, and the toolbar item when the window has no toolbar, get the general validation.
  return ui::Responder::validateMenuItem(item);
}

std::shared_ptr<ui::ToolbarItem> SamplerWindowController::itemForItemIdentifier(
    ui::Toolbar&, const std::string& identifier, bool) {
  for (const ToolbarEntry& entry : kToolbarEntries)
    if (identifier == entry.identifier) {
      auto item = std::make_shared<ui::ToolbarItem>(identifier);
      item->setLabel(entry.label);
      item->setToolTip(entry.toolTip);
      // No target: the item's action walks the responder chain, and the
      // station that takes it validates the item.
      item->setAction(entry.action);
      return item;
    }
  // Identifiers outside the table, the two kinds of space among them, get no item from here.
  return nullptr;
}

std::vector<std::string> SamplerWindowController::defaultItemIdentifiers(ui::Toolbar&) {
  return {"ZoomOut", "ZoomIn", "ActualSize", ui::kToolbarFlexibleSpaceItemIdentifier, "Undo", "Redo"};
}

std::vector<std::string> SamplerWindowController::allowedItemIdentifiers(ui::Toolbar&) {
  std::vector<std::string> allowed;
  // Taken from the table, so a new entry there can be chosen by the user at once; the default set
  // is a separate list.
  for (const ToolbarEntry& entry : kToolbarEntries) allowed.emplace_back(entry.identifier);
  allowed.emplace_back(ui::kToolbarSpaceItemIdentifier);
  allowed.emplace_back(ui::kToolbarFlexibleSpaceItemIdentifier);
  return allowed;
}

// --- the document --------------------------------------------------------------------

SamplerDocument::SamplerDocument() {
  addAction("undo:", [this](ui::Object*) { undoManager().undo(); });
  addAction("redo:", [this](ui::Object*) { undoManager().redo(); });
}

platform::Result<std::shared_ptr<SamplerDocument>> SamplerDocument::open(
    const std::filesystem::path& file) {
  using Opened = platform::Result<std::shared_ptr<SamplerDocument>>;
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file opens and a link to a folder is
  // refused as a folder.
  if (::stat(file.c_str(), &info) != 0)
    return Opened::failure("cannot open " + file.string() + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return Opened::failure("cannot open " + file.string() + ": a folder");
  if (!S_ISREG(info.st_mode))
    return Opened::failure("cannot open " + file.string() + ": not a regular file");
  // stat succeeds even on a file the user may not read, so read permission is asked for
  // separately.
  if (::access(file.c_str(), R_OK) != 0)
    return Opened::failure("cannot open " + file.string() + ": " + std::strerror(errno));
  auto document = std::make_shared<SamplerDocument>();
  // Made absolute so that the stored path stays right if the working directory changes. The size
  // is the one at opening and is not updated later.
  document->file_ = std::filesystem::absolute(file);
  document->size_ = static_cast<std::uintmax_t>(info.st_size);
  document->setDisplayName(file.filename().string());
  return document;
}

std::string SamplerDocument::heading() const {
  if (!file_) return "Untitled: every draw command of the widget model";
  // Only 1 takes the singular; an empty file reads "0 bytes".
  const char* unit = size_ == 1 ? " byte" : " bytes";
  return file_->filename().string() + " \u2014 " + std::to_string(size_) + unit;
}

void SamplerDocument::makeWindowControllers() {
  // The controller keeps a reference to this document, so the document has to outlive it.
  addWindowController(std::make_shared<SamplerWindowController>(*this));
}

SamplerWindowController* SamplerDocument::windowController() const {
  // Null before makeWindowControllers has run, or if the first controller is of another class;
  // callers must check.
  return windowControllers().empty()
             ? nullptr
             : dynamic_cast<SamplerWindowController*>(windowControllers().front().get());
}

bool SamplerDocument::validateUserInterfaceItem(const ui::UserInterfaceItem& item) {
  if (item.action == "undo:") return undoManager().canUndo();
  if (item.action == "redo:") return undoManager().canRedo();
  return true;
}

}  // namespace kelvosampler
