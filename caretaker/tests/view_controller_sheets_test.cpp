// The function view base's sheets, job titles and hooks, on a small bundle
// whose texts tell the model variants apart (model 611 has its own).
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/ViewController.h"
#include "platform/ui/application.h"
#include "platform/ui/sheet.h"
#include "platform/ui/testing.h"
#include "suitetest/scoped_environment.h"
#include "test_bundle.h"

namespace {
namespace function_view_sheets {

using caretaker::GuidanceSheetController;
using caretaker::GuidanceSheetPresenter;
using caretaker::GuidanceSheetRequest;
using caretaker::ViewController;
using caretaker::VQPrinterInformation;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Dictionary;
using platform::ui::Application;
using platform::ui::find;
using platform::ui::makeRect;
using platform::ui::View;
using platform::ui::Window;

// An entry whose text for model 611 differs from the default one.
Dictionary entry(const char* key) {
  // entry("ok") for model 611 matches the variant M611 and gives the key "ok611"; any other model
  // falls to DEFAULT and gives "ok". The string table then turns the keys into "Close" and "OK",
  // so a test sees from the text which model was asked for.
  return Dictionary{
      {"LocalizeType", Dictionary{{"M611", "611"}}},
      {"LocalizeKey", Dictionary{{"DEFAULT", key}, {"M611", std::string(key) + "611"}}}};
}

// Records the ends of the simplex sheet instead of acting on them. The controller pointers in
// `ended` own nothing: once a sheet may be gone, they are fit for comparison only.
class PanelView : public ViewController {
 public:
  explicit PanelView(std::shared_ptr<VQPrinterInformation> printerInfo)
      : ViewController(nullptr, std::move(printerInfo), nullptr, nullptr) {
    // The alert for a removed queue finds its window through this view, so it has to exist before
    // windowFor() adds it to one.
    setZep_functionView(View::make(makeRect(0, 0, 480, 300)));
  }
  void simplexAlertDidEnd(GuidanceSheetController* sheet, long returnCode) override {
    ended.emplace_back(sheet, returnCode);
  }
  std::vector<std::pair<GuidanceSheetController*, long>> ended;
};

// Stands in for the window's director and keeps a copy of each event with its sender; a null event
// is kept as an empty optional. It answers "remote" with true, so that answer differs from the
// false given without a director.
class Director : public caretaker::DirectorLink {
 public:
  void notify(const platform::Notification* event, ViewController& sender) override {
    notified.emplace_back(event ? std::optional(*event) : std::nullopt, &sender);
  }
  std::int32_t modelID() const override { return 611; }
  bool printerIsRemote_10_7() const override { return true; }
  bool printerIsRemoteInteractive() const override { return false; }
  std::vector<std::pair<std::optional<platform::Notification>, ViewController*>> notified;
};

// Takes the place of the real sheet: it keeps the request, including its didEnd callback, for the
// test to inspect and call. It returns null, so no controller exists.
class RecordingPresenter : public GuidanceSheetPresenter {
 public:
  std::shared_ptr<GuidanceSheetController> showGuidance(GuidanceSheetRequest request) override {
    requests.push_back(std::move(request));
    return nullptr;
  }
  std::vector<GuidanceSheetRequest> requests;
};

// The application object and the current presenter are shared by the whole process, so they are
// reset around each test.
class FunctionViewSheets : public ::testing::Test {
 protected:
  void SetUp() override { Application::shared().reset(); }
  // The test body's views and presenter are already destroyed here. The windows kept for them can
  // now go, and the presenter pointer is cleared so that it does not outlast its object.
  void TearDown() override {
    windows_.clear();
    GuidanceSheetPresenter::setCurrent(nullptr);
    Application::shared().reset();
  }

  // The printer information of model 611 (its list gives the ID).
  static std::shared_ptr<VQPrinterInformation> model611() {
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelNumber = 611;
    record.zep_controlType = "PrinterControlTypeCommandFilter";
    return std::make_shared<VQPrinterInformation>(record);
  }

  // A window showing the panel's function view. The fixture keeps it until
  // the test's views are gone: a main window outlives its views and sheets.
  std::shared_ptr<Window> windowFor(PanelView& panel) {
    auto window = std::make_shared<Window>(platform::ui::Size{500, 400});
    window->contentView()->addSubview(panel.zep_functionView());
    // The tests that expect a closed window rely on its being visible first.
    window->makeKeyAndOrderFront();
    windows_.push_back(window);
    return window;
  }

  std::vector<std::shared_ptr<Window>> windows_;
  // Declared before bundle_, so the language is already English when the bundle is opened, and
  // stays so until the bundle is gone.
  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  // Two keys have no entry in the string table: "gone" and "simplex611". A missing key shows as
  // itself, so a sheet that asks for the wrong model's text gives itself away.
  ScratchBundle bundle_{
      {{"ZEPLocalizeInfo.plist",
        plistText(Dictionary{{"Common", Dictionary{{"ApplySettingTitle", entry("apply")},
                                                   {"CollectingSettingTitle", entry("collect")}}},
                             {"NotificationSheet", Dictionary{{"RemoveQueueAlert", entry("gone")},
                                                              {"SimplexAlert", entry("simplex")},
                                                              {"BtnOK", entry("ok")}}}})},
       {"611ZEPPrinterInfo.plist", plistText(Dictionary{{"ID", 611}})},
       {"English.lproj/Localizable.strings",
        "\"apply\" = \"Applying\";\n\"apply611\" = \"Applying (611)\";\n"
        "\"collect\" = \"Reading\";\n\"collect611\" = \"Reading (611)\";\n"
        "\"gone611\" = \"The queue of the 611 is gone.\";\n"
        "\"simplex\" = \"Not over this connection.\";\n"
        "\"ok\" = \"OK\";\n\"ok611\" = \"Close\";\n"}}};
};

TEST_F(FunctionViewSheets, TheRemoveQueueAlertSpeaksForTheModelAndItsEndClosesTheWindow) {
  PanelView panel(model611());
  auto window = windowFor(panel);
  // Only the function view's place in the window leads to it here; zep_window is not set, unlike
  // for the simplex sheet below.
  panel.showRemoveQueueSheet();
  Window* sheet = window->attachedSheet();
  ASSERT_NE(sheet, nullptr);
  auto* message = find<platform::ui::TextField>(*sheet->contentView(), "alertMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->stringValue(), "The queue of the 611 is gone.");
  auto* informative = find<platform::ui::TextField>(*sheet->contentView(), "alertInformative");
  // Both forms count as no informative text: the field left out, or present and empty.
  EXPECT_TRUE(informative == nullptr || informative->stringValue().empty());
  auto* ok = find<platform::ui::Button>(*sheet->contentView(), "alertButton1000");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->title(), "Close");
  // The buttons are numbered from 1000, so the absence of 1001 means that OK is the only one.
  EXPECT_EQ(find<platform::ui::Button>(*sheet->contentView(), "alertButton1001"), nullptr);
  EXPECT_TRUE(window->isVisible());
  platform::ui::click(*ok);
  EXPECT_EQ(window->attachedSheet(), nullptr);
  EXPECT_FALSE(window->isVisible()) << "the window closed";
}

TEST_F(FunctionViewSheets, TheRemoveQueueAlertNeedsAWindowAndClosesItWhateverTheCode) {
  // Its function view is in no window, so there is nothing to attach a sheet to.
  PanelView loose(model611());
  loose.showRemoveQueueSheet();  // no window: nothing, no crash

  // Without printer information: the default texts (model 0); "gone" is
  // not in the string table, so the key itself shows.
  PanelView panel(nullptr);
  auto window = windowFor(panel);
  panel.showRemoveQueueSheet();
  ASSERT_NE(window->attachedSheet(), nullptr);
  EXPECT_EQ(find<platform::ui::TextField>(*window->attachedSheet()->contentView(), "alertMessage")
                ->stringValue(),
            "gone");
  // No button of this alert gives 1001. Ending with it shows that the window closes for other
  // codes than OK's 1000.
  platform::ui::endSheet(*window, 1001);
  EXPECT_FALSE(window->isVisible());

  // A list without the texts: the sheet shows all the same, its texts empty.
  ScratchBundle empty({{"ZEPLocalizeInfo.plist", plistText(Dictionary{})}});
  PanelView bare(nullptr);
  auto bareWindow = windowFor(bare);
  bare.showRemoveQueueSheet();
  Window* sheet = bareWindow->attachedSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(find<platform::ui::TextField>(*sheet->contentView(), "alertMessage")->stringValue(),
            "");
  auto* ok = find<platform::ui::Button>(*sheet->contentView(), "alertButton1000");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->title(), "");
  platform::ui::click(*ok);
  EXPECT_FALSE(bareWindow->isVisible());
}

TEST_F(FunctionViewSheets, TheSimplexGuidanceIsAModelFreeOkOnlySheetOnTheMainWindow) {
  RecordingPresenter presenter;
  // From here on the view's request goes to the recorder and no sheet is shown.
  GuidanceSheetPresenter::setCurrent(&presenter);
  PanelView panel(model611());
  auto window = windowFor(panel);
  // The simplex sheet takes its main window from this property, not from the function view's
  // place.
  panel.setZep_window(window.get());
  panel.showSimplexAlert();
  ASSERT_EQ(presenter.requests.size(), 1u);
  const GuidanceSheetRequest& request = presenter.requests.front();
  EXPECT_FALSE(request.hidePrinterImage);
  EXPECT_EQ(request.sheetSize, (platform::ui::Size{0, 0}));
  // Model 0's texts, even for a 611.
  EXPECT_EQ(request.messageString, "Not over this connection.");
  EXPECT_EQ(request.informativeString, std::nullopt);
  EXPECT_EQ(request.okButtonTitle, "OK");
  EXPECT_EQ(request.cancelButtonTitle, std::nullopt);
  EXPECT_EQ(request.extraButtonTitle, std::nullopt);
  EXPECT_EQ(request.extra2ButtonTitle, std::nullopt);
  EXPECT_EQ(request.extraBezelStyle, 0u);
  EXPECT_EQ(request.mainWindow, window.get());
  EXPECT_EQ(request.endReceiver, &panel) << "the view answers the extra button";
  EXPECT_TRUE(request.okButtonIsDefault);
  EXPECT_TRUE(request.hiddenCancelButton);
  EXPECT_TRUE(request.hiddenExtraButton);
  // Checked first, because calling an empty std::function would throw.
  ASSERT_TRUE(request.didEnd);
  // Plays the end of the sheet by hand. The callback only passes sheet and code on to
  // simplexAlertDidEnd, so a null sheet will do.
  request.didEnd(nullptr, 1);
  ASSERT_EQ(panel.ended.size(), 1u);
  EXPECT_EQ(panel.ended.front().second, 1);
}

// No presenter is set, so the same request now goes to the real guidance sheet. This covers what
// the recorded request cannot: the texts, the hidden buttons and the end by a click.
TEST_F(FunctionViewSheets, TheSimplexGuidanceIsTheGuidanceSheetWithOnlyItsOkButton) {
  PanelView panel(model611());
  auto window = windowFor(panel);
  panel.setZep_window(window.get());
  panel.showSimplexAlert();
  // A second owner, so that the controller can still be compared after the click has ended the
  // sheet.
  const std::shared_ptr<GuidanceSheetController> sheet = panel.zep_guidanceSheet();
  ASSERT_NE(sheet, nullptr) << "the view keeps the sheet while it is shown";
  ASSERT_EQ(window->attachedSheet(), sheet->window());
  EXPECT_TRUE(sheet->isShown());
  EXPECT_EQ(sheet->zep_mainWindow(), window.get());

  // Model 0's message, the printer image shown, no informative text.
  EXPECT_FALSE(sheet->zep_printerImage()->isHidden());
  ASSERT_NE(sheet->zep_messageField()->superview(), nullptr);
  EXPECT_EQ(sheet->zep_messageField()->stringValue(), "Not over this connection.");
  // A missing informative text takes its field out of the view tree, while the unused buttons stay
  // in it and are hidden.
  EXPECT_EQ(sheet->zep_informativeField()->superview(), nullptr);
  // OK alone, titled by model 0's list, is the default button.
  EXPECT_EQ(sheet->zep_okButton()->title(), "OK");
  EXPECT_FALSE(sheet->zep_okButton()->isHidden());
  EXPECT_EQ(sheet->window()->defaultButton(), sheet->zep_okButton());
  EXPECT_TRUE(sheet->zep_cancelButton()->isHidden());
  EXPECT_TRUE(sheet->zep_extraButton()->isHidden());

  // Empty before the click, so the single end below comes from the button.
  EXPECT_TRUE(panel.ended.empty());
  platform::ui::click(*sheet->zep_okButton());
  ASSERT_EQ(panel.ended.size(), 1u);
  EXPECT_EQ(panel.ended.front().first, sheet.get());
  EXPECT_EQ(panel.ended.front().second, 1);
  EXPECT_EQ(window->attachedSheet(), nullptr);
  EXPECT_TRUE(window->isVisible()) << "the simplex guidance leaves the window open";
}

// A view that lets its sheet go when it ends, as the panels do.
class ReleasingPanelView : public PanelView {
 public:
  using PanelView::PanelView;
  // Records first and then drops the view's reference, which may be the last one. The controller
  // must therefore survive being released inside its own end callback.
  void simplexAlertDidEnd(GuidanceSheetController* sheet, long returnCode) override {
    PanelView::simplexAlertDidEnd(sheet, returnCode);
    setZep_guidanceSheet(nullptr);
  }
};

TEST_F(FunctionViewSheets, TheSimplexGuidanceMayBeReleasedWhenItEndsAndNeedsAMainWindow) {
  ReleasingPanelView panel(model611());
  auto window = windowFor(panel);
  panel.setZep_window(window.get());
  panel.showSimplexAlert();
  // No local copy of the shared pointer is taken here, unlike in the test above, because it would
  // keep the sheet alive and hide the case under test.
  ASSERT_NE(panel.zep_guidanceSheet(), nullptr);
  // The button belongs to the sheet, so this pointer must not be used after the click.
  platform::ui::Button* ok = panel.zep_guidanceSheet()->zep_okButton();
  platform::ui::click(*ok);  // the sheet goes away during its own end
  ASSERT_EQ(panel.ended.size(), 1u);
  // Only the code is read; the recorded controller pointer may no longer point to a live sheet.
  EXPECT_EQ(panel.ended.front().second, 1);
  EXPECT_EQ(panel.zep_guidanceSheet(), nullptr);
  EXPECT_EQ(window->attachedSheet(), nullptr);

  // Without a main window the sheet is made but not shown; it never ends.
  PanelView loose(model611());
  loose.showSimplexAlert();
  ASSERT_NE(loose.zep_guidanceSheet(), nullptr);
  EXPECT_FALSE(loose.zep_guidanceSheet()->isShown());
  EXPECT_TRUE(loose.ended.empty());
}

TEST_F(FunctionViewSheets, TheInstalledTextsOfBothSheetsShowInEnglishAndGerman) {
  // Replaces the fixture's small bundle, so the texts come from the application's own lists.
  caretakertest::useInstalledBundle();
  struct Case {
    const char* language;
    const char* removeQueue;
    const char* simplex;
  };
  const Case cases[] = {
      {"en", "The print queue of this printer is no longer available.",
       "This function is not available over the printer's current connection."},
      {"de", "Die Druckwarteschlange dieses Druckers ist nicht mehr verfügbar.",
       "Diese Funktion ist über die aktuelle Verbindung des Druckers nicht verfügbar."}};
  for (const Case& c : cases) {
    // Overrides the fixture's "en" for this pass only; the view and window made below must come
    // after it to get the right language.
    suitetest::ScopedEnvironment language("LANGUAGE", c.language);
    PanelView panel(model611());
    auto window = windowFor(panel);
    panel.setZep_window(window.get());

    panel.showSimplexAlert();
    const std::shared_ptr<GuidanceSheetController> sheet = panel.zep_guidanceSheet();
    ASSERT_NE(sheet, nullptr) << c.language;
    EXPECT_EQ(sheet->zep_messageField()->stringValue(), c.simplex) << c.language;
    EXPECT_EQ(sheet->zep_okButton()->title(), "OK") << c.language;
    // The simplex sheet has to end before the next one is shown, as attachedSheet below must be
    // the alert.
    platform::ui::click(*sheet->zep_okButton());
    ASSERT_EQ(panel.ended.size(), 1u) << c.language;

    // Comes second because its end closes the window, which the simplex sheet still needs.
    panel.showRemoveQueueSheet();
    Window* alert = window->attachedSheet();
    ASSERT_NE(alert, nullptr) << c.language;
    EXPECT_EQ(find<platform::ui::TextField>(*alert->contentView(), "alertMessage")->stringValue(),
              c.removeQueue)
        << c.language;
    auto* ok = find<platform::ui::Button>(*alert->contentView(), "alertButton1000");
    ASSERT_NE(ok, nullptr) << c.language;
    EXPECT_EQ(ok->title(), "OK") << c.language;
    platform::ui::click(*ok);
    EXPECT_FALSE(window->isVisible()) << c.language;
  }
}

// Model 611 takes its own variants; without printer information the texts are those of model 0,
// the defaults.
TEST_F(FunctionViewSheets, JobTitlesAreTheModelsTexts) {
  struct Case {
    std::shared_ptr<VQPrinterInformation> printer;
    const char* apply;
    const char* status;
  };
  const Case cases[] = {{model611(), "Applying (611)", "Reading (611)"},
                        {nullptr, "Applying", "Reading"}};
  for (const Case& c : cases) {
    PanelView panel(c.printer);
    EXPECT_EQ(panel.applySettingJobName(), c.apply);
    EXPECT_EQ(panel.getStatusJobName(), c.status);
  }
}

TEST_F(FunctionViewSheets, UpdateKeepsACopyAndFinishedRequestsGoToTheDirector) {
  PanelView panel(model611());
  // The two events differ only in the status code, 1 and 4, so comparing userInfo tells which one
  // was kept.
  const platform::Notification first{"ZEPUtilityWindowUpdatekelvo611", nullptr,
                                     Dictionary{{"ZEPPMStatusCodeKey", 1}}};
  const platform::Notification second{"ZEPUtilityWindowUpdatekelvo611", nullptr,
                                      Dictionary{{"ZEPPMStatusCodeKey", 4}}};
  panel.update(first);
  panel.update(second);
  ASSERT_TRUE(panel.zep_notifiedEvent().has_value());
  // A later update replaces the earlier one; the events are not queued.
  EXPECT_EQ(panel.zep_notifiedEvent()->userInfo, second.userInfo);

  // Is not made up for later: the director set below sees two events, not three.
  panel.notifyEvent(&second);  // no director: nothing
  Director director;
  panel.setZep_director(&director);
  panel.notifyEvent(&second);
  // A null event is passed on too, and the director has to be ready for it.
  panel.notifyEvent(nullptr);
  ASSERT_EQ(director.notified.size(), 2u);
  EXPECT_EQ(director.notified[0].first->userInfo, second.userInfo);
  EXPECT_EQ(director.notified[0].second, &panel);
  EXPECT_FALSE(director.notified[1].first.has_value());

  // The questions a view asks of its director, and the answers without one.
  EXPECT_EQ(caretaker::modelIDOf(panel.zep_director()), 611);
  EXPECT_TRUE(caretaker::printerIsRemote_10_7(panel.zep_director()));
  EXPECT_EQ(caretaker::modelIDOf(nullptr), 0);
  EXPECT_FALSE(caretaker::printerIsRemote_10_7(nullptr));
  EXPECT_FALSE(caretaker::printerIsRemoteInteractive(nullptr));

  // Without a maintenance object the settings refresh does nothing.
  panel.updateRemotePPDSettings();
}

}  // namespace function_view_sheets
}  // namespace
