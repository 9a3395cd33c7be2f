// pde-host with the installed Dialogpane.bundle (the build installed into a
// folder of its own): a bare PPD needs no scheduler; a queue of a private
// scheduler whose filter captures its options shows that the options the
// dialog gives, after a change and the panel's validation, reach the filter
// exactly and mark without conflict on the scheduler's PPD.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "pde_host_fixture.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/job_submission.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/process.h"

namespace {

const std::filesystem::path kFixtures = DIALOGPANE_FIXTURE_PPD_DIR;
const std::filesystem::path kGeneratedPPDs = DIALOGPANE_GENERATED_PPD_DIR;

using dialogpanetest::lineOf;
using dialogpanetest::occurrences;

// The represented objects of the enabled items of the pop-up whose line in a
// controls dump starts with `head`.
std::set<int> enabledItemsOf(const std::string& dump, const std::string& head) {
  std::set<int> values;
  const std::size_t at = dump.find(head);
  if (at == std::string::npos) return values;
  std::istringstream lines(dump.substr(dump.find('\n', at) + 1));
  std::string line;
  const std::string object = "representedObject=";
  while (std::getline(lines, line) && line.find("- \"") != std::string::npos) {
    const std::size_t value = line.find(object);
    if (value != std::string::npos && line.find("enabled=true") != std::string::npos)
      values.insert(std::stoi(line.substr(value + object.size())));
  }
  return values;
}

class PdeHost : public dialogpanetest::PdeHostTest {};

TEST_F(PdeHost, LoadsTheInstalledBundleForABarePPDAndRefusesWhatItMust) {
  const std::string ppd = (kFixtures / "kelvo-klv-s1000-pro.ppd").string();
  auto shown = pdeHost({"--ppd", ppd, "--dump", "summary,controls"});
  ASSERT_EQ(shown.exitStatus, 0) << shown.err;
  EXPECT_NE(shown.out.find("Quality & Media:\n  Media Type: Plain Paper"), std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("PopUpButton #mediaTypePopup"), std::string::npos);
  EXPECT_NE(shown.out.find("- \"Photo Paper\""), std::string::npos);  // the grouped menu

  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
    const char* named;  // what standard error names
  };
  const Case cases[] = {
      {{"--ppd", ppd, "--extension", "/etc/Dialogpane.bundle"}, 3, "/etc/Dialogpane.bundle"},
      {{"--ppd", ppd, "--extension", "/Library/Printers/Kelvo/QKPrinter/PDEs/Missing.bundle"},
       3,
       "Missing.bundle"},
      {{"--queue", "no_such_queue"}, 3, "no_such_queue"},
      {{"--ppd", ppd, "--do", "click noSuchControl"}, 2, "noSuchControl"},
      {{"--ppd", ppd, "--do", "select mediaTypePopup 4711"}, 2, "4711"},
      {{"--ppd", ppd, "--set", "KLVQMediaType"}, 2, "KLVQMediaType"},
      {{"--ppd", ppd, "--bogus"}, 2, "--bogus"},
      // A change the dialog refuses ends the run with status 5, and Print is
      // not pressed for other settings than those asked for.
      {{"--ppd", ppd, "--set", "KLVQMediaType=4711", "--dump", "options"}, 5, "KLVQMediaType=4711"},
      {{"--ppd", ppd, "--paper", "NoSuchPaper", "--print"}, 5, "NoSuchPaper"},
      {{"--ppd", ppd, "--destination-paper", "NoSuchSheet", "--print"}, 5, "NoSuchSheet"},
  };
  for (const auto& c : cases) {
    auto result = pdeHost(c.arguments);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.arguments.back() << "\n" << result.err;
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("result:"), std::string::npos) << result.out;
  }
  // The refused change changed nothing.
  auto refused = pdeHost({"--ppd", ppd, "--set", "KLVQMediaType=4711", "--dump", "options"});
  EXPECT_EQ(suitetest::parseOptionsLine(refused.out)["KLVQMediaType"], "0");
}

TEST_F(PdeHost, AMediaChangeReachesTheFilterAndMarksWithoutConflict) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  const suitetest::PPDVariant captured = suitetest::optionsCaptureVariant();
  const auto ppd =
      suitetest::writePPDVariant(root_.path(), "611.ppd", "kelvo-klv-s1000-pro.ppd", captured);
  ASSERT_TRUE(cupsd_->addQueue("klv_s1000", ppd, "file:///dev/null").ok());

  auto before = pdeHost({"--queue", "klv_s1000", "--dump", "options,summary"});
  ASSERT_EQ(before.exitStatus, 0) << before.err;
  EXPECT_NE(before.out.find("Media Type: Plain Paper"), std::string::npos) << before.out;
  auto after = pdeHost(
      {"--queue", "klv_s1000", "--set", "KLVQMediaType=50", "--dump", "options,summary,controls"});
  ASSERT_EQ(after.exitStatus, 0) << after.err;
  EXPECT_NE(after.out.find("Media Type: Sample Glossy Roll"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("title=\"Sample Glossy Roll\""), std::string::npos);

  const std::string line = after.out.substr(0, after.out.find('\n'));
  const auto options = suitetest::parseOptionsLine(line);
  ASSERT_EQ(options.at("KLVQMediaType"), "50");
  platform::PrintSettings settings;
  for (const auto& [name, value] : options)
    if (name != "PageSize" && name != "orientation-requested")
      settings.setValue(name, platform::Value(value));
  platform::PageFormat pageFormat;
  pageFormat.paper =
      platform::PMPaper{"iso-a4", "iso-a4", "A4", 595.28, 841.89, PMRect{0, 0, 0, 0}};
  const auto document = root_.path() / "document.pdf";
  suitetest::writeTextFile(document, "%PDF-1.4\n%%EOF\n");
  auto job =
      platform::PMPrinterSubmitJob("klv_s1000", settings, &pageFormat, document, "application/pdf");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  const auto arrived = capture->options();
  for (const auto& [name, value] : options) {
    if (name == "PageSize" || name == "orientation-requested") continue;
    ASSERT_EQ(arrived.count(name), 1u) << name;
    EXPECT_EQ(arrived.at(name), value) << name;
  }
  // The scheduler's PPD takes every option without a conflict.
  platform::ppd::File stored = platform::ppd::open(cupsd_->storedPpdPath("klv_s1000").c_str());
  ASSERT_NE(stored, nullptr);
  platform::ppd::markDefaults(stored.get());
  cups_option_t* marks = nullptr;
  int count = 0;
  for (const auto& [name, value] : arrived)
    count = cupsAddOption(name.c_str(), value.c_str(), count, &marks);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  cupsMarkOptions(stored.get(), count, marks);
#pragma GCC diagnostic pop
  cupsFreeOptions(count, marks);
  EXPECT_EQ(platform::ppd::conflicts(stored.get()), 0);
  ppd_choice_t* media = platform::ppd::findMarkedChoice(stored.get(), "KLVQMediaType");
  ASSERT_NE(media, nullptr);
  EXPECT_STREQ(media->choice, "50");
}

// The colour, borderless and fluorescent spot colour panels driven through
// pde-host on queues of the generated sample PPDs: a slider moved in the
// colour panel reaches the job's options and, printed, the queue's filter.
TEST_F(PdeHost, TheColourAndLayoutPanelsDriveTheJob) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  const suitetest::PPDVariant captured = suitetest::optionsCaptureVariant();
  for (const char* model : {"611", "352"}) {
    const auto ppd = root_.path() / (std::string(model) + ".ppd");
    suitetest::writeTextFile(
        ppd, suitetest::applyPPDVariant(
                 suitetest::readTextFile(kGeneratedPPDs / (std::string(model) + "-queue.ppd")),
                 captured));
    ASSERT_TRUE(cupsd_->addQueue(std::string("klv_") + model, ppd, "file:///dev/null").ok());
  }

  auto colour = pdeHost({"--queue", "klv_611", "--panel", "org.kelvo.vq.print.pde.ColorOptionKind",
                         "--do", "select cyanSlider 12.2", "--do", "type magentaNumField 75",
                         "--dump", "options,summary,controls"});
  ASSERT_EQ(colour.exitStatus, 0) << colour.err;
  const auto options = suitetest::parseOptionsLine(colour.out.substr(0, colour.out.find('\n')));
  EXPECT_EQ(options.at("KLVQBalanceC"), "13");  // 12.2 rounds up
  EXPECT_EQ(options.at("KLVQBalanceM"), "50");  // typed 75, clamped
  EXPECT_NE(colour.out.find("Cyan Balance: 13\n"), std::string::npos) << colour.out;
  EXPECT_NE(colour.out.find("ZEPPreviewType02 #preview"), std::string::npos) << colour.out;

  auto spot =
      pdeHost({"--queue", "klv_611", "--panel", "org.kelvo.vq.print.pde.FluorescenceSpotKind",
               "--dump", "controls,summary"});
  ASSERT_EQ(spot.exitStatus, 0) << spot.err;
  // Not in effect (the default print purpose): every check box disabled.
  const std::string box = lineOf(spot.out, "Button #fSFF00FFCheckbox ");
  EXPECT_NE(box.find("enabled=false"), std::string::npos) << box;
  EXPECT_NE(spot.out.find("Fluorescent Spot Colors"), std::string::npos) << spot.out;

  auto borderless =
      pdeHost({"--queue", "klv_352", "--panel", "org.kelvo.vq.print.pde.BorderlessPrintKind",
               "--dump", "controls,summary"});
  ASSERT_EQ(borderless.exitStatus, 0) << borderless.err;
  EXPECT_NE(lineOf(borderless.out, "Slider #amountOfExtensionSlider ").find("enabled=false"),
            std::string::npos)
      << borderless.out;

  // Print through the host: the filter receives the balances.
  const auto document = root_.path() / "document.pdf";
  suitetest::writeTextFile(document, "%PDF-1.4\n%%EOF\n");
  auto printed = pdeHost({"--queue", "klv_611", "--panel", "org.kelvo.vq.print.pde.ColorOptionKind",
                          "--do", "select cyanSlider 12.2", "--do", "type magentaNumField 75",
                          "--print", "--submit", document.string()});
  ASSERT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
  const std::string jobLine = lineOf(printed.out, "job: ");
  ASSERT_FALSE(jobLine.empty()) << printed.out;
  auto state = cupsd_->waitForJobState(std::stoi(jobLine.substr(5)), {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  const auto arrived = capture->options();
  EXPECT_EQ(arrived.at("KLVQBalanceC"), "13");
  EXPECT_EQ(arrived.at("KLVQBalanceM"), "50");
}

// Model 650 (image-processing type 2 with the newer brightness) gets the
// colour panel's "ColorOptionB5" layout: colour mode, the balances,
// contrast, the brightness slider, the monochrome picker and the sample
// pop-up, with the type 12 preview and without the intensity row or the
// gamma pop-up. Its brightness slider dragged to 10.2 gives 11 (slider
// values round up), which reaches the queue's filter.
TEST_F(PdeHost, Model650sColourPanelIsTheNewerLayoutAndItsBrightnessReachesTheFilter) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  const auto ppd = root_.path() / "650.ppd";
  suitetest::writeTextFile(
      ppd, suitetest::applyPPDVariant(suitetest::readTextFile(kGeneratedPPDs / "650-queue.ppd"),
                                      suitetest::optionsCaptureVariant()));
  ASSERT_TRUE(cupsd_->addQueue("klv_650", ppd, "file:///dev/null").ok());
  const std::vector<std::string> dragged = {"--queue", "klv_650",
                                            "--panel", "org.kelvo.vq.print.pde.ColorOptionKind",
                                            "--do",    "select brightness2Slider 10.2"};

  auto shown = pdeHost([&] {
    auto arguments = dragged;
    arguments.insert(arguments.end(), {"--dump", "options,controls"});
    return arguments;
  }());
  ASSERT_EQ(shown.exitStatus, 0) << shown.err;
  for (const char* present :
       {"View #colorModeSubView ", "View #cyanSubView ", "View #contrastSubView ",
        "View #brightness2SubView ", "View #monochromeSubView ", "PopUpButton #previewSamplePopup ",
        "ZEPPreviewType12 #preview "}) {
    EXPECT_FALSE(lineOf(shown.out, present).empty()) << present;
  }
  for (const char* absent : {"View #intensitySubView ", "View #brightnessSubView "})
    EXPECT_TRUE(lineOf(shown.out, absent).empty()) << absent;
  EXPECT_EQ(suitetest::parseOptionsLine(shown.out.substr(0, shown.out.find('\n'))).at("KLVQBrightness"), "11");

  const auto document = root_.path() / "document.pdf";
  suitetest::writeTextFile(document, "%PDF-1.4\n%%EOF\n");
  auto printed = pdeHost([&] {
    auto arguments = dragged;
    arguments.insert(arguments.end(), {"--print", "--submit", document.string()});
    return arguments;
  }());
  ASSERT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
  const std::string jobLine = lineOf(printed.out, "job: ");
  ASSERT_FALSE(jobLine.empty()) << printed.out;
  auto state = cupsd_->waitForJobState(std::stoi(jobLine.substr(5)), {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  EXPECT_EQ(capture->options().at("KLVQBrightness"), "11");
}

// Right to left, the colour panel mirrors its sliders from 10.9 on; on an
// older (emulated) system the sliders keep their direction and each row's
// ends trade places instead: the cyan row's end labels ("Light" at the
// left, "Dark" at the right) and end pictures (red "CUI_R", cyan "CUI_C").
TEST_F(PdeHost, RightToLeftTheColourPanelSwapsItsSliderEndsBefore109) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_611", kGeneratedPPDs / "611-queue.ppd", "file:///dev/null").ok());
  struct Case {
    const char* version;
    const char* sliderDirection;
    const char* leftLabel;
    const char* rightLabel;
    const char* leftPicture;
    const char* rightPicture;
  };
  const Case cases[] = {
      {"10.8", "leftToRight", "Dark", "Light", "CUI_C", "CUI_R"},
      {"10.9", "rightToLeft", "Light", "Dark", "CUI_R", "CUI_C"},
  };
  for (const Case& c : cases) {
    auto shown = pdeHost({"--queue", "klv_611", "--lang", "ar", "--panel",
                          "org.kelvo.vq.print.pde.ColorOptionKind", "--dump", "controls"},
                         {{"KELVO_OS_VERSION", c.version}});
    ASSERT_EQ(shown.exitStatus, 0) << c.version << "\n" << shown.err;
    auto has = [&](const std::string& head, const std::string& part) {
      const std::string line = lineOf(shown.out, head);
      EXPECT_NE(line.find(part), std::string::npos) << c.version << ": " << line;
    };
    has("Slider #cyanSlider ", std::string("layoutDirection=\"") + c.sliderDirection + "\"");
    has("ZEPTextField2 #cyanSubTitle1 ", std::string("text=\"") + c.leftLabel + "\"");
    has("ZEPTextField2 #cyanSubTitle2 ", std::string("text=\"") + c.rightLabel + "\"");
    has("ImageView #cyanIcon1 ", std::string("image=\"") + c.leftPicture + "\"");
    has("ImageView #cyanIcon2 ", std::string("image=\"") + c.rightPicture + "\"");
  }
}

TEST_F(PdeHost, TheUsersLanguageAndWritingDirectionReachThePanels) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_l6200", kFixtures / "kelvo-klv-l6200.ppd", "file:///dev/null").ok());
  ASSERT_TRUE(
      cupsd_->addQueue("klv_s1000", kFixtures / "kelvo-klv-s1000-pro.ppd", "file:///dev/null")
          .ok());
  struct Case {
    const char* language;
    // Model 352's classic rows (detail hidden, 169 high): the media type
    // title's top is 12, so y = 169 - 12 - 17 = 140; left to right the
    // format "H:|-(-3)-[mediaTypeTitle(==149)]-2-[mediaTypePopup(==268)]-4-|"
    // puts the title at x = -3 and the pop-up at -3 + 149 + 2 = 148; right to
    // left it runs from the right edge: the title at 420 - (-3) - 149 = 274,
    // the pop-up at 4.
    const char* titleFrame;
    const char* popupFrame;
    const char* titleAlignment;
    const char* direction;
    const char* checkBoxImage;
    // Model 611's media type in the user's language: its PPD's *de. and *fr.
    // KLVQMediaType lines, else the English choice.
    const char* plainPaper;
  };
  const Case cases[] = {
      {nullptr, "[-3,140,149,17]", "[148,131,268,26]", "right", "leftToRight", "left",
       "Plain Paper"},
      {"de", "[-3,140,149,17]", "[148,131,268,26]", "right", "leftToRight", "left", "Normalpapier"},
      {"fr", "[-3,140,149,17]", "[148,131,268,26]", "right", "leftToRight", "left",
       "Papier ordinaire"},
      {"ar", "[274,140,149,17]", "[4,131,268,26]", "left", "rightToLeft", "right", "Plain Paper"},
  };
  for (const Case& c : cases) {
    const std::string language = c.language != nullptr ? c.language : "(none)";
    std::vector<std::string> languageArguments;
    if (c.language != nullptr) languageArguments = {"--lang", c.language};

    std::vector<std::string> classic = {"--queue", "klv_l6200", "--dump", "controls,layout"};
    classic.insert(classic.end(), languageArguments.begin(), languageArguments.end());
    auto shown = pdeHost(classic);
    ASSERT_EQ(shown.exitStatus, 0) << language << "\n" << shown.err;
    const std::string title = lineOf(shown.out, "ZEPTextField2 #mediaTypeTitle ");
    EXPECT_NE(title.find(std::string("frame=") + c.titleFrame), std::string::npos)
        << language << ": " << title;
    EXPECT_NE(title.find(std::string("alignment=\"") + c.titleAlignment + "\""), std::string::npos)
        << language << ": " << title;
    const std::string popup = lineOf(shown.out, "PopUpButton #mediaTypePopup ");
    EXPECT_NE(popup.find(std::string("frame=") + c.popupFrame), std::string::npos)
        << language << ": " << popup;
    EXPECT_NE(popup.find(std::string("layoutDirection=\"") + c.direction + "\""), std::string::npos)
        << language << ": " << popup;
    const std::string grayScale = lineOf(shown.out, "Button #grayScaleCheckbox ");
    EXPECT_NE(grayScale.find(std::string("imagePosition=\"") + c.checkBoxImage + "\""),
              std::string::npos)
        << language << ": " << grayScale;
    EXPECT_NE(shown.out.find("\"unsatisfiable\":[]"), std::string::npos) << language;

    std::vector<std::string> roll = {"--queue", "klv_s1000", "--dump", "summary"};
    roll.insert(roll.end(), languageArguments.begin(), languageArguments.end());
    auto summary = pdeHost(roll);
    ASSERT_EQ(summary.exitStatus, 0) << language << "\n" << summary.err;
    EXPECT_NE(summary.out.find(std::string(": ") + c.plainPaper + "\n"), std::string::npos)
        << language << "\n"
        << summary.out;
  }
}

TEST_F(PdeHost, Model462sQueueShowsTheNewerLayout) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_p1000", kFixtures / "kelvo-klv-p1000.ppd", "file:///dev/null").ok());
  auto shown = pdeHost({"--queue", "klv_p1000", "--dump", "layout"});
  ASSERT_EQ(shown.exitStatus, 0) << shown.err;
  // The newer variant without rendering intents keeps its nib's chain
  // (none of the classic formats, which all name the cartridge row), and
  // every constraint holds.
  EXPECT_NE(shown.out.find("\"V:|-12-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-11-"
                           "[printModeTitle(==17)]\""),
            std::string::npos)
      << shown.out;
  EXPECT_EQ(shown.out.find("cartridgeTitle"), std::string::npos);
  EXPECT_NE(shown.out.find("\"colorModeTitle\""), std::string::npos);
  EXPECT_NE(shown.out.find("\"unsatisfiable\":[]"), std::string::npos);
}

TEST_F(PdeHost, AnInteractiveSessionRunsItsVerbsInOrderUntilQuit) {
  const std::string ppd = (kFixtures / "kelvo-klv-s1000-pro.ppd").string();
  suitetest::ProcessOptions options;
  options.environment["KELVO_INSTALL_DIR"] = installed().folder().string();
  options.environment["KELVO_ROOT"] = root_.path().string();
  // A dump, a change through the host, the same dump, a verb no one knows
  // (reported, the session goes on), an option the PPD does not offer
  // (refused, nothing changes), the options, then "quit": what follows it
  // is not read, and the --dump of the command line comes last.
  options.input =
      "dump summary\n"
      "set KLVQMediaType=50\n"
      "\n"
      "dump summary\n"
      "wave mediaTypePopup\n"
      "set KLVQMediaType=4711\n"
      "dump options\n"
      "quit\n"
      "set KLVQMediaType=0\n";
  auto session = suitetest::runProcess(
      {PDE_HOST_PROGRAM, "--ppd", ppd, "--interactive", "--dump", "summary"}, options);
  ASSERT_EQ(session.exitStatus, 0) << session.err;
  const std::size_t plain = session.out.find("Media Type: Plain Paper");
  const std::size_t glossy = session.out.find("Media Type: Sample Glossy Roll");
  const std::size_t optionsLine = session.out.find("KLVQMediaType=50");
  ASSERT_NE(plain, std::string::npos) << session.out;
  ASSERT_NE(glossy, std::string::npos) << session.out;
  ASSERT_NE(optionsLine, std::string::npos) << session.out;
  EXPECT_LT(plain, glossy);
  EXPECT_LT(glossy, optionsLine);
  // The command line's dump after the session: still the glossy roll.
  EXPECT_EQ(occurrences(session.out, "Media Type: Sample Glossy Roll"), 2u) << session.out;
  EXPECT_EQ(occurrences(session.out, "Media Type: Plain Paper"), 1u) << session.out;
  EXPECT_NE(session.err.find("wave"), std::string::npos) << session.err;
  EXPECT_NE(session.err.find("4711"), std::string::npos) << session.err;
}

TEST_F(PdeHost, PageProcessingPanelsPrintReachesTheFilter) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  const suitetest::PPDVariant captured = suitetest::optionsCaptureVariant();
  const auto ppd = root_.path() / "611.ppd";
  suitetest::writeTextFile(
      ppd, suitetest::applyPPDVariant(suitetest::readTextFile(kGeneratedPPDs / "611-queue.ppd"),
                                      captured));
  ASSERT_TRUE(cupsd_->addQueue("klv_611", ppd, "file:///dev/null").ok());
  const auto document = root_.path() / "document.pdf";
  suitetest::writeTextFile(document, "%PDF-1.4\n%%EOF\n");

  // Model 611 (a roll printer without a hard disk): banner on in the page
  // processing panel, then Print with the preview box off.
  auto printed = pdeHost({"--queue", "klv_611", "--panel", "org.kelvo.vq.print.pde.PageProcessing",
                          "--do", "click bannerCheckbox", "--dump", "summary", "--print",
                          "--submit", document.string()});
  ASSERT_EQ(printed.exitStatus, 0) << printed.out << printed.err;
  EXPECT_NE(printed.out.find("Banner Printing: On"), std::string::npos) << printed.out;
  const std::string jobLine = lineOf(printed.out, "job: ");
  ASSERT_FALSE(jobLine.empty()) << printed.out;
  const int job = std::stoi(jobLine.substr(jobLine.find(':') + 1));
  auto state = cupsd_->waitForJobState(job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  const auto arrived = capture->options();
  EXPECT_EQ(arrived.at("KLVQBannerPrinting"), "2");
  EXPECT_EQ(arrived.at("KLVQStartupPV"), "1");  // printed, not previewed
  EXPECT_EQ(arrived.at("KLVQNotPrintBtmMgnForFL"), "1");
  EXPECT_EQ(arrived.at("KLVQPrintFromPrintDialog"), "1");
  EXPECT_TRUE(arrived.contains("KLVQDstSheetOriginalPaperID"));
  EXPECT_TRUE(arrived.contains("KLVQDstSheetMarginType"));

  // The preview box on: Print hands the job as PDF to the preview's item.
  auto previewed = pdeHost({"--queue", "klv_611", "--do", "click printPreviewCheckbox", "--print"});
  ASSERT_EQ(previewed.exitStatus, 0) << previewed.out << previewed.err;
  EXPECT_NE(previewed.out.find("Kelvo%20lumaTRAVE%20Preview"), std::string::npos) << previewed.out;
  EXPECT_NE(previewed.out.find("KLVQStartupPV=2"), std::string::npos) << previewed.out;
  EXPECT_NE(previewed.out.find("KLVQAmountOfExtensionTop="), std::string::npos) << previewed.out;
}

// The page processing and paper details panels with the borderless A3 page
// on a roll, beside the bordered A3 page: model 611's glossy roll (50),
// with what a borderless roll model's PPD adds. On the borderless page
// banner printing and print centred are no choice; three-sided borderless
// and the amount of extension (with its tool tip) are; the roll width offers
// only the rolls 611's media tables allow without margins (3, 6, 19);
// fitting to the roll only with extension (3); automatic cutting not "Off"
// (3), in both panels; the roll safety margin is no choice and leaves the
// summary, as banner printing and print centred leave it for three-sided
// borderless and the amount of extension.
TEST_F(PdeHost, ABorderlessPageOnARollNarrowsThePageProcessingAndPaperDetailsChoices) {
  const auto ppd = root_.path() / "611-borderless.ppd";
  suitetest::writeTextFile(
      ppd, suitetest::readTextFile(kGeneratedPPDs / "611-queue.ppd") +
               suitetest::readTextFile(kFixtures / "kelvo-klv-s1000-pro-borderless-roll.ppdpart"));
  struct Case {
    const char* paper;
    bool borderless;
    std::set<int> rolls, fits, cuttings;
  };
  const Case cases[] = {
      {"A3", false, {3, 6, 15, 19, 256}, {1, 2}, {1, 2, 3}},
      {"A3.FullBleed", true, {3, 6, 19}, {1, 3}, {1, 2}},
  };
  const std::string tip = "toolTip=\"The amount the print extends beyond the paper edges.\"";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    auto shown = [&](const char* panel) {
      return pdeHost({"--ppd", ppd.string(), "--paper", c.paper, "--set", "KLVQMediaType=50",
                      "--panel", std::string("org.kelvo.vq.print.pde.") + panel, "--dump",
                      "controls,summary"});
    };
    const auto page = shown("PageProcessing");
    ASSERT_EQ(page.exitStatus, 0) << page.err;
    const std::string& p = page.out;
    auto enabled = [](const std::string& line) {
      return line.find(" enabled=true") != std::string::npos;
    };
    EXPECT_EQ(enabled(lineOf(p, "Button #bannerCheckbox ")), !c.borderless) << p;
    EXPECT_EQ(enabled(lineOf(p, "Button #printCenteredCheckbox ")), !c.borderless) << p;
    EXPECT_EQ(enabled(lineOf(p, "Button #threeSidedBorderlessCheckbox ")), c.borderless) << p;
    const std::string slider = lineOf(p, "Slider #amountOfExtensionSlider ");
    EXPECT_EQ(enabled(slider), c.borderless) << slider;
    EXPECT_EQ(slider.find(tip) != std::string::npos, c.borderless) << slider;
    EXPECT_EQ(enabledItemsOf(p, "PopUpButton #rollWidthPopup "), c.rolls) << p;
    EXPECT_EQ(enabledItemsOf(p, "PopUpButton #rollFitPopup "), c.fits) << p;
    EXPECT_EQ(enabledItemsOf(p, "PopUpButton #automaticCuttingPopup "), c.cuttings) << p;
    EXPECT_EQ(p.find("\n  Three-Sided Borderless: Off\n") != std::string::npos, c.borderless);
    EXPECT_EQ(p.find("\n  Amount of Extension: Medium\n") != std::string::npos, c.borderless);
    EXPECT_EQ(p.find("\n  Banner Printing: Off\n") != std::string::npos, !c.borderless);
    EXPECT_EQ(p.find("\n  Print Centered: Off\n") != std::string::npos, !c.borderless);

    const auto details = shown("PaperDetailsKind");
    ASSERT_EQ(details.exitStatus, 0) << details.err;
    const std::string& d = details.out;
    EXPECT_EQ(enabled(lineOf(d, "PopUpButton #rollPaperSafetyMarginButton ")), !c.borderless) << d;
    EXPECT_EQ(enabledItemsOf(d, "PopUpButton #automaticCuttingPopup "), c.cuttings) << d;
    EXPECT_EQ(d.find("\n  RollPaperSafetyMgn: 1\n") != std::string::npos, !c.borderless) << d;
  }
}

TEST_F(PdeHost, TheAdditionalSettingsPanelKeepsThePINOutOfEveryDump) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_650", kGeneratedPPDs / "650-queue.ppd", "file:///dev/null").ok());
  auto host =
      pdeHost({"--queue", "klv_650", "--panel", "org.kelvo.vq.print.pde.AdditionalSettingsKind",
               "--do", "click pinPrintingCheckbox", "--do", "type pinTextField 4711", "--dump",
               "options,controls,summary"});
  ASSERT_EQ(host.exitStatus, 0) << host.err;
  EXPECT_EQ(host.out.find("4711"), std::string::npos) << host.out;
  EXPECT_NE(host.out.find("SecureTextField #pinTextField"), std::string::npos) << host.out;
  const auto options = suitetest::parseOptionsLine(host.out.substr(0, host.out.find('\n')));
  EXPECT_EQ(options.at("KLVQPINPrinting"), "True");
  // The job carries the PIN (the printer needs it); the dump shows it masked.
  EXPECT_EQ(options.at("KLVQPINPrintingValue"), "********");
}

}  // namespace

namespace {

TEST_F(PdeHost, TheDuplexAndMarginPanelClampsATypedMarginInMillimetres) {
  ASSERT_TRUE(
      cupsd_->addQueue("klv_352", kGeneratedPPDs / "352-queue.ppd", "file:///dev/null").ok());
  // A metric measurement locale for pde-host (inherited from this process).
  const char* before = std::getenv("LC_MEASUREMENT");
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("LC_MEASUREMENT", "de_DE.UTF-8", 1);
  const char* all = std::getenv("LC_ALL");
  const std::optional<std::string> savedAll = all ? std::optional<std::string>(all) : std::nullopt;
  ::unsetenv("LC_ALL");
  auto host = pdeHost({"--queue", "klv_352", "--panel", "org.kelvo.vq.print.pde.DuplexMarginKind",
                       "--do", "type stapleMarginNumField 45", "--dump", "controls,summary"});
  saved ? ::setenv("LC_MEASUREMENT", saved->c_str(), 1) : ::unsetenv("LC_MEASUREMENT");
  if (savedAll) ::setenv("LC_ALL", savedAll->c_str(), 1);
  ASSERT_EQ(host.exitStatus, 0) << host.err;
  // 352 uses the system's duplex control: the staple part only, title 7.
  const std::string field = lineOf(host.out, "EditedTextField #stapleMarginNumField ");
  EXPECT_NE(field.find("\"30\""), std::string::npos) << host.out;
  EXPECT_EQ(lineOf(host.out, "Button #duplexCheckbox "), "") << host.out;
  EXPECT_NE(host.out.find("Staple Margin: 30 mm"), std::string::npos) << host.out;
}

// A user types over a prefilled entry: the text delegate of each keystroke
// (the panels' typing rules) sees what the user's text makes, never the
// prefilled text before it. In inches (the C locale): the staple margin
// stops at 1.2 in (a typed 1.5 becomes 1.2), stored in hundredths of a
// millimetre (1.2 in = 3048, 0.5 in = 1270); the custom roll width is not
// clamped while typing (20 in = 50800, 50 in = 127000). Typed after the
// prefilled "0.0", the same 1.5 is refused.
TEST_F(PdeHost, TypingOverAPrefilledEntryReachesItsTextDelegate) {
  struct Case {
    const char* model;
    const char* panel;
    std::vector<std::string> acts;
    std::string field;    // its text afterwards
    std::string summary;  // the panel's summary line
    std::string option;   // KEY=VALUE of the options
    bool refused;         // pde-host reports refused text
  };
  const Case cases[] = {
      {"352",
       "DuplexMarginKind",
       {"replace stapleMarginNumField 1.5"},
       "EditedTextField #stapleMarginNumField ",
       "Staple Margin: 1.2 in",
       "KLVQStapleMargin=3048",
       false},
      {"352",
       "DuplexMarginKind",
       {"replace stapleMarginNumField 0.5"},
       "EditedTextField #stapleMarginNumField ",
       "Staple Margin: 0.5 in",
       "KLVQStapleMargin=1270",
       false},
      {"352",
       "DuplexMarginKind",
       {"type stapleMarginNumField 1.5"},
       "EditedTextField #stapleMarginNumField ",
       "Staple Margin: 0.0 in",
       "KLVQStapleMargin=0",
       true},
      {"611",
       "PageProcessing",
       {"select rollWidthPopup 256", "replace customRollWidthNumField 20"},
       "EditedTextField #customRollWidthNumField ",
       "Custom Roll Width: 20.00 in",
       "KLVQCustomRollWidth=50800",
       false},
      {"611",
       "PageProcessing",
       {"select rollWidthPopup 256", "replace customRollWidthNumField 50"},
       "EditedTextField #customRollWidthNumField ",
       "Custom Roll Width: 50.00 in",
       "KLVQCustomRollWidth=127000",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + ": " + c.acts.back());
    std::vector<std::string> arguments = {
        "--ppd", (kGeneratedPPDs / (std::string(c.model) + "-queue.ppd")).string(), "--panel",
        std::string("org.kelvo.vq.print.pde.") + c.panel};
    for (const std::string& act : c.acts) arguments.insert(arguments.end(), {"--do", act});
    arguments.insert(arguments.end(), {"--dump", "controls,summary,options"});
    auto host = pdeHost(arguments, {{"LC_ALL", "C"}});
    ASSERT_EQ(host.exitStatus, 0) << host.err;
    EXPECT_EQ(host.err.find("refused") != std::string::npos, c.refused) << host.err;
    EXPECT_NE(host.out.find(c.summary), std::string::npos) << host.out;
    const auto equals = c.option.find('=');
    const std::string optionsLine = host.out.substr(host.out.rfind('\n', host.out.size() - 2) + 1);
    EXPECT_EQ(suitetest::parseOptionsLine(optionsLine)[c.option.substr(0, equals)], c.option.substr(equals + 1))
        << optionsLine;
    EXPECT_FALSE(lineOf(host.out, c.field).empty()) << host.out;
  }
}

// Model 352's command tables give the media {0, 51} to gray scale 1. The
// media list is asked as after a cartridge change, and gray scale stands on
// a level below the cartridge, so the list sees gray scale's default: 1
// with the high-yield cartridge 2, which narrows the media to {0, 51}; a
// gray scale the user ticks leaves all six media.
TEST_F(PdeHost, ModelThreeFiftyTwosGrayScaleMediaRuleActsThroughTheCartridge) {
  struct Case {
    const char* act;
    std::vector<std::string> enabled;  // the media type pop-up's enabled items
  };
  const Case cases[] = {
      {"select cartridgePopup 2", {"0", "51"}},
      {"click grayScaleCheckbox", {"0", "50", "51", "28", "31", "32"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.act);
    auto host = pdeHost({"--ppd", (kGeneratedPPDs / "352-queue.ppd").string(), "--do", c.act,
                         "--dump", "controls"});
    ASSERT_EQ(host.exitStatus, 0) << host.err;
    const auto popup = host.out.find("PopUpButton #mediaTypePopup ");
    ASSERT_NE(popup, std::string::npos) << host.out;
    std::vector<std::string> enabled;
    std::istringstream items(host.out.substr(host.out.find('\n', popup) + 1));
    for (std::string line; std::getline(items, line) && line.starts_with("    - ");) {
      const auto represented = line.find("representedObject=");
      if (represented == std::string::npos || line.find("enabled=true") == std::string::npos)
        continue;
      const auto start = represented + std::string("representedObject=").size();
      enabled.push_back(line.substr(start, line.find(' ', start) - start));
    }
    EXPECT_EQ(enabled, c.enabled) << host.out;
  }
}

// The clear coat panel of model 611's queue (special ink, areas 1, 2, 3 and
// 10) with the form options beside them. The model's media take no clear
// coat: a chosen area is answered with message 54 and the validation puts
// area 1 and clear-ink mode 0 back, which the job then carries.
TEST_F(PdeHost, TheClearCoatPanelShowsItsAreaAndTellsOfARefusingMedia) {
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  suitetest::PPDVariant variant;
  variant.append =
      "*OpenUI *KLVQClearCustomMode/Custom Mode: PickOne\n"
      "*DefaultKLVQClearCustomMode: 1\n"
      "*KLVQClearCustomMode 1/Print with Form: \"\"\n"
      "*KLVQClearCustomMode 2/Register Form: \"\"\n"
      "*CloseUI: *KLVQClearCustomMode\n";
  const auto ppd = root_.path() / "611.ppd";
  suitetest::writeTextFile(
      ppd, suitetest::applyPPDVariant(suitetest::readTextFile(kGeneratedPPDs / "611-queue.ppd"),
                                      suitetest::optionsCaptureVariant(variant)));
  ASSERT_TRUE(cupsd_->addQueue("klv_611", ppd, "file:///dev/null").ok());
  const auto document = root_.path() / "document.pdf";
  suitetest::writeTextFile(document, "%PDF-1.4\n%%EOF\n");

  auto shown = pdeHost({"--queue", "klv_611", "--panel", "org.kelvo.vq.print.pde.ClearPrintKind",
                        "--do", "select clearCoatAreaPopup 2", "--answers", "1000", "--dump",
                        "controls,summary,modals", "--print", "--submit", document.string()});
  ASSERT_EQ(shown.exitStatus, 0) << shown.out << shown.err;
  EXPECT_NE(shown.out.find("Printer Setting cannot be printed with the clear coat area Overall."),
            std::string::npos)
      << shown.out;
  const std::string picture = lineOf(shown.out, "ImageView #imageView ");
  EXPECT_NE(picture.find("Mac_p08"), std::string::npos) << shown.out;
  // Area 1: the 180-point view without the form controls; the area line
  // is no line of the summary's display order.
  EXPECT_NE(lineOf(shown.out, "View #clearPrintView ").find("frame=[0,0,500,180]"),
            std::string::npos)
      << shown.out;
  EXPECT_NE(lineOf(shown.out, "PopUpButton #patternPopup ").find("hidden=true"), std::string::npos)
      << shown.out;
  EXPECT_EQ(shown.out.find("Clear Coat Area: "), std::string::npos) << shown.out;

  ASSERT_TRUE(submittedJobCompleted(shown.out));
  const auto arrived = capture->options();
  EXPECT_EQ(arrived.at("KLVQClearCoatArea"), "1");
  EXPECT_EQ(arrived.at("KLVQClearInkMode"), "0");
}

}  // namespace
