// The free layout application's start-up and job intake: one layout
// document for every job, the paths it takes and those it leaves alone, a
// launch without a job, quitting with a layout open, the open-documents
// events, the menus' titles and the cursors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "pagearranger/app/ZEPFLAPPController.h"
#include "pagearranger/app/ZEPFLAlert.h"
#include "pagearranger/app/intake_path.h"
#include "pagearranger/app/layout_menus.h"
#include "platform/core/bundle.h"
#include "platform/core/main_loop.h"
#include "platform/core/paths.h"
#include "platform/core/preferences.h"
#include "platform/ui/application.h"
#include "platform/ui/document.h"
#include "platform/ui/image.h"
#include "platform/ui/presenter.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using pagearranger::ZEPFLAPPController;

// A layout document that notes what the application asks of it and, as the
// layout document does, deletes each job's file.
class NotingLayoutDocument : public platform::ui::Document, public pagearranger::LayoutJobReceiver {
 public:
  // The list belongs to the fixture, so the notes outlive the document and are shared by all
  // documents a test makes.
  explicit NotingLayoutDocument(std::vector<std::string>& heard) : heard_(heard) {}
  std::string className() const override { return pagearranger::kLayoutDocumentClassName; }
  void makeWindowControllers() override { heard_.push_back("makeWindowControllers"); }
  // Notes whether the document was already in the document controller's list when the layout was
  // asked for, so a wrong order shows up in the text the tests compare.
  void autoLayout() override {
    // The document is in the document controller and its windows shown.
    const auto& open = platform::ui::DocumentController::shared().documents();
    const bool added = std::any_of(open.begin(), open.end(), [this](const auto& d) { return d.get() == this; });
    heard_.push_back(added ? "autoLayout, added" : "autoLayout, not added");
  }
  // The file is gone before the callback runs, as a receiver must expect. An empty callback is
  // allowed; calling one unchecked would throw.
  void addPDF(const std::string& path, std::function<void()> placed) override {
    heard_.push_back("addPDF " + path);
    fs::remove(path);
    if (placed) placed();
  }

 private:
  std::vector<std::string>& heard_;
};

// The application, its run and the document controller are shared by the whole process, so they
// are reset before and after each test. Otherwise a document or an alert of one test would count
// in the next.
class LayoutIntake : public ::testing::Test {
 protected:
  LayoutIntake() {
    platform::MainLoop::main();
    platform::ui::Application::shared().reset();
    platform::ui::Application::shared().setPresenter(presenter_);
    platform::ui::ApplicationRun::shared().reset();
    platform::ui::DocumentController::shared().reset();
    folder_ = platform::userTemporaryDir().value();
  }
  ~LayoutIntake() override {
    // The controller goes first, while the shared objects it worked with still hold their state.
    // Clearing the main bundle last keeps the strings a LayoutTexts test loaded from reaching a
    // test that expects bare keys.
    controller_.reset();
    platform::ui::DocumentController::shared().reset();
    platform::ui::ApplicationRun::shared().reset();
    platform::ui::Application::shared().reset();
    platform::Bundle::setMainBundle(nullptr);
  }

  // Makes and launches a controller whose surroundings are under the test's control: the document
  // takes notes, the printer check gives a fixed answer, and ending at once sets a flag where the
  // program would stop. Running is expected even when the launch ends at once. The check is an
  // EXPECT because ASSERT needs a function that returns nothing.
  ZEPFLAPPController& launch(std::vector<std::string> files = {}, bool supportedPrinter = true) {
    pagearranger::ControllerOptions options;
    options.launchFiles = std::move(files);
    options.makeLayoutDocument = [this] {
      ++documentsMade_;
      return std::make_shared<NotingLayoutDocument>(heard_);
    };
    options.supportedPrinterInstalled = [supportedPrinter] { return supportedPrinter; };
    options.endAtOnce = [this] { endedAtOnce_ = true; };
    controller_ = std::make_unique<ZEPFLAPPController>(std::move(options));
    EXPECT_EQ(controller_->launch(), ZEPFLAPPController::Launch::Running);
    return *controller_;
  }

  // A job file as the item leaves it.
  static fs::path job(const fs::path& path) {
    // Makes missing folders on the way and writes a file just large enough to be a job. Calling it
    // again with the same path brings back a file that addPDF has deleted.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "%PDF-1.4\n%%EOF\n";
    return path;
  }

  // Counts documents of every kind, not only layout documents.
  std::size_t documents() const { return platform::ui::DocumentController::shared().documents().size(); }

  // Holds the jobs that lie outside the user's temporary folder and so must be left alone.
  suitetest::TempRoot root_{"kelvo-layout-intake"};
  // Made before the constructor's body runs, which hands it to the application. It answers alerts
  // from a script and keeps those shown in its history.
  std::shared_ptr<platform::ui::ScriptedPresenter> presenter_ =
      std::make_shared<platform::ui::ScriptedPresenter>();
  fs::path folder_;
  std::unique_ptr<ZEPFLAPPController> controller_;
  std::vector<std::string> heard_;
  // Counts calls of the maker that launch() installs; a test that builds its own options does not
  // raise it.
  int documentsMade_ = 0;
  bool endedAtOnce_ = false;
};

TEST_F(LayoutIntake, TwoJobsGiveOneDocumentTheFirstMadeAndLaidOutBeforeItsPages) {
  const fs::path first = job(folder_ / "first.pdf");
  const fs::path second = job(folder_ / "second.pdf");
  // A document of another kind is no layout document.
  auto other = std::make_shared<platform::ui::Document>();
  // Added before the launch, so the application finds a document open and must still make its own.
  // That is why two documents are expected below though one was made.
  platform::ui::DocumentController::shared().addDocument(other);
  ZEPFLAPPController& controller = launch({first.string()});
  EXPECT_FALSE(endedAtOnce_);
  EXPECT_TRUE(controller.openFile(second.string()));
  EXPECT_EQ(documentsMade_, 1);
  EXPECT_EQ(documents(), 2u);
  EXPECT_NE(controller.searchLayoutDocument(), other.get());
  // The order matters as much as the entries: windows, then the layout, then the pages of both
  // jobs in the order they came.
  EXPECT_EQ(heard_, (std::vector<std::string>{"makeWindowControllers", "autoLayout, added",
                                              "addPDF " + first.string(), "addPDF " + second.string()}));
  EXPECT_NE(controller.searchLayoutDocument(), nullptr);
  // The noting document deletes what it is given, so a missing file shows that the job really was
  // handed over.
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

// Only a regular file of this user inside the user's temporary folder, by
// its canonical path, is taken; anything else is handled (YES) but adds
// nothing and deletes nothing.
TEST_F(LayoutIntake, OnlyAFileOfTheUsersTemporaryFolderIsTaken) {
  // A good job first, so that a layout document is open and could take the refused files. The
  // notes of this launch are cleared, and whatever is heard afterwards comes from the cases below.
  launch({job(folder_ / "opening.pdf").string()});
  heard_.clear();
  const fs::path outside = job(root_.path() / "elsewhere" / "job.pdf");
  // Its path begins with the same characters as the folder's, so comparing the texts without the
  // separator would let it in.
  const fs::path sibling = job(fs::path(folder_.string() + "x") / "job.pdf");
  // A real file waits where the ".." path leads; were it missing, the case would be refused for
  // that reason and prove nothing about climbing out.
  const fs::path climbing = job(folder_.parent_path() / "climbed.pdf");
  // The link itself lies inside the folder and its target outside, so the path has to be resolved
  // before it is judged.
  fs::create_symlink(outside, folder_ / "link-out.pdf");
  fs::create_directories(folder_ / "folder.pdf");
  const fs::path foreign = job(folder_ / "foreign.pdf");
  // Giving a file away needs root. The test stops here if that fails, because the file would still
  // be the user's own and rightly be taken.
  ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0) << "the test runs as root";
  const struct {
    const char* what;
    std::string path;
    // The file that must survive the refusal. For the link it is the target, and it stays empty
    // where there is no file to keep.
    fs::path keptFile;
  } refused[] = {
      {"a sibling folder whose name begins with the folder's", sibling.string(), sibling},
      {"a path outside", outside.string(), outside},
      {"a path leaving the folder by ..", (folder_ / ".." / "climbed.pdf").string(), climbing},
      {"a link pointing out", (folder_ / "link-out.pdf").string(), outside},
      {"a folder", (folder_ / "folder.pdf").string(), folder_ / "folder.pdf"},
      {"another user's file", foreign.string(), foreign},
      {"a missing file", (folder_ / "missing.pdf").string(), {}},
      {"a relative path", "job.pdf", {}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(controller_->openFile(c.path));
    EXPECT_TRUE(heard_.empty());
    if (!c.keptFile.empty()) {
      EXPECT_TRUE(fs::exists(c.keptFile));
    }
  }
  // An empty path is answered with false, unlike the refused paths above, which count as handled.
  EXPECT_FALSE(controller_->openFile(""));

  // Inside the folder by "." and ".." components, or by a link that stays
  // inside: taken under the canonical path.
  const fs::path inside = job(folder_ / "inside.pdf");
  // The folder must exist for the path through "sub/.." to resolve. It then comes out as
  // inside.pdf directly in the temporary folder.
  fs::create_directories(folder_ / "sub");
  fs::create_symlink(inside, folder_ / "link-in.pdf");
  EXPECT_TRUE(controller_->openFile((folder_ / "sub" / ".." / "." / "inside.pdf").string()));
  // The first opening deleted the file and left the link pointing at nothing, so the job is
  // written again.
  job(inside);
  EXPECT_TRUE(controller_->openFile((folder_ / "link-in.pdf").string()));
  // Both notes carry the path of inside.pdf, not the one that was passed in. The comparison also
  // needs the temporary folder's own path to be free of links.
  EXPECT_EQ(heard_, (std::vector<std::string>{"addPDF " + inside.string(), "addPDF " + inside.string()}));
  EXPECT_EQ(documents(), 1u);
}

TEST_F(LayoutIntake, ALaunchWithoutAJobItTakesEndsAtOnce) {
  const fs::path outside = job(root_.path() / "job.pdf");
  const struct {
    const char* what;
    std::vector<std::string> files;
  } cases[] = {{"no file", {}}, {"a file outside the folder", {outside.string()}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag stays set once raised, so without this the second case would pass on the first
    // one's result.
    endedAtOnce_ = false;
    launch(c.files);
    EXPECT_TRUE(endedAtOnce_);
    EXPECT_EQ(documents(), 0u);
    // Ending at once is silent: no alert was put to the user.
    EXPECT_TRUE(presenter_->history().empty());
    // The next case starts as a first launch does, with no controller left and the run's state
    // cleared.
    controller_.reset();
    platform::ui::ApplicationRun::shared().reset();
  }
  // A refused job is not deleted either when it comes with the launch.
  EXPECT_TRUE(fs::exists(outside));
}

// Jobs handed over while the application was starting wait on the main
// loop; the launch's own file comes first.
TEST_F(LayoutIntake, TheLaunchsFileComesBeforeOpenDocumentsEventsAndAListOpensEachFile) {
  const fs::path launched = job(folder_ / "launched.pdf");
  const fs::path a = job(folder_ / "a.pdf");
  const fs::path b = job(folder_ / "b.pdf");
  // Built by hand because the events must be posted between making the controller and launching
  // it, and launch() does both in one go.
  controller_ = std::make_unique<ZEPFLAPPController>(pagearranger::ControllerOptions{
      .makeLayoutDocument = [this] { return std::make_shared<NotingLayoutDocument>(heard_); },
      .supportedPrinterInstalled = {},
      .launchFiles = {launched.string()},
      .endAtOnce = [this] { endedAtOnce_ = true; },
      .jobTaken = {},
      .showWindow = {}});
  // Queued as the main loop would hold an event that arrived meanwhile.
  for (const auto& event : pagearranger::openDocumentsEvents({a.string(), b.string()}))
    platform::ui::Application::shared().runLoop().post(
        [this, event] { controller_->handleApplicationEvent(event); });
  // The posted events have run by the time this returns, so the notes can be compared straight
  // away.
  ASSERT_EQ(controller_->launch(), ZEPFLAPPController::Launch::Running);
  EXPECT_FALSE(endedAtOnce_);
  EXPECT_EQ(heard_, (std::vector<std::string>{"makeWindowControllers", "autoLayout, added",
                                              "addPDF " + launched.string(), "addPDF " + a.string(),
                                              "addPDF " + b.string()}));
}

TEST_F(LayoutIntake, AnotherStartFindsTheRunningInstance) {
  launch({job(folder_ / "job.pdf").string()});
  // The first controller is still alive in the fixture, which is what the second one's launch has
  // to notice.
  ZEPFLAPPController second({});
  EXPECT_EQ(second.launch(), ZEPFLAPPController::Launch::AnotherInstance);
  EXPECT_TRUE(platform::ApplicationEvents::isRunning(pagearranger::kPagearrangerBundleID));
}

TEST_F(LayoutIntake, QuittingWithTheLayoutOpenAsksAndCancelKeepsTheApplication) {
  launch({job(folder_ / "job.pdf").string()});
  // The answer must be scripted beforehand, since terminate() asks before it returns. The buttons
  // answer from 1000 in their order: 1000 is OK and 1001 Cancel.
  presenter_->expectAlert().answer(1001);
  platform::ui::ApplicationRun::shared().terminate();
  EXPECT_FALSE(platform::ui::ApplicationRun::shared().hasTerminated());
  ASSERT_EQ(presenter_->history().size(), 1u);
  EXPECT_EQ(presenter_->history()[0].informative, "AL_MSG_QUIT");
  EXPECT_EQ(presenter_->history()[0].buttons, (std::vector<std::string>{"AL_BTN_OK", "AL_BTN_CANCEL"}));
  // With the layout open, closing the last window is not to quit the application by itself.
  EXPECT_FALSE(controller_->applicationShouldTerminateAfterLastWindowClosed());

  // 'aevt' 'quit' asks as the Quit item does.
  presenter_->expectAlert().answer(1000);
  controller_->handleApplicationEvent({platform::fourCharCode("aevt"), platform::fourCharCode("quit"), {}});
  EXPECT_TRUE(platform::ui::ApplicationRun::shared().hasTerminated());
}

TEST_F(LayoutIntake, NoSupportedPrinterIsToldOnceAndTheDocumentStays) {
  // Scripted before the launch because the alert comes up during it. The alert only informs, so it
  // has a single button, and the job is still taken.
  presenter_->expectAlert().answer(1000);
  launch({job(folder_ / "job.pdf").string()}, false);
  ASSERT_EQ(presenter_->history().size(), 1u);
  EXPECT_EQ(presenter_->history()[0].informative, "AL_MSG_NOTREGISTERED");
  EXPECT_EQ(presenter_->history()[0].buttons, std::vector<std::string>{"AL_BTN_OK"});
  EXPECT_EQ(documents(), 1u);
  EXPECT_FALSE(endedAtOnce_);
}

TEST_F(LayoutIntake, TheToolbarItemReadsTheStoredToolbarConfiguration) {
  const struct {
    platform::Value configuration;
    // Only a stored "TB Is Shown" of 0 gives the other title. No configuration at all, or one
    // without that entry, counts as a shown toolbar.
    const char* title;
  } cases[] = {
      {platform::Value(), "MB_408"},
      {platform::Value(platform::Dictionary{{"TB Is Shown", platform::Value(1)}}), "MB_408"},
      {platform::Value(platform::Dictionary{{"TB Is Shown", platform::Value(0)}}), "MB_409"},
      {platform::Value(platform::Dictionary{{"TB Display Mode", platform::Value(2)}}), "MB_408"},
  };
  for (const auto& c : cases) {
    // The configuration is stored under the application's own identifier before the controller
    // exists, so the controller finds it when its menus are made. Each case overwrites the one
    // before.
    platform::UserDefaults defaults(pagearranger::kPagearrangerBundleID);
    ASSERT_TRUE(defaults.set(pagearranger::kToolbarConfigurationKey, c.configuration).ok());
    ZEPFLAPPController controller({});
    // Called directly and without a launch: the menus are made, but no job is taken in and no
    // document opened.
    controller.awakeFromNib();
    EXPECT_EQ(controller.mainMenu_->itemWithTagInTree(pagearranger::kToolbarItemTag)->title(), c.title);
    // Without the application's strings every title is its key.
    EXPECT_EQ(controller.mainMenu_->itemWithTag(500)->title(), "MB_500");
    EXPECT_EQ(controller.objectMenu()->itemWithTag(804)->title(), "MB_804");
    EXPECT_EQ(controller.pageMenu()->itemWithTag(903)->title(), "MB_903");
  }
}

// Adds the application's real strings to the fixture. The base constructor has run by then, and
// the base destructor takes the bundle away again.
class LayoutTexts : public LayoutIntake {
 protected:
  LayoutTexts() {
    auto bundle = platform::Bundle::open(PAGEARRANGER_BUNDLE_DIR);
    EXPECT_TRUE(bundle.ok()) << bundle.message();
    // A failed EXPECT does not stop the constructor, so the bundle is tested again before it is
    // dereferenced.
    if (bundle.ok()) platform::Bundle::setMainBundle(*bundle);
  }
};

// The application's strings give every key an English text.
TEST_F(LayoutTexts, EveryKeyHasAnEnglishText) {
  std::vector<std::string> keys = {"AL_TITLE",
                                   "AL_BTN_OK",
                                   "AL_BTN_CANCEL",
                                   pagearranger::kQuitAlertKey,
                                   pagearranger::kNotRegisteredAlertKey,
                                   pagearranger::kUnsupportedPaperSizeAlertKey,
                                   pagearranger::kDisableFunctionAlertKey,
                                   pagearranger::kUnsupportedAlertKey};
  // The tags come from the menus' own list, so a menu item added there is checked here without a
  // change to the test.
  for (long tag : pagearranger::menuTitleTags()) keys.push_back("MB_" + std::to_string(tag));
  for (const std::string& key : keys) {
    const std::string text = pagearranger::localizedString(key);
    // A key without a text comes back as itself, so equality means that the text is missing.
    EXPECT_NE(text, key) << key << " has no text";
    EXPECT_FALSE(text.empty()) << key;
  }
}

TEST_F(LayoutTexts, TitlesWithTheApplicationsNameAndTheAlertsText) {
  ZEPFLAPPController controller({});
  controller.awakeFromNib();
  EXPECT_EQ(controller.mainMenu_->itemWithTagInTree(106)->title(), "Quit Pagearranger");
  EXPECT_EQ(controller.mainMenu_->itemWithTagInTree(701)->title(), "Pagearranger Help");
  EXPECT_EQ(controller.mainMenu_->itemWithTag(300)->title(), "Edit");
  EXPECT_EQ(controller.objectMenu()->itemWithTag(805)->title(), "Rotate Left");
  presenter_->expectAlert().answer(1001);
  // The result is the scripted answer, here that of the second button. Passing true gives the
  // alert its Cancel button.
  EXPECT_EQ(pagearranger::ZEPFLAlert::showAlert(pagearranger::kQuitAlertKey, true), 1001);
  ASSERT_EQ(presenter_->history().size(), 1u);
  EXPECT_EQ(presenter_->history()[0].message, "Free Layout");
  EXPECT_EQ(presenter_->history()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
}

// The open hand is the system's; the diagonal resize cursors are the
// application's 16-pixel pictures with their hot spot in the middle.
TEST_F(LayoutTexts, TheCursorsTheLayoutViewAsksFor) {
  ZEPFLAPPController controller({});
  controller.awakeFromNib();
  ASSERT_NE(controller.myOpenHandCursor(), nullptr);
  EXPECT_EQ(controller.myOpenHandCursor()->systemName(), "openHand");
  for (const auto* cursor : {&controller.resizeCursorA(), &controller.resizeCursorB()}) {
    // These checks stop the test at a missing cursor or picture, before the lines below would
    // dereference it.
    ASSERT_NE(*cursor, nullptr);
    ASSERT_NE((*cursor)->image(), nullptr);
    EXPECT_EQ((*cursor)->image()->size(), (platform::ui::Size{16, 16}));
    EXPECT_EQ((*cursor)->hotSpot(), (platform::ui::Point{8, 8}));
  }
  // The two cursors must have separate pictures; one image used for both would pass the checks of
  // size and hot spot.
  EXPECT_NE(controller.resizeCursorA()->image(), controller.resizeCursorB()->image());
}

}  // namespace
