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
  EXPECT_TRUE(panel->shouldPrint());
}

TEST_F(SkeletonPanel, OlderColourPanelHelpComesWithTheDriverOrWarns) {
  // YES when the model's help is installed with the driver: the PPD's help
  // type when it has one (non-zero), else the model's resources (611 bundles
  // its help, 352 does not); otherwise the warning, once, and NO.
  struct Case {
    const char* model;
    const char* helpType;  // the PPD's *KLVQHelpType, none when null
    bool installed;
  };
  const Case cases[] = {
      {"611", nullptr, true},
      {"352", nullptr, false},
      {"352", "1", true},
      {"611", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " help type " + (c.helpType ? c.helpType : "none"));
    suitetest::PPDVariant variant;
    if (c.helpType != nullptr)
      variant.append = std::string("*KLVQHelpType: \"") + c.helpType + "\"\n";
    auto skeleton = panelOf<dialogpane::PanelSkeleton>(c.model, variant);
    ASSERT_NE(skeleton, nullptr);
    dialogpane::PanelArguments args{host_, std::make_shared<ZEPStoreSettings2>(),
                                    ZEPCupsCommonTicket2::initWithCallback(host_),
                                    skeleton->printCapabilities(), "/nonexistent.ppd"};
    auto panel = dialogpane::PanelSkeleton::make<ColorOptionPDE2>(args);
    ASSERT_NE(panel, nullptr);
    int warnings = 0;
    panel->setHelpMissingWarning([&warnings] { ++warnings; });
    EXPECT_EQ(panel->shouldShowHelp(), c.installed);
    EXPECT_EQ(warnings, c.installed ? 0 : 1);
  }
}

}  // namespace
