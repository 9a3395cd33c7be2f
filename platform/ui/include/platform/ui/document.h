// Documents and the document controller.
//
// A document owns its window controllers (makeWindowControllers makes them;
// the default makes one for windowNibName with the document as the nib's
// owner) and its undo manager. The shared document controller holds the
// open documents in the order they were added; a document leaves it when
// the window of its last window controller closes.
//
//   auto document = std::make_shared<LayoutDocument>();
//   DocumentController::shared().addDocument(document);
//   document->makeWindowControllers();
//   document->showWindows();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/object.h"
#include "platform/ui/undo_manager.h"
#include "platform/ui/window_controller.h"

namespace platform::ui {

class Document : public Responder {
 public:
  Document();
  ~Document() override;
  std::string className() const override { return "Document"; }

  // The name given, else "Untitled".
  virtual std::string displayName() const;
  void setDisplayName(std::string name);
  // The nib of the document's window (none by default: a subclass makes its
  // window controllers itself).
  virtual std::string windowNibName() const { return {}; }

  virtual void makeWindowControllers();
  void addWindowController(std::shared_ptr<WindowController> controller);
  // Lets go of the controller; the document closes with its last one.
  void removeWindowController(WindowController& controller);
  const std::vector<std::shared_ptr<WindowController>>& windowControllers() const {
    return controllers_;
  }
  void showWindows();

  // Whether there are changes not saved: the undo manager's change count
  // is away from its clean state (undoing every edit since the last save
  // makes the document unedited again).
  virtual bool isDocumentEdited() const { return !undoManager_.isClean(); }
  // For changes outside the undo manager: true, the document changed in a
  // way no undo takes back; false, it was saved (its state is the clean one).
  void updateChangeCount(bool edited) {
    if (edited)
      undoManager_.forgetCleanState();
    else
      undoManager_.markClean();
  }

  UndoManager& undoManager() { return undoManager_; }

  // Closes the document's windows and removes it from the document
  // controller.
  void close();

 private:
  std::string displayName_;
  std::vector<std::shared_ptr<WindowController>> controllers_;
  UndoManager undoManager_;
  bool closing_ = false;
};

class DocumentController {
 public:
  static DocumentController& shared();

  // The open documents, in the order they were added.
  const std::vector<std::shared_ptr<Document>>& documents() const { return documents_; }
  void addDocument(std::shared_ptr<Document> document);
  void removeDocument(Document& document);
  // The document of the key window's controller, or null.
  Document* currentDocument() const;
  Document* documentForWindow(const Window& window) const;

  // Back to no documents (for tests).
  void reset() { documents_.clear(); }

 private:
  std::vector<std::shared_ptr<Document>> documents_;
};

}  // namespace platform::ui
