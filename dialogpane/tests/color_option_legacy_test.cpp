// The older colour panel, constructed directly (the factory never makes it).
#include <gtest/gtest.h>

#include "dialogpane/color_option_legacy_pde.h"
#include "platform/ui/testing.h"
#include "skeleton_fixture.h"

namespace {

using namespace platform::ui;
using dialogpanetest::SkeletonPanel;

TEST_F(SkeletonPanel, OlderColourPanelBuiltDirectlyNeverByTheFactory) {
  for (const char* model : {"611", "352"}) {
    const auto names = classNames(openModel(model));
    EXPECT_EQ(std::count(names.begin(), names.end(), "ColorOptionPDE2"), 0) << model;
  }
  auto colour = panelOf<ColorOptionBPDE2>("611");
  ASSERT_NE(colour, nullptr);
  dialogpane::PanelArguments args{host_, std::make_shared<ZEPStoreSettings2>(),
                                  ZEPCupsCommonTicket2::initWithCallback(host_),
                                  colour->printCapabilities(), "/nonexistent.ppd"};
  auto panel = dialogpane::PanelSkeleton::make<ColorOptionPDE2>(args);
  ASSERT_NE(panel, nullptr);
  // 611: colour-adjust mode 1, black adjustment 10, several colour modes.
  EXPECT_EQ(panel->nibName(), "ColorOptionA2");
  ASSERT_NE(panel->panelView(), nullptr);
  panel->willShow();
  EXPECT_EQ(panel->panelKind(), "org.kelvo.vq.print.pde.ColorOptionKind");
  EXPECT_EQ(panel->supportedPPDOptionKeys().size(), 14u);
  const auto& o = panel->outlets();
  // The picture as it is beside the adjusted photo.
  ASSERT_EQ(panel->pictures().size(), 5u);
  EXPECT_EQ(o.orgview->image(), panel->pictures()[0]);
  EXPECT_EQ(o.preview->image(), panel->pictures()[1]);
  EXPECT_NE(panel->pictures()[1], nullptr);
  // A slider move: the stored value and the adjusted preview's curves.
  ASSERT_TRUE(drag(*o.row(ColorRow::Cyan).slider, 20));
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQBalanceC").intValue(), 20);
  EXPECT_NE(o.preview->needsUpdate(), 0u);
  // The summary has no display order.
  const auto summary = panel->summaryInfo();
  EXPECT_FALSE(summary.contains("Summary Display Order"));
  EXPECT_EQ(summary.get("Cyan Balance"), platform::Value("20"));
  // Help: YES when it comes with the driver, else the warning and NO.
  int warnings = 0;
  panel->setHelpMissingWarning([&warnings] { ++warnings; });
  const bool installed = panel->shouldShowHelp();
  EXPECT_EQ(warnings, installed ? 0 : 1);
  EXPECT_TRUE(panel->shouldPrint());
}

}  // namespace
