// The custom alert window: its height (251 + d), the filled vertical chain
// through the picture or the informative text, the solved frames, the
// right-to-left check box and its buttons. Every figure is worked out by
// hand from the layout rules: the message is one bold 13-point line (17,
// so M = 20), the picture is 124 high, an 11-point line is 14 high.
#include <gtest/gtest.h>

#include "dialogpane/custom_alert.h"
#include "platform/printing/local_printers.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"

namespace {

using namespace platform::ui;

class CustomAlert : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    Application::shared().setPresenter(script_);
  }
  void TearDown() override { Application::shared().reset(); }

  static std::string verticalFormat(const ZEPCustomAlert2& alert) {
    for (const auto& c : alert.window().contentView()->constraints())
      if (c.source.rfind("V:|", 0) == 0) return c.source;
    return {};
  }
  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
};

TEST_F(CustomAlert, HeightAndChainFollowTheTallerOfTextAndPicture) {
  struct Case {
    std::string informative;
    bool checkBox;
    double height;      // 251 + d
    std::string chain;  // the filled vertical format
    Rect message, informativeFrame, image;
  };
  const std::string tenLines = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10";  // 10 x 14 = 140 > 124
  const Case cases[] = {
      // One line: I = 14 < P = 124; bottom = 251 - 124 - 20 - 91 = 16.
      {"Load A4 paper.", true, 251,
       "V:|-(20)-[messageTextField(==20)]-8-[imageView(==124)]-8-[suppressionButton(==14)]-20-"
       "[helpButton(==21)]-(16)-|",
       makeRect(189, 211, 355, 20), makeRect(189, 189, 355, 14), makeRect(20, 79, 158, 124)},
      // No check box: d = -14, W = 237, bottom = 237 - 124 - 20 - 91 = 2.
      {"Load A4 paper.", false, 237,
       "V:|-(20)-[messageTextField(==20)]-8-[imageView(==124)]-8-[suppressionButton(==14)]-20-"
       "[helpButton(==21)]-(2)-|",
       makeRect(189, 197, 355, 20), makeRect(189, 175, 355, 14), makeRect(20, 65, 158, 124)},
      // Ten lines grow the window by 140 - 124 = 16: W = 267, the chain runs
      // through the text, bottom = 267 - 140 - 20 - 91 = 16; the picture
      // aligns its top with the text's (top 48).
      {tenLines, true, 267,
       "V:|-(20)-[messageTextField(==20)]-8-[informativeTextField(==140)]-8-[suppressionButton(=="
       "14)]-20-[helpButton(==21)]-(16)-|",
       makeRect(189, 227, 355, 20), makeRect(189, 79, 355, 140), makeRect(20, 95, 158, 124)},
  };
  for (const auto& c : cases) {
    ZEPCustomAlert2::Texts texts{"Paper mismatch", c.informative, "OK", "Cancel",
                                 c.checkBox ? std::optional<std::string>("Do not show again")
                                            : std::nullopt,
                                 nullptr};
    auto alert = ZEPCustomAlert2::initWithMessageText(texts);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowHeight(), c.height) << c.informative;
    EXPECT_EQ(alert->window().contentSize(), (Size{561, c.height}));
    EXPECT_EQ(verticalFormat(*alert), c.chain);
    EXPECT_TRUE(alert->window().contentView()->lastLayoutReport().unsatisfiable.empty());
    EXPECT_EQ(alert->messageTextField_->frame(), c.message);
    EXPECT_EQ(alert->informativeTextField_->frame(), c.informativeFrame);
    EXPECT_EQ(alert->imageView_->frame(), c.image);
    EXPECT_EQ(alert->helpButton_->frame().origin.x, 19);
    EXPECT_EQ(alert->defaultButton_->frame().origin.x, 448);
  }
}

TEST_F(CustomAlert, ButtonsEndTheRunAndHelpLeavesItOpen) {
  ZEPCustomAlert2::Texts texts{"m", "i", "Print", "Cancel", "Do not show again", nullptr};
  // The manual's address needs the queue's PPD: a local printer's will do.
  const std::string queue = platform::registerLocalPrinter(
      std::filesystem::path(DIALOGPANE_FIXTURE_PPD_DIR) / "kelvo-klv-s1000-pro.ppd");
  auto alert = ZEPCustomAlert2::initWithMessageText(texts, 611, queue, "en", "PDG_HAGAKI");
  ASSERT_NE(alert, nullptr);
  EXPECT_FALSE(alert->helpButton_->isHidden());
  EXPECT_EQ(alert->helpButton_->tag(), 20);
  script_->expectWindow("mainWindow").run([&](Window& window) {
    ASSERT_TRUE(click(*find<Button>(*window.contentView(), "helpButton")));
    EXPECT_FALSE(Application::shared().pendingModalCode().has_value());  // still open
    ASSERT_TRUE(click(*find<Button>(*window.contentView(), "suppressionButton")));
    ASSERT_TRUE(click(*find<Button>(*window.contentView(), "alternateButton")));
  });
  EXPECT_EQ(alert->runModal(), 1001);
  EXPECT_EQ(alert->suppressionButton().state(), 1);
  EXPECT_EQ(Application::shared().openedURLs().size(), 1u);

  auto plain = ZEPCustomAlert2::initWithMessageText(ZEPCustomAlert2::Texts{"m", "i", "OK", {}, {}, {}});
  EXPECT_TRUE(plain->helpButton_->isHidden());
  EXPECT_TRUE(plain->alternateButton_->isHidden());
}

TEST_F(CustomAlert, TheCheckBoxStandsRightOfItsTitleInARightToLeftInterface) {
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  auto alert = ZEPCustomAlert2::initWithMessageText(
      ZEPCustomAlert2::Texts{"m", "i", "OK", {}, "Do not show again", {}});
  EXPECT_EQ(alert->suppressionButton().imagePosition(), CellImagePosition::ImageRight);
  // The formats run from the leading (right) edge: 561 - 189 - 355 = 17.
  EXPECT_EQ(alert->messageTextField_->frame().origin.x, 17);
}

}  // namespace
