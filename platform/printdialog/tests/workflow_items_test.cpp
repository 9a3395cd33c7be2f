// The PDF-workflow items a print dialog offers: which programs of "/Library
// PDF Services" count, choosing one (destination 5 at its location) and
// Print running it with the job, in the library and through pde-host
// --workflow.
#include "platform/printdialog/workflow_items.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/core/paths.h"
#include "platform/printing/print_session.h"
#include "platform/ui/application.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = PRINTDIALOG_FIXTURE_PPD_DIR;
// Each name is both the file name in the items folder and the name the dialog offers. "Free
// Layout" sorts before "Preview", so this one comes first in the sorted lists below, although the
// fixture installs it second.
constexpr const char* kLayoutItem = "Kelvo lumaTRAVE Free Layout";
constexpr const char* kPreviewItem = "Kelvo lumaTRAVE Preview";

// Reads the bytes as they are: binary mode and stream buffer iterators keep newlines and NUL
// bytes, which the comparisons with '\0' depend on. A file that cannot be opened gives an empty
// string.
std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WorkflowItems : public ::testing::Test {
 protected:
  WorkflowItems() {
    platform::ui::Application::shared().reset();
    // This folder lies under the directory that install_ names in the environment, so the library
    // finds it in place of a real installation.
    items_ = root_.makeDirectory("install/PDF Services");
    // Two items that note their arguments, one per line, and what they are
    // handed on standard input, and a file and a folder that are no items.
    for (const char* item : {kPreviewItem, kLayoutItem}) installNotingItem(item);
    // A file made through a stream has no execute bit, which is what sets README apart from the
    // two items.
    std::ofstream(items_ / "README") << "not an item\n";
    fs::create_directory(items_ / "Folder");
    document_ = root_.path() / "job.pdf";
    std::ofstream(document_) << "%PDF-1.4\n%%EOF\n";
  }
  ~WorkflowItems() override { platform::ui::Application::shared().reset(); }

  // The record lies beside the install tree, not in the items folder, so a run never adds a file
  // there that could be taken for an item.
  fs::path ran(const std::string& item) const { return root_.path() / ("ran " + item); }
  void installNotingItem(const std::string& item) {
    // printf repeats its format for every argument, so arguments a and b give the lines "a" and
    // "b". Standard input is appended unchanged only when the first argument asks for it. The
    // final echo runs either way, gives the script exit status 0 and is the output the dialog
    // reports.
    std::ofstream(items_ / item) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << ran(item).string()
                                 << "\"\n[ \"$1\" = --arguments-on-stdin ] && cat >> \""
                                 << ran(item).string() << "\"\necho handed\n";
    // The execute bit has to be added here, because the stream that wrote the script cannot set
    // it.
    fs::permissions(items_ / item, fs::perms::owner_all);
  }

  // A failed opening is recorded but does not stop the test, so each caller must check for null
  // before using the dialog.
  std::unique_ptr<platform::PrintDialog> open() {
    platform::PrintDialog::Options options;
    options.extension = "";  // the generic pane alone
    auto dialog = platform::PrintDialog::openPPDFile(kFixtures / "kelvo-klv-l6200.ppd", options);
    EXPECT_TRUE(dialog.ok()) << dialog.message();
    return dialog.ok() ? std::move(dialog).value() : nullptr;
  }

  // Members are initialised in this order: the root directory must exist before install_ can take
  // its path, and both are ready before the constructor body fills the folder.
  suitetest::TempRoot root_{"kelvo-workflow-items"};
  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        (root_.path() / "install").string()};
  fs::path items_;
  fs::path document_;
};

TEST_F(WorkflowItems, TheInstalledProgramsOfThePdfServicesFolderAreOffered) {
  // The expected order is by name, not by installation.
  EXPECT_EQ(platform::installedWorkflowItems(), (std::vector<std::string>{kLayoutItem, kPreviewItem}));
  // With the folder itself gone the answer is an empty list, not an error.
  fs::remove_all(items_);
  EXPECT_TRUE(platform::installedWorkflowItems().empty());
}

TEST_F(WorkflowItems, ChoosingAnItemSendsTheJobToItsLocationAndPrintRunsIt) {
  auto dialog = open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(platform::chooseWorkflowItem(*dialog, kLayoutItem).ok());
  // Choosing alone changes the session; nothing has run yet. The location is given under /Library,
  // not under the temporary directory where the program really lies.
  auto session = dialog->host().printSession();
  EXPECT_EQ(session->destinationType(), platform::kPMDestinationProcessPDF);
  EXPECT_EQ(session->destinationLocation(),
            platform::fileURLWithPath("/Library/PDF Services/Kelvo lumaTRAVE Free Layout"));

  const auto outcome = dialog->print(document_);
  ASSERT_EQ(outcome.status, platform::PrintDialog::PrintOutcome::Status::Printed) << outcome.message;
  EXPECT_EQ(outcome.destinationType, platform::kPMDestinationProcessPDF);
  EXPECT_EQ(outcome.workflowItemOutput, "handed\n");
  // TITLE OPTIONS PDF PRINTER-ID: the title is the document's name, the
  // printer the bare PPD's process-local one. An item of the suite takes
  // them on standard input, each ended by a NUL byte, off its command line.
  const auto printer = dialog->host().PMPrinter()->printerID();
  ASSERT_TRUE(printer.has_value());
  // The options come from the outcome, since those are the ones the item was handed.
  const std::string options = platform::jobOptionsLine(outcome.options);
  // The first line is the script's note of its only argument; everything after it is raw standard
  // input. Each '\0' is added as a single character, because a NUL inside a literal would end the
  // string there. Any further argument on the command line would show up as an extra line and fail
  // the comparison.
  EXPECT_EQ(contentsOf(ran(kLayoutItem)), "--arguments-on-stdin\n" + std::string("job.pdf") + '\0' +
                                              options + '\0' + document_.string() + '\0' + *printer +
                                              '\0');
  EXPECT_FALSE(fs::exists(ran(kPreviewItem)));

  // Another maker's item takes them as its arguments.
  const std::string otherItem = "Another maker's item";
  // The script is the same as before, so a different record can only come from how the library
  // hands over the job.
  installNotingItem(otherItem);
  auto again = open();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(platform::chooseWorkflowItem(*again, otherItem).ok());
  const auto toOther = again->print(document_);
  ASSERT_EQ(toOther.status, platform::PrintDialog::PrintOutcome::Status::Printed) << toOther.message;
  // Four lines for four arguments and no leading --arguments-on-stdin line.
  EXPECT_EQ(contentsOf(ran(otherItem)), "job.pdf\n" + platform::jobOptionsLine(toOther.options) +
                                            "\n" + document_.string() + "\n" +
                                            again->host().PMPrinter()->printerID().value_or("") +
                                            "\n");
}

TEST_F(WorkflowItems, OnlyAnInstalledItemCanBeChosen) {
  auto dialog = open();
  ASSERT_NE(dialog, nullptr);
  // In turn: a file that is not executable, a folder, a name that does not exist, a path that
  // leads out of the items folder, and no name at all.
  for (const char* name : {"README", "Folder", "Missing", "../../bin/sh", ""}) {
    SCOPED_TRACE(name);
    const auto chosen = platform::chooseWorkflowItem(*dialog, name);
    ASSERT_FALSE(chosen.ok());
    // The refusal has to name the installed items, so that the person can correct the name.
    EXPECT_NE(chosen.message().find(kLayoutItem), std::string::npos) << chosen.message();
    // A refused choice leaves the destination as it was.
    EXPECT_EQ(dialog->host().printSession()->destinationType(), platform::kPMDestinationPrinter);
  }
  // A workflow destination is set first, so that the checks below show both the type and the
  // location being taken back.
  ASSERT_TRUE(platform::chooseWorkflowItem(*dialog, kPreviewItem).ok());
  platform::choosePrinterDestination(*dialog);
  EXPECT_EQ(dialog->host().printSession()->destinationType(), platform::kPMDestinationPrinter);
  EXPECT_FALSE(dialog->host().printSession()->destinationLocation().has_value());
}

TEST_F(WorkflowItems, PdeHostHandsTheJobToTheItemItsWorkflowOptionNames) {
  const std::string ppd = (kFixtures / "kelvo-klv-l6200.ppd").string();
  // The child process has to see the install directory set by install_, or it would find neither
  // item.
  const auto printed =
      suitetest::runProcess({PDE_HOST_PROGRAM, "--ppd", ppd, "--extension", "", "--workflow",
                             kPreviewItem, "--print", "--submit", document_.string()});
  ASSERT_EQ(printed.exitStatus, 0) << printed.err;
  EXPECT_NE(printed.out.find("destination: 5 " +
                             platform::fileURLWithPath("/Library/PDF Services/Kelvo lumaTRAVE Preview")),
            std::string::npos)
      << printed.out;
  EXPECT_TRUE(fs::exists(ran(kPreviewItem)));
  EXPECT_FALSE(fs::exists(ran(kLayoutItem)));

  const auto unknown = suitetest::runProcess(
      {PDE_HOST_PROGRAM, "--ppd", ppd, "--extension", "", "--workflow", "Missing", "--print"});
  // 2 is the harness's usage status, kUsage. The message lists the installed items quoted and
  // sorted by name.
  EXPECT_EQ(unknown.exitStatus, 2);
  EXPECT_NE(unknown.err.find("installed: \"Kelvo lumaTRAVE Free Layout\", \"Kelvo lumaTRAVE Preview\""),
            std::string::npos)
      << unknown.err;
}

}  // namespace
