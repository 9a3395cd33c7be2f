// The sampler application.
#include "sampler_app.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/dump.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/ruler_view.h"

namespace kelvosampler {

namespace ui = platform::ui;

namespace {

// Runs the sampler as an application: it sets up the menu, opens documents, answers events from a
// second start and writes a text dump of the windows. Documents live in the shared
// DocumentController, not in SamplerApplication, so documents(), dump and the quit check all read
// that one list. A file goes through openFile, openDocument and show, and show adds the document
// to the list before its windows are made. handOverEvents builds the events that handleEvent takes
// apart, so both must agree on event codes, the direct object keyword and the text or list form.
struct MenuEntry {
  const char* title;
  long tag;
  const char* action;
  const char* key;
  std::uint32_t modifiers;
};

// Returns an item that only carries the submenu, under the same title. The main menu is made of
// such holders, and dump finds the submenus through them.
std::shared_ptr<ui::MenuItem> submenuItem(const std::string& title,
                                          std::initializer_list<MenuEntry> items) {
  auto menu = std::make_shared<ui::Menu>(title);
  for (const MenuEntry& entry : items) {
    auto item = std::make_shared<ui::MenuItem>(entry.title);
    item->setTag(entry.tag);
    // No target: sent along the responder chain from the key window.
    item->setAction(entry.action);
    item->setKeyEquivalent(entry.key);
    item->setKeyEquivalentModifierMask(entry.modifiers);
    menu->addItem(item);
  }
  auto holder = std::make_shared<ui::MenuItem>(title);
  holder->setSubmenu(menu);
  return holder;
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

// Copies the bytes unchecked, so callers first make sure that the descriptor's type is 'utf8'.
std::string textOf(const platform::EventDescriptor& descriptor) {
  return std::string(descriptor.bytes.begin(), descriptor.bytes.end());
}

}  // namespace

void registerRulerUnits() {
  // One millimetre is 72 / 25.4, about 2.835 points. This has to run before the first window
  // loads, because loadWindow sets its rulers to kRulerUnit by name.
  ui::RulerView::registerUnit(kRulerUnit, "mm", 72 / 25.4, {5, 2}, {0.5, 0.2});
}

// The names of the File, Edit and View actions must match those that SamplerDocument and
// SamplerWindowController register with addAction. The title "Hide Toolbar" is only a start value:
// validateMenuItem sets it from the toolbar's state.
std::shared_ptr<ui::Menu> makeMainMenu() {
  using namespace ui::ModifierFlag;
  auto main = std::make_shared<ui::Menu>("Main Menu");
  main->addItem(submenuItem("Kelvo UI Sampler", {{"Quit", MenuTag::Quit, "terminate:", "q", Command}}));
  main->addItem(submenuItem("File", {{"Close", MenuTag::Close, "performClose:", "w", Command}}));
  main->addItem(submenuItem("Edit", {{"Undo", MenuTag::Undo, "undo:", "z", Command},
                                     {"Redo", MenuTag::Redo, "redo:", "z", Shift | Command}}));
  main->addItem(submenuItem(
      "View", {{"Zoom In", MenuTag::ZoomIn, "zoomIn:", "+", Command},
               {"Zoom Out", MenuTag::ZoomOut, "zoomOut:", "-", Command},
               {"Actual Size", MenuTag::ActualSize, "actualSize:", "0", Command},
               {"Hide Toolbar", MenuTag::ToggleToolbar, "toggleToolbarShown:", "t", Option | Command}}));
  return main;
}

SamplerApplication::SamplerApplication() {
  registerRulerUnits();
  ui::Application::shared().setMainMenu(makeMainMenu());
  // The run is given a plain pointer to this object, which is why the destructor takes it back.
  ui::ApplicationRun::shared().setDelegate(this);
}

SamplerApplication::~SamplerApplication() {
  // The documents, and with them their windows, go with the application:
  // left to the end of the process, they would outlive the application's
  // list of windows they leave when destroyed.
  ui::DocumentController::shared().reset();
  // Clears the delegate only if it is still this object, so one set later by someone else stays.
  if (ui::ApplicationRun::shared().delegate() == this)
    ui::ApplicationRun::shared().setDelegate(nullptr);
}

platform::Status SamplerApplication::openDocument(const std::string& path) {
  auto opened = SamplerDocument::open(path);
  // A file that cannot be opened fails before show, so no document is added and no window made.
  // The caller gets the reason; nothing is reported from here.
  if (!opened) return platform::Status::failure(opened.message());
  show(*opened);
  return platform::Status::success();
}

void SamplerApplication::openUntitledDocument() { show(std::make_shared<SamplerDocument>()); }

void SamplerApplication::show(const std::shared_ptr<SamplerDocument>& document) {
  ui::DocumentController::shared().addDocument(document);
  document->makeWindowControllers();
  document->showWindows();
  // Its toolbar's items enabled as the new key window's chain answers.
  ui::Application::shared().updateWindows();
  // Both the handler and the controller can be missing. sharedWindow gives the handler a shared
  // pointer, so it can keep the window by itself.
  if (windowShown_)
    if (SamplerWindowController* controller = document->windowController())
      windowShown_(controller->sharedWindow());
}

bool SamplerApplication::openFile(const std::string& path) {
  const platform::Status opened = openDocument(path);
  // Adds the report that openDocument leaves to its caller, so a failure reaches the reporter as
  // well as the return value.
  if (!opened && reportProblem_) reportProblem_(opened.message());
  return opened.ok();
}

bool SamplerApplication::applicationShouldTerminateAfterLastWindowClosed() {
  // A closed window is not enough: while the controller still lists a document, the answer is no.
  return ui::DocumentController::shared().documents().empty();
}

void SamplerApplication::handleEvent(const platform::AppEvent& event) {
  using platform::fourCharCode;
  auto problem = [&](const std::string& text) {
    if (reportProblem_) reportProblem_(text);
  };
  if (event.eventClass != fourCharCode("aevt")) {
    problem("an event of class '" + platform::fourCharCodeText(event.eventClass) + "' was ignored");
    return;
  }
  if (event.eventID == fourCharCode("odoc")) {
    const auto direct = event.params.find(platform::kDirectObjectKeyword);
    if (direct == event.params.end()) return problem("an 'odoc' event without files was ignored");
    const platform::EventDescriptor& files = direct->second;
    // Each item of a list is judged by itself. If the second of three is no text, it is reported
    // and the first and third still open.
    if (files.type == platform::kListDescriptorType) {
      for (const auto& file : files.list)
        if (file.type == fourCharCode("utf8")) openFile(textOf(file));
        else problem("an 'odoc' item that is no text was ignored");
    } else if (files.type == fourCharCode("utf8")) {
      openFile(textOf(files));
    } else {
      problem("an 'odoc' event whose files are no text was ignored");
    }
  } else if (event.eventID == fourCharCode("rapp")) {
    auto& documents = ui::DocumentController::shared().documents();
    // With no document left, a fresh untitled one is shown. Otherwise the key window comes
    // forward, and if there is none, nothing happens.
    if (documents.empty()) return openUntitledDocument();
    if (ui::Window* front = ui::Application::shared().keyWindow()) front->makeKeyAndOrderFront();
  } else if (event.eventID == fourCharCode("quit")) {
    ui::ApplicationRun::shared().terminate();
  } else {
    problem("the event 'aevt'/'" + platform::fourCharCodeText(event.eventID) + "' was ignored");
  }
}

// The pointers are borrowed from the document controller and hold only as long as it keeps the
// documents. Documents of another class are left out.
std::vector<SamplerDocument*> SamplerApplication::documents() const {
  std::vector<SamplerDocument*> out;
  for (const auto& document : ui::DocumentController::shared().documents())
    if (auto* sampler = dynamic_cast<SamplerDocument*>(document.get())) out.push_back(sampler);
  return out;
}

std::string SamplerApplication::dump() const {
  // The menus as a person opening them would find them.
  if (const auto& main = ui::Application::shared().mainMenu())
    for (const auto& item : main->items())
      if (item->hasSubmenu()) item->submenu()->update();
  std::ostringstream out;
  for (SamplerDocument* document : documents()) {
    SamplerWindowController* controller = document->windowController();
    if (controller == nullptr || controller->window() == nullptr) continue;
    out << ui::dumpWindowText(*controller->window());
    out << "document \"" << document->displayName() << "\"";
    if (document->file()) out << " file=" << document->file()->string() << " size=" << document->fileSize();
    out << " edited=" << yesNo(document->isDocumentEdited()) << "\n";
    out << "undo: canUndo=" << yesNo(document->undoManager().canUndo())
        << " canRedo=" << yesNo(document->undoManager().canRedo()) << "\n";
    // The page drawn afresh, without touching what the view marked for a
    // renderer.
    SampleView& view = controller->sampleView();
    ui::DrawListRecorder recorder;
    recorder.beginView(&view, ui::AffineTransform{}, nullptr);
    // The bounds stay the page at every zoom, so zooming does not change the counts. Without
    // markers drawRect issues two FillRect and eleven DrawText commands: the heading, eight labels
    // and two sample texts. Each marker adds one plain StrokePath.
    view.drawRect(recorder, view.bounds());
    out << "draw list: " << drawListSummary(recorder.drawList()) << "\n";
  }
  return out.str();
}

std::string drawListSummary(const ui::DrawList& list) {
  // Fixes the order and wording of the summary. The keys counted below must be spelled exactly as
  // here, or their count would not be printed.
  static const char* const kKinds[] = {"FillRect",          "FillPath nonzero", "FillPath evenodd",
                                       "StrokePath dashed", "StrokePath width0", "StrokePath",
                                       "DrawImage",         "DrawText",          "LinearGradient"};
  std::map<std::string, int> counts;
  for (const ui::DrawCommand& command : list) {
    // The dash is tested before the width, so a dashed stroke of width 0 counts as dashed. The
    // last branch takes whatever type is left, so a new primitive needs its own branch ahead of
    // it.
    std::visit(
        [&](const auto& primitive) {
          using T = std::decay_t<decltype(primitive)>;
          if constexpr (std::is_same_v<T, ui::FillRect>) ++counts["FillRect"];
          else if constexpr (std::is_same_v<T, ui::FillPath>)
            ++counts[primitive.rule == ui::WindingRule::EvenOdd ? "FillPath evenodd" : "FillPath nonzero"];
          else if constexpr (std::is_same_v<T, ui::StrokePath>)
            ++counts[!primitive.dash.empty() ? "StrokePath dashed"
                     : primitive.width == 0  ? "StrokePath width0"
                                             : "StrokePath"];
          else if constexpr (std::is_same_v<T, ui::DrawImage>) ++counts["DrawImage"];
          else if constexpr (std::is_same_v<T, ui::DrawText>) ++counts["DrawText"];
          else ++counts["LinearGradient"];
        },
        command.primitive);
  }
  std::string out;
  for (const char* kind : kKinds) {
    if (!out.empty()) out += ", ";
    // Looking up a kind that never occurred inserts it with 0, so all kinds are printed even for
    // an empty list.
    out += std::string(kind) + " " + std::to_string(counts[kind]);
  }
  return out;
}

std::vector<platform::AppEvent> handOverEvents(const std::vector<std::string>& absolutePaths) {
  using platform::fourCharCode;
  // Without files there is still one event, so that the running sampler comes forward.
  if (absolutePaths.empty()) return {{fourCharCode("aevt"), fourCharCode("rapp"), {}}};
  std::vector<platform::AppEvent> events;
  // A list holds at most kMaxDescriptorItems files; more go in further events.
  for (std::size_t first = 0; first < absolutePaths.size(); first += platform::kMaxDescriptorItems) {
    const std::size_t end = std::min(absolutePaths.size(), first + platform::kMaxDescriptorItems);
    platform::EventDescriptor files;
    // A group of one goes as plain text. One path more than the limit thus gives two events, a
    // full list and then a single text; handleEvent reads both forms.
    if (end - first == 1) {
      files = platform::EventDescriptor::text(absolutePaths[first]);
    } else {
      std::vector<platform::EventDescriptor> items;
      for (std::size_t i = first; i < end; ++i)
        items.push_back(platform::EventDescriptor::text(absolutePaths[i]));
      files = platform::EventDescriptor::ofList(std::move(items));
    }
    events.push_back({fourCharCode("aevt"), fourCharCode("odoc"),
                      {{platform::kDirectObjectKeyword, std::move(files)}}});
  }
  return events;
}

}  // namespace kelvosampler
