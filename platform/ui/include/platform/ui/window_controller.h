// A window controller: the window of a nib, loaded on first use, and the
// document it shows.
//
//   auto controller = std::make_shared<LayoutWindowController>("LayoutWindow", document);
//   controller->showWindow();          // loads the nib, windowDidLoad, shows
//
// The nib is looked up in the nib registry's main table (NibRegistry::
// mainTable) unless setNibTable names another; its owner is the owner given
// (the controller itself when none). The window is the one the nib's builder
// hands to setWindow, else the nib's first top-level window. The controller
// becomes the window's next responder and its windowController: the walk of
// actions sent to no target reaches the controller and then its document.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/object.h"
#include "platform/ui/window.h"

namespace platform::ui {

class Document;

class WindowController : public Responder {
 public:
  explicit WindowController(std::string nibName, Object* owner = nullptr);
  explicit WindowController(std::shared_ptr<Window> window);
  ~WindowController() override;
  std::string className() const override { return "WindowController"; }

  const std::string& windowNibName() const { return nibName_; }
  void setNibTable(std::string table) { nibTable_ = std::move(table); }
  Object* owner() { return owner_ != nullptr ? owner_ : this; }

  // The window, loaded from the nib on first use; null when the nib could
  // not be loaded or gave no window.
  Window* window();
  bool isWindowLoaded() const { return window_ != nullptr; }
  void setWindow(std::shared_ptr<Window> window);
  // Shows the window in front of the others and makes it key.
  void showWindow(Object* sender = nullptr);
  void close();

  Document* document() const { return document_; }
  // Set by Document::addWindowController; the window's title follows the
  // document's display name.
  void setDocument(Document* document);
  void synchronizeWindowTitleWithDocumentName();

 protected:
  // Loads the nib; a subclass that builds its window in code overrides it
  // and calls setWindow.
  virtual void loadWindow();
  virtual void windowWillLoad() {}
  virtual void windowDidLoad() {}

 private:
  friend class Window;
  // The window closes: the document lets go of the controller.
  void windowWillClose();

  std::string nibName_;
  std::string nibTable_;
  Object* owner_ = nullptr;  // not owned
  std::shared_ptr<Window> window_;
  std::vector<std::shared_ptr<Object>> nibObjects_;
  Document* document_ = nullptr;  // not owned: the document owns its controllers
  bool loading_ = false;
};

}  // namespace platform::ui
