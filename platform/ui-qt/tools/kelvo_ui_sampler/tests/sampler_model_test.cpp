// The sampler driven in process, headless: the page's draw commands, acts
// through the main menu, the toolbar and the page (zoom and markers, undone
// and redone), the validation of items by the station that takes their
// action, the toolbar's saved configuration, documents of files, and the
// events a second start hands over.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/main_loop.h"
#include "platform/core/preferences.h"
#include "platform/ui/acts.h"
#include "platform/ui/application.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/screen.h"
#include "sampler_app.h"
#include "suitetest/temp_root.h"

namespace {

using namespace kelvosampler;
namespace ui = platform::ui;

class Sampler : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application::shared().reset();
    ui::ApplicationRun::shared().reset();
    ui::DocumentController::shared().reset();
    ui::Application::shared().setRunLoop(loop_);
    application_ = std::make_unique<SamplerApplication>();
    application_->setProblemReporter([this](const std::string& p) { problems_.push_back(p); });
  }
  void TearDown() override {
    application_.reset();
    ui::DocumentController::shared().reset();
    loop_->runPending();
    ui::ApplicationRun::shared().reset();
    ui::Application::shared().reset();
  }

  SamplerDocument& front() {
    ui::Window* key = ui::Application::shared().keyWindow();
    for (SamplerDocument* document : application_->documents())
      if (document->windowController()->window() == key) return *document;
    throw std::runtime_error("no front document");
  }
  ui::Window& frontWindow() { return *front().windowController()->window(); }
  SampleView& page() { return front().windowController()->sampleView(); }
  ui::MenuItem& menuItem(long tag) {
    return *ui::Application::shared().mainMenu()->itemWithTagInTree(tag);
  }
  ui::ToolbarItem& toolbarItem(const std::string& identifier) {
    for (const auto& item : frontWindow().toolbar()->items())
      if (item->itemIdentifier() == identifier) return *item;
    throw std::runtime_error("no toolbar item " + identifier);
  }
  std::filesystem::path writeFile(const std::string& name, std::size_t bytes) {
    const auto path = root_.path() / name;
    std::ofstream(path) << std::string(bytes, 'x');
    return path;
  }

  suitetest::TempRoot root_{"kelvo-sampler"};
  std::shared_ptr<platform::MainLoop> loop_ = std::make_shared<platform::MainLoop>();
  std::unique_ptr<SamplerApplication> application_;
  std::vector<std::string> problems_;
};

// The page holds one of every command: two filled rectangles (the white
// page and the first sample), a star filled by the non-zero rule, a ring by
// the even-odd rule, a dashed stroke, a width-0 stroke, an image, eleven
// texts (the heading, eight labels and the two lines of the text sample)
// and a gradient.
TEST_F(Sampler, thePageDrawsOneOfEveryCommand) {
  application_->openUntitledDocument();
  ui::DrawListRecorder recorder;
  recorder.beginView(&page(), ui::AffineTransform{}, nullptr);
  page().drawRect(recorder, page().bounds());
  const ui::DrawList& list = recorder.drawList();
  EXPECT_EQ(drawListSummary(list),
            "FillRect 2, FillPath nonzero 1, FillPath evenodd 1, StrokePath dashed 1, "
            "StrokePath width0 1, StrokePath 0, DrawImage 1, DrawText 11, LinearGradient 1");
  // Nothing is dropped on the way to a window's draw list.
  EXPECT_EQ(page().display().size(), list.size());

  for (const ui::DrawCommand& command : list) {
    if (const auto* stroke = std::get_if<ui::StrokePath>(&command.primitive)) {
      if (stroke->width == 0) {
        EXPECT_FALSE(command.antialias) << "the thinnest line is drawn without smoothing";
      } else {
        EXPECT_EQ(stroke->dash, (std::vector<double>{12, 6}));
        EXPECT_EQ(stroke->phase, 3);
        EXPECT_EQ(stroke->width, 4);
      }
    } else if (const auto* gradient = std::get_if<ui::LinearGradient>(&command.primitive)) {
      ASSERT_NE(command.clip, nullptr) << "the gradient is clipped to a circle";
      EXPECT_EQ(command.clip->size(), 1u);
      EXPECT_EQ(gradient->stops.back().colour.a, 0.25);
      EXPECT_EQ(gradient->angle, 45);
    } else if (const auto* image = std::get_if<ui::DrawImage>(&command.primitive)) {
      // The 8 × 8 picture fills the sixth cell's 120-point square.
      EXPECT_EQ(image->pixels.width(), 8);
      EXPECT_EQ(image->destination, ui::makeRect(20 + 155 + 15, 50 + 185 + 10, 120, 120));
    } else if (const auto* text = std::get_if<ui::DrawText>(&command.primitive)) {
      if (text->origin == ui::Point{20, 32}) {
        EXPECT_EQ(text->string, page().heading());
      }
    }
  }
}

// Acts in order, each through the model's own path, and what they leave:
// the page's zoom (frame ÷ bounds, 640 × 440 points of page), its markers
// and whether Undo and Redo are enabled.
TEST_F(Sampler, zoomsAndMarkersAreUndoneAndRedoneThroughMenuToolbarAndPage) {
  application_->openUntitledDocument();
  struct Step {
    const char* act;
    double zoom;
    std::size_t markers;
    bool canUndo, canRedo;
  };
  const Step steps[] = {
      {"menu 401", 1.5, 0, true, false},        // View > Zoom In
      {"toolbar ZoomIn", 2, 0, true, false},
      {"click sampleView", 2, 1, true, false},  // a marker at the page's centre
      {"menu 301", 2, 0, true, true},           // Edit > Undo: the marker goes
      {"toolbar Undo", 1.5, 0, true, true},     // then the second zoom
      {"menu 302", 2, 0, true, true},           // Edit > Redo
      {"menu 403", 1, 0, true, false},          // Actual Size: nothing left to redo
      {"toolbar ZoomOut", 0.75, 0, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.act);
    ASSERT_TRUE(ui::performAct(frontWindow(), step.act).ok());
    EXPECT_EQ(page().zoom(), step.zoom);
    EXPECT_EQ(page().frame().size, (ui::Size{640 * step.zoom, 440 * step.zoom}));
    EXPECT_EQ(page().bounds().size, (ui::Size{640, 440}));
    EXPECT_EQ(page().markers().size(), step.markers);
    EXPECT_EQ(menuItem(MenuTag::Undo).validate(), step.canUndo);
    EXPECT_EQ(menuItem(MenuTag::Redo).validate(), step.canRedo);
    // Toolbar items are validated after every act.
    EXPECT_EQ(toolbarItem("Undo").isEnabled(), step.canUndo);
    EXPECT_EQ(toolbarItem("Redo").isEnabled(), step.canRedo);
    // The rulers measure the page at its zoom.
    EXPECT_EQ(front().windowController()->scrollView().horizontalRulerView()->zoom(), step.zoom);
  }
  // The menus' key equivalents, typed with the page holding the focus.
  struct Key {
    const char* act;
    double zoom;
  };
  for (const Key& key : {Key{"key sampleView + command", 1},          // Zoom In
                         Key{"key sampleView z command", 0.75},       // Undo
                         Key{"key sampleView z shift+command", 1},    // Redo
                         Key{"key sampleView - command", 0.75},       // Zoom Out
                         Key{"key sampleView 0 command", 1},          // Actual Size
                         Key{"key sampleView + option", 1}}) {        // no such item
    SCOPED_TRACE(key.act);
    ASSERT_TRUE(ui::performAct(frontWindow(), key.act).ok());
    EXPECT_EQ(page().zoom(), key.zoom);
  }
  ASSERT_TRUE(ui::performAct(frontWindow(), "click sampleView").ok());
  ASSERT_EQ(page().markers().size(), 1u);
  // The centre of the page, wherever the zoom puts it on the screen.
  EXPECT_EQ(page().markers()[0], (ui::Point{320, 220}));
  EXPECT_TRUE(front().isDocumentEdited());
}

// An item whose station refuses is disabled and its act refused: nothing
// to undo or redo in a new document, no zoom beyond 4 or below 0.25, the
// actual size when already there.
TEST_F(Sampler, itemsAreValidatedByTheStationThatTakesTheirAction) {
  application_->openUntitledDocument();
  // A new window's toolbar shows it at once, before any act.
  EXPECT_FALSE(toolbarItem("Undo").isEnabled());
  EXPECT_FALSE(toolbarItem("ActualSize").isEnabled());
  EXPECT_TRUE(toolbarItem("ZoomIn").isEnabled());
  for (const char* act : {"menu 301", "menu 302", "menu 403", "toolbar Undo", "toolbar ActualSize"})
    EXPECT_FALSE(ui::performAct(frontWindow(), act).ok()) << act;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(ui::performAct(frontWindow(), "menu 401").ok());
  EXPECT_EQ(page().zoom(), 4);
  EXPECT_FALSE(menuItem(MenuTag::ZoomIn).validate());
  EXPECT_FALSE(toolbarItem("ZoomIn").isEnabled());
  EXPECT_FALSE(ui::performAct(frontWindow(), "toolbar ZoomIn").ok());
  EXPECT_TRUE(menuItem(MenuTag::ZoomOut).validate());
  // With no window the chain has no station for the window's actions.
  frontWindow().close();
  loop_->runPending();
  EXPECT_FALSE(menuItem(MenuTag::ZoomIn).validate());
  EXPECT_FALSE(menuItem(MenuTag::Undo).validate());
  EXPECT_TRUE(menuItem(MenuTag::Quit).validate()) << "the application quits";
}

// Hiding the toolbar is kept in the user defaults, and the next window's
// toolbar starts hidden; the View menu's item says what it will do.
TEST_F(Sampler, theToolbarsShownStateIsSavedAndRestored) {
  application_->openUntitledDocument();
  EXPECT_TRUE(menuItem(MenuTag::ToggleToolbar).validate());
  EXPECT_EQ(menuItem(MenuTag::ToggleToolbar).title(), "Hide Toolbar");
  ASSERT_TRUE(ui::performAct(frontWindow(), "menu 404").ok());
  EXPECT_FALSE(frontWindow().toolbar()->isVisible());
  EXPECT_FALSE(ui::performAct(frontWindow(), "toolbar ZoomIn").ok()) << "a hidden toolbar's item";
  EXPECT_TRUE(menuItem(MenuTag::ToggleToolbar).validate());
  EXPECT_EQ(menuItem(MenuTag::ToggleToolbar).title(), "Show Toolbar");
  const platform::Dictionary saved = platform::UserDefaults::standard().dictionary(
      "NSToolbar Configuration KelvoUISamplerToolbar");
  EXPECT_EQ(saved.get("TB Is Shown").intValue(), 0);

  ASSERT_TRUE(application_->openDocument(writeFile("second.txt", 3).string()).ok());
  EXPECT_FALSE(frontWindow().toolbar()->isVisible());
  EXPECT_EQ(frontWindow().toolbar()->itemIdentifiers(),
            (std::vector<std::string>{"ZoomOut", "ZoomIn", "ActualSize",
                                      ui::kToolbarFlexibleSpaceItemIdentifier, "Undo", "Redo"}));
}

// A document per file: the window is titled by the file's name, the page
// shows its name and size, and the windows cascade; files that cannot be
// opened are refused with the reason.
TEST_F(Sampler, documentsShowTheirFilesNameAndSize) {
  const auto plot = writeFile("plot.txt", 1234);
  ASSERT_TRUE(application_->openDocument(plot.string()).ok());
  EXPECT_EQ(frontWindow().title(), "plot.txt");
  EXPECT_EQ(page().heading(), "plot.txt \u2014 1234 bytes");
  const ui::Rect firstFrame = frontWindow().frame();
  ASSERT_TRUE(application_->openDocument(writeFile("one.txt", 1).string()).ok());
  EXPECT_EQ(page().heading(), "one.txt \u2014 1 byte");
  EXPECT_EQ(frontWindow().frame().origin,
            (ui::Point{firstFrame.minX() + 30, firstFrame.minY() - 30}));
  EXPECT_EQ(application_->documents().size(), 2u);

  const std::string dump = application_->dump();
  EXPECT_NE(dump.find("document \"plot.txt\" file=" + plot.string() + " size=1234 edited=no"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("#sampleView"), std::string::npos) << dump;

  const auto missing = (root_.path() / "missing.txt").string();
  EXPECT_EQ(application_->openDocument(missing).message(),
            "cannot open " + missing + ": No such file or directory");
  EXPECT_EQ(application_->openDocument(root_.path().string()).message(),
            "cannot open " + root_.path().string() + ": a folder");
  EXPECT_EQ(application_->documents().size(), 2u);
}

// What a second start sends reaches the first through the application
// events of its bundle identifier: files open in order, one list of at most
// 64 files an event; "rapp" with no document left opens an untitled one.
TEST_F(Sampler, eventsOfASecondStartOpenTheirFiles) {
  platform::ApplicationEvents::Options options;
  options.loop = loop_.get();
  auto claimed = platform::ApplicationEvents::claim(
      kBundleID, [this](const platform::AppEvent& event) { application_->handleEvent(event); },
      options);
  ASSERT_TRUE(claimed.ok()) << claimed.message();
  ASSERT_NE(*claimed, nullptr);

  std::vector<std::string> paths;
  for (int i = 0; i < 65; ++i) paths.push_back(writeFile("f" + std::to_string(i), 1).string());
  const auto events = handOverEvents(paths);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].params.at(platform::kDirectObjectKeyword).list.size(), 64u);
  EXPECT_EQ(events[1].params.at(platform::kDirectObjectKeyword).type, platform::fourCharCode("utf8"));
  for (const auto& event : handOverEvents({paths[0], paths[1], paths[2]}))
    ASSERT_TRUE(platform::ApplicationEvents::send(kBundleID, event, std::chrono::seconds(20)).ok());
  loop_->runPending();
  ASSERT_EQ(application_->documents().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(application_->documents()[i]->file()->string(), paths[i]);

  // A file gone since it was sent is reported, not opened.
  application_->handleEvent(handOverEvents({(root_.path() / "gone").string()})[0]);
  EXPECT_EQ(problems_, (std::vector<std::string>{"cannot open " + (root_.path() / "gone").string() +
                                                 ": No such file or directory"}));
  for (SamplerDocument* document : application_->documents()) document->close();
  loop_->runPending();
  ASSERT_TRUE(application_->documents().empty());
  application_->handleEvent(handOverEvents({})[0]);
  ASSERT_EQ(application_->documents().size(), 1u);
  EXPECT_FALSE(application_->documents()[0]->file().has_value());
}

}  // namespace
