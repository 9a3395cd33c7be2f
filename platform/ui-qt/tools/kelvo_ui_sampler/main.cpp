// kelvo-ui-sampler: a small document application of the widget model. See
// arguments.cpp for the command line, sampler_app.h for the application.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "arguments.h"
#include "platform/ui/acts.h"
#include "platform/ui/application.h"
#include "platform/ui_qt/display.h"
#include "platform/ui_qt/qt_platform.h"
#include "sampler_app.h"
#include "sampler_screen.h"

namespace {

using namespace kelvosampler;

int fail(int status, const std::string& message) {
  std::cerr << "kelvo-ui-sampler: " << message << "\n";
  return status;
}

// Hands the files (none: a request to come forward) to the sampler running.
int handOver(const std::vector<std::string>& files) {
  std::vector<std::string> absolute;
  for (const auto& file : files) absolute.push_back(std::filesystem::absolute(file).string());
  for (const auto& event : handOverEvents(absolute)) {
    const platform::Status sent =
        platform::ApplicationEvents::send(kBundleID, event, std::chrono::seconds(10));
    if (!sent) return fail(kFailed, "the running sampler was not reached: " + sent.message());
  }
  for (const auto& file : absolute) std::cout << "handed " << file << " to the running sampler\n";
  if (absolute.empty()) std::cout << "asked the running sampler to come forward\n";
  return kDone;
}

// The window of the key window's document (acts and pictures go there).
std::shared_ptr<platform::ui::Window> frontWindow(SamplerApplication& application) {
  platform::ui::Window* key = platform::ui::Application::shared().keyWindow();
  for (SamplerDocument* document : application.documents())
    if (SamplerWindowController* controller = document->windowController())
      if (controller->window() == key) return controller->sharedWindow();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (std::holds_alternative<HelpRequested>(parsed)) {
    std::cout << usageText();
    return kDone;
  }
  if (const auto* message = std::get_if<std::string>(&parsed))
    return fail(kUsage, *message + "\n" + usageText());
  const Request request = std::get<Request>(parsed);

  // A file that cannot be opened is refused here, before any hand-over.
  for (const auto& file : request.files)
    if (auto opened = SamplerDocument::open(file); !opened) return fail(kUsage, opened.message());

  // The first start claims the sampler; a later one hands its files over.
  SamplerApplication* application = nullptr;
  std::unique_ptr<platform::ApplicationEvents> claim;
  if (!request.standsAlone()) {
    platform::ApplicationEvents::Options options;
    options.reportProblem = [](const std::string& problem) {
      std::cerr << "kelvo-ui-sampler: " << problem << "\n";
    };
    auto claimed = platform::ApplicationEvents::claim(
        kBundleID,
        [&application](const platform::AppEvent& event) {
          if (application != nullptr) application->handleEvent(event);
        },
        options);
    if (!claimed) return fail(kFailed, "cannot run as the sampler: " + claimed.message());
    if (*claimed == nullptr) return handOver(request.files);
    claim = std::move(*claimed);
  }
  const bool onScreen = !request.standsAlone() || request.screenshot.has_value();
  if (onScreen && !platform::uiqt::hasDisplay())
    return fail(kNoDisplay, "no display: set DISPLAY to the X display to show the window on");

  // Qt first, so that its measurer lays out what the windows hold.
  std::optional<QApplication> qtApplication;
  std::optional<platform::uiqt::QtPlatform> qtPlatform;
  if (onScreen) {
    qtApplication.emplace(argc, argv);
    qtPlatform.emplace();
  }
  SamplerApplication sampler;
  sampler.setProblemReporter(
      [](const std::string& problem) { std::cerr << "kelvo-ui-sampler: " << problem << "\n"; });
  application = &sampler;
  for (const auto& file : request.files)
    if (auto opened = sampler.openDocument(file); !opened) return fail(kUsage, opened.message());
  if (request.files.empty()) sampler.openUntitledDocument();
  // Files handed over while this one started open now, before launching ends.
  platform::ui::ApplicationRun::shared().finishLaunching();

  for (const std::string& act : request.acts) {
    if (platform::ui::ApplicationRun::shared().hasTerminated())
      return fail(kFailed, "the application has quit before \"" + act + "\"");
    const auto window = frontWindow(sampler);
    if (window == nullptr) return fail(kFailed, "no window is left for \"" + act + "\"");
    if (auto done = platform::ui::performAct(*window, act); !done) return fail(kFailed, done.message());
  }
  if (request.dump) std::cout << sampler.dump();
  if (request.screenshot) {
    const auto window = frontWindow(sampler);
    if (window == nullptr) return fail(kFailed, "no window is left to picture");
    return writeScreenshot(window, *request.screenshot);
  }
  if (request.standsAlone()) return kDone;
  return runOnScreen(sampler);
}
