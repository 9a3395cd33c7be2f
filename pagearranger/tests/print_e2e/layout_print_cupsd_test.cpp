// Printing a layout from the print command to the scheduler: the panel's
// set-up, its completion with the panel's answers, the print operation and
// a private scheduler whose queues of models 611 and 650 hand each job to
// the options capture (which keeps the document), and one of model 352,
// which the layout does not support. What arrives is compared with the
// settings worked out from the print and with the reviewed placements of
// tests/expected/print-e2e-*.txt, and the document is rendered by Poppler
// with the jobs' markers probed. A job sent to the preview's PDF-workflow
// item reaches a stand-in item that notes what it was given, and through
// the installed item the preview, which shows the layout.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>
#include <sys/wait.h>

#include <csignal>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout_test_support.h"
#include "pagearranger/ZEPFLPrinterList.h"
#include "pagearranger/print/panel_completion.h"
#include "pagearranger/print/print_completion.h"
#include "pagearranger/print/print_setup.h"
#include "platform/core/paths.h"
#include "platform/graphics/pdf_document.h"
#include "platform/printdialog/print_operation.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings_values.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "print_queues.h"
#include "printed_placements.h"
#include "suitetest/event_wait.h"
#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace pagearranger {
namespace {

namespace fs = std::filesystem;
using platform::Value;
using platform::ui::makeRect;
using Options = std::map<std::string, std::string>;
using Rgb = std::array<std::uint8_t, 3>;

constexpr suitetest::PdfRgb kRed{255, 0, 0}, kBlue{0, 0, 255};
constexpr Rgb kRedPixel{255, 0, 0}, kBluePixel{0, 0, 255}, kWhitePixel{255, 255, 255};
constexpr const char* kPreviewItem = "/Library/PDF Services/Kelvo lumaTRAVE Preview";

// The panel's accessory as the panel leaves it: its option enabled as the
// set-up decided, ticked or not by the user.
class PanelAccessory : public PrintAccessoryState {
 public:
  PanelAccessory(bool enabled, bool noPrint) : enabled_(enabled), noPrint_(noPrint) {}
  bool enabled() const override { return enabled_; }
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  bool noPrint() const override { return noPrint_; }
  void closePDE() override {}
  void removeObserver() override {}

 private:
  bool enabled_, noPrint_;
};

// A layout of sheet A4 whose margins are those of A4 on the sample queues
// (ImageableArea 8.50 19.84 586.77 833.39: left 8.5, bottom 19.84, right
// 8.51, top 8.5), each placed page a job page with a red marker at its
// lower-left and a blue one at its upper-right corner (20 x 20 each).
struct MarkedLayout {
  // One placed page per entry, each of the given size at the given place
  // on the given layout page (from 0).
  struct Placed {
    platform::ui::Size size;
    platform::ui::Point origin;
    std::size_t layoutPage;
  };
  explicit MarkedLayout(const std::vector<Placed>& placed) {
    layout.initializeFromDocument(&host);
    layout.setMarginLeft(8.5);
    layout.setMarginTop(8.5);
    layout.setMarginRight(8.51);
    layout.setMarginBottom(19.84);
    suitetest::PdfBuilder job;
    std::size_t layoutPages = 0;
    for (const Placed& p : placed) {
      const double w = p.size.width, h = p.size.height;
      job.page({0, 0, w, h}).rgbRect({0, 0, 20, 20}, kRed).rgbRect({w - 20, h - 20, w, h}, kBlue);
      layoutPages = std::max(layoutPages, p.layoutPage + 1);
    }
    auto opened =
        platform::PdfDocument::open(std::make_shared<const std::vector<std::uint8_t>>(job.build()));
    EXPECT_TRUE(opened.ok()) << opened.message();
    const auto document = std::make_shared<const platform::PdfDocument>(std::move(opened).value());
    for (std::size_t i = 0; i < layoutPages; ++i) layout.addLayoutPage();
    for (std::size_t i = 0; i < placed.size(); ++i) {
      auto page = ZEPFLPageData::initWithPDFRep(document, static_cast<int>(i));
      page->initializeFromDocument(&host);
      page->setDrawRect(makeRect(placed[i].origin.x, placed[i].origin.y, placed[i].size.width,
                                 placed[i].size.height));
      layout.addObject(page, placed[i].layoutPage);
    }
  }
  test::RecordingHost host;
  ZEPFLLayoutData layout{platform::ui::Size{595.28, 841.89}};
};

// What the user chose in the panel beside the destination queue.
struct PanelAnswers {
  bool noPrint = false;                // the accessory's option, ticked
  Options extension;                   // the extension's settings, as texts
  std::map<std::string, int> numbers;  // settings the extension writes as numbers
  bool toPreview = false;              // the PDF menu's preview item instead of the queue
};

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double numberIn(const Options& options, const std::string& key) {
  const auto found = options.find(key);
  EXPECT_NE(found, options.end()) << key;
  return found == options.end() ? -1 : std::strtod(found->second.c_str(), nullptr);
}

class LayoutPrintTest : public test::SampleModelQueues {
 protected:
  void SetUp() override {
    platform::ui::Application::shared().reset();
    platform::ui::Application::shared().setPresenter(presenter_);
  }
  void TearDown() override { platform::ui::Application::shared().reset(); }

  struct Printed {
    PanelCompletion done;
    std::optional<bool> heard;  // the print operation's completion
    std::shared_ptr<platform::PrintOperation> operation;
  };

  // The print command on the queue's A4, the panel ending with Print and
  // the answers, and the print operation run when the completion says so.
  Printed print(const std::string& queue, MarkedLayout& marked, const PanelAnswers& answers) {
    Printed printed;
    auto info = std::make_shared<platform::PrintInfo>();
    EXPECT_EQ(info->setPrinter(queue), platform::kPMNoError);
    const std::string type = info->printerMakeAndModel();
    platform::PMPaper a4;
    isCutPaper("A4", type, &a4);
    platform::PMCopyPageFormat(*platform::PMCreatePageFormatWithPMPaper(a4), info->pageFormat());
    info->updateFromPMPageFormat();
    setMarginsFromImageableBounds(*info);

    auto made = makeLayoutPrintOperation(info, &marked.layout, "MB_100");
    PrintPanelSetUp setUp = setUpPrintPanel(*info, &marked.layout, type);
    EXPECT_FALSE(setUp.unsupportedPaperSize);

    // The panel: its extension's settings, and where the job goes.
    for (const auto& [key, text] : answers.extension)
      platform::PMPrintSettingsSetValue(info->printSettings(), key, Value(text));
    for (const auto& [key, number] : answers.numbers)
      platform::PMPrintSettingsSetValue(info->printSettings(), key, Value(number));
    if (answers.toPreview) {
      EXPECT_EQ(
          platform::PMSessionSetDestination(info->printSession(), &info->printSettings(),
                                            platform::kPMDestinationProcessPDF, "application/pdf",
                                            platform::fileURLWithPath(kPreviewItem)),
          platform::kPMNoError);
      info->dictionary().set(kNSSavePath, Value(kPreviewItem));
    } else {
      info->dictionary().set(kNSSavePath, Value("/home/user/Documents/MB_100"));
    }
    // The document reads the destination's hardware bottom margin.
    double hardwareBottom = kDefaultHardwareBottomMargin;
    ZEPFLPrinterList::getHwBottomMarginFromPpd(type, &hardwareBottom);
    marked.layout.setHwMarginBottom(static_cast<float>(hardwareBottom));

    PanelAccessory accessory(setUp.noPrintEnabled, answers.noPrint);
    PanelCompletionRequest request;
    request.returnCode = 1;
    request.accessory = &accessory;
    request.panelInfo = info.get();
    request.printInfo = info.get();
    request.layout = &marked.layout;
    request.printView = made.view.get();
    request.cutSize = &setUp.cutSize;
    request.fullSize = &setUp.fullSize;
    printed.done = completePrintPanel(request);
    printed.operation = made.operation;
    if (printed.done.print)
      made.operation->runOperationModalForWindow(nullptr, [&](bool ok) { printed.heard = ok; });
    return printed;
  }

  // The options and document of the job the operation submitted, once the
  // scheduler has completed it.
  std::pair<Options, fs::path> arrived(const Printed& printed, const std::string& name) {
    EXPECT_TRUE(printed.operation->lastHandOver() && printed.operation->lastHandOver()->jobID);
    if (!printed.operation->lastHandOver() || !printed.operation->lastHandOver()->jobID) return {};
    auto state =
        cupsd_->waitForJobState(*printed.operation->lastHandOver()->jobID, {IPP_JSTATE_COMPLETED});
    EXPECT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
    const fs::path document = root_->path() / (name + ".pdf");
    std::ofstream(document, std::ios::binary) << capture_->document();
    return {capture_->options(), document};
  }

  // Compares the placements with the reviewed file and probes the markers
  // in Poppler's rendering at 72 dpi (page from 0, x and y from the lower
  // left corner).
  struct Probe {
    int page, x, y;
    Rgb colour;
  };
  static void expectPrinted(const fs::path& document, const std::string& reviewed,
                            const std::vector<Probe>& probes) {
    EXPECT_EQ(test::describePlacements(document),
              test::reviewedText(fs::path(PRINT_E2E_EXPECTED) / reviewed));
    auto pdf = platform::PdfDocument::open(document);
    ASSERT_TRUE(pdf.ok()) << pdf.message();
    for (const Probe& probe : probes) {
      ASSERT_LT(probe.page, pdf->pageCount());
      auto bitmap = pdf->render(probe.page,
                                platform::RenderRequest::wholePage(pdf->page(probe.page), 72, 72));
      ASSERT_TRUE(bitmap.ok()) << bitmap.message();
      EXPECT_EQ(bitmap->rgbAt(probe.x, probe.y), probe.colour)
          << reviewed << " page " << probe.page << " at " << probe.x << ", " << probe.y;
    }
  }

  std::shared_ptr<platform::ui::ScriptedPresenter> presenter_ =
      std::make_shared<platform::ui::ScriptedPresenter>();
};

// Two layout pages printed as cut sheets ("KLVQOutputType" 1) on model
// 650: the full A4 sheet, one printed page per layout page, nothing of the
// roll's settings.
TEST_F(LayoutPrintTest, ASheetOutputLayoutArrivesOnTheFullSheetOnePagePerLayoutPage) {
  MarkedLayout marked({{{300, 200}, {100, 500}, 0}, {{200, 300}, {150, 300}, 1}});
  PanelAnswers answers;
  answers.extension = {{"KLVQOutputType", "1"}};
  const Printed printed = print("q650", marked, answers);
  ASSERT_TRUE(printed.done.print) << printed.done.refusal.value_or("");
  ASSERT_EQ(printed.heard, true);
  const auto [options, document] = arrived(printed, "sheet-output");

  EXPECT_EQ(options.at("PageSize"), "A4");
  EXPECT_EQ(options.at("KLVQOpenDialogFromFL"), "true");
  EXPECT_EQ(options.at("KLVQOutputType"), "1");
  EXPECT_EQ(options.count("page-ranges"), 0u);
  for (const char* key : {"KLVQCorrectOutputWidthSize", "cupsBorderlessScalingFactor",
                          "KLVQCustomMaxOver", "KLVQDocumentMgnBtm"})
    EXPECT_EQ(options.count(key), 0u) << key;
  expectPrinted(document, "print-e2e-sheet-output.txt",
                {{0, 110, 510, kRedPixel},     // A's marker: 100..120 x 499.5..519.5
                 {0, 390, 690, kBluePixel},    // A's other: 380..400 x 679.5..699.5
                 {0, 250, 600, kWhitePixel},   // A's page between them
                 {1, 160, 310, kRedPixel},     // B's: 150..170 x 299.5..319.5
                 {1, 340, 590, kBluePixel}});  // 330..350 x 579.5..599.5
}

// One layout page fitted to a roll of 914.4 mm ("KLVQRollPaperWidth" 6) on
// model 611, printed without the sheet's margins with expansion type 2:
// the custom roll paper and the scaling settings reach the scheduler, the
// page is the paper cut to the layout's used length.
TEST_F(LayoutPrintTest, ARollLayoutArrivesWithTheRollPaperAndItsScaling) {
  MarkedLayout marked({{{400, 600}, {50, 200}, 0}});
  PanelAnswers answers;
  answers.noPrint = true;
  answers.extension = {
      {"KLVQExpansionType", "2"}, {"KLVQFitRollPaperWidth", "2"}, {"KLVQRollPaperWidth", "6"}};
  const Printed printed = print("q611", marked, answers);
  ASSERT_TRUE(printed.done.print) << printed.done.refusal.value_or("");
  ASSERT_EQ(printed.heard, true);
  const auto [options, document] = arrived(printed, "roll");

  // The numbers below are worked out in print-e2e-roll.txt's comment.
  const Options texts = {
      {"PageSize", "Custom.2592x2863"},
      {"KLVQCorrectOutputWidthSize", "2592"},
      {"KLVQCorrectOutputHeightSize", "2863"},
      {"KLVQCustomMaxOver", "0"},
      {"KLVQExpandRatioDesition", "2"},
      {"KLVQScalingFactorDesition", "2"},
      {"cupsBorderlessScalingFactor", "1.029415"},
      {"KLVQDstSheetMgnTop", "299.861111"},
      {"KLVQDstSheetMgnLeft", "299.861111"},
      {"KLVQDstSheetMgnRight", "299.861111"},
      {"KLVQDocumentMgnTop", "299.861111"},
      {"KLVQDocumentMgnLeft", "299.861111"},
      {"KLVQDocumentPaperSize", "256"},
      {"KLVQDstSheetOriginalPaperID", "256"},
      {"KLVQDstSheetMarginType", "0"},
  };
  for (const auto& [key, text] : texts) {
    ASSERT_TRUE(options.count(key)) << key;
    EXPECT_EQ(options.at(key), text) << key;
  }
  // Worked out with the sizes as the PPD reader and the layout keep them,
  // in single precision (see the file).
  const Options singlePrecision = {
      {"KLVQDstSheetMgnBtm", "499.886114"},   {"KLVQDocumentMgnBtm", "499.886114"},
      {"KLVQDocumentMgnRight", "300.214233"}, {"KLVQDocumentHeight", "23161.978297"},
      {"KLVQDocumentWidth", "21000.156589"},
  };
  for (const auto& [key, text] : singlePrecision) {
    ASSERT_TRUE(options.count(key)) << key;
    EXPECT_EQ(options.at(key), text) << key;
  }
  // The shortest text of (2592 - 17) / 595.280029.
  EXPECT_NEAR(numberIn(options, "KLVQExpandRatio"), 4.325695258148513, 1e-12);
  expectPrinted(document, "print-e2e-roll.txt",
                {{0, 60, 24, kRedPixel},        // 50..70 x 14.17..34.17
                 {0, 440, 604, kBluePixel},     // 430..450 x 594.17..614.17
                 {0, 200, 300, kWhitePixel},    // the page between them
                 {0, 200, 640, kWhitePixel}});  // above the page
}

// The same roll layout sent to the preview's PDF-workflow item: the
// preview is started by the job, the extension amounts are rewritten as
// integer texts and the ratio is 1; a roll fit to a PDF workflow writes no
// corrected size.
TEST_F(LayoutPrintTest, ARollLayoutSentToThePreviewCarriesItsStartAndTheExtensionAmounts) {
  const fs::path install = root_->makeDirectory("install/PDF Services");
  const fs::path noted = root_->path() / "preview-arguments";
  std::ofstream(install / "Kelvo lumaTRAVE Preview")
      << "#!/bin/sh\n[ \"$1\" = --arguments-on-stdin ] && tr '\\0' '\\n' | sed -n 2p > \""
      << noted.string() << "\"\n";
  fs::permissions(install / "Kelvo lumaTRAVE Preview", fs::perms::owner_all);
  suitetest::ScopedEnvironment installed(platform::kInstallDirEnvironmentVariable,
                                         (root_->path() / "install").string());

  MarkedLayout marked({{{400, 600}, {50, 200}, 0}});
  PanelAnswers answers;
  answers.noPrint = true;
  answers.toPreview = true;
  answers.extension = {{"KLVQExpansionType", "2"},
                       {"KLVQFitRollPaperWidth", "2"},
                       {"KLVQRollPaperWidth", "6"},
                       {"KLVQAmountOfExtensionBtm", "5"},
                       {"KLVQAmountOfExtensionRight", "2.6"}};
  answers.numbers = {{"KLVQAmountOfExtensionTop", 3}};
  const Printed printed = print("q611", marked, answers);
  ASSERT_TRUE(printed.done.print) << printed.done.refusal.value_or("");
  EXPECT_TRUE(printed.done.toPreview);
  ASSERT_EQ(printed.heard, true);
  std::string line = contentsOf(noted);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  const Options options = suitetest::parseOptionsLine(line);
  const Options texts = {
      {"KLVQStartupPV", "2"},
      {"KLVQAmountOfExtensionTop", "3"},
      {"KLVQAmountOfExtensionBtm", "5"},
      {"KLVQAmountOfExtensionLeft", "0"},
      {"KLVQAmountOfExtensionRight", "2"},
      {"KLVQExpandRatio", "1"},
      {"KLVQDocumentPaperSize", "256"},
      {"KLVQDstSheetOriginalPaperID", "256"},
  };
  for (const auto& [key, text] : texts) {
    ASSERT_TRUE(options.count(key)) << key << " in " << line;
    EXPECT_EQ(options.at(key), text) << key;
  }
  for (const char* key : {"KLVQCorrectOutputWidthSize", "cupsBorderlessScalingFactor"})
    EXPECT_EQ(options.count(key), 0u) << key;
}

#ifdef PROOFSHEET_PROGRAM
// The same roll layout through the installed preview item to a running
// preview: Proofsheet takes the job in and shows the layout's one page on
// the roll the job was fitted to, 914.4 mm (2592 points) wide and as long
// as the roll fit makes it, 2862.7486 (worked out in print-e2e-roll.txt).
TEST_F(LayoutPrintTest, ARollLayoutSentToThePreviewIsShownByThePreview) {
  suitetest::ScopedEnvironment installed(platform::kInstallDirEnvironmentVariable,
                                         std::string(PREVIEW_INSTALL_DIR));
  const fs::path runtime = platform::userRuntimeDir().value();
  const fs::path socket = runtime / (std::string(SUITE_VENDOR_PREFIX) + ".Proofsheet.events");
  const fs::path dump = root_->path() / "preview-layout";
  suitetest::FolderWatch socketWatch(runtime);
  const suitetest::Spawned preview = suitetest::spawnProcess(
      {PROOFSHEET_PROGRAM, "--headless", "--dump", "layout", "--jobs", "1"},
      {.environment = suitetest::environmentWith({}), .outputFile = dump});
  ASSERT_GT(preview.pid, 0) << preview.error;
  const bool serving = suitetest::waitUntil([&] { return fs::exists(socket); }, socketWatch,
                                            suitetest::deadlineIn(std::chrono::seconds(30)));

  MarkedLayout marked({{{400, 600}, {50, 200}, 0}});
  PanelAnswers answers;
  answers.noPrint = true;
  answers.toPreview = true;
  answers.extension = {
      {"KLVQExpansionType", "2"}, {"KLVQFitRollPaperWidth", "2"}, {"KLVQRollPaperWidth", "6"}};
  const Printed printed = serving ? print("q611", marked, answers) : Printed{};
  // A preview that got no job would wait for one.
  if (printed.heard != true) ::kill(preview.pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(preview.pid, &status, 0), preview.pid);
  ASSERT_TRUE(serving) << "the preview opened no event socket";
  ASSERT_EQ(printed.heard, true) << printed.done.refusal.value_or("") << contentsOf(dump);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string text = contentsOf(dump);
  EXPECT_EQ(text.rfind("layout: MB_100\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n  rollWidth: 2592\n"), std::string::npos) << text;
  const std::size_t base = text.find("\n  baseSize: ");
  ASSERT_NE(base, std::string::npos) << text;
  char* end = nullptr;
  EXPECT_EQ(std::strtod(text.c_str() + base + 13, &end), 2592) << text;
  EXPECT_NEAR(std::strtod(end, nullptr), 2862.7486, 1e-3) << text;
  EXPECT_NE(text.find("\n  page 1: source 1; angle 0; mirror 0;"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n  page 2:"), std::string::npos) << text;
}
#endif

// A destination of model 352, which the layout does not support: refused
// with "AL_MSG_UNSUPPORTED", and the queue gets no job.
TEST_F(LayoutPrintTest, AnUnsupportedModelIsRefusedAndGetsNothing) {
  MarkedLayout marked({{{400, 600}, {50, 200}, 0}});
  PanelAnswers answers;
  answers.noPrint = true;
  const Printed printed = print("q352", marked, answers);
  EXPECT_EQ(printed.done.refusal, "AL_MSG_UNSUPPORTED");
  EXPECT_FALSE(printed.done.print);
  EXPECT_FALSE(printed.heard);
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "q352", 0, CUPS_WHICHJOBS_ALL);
  cupsFreeJobs(count, jobs);
  EXPECT_LE(count, 0);
}

}  // namespace
}  // namespace pagearranger
