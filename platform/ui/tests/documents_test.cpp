// Window and view controllers with their nibs, documents with their window
// controllers and undo manager, the document controller's list, and the
// application delegate's launch and files.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/main_loop.h"
#include "platform/ipc/application_events.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/document.h"
#include "platform/ui/nib.h"
#include "platform/ui/user_act.h"
#include "platform/ui/view_controller.h"
#include "suitetest/temp_root.h"

namespace {

using namespace platform::ui;

// SetUp makes this the main table and registers the nibs under the same name, so controllers that
// are given only a nib name can find them.
constexpr const char* kTable = "org.kelvo.test.documents";

// Notes when the window-loaded hook runs, so a test can tell both that the load happened and that
// it happened once.
class LayoutWindowController : public WindowController {
 public:
  using WindowController::WindowController;
  std::vector<std::string> heard;

 protected:
  // Asks window() from inside the hook, so the loaded window must already be in place by then; its
  // identifier ends up in the note, as in "windowDidLoad layoutWindow".
  void windowDidLoad() override { heard.push_back("windowDidLoad " + window()->identifier()); }
};

// Acts as the owner of its own nib: it hands itself to the window controller, and the loader in
// SetUp gets it back as the owner when the window is first needed.
class LayoutDocument : public Document {
 public:
  std::string windowNibName() const override { return "LayoutWindow"; }
  void makeWindowControllers() override {
    addWindowController(std::make_shared<LayoutWindowController>(windowNibName(), this));
  }
  // Raised by the nib loader in SetUp, not by this class, so it counts actual loads for this one
  // document.
  int nibsLoaded = 0;
};

class Documents : public ::testing::Test {
 protected:
  // The application, its run and the document controller are shared by the whole process, so what
  // an earlier test left in them is dropped before this test's loop and nibs go in.
  void SetUp() override {
    Application::shared().reset();
    ApplicationRun::shared().reset();
    DocumentController::shared().reset();
    Application::shared().setRunLoop(loop_);
    NibRegistry::shared().setMainTable(kTable);
    // The owner arrives as a plain Object. Any owner but a LayoutDocument makes the loader return
    // false before a window is made or a load is counted.
    NibRegistry::shared().add(kTable, "LayoutWindow", [](Nib& nib, Object* owner) {
      auto* document = dynamic_cast<LayoutDocument*>(owner);
      if (document == nullptr) return false;
      ++document->nibsLoaded;
      nib.keepTopLevel(nib.window("layoutWindow", Size{640, 480}));
      return true;
    });
    // Leaves the owner alone, so a view controller with no document behind it can load this nib.
    NibRegistry::shared().add(kTable, "Accessory", [](Nib& nib, Object*) {
      nib.keepTopLevel(nib.make<View>("accessoryView", makeRect(0, 0, 300, 80)));
      return true;
    });
  }
  // Documents go first, then the loop runs what their closing put off, while the nib table and the
  // application are still set up. ApplicationRun is not reset here, so tests that give it a
  // delegate do that themselves.
  void TearDown() override {
    DocumentController::shared().reset();
    loop_->runPending();
    NibRegistry::shared().setMainTable({});
    Application::shared().reset();
  }
  // Nothing turns this loop in the background: a test calls runPending, or something that runs the
  // loop, so put-off work happens at a point the test picks.
  std::shared_ptr<platform::MainLoop> loop_ = std::make_shared<platform::MainLoop>();
};

TEST_F(Documents, theWindowLoadsOnFirstUseAndShowsTheDocumentsName) {
  auto document = std::make_shared<LayoutDocument>();
  document->setDisplayName("Layout 1");
  document->makeWindowControllers();
  ASSERT_EQ(document->windowControllers().size(), 1u);
  // A plain pointer is enough, since the document's list keeps the controller alive through the
  // test.
  auto* controller = dynamic_cast<LayoutWindowController*>(document->windowControllers()[0].get());
  // Making the controllers must not load the nib; the load waits for showWindows below.
  EXPECT_FALSE(controller->isWindowLoaded());
  EXPECT_EQ(document->nibsLoaded, 0);
  document->showWindows();
  ASSERT_TRUE(controller->isWindowLoaded());
  Window* window = controller->window();
  EXPECT_EQ(document->nibsLoaded, 1);
  EXPECT_EQ(controller->heard, (std::vector<std::string>{"windowDidLoad layoutWindow"}));
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(window->title(), "Layout 1");
  EXPECT_EQ(window->windowController(), controller);
  // Together with the checks below, this fixes the responder chain as window, then window
  // controller, then document.
  EXPECT_EQ(window->nextResponder(), controller);
  EXPECT_EQ(controller->document(), document.get());
  EXPECT_EQ(controller->nextResponder(), document.get());
  // The title has to follow a rename made after the load, not just take the name the document had
  // when its window appeared.
  document->setDisplayName("Layout 2");
  EXPECT_EQ(window->title(), "Layout 2");
  // A second request gives back the loaded window, so the count stays at 1.
  controller->window();
  EXPECT_EQ(document->nibsLoaded, 1);
  EXPECT_EQ(std::make_shared<Document>()->displayName(), "Untitled");
}

TEST_F(Documents, aDocumentLeavesTheControllerWithItsLastWindow) {
  auto& documents = DocumentController::shared();
  auto first = std::make_shared<LayoutDocument>(), second = std::make_shared<LayoutDocument>();
  // The braced list holds its own copies of both pointers, but they end with the loop and so do
  // not keep the first document alive in the release check further down.
  for (auto& document : {first, second}) {
    documents.addDocument(document);
    document->makeWindowControllers();
    document->showWindows();
  }
  // A second window of the first document.
  auto extra = std::make_shared<LayoutWindowController>("LayoutWindow", first.get());
  first->addWindowController(extra);
  // Showing this window last makes the first document current again, although the second
  // document's window was shown after the first one's.
  extra->showWindow();
  ASSERT_EQ(documents.documents().size(), 2u);
  EXPECT_EQ(documents.documents()[0], first);
  EXPECT_EQ(documents.currentDocument(), first.get());

  Window* firstWindow = first->windowControllers()[0]->window();
  Window* extraWindow = extra->window();
  // Only this window's controller leaves the document, taking it from two to one; the document
  // stays listed because the extra window is still open.
  firstWindow->close();
  EXPECT_EQ(documents.documents().size(), 2u);
  EXPECT_EQ(first->windowControllers().size(), 1u);
  extraWindow->close();
  ASSERT_EQ(documents.documents().size(), 1u);
  EXPECT_EQ(documents.documents()[0], second);
  EXPECT_EQ(documents.currentDocument(), second.get());
  // What closed is let go of once the loop turns.
  std::weak_ptr<LayoutDocument> gone = first;
  // These are the test's own last references. The document still lives after them because work
  // waiting on the loop holds it, and it goes only when runPending has run.
  first.reset();
  extra.reset();
  EXPECT_FALSE(gone.expired());
  loop_->runPending();
  EXPECT_TRUE(gone.expired());

  // Closing through the document rather than its window must take the window off the screen list
  // as well.
  second->close();
  EXPECT_TRUE(documents.documents().empty());
  EXPECT_TRUE(Application::shared().orderedWindows().empty());
}

TEST_F(Documents, theDocumentsUndoManagerAndEditedState) {
  LayoutDocument document;
  document.undoManager().setLevelsOfUndo(5);
  EXPECT_EQ(document.undoManager().levelsOfUndo(), 5);
  EXPECT_FALSE(document.isDocumentEdited());
  // True counts a change; the next test passes false to mark the document as saved.
  document.updateChangeCount(true);
  EXPECT_TRUE(document.isDocumentEdited());
}

// The edited state follows the undo manager's change count: undoing back to
// the saved state makes the document unedited again and redoing away from it
// edited; a zoom (undoable, but no edit) leaves it alone; an edit made after
// undoing past the saved state leaves that state out of reach until the next
// save, as does a change no undo takes back.
TEST_F(Documents, theEditedStateFollowsUndoAndRedoBackToTheSavedState) {
  LayoutDocument document;
  UndoManager& undo = document.undoManager();
  int angle = 0;
  double zoom = 1;
  std::function<void(int)> rotate = [&](int to) {
    // Registers the way back before the angle changes, with the old angle copied and the function
    // itself held by reference. Turning from 0 to 90 registers a turn to 0; when undo runs that,
    // this line registers a turn to 90, which serves as the redo.
    undo.registerUndo(&angle, [&rotate, from = angle] { rotate(from); });
    angle = to;
  };
  std::function<void(double)> setZoom = [&](double to) {
    // ViewOnly makes the zoom undoable without moving the change count, so neither the zoom nor
    // its undo alters the edited state.
    undo.registerUndo(&zoom, [&setZoom, from = zoom] { setZoom(from); }, UndoManager::Takes::ViewOnly);
    zoom = to;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool edited;
  };
  // The steps share one document and build on each other, so their order matters. The angle runs
  // 0, 90, 0, 90 (saved), 180, 90, 0, 90, 0, 270, 0 (saved again), 45, 0. The turn to 270 stands
  // one change from the start, just as the save at 90 did, yet must read as edited because that
  // save lay on the dropped redo branch. In the last step the inner braces end the UserAct before
  // undo runs, so the turn is a finished act by then.
  const Step steps[] = {
      {"nothing done", [] {}, false},
      {"a turn", [&] { UserAct act; rotate(90); }, true},
      {"undone", [&] { undo.undo(); }, false},
      {"redone", [&] { undo.redo(); }, true},
      {"saved", [&] { document.updateChangeCount(false); }, false},
      {"a zoom", [&] { UserAct act; setZoom(2); }, false},
      {"the zoom undone", [&] { undo.undo(); }, false},
      {"a second turn", [&] { UserAct act; rotate(180); }, true},
      {"undone to the save", [&] { undo.undo(); }, false},
      {"undone past the save", [&] { undo.undo(); }, true},
      {"redone to the save", [&] { undo.redo(); }, false},
      {"undone past the save again", [&] { undo.undo(); }, true},
      {"a turn from there (the saved count, not the saved angle)", [&] { UserAct act; rotate(270); }, true},
      {"that undone", [&] { undo.undo(); }, true},
      {"saved again", [&] { document.updateChangeCount(false); }, false},
      {"a change no undo takes back", [&] { document.updateChangeCount(true); }, true},
      {"a turn and its undo", [&] { { UserAct act; rotate(45); } undo.undo(); }, true},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(document.isDocumentEdited(), step.edited) << step.what;
  }
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(zoom, 1);
}

TEST_F(Documents, aViewControllerLoadsItsViewAndKeepsItsRepresentedObject) {
  struct Accessory : ViewController {
    using ViewController::ViewController;
    void setRepresentedObject(std::shared_ptr<Object> object) override {
      // Reads the identifier before the object is moved on to the base class; a null object is
      // noted as an empty string.
      shown = object != nullptr ? object->identifier() : "";
      ViewController::setRepresentedObject(std::move(object));
    }
    std::string shown;
  } accessory("Accessory");
  // Must come before the first view() call, since that call is what loads the nib.
  EXPECT_FALSE(accessory.isViewLoaded());
  ASSERT_NE(accessory.view(), nullptr);
  EXPECT_EQ(accessory.view()->identifier(), "accessoryView");
  auto printInfo = std::make_shared<Object>();
  printInfo->setIdentifier("printInfo");
  accessory.setRepresentedObject(printInfo);
  EXPECT_EQ(accessory.shown, "printInfo");
  EXPECT_EQ(accessory.representedObject(), printInfo);
  // No nib is registered under this name, so the view comes back null.
  EXPECT_EQ(ViewController("Missing").view(), nullptr);
}

// An application delegate noting what it hears of launching and files.
struct LaunchListener : ApplicationDelegate {
  // One shared list for launch calls and files, so their order relative to each other can be
  // compared.
  std::vector<std::string> heard;
  void applicationWillFinishLaunching() override { heard.push_back("will"); }
  void applicationDidFinishLaunching() override { heard.push_back("did"); }
  bool openFile(const std::string& path) override {
    heard.push_back("open " + path);
    return !path.empty();
  }
};

TEST_F(Documents, launchingTellsTheDelegateBeforeAndAfterAndHandsItFiles) {
  LaunchListener delegate;
  // With no delegate set there is nobody to take the file, so the answer is false; the same path
  // is accepted once the delegate is in place.
  EXPECT_FALSE(ApplicationRun::shared().openFile("/tmp/job.pdf"));
  ApplicationRun::shared().setDelegate(&delegate);
  ApplicationRun::shared().finishLaunching();
  EXPECT_TRUE(ApplicationRun::shared().openFile("/tmp/job.pdf"));
  EXPECT_EQ(delegate.heard, (std::vector<std::string>{"will", "did", "open /tmp/job.pdf"}));
  // The delegate is a local that the run knows by pointer, so the run is reset before the delegate
  // goes out of scope.
  ApplicationRun::shared().reset();
}

// A file handed over by another start before this one finished launching
// waits on the main loop; the delegate is told of it once it is ready for
// files and before it hears that launching is done.
TEST_F(Documents, filesHandedOverBeforeLaunchArriveBetweenWillAndDidFinishLaunching) {
  const suitetest::TempRoot root("kelvo-launch");
  LaunchListener delegate;
  ApplicationRun::shared().setDelegate(&delegate);
  const std::string bundleID = "org.kelvo.test.launching";
  platform::ApplicationEvents::Options options;
  // Ties delivery to the fixture's loop, which outlives the claim because the claim is local to
  // this test.
  options.loop = loop_.get();
  auto claimed = platform::ApplicationEvents::claim(
      bundleID,
      [](const platform::AppEvent& event) {
        // The path travels as the bytes of the direct object; an event without one is ignored.
        const auto file = event.params.find(platform::kDirectObjectKeyword);
        if (file != event.params.end())
          ApplicationRun::shared().openFile(
              std::string(file->second.bytes.begin(), file->second.bytes.end()));
      },
      options);
  ASSERT_TRUE(claimed.ok()) << claimed.message();

  const platform::AppEvent openDocument{
      platform::fourCharCode("aevt"),
      platform::fourCharCode("odoc"),
      {{platform::kDirectObjectKeyword, platform::EventDescriptor::text("/tmp/job.pdf")}}};
  // Answers once the event is queued on the loop, which has not run yet.
  ASSERT_TRUE(platform::ApplicationEvents::send(bundleID, openDocument, std::chrono::seconds(20)).ok());
  EXPECT_TRUE(delegate.heard.empty());

  // The test never turns the loop itself: finishLaunching does so between its two delegate calls,
  // which is why the queued path lands between "will" and "did".
  ApplicationRun::shared().finishLaunching();
  EXPECT_EQ(delegate.heard, (std::vector<std::string>{"will", "open /tmp/job.pdf", "did"}));
  ApplicationRun::shared().reset();
}

// A delegate that quits after the last window only when no document is
// left: closing the last document's window quits, since the document has
// gone by the time it is asked again.
TEST_F(Documents, closingTheLastDocumentsWindowQuitsWhenNoDocumentIsLeft) {
  // Both answers read the live document list, so they depend on a document having left the list
  // before the delegate is asked.
  struct QuitWithoutDocuments : ApplicationDelegate {
    bool applicationShouldTerminateAfterLastWindowClosed() override {
      return DocumentController::shared().documents().empty();
    }
    TerminateReply applicationShouldTerminate() override {
      return DocumentController::shared().documents().empty() ? TerminateReply::Now
                                                              : TerminateReply::Cancel;
    }
  } delegate;
  ApplicationRun::shared().setDelegate(&delegate);
  auto first = std::make_shared<LayoutDocument>(), second = std::make_shared<LayoutDocument>();
  for (auto& document : {first, second}) {
    DocumentController::shared().addDocument(document);
    document->makeWindowControllers();
    document->showWindows();
  }
  // The second document and its window are still there, so this close must not end the
  // application.
  EXPECT_TRUE(first->windowControllers()[0]->window()->performClose());
  EXPECT_FALSE(ApplicationRun::shared().hasTerminated());
  // Closing this window first empties the document list; the delegate then answers true and Now,
  // and the run terminates.
  EXPECT_TRUE(second->windowControllers()[0]->window()->performClose());
  EXPECT_TRUE(DocumentController::shared().documents().empty());
  EXPECT_TRUE(ApplicationRun::shared().hasTerminated());
  ApplicationRun::shared().reset();
}

}  // namespace
