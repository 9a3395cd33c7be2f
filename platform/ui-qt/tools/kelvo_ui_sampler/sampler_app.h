// The sampler application: its main menu, its documents, the events a
// second start hands over, and the dump of its windows.
//
// Main menu (tags are what "--do 'menu TAG'" names):
//   Kelvo UI Sampler: Quit (101, Command-Q)
//   File:  Close (201, Command-W)
//   Edit:  Undo (301, Command-Z), Redo (302, Shift-Command-Z)
//   View:  Zoom In (401, Command-+), Zoom Out (402, Command--),
//          Actual Size (403, Command-0), Hide/Show Toolbar (404, Option-Command-T)
// Every item sends its action to no target; the responder chain finds the
// station (sampler_document.h), and the same station validates the item.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <suite/vendor.h>

#include "platform/core/result.h"
#include "platform/ipc/application_events.h"
#include "platform/ui/application_run.h"
#include "platform/ui/menu.h"
#include "sampler_document.h"

namespace kelvosampler {

// The bundle identifier the running sampler claims.
inline constexpr const char* kBundleID = SUITE_VENDOR_PREFIX ".KelvoUISampler";

namespace MenuTag {
inline constexpr long Quit = 101;
inline constexpr long Close = 201;
inline constexpr long Undo = 301;
inline constexpr long Redo = 302;
inline constexpr long ZoomIn = 401;
inline constexpr long ZoomOut = 402;
inline constexpr long ActualSize = 403;
inline constexpr long ToggleToolbar = 404;
}  // namespace MenuTag

// Registers the rulers' unit, "Ruler_mm" (72/25.4 points, step-up cycle 5,
// 2, step-down cycle 0.5, 0.2).
void registerRulerUnits();
// The application's main menu (see above).
std::shared_ptr<platform::ui::Menu> makeMainMenu();

class SamplerApplication : public platform::ui::ApplicationDelegate {
 public:
  // Registers the ruler units, sets the main menu and becomes the
  // application run's delegate. Destroyed, it lets go of every document.
  SamplerApplication();
  ~SamplerApplication() override;
  SamplerApplication(const SamplerApplication&) = delete;
  SamplerApplication& operator=(const SamplerApplication&) = delete;

  // Opens the file as a new document and shows its window; fails naming the
  // file and why it cannot be opened.
  platform::Status openDocument(const std::string& path);
  // An untitled document and its window.
  void openUntitledDocument();
  // Told of each document window as it is shown (a renderer shows it).
  void setWindowShownHandler(std::function<void(std::shared_ptr<platform::ui::Window>)> handler) {
    windowShown_ = std::move(handler);
  }

  // An event a second start handed over: "aevt"/"odoc" opens the files of
  // its direct object (a text or a list of texts); "aevt"/"rapp" brings the
  // front window forward (an untitled one when none is left); "aevt"/"quit"
  // asks the application to quit. Problems go to reportProblem.
  void handleEvent(const platform::AppEvent& event);
  void setProblemReporter(std::function<void(const std::string&)> report) {
    reportProblem_ = std::move(report);
  }

  // The open documents, in the order opened.
  std::vector<SamplerDocument*> documents() const;

  // Every document window: the window's dump (menus validated as when they
  // open), then its document, its undo state and a count of its page's
  // draw commands by kind.
  std::string dump() const;

  // --- ApplicationDelegate ---
  bool openFile(const std::string& path) override;
  bool applicationShouldTerminateAfterLastWindowClosed() override;

 private:
  void show(const std::shared_ptr<SamplerDocument>& document);
  std::function<void(std::shared_ptr<platform::ui::Window>)> windowShown_;
  std::function<void(const std::string&)> reportProblem_;
};

// "FillRect 2, FillPath nonzero 1, ...": the commands of a draw list by
// kind, fills split by rule, strokes into dashed, width 0 and plain.
std::string drawListSummary(const platform::ui::DrawList& list);

// The events a second start sends: "aevt"/"odoc" with the files' absolute
// paths (a text for one, a list for more; kMaxDescriptorItems files an
// event), or "aevt"/"rapp" without files.
std::vector<platform::AppEvent> handOverEvents(const std::vector<std::string>& absolutePaths);

}  // namespace kelvosampler
