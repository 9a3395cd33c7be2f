// The clear coat panel's user-defined area through pde-host, on committed
// sample data: model 352's tables with special ink
// (testing/fixtures/tables/352-clear-coat.plist) behind a queue of a
// private scheduler whose PPD offers the area and both custom modes, and
// the printer's registered forms (testing/fixtures/forms) reaching the
// queue's PPD as a form-list refresh reports them. What the user is told,
// whether Print goes on, and the options the job carries to a filter that
// captures them.
#include <gtest/gtest.h>

#include <optional>

#include "pde_host_fixture.h"
#include "platform/core/plist.h"
#include "printercore/forms.h"
#include "suitetest/command_table_variants.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/pde_host_report.h"
#include "suitetest/ppd_variants.h"

namespace {

namespace fs = std::filesystem;
using dialogpanetest::lineOf;
using dialogpanetest::occurrences;

const fs::path kModel352QueuePPD = fs::path(DIALOGPANE_GENERATED_PPD_DIR) / "352-queue.ppd";
constexpr const char* kQueue = "klv_352";
constexpr const char* kClearCoatPanel = "org.kelvo.vq.print.pde.ClearPrintKind";
constexpr const char* kCommandFilter = "kelvo-test-command-filter";

// The clear-coat options of a model with both custom modes, as the queue
// setup tool writes them (model 352's own PPD has none: its installed
// tables give no special ink).
const char* const kClearCoatOptions =
    "*OpenUI *KLVQClearCoatArea/Clear Coat Area: PickOne\n"
    "*DefaultKLVQClearCoatArea: 1\n"
    "*KLVQClearCoatArea 1/Auto: \"\"\n"
    "*KLVQClearCoatArea 2/Overall: \"\"\n"
    "*KLVQClearCoatArea 3/Custom: \"\"\n"
    "*KLVQClearCoatArea 10/Off: \"\"\n"
    "*CloseUI: *KLVQClearCoatArea\n"
    "*OpenUI *KLVQClearCustomMode/Custom Mode: PickOne\n"
    "*DefaultKLVQClearCustomMode: 1\n"
    "*KLVQClearCustomMode 1/Print with Form: \"\"\n"
    "*KLVQClearCustomMode 2/Register Form: \"\"\n"
    "*CloseUI: *KLVQClearCustomMode\n";

// The first `count` of the thirty forms registered on the printer (the
// model's forms file, identifier -> record).
platform::Dictionary registeredForms(std::size_t count) {
  auto read = platform::readPropertyListFile(suitetest::sourceRoot() /
                                             "testing/fixtures/forms/thirty-forms.plist");
  EXPECT_TRUE(read.ok()) << read.message();
  platform::Dictionary forms;
  if (!read.ok() || read->asDictionary() == nullptr) return forms;
  for (const std::string& id : read->asDictionary()->keys()) {
    if (forms.size() == count) break;
    forms.set(id, *read->asDictionary()->find(id));
  }
  return forms;
}

// The messages of the modals pde-host's Print report lists, in the order
// they came up (those of the acts before Print included).
std::vector<std::string> shownMessages(const std::string& report) {
  std::vector<std::string> messages;
  for (const auto& modal : suitetest::reportedModals(report)) messages.push_back(modal.message);
  return messages;
}

// The informative text of the modal whose message is `message`.
std::string informativeOf(const std::string& report, const std::string& message) {
  for (const auto& modal : suitetest::reportedModals(report))
    if (modal.message == message) return modal.informative;
  return {};
}

class PdeHostClearCoat : public dialogpanetest::PdeHostTest {
 protected:
  void SetUp() override {
    PdeHostTest::SetUp();
    auto capture = suitetest::OptionsCapture::install(*cupsd_);
    ASSERT_TRUE(capture.ok()) << capture.message();
    capture_.emplace(std::move(capture).value());
    ASSERT_TRUE(cupsd_->installFilter(KELVO_TEST_COMMAND_FILTER, kCommandFilter).ok());
    ASSERT_NO_FATAL_FAILURE(addQueue(suitetest::tableVariant("352-clear-coat"), "tables"));
    document_ = root_.path() / "document.pdf";
    suitetest::writeTextFile(document_, "%PDF-1.4\n%%EOF\n");
  }

  // The queue (added or replaced) on 352's queue PPD with the clear-coat
  // options, its command tables changed as `tables` says (written into
  // the folder `name` of the test's root).
  void addQueue(const suitetest::TableChanges& tables, const std::string& name) {
    suitetest::PPDVariant variant;
    variant.lines["KLVQNameTblPath"] = suitetest::writeTables(root_.path() / name, tables);
    variant.append = std::string(kClearCoatOptions) +
                     "*cupsFilter2: \"application/vnd.cups-command " +
                     "application/vnd.kelvo-command 0 " + kCommandFilter + "\"\n";
    const auto ppd = root_.path() / "352.ppd";
    suitetest::writeTextFile(ppd,
                             suitetest::applyPPDVariant(suitetest::readTextFile(kModel352QueuePPD),
                                                        suitetest::optionsCaptureVariant(variant)));
    ASSERT_TRUE(cupsd_->addQueue(kQueue, ppd, "file:///dev/null").ok());
  }

  // The printer's forms reach the queue's PPD as a form-list refresh job
  // reports them: the filter's update lines, which the scheduler writes
  // into the PPD.
  void registerForms(const platform::Dictionary& forms) {
    const printercore::FormListLines lines = printercore::formatFormListLines(forms);
    ASSERT_EQ(lines.status, 0);
    auto job = cupsd_->submitCommandJob(kQueue, lines.lines, "Update Form List");
    ASSERT_TRUE(job.ok()) << job.message();
    auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
    ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  }

  // pde-host on the queue with the clear coat panel in front and the
  // medium set, then `more`.
  suitetest::ProcessResult onClearCoatPanel(int medium, std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--queue", kQueue,
                                          "--set",   "KLVQMediaType=" + std::to_string(medium),
                                          "--panel", kClearCoatPanel};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return pdeHost(arguments);
  }

  std::optional<suitetest::OptionsCapture> capture_;
  fs::path document_;
};

TEST_F(PdeHostClearCoat, TheUserDefinedAreaOnAMediumCoatedByDefault) {
  const std::vector<std::string> chooseArea3 = {
      "--queue", kQueue,          "--set", "KLVQMediaType=28",
      "--panel", kClearCoatPanel, "--do",  "select clearCoatAreaPopup 3"};
  auto choosingArea3With = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = chooseArea3;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  auto firstLine = [](const std::string& text) { return text.substr(0, text.find('\n')); };

  // On a medium without the clear coat by default the validation refuses
  // the user-defined area: message 54, and the area falls back to 1 with
  // the clear ink off.
  auto plain =
      pdeHost({"--queue", kQueue, "--set", "KLVQMediaType=0", "--panel", kClearCoatPanel, "--do",
               "select clearCoatAreaPopup 3", "--answers", "1000", "--dump", "options,modals"});
  ASSERT_EQ(plain.exitStatus, 0) << plain.out << plain.err;
  EXPECT_NE(plain.out.find("Plain Paper cannot be printed with the clear coat area Custom."),
            std::string::npos)
      << plain.out;
  const auto refused = suitetest::parseOptionsLine(firstLine(plain.out));
  EXPECT_EQ(refused.at("KLVQClearCoatArea"), "1");
  EXPECT_EQ(refused.at("KLVQClearInkMode"), "0");

  // On medium 28 the area stays. Custom mode 1 (the default) prints with a
  // registered form, and the printer has none: Print is refused (message
  // 40) and the dialog stays open. (The first answer is the envelope
  // warning of the print-time checks on medium 28.)
  auto noForm = pdeHost(choosingArea3With(
      {"--answers", "1000,1000", "--dump", "options,controls,summary", "--print"}));
  EXPECT_EQ(noForm.exitStatus, 1) << noForm.out << noForm.err;
  const auto kept = suitetest::parseOptionsLine(firstLine(noForm.out));
  EXPECT_EQ(kept.at("KLVQClearCoatArea"), "3");
  EXPECT_EQ(kept.at("KLVQClearCustomMode"), "1");
  EXPECT_EQ(kept.at("KLVQClearInkMode"), "4");  // a form's identifier goes with the job
  EXPECT_NE(lineOf(noForm.out, "View #clearPrintView ").find("frame=[0,0,500,280]"),
            std::string::npos)
      << noForm.out;
  EXPECT_EQ(lineOf(noForm.out, "Matrix #userRadiobutton ").find("hidden=true"), std::string::npos)
      << noForm.out;
  EXPECT_NE(noForm.out.find("Custom: Print with Form"), std::string::npos) << noForm.out;
  EXPECT_EQ(informativeOf(noForm.out, "There are no registered forms."),
            "Register a form first: choose the registering mode, type a form name and print.")
      << noForm.out;
  EXPECT_NE(noForm.out.find("result: kept open by org.kelvo.vq.print.pde.ClearPrintKind"),
            std::string::npos)
      << noForm.out;

  // Custom mode 2 registers a new form under the typed name; a name of
  // spaces alone is empty and refused (message 44).
  auto blankName =
      pdeHost(choosingArea3With({"--do", "select userRadiobutton 2", "--do",
                                 "type formNameField    ", "--answers", "1000,1000", "--print"}));
  EXPECT_EQ(blankName.exitStatus, 1) << blankName.out << blankName.err;
  EXPECT_EQ(informativeOf(blankName.out, "This form name cannot be used."),
            "Type a form name that is not empty and that no registered form uses.")
      << blankName.out;

  // A name: the job carries it and clear-ink mode 3.
  auto registering = pdeHost(
      choosingArea3With({"--do", "select userRadiobutton 2", "--do", "type formNameField Label",
                         "--answers", "1000", "--print", "--submit", document_.string()}));
  ASSERT_EQ(registering.exitStatus, 0) << registering.out << registering.err;
  ASSERT_TRUE(submittedJobCompleted(registering.out));
  const auto arrived = capture_->options();
  EXPECT_EQ(arrived.at("KLVQMediaType"), "28");
  EXPECT_EQ(arrived.at("KLVQClearCoatArea"), "3");
  EXPECT_EQ(arrived.at("KLVQClearCustomMode"), "2");
  EXPECT_EQ(arrived.at("KLVQClearInkMode"), "3");
  EXPECT_EQ(arrived.at("KLVQClearFormName"), "Label");
}

// Printing with the user-defined area on medium 28 (the clear coat by
// default) against the forms registered on the printer: custom mode 1
// prints with the form chosen in the list, custom mode 2 registers a new
// one. A refused Print keeps the dialog open with the message and its
// informative text; a job carries the form's identifier with clear-ink
// mode 4, or the new name with mode 3.
TEST_F(PdeHostClearCoat, TheRegisteredFormsDecideWhatPrintDoes) {
  constexpr char kModeTwo[] = "select userRadiobutton 2";
  struct Case {
    const char* what;
    std::size_t forms;  // the first of the thirty registered forms
    std::vector<const char*> acts;
    const char* message;                         // the refusal, or nullptr when the job goes
    const char* informative;                     // its informative text
    std::map<std::string, std::string> carried;  // by the job that goes
  };
  const Case cases[] = {
      {"mode 1, forms but none chosen",
       3,
       {},
       "No form is selected.",
       "Select the form to print with in the list.",
       {}},
      {"mode 1, the second row chosen",
       3,
       {"select formTableView 1"},
       nullptr,
       nullptr,
       // The rows stand by name: "Form 02" is the second.
       {{"KLVQClearCustomMode", "1"},
        {"KLVQClearInkMode", "4"},
        {"KLVQClearFormID", "00000000-0000-4000-8000-000000000002"}}},
      {"mode 2, the name of a registered form",
       29,
       {kModeTwo, "type formNameField Form 29"},
       "This form name cannot be used.",
       "Type a form name that is not empty and that no registered form uses.",
       {}},
      {"mode 2, a new name beside 29 forms",
       29,
       {kModeTwo, "type formNameField Poster"},
       nullptr,
       nullptr,
       {{"KLVQClearCustomMode", "2"}, {"KLVQClearInkMode", "3"}, {"KLVQClearFormName", "Poster"}}},
      {"mode 2, a new name beside 30 forms",
       30,
       {kModeTwo, "type formNameField Poster"},
       "No more forms can be registered.",
       "Up to 30 forms can be registered. Delete the forms you no longer need, then register "
       "again.",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(registerForms(registeredForms(c.forms)));
    std::vector<std::string> arguments = {"--do", "select clearCoatAreaPopup 3"};
    for (const char* act : c.acts) arguments.insert(arguments.end(), {"--do", act});
    arguments.insert(arguments.end(),
                     {"--answers", "1000,1000,1000", "--print", "--submit", document_.string()});
    const auto printed = onClearCoatPanel(28, arguments);
    const auto messages = shownMessages(printed.out);
    if (c.message != nullptr) {
      EXPECT_EQ(printed.exitStatus, 1) << printed.out << printed.err;
      ASSERT_FALSE(messages.empty()) << printed.out;
      EXPECT_EQ(messages.back(), c.message) << printed.out;
      EXPECT_EQ(informativeOf(printed.out, c.message), c.informative) << printed.out;
      EXPECT_NE(printed.out.find("result: kept open by org.kelvo.vq.print.pde.ClearPrintKind"),
                std::string::npos)
          << printed.out;
      continue;
    }
    ASSERT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
    ASSERT_TRUE(submittedJobCompleted(printed.out));
    const auto arrived = capture_->options();
    EXPECT_EQ(arrived.at("KLVQClearCoatArea"), "3");
    for (const auto& [option, value] : c.carried) EXPECT_EQ(arrived.at(option), value) << option;
  }
}

// On medium 50 the user-defined area needs print quality 15, and the
// medium's default is 10: choosing the area asks (message 56, informative
// 57). OK raises the quality through the print mode whose quality is 15
// (the model's three-mode qualities are 5, 10, 15: mode 3) and keeps the
// area; Cancel puts the previous area back (1, clear ink off: the
// medium's clear-coat default at quality 10 is 0). Area 2 asks nothing.
TEST_F(PdeHostClearCoat, TheQualityTheUserDefinedAreaNeedsIsRaisedOrTheAreaGoesBack) {
  struct Case {
    const char* what;
    const char* area;
    const char* answer;  // to the question, when asked
    bool asked;
    std::map<std::string, std::string> options;
  };
  const Case cases[] = {
      {"area 3, OK",
       "3",
       "1000",
       true,
       {{"KLVQClearCoatArea", "3"}, {"KLVQPrintMode2", "3"}, {"KLVQPrintQuality", "15"}}},
      {"area 3, Cancel",
       "3",
       "1001",
       true,
       {{"KLVQClearCoatArea", "1"},
        {"KLVQClearInkMode", "0"},
        {"KLVQPrintMode2", "2"},
        {"KLVQPrintQuality", "10"}}},
      {"area 2",
       "2",
       "1000",
       false,
       {{"KLVQClearCoatArea", "1"},
        {"KLVQClearInkMode", "0"},
        {"KLVQPrintMode2", "2"},
        {"KLVQPrintQuality", "10"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shown =
        onClearCoatPanel(50, {"--do", std::string("select clearCoatAreaPopup ") + c.area,
                              "--answers", c.answer, "--dump", "options,modals"});
    // The modals dump (JSON): the question, its informative text and its
    // buttons.
    const std::string question = "The print quality does not allow the custom clear coat area.";
    const std::string asked =
        "\"message\":\"" + question +
        "\",\"informative\":\"Click OK to raise the print quality, or Cancel to keep the "
        "previous clear coat area.\",\"buttons\":[\"OK\",\"Cancel\"]";
    EXPECT_EQ(occurrences(shown.out, "\"message\":\"" + question), c.asked ? 1u : 0u) << shown.out;
    if (c.asked) {
      EXPECT_EQ(occurrences(shown.out, asked), 1u) << shown.out;
    }
    const auto options = suitetest::parseOptionsLine(shown.out.substr(0, shown.out.find('\n')));
    for (const auto& [option, value] : c.options) EXPECT_EQ(options.at(option), value) << option;
  }
}

// A change on the quality/media panel after the user-defined area was
// chosen. On medium 50 the area needs quality 15; on plain paper (0) no
// quality allows it. When the change would cost the area in custom mode 2
// the panel asks (message 51 after a media change, 52 after a print-mode
// or print-quality change, informative 53 for each): OK keeps the change
// and the validation turns the area off (1, clear ink 0); Cancel undoes
// the whole change. Where the panel can raise the quality instead (after a
// media change, or in print mode 5) it does so without a question; custom
// mode 1 loses the area on a print-mode change without one.
TEST_F(PdeHostClearCoat, AQualityMediaChangeRaisesTheQualityOrAsksBeforeTheAreaIsLost) {
  constexpr char kShowQualityMedia[] = "show org.kelvo.vq.print.pde.QualityMediaKind";
  const std::string mediaQuestion =
      "The chosen media type does not allow the custom clear coat area.";
  const std::string qualityQuestion =
      "The chosen print quality does not allow the custom clear coat area.";
  struct Case {
    const char* what;
    int medium;                     // when the area is chosen
    std::vector<const char*> acts;  // after the area 3 is chosen
    const char* answers;
    const std::string* question;  // asked, or nullptr
    std::map<std::string, std::string> options;
  };
  const Case cases[] = {
      {"media 28 -> 50: the quality is raised through print mode 3",
       28,
       {kShowQualityMedia, "select mediaTypePopup 50"},
       "1000",
       nullptr,
       {{"KLVQMediaType", "50"},
        {"KLVQClearCoatArea", "3"},
        {"KLVQPrintMode2", "3"},
        {"KLVQPrintQuality", "15"}}},
      {"media 28 -> 0 in custom mode 2, OK: the area goes",
       28,
       {"select userRadiobutton 2", kShowQualityMedia, "select mediaTypePopup 0"},
       "1000",
       &mediaQuestion,
       {{"KLVQMediaType", "0"}, {"KLVQClearCoatArea", "1"}, {"KLVQClearInkMode", "0"}}},
      {"media 28 -> 0 in custom mode 2, Cancel: the medium comes back",
       28,
       {"select userRadiobutton 2", kShowQualityMedia, "select mediaTypePopup 0"},
       "1001",
       &mediaQuestion,
       {{"KLVQMediaType", "28"}, {"KLVQClearCoatArea", "3"}, {"KLVQClearCustomMode", "2"}}},
      {"print mode 3 -> 2 in custom mode 2, Cancel: mode and quality come back",
       50,
       {"select userRadiobutton 2", kShowQualityMedia, "select printModePopupButton 2"},
       "1000,1001",
       &qualityQuestion,
       {{"KLVQPrintMode2", "3"},
        {"KLVQPrintQuality", "15"},
        {"KLVQClearCoatArea", "3"},
        {"KLVQClearCustomMode", "2"}}},
      // Print mode 5 shows the quality slider at its stored position 4
      // (quality 5), which the area does not allow: the custom mode raises
      // it to 15 (position 2) without a question. Then the slider to
      // position 3 (quality 10) asks.
      {"print mode 5, then the slider to quality 10 in custom mode 2, Cancel",
       50,
       {"select userRadiobutton 2", kShowQualityMedia, "select printModePopupButton 5",
        "select printQualitySlider 3"},
       "1000,1001",
       &qualityQuestion,
       {{"KLVQPrintMode2", "5"},
        {"KLVQPrintQuality", "15"},
        {"KLVQPQualitySlider", "2"},
        {"KLVQClearCoatArea", "3"}}},
      {"print mode 5, then the slider to quality 10 in custom mode 2, OK",
       50,
       {"select userRadiobutton 2", kShowQualityMedia, "select printModePopupButton 5",
        "select printQualitySlider 3"},
       "1000,1000",
       &qualityQuestion,
       {{"KLVQPrintMode2", "5"},
        {"KLVQPrintQuality", "10"},
        {"KLVQPQualitySlider", "3"},
        {"KLVQClearCoatArea", "1"},
        {"KLVQClearInkMode", "0"}}},
      {"print mode 3 -> 2 in custom mode 1: the area goes without a question",
       50,
       {kShowQualityMedia, "select printModePopupButton 2"},
       "1000",
       nullptr,
       {{"KLVQPrintMode2", "2"},
        {"KLVQPrintQuality", "10"},
        {"KLVQClearCoatArea", "1"},
        {"KLVQClearInkMode", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = {"--do", "select clearCoatAreaPopup 3"};
    for (const char* act : c.acts) arguments.insert(arguments.end(), {"--do", act});
    arguments.insert(arguments.end(), {"--answers", c.answers, "--dump", "options,modals"});
    const auto shown = onClearCoatPanel(c.medium, arguments);
    EXPECT_EQ(shown.exitStatus, 0) << shown.out << shown.err;
    for (const std::string* question : {&mediaQuestion, &qualityQuestion}) {
      const std::string asked = "\"message\":\"" + *question +
                                "\",\"informative\":\"Click OK to keep the change and turn the "
                                "custom clear coat area off, or Cancel to undo the change.\","
                                "\"buttons\":[\"OK\",\"Cancel\"]";
      EXPECT_EQ(occurrences(shown.out, "\"message\":\"" + *question),
                question == c.question ? 1u : 0u)
          << shown.out;
      if (question == c.question) {
        EXPECT_EQ(occurrences(shown.out, asked), 1u) << shown.out;
      }
    }
    const auto options = suitetest::parseOptionsLine(shown.out.substr(0, shown.out.find('\n')));
    for (const auto& [option, value] : c.options) EXPECT_EQ(options.at(option), value) << option;
  }
}

// Print with the user-defined area on medium 28. Printing with a form runs
// the quality/media panel's print-time checks, whose envelope warning
// comes up for the medium; registering a form stands them aside: no
// warning, and the job goes with the new form's name.
TEST_F(PdeHostClearCoat, RegisteringAFormPrintsWithoutThePrintTimeChecks) {
  // A4 (3) also a paper of the lower source, so that the envelope warning
  // has cause to come up for the A4 job.
  auto tables = suitetest::tableVariant("352-clear-coat");
  tables.modelLists[75] = {3};
  ASSERT_NO_FATAL_FAILURE(addQueue(tables, "tables-a4-below"));
  ASSERT_NO_FATAL_FAILURE(registerForms(registeredForms(3)));
  const std::string envelopeWarning = "Load the envelopes in the lower paper source.";
  struct Case {
    const char* what;
    std::vector<const char*> acts;
    std::vector<std::string> shown;  // the modals' messages, in order
    std::map<std::string, std::string> carried;
  };
  const Case cases[] = {
      {"custom mode 1, the first form",
       {"select formTableView 0"},
       {envelopeWarning},
       {{"KLVQClearCustomMode", "1"},
        {"KLVQClearInkMode", "4"},
        {"KLVQClearFormID", "00000000-0000-4000-8000-000000000001"}}},
      {"custom mode 2, a new form",
       {"select userRadiobutton 2", "type formNameField Poster"},
       {},
       {{"KLVQClearCustomMode", "2"}, {"KLVQClearInkMode", "3"}, {"KLVQClearFormName", "Poster"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = {"--do", "select clearCoatAreaPopup 3"};
    for (const char* act : c.acts) arguments.insert(arguments.end(), {"--do", act});
    arguments.insert(arguments.end(),
                     {"--answers", "1000,1000", "--print", "--submit", document_.string()});
    const auto printed = onClearCoatPanel(28, arguments);
    ASSERT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
    EXPECT_EQ(shownMessages(printed.out), c.shown) << printed.out;
    ASSERT_TRUE(submittedJobCompleted(printed.out));
    const auto arrived = capture_->options();
    EXPECT_EQ(arrived.at("KLVQClearCoatArea"), "3");
    for (const auto& [option, value] : c.carried) EXPECT_EQ(arrived.at(option), value) << option;
  }
}

}  // namespace
