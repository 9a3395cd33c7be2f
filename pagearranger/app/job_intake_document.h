// The program's layout document until the layout model joins it: a
// document that takes each job's pages (the PDF read once through the
// graphics layer, its pages counted) and deletes the job's file, as the
// layout document does, without arranging them. Headless: no windows.
#pragma once

#include <string>
#include <vector>

#include "pagearranger/app/ZEPFLAPPController.h"
#include "pagearranger/app/layout_job_receiver.h"
#include "platform/ui/document.h"

namespace pagearranger {

class JobIntakeDocument : public platform::ui::Document, public LayoutJobReceiver {
 public:
  std::string className() const override { return kLayoutDocumentClassName; }
  void makeWindowControllers() override {}
  void autoLayout() override {}
  // A file that is no PDF, is damaged or too large adds no pages; it is
  // deleted all the same.
  void addPDF(const std::string& path) override;

  // The pages each job added, in the order the jobs came.
  const std::vector<int>& jobPages() const { return jobPages_; }
  int pageCount() const;

 private:
  std::vector<int> jobPages_;
};

}  // namespace pagearranger
