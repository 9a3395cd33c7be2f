// The print dialog host with a fake extension: where extensions may come
// from and what makes one unloadable, the order of the calls on the panels,
// outside changes marked and passed on (and the extension's own marks not
// echoed), refusals, conflicts, and one notification centre and one
// application shared with the extension.
#include "platform/printdialog/print_dialog.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/paths.h"
#include "platform/printing/print_settings_values.h"
#include "platform/ui/application.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/stepper.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using platform::PrintDialog;

// A filesystem path, so fixtures are joined with the / operator, unlike kInstalled below.
const std::filesystem::path kFixtures = PRINTDIALOG_FIXTURE_PPD_DIR;
// Kept as a plain string with its trailing slash, because the tests append bundle names with +.
// The path is written as on an installed system; the install_ member of the fixture redirects it
// to the test's own tree.
const std::string kInstalled = "/Library/Printers/Kelvo/QKPrinter/PDEs/";

// Fixture for the dialog tests. Members are built before SetUp and destroyed after TearDown, so
// install_ is in force for the whole of a test, including each open().
class Host : public ::testing::Test {
 protected:
  // The application is one object for the process. ExtensionAndHostShareOneCentreAndOneApplication
  // changes its layout direction, which would carry over into later tests without a reset on both
  // sides.
  void SetUp() override { platform::ui::Application::shared().reset(); }
  void TearDown() override { platform::ui::Application::shared().reset(); }

  // Opens a dialog on a PPD with one extension. A failure is recorded with its message and gives
  // null instead of ending the test, since a function that returns a value can't use ASSERT; hence
  // the ASSERT_NE against nullptr in callers.
  std::unique_ptr<PrintDialog> open(const std::string& extension = kInstalled + "Fake.bundle",
                                    const std::filesystem::path& ppd = kFixtures /
                                                                       "kelvo-klv-l6200.ppd") {
    PrintDialog::Options options;
    options.extension = extension;
    auto dialog = PrintDialog::openPPDFile(ppd, options);
    EXPECT_TRUE(dialog.ok()) << dialog.message();
    return dialog.ok() ? std::move(dialog).value() : nullptr;
  }
  // A list of the fake panel's summary ("received" or "events").
  static std::vector<std::string> listed(PrintDialog& dialog, const std::string& panel,
                                         const char* list) {
    // The summary holds an entry per panel under its name key, so panel "test.first" is looked up
    // as "test.first name", and the list is then picked by name inside that entry.
    std::vector<std::string> out;
    // Kept in a local for as long as the loop runs, because the loop walks an array reached
    // through it.
    const platform::Dictionary summary = dialog.summary();
    for (const auto& r : *summary.get(panel + " name")[list].asArray())
      out.push_back(r.stringValue());
    return out;
  }
  // What the panel was told about changes made outside it, in the form "KEY=choice", in order of
  // arrival.
  static std::vector<std::string> received(PrintDialog& dialog, const std::string& panel) {
    return listed(dialog, panel, "received");
  }

  // Puts the fixture's tree in place of the installed data. Without it the paths built from
  // kInstalled would be looked up on the machine that runs the tests.
  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        std::string(PRINTDIALOG_FIXTURE_INSTALL)};
};

// Sends each bad path through the loader itself, for the wording of the failure, and then through
// the dialog, to show that a dialog does not open when its extension can't be loaded.
TEST_F(Host, OnlyWellFormedExtensionsBelowTheInstalledDataLoad) {
  struct Case {
    std::string path;
    std::string named;  // what the failure must name
  };
  // The first two fail for where they lie, the others for what is or isn't in the bundle. The
  // climbing path has five ".." steps for the five directories of kInstalled, so it comes out at
  // /etc although it starts with an allowed prefix: a check of the prefix alone would let it pass.
  const Case cases[] = {
      {"/etc/Fake.bundle", "/etc/Fake.bundle"},                            // outside the install
      {kInstalled + "../../../../../etc", "not below the installed data"},  // climbing out
      {kInstalled + "Missing.bundle", "Missing.bundle"},
      {kInstalled + "WrongInterface.bundle", "does not implement the interface"},
      {kInstalled + "NoEntry.bundle", "NoEntry"},
  };
  for (const auto& c : cases) {
    auto loaded = platform::loadDialogExtension(c.path);
    // ASSERT, because the next line reads the failure's message, which a successful load does not
    // have.
    ASSERT_FALSE(loaded.ok()) << c.path;
    EXPECT_NE(loaded.message().find(c.named), std::string::npos) << loaded.message();
    PrintDialog::Options options;
    options.extension = c.path;
    EXPECT_FALSE(PrintDialog::openPPDFile(kFixtures / "kelvo-klv-l6200.ppd", options).ok());
  }
  // The counterpart: a good bundle from the same directory loads, so the refusals above are not
  // caused by a wrong install directory.
  EXPECT_TRUE(platform::loadDialogExtension(kInstalled + "Fake.bundle").ok());
}

// Drives the dialog through one session and compares the whole call log, so an extra call, a
// missing one or a changed order fails. Opening alone accounts for the first six entries: name,
// kind and option keys of one panel, then of the other.
TEST_F(Host, CallsThePanelsInTheDocumentedOrder) {
  auto dialog = open();
  ASSERT_NE(dialog, nullptr);
  // Nothing is shown before this, so no panel is asked to hide. The view is fetched first and
  // willShow follows.
  ASSERT_TRUE(dialog->showPanel(0));
  // The first panel is asked shouldHide before the second panel's view is fetched, so a refusal
  // comes before any work on the new panel.
  ASSERT_TRUE(dialog->showPanel(1));
  // The first panel hears of this key and is then told to restore its values. The second does not
  // list the key and gets no call, even though it is the one shown.
  ASSERT_TRUE(dialog->setOption("KLVQGrayScale", "1").ok());
  // A preset goes to both panels in two rounds: both save before either restores. Saving and
  // restoring panel by panel would give another order and fail here.
  dialog->applyPreset({});
  // Help is asked of the panel on show, which is the second by now; the first gets no
  // shouldShowHelp.
  EXPECT_TRUE(dialog->help());  // the second panel leaves help to the dialog
  // Closing reaches both panels, not just the one shown, and does not ask either for leave: the
  // log has no shouldHide here.
  dialog->cancel();
  EXPECT_EQ(dialog->callLog(), (std::vector<std::string>{
                                   "test.first.panelName", "test.first.panelKind",
                                   "test.first.supportedPPDOptionKeys", "test.second.panelName",
                                   "test.second.panelKind", "test.second.supportedPPDOptionKeys",
                                   "test.first.panelView", "test.first.willShow",
                                   "test.first.shouldHide", "test.second.panelView",
                                   "test.second.willShow",
                                   // The outside change: the panel listing the key.
                                   "test.first.PPDOptionKeyValueDidChange",
                                   "test.first.restoreValuesAndReturnError",
                                   // The preset.
                                   "test.first.saveValuesAndReturnError",
                                   "test.second.saveValuesAndReturnError",
                                   "test.first.restoreValuesAndReturnError",
                                   "test.second.restoreValuesAndReturnError",
                                   "test.second.shouldShowHelp", "the dialog's own help",
                                   "test.first.printWindowWillClose",
                                   "test.second.printWindowWillClose",
                               }));
}

TEST_F(Host, APanelThatRefusesToHideStaysShown) {
  auto dialog = open();
  ASSERT_TRUE(dialog->showPanel(0));
  // The flag goes straight into the host's print settings, which the extension works on too. With
  // it set the switch fails and the index stays 0, so a refusal leaves no half-made change of
  // panel.
  dialog->host().printSettings()->setValue("FakeKeepShown", platform::Value(true));
  EXPECT_FALSE(dialog->showPanel(1));
  EXPECT_EQ(dialog->currentPanel(), 0u);
}

// The order matters because a panel asked shouldHide or shouldPrint may act on its values; an edit
// still open at that moment would be missing from them.
TEST_F(Host, ShowingAnotherPanelOrPrintingEndsTheEditInProgressFirst) {
  auto dialog = open();
  ASSERT_TRUE(dialog->showPanel(0));
  // The cast gives null both when no view has the identifier and when it is of another kind, so
  // the check below covers both.
  auto* field = dynamic_cast<platform::ui::EditedTextField*>(
      dialog->currentPanelView()->viewWithIdentifier("fakeField"));
  ASSERT_NE(field, nullptr);
  // Typing leaves the edit open. It ends when the dialog switches panels, which is why "ended 12"
  // stands before the first shouldHide.
  ASSERT_TRUE(platform::ui::type(*field, "12"));
  ASSERT_TRUE(dialog->showPanel(1));
  ASSERT_TRUE(dialog->showPanel(0));  // the second panel had no edit to end
  // The field is the same object after hiding and showing again and has kept its text, so typing 3
  // makes 123 and not 3.
  ASSERT_TRUE(platform::ui::type(*field, "3"));
  // Printing ends the open edit as well: "ended 123" comes before shouldPrint.
  dialog->print(std::nullopt);
  // A typed value is taken over before the panel is asked anything.
  EXPECT_EQ(listed(*dialog, "test.first", "events"),
            (std::vector<std::string>{"ended 12", "shouldHide", "ended 123", "shouldPrint"}));
  // The second panel is asked shouldPrint although it isn't on show. Its shouldHide comes from the
  // switch back to the first panel.
  EXPECT_EQ(listed(*dialog, "test.second", "events"),
            (std::vector<std::string>{"shouldHide", "shouldPrint"}));
}

TEST_F(Host, OutsideChangesAreMarkedAndPassedOnButTheExtensionsOwnAreNotEchoed) {
  auto dialog = open();
  ASSERT_TRUE(dialog->showPanel(0));  // marks KLVQMediaType=50 through the host
  // The mark made while the panel was being shown came from the extension itself, so it is not
  // reported back. An echo here could set off a loop of change and notification.
  EXPECT_TRUE(received(*dialog, "test.first").empty());
  // This time the change comes from the dialog's side, and both panels hear of it, unlike
  // KLVQGrayScale above, which reaches just the first.
  ASSERT_TRUE(dialog->setOption("KLVQMediaType", "51").ok());
  EXPECT_EQ(received(*dialog, "test.first"), (std::vector<std::string>{"KLVQMediaType=51"}));
  EXPECT_EQ(received(*dialog, "test.second"), (std::vector<std::string>{"KLVQMediaType=51"}));
  // Looks at the PPD itself, the one the host hands to the extension, to show that the choice is
  // marked there and not just announced.
  ppd_choice_t* marked = platform::ppd::findMarkedChoice(dialog->host().ppdFile(), "KLVQMediaType");
  ASSERT_NE(marked, nullptr);
  EXPECT_STREQ(marked->choice, "51");

  // A choice the PPD does not offer is refused and changes nothing.
  EXPECT_FALSE(dialog->setOption("KLVQMediaType", "4711").ok());
  EXPECT_STREQ(platform::ppd::findMarkedChoice(dialog->host().ppdFile(), "KLVQMediaType")->choice,
               "51");
  // Still the one entry from the accepted change: the refused 4711 was not passed on to the panel.
  EXPECT_EQ(received(*dialog, "test.first").size(), 1u);
  // The marked choice must also reach the job, as a pair of keyword and choice.
  const auto options = dialog->jobOptions();
  EXPECT_NE(std::find(options.begin(), options.end(), std::pair<std::string, std::string>{
                                                          "KLVQMediaType", "51"}),
            options.end());
}

// Checks that the extension, a separately loaded bundle, sees the host's own notification centre
// and application. With copies of its own it would neither hear the post nor know the layout
// direction.
TEST_F(Host, ExtensionAndHostShareOneCentreAndOneApplication) {
  // Set before the dialog opens, so the direction is already in place for whatever the extension
  // reads while it loads or builds its views.
  platform::ui::Application::shared().setUserInterfaceLayoutDirection(
      platform::ui::LayoutDirection::RightToLeft);
  auto dialog = open();
  ASSERT_TRUE(dialog->setDuplex(2).ok());
  const auto summary = dialog->summary();
  // Exactly one: zero would mean a centre of its own, two a notification posted or observed twice.
  EXPECT_EQ(summary.get("test.first name")["duplexNotifications"], platform::Value(1));
  EXPECT_EQ(summary.get("test.first name")["rightToLeft"], platform::Value(true));
  // Starts at zero, so the 2 checked below was written by PMGetDuplex and shows that setDuplex
  // stored the mode in the print settings.
  platform::PMDuplexMode mode{};
  ASSERT_EQ(platform::PMGetDuplex(*dialog->host().printSettings(), &mode), platform::kPMNoError);
  EXPECT_EQ(mode, 2u);
}

TEST_F(Host, TheGenericPaneShowsWhatNoPanelListsAndChangesGoThroughTheHost) {
  auto dialog = open();
  auto& pane = dialog->genericPane();
  EXPECT_EQ(pane.viewWithIdentifier("KLVQMediaType"), nullptr);  // a panel lists it
  EXPECT_EQ(pane.viewWithIdentifier("PageSize"), nullptr);       // the dialog's own
  // Pop-ups are found by the PPD keyword as identifier. A null result means no such view or one
  // that is not a pop-up.
  auto* supply = dynamic_cast<platform::ui::PopUpButton*>(pane.viewWithIdentifier("KLVQMediaSupply"));
  ASSERT_NE(supply, nullptr);
  EXPECT_GT(supply->numberOfItems(), 0);
}

// Model 352's PPD with what the queue setup tool adds around the options a
// person chooses: an untitled option of its own (the keyword without its
// prefix as title, choices titled by their numbers), the installable
// options' group, a titled option translated into German and one whose
// German title is long.
suitetest::PPDVariant printerOptionsVariant() {
  suitetest::PPDVariant variant;
  // Entries of lines are keyed by the PPD keyword and hold the rest of the line from the colon on.
  // Setting one to nullopt takes the keyword out, as APrinterWithoutCustomSizesRefusesOne does.
  variant.lines["cupsLanguages"] = ": \"de\"";
  // KLVQISaveMode and KLVQClearCustomMode both have their keyword without the prefix as title.
  // What tells them apart is the choices: "30" is a number, "Off" and "On" are words. The
  // de.Translation lines give an option's German title and the de.KLVQDryingTime lines its
  // choices; KLVQClearCustomMode gets a German title but no German choices.
  variant.append =
      "*OpenGroup: InstallableOptions/Installable Options\n"
      "*OpenUI *KLVQRollFeedUnit/Roll Feed Unit: Boolean\n"
      "*DefaultKLVQRollFeedUnit: False\n"
      "*KLVQRollFeedUnit False/0: \"\"\n"
      "*KLVQRollFeedUnit True/1: \"\"\n"
      "*CloseUI: *KLVQRollFeedUnit\n"
      "*CloseGroup: InstallableOptions\n"
      "*OpenUI *KLVQISaveMode/ISaveMode: PickOne\n"
      "*DefaultKLVQISaveMode: 30\n"
      "*KLVQISaveMode 30/30: \"\"\n"
      "*CloseUI: *KLVQISaveMode\n"
      "*OpenUI *KLVQDryingTime/Drying Time: PickOne\n"
      "*DefaultKLVQDryingTime: 0\n"
      "*KLVQDryingTime 0/Off: \"\"\n"
      "*KLVQDryingTime 1/On: \"\"\n"
      "*CloseUI: *KLVQDryingTime\n"
      "*OpenUI *KLVQClearCustomMode/ClearCustomMode: PickOne\n"
      "*DefaultKLVQClearCustomMode: 0\n"
      "*KLVQClearCustomMode 0/Off: \"\"\n"
      "*KLVQClearCustomMode 1/On: \"\"\n"
      "*CloseUI: *KLVQClearCustomMode\n"
      "*de.Translation KLVQDryingTime/Trocknungszeit: \"\"\n"
      "*de.KLVQDryingTime 0/Aus: \"\"\n"
      "*de.KLVQDryingTime 1/Ein: \"\"\n"
      "*de.Translation KLVQClearCustomMode/Eigene Einstellung der Klarlackschicht: \"\"\n";
  return variant;
}

TEST_F(Host, PrinterOptionsLeaveOutTheToolsOwnOptionsAndShowTitlesWholeInTheUsersLanguage) {
  suitetest::TempRoot root;
  const auto ppd = suitetest::writePPDVariant(root.path(), "352.ppd", "kelvo-klv-l6200.ppd",
                                              printerOptionsVariant());
  // LC_ALL outranks LC_MESSAGES, which outranks LANG. Both must be out of the way for LANG to
  // decide, or the locale of the machine running the tests would choose the language.
  suitetest::ScopedEnvironment noAll("LC_ALL", std::nullopt);
  suitetest::ScopedEnvironment noMessages("LC_MESSAGES", std::nullopt);
  suitetest::ScopedEnvironment german("LANG", "de_DE.UTF-8");
  // Opened after the locale is set, since the titles checked below depend on it.
  auto dialog = open(kInstalled + "Fake.bundle", ppd);
  ASSERT_NE(dialog, nullptr);
  // KLVQMediaType a panel lists; Duplex, PageSize and PageRegion the dialog
  // covers; KLVQTableSwitchInfo and KLVQISaveMode are untitled;
  // KLVQRollFeedUnit is installable. KLVQClearCustomMode keeps its short
  // title but its choices have words: a person's option.
  EXPECT_EQ(dialog->genericPaneKeywords(),
            (std::vector<std::string>{"KLVQMediaSupply", "KLVQPrintQuality", "ColorModel",
                                      "KLVQProfileID", "KLVQDryingTime", "KLVQClearCustomMode"}));

  auto& pane = dialog->genericPane();
  auto* drying = dynamic_cast<platform::ui::PopUpButton*>(pane.viewWithIdentifier("KLVQDryingTime"));
  ASSERT_NE(drying, nullptr);
  // ASSERT, because the items are fetched by index right after.
  ASSERT_EQ(drying->numberOfItems(), 2);
  EXPECT_EQ(drying->itemAtIndex(0)->title(), "Aus");
  EXPECT_EQ(drying->itemAtIndex(1)->title(), "Ein");
  // The item shows the translated "Ein" but carries the PPD's choice "1". Marking needs the
  // latter, which stays the same in any language.
  EXPECT_EQ(drying->itemAtIndex(1)->representedObject().stringValue(), "1");
  // Each title beside its pop-up, whole: the column is as wide as the
  // widest title measured, beyond the 149 points a short title needs.
  std::vector<std::string> titles;
  // Found in a first pass over all the titles, because the second pass compares each view with the
  // widest of them.
  double widest = 0;
  for (const auto& view : pane.subviews()) {
    auto* title = dynamic_cast<platform::ui::TextField*>(view.get());
    if (title == nullptr) continue;
    titles.push_back(title->stringValue());
    widest = std::max(widest, title->intrinsicContentSize().width);
  }
  // The pane adds the colon itself; the PPD's title is "Trocknungszeit".
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Trocknungszeit:"), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Eigene Einstellung der Klarlackschicht:"),
            titles.end());
  // Makes sure the long title really goes beyond the usual width. Otherwise a column of fixed
  // width would pass the checks below.
  EXPECT_GT(widest, 149);
  for (const auto& view : pane.subviews()) {
    if (auto* title = dynamic_cast<platform::ui::TextField*>(view.get())) {
      // Compared with the widest title and not with the view's own text, so that the titles form
      // one column.
      EXPECT_GE(title->frame().size.width, widest) << title->stringValue();
    } else {
      EXPECT_GE(view->frame().origin.x, widest) << view->identifier();  // pop-ups after the titles
      // The wider title column must not push the pop-ups over the right edge of the pane.
      EXPECT_LE(view->frame().origin.x + view->frame().size.width, pane.frame().size.width);
    }
  }
  // Picks by the represented choice, not by the shown title, and then finds the mark in the host's
  // PPD: a choice made in the pane reaches the same place as one made with setOption.
  ASSERT_TRUE(platform::ui::select(*drying, platform::Value("1")));
  EXPECT_EQ(platform::ppd::findMarkedChoice(dialog->host().ppdFile(), "KLVQDryingTime")->choice,
            std::string("1"));
}

TEST_F(Host, WithEveryOptionTakenThereAreNoPrinterOptions) {
  // Every option of a PPD a panel lists, the dialog covers or is the
  // tool's own: nothing is left for the generic pane.
  suitetest::TempRoot root;
  const auto text = suitetest::readTextFile(kFixtures / "kelvo-klv-l6200.ppd");
  std::string kept;
  // Drop the four option blocks whole.
  bool dropping = false;
  // Walks the text line by line, keeping the newline with its line so that kept lines are copied
  // unchanged. For "ab\ncd" the first pass takes "ab\n" and moves to 3; the second finds no
  // newline, takes "cd" and moves to 5, the size, which ends the loop.
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    at = end == std::string::npos ? text.size() : end + 1;
    // The slash after the keyword makes the match exact: without it a longer keyword starting with
    // the same letters would be dropped too.
    for (const char* keyword : {"KLVQMediaSupply", "KLVQPrintQuality", "ColorModel", "KLVQProfileID"})
      if (line.rfind(std::string("*OpenUI *") + keyword + "/", 0) == 0) dropping = true;
    // Tested before dropping is switched off below, so the closing line goes with its block. In
    // the other order a *CloseUI without its *OpenUI would be left in the PPD.
    if (!dropping) kept += line;
    if (dropping && line.rfind("*CloseUI:", 0) == 0) dropping = false;
  }
  const auto ppd = root.path() / "taken.ppd";
  suitetest::writeTextFile(ppd, kept);
  auto dialog = open(kInstalled + "Fake.bundle", ppd);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->genericPaneKeywords().empty());
}

TEST_F(Host, ACustomPaperWithinTheLimitsBecomesThePageFormatAndTheJobsPageSize) {
  auto dialog = open();
  ASSERT_NE(dialog, nullptr);
  // The fixture's custom sizes (CUPS keeps them as floats): 252.28 to 612
  // points wide, 360 to 1916.22 high, hardware margins 8.5 left, 14.17
  // bottom, 8.5 right and top.
  const auto limits = dialog->customPaperLimits();
  ASSERT_TRUE(limits.has_value());
  // Compared as floats: 252.28 stored as a float and widened again is not exactly the double
  // 252.28, so a plain comparison would fail.
  EXPECT_FLOAT_EQ(limits->minWidth, 252.28);
  EXPECT_FLOAT_EQ(limits->maxWidth, 612);
  EXPECT_FLOAT_EQ(limits->minHeight, 360);
  EXPECT_FLOAT_EQ(limits->maxHeight, 1916.22);
  EXPECT_FLOAT_EQ(limits->margins.bottom, 14.17);
  EXPECT_FLOAT_EQ(limits->margins.left, 8.5);

  // 4 x 6 inches at 72 points an inch.
  ASSERT_TRUE(dialog->setCustomPaper(288, 432).ok());
  // The notification is the last thing logged, so it is posted after the rest of the logged work
  // for the change.
  EXPECT_EQ(dialog->callLog().back(), "post PMPageFormatInfoChangedNotification");
  const auto paper = dialog->host().pageFormat()->paper;
  ASSERT_TRUE(paper.has_value());
  // A custom paper has no PPD name; it is known by its size alone, and the job's PageSize is built
  // from that as Custom.288x432.
  EXPECT_TRUE(paper->ppdPaperName.empty());
  EXPECT_EQ(paper->width, 288);
  EXPECT_EQ(paper->height, 432);
  const auto options = dialog->jobOptions();
  EXPECT_NE(std::find(options.begin(), options.end(),
                      std::pair<std::string, std::string>{"PageSize", "Custom.288x432"}),
            options.end());

  // Out of the limits or no number: refused naming the limits, the page
  // format as it was, nothing posted.
  struct Case {
    double width, height;
  };
  // One value past each limit: 216 is under 252.28, 612.5 over 612, 359 under 360 and 2000 over
  // 1916.22. The last two are no usable numbers. NaN compares false with any limit, so a check
  // written as "below the least or above the greatest" would let it through.
  const Case refused[] = {{216, 432}, {612.5, 432}, {288, 359}, {288, 2000},
                          {std::nan(""), 432}, {288, HUGE_VAL}};
  for (const auto& c : refused) {
    // The length of the log before the attempt. That it is the same afterwards shows that a
    // refusal posts nothing.
    const auto log = dialog->callLog().size();
    const auto set = dialog->setCustomPaper(c.width, c.height);
    ASSERT_FALSE(set.ok()) << c.width << " x " << c.height;
    EXPECT_NE(set.message().find("252.28 to 612.00 points wide and 360.00 to 1916.22"),
              std::string::npos)
        << set.message();
    // 288 x 432 is the paper accepted above; none of the refusals may touch it, not even the ones
    // with one good side.
    EXPECT_EQ(dialog->host().pageFormat()->paper->width, 288);
    EXPECT_EQ(dialog->host().pageFormat()->paper->height, 432);
    EXPECT_EQ(dialog->callLog().size(), log);
  }
}

TEST_F(Host, APrinterWithoutCustomSizesRefusesOne) {
  suitetest::TempRoot root;
  suitetest::PPDVariant variant;
  // Takes out all five keywords that describe custom sizes, so that no part of them is left to
  // derive limits from.
  for (const char* keyword : {"CustomPageSize", "ParamCustomPageSize", "MaxMediaWidth",
                              "MaxMediaHeight", "HWMargins"})
    variant.lines[keyword] = std::nullopt;
  const auto ppd =
      suitetest::writePPDVariant(root.path(), "fixed.ppd", "kelvo-klv-l6200.ppd", variant);
  auto dialog = open(kInstalled + "Fake.bundle", ppd);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->customPaperLimits().has_value());
  const auto before = dialog->host().pageFormat()->paper->ppdPaperName;
  // The same size that the unchanged fixture accepts, so the refusal is due to the PPD and not to
  // the size.
  const auto set = dialog->setCustomPaper(288, 432);
  ASSERT_FALSE(set.ok());
  EXPECT_NE(set.message().find("no custom paper"), std::string::npos) << set.message();
  EXPECT_EQ(dialog->host().pageFormat()->paper->ppdPaperName, before);
}

TEST_F(Host, PagesGoAsPageRangesAndBadOnesChangeNothing) {
  auto dialog = open();
  ASSERT_NE(dialog, nullptr);
  // Reads the option from what a job would really get. nullopt means that the option is absent,
  // which is how "all pages" is expressed.
  auto pageRanges = [&]() -> std::optional<std::string> {
    for (const auto& [name, value] : dialog->jobOptions())
      if (name == "page-ranges") return value;
    return std::nullopt;
  };
  EXPECT_EQ(pageRanges(), std::nullopt);  // all pages
  ASSERT_TRUE(dialog->setPageRanges("2-3").ok());
  EXPECT_EQ(pageRanges(), "2-3");
  // Three ways to be wrong: pages count from 1, a range may not run backwards, and letters are no
  // page number. After each the earlier 2-3 must still stand.
  for (const char* bad : {"0", "3-1", "a"}) {
    EXPECT_FALSE(dialog->setPageRanges(bad).ok()) << bad;
    EXPECT_EQ(pageRanges(), "2-3") << bad;
  }
  ASSERT_TRUE(dialog->setPageRanges("").ok());
  // Back to all pages: the option is gone from the job, not sent with some range that covers
  // everything.
  EXPECT_EQ(pageRanges(), std::nullopt);
}

TEST_F(Host, NoDestinationPaperPrintsOnTheDocumentsPaperAgain) {
  auto dialog = open();
  ASSERT_NE(dialog, nullptr);
  auto pageSize = [&] {
    for (const auto& [name, value] : dialog->jobOptions())
      if (name == "PageSize") return value;
    return std::string();
  };
  // Noted before any destination paper is set, so the last check compares with the document's own
  // size and not with a fixed name.
  const std::string document = pageSize();
  ASSERT_TRUE(dialog->setDestinationPaper("na-letter").ok());
  EXPECT_EQ(pageSize(), "na-letter");
  ASSERT_TRUE(dialog->setDestinationPaper("").ok());
  // Taking the destination paper away is announced like a change of it, so that observers can
  // follow.
  EXPECT_EQ(dialog->callLog().back(), "post PMPrintDestinationPaperDidChangeNotification");
  EXPECT_EQ(pageSize(), document);
}

}  // namespace
