// Every panel of the sample models' dialogs, and their Printer Options
// pane, shown under Xvfb as the print dialog host opens them on the queue's
// PPD (the installed extension bundle): each shown label, button title and
// pop-up item fits its frame in the font Qt draws it with, each widget
// stands at its view's frame, no shown view lies outside its superview, no
// shown pop-up is empty and no shown cell is untitled (fit_check.h); and
// headless, with the fixed measurer's layout, no shown view outside its
// superview, no pop-up empty, no cell untitled.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <set>
#include <string>

#include "fit_check.h"
#include "installed_extension.h"
#include "platform/printdialog/print_dialog.h"
#include "shown_view.h"
#include "suitetest/scoped_environment.h"

namespace {

using namespace platform::ui;

// A sample model's queue PPD, as the queue setup tool writes it.
struct Queue {
  const char* model;
  std::filesystem::path ppd;
  // Pop-ups without items and matrices with untitled cells (identifiers)
  // because the model's sample data lacks their lists for now: the lists
  // are being added to the data, after which this exception goes.
  std::set<std::string> emptyUntilTheDataIsFixed;
  // The user's language (LANGUAGE), when not the environment's: a longer
  // translation widens its pop-ups and the panel with them.
  const char* language = nullptr;
};

// Test names and messages show the model, not the bytes.
void PrintTo(const Queue& queue, std::ostream* out) {
  *out << queue.model << (queue.language != nullptr ? std::string(" ") + queue.language : "");
}

const std::filesystem::path kGeneratedPPDs = UIQT_GENERATED_PPD_DIR;

class Fit : public uiqttest::InstalledExtensionOnQt, public ::testing::WithParamInterface<Queue> {
 protected:
  // Each panel the dialog shows for the queue's PPD, then the Printer
  // Options pane, handed to check with its name and the texts it may show
  // too wide.
  void forEachShownPane(
      const std::function<void(View&, const std::string&, const std::set<std::string>&)>& check) {
    std::optional<suitetest::ScopedEnvironment> language;
    if (GetParam().language != nullptr) language.emplace("LANGUAGE", GetParam().language);
    auto opened = platform::PrintDialog::openPPDFile(GetParam().ppd);
    ASSERT_TRUE(opened.ok()) << opened.message();
    auto dialog = std::move(opened).value();
    ASSERT_FALSE(dialog->panels().empty());
    for (std::size_t i = 0; i < dialog->panels().size(); ++i) {
      const std::string where = name() + " " + dialog->panels()[i].kind;
      // A panel the extension hides for this printer is not shown.
      if (!dialog->showPanel(i)) continue;
      View* root = dialog->currentPanelView();
      ASSERT_NE(root, nullptr) << where;
      check(*root, where, {});
    }
    check(dialog->genericPane(), name() + " Printer Options", {});
    dialog->cancel();
  }

  static std::string name() {
    std::ostringstream out;
    PrintTo(GetParam(), &out);
    return out.str();
  }
};

TEST_P(Fit, EveryPanelAndThePrinterOptionsFitTheirFrames) {
  forEachShownPane([](View& root, const std::string& where, const std::set<std::string>& tooWide) {
    uiqttest::ShownView shown(root);
    ASSERT_TRUE(shown.exposed) << where;
    ASSERT_TRUE(shown.settle()) << where;
    uiqttest::FitCheck check([&shown](const View& view) { return shown.widget(&view); },
                             GetParam().emptyUntilTheDataIsFixed, tooWide);
    check.checkTree(root, where);
  });
}

TEST_P(Fit, HeadlessEveryShownViewStaysInsideAndEveryListIsFilled) {
  runHeadless();
  forEachShownPane([](View& root, const std::string& where, const std::set<std::string>&) {
    uiqttest::FitCheck check(nullptr, GetParam().emptyUntilTheDataIsFixed);
    check.checkTree(root, where);
  });
}

INSTANTIATE_TEST_SUITE_P(
    SampleModels, Fit,
    ::testing::Values(Queue{"611", kGeneratedPPDs / "611-queue.ppd", {}},
                      Queue{"352", kGeneratedPPDs / "352-queue.ppd", {}},
                      Queue{"650", kGeneratedPPDs / "650-queue.ppd", {}},
                      // French, the sample's longest texts (the print
                      // purposes): the quality/media panel widens for an
                      // item its pop-ups cannot hold.
                      Queue{"650", kGeneratedPPDs / "650-queue.ppd", {}, "fr"},
                      // Model 462, a cut-sheet model below 650, has no
                      // automatic cutting: the paper details panel hides
                      // that row.
                      Queue{"462", kGeneratedPPDs / "462-queue.ppd", {}}),
    [](const ::testing::TestParamInfo<Queue>& info) {
      return std::string("Model") + info.param.model +
             (info.param.language != nullptr ? std::string("In_") + info.param.language : "");
    });

}  // namespace
