// The stand-in windows of the utility.
#include "stand_in_windows.h"

#include "caretaker/app/VQUtilityLauncher.h"
#include "platform/ui/application_run.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window_delegate.h"

namespace caretaker {
namespace {

using platform::ui::Rect;
using platform::ui::Size;
using platform::ui::Window;

constexpr double kWidth = 480;
constexpr double kLineHeight = 17;
constexpr double kMargin = 20;

// A window of plain lines of text, top to bottom.
std::shared_ptr<Window> textWindow(const std::string& title, const std::vector<std::string>& lines) {
  // An empty list still gets the height of one line. Three lines give 2 * 20 + 17 * 3 = 91, none
  // gives 57.
  const double height = 2 * kMargin + kLineHeight * static_cast<double>(std::max<std::size_t>(1, lines.size()));
  auto window = std::make_shared<Window>(Size{kWidth, height});
  window->setTitle(title);
  // The y axis grows upward, so the lines are placed from the top margin down. At height 91, top
  // starts at 71 and three labels get the origins 54, 37 and 20, the last resting exactly on the
  // bottom margin.
  double top = height - kMargin;
  int index = 0;
  for (const std::string& line : lines) {
    top -= kLineHeight;
    auto label = platform::ui::TextField::labelWithString(
        line, Rect{{kMargin, top}, {kWidth - 2 * kMargin, kLineHeight}});
    // Identifiers count from "line0" in the order of the lines, so a label can be found by its
    // row.
    label->setIdentifier("line" + std::to_string(index++));
    window->contentView()->addSubview(label);
  }
  return window;
}

// Writes each request as a line in the owner's record instead of carrying it out; only showing
// really acts on the window. It must be held by a shared_ptr, because closing calls
// shared_from_this().
class StandInMainWindow : public UtilityMainWindow,
                          public platform::ui::WindowDelegate,
                          public std::enable_shared_from_this<StandInMainWindow> {
 public:
  StandInMainWindow(StandInWindows& owner, std::string queueName, std::string modelName,
                    const std::optional<std::string>& startFunction)
      : owner_(owner), queueName_(std::move(queueName)), modelName_(std::move(modelName)) {
    // Reads the members, not the parameters, which have already been moved from.
    window_ = textWindow(queueName_, {"Queue: " + queueName_, "Model: " + modelName_,
                                      "Function: " + startFunction.value_or("(first)")});
    window_->setDelegate(this);
    platform::ui::ApplicationRun::shared().addWindow(window_);
  }
  // The window is shared with others and may outlive this object, so the delegate, set as a plain
  // this, is cleared here.
  ~StandInMainWindow() override { window_->setDelegate(nullptr); }

  Window& window() override { return *window_; }
  // The line is recorded before the owner passes the window on, so announce hears of it ahead of
  // windowShown.
  void showWindow() override {
    window_->makeKeyAndOrderFront();
    owner_.record("show main window " + queueName_);
    owner_.shown(window_);
  }
  void changeFunction(const std::string& name) override {
    owner_.record("change function " + queueName_ + " to " + name);
  }
  void startMediaUpdateWithIsNewLaunch(bool isNew) override {
    owner_.record("start media update " + queueName_ + (isNew ? " (new window)" : " (open window)"));
  }
  void startAutoPowerSetting() override { owner_.record("start auto power " + queueName_); }
  void startMasterSetUpAlignmentWithFunction(int function) override {
    owner_.record("start master setup " + queueName_ + " function " + std::to_string(function));
  }
  // There is no maintenance object behind this window; callers get null.
  std::shared_ptr<UtilityMaintenance> maintenanceObject() override { return nullptr; }

  void windowWillClose(Window&) override {
    // Without this reference the object, and the two name strings passed to the launcher by the
    // call below, could be destroyed in the middle of that call.
    const auto keep = shared_from_this();  // the launcher lets go of it now
    owner_.record("closed main window " + queueName_);
    // With no launcher set, the close is only recorded.
    if (VQUtilityLauncher* launcher = owner_.launcher())
      launcher->removeMainWindowWithQueueName(queueName_, modelName_);
  }

 private:
  // Held by reference, so the StandInWindows must outlive every window it makes.
  StandInWindows& owner_;
  std::string queueName_;
  std::string modelName_;
  std::shared_ptr<Window> window_;
};

class StandInPrinterList : public UtilityPrinterList,
                           public platform::ui::WindowDelegate,
                           public std::enable_shared_from_this<StandInPrinterList> {
 public:
  StandInPrinterList(StandInWindows& owner, const std::vector<std::string>& queues,
                     const std::optional<std::string>& masterSetupModel)
      : owner_(owner), what_(masterSetupModel ? "master-setup printer list " + *masterSetupModel
                                              : std::string("printer list")) {
    // The rows are copied once; queues that change later don't alter an open list.
    std::vector<std::string> lines = queues;
    if (lines.empty()) lines.push_back("(no printer)");
    window_ = textWindow(masterSetupModel ? "Printers: " + *masterSetupModel : "Printers", lines);
    window_->setDelegate(this);
    platform::ui::ApplicationRun::shared().addWindow(window_);
  }
  ~StandInPrinterList() override { window_->setDelegate(nullptr); }

  Window& window() override { return *window_; }
  void showWindow() override {
    window_->makeKeyAndOrderFront();
    owner_.record("show " + what_);
    owner_.shown(window_);
  }
  // Only recorded; no alert appears.
  void showQueueNoneAlert() override { owner_.record("alert ZEPQueueNone"); }
  void windowWillClose(Window&) override {
    const auto keep = shared_from_this();  // the launcher lets go of it now
    owner_.record("closed " + what_);
    if (VQUtilityLauncher* launcher = owner_.launcher()) launcher->printerSelectCanceled();
  }

 private:
  StandInWindows& owner_;
  // Built once, so that the show and close lines name the list alike, with the model when it is
  // for master setup.
  std::string what_;
  std::shared_ptr<Window> window_;
};

}  // namespace

StandInWindows::StandInWindows(Options options) : options_(std::move(options)) {}

// The line is stored before announce runs, so a callback that reads asks() already finds it there.
void StandInWindows::record(const std::string& ask) {
  asks_.push_back(ask);
  if (options_.announce) options_.announce(ask);
}

void StandInWindows::shown(const std::shared_ptr<Window>& window) {
  if (options_.windowShown) options_.windowShown(window);
}

std::shared_ptr<UtilityMainWindow> StandInWindows::makeMainWindow(
    const VQUtilityPrinterModel& model, const std::optional<std::string>& startFunction,
    int debugMode) {
  // A model without a queue name is recorded and shown with an empty one.
  const std::string queue = model.zep_queName.value_or("");
  record("make main window " + queue + " at " + startFunction.value_or("(first)") +
         " debug " + std::to_string(debugMode) + " cdr " + std::to_string(model.zep_cdrSupport));
  return std::make_shared<StandInMainWindow>(*this, queue, model.zep_modelName.value_or(""),
                                             startFunction);
}

// Asks queueNames afresh for each list, and without that callback the list shows its "(no
// printer)" row. Unlike makeMainWindow, making a list records nothing; its first line comes when
// it is shown.
std::shared_ptr<UtilityPrinterList> StandInWindows::makePrinterList(
    const std::optional<std::string>& masterSetupModelName) {
  return std::make_shared<StandInPrinterList>(
      *this, options_.queueNames ? options_.queueNames() : std::vector<std::string>{},
      masterSetupModelName);
}

// True when at least one queue exists at the moment of the call; an unset callback counts as none.
bool StandInWindows::isQueueCountCorrect() {
  return options_.queueNames && !options_.queueNames().empty();
}

}  // namespace caretaker
