// The layout window's nibs and its making (layout_window.h).
#include "pagearranger/windows/layout_window.h"

#include <mutex>
#include <set>

#include "pagearranger/views/ZEPFLView.h"
#include "platform/ui/nib.h"

namespace pagearranger::windows {

namespace {

using namespace platform::ui;

// The editing view answering what the window controller asks of its base
// view.
class LayoutEditingView : public ZEPFLView, public LayoutBaseViewHooks {
 public:
  // Both bases declare these calls, so each override names ZEPFLView's version. An unqualified
  // call would reach this override again and never return.
  void setParmWithDocument(ZEPFLLayoutDocument& document) override {
    ZEPFLView::setParmWithDocument(document);
  }
  void setApplicationParts(ZEPFLApplicationParts parts) override {
    ZEPFLView::setApplicationParts(std::move(parts));
  }
  void reloadData() override { ZEPFLView::reloadData(); }
  bool isHandleOperation() const override { return ZEPFLView::isHandleOperation(); }
};

// The static is made at first use, so a factory can be set however early the program does it. It
// starts empty, and the reference returned lets the setter assign to it.
LayoutBaseViewFactory& baseViewFactory() {
  static LayoutBaseViewFactory factory;
  return factory;
}

// A set factory wins and an empty one gives the editing view. The choice is made at each nib
// build, so a later change leaves windows already built as they are.
std::shared_ptr<pagekit::ZEPCOMBaseView> makeBaseView() {
  if (const LayoutBaseViewFactory& factory = baseViewFactory()) return factory();
  return std::make_shared<LayoutEditingView>();
}

// Builds the window, its scroll view and the separate zoom view, then stores them in the owner's
// fields.
bool buildLayoutWindowNib(Nib& nib, Object* owner) {
  auto* controller = dynamic_cast<ZEPFLWindowController*>(owner);
  // The fields set at the end belong to this controller type. Any other owner, or null, fails the
  // cast before anything is made.
  if (controller == nullptr) return false;
  auto window = nib.window("window", kLayoutWindowSize);
  window->setResizable(true);
  auto scrollView = nib.make<ZEPCMNScrollView>(
      "scrollView_", makeRect(0, 0, kLayoutWindowSize.width, kLayoutWindowSize.height));
  scrollView->setAutoresizingMask(Autoresizing::WidthSizable | Autoresizing::HeightSizable);
  scrollView->setHasVerticalScroller(true);
  scrollView->setHasHorizontalScroller(true);
  std::shared_ptr<pagekit::ZEPCOMBaseView> baseView = makeBaseView();
  baseView->setIdentifier(kLayoutViewIdentifier);
  nib.keepTopLevel(baseView);
  scrollView->setDocumentView(baseView);
  window->contentView()->addSubview(scrollView);
  // Not made by the nib, so the loader does not wake it: it fills the clip
  // view now and follows it when the rulers come.
  baseView->awakeFromNib();

  auto zoomItemView =
      nib.make<View>("zoomItemView_", makeRect(0, 0, kZoomItemSize.width, kZoomItemSize.height));
  auto zoomBox = nib.make<ZoomComboBox>(
      "zoomComboBox_", makeRect(0, 0, kZoomItemSize.width, kZoomItemSize.height));
  zoomBox->setAction("showZoom:");
  zoomItemView->addSubview(zoomBox);
  nib.keepTopLevel(zoomItemView);

  controller->setWindow(window);
  controller->layoutWindow_ = window;
  window->setDelegate(controller);
  // This and the other fields filled with get() add no owner, so they are good only while the
  // views themselves live. The window and the zoom item view are passed on as owning pointers.
  controller->baseView_ = baseView.get();
  controller->scrollView_ = scrollView.get();
  controller->zoomItemView_ = zoomItemView;
  controller->zoomComboBox_ = zoomBox.get();
  return true;
}

}  // namespace

void setLayoutBaseViewFactory(LayoutBaseViewFactory factory) {
  baseViewFactory() = std::move(factory);
}

// The set remembers which tables are done, so repeated calls for one table add nothing. The lock
// covers the adding too: a second thread returns only once the first has finished.
void registerLayoutWindowNibs(const std::string& table) {
  static std::mutex lock;
  static std::set<std::string> registered;
  std::lock_guard guard(lock);
  if (!registered.insert(table).second) return;
  NibRegistry::shared().add(table, "ZEPFLDocument", buildLayoutWindowNib);
  NibRegistry::shared().add(table, "ZEPFLDocument2", buildLayoutWindowNib);
  registerLayoutZoomNib(table);
}

std::shared_ptr<ZEPFLLayoutWindowController> makeLayoutWindow(ZEPFLLayoutDocument& document,
                                                              ZEPFLApplicationParts parts) {
  // The table is read anew for each window, so the nibs also reach a main table that was switched
  // since. They must be there before the controller is asked for its window.
  registerLayoutWindowNibs(NibRegistry::shared().mainTable());
  auto controller = std::make_shared<ZEPFLLayoutWindowController>(document.windowNibName(),
                                                                  document.userDefaults());
  controller->window();
  controller->setApplicationParts(std::move(parts));
  document.registerResponderActions();
  document.setWindowController(controller);
  document.addWindowController(controller);
  return controller;
}

}  // namespace pagearranger::windows
