// What the free layout application asks of its layout document, the one
// document that every job received while the application runs lands in
// (ZEPFLAPPController.h): the first job creates it, later jobs add their
// pages to it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/document.h"

namespace pagearranger {

class LayoutJobReceiver {
 public:
  virtual ~LayoutJobReceiver() = default;
  // Brings the layout up to date for an empty document; called once, after
  // the new document's windows are shown and before its first job.
  virtual void autoLayout() = 0;
  // Adds every page of the PDF at path as new placed pages, deletes the
  // file afterwards and brings the window to the front. The path has passed
  // the intake check (intake_path.h): canonical, a regular file of this user
  // inside the user's temporary folder. `placed` is called on the main loop
  // once the pages are placed (later than the call when the file is opened
  // in the background).
  virtual void addPDF(const std::string& path, std::function<void()> placed) = 0;
  void addPDF(const std::string& path) { addPDF(path, nullptr); }
};

// Makes a new layout document (the original's initWithPrintSettings: nil):
// a document that is a LayoutJobReceiver, or null when none can be made
// (the job is then dropped without a message).
using LayoutDocumentFactory = std::function<std::shared_ptr<platform::ui::Document>()>;

}  // namespace pagearranger
