// The application menu's and the Window menu's commands, which the
// application object receives at the end of the responder chain: About,
// Preferences, Hide and Show All, Close, Minimize and Bring All to Front
// (ZEPFLAPPController.h).
#include "pagearranger/app/ZEPFLAPPController.h"
#include "pagearranger/app/ZEPFLAlert.h"
#include "pagearranger/document/ZEPFLLayoutDocument.h"
#include "platform/core/bundle.h"
#include "platform/ui/application.h"
#include "platform/ui/text_field.h"

namespace pagearranger {

namespace {

using platform::ui::Object;
using platform::ui::Window;

std::vector<Window*> visibleWindows() { return platform::ui::Application::shared().orderedWindows(); }

std::string versionText() {
  auto bundle = platform::Bundle::mainBundle();
  if (!bundle.ok()) return {};
  const platform::Value version = (*bundle)->objectForInfoDictionaryKey("CFBundleShortVersionString");
  const std::string* text = version.asString();
  return text != nullptr ? "Version " + *text : std::string();
}

}  // namespace

void ZEPFLAPPController::registerMenuActions() {
  addAction("orderFrontStandardAboutPanel:", [this](Object*) { showAboutPanel(); });
  addAction("showPreferences:", [this](Object*) {
    auto* document = dynamic_cast<ZEPFLLayoutDocument*>(searchLayoutDocument());
    if (document == nullptr) return;
    document->showConfiguration();
    if (options_.showWindow) options_.showWindow(document->preferences().sharedWindow_);
  });
  // Hide iconifies the application's windows; Show All brings back those
  // it iconified.
  addAction("hide:", [this](Object*) {
    for (Window* window : visibleWindows()) {
      hiddenWindows_.push_back(window->windowNumber());
      window->miniaturize();
    }
  });
  addAction("unhideAllApplications:", [this](Object*) {
    for (const long number : std::exchange(hiddenWindows_, {}))
      if (Window* window = platform::ui::Application::shared().windowWithWindowNumber(number))
        window->deminiaturize();
  });
  // The Window menu and Close act on the window in front (the layout
  // window asks "AL_MSG_QUIT" before it closes); its Zoom is the
  // platform's standard one.
  addAction("performClose:", [](Object* sender) {
    if (Window* window = platform::ui::Application::shared().keyWindow()) window->performClose(sender);
  });
  addAction("performMiniaturize:", [](Object* sender) {
    if (Window* window = platform::ui::Application::shared().keyWindow()) window->miniaturize(sender);
  });
  addAction("arrangeInFront:", [](Object*) {
    const std::vector<Window*> windows = visibleWindows();
    // Back to front, so that the front window stays in front.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) (*window)->orderFront();
  });
}

bool ZEPFLAPPController::validateUserInterfaceItem(const platform::ui::UserInterfaceItem& item) {
  const std::string_view action = item.action;
  if (action == "unhideAllApplications:") return !hiddenWindows_.empty();
  if (action == "performClose:" || action == "performMiniaturize:")
    return platform::ui::Application::shared().keyWindow() != nullptr;
  if (action == "showPreferences:") return searchLayoutDocument() != nullptr;
  return true;
}

void ZEPFLAPPController::showAboutPanel() {
  if (aboutPanel_ == nullptr) {
    using platform::ui::makeRect;
    aboutPanel_ = std::make_shared<Window>(platform::ui::Size{300, 130});
    aboutPanel_->setIdentifier("aboutPanel");
    const std::string name = localizedString("MB_100");
    aboutPanel_->setTitle("About " + name);
    auto title = platform::ui::TextField::labelWithString(name, makeRect(20, 80, 260, 24));
    title->setIdentifier("aboutName");
    aboutPanel_->contentView()->addSubview(title);
    auto version = platform::ui::TextField::labelWithString(versionText(), makeRect(20, 40, 260, 22));
    version->setIdentifier("aboutVersion");
    aboutPanel_->contentView()->addSubview(version);
  }
  aboutPanel_->makeKeyAndOrderFront();
  if (options_.showWindow) options_.showWindow(aboutPanel_);
}

}  // namespace pagearranger
