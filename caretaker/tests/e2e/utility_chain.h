// What the utility's end-to-end tests share: a private scheduler with the
// simulated models 611 and 352 on one bus, each with a queue the queue setup
// tool set up in queue mode over usb, and this process pointed at them as
// the utility on a system with the suite installed (the installed
// application bundle, English texts).
//
// A main window's director is driven directly: a plain window stands for
// the main window, and the function view of "Cleaning" is the tests' own
// (registered with the view creator), which sends its cleaning through the
// director's maintenance object and records what the director tells it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "caretaker/VQUtilityDirector.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/ViewController.h"
#include "platform/core/main_loop.h"
#include "platform/core/notification_center.h"
#include "platform/ui/window.h"
#include "platform/ui/window_delegate.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/sim_printer_queue.h"
#include "suitetest/temp_root.h"

namespace caretakertest {

inline constexpr const char* kQueue611 = "e2e611";
inline constexpr const char* kQueue352 = "e2e352";
// The installed English start text of a cleaning.
inline constexpr const char* kCleaningStartText = "Cleaning the print head.";

// The function view of "Cleaning" in these tests: its cleaning goes through
// the maintenance object the director handed it; it records each status
// the director tells it and whether the window's sheet was up then.
class CleaningTestView : public caretaker::ViewController {
 public:
  struct Heard {
    int code = 0;
    bool sheetAttached = false;
  };
  CleaningTestView(std::shared_ptr<caretaker::VQPrinterInformation> printer,
                   platform::ui::View* mainView);

  // A cleaning of every colour, as the view's button sends it.
  bool clean();
  void update(const platform::Notification& notification) override;
  const std::vector<Heard>& heard() const { return heard_; }
  // How often the director told this view a status with these bits.
  int timesTold(int bits) const;

 private:
  std::vector<Heard> heard_;
};

// One main window of a queue: the window, its director (the program's
// parts, the tests' cleaning view) and what it has shown.
class DirectedWindow : public caretaker::DirectedWindowController,
                       public platform::ui::WindowDelegate {
 public:
  DirectedWindow(const caretaker::VQUtilityPrinterModel& model, platform::MainLoop& loop,
                 platform::NotificationCenter& center);
  ~DirectedWindow() override;

  platform::ui::Window* directorWindow() const override { return window_.get(); }
  void windowWillClose(platform::ui::Window& window) override;

  caretaker::VQUtilityDirector& director() const { return *director_; }
  CleaningTestView& view() const;
  bool closed() const { return closed_; }
  // The window's close: the director lets go of the queue, as the main
  // window controller's close does.
  void closeWindow();

  // Looks at the window's status sheet: its message when it is up,
  // "(hidden)" otherwise, recorded when it differs from the last look.
  void lookAtTheSheet();
  const std::vector<std::string>& sheetStates() const { return sheetStates_; }
  // The status sheet's message now ("(hidden)" when it is not up).
  std::string sheetState() const;

 private:
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<caretaker::VQUtilityDirector> director_;
  std::vector<std::string> sheetStates_;
  bool closed_ = false;
};

class UtilityEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The queue's record as the utility reads it from the scheduler.
  static caretaker::VQUtilityPrinterModel record(const std::string& queue);
  // Runs the loop, looking at each window's sheet after every task and
  // timer, until done holds; false when the time limit passed first.
  bool runUntil(const std::function<bool()>& done, const std::vector<DirectedWindow*>& windows);

  static suitetest::SimPrinterQueue* chain_;
  static suitetest::SimPrinter* printer352_;
  static suitetest::TempRoot* ppdRoot_;

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  platform::MainLoop loop_;
  platform::NotificationCenter center_;
};

}  // namespace caretakertest
