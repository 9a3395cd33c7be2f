// The paper sources of a printer with more feeders than model 352 has, on
// a variant of model 352's command tables, through pde-host: which cassette
// the automatic cassette choice takes and the hint naming it, the paper
// allocation default by locale, and the paper-source guides that come up
// when Print is pressed (the cassette checks, automatic selection, the
// postcard, front-tray, no-sideways and long-envelope guides).
#include <gtest/gtest.h>

#include <map>

#include "printercore/settings.h"
#include "suitetest/command_table_variants.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/pde_host_report.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"

// A namespace of its own: a unity batch joins this file with others that
// have helpers of the same names.
namespace paper_source_test {

namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;

const fs::path kModelQueuePPDs = DIALOGPANE_GENERATED_PPD_DIR;

Value numbers(const std::vector<int>& values) {
  Array array;
  for (int v : values) array.emplace_back(v);
  return Value(std::move(array));
}

// A paper source of the tables: its media and paper sizes (the first of
// each the default), and custom-size limits in hundredths of a millimetre
// when it has its own.
struct Source {
  std::vector<int> media;
  std::vector<int> papers;
  int bin;
  std::optional<std::array<int, 4>> limits = std::nullopt;  // max width, max length, min w, min l
};

Value sourceEntry(const Source& s) {
  Dictionary entry{{"Media", numbers(s.media)},
                   {"MediaDefault", Value(s.media.front())},
                   {"PaperSizes", numbers(s.papers)},
                   {"PaperDefault", Value(s.papers.front())},
                   {"Bin", Value(s.bin)}};
  if (s.limits)
    entry.set("CustomSize", Value(Dictionary{{"MaxWidth", Value((*s.limits)[0])},
                                             {"MaxHeight", Value((*s.limits)[1])},
                                             {"MinWidth", Value((*s.limits)[2])},
                                             {"MinHeight", Value((*s.limits)[3])}}));
  return Value(std::move(entry));
}

// Model 352's tables with the feeders the guides are about. Papers: 1 A5,
// 3 A4, 13 Letter, 15 Legal, 20 Post, 51 2L, 52 4x6, 55 5x7; media: 0 plain,
// 50 and 51 photo, 7 postcard (added), 28 envelope.
//   27 rear tray (no Legal here), 28 cassette (A4, Letter, 148), 7 sheet
//   feeder, 31 the automatic cassette of older models, 32 a second
//   cassette (A4, Letter), 36 automatic selection, 39 front tray, 40 the
//   automatic choice
//   between the upper cassette 41 (at most 210 x 297 mm) and the lower one
//   42 (at most 297 x 420 mm), 44 and 46 two envelope feeders (46 takes
//   every sheet paper, 44 all but 5x7), and the paper allocation source
//   3300 (not offered by the queue PPD).
// Model lists: postcard address media {7} (73), lower-source papers only
// the envelopes 46 and 47 (75), the cassette pair {41, 42} (82), Post never
// fed sideways (88). Letter and 5x7 have their data rotated (item 49
// answers 0).
// Without automatic selection (36) the panel shows the cassette hint of
// the automatic cassette choice instead of the plain-paper feeder line.
std::string paperSourceTables(const fs::path& folder, bool automaticSelection) {
  suitetest::TableChanges tables;
  tables.extraSupplies = {7, 31, 32, 39, 40, 44, 46, 3300};
  if (automaticSelection) tables.extraSupplies.push_back(36);
  tables.extraMedia = {7};  // the postcard medium
  tables.modelLists = {{73, {7}}, {75, {46, 47}}, {82, {41, 42}}, {88, {20}}, {104, {0}}};
  tables.edit = [](Value& table) {
    for (Value& item : *table.asDictionary()->find("Items")->asArray()) {
      if (item["Item"].intValue() == 49)
        item.asDictionary()->set(
            "Rules",
            Value(Array{Value(Dictionary{{"When", Value(Dictionary{{"10", numbers({13, 55})}})},
                                         {"Value", Value(0)}}),
                        Value(Dictionary{{"Value", Value(10)}})}));
    }
    Dictionary& sources = *table.asDictionary()->find("Supplies")->asDictionary();
    const std::vector<int> sheets = {3, 1, 13, 15, 20, 51, 52, 55};
    sources.set("27", sourceEntry({{0, 50, 51, 7}, {3, 1, 13, 20, 51, 52, 55}, 1}));
    sources.set("7", sourceEntry({{0, 50, 51}, sheets, 7}));
    sources.set("36", sourceEntry({{0, 50, 51}, sheets, 8}));
    sources.set("31", sourceEntry({{0, 50, 51, 28}, sheets, 15}));
    sources.set("32", sourceEntry({{0, 50, 51, 28}, {3, 13}, 16}));
    sources.set("39", sourceEntry({{0, 50, 51, 7}, {3, 13, 20}, 9}));
    sources.set("40",
                sourceEntry({{0, 50, 51, 7}, {3, 13, 15, 20}, 10, {{29700, 42000, 8900, 12700}}}));
    sources.set("41", sourceEntry({{0, 50, 51, 7}, {3, 20}, 11, {{21000, 29700, 8900, 12700}}}));
    sources.set("42", sourceEntry({{0, 50, 51}, {3, 13, 15}, 12, {{29700, 42000, 8900, 12700}}}));
    sources.set("44", sourceEntry({{0, 28}, {3, 1, 13, 15, 20, 51, 52}, 13}));
    sources.set("46", sourceEntry({{0, 28}, sheets, 14}));
    table.asDictionary()->find("MediaPaperSizes")->asDictionary()->set("7", numbers({20, 3}));
  };
  return suitetest::writeTables(
      folder / (automaticSelection ? "paper-source-tables" : "cassette-pair-tables"), tables);
}

// The queue PPD of model 352 on those tables, with the added feeders and
// the postcard medium among its choices; `more` changes it further.
fs::path paperSourcePPD(const fs::path& folder, const std::string& name,
                        suitetest::PPDVariant more = {}, bool automaticSelection = true) {
  more.lines["KLVQNameTblPath"] = paperSourceTables(folder, automaticSelection);
  more.lines["KLVQMediaSupply 26/Disc Tray"] =
      std::string(
          ": \"\"\n"
          "*KLVQMediaSupply 7/Sheet Feeder: \"\"\n") +
      (automaticSelection ? "*KLVQMediaSupply 36/Automatically Select: \"\"\n" : "") +
      "*KLVQMediaSupply 31/Automatic Cassette: \"\"\n"
      "*KLVQMediaSupply 32/Cassette 2: \"\"\n"
      "*KLVQMediaSupply 39/Front Tray: \"\"\n"
      "*KLVQMediaSupply 40/Cassette (Auto): \"\"\n"
      "*KLVQMediaSupply 44/Envelope Cassette: \"\"\n"
      "*KLVQMediaSupply 46/Envelope Feeder: \"\"";
  more.lines["KLVQMediaType 32/Glossy Disc"] = ": \"\"\n*KLVQMediaType 7/Postcard: \"\"";
  const fs::path ppd = folder / name;
  suitetest::writeTextFile(
      ppd, suitetest::applyPPDVariant(suitetest::readTextFile(kModelQueuePPDs / "352-queue.ppd"),
                                      suitetest::optionsCaptureVariant(more)));
  return ppd;
}

using Modal = suitetest::ReportedModal;
using suitetest::controlLine;
using suitetest::reported;

class PaperSource : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    std::string failure;
    install_ = suitetest::SuiteInstall::stagedForProgram(&failure);
    ASSERT_NE(install_, nullptr) << failure;
    PrivateCupsdTest::SetUp();
    document_ = root_.path() / "document.pdf";
    suitetest::writeTextFile(document_, "%PDF-1.4\n%%EOF\n");
  }

  suitetest::ProcessResult pdeHost(std::vector<std::string> arguments,
                                   const std::map<std::string, std::string>& environment = {}) {
    arguments.insert(arguments.begin(), PDE_HOST_PROGRAM);
    suitetest::ProcessOptions options;
    options.environment.insert(environment.begin(), environment.end());
    options.environment["KELVO_INSTALL_DIR"] = install_->folder().string();
    options.environment["KELVO_ROOT"] = root_.path().string();
    for (const auto& [name, value] : cupsd_->clientEnvironment()) options.environment[name] = value;
    return suitetest::runProcess(arguments, options);
  }

  // Presses Print on the PPD's dialog after the user chose the medium and
  // the paper source on the quality/media panel and the paper (both the
  // page's and the sheet's).
  suitetest::ProcessResult printOn(const fs::path& ppd, int medium, int source,
                                   const std::string& paper, const std::string& answers) {
    return pdeHost({"--ppd", ppd.string(), "--paper", paper, "--destination-paper", paper, "--do",
                    "select mediaTypePopup " + std::to_string(medium), "--do",
                    "select mediaSupplyPopup " + std::to_string(source), "--print", "--answers",
                    answers});
  }

  // Waits for the job the report names; the options the filter received.
  std::map<std::string, std::string> arrivedOptions(const std::string& report,
                                                    const suitetest::OptionsCapture& capture) {
    const std::string job = reported(report, "job");
    if (job.empty()) {
      ADD_FAILURE() << "no job in\n" << report;
      return {};
    }
    auto state = cupsd_->waitForJobState(std::stoi(job), {IPP_JSTATE_COMPLETED});
    EXPECT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
    return capture.options();
  }

  suitetest::SuiteInstall* install_ = nullptr;
  suitetest::TempRoot root_;
  fs::path document_;
};

// The automatic cassette choice (paper source 40): the hint under the
// paper source names the cassette the page goes to, and the job carries
// that cassette for the printer's own side. Dots at 600 dpi, rounded up:
// 21000 -> 4961, 21590 -> 5100, 27940 -> 6600, 29700 -> 7016, 35560 ->
// 8400. The lower cassette (297 mm wide) is not narrower than the upper
// (210 mm), so the upper's length decides first (7016), then its width
// (4961). Another source shows no hint; the job still names the cassette.
TEST_F(PaperSource, TheAutomaticCassetteChoiceNamesTheCassetteThePaperGoesTo) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  ASSERT_TRUE(cupsd_
                  ->addQueue("klv_sources", paperSourcePPD(root_.path(), "sources.ppd", {}, false),
                             "file:///dev/null")
                  .ok());
  struct Case {
    const char* paper;
    int source;
    const char* hint;      // text 41 "Upper Cassette" or 42 "Lower Cassette", or none
    const char* cassette;  // the job's kKLVQUpperOrLowerCassetteGuide
  };
  const Case cases[] = {
      {"A4", 40, "Upper Cassette", "41"},      // 7016 >= 7016, 4961 >= 4961
      {"Letter", 40, "Lower Cassette", "42"},  // 7016 >= 6600, 4961 < 5100
      {"Legal", 40, "Lower Cassette", "42"},   // 7016 < 8400
      {"Letter", 27, "", "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.paper) + " from " + std::to_string(c.source));
    auto shown = pdeHost({"--queue", "klv_sources", "--paper", c.paper, "--destination-paper",
                          c.paper, "--do", "select mediaSupplyPopup " + std::to_string(c.source),
                          "--dump", "controls", "--print", "--submit", document_.string()});
    ASSERT_EQ(shown.exitStatus, 0) << shown.out << shown.err;
    EXPECT_EQ(suitetest::reportedModals(shown.out), std::vector<Modal>{});
    const std::string hint = controlLine(shown.out, " #cassetteFeederText ");
    EXPECT_NE(hint.find(" text=\"" + std::string(c.hint) + "\""), std::string::npos) << shown.out;
    const auto arrived = arrivedOptions(shown.out, *capture);
    ASSERT_EQ(arrived.count("kKLVQUpperOrLowerCassetteGuide"), 1u) << shown.out;
    EXPECT_EQ(arrived.at("kKLVQUpperOrLowerCassetteGuide"), c.cassette);
    EXPECT_EQ(arrived.at("KLVQMediaSupply"), std::to_string(c.source));
  }
}

// A printer with the paper allocation source (3300) on a system before
// 10.7: the first opening of the dialog stores {"Media": the default
// medium 0, "Size": the locale's size} for the printer and later ones keep
// it; each job carries the locale's size of its own session (3, A4, where
// the locale measures in metric units, else 13, Letter; 13 for every
// Canadian locale).
TEST_F(PaperSource, ThePaperAllocationDefaultIsStoredOnceAndEachJobCarriesTheLocalesSize) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  const std::string uri = "file:///dev/null";  // the record is kept under the queue's device
  ASSERT_TRUE(cupsd_->addQueue("klv_alloc", paperSourcePPD(root_.path(), "alloc.ppd"), uri).ok());
  struct Case {
    const char* locale;
    const char* jobSize;
  };
  for (const Case& c : {Case{"de_DE.UTF-8", "3"}, Case{"fr_CA.UTF-8", "13"},
                        Case{"en_US.UTF-8", "13"}, Case{"ja_JP.UTF-8", "3"}}) {
    SCOPED_TRACE(c.locale);
    auto printed = pdeHost({"--queue", "klv_alloc", "--print", "--submit", document_.string()},
                           {{"LC_ALL", c.locale}, {"KELVO_OS_VERSION", "10.6.8"}});
    ASSERT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
    EXPECT_EQ(arrivedOptions(printed.out, *capture).at("KLVQDefSizeWithLocaleAndUnit"), c.jobSize);
    suitetest::ScopedEnvironment root("KELVO_ROOT", root_.path().string());
    const auto stored = VQUtilsCopyPaperAllocationSettingsWithDeviceURI(352, uri.c_str());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->get("Size").intValue(), 3) << "the first opening's size stays";
    EXPECT_EQ(stored->get("Media").intValue(), 0);
  }
}

// Texts of the guides (the messages' English texts).
const std::string kOK = "[OK]";
const std::string kOKCancel = "[OK] [Cancel]";
const std::string kPostcardCare = "Load the postcards one by one when printing many.";  // 86

// Print pressed on model 352's queue PPD over the tables above: each guide
// comes up for the feeder, medium and paper it concerns, in the order of
// the checks, and the job goes on after OK.
TEST_F(PaperSource, EachGuideComesUpForTheFeederMediumAndPaperItConcerns) {
  const fs::path ppd = paperSourcePPD(root_.path(), "guides.ppd");
  const Modal autoSelect{
      // 23; 78 with the name of medium 0 and the paper
      "Automatic selection may feed the paper from another paper source.",
      "The cassette holds Plain Paper that cannot be used with Legal. Load the paper in the rear "
      "tray, or choose a paper size the cassette takes.",
      kOKCancel, true};
  const Modal noSidewaysFromTheFeeder{// 107; 108
                                      "Load this paper size lengthwise in the rear tray.",
                                      "Feeding this paper size sideways may cause paper jams.", kOK,
                                      true, "NoSidewaysSizeGuide"};
  const Modal noSidewaysFromTheCassette{// 109; 108
                                        "Load this paper size lengthwise in the manual feed tray.",
                                        "Feeding this paper size sideways may cause paper jams.",
                                        kOK, true, "NoSidewaysSizeGuide2"};
  auto longEnvelope = [](const std::string& informative, const std::string& picture) {
    return Modal{"Print on long envelopes", informative, kOKCancel, true, picture};  // 200
  };
  auto postcard = [](const std::string& guide, const std::string& picture) {
    // 29, the guide text and 86 (a model before 394).
    return Modal{"Print on postcards", guide + "\n\n" + kPostcardCare, kOKCancel, true, picture};
  };
  struct Case {
    const char* what;
    int medium, source;
    const char* paper;
    std::vector<Modal> guides;
  };
  const Case cases[] = {
      // Automatic selection: the cassette (the rear tray 27, the first
      // cassette source) lacks Legal.
      {"automatic selection, Legal", 0, 36, "Legal", {autoSelect}},
      {"automatic selection, A4", 0, 36, "A4", {}},
      {"automatic selection, photo paper", 50, 36, "Legal", {}},
      // Postcards (medium 7, class 0) in portrait (orientation 1): the feeder
      // kind picks the text and the picture set; suffix 2.
      {"postcard, rear tray (kind 0)",
       7,
       27,
       "Postcard",
       {postcard("Load the postcards in the paper feeder, address side facing up, portrait as "
                 "the picture shows.",  // 81
                 "PostCard2_2")}},
      {"postcard, front tray (kind 1)",
       7,
       39,
       "Postcard",
       {postcard("Load the postcards in the rear tray, address side facing up, portrait as the "
                 "picture shows.",  // 64
                 "PostCard6_2")}},
      {"postcard, automatic cassette (kind 2), then Post is not fed sideways",
       7,
       40,
       "Postcard",
       {postcard("Load the postcards in the cassette, address side facing down, portrait as the "
                 "picture shows.",  // 95
                 "PostCard10_2"),
        noSidewaysFromTheCassette}},
      {"postcard medium on A4", 7, 27, "A4", {}},
      // Special media from the front tray: 72; 73.
      {"photo paper, front tray",
       50,
       39,
       "A4",
       {{"Load the special paper in the front tray",
         "Load one sheet at a time, printable side down, as the picture shows.", kOKCancel, true,
         "facedown_guide"}}},
      {"plain paper, front tray", 0, 39, "A4", {}},
      // Post from the sheet feeder.
      {"Post, sheet feeder", 0, 7, "Postcard", {noSidewaysFromTheFeeder}},
      {"Post, rear tray", 0, 27, "Postcard", {}},
      // Letter, whose data are rotated (as are 5x7's): 202 (sheet feeder, also for the
      // automatic selection 36) or 201 (the envelope cassette 44, also for
      // 46) with the source's name.
      {"Letter, sheet feeder",
       0,
       7,
       "Letter",
       {longEnvelope(
           "Load the envelopes in the Sheet Feeder with the flap facing up, as the picture shows.",
           "EnvPrint_asf")}},
      {"Letter, automatic selection",
       0,
       36,
       "Letter",
       {longEnvelope(
           "Load the envelopes in the Sheet Feeder with the flap facing up, as the picture shows.",
           "EnvPrint_asf")}},
      {"Letter, envelope cassette",
       0,
       44,
       "Letter",
       {longEnvelope("Load the envelopes in the Envelope Cassette with the flap facing down, as "
                     "the picture shows.",
                     "EnvPrint_cassette2")}},
      {"Letter, envelope feeder",
       0,
       46,
       "Letter",
       {longEnvelope("Load the envelopes in the Envelope Cassette with the flap facing down, as "
                     "the picture shows.",
                     "EnvPrint_cassette2")}},
      {"Letter, rear tray", 0, 27, "Letter", {}},
      {"Legal, sheet feeder", 0, 7, "Legal", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto printed = printOn(ppd, c.medium, c.source, c.paper, "1000,1000");
    ASSERT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
    EXPECT_EQ(suitetest::reportedModals(printed.out), c.guides) << printed.out;
    EXPECT_EQ(reported(printed.out, "result"), "printed") << printed.out;
    const auto options = reported(printed.out, "options");
    EXPECT_NE(options.find("KLVQMediaSupply=" + std::to_string(c.source)), std::string::npos)
        << options;
  }
}

// A printer that reports paper-source size errors checks the paper itself
// (no supply check before the guides) and shows the long-envelope guide
// only for a paper the source's own list holds: the envelope cassette 44
// (also for 46) lists Letter but not 5x7, the sheet feeder 7 both.
TEST_F(PaperSource, WithSizeErrorsReportedTheEnvelopeGuideFollowsTheSourcesPapers) {
  suitetest::PPDVariant reportsErrors;
  reportsErrors.lines["KLVQPaperSourceSizeErrSupported"] = ": 1";
  const fs::path ppd = paperSourcePPD(root_.path(), "size-errors.ppd", reportsErrors);
  const Modal fromTheFeeder{"Print on long envelopes",  // 200; 202
                            "Load the envelopes in the Sheet Feeder with the flap facing up, as "
                            "the picture shows.",
                            kOKCancel, true, "EnvPrint_asf"};
  const Modal fromTheCassette{"Print on long envelopes",  // 200; 201
                              "Load the envelopes in the Envelope Cassette with the flap facing "
                              "down, as the picture shows.",
                              kOKCancel, true, "EnvPrint_cassette2"};
  struct Case {
    int source;
    const char* paper;
    std::vector<Modal> guides;
  };
  const Case cases[] = {
      {7, "5x7", {fromTheFeeder}},
      {44, "5x7", {}},
      {46, "5x7", {}},
      {44, "Letter", {fromTheCassette}},
      {46, "Letter", {fromTheCassette}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.paper) + " from " + std::to_string(c.source));
    auto printed = printOn(ppd, 0, c.source, c.paper, "1000");
    ASSERT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
    EXPECT_EQ(suitetest::reportedModals(printed.out), c.guides) << printed.out;
    EXPECT_EQ(reported(printed.out, "result"), "printed") << printed.out;
  }
}

// The same printer as an older model (73, whose model-type texts the data
// hold), which checks the paper against
// the cassette it is fed from before anything else: the rear tray 27 takes
// only A4, B5 and Letter here, the cassette 28 its own papers (A4, Letter,
// 148), the second cassette 32 A4 and Letter. A paper the cassette cannot
// take stops the print with 1; 9 (2; 10 from the second cassette; 9 and 10
// filled with title 13 and the name of source 7), or 3; 4 when the sheet
// feeder 7 does not take the medium either.
TEST_F(PaperSource, AnOlderModelStopsAPaperItsCassetteCannotTake) {
  suitetest::PPDVariant older;
  older.lines["Product"] = ": \"(Kelvo KLV-G1000)\"";
  const fs::path ppd = paperSourcePPD(root_.path(), "older.ppd", older);
  const Modal cassetteSize{"The paper size cannot be fed from the cassette.",  // 1
                           "The Paper Source is set to Sheet Feeder. Load the paper in the sheet "
                           "feeder.",  // 9
                           kOK, false};
  const Modal selectedCassette{"The paper size cannot be fed from the selected cassette.",  // 2
                               "Set the Paper Source to Sheet Feeder before printing.",     // 10
                               kOK, false};
  const Modal cassetteMedium{
      "This media type cannot be fed from the cassette.",                               // 3
      "Load the media in the rear tray and select the rear tray as the paper source.",  // 4
      kOK, false};
  struct Case {
    const char* what;
    int medium, source;
    const char* paper;
    std::vector<Modal> shown;  // none: printed
  };
  const Case cases[] = {
      {"cassette, Legal", 0, 28, "Legal", {cassetteSize}},
      {"cassette, Legal on envelopes", 28, 28, "Legal", {cassetteMedium}},
      {"cassette, A4", 0, 28, "A4", {}},
      {"second cassette, Legal", 0, 32, "Legal", {selectedCassette}},
      {"second cassette, Letter", 0, 32, "Letter", {}},
      // The automatic cassette stands for the first other cassette source,
      // the rear tray, and is checked against that tray's papers.
      {"automatic cassette, Legal", 0, 31, "Legal", {cassetteSize}},
      {"automatic cassette, Post", 0, 31, "Postcard", {}},
      {"rear tray, Post", 0, 27, "Postcard", {cassetteSize}},
      {"rear tray, Letter", 0, 27, "Letter", {}},
      {"sheet feeder, Legal", 0, 7, "Legal", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto printed = printOn(ppd, c.medium, c.source, c.paper, "1000");
    EXPECT_EQ(suitetest::reportedModals(printed.out), c.shown) << printed.out;
    if (c.shown.empty()) {
      EXPECT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
      EXPECT_EQ(reported(printed.out, "result"), "printed") << printed.out;
    } else {
      // Whichever button: the dialog stays open.
      EXPECT_EQ(printed.exitStatus, 1) << printed.out << printed.err;
      EXPECT_EQ(reported(printed.out, "result"),
                "kept open by org.kelvo.vq.print.pde.QualityMediaKind")
          << printed.out;
    }
  }
}

}  // namespace paper_source_test
