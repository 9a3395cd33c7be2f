// The Formatting dialog over placed pages of a stand-in document: what it
// shows for one page and for several, and what OK does to them.
#include <gtest/gtest.h>

#include "../layout/layout_test_support.h"
#include "pagearranger/preferences/ZEPFLFormat.h"
#include "platform/ui/testing.h"
#include "preferences_test_support.h"

namespace pagearranger::test {
namespace {

using namespace platform::ui;

// Runs the Formatting dialog on pages that are placed in a recording host and selected through the
// handle manager. Each test that expects a window first hands the presenter a script of the user's
// part, because show returns only once the dialog is closed; the script checks the controls, types
// and clicks OK or Cancel. Afterwards the test reads the pages' angles and rectangles. show
// answers true after OK, and false after Cancel or when nothing is selected.
constexpr Size kDisplaySize{1000, 1000};

class FormatDialogTest : public PreferencesTest {
 protected:
  // A page of the PDF size placed at rect with the rotation code, selected.
  PageRef placeSelected(Size pdfSize, std::int64_t rotation, Rect rect) {
    PageRef page = pageOfSize(pdfSize, &host_);
    page->setAngle(rotation);
    // The rectangle is set last and given as the turned page appears: 200 x 100 with code 1 at 150
    // % is passed as 150 x 300.
    page->setDrawRect(rect);
    // A second call adds to the selection; the tests with two pages depend on it.
    handles_.selectObject(page, 1);
    return page;
  }

  RecordingHost host_;
  // Built with the host's address, so it is declared after host_ and destroyed before it.
  ZEPFLHandleManager handles_{&host_};
  ZEPFLFormat format_;
};

TEST_F(FormatDialogTest, NothingSelectedShowsNothing) {
  ASSERT_TRUE(format_.isLoaded());
  EXPECT_FALSE(format_.show(handles_, kUnitMillimeter, kDisplaySize));
  EXPECT_TRUE(presenter_->history().empty());
}

TEST_F(FormatDialogTest, OnePageShowsItsScaleRotationAndSizeInTheUsersUnit) {
  // A 200 x 100 page turned right (code 1) at 150 %: 150 x 300 points.
  placeSelected({200, 100}, 1, {{10, 20}, {150, 300}});
  struct Case {
    std::int32_t unitMode;
    const char* width;
    const char* height;
    const char* unit;
  };
  // 150 pt = 52.9 mm = 2.08 in; 300 pt = 105.8 mm (past the fields' default
  // maximum of 100, shown all the same) = 4.17 in.
  const Case cases[] = {{kUnitMillimeter, "52.9", "105.8", "mm"},
                        {kUnitInch, "2.08", "4.17", "inch"}};
  // Each unit gets a dialog of its own, so no text from the millimetre pass can reach the inch
  // pass.
  for (const Case& c : cases) {
    ZEPFLFormat format;
    presenter_->expectWindow("panel_").run([&](Window& panel) {
      EXPECT_EQ(panel.title(), "Format");
      EXPECT_EQ(format.rotateSwitch_->state(), 1);
      EXPECT_TRUE(format.rotateMatrix_->isEnabled());
      EXPECT_EQ(format.rotateMatrix_->selectedCell()->tag(), ZEPFLFormat::kRotateRightTag);
      EXPECT_EQ(format.scaleText_->stringValue(), "150%");
      EXPECT_EQ(format.scaleText_->getMode(), kUnitPercentage);
      EXPECT_EQ(format.widthText_->stringValue(), c.width);
      EXPECT_EQ(format.heightText_->stringValue(), c.height);
      EXPECT_EQ(format.widthUnit_->stringValue(), c.unit);
      EXPECT_EQ(format.heightUnit_->stringValue(), c.unit);
      EXPECT_EQ(format.scaleLabel_->stringValue(), "Scaling:");
      // Cancel leaves the page as placed, so the second unit starts from the same 150 %.
      click(*format.cancel_);
    });
    EXPECT_FALSE(format.show(handles_, c.unitMode, kDisplaySize)) << c.unitMode;
  }
  // show also answers false when no window appears; an empty queue proves that both dialogs were
  // really shown.
  EXPECT_EQ(presenter_->pending(), 0u);
}

TEST_F(FormatDialogTest, TypedScaleAndRotationAreAppliedToTheOnePageOnOK) {
  const PageRef page = placeSelected({200, 100}, 0, {{100, 300}, {200, 100}});
  presenter_->expectWindow("panel_").run([&](Window&) {
    EXPECT_EQ(format_.rotateSwitch_->state(), 0);
    EXPECT_FALSE(format_.rotateMatrix_->isEnabled());
    EXPECT_EQ(format_.scaleText_->stringValue(), "100%");
    // The field opens with "100%"; emptying it makes the typed digits its whole text.
    format_.scaleText_->setStringValue("");
    type(*format_.scaleText_, "200");
    // The direction can be picked only after this switch has enabled the matrix.
    click(*format_.rotateSwitch_);
    EXPECT_TRUE(format_.rotateMatrix_->isEnabled());
    click(*format_.rotateMatrix_, 0, 1);  // left
    click(*format_.ok_);
  });
  EXPECT_TRUE(format_.show(handles_, kUnitMillimeter, kDisplaySize));
  // 400 x 200 with its top edge kept (100, 200), then turned left about its
  // centre (300, 300).
  EXPECT_EQ(page->angle(), 2);
  // The top edge is at 300 + 100 = 400, so a height of 200 puts the bottom at 200. Turned about
  // (300, 300), the 200 x 400 page starts at 300 - 100 and 300 - 200.
  EXPECT_EQ(page->drawRect(), (Rect{{200, 100}, {200, 400}}));
}

TEST_F(FormatDialogTest, SeveralPagesOfDifferentScalesLeaveTheScaleEmptyAndTakeTheSmallest) {
  // 100 % and 200 %.
  const PageRef first = placeSelected({200, 100}, 0, {{0, 0}, {200, 100}});
  const PageRef second = placeSelected({100, 100}, 0, {{300, 0}, {200, 200}});
  presenter_->expectWindow("panel_").run([&](Window&) {
    // The scales differ, so no single figure is shown; rotation and size belong to one page and
    // are disabled or left empty.
    EXPECT_EQ(format_.scaleText_->stringValue(), "");
    EXPECT_EQ(format_.rotateSwitch_->state(), 0);
    EXPECT_FALSE(format_.rotateSwitch_->isEnabled());
    EXPECT_FALSE(format_.rotateMatrix_->isEnabled());
    EXPECT_EQ(format_.widthText_->stringValue(), "");
    EXPECT_EQ(format_.heightUnit_->stringValue(), "");
    EXPECT_EQ(format_.widthLabel_->textColor(), Color::disabledControlTextColor());
    click(*format_.ok_);
  });
  EXPECT_TRUE(format_.show(handles_, kUnitMillimeter, kDisplaySize));
  // The percentage 0 is scaled as 25 %, the top edges kept.
  EXPECT_EQ(first->drawRect(), (Rect{{0, 75}, {50, 25}}));
  // The top edge is at 200 and 25 % of 100 is 25, so the page starts at 175; its left edge stays
  // at 300.
  EXPECT_EQ(second->drawRect(), (Rect{{300, 175}, {25, 25}}));
  EXPECT_EQ(first->angle(), 0);
}

TEST_F(FormatDialogTest, SeveralPagesOfOneScaleShowItAndScaleTogether) {
  // Scale is drawn size over PDF size: 100 / 200 here and 50 / 100 for the second page, both 50 %.
  // Typing 100 therefore gives each page its own PDF size back.
  const PageRef first = placeSelected({200, 100}, 0, {{0, 0}, {100, 50}});
  const PageRef second = placeSelected({100, 100}, 0, {{300, 0}, {50, 50}});
  presenter_->expectWindow("panel_").run([&](Window&) {
    EXPECT_EQ(format_.scaleText_->stringValue(), "50%");
    format_.scaleText_->setStringValue("");
    type(*format_.scaleText_, "100");
    click(*format_.ok_);
  });
  EXPECT_TRUE(format_.show(handles_, kUnitMillimeter, kDisplaySize));
  EXPECT_EQ(first->drawSize(), (Size{200, 100}));
  EXPECT_EQ(second->drawSize(), (Size{100, 100}));
}

// Uses the base fixture because FormatDialogTest builds its format_ before the test body runs,
// when the direction is still left to right. The direction belongs to the shared application, so
// it is put back as soon as the dialog is built; the dialog keeps what it took on at construction.
TEST_F(PreferencesTest, RightToLeftPutsTheFormattingImagesRightAndAlignsItsTexts) {
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  ZEPFLFormat format;
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::LeftToRight);
  EXPECT_EQ(format.rotateSwitch_->imagePosition(), CellImagePosition::ImageRight);
  EXPECT_EQ(format.rotateMatrix_->cellWithTag(ZEPFLFormat::kRotateLeftTag)->alignment(),
            TextAlignment::Right);
  EXPECT_EQ(format.scaleLabel_->alignment(), TextAlignment::Left);
  // The cast gives the braced list one element type, without which the loop would not compile.
  for (TextField* right : {format.scaleRange_, format.objectSize_, static_cast<TextField*>(format.widthText_),
                           format.heightUnit_})
    EXPECT_EQ(right->alignment(), TextAlignment::Right) << right->identifier();
}

}  // namespace
}  // namespace pagearranger::test
