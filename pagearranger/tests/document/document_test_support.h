// A layout document in a private root with no scheduler, a window
// controller that counts the document's requests, and a scripted presenter
// for its alerts.
#pragma once

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <memory>

#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "platform/core/preferences.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "suitetest/pdf_builder.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace pagearranger::test {

class CountingWindowController : public ZEPFLLayoutWindowController {
 public:
  void updateView() override { ++updates; }
  void reloadView() override { ++reloads; }
  void initializeZoomRatio() override { ++zoomInitializations; }
  void setRulerUnits(std::int32_t unitMode) override { rulerUnits = unitMode; }
  bool isHandleOperation() const override { return dragging; }

  int updates = 0;
  int reloads = 0;
  int zoomInitializations = 0;
  std::int32_t rulerUnits = -1;
  bool dragging = false;
};

class LayoutDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No scheduler answers: the printer list is empty.
    cupsSetServer((root_.path() / "no-scheduler.sock").c_str());
    platform::ui::Application::shared().setHeadless(true);
    platform::ui::Application::shared().setPresenter(presenter_);
  }
  void TearDown() override {
    document_.reset();
    cupsSetServer(nullptr);
  }

  // The user defaults the document reads at set-up.
  platform::UserDefaults defaults() { return platform::UserDefaults(pagearrangerDefaultsDomain()); }

  ZEPFLLayoutDocument& openDocument() {
    document_ = std::make_shared<ZEPFLLayoutDocument>();
    document_->setWindowController(controller_);
    document_->awakeFromNib();
    document_->undoManager().setGroupsByEvent(false);
    return *document_;
  }

  // Runs a command as one user act (one undo group).
  void act(const std::function<void()>& command) {
    document_->undoManager().beginUndoGrouping();
    command();
    document_->undoManager().endUndoGrouping();
  }

  // A job PDF with pages of these sizes in the private root.
  std::filesystem::path job(const std::vector<Size>& sizes, const std::string& name = "job.pdf") {
    suitetest::PdfBuilder builder;
    for (const Size& size : sizes) builder.page({0, 0, size.width, size.height});
    const auto path = root_.path() / name;
    builder.write(path);
    return path;
  }

  // A new document takes its units from the locale: these tests measure in
  // millimetres, as in a metric locale, whatever the machine's.
  suitetest::ScopedEnvironment allLocale_{"LC_ALL", std::nullopt};
  suitetest::ScopedEnvironment measurementLocale_{"LC_MEASUREMENT", "de_DE.UTF-8"};
  suitetest::TempRoot root_;
  std::shared_ptr<platform::ui::ScriptedPresenter> presenter_ =
      std::make_shared<platform::ui::ScriptedPresenter>();
  std::shared_ptr<CountingWindowController> controller_ =
      std::make_shared<CountingWindowController>();
  std::shared_ptr<ZEPFLLayoutDocument> document_;
};

}  // namespace pagearranger::test
