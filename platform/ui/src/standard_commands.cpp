// The standard commands at the end of the responder chain
// (standard_commands.h).
#include "platform/ui/standard_commands.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/bundle.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

std::string bundleText(const char* key) {
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle.ok()) return {};
  const Value value = (*bundle)->objectForInfoDictionaryKey(key);
  const std::string* text = value.asString();
  return text != nullptr ? *text : std::string();
}

class StandardCommands : public Responder {
 public:
  StandardCommands() {
    setIdentifier("StandardCommands");
    addAction("orderFrontStandardAboutPanel:", [](Object*) { showAbout(); });
    addAction("hide:", [this](Object*) {
      for (Window* window : Application::shared().orderedWindows()) {
        hidden_.push_back(window->windowNumber());
        window->miniaturize();
      }
    });
    addAction("unhideAllApplications:", [this](Object*) {
      for (const long number : std::exchange(hidden_, {}))
        if (Window* window = Application::shared().windowWithWindowNumber(number)) window->deminiaturize();
    });
    addAction("hideOtherApplications:", [](Object*) {});
    addAction("performClose:", [](Object* sender) {
      if (Window* window = Application::shared().keyWindow()) window->performClose(sender);
    });
    addAction("performMiniaturize:", [](Object* sender) {
      if (Window* window = Application::shared().keyWindow()) window->miniaturize(sender);
    });
    addAction("performZoom:", [this](Object*) {
      if (Window* window = Application::shared().keyWindow()) zoom(*window);
    });
    addAction("arrangeInFront:", [](Object*) {
      const std::vector<Window*> windows = Application::shared().orderedWindows();
      // Back to front, so the front window stays in front.
      for (auto window = windows.rbegin(); window != windows.rend(); ++window) (*window)->orderFront();
    });
  }

  bool validateUserInterfaceItem(const UserInterfaceItem& item) override {
    const std::string_view action = item.action;
    if (action == "hideOtherApplications:") return false;
    if (action == "unhideAllApplications:") {
      // Only windows that are still there and still miniaturised count.
      for (const long number : hidden_)
        if (Window* window = Application::shared().windowWithWindowNumber(number);
            window != nullptr && window->isMiniaturized())
          return true;
      return false;
    }
    if (action == "performClose:" || action == "performMiniaturize:" || action == "performZoom:")
      return Application::shared().keyWindow() != nullptr;
    if (action == "hide:" || action == "arrangeInFront:")
      return !Application::shared().orderedWindows().empty();
    return true;
  }

 private:
  static void showAbout() {
    std::string name = bundleText("CFBundleName");
    if (name.empty()) name = bundleText("CFBundleExecutable");
    const std::string version = bundleText("CFBundleShortVersionString");
    Alert alert;
    alert.setAlertStyle(AlertStyle::Informational);
    alert.setMessageText(name);
    alert.setInformativeText(version.empty() ? std::string() : "Version " + version);
    alert.addButtonWithTitle("OK");
    alert.runModal();
  }

  // The screen's visible frame; again, the frame of before.
  // Zoom fills the screen's visible area; again, while the window is still
  // zoomed, the frame of before. Zoomed is as wide as the area, where the
  // zoom put it: the window system may have shortened it to keep its bars
  // under the area's top.
  void zoom(Window& window) {
    const Rect screen = Screen::main().visibleFrame();
    const auto before = zoomedFrom_.find(window.windowNumber());
    const Rect now = window.frame();
    if (before != zoomedFrom_.end() && now.origin.x == screen.origin.x && now.size.width == screen.size.width) {
      window.setFrame(before->second, true);
      zoomedFrom_.erase(before);
      return;
    }
    zoomedFrom_[window.windowNumber()] = now;
    window.setFrame(screen, true);
  }

  std::vector<long> hidden_;
  std::map<long, Rect> zoomedFrom_;
};

}  // namespace

Responder& standardCommands() {
  static StandardCommands commands;
  return commands;
}

}  // namespace platform::ui
