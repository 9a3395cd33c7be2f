// What the sheet tests share: the installed bundle as main bundle, a main
// window (with or without a controller that has a director), and an end
// receiver that records each end of a sheet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/GuidanceEndReceiver.h"
#include "caretaker/WindowLinks.h"
#include "platform/core/value.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"

namespace caretakertest {

// A director with fixed answers: model `modelID`, a local queue.
class FixedDirector : public caretaker::DirectorLink {
 public:
  explicit FixedDirector(std::int32_t modelID) : modelID_(modelID) {}
  void notify(const platform::Notification*, caretaker::ViewController&) override {}
  std::int32_t modelID() const override { return modelID_; }
  bool printerIsRemote_10_7() const override { return false; }
  bool printerIsRemoteInteractive() const override { return false; }

 private:
  std::int32_t modelID_;
};

// A main window's controller whose director holds model `modelID`.
class DirectorWindowController : public platform::ui::WindowController,
                                 public caretaker::MainWindowLink {
 public:
  DirectorWindowController(std::shared_ptr<platform::ui::Window> window, std::int32_t modelID)
      : platform::ui::WindowController(std::move(window)), director_(modelID) {}
  platform::ui::Rect zep_defaultWindowRect() const override { return {}; }
  platform::ui::Rect zep_defaultViewRect() const override { return {}; }
  caretaker::DirectorLink* zep_director() const override { return &director_; }

 private:
  mutable FixedDirector director_;
};

// One end of a sheet as the end target saw it.
struct SheetEnd {
  long code = -1;
  bool hadContext = false;
  platform::Dictionary context;
};

// The function view's side: a panel name, the help it opens, the ends.
class RecordingReceiver : public caretaker::GuidanceEndReceiver {
 public:
  std::optional<std::string> panelName;
  int helpOpened = 0;
  std::vector<SheetEnd> ends;

  std::optional<std::string> panelNameString() const override { return panelName; }
  void initialCheckHelpOpen() override { ++helpOpened; }
  void record(long code, const platform::Dictionary* context) {
    ends.push_back(
        SheetEnd{code, context != nullptr, context != nullptr ? *context : platform::Dictionary{}});
  }
};

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  std::shared_ptr<platform::ui::Window> mainWindow =
      std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
};

}  // namespace caretakertest
