// Documents, their window controllers, and the document controller.
#include "platform/ui/document.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace platform::ui {

namespace {

// Lets go of an object once the main loop turns: it may be on the stack
// (a window closing hands its controller to the document, which lets go).
template <class T>
void releaseLater(std::shared_ptr<T> object) {
  // The empty task exists to own the object; the reference goes when the loop discards the task.
  Application::shared().runLoop().post([object = std::move(object)] {});
}

}  // namespace

// The application's loop closes the groups registered outside user acts.
Document::Document() : undoManager_(Application::shared().runLoop()) {}

Document::~Document() {
  // The controllers can outlive the document, so their pointers back to it are cleared, except
  // where a controller already belongs to another.
  for (auto& controller : controllers_)
    if (controller->document() == this) controller->setDocument(nullptr);
}

std::string Document::displayName() const {
  return displayName_.empty() ? std::string("Untitled") : displayName_;
}

void Document::setDisplayName(std::string name) {
  displayName_ = std::move(name);
  for (auto& controller : controllers_) controller->synchronizeWindowTitleWithDocumentName();
}

// An empty nib name means no window is made here.
void Document::makeWindowControllers() {
  const std::string nib = windowNibName();
  if (nib.empty()) return;
  addWindowController(std::make_shared<WindowController>(nib, this));
}

void Document::addWindowController(std::shared_ptr<WindowController> controller) {
  if (controller == nullptr) return;
  // A controller already in the list is not added again, so it is closed and shown once.
  if (std::find(controllers_.begin(), controllers_.end(), controller) != controllers_.end()) return;
  controller->setDocument(this);
  controllers_.push_back(std::move(controller));
}

void Document::removeWindowController(WindowController& controller) {
  auto found = std::find_if(controllers_.begin(), controllers_.end(),
                            [&](const auto& c) { return c.get() == &controller; });
  if (found == controllers_.end()) return;
  // The reference is taken out before the erase, so the controller lives on through setDocument
  // and until the loop turns, even if this call came from one of its own methods.
  std::shared_ptr<WindowController> leaving = std::move(*found);
  controllers_.erase(found);
  leaving->setDocument(nullptr);
  releaseLater(std::move(leaving));
  // Losing the last window closes the document. When close() is already running, closing_ is set
  // and the removal is left to it.
  if (controllers_.empty() && !closing_) {
    closing_ = true;
    DocumentController::shared().removeDocument(*this);
  }
}

void Document::showWindows() {
  for (auto& controller : controllers_) controller->showWindow();
}

void Document::close() {
  if (closing_) return;
  // Set before the windows close, since each one may come back through removeWindowController,
  // which would otherwise remove the document halfway through the loop.
  closing_ = true;
  // Copying the shared pointers also keeps the controllers alive during the loop.
  const auto controllers = controllers_;  // closing windows changes the list
  for (const auto& controller : controllers) controller->close();
  DocumentController::shared().removeDocument(*this);
}

// --- DocumentController ------------------------------------------------------------

DocumentController& DocumentController::shared() {
  static DocumentController controller;
  return controller;
}

void DocumentController::addDocument(std::shared_ptr<Document> document) {
  if (document == nullptr) return;
  // Adding a document twice keeps one entry, so a single removeDocument lets go of it.
  if (std::find(documents_.begin(), documents_.end(), document) == documents_.end())
    documents_.push_back(std::move(document));
}

void DocumentController::removeDocument(Document& document) {
  auto found = std::find_if(documents_.begin(), documents_.end(),
                            [&](const auto& d) { return d.get() == &document; });
  // An unknown document is ignored, so removing one twice does no harm.
  if (found == documents_.end()) return;
  std::shared_ptr<Document> leaving = std::move(*found);
  documents_.erase(found);
  // The document may be the caller, as in Document::close, so the list's reference is held until
  // the loop turns and the running method can finish.
  releaseLater(std::move(leaving));
}

// Null if the window has no controller or its controller has no document.
Document* DocumentController::documentForWindow(const Window& window) const {
  const WindowController* controller = window.windowController();
  return controller != nullptr ? controller->document() : nullptr;
}

// Follows the key window, so with no key window there is no current document, even while some are
// open.
Document* DocumentController::currentDocument() const {
  const Window* key = Application::shared().keyWindow();
  return key != nullptr ? documentForWindow(*key) : nullptr;
}

}  // namespace platform::ui
