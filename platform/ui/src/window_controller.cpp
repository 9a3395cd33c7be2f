// Window controllers and view controllers: their nibs loaded on first use.
#include "platform/ui/window_controller.h"

#include "platform/ui/document.h"
#include "platform/ui/nib.h"
#include "platform/ui/view_controller.h"

namespace platform::ui {

namespace {

// Loads a controller's nib; the objects it made, or nothing when it failed.
std::vector<std::shared_ptr<Object>> loadNib(const std::string& table, const std::string& name,
                                             Object* owner) {
  std::vector<std::shared_ptr<Object>> objects;
  // A controller without a nib name gets no objects, and the registry isn't asked.
  if (name.empty()) return objects;
  const std::string& from = table.empty() ? NibRegistry::shared().mainTable() : table;
  // A failed load may have left some objects in the list; they are dropped, so callers see all or
  // nothing.
  if (!NibRegistry::shared().loadNibNamed(from, name, owner, &objects)) objects.clear();
  return objects;
}

template <class T>
std::shared_ptr<T> firstOf(const std::vector<std::shared_ptr<Object>>& objects) {
  for (const auto& object : objects)
    if (auto found = std::dynamic_pointer_cast<T>(object)) return found;
  return nullptr;
}

}  // namespace

// --- WindowController ---------------------------------------------------------------

WindowController::WindowController(std::string nibName, Object* owner)
    : nibName_(std::move(nibName)), owner_(owner) {}

WindowController::WindowController(std::shared_ptr<Window> window) { setWindow(std::move(window)); }

WindowController::~WindowController() {
  // The window is shared and may outlive this controller or already belong to another, so its back
  // pointers are cleared only while they still point here.
  if (window_ != nullptr && window_->windowController() == this) {
    window_->setWindowController(nullptr);
    if (window_->nextResponder() == this) window_->setNextResponder(nullptr);
  }
}

Window* WindowController::window() {
  // loading_ makes a call to window() from within windowWillLoad or loadWindow return null instead
  // of loading again. If no window comes of it, the next call tries once more.
  if (window_ == nullptr && !loading_) {
    loading_ = true;
    windowWillLoad();
    loadWindow();
    loading_ = false;
    if (window_ != nullptr) {
      // The title is set first, so windowDidLoad finds it in place and may change it.
      synchronizeWindowTitleWithDocumentName();
      windowDidLoad();
    }
  }
  return window_.get();
}

void WindowController::loadWindow() {
  // Kept as a member so that the nib's other objects live on with the controller.
  nibObjects_ = loadNib(nibTable_, nibName_, owner());
  if (window_ == nullptr) setWindow(firstOf<Window>(nibObjects_));
}

void WindowController::setWindow(std::shared_ptr<Window> window) {
  // The old window is released only if it still names this controller.
  if (window_ != nullptr && window_->windowController() == this) window_->setWindowController(nullptr);
  window_ = std::move(window);
  if (window_ == nullptr) return;
  window_->setWindowController(this);
  window_->setNextResponder(this);
}

void WindowController::showWindow(Object* /*sender*/) {
  if (Window* shown = window()) shown->makeKeyAndOrderFront();
}

void WindowController::close() {
  // Uses window_ and not window(), so closing never loads a nib.
  if (window_ != nullptr) window_->close();
}

void WindowController::setDocument(Document* document) {
  document_ = document;
  // Events the window leaves unhandled can pass through the controller to the document.
  setNextResponder(document);
  if (window_ != nullptr) synchronizeWindowTitleWithDocumentName();
}

void WindowController::synchronizeWindowTitleWithDocumentName() {
  if (document_ != nullptr && window_ != nullptr) window_->setTitle(document_->displayName());
}

void WindowController::windowWillClose() {
  // The document may let go of this controller here, so nothing may touch its members afterwards.
  if (document_ != nullptr) document_->removeWindowController(*this);
}

// --- ViewController -------------------------------------------------------------------

ViewController::ViewController(std::string nibName, Object* owner)
    : nibName_(std::move(nibName)), owner_(owner) {}

View* ViewController::view() {
  // The same guard against re-entry as in WindowController::window().
  if (view_ == nullptr && !loading_) {
    loading_ = true;
    loadView();
    loading_ = false;
    if (view_ != nullptr) viewDidLoad();
  }
  return view_.get();
}

void ViewController::loadView() {
  // Without an explicit owner the controller itself owns the nib.
  nibObjects_ = loadNib(nibTable_, nibName_, owner_ != nullptr ? owner_ : this);
  if (view_ == nullptr) view_ = firstOf<View>(nibObjects_);
}

}  // namespace platform::ui
