// The function view base's controls and layout, with a view of the tests'
// own and the fixed text measurer (13-point text: 6.5 points a character,
// 17-point lines; labels 2 + 2 points wider than their text).
#include <gtest/gtest.h>

#include <algorithm>

#include "caretaker/ViewController.h"
#include "platform/ui/application.h"
#include "platform/ui/image.h"
#include "platform/ui/window_controller.h"

namespace {
namespace function_view_controls {

using caretaker::ViewController;
using platform::ui::Application;
using platform::ui::BezelStyle;
using platform::ui::Button;
using platform::ui::CellImagePosition;
using platform::ui::LayoutDirection;
using platform::ui::makeRect;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::TextAlignment;
using platform::ui::TextField;
using platform::ui::View;

// A function view of the given size, as a subclass makes it.
class PanelView : public ViewController {
 public:
  // The four null arguments stand where a real subclass would hand over its collaborators. The
  // default 400 x 300 matters to the tests below: row tops are counted from the height of 300, and
  // the setting buttons' x from the width of 400.
  explicit PanelView(double width = 400, double height = 300)
      : ViewController(nullptr, nullptr, nullptr, nullptr) {
    setZep_functionView(View::make(makeRect(0, 0, width, height)));
  }
  // The constructor has set the function view by the time this can be called, so the dereference
  // holds as long as a test does not replace that view with null.
  View& root() { return *zep_functionView(); }
};

// The shared application outlives a single test. The check box test turns its layout direction to
// right-to-left, and without a reset on both sides that would carry over into whichever test runs
// next.
class FunctionView : public ::testing::Test {
 protected:
  void SetUp() override { Application::shared().reset(); }
  void TearDown() override { Application::shared().reset(); }
};

// The constraint sources a view's container holds, for the formats.
std::vector<std::string> sources(const View& container) {
  // Reads the constraints held by the container itself, not those of its subviews, so a format is
  // found only if the method under test put its constraint on the view passed here.
  std::vector<std::string> out;
  for (const auto& c : container.constraints()) out.push_back(c.source);
  return out;
}

// Compares whole strings: "[view(==32)]" and "V:[view(==32)]" are two entries, the width and the
// height, and finding one says nothing of the other.
bool holds(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// ---- Labels.

// "aaaa aaaa aaaa aaaa" at 13 points in a 104-point label (100 of text):
// "aaaa aaaa aaaa" (91) on the first line, "aaaa" on the second: 34 high.
constexpr const char* kTwoLines = "aaaa aaaa aaaa aaaa";

TEST_F(FunctionView, AFixedWidthLabelIsItsFittedHeightPlusTwoWithinTheViewsHeight) {
  struct Case {
    const char* text;
    double viewHeight;
    double height;
  };
  // The 2 points are added after the bound is applied. In the last case the measured 34 is cut to
  // 20 and the label comes out 22 high, taller than its view of 20. Empty text still counts as one
  // line of 17.
  const Case cases[] = {
      {kTwoLines, 300, 34 + 2},
      {"aaaa", 300, 17 + 2},
      {"", 300, 17 + 2},
      // The function view's height bounds the measure.
      {kTwoLines, 20, 20 + 2},
  };
  for (const Case& c : cases) {
    PanelView panel(400, c.viewHeight);
    // The label has no superview, so this variable is what the test holds it by. The
    // makeTextFieldWithFrame calls further down differ: they return a plain pointer to a field
    // already placed under the root.
    auto label = panel.textFieldWithfixedWidth(104, Point{10, 50}, c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(label->frame(), makeRect(10, 50, 104, c.height));
    EXPECT_EQ(label->superview(), nullptr) << "not added to any view";
    EXPECT_FALSE(label->isEditable());
    EXPECT_FALSE(label->isSelectable());
    EXPECT_FALSE(label->isBezeled());
    EXPECT_EQ(label->alignment(), TextAlignment::Natural);
    EXPECT_EQ(label->font().size, 13);
  }
  PanelView panel;
  // A missing text must become an empty string. It stands outside the loop because Case holds a
  // plain character pointer and cannot express "none".
  EXPECT_EQ(panel.textFieldWithfixedWidth(104, Point{}, std::nullopt)->stringValue(), "");
}

TEST_F(FunctionView, LabelsTakeTheThreeAlignmentWordsAndElseAreNatural) {
  struct Case {
    std::optional<std::string_view> align;
    TextAlignment plain;    // makeTextFieldWithFrame:text:align:
    TextAlignment growing;  // ...heightGap:allowableError:
  };
  // The words are matched with their case, so "right" falls back to Natural. The two overloads
  // part at "Center": the plain one centres, the growing one stays Natural.
  const Case cases[] = {
      {"Right", TextAlignment::Right, TextAlignment::Right},
      {"Left", TextAlignment::Left, TextAlignment::Left},
      {"Center", TextAlignment::Center, TextAlignment::Natural},
      {"right", TextAlignment::Natural, TextAlignment::Natural},
      {"Justified", TextAlignment::Natural, TextAlignment::Natural},
      {std::nullopt, TextAlignment::Natural, TextAlignment::Natural},
  };
  for (const Case& c : cases) {
    PanelView panel;
    SCOPED_TRACE(std::string(c.align.value_or("(none)")));
    TextField* plain = panel.makeTextFieldWithFrame(makeRect(0, 0, 100, 17), "t", c.align);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->alignment(), c.plain);
    EXPECT_EQ(plain->superview(), &panel.root());
    EXPECT_FALSE(plain->isEditable());
    EXPECT_FALSE(plain->isBezeled());
    // The two extra arguments select the growing overload. With an allowable error of 0 this
    // one-line field grows as well, but just its alignment is of interest here.
    TextField* growing =
        panel.makeTextFieldWithFrame(makeRect(0, 0, 100, 17), "t", c.align, nullptr, 0);
    ASSERT_NE(growing, nullptr);
    EXPECT_EQ(growing->alignment(), c.growing);
  }
}

// A 104-point label of 17 points whose text needs 34: an excess of 17.
TEST_F(FunctionView, AGrowingLabelGrowsDownByExcessPlusTwoOnlyFromTheAllowableError) {
  struct Case {
    const char* text;
    double allowableError;
    Rect frame;
    double gap;
  };
  // The excess is the text's height less the frame's. First case: 34 - 17 = 17 reaches 10, so the
  // gap is 17 + 2 = 19, the height 17 + 19 = 36 and y 117 - 19 = 98. At 17.5 the excess falls
  // short, and the frame stays as it was with a gap of 0.
  const Case cases[] = {
      {kTwoLines, 10, makeRect(10, 98, 104, 36), 19},
      {kTwoLines, 17, makeRect(10, 98, 104, 36), 19},  // exactly the allowable error
      {kTwoLines, 17.5, makeRect(10, 117, 104, 17), 0},
      {"aaaa", 0, makeRect(10, 115, 104, 19), 2},  // no excess: + 2 all the same
      {"aaaa", 1, makeRect(10, 117, 104, 17), 0},
  };
  for (const Case& c : cases) {
    PanelView panel;
    // Starts at a value that no case expects, so the cases with a gap of 0 also prove that the
    // method writes the result when nothing grows.
    double gap = -1;
    TextField* label = panel.makeTextFieldWithFrame(makeRect(10, 117, 104, 17), c.text, "Left",
                                                    &gap, c.allowableError);
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.allowableError));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->frame(), c.frame);
    // With y pointing up, growing downwards means lowering y by as much as the height gains: 98 +
    // 36 and 117 + 17 both give 134.
    EXPECT_EQ(label->frame().maxY(), 134) << "the top edge stays";
    EXPECT_EQ(gap, c.gap);
  }
  // Without a place for the gap the field still grows.
  PanelView panel;
  EXPECT_EQ(panel.makeTextFieldWithFrame(makeRect(0, 0, 104, 17), kTwoLines, {}, nullptr, 0)
                ->frame()
                .height(),
            36);
}

// ---- Check boxes, function buttons, separators.

// A regular check box is 18 high and 20 + 2 wider than its title.
TEST_F(FunctionView, CheckBoxesFitTheirTitleAndMoveDownByTheExcessFromTheAllowableError) {
  struct Case {
    double frameHeight;
    double allowableError;
    double gap;
  };
  // Here the excess is 18 less the frame's height, and no 2 points are added. A height of 10 gives
  // 8, which moves the box for errors of 8 and 7 but not 9. A height of 20 gives -2: it stays put
  // at an error of 0, while at -2 the limit is reached and the box moves up by 2.
  const Case cases[] = {{10, 8, 8}, {10, 7, 8}, {10, 9, 0}, {18, 0, 0}, {20, 0, 0}, {20, -2, -2}};
  for (const Case& c : cases) {
    PanelView panel;
    double gap = -1;
    Button* box = panel.checkBoxToViewWithFrame(makeRect(30, 200, 50, c.frameHeight), "Quiet", &gap,
                                                c.allowableError, nullptr);
    SCOPED_TRACE(std::to_string(c.frameHeight) + " / " + std::to_string(c.allowableError));
    ASSERT_NE(box, nullptr);
    // "Quiet": 5 x 6.5 = 32.5 + 22.
    EXPECT_EQ(box->frame().size, (platform::ui::Size{54.5, 18}));
    // The size is fitted in every case, moved or not; the allowable error decides just the shift
    // of the origin.
    EXPECT_EQ(box->frame().minY(), 200 - c.gap);
    EXPECT_EQ(gap, c.gap);
    EXPECT_EQ(box->superview(), &panel.root());
  }
  PanelView panel;
  // This overload takes neither a gap nor an error. The box grows from 10 to 18 with its y still
  // at 200, so here the top edge moves up instead.
  Button* plain = panel.checkBoxToViewWithFrame(makeRect(30, 200, 50, 10), "Quiet", nullptr);
  EXPECT_EQ(plain->frame(), makeRect(30, 200, 54.5, 18)) << "sized to fit, origin kept";
}

TEST_F(FunctionView, CheckBoxesGetTargetAndActionOnlyWithAnActionAndTheirBoxOnTheLeadingSide) {
  // Declared ahead of the panels so that it outlives the buttons that point to it.
  platform::ui::Responder target;
  {
    PanelView panel;
    // A target is given but no action, and the target must then be dropped too, not left set on
    // its own.
    Button* without = panel.checkBoxToViewWithFrame(makeRect(0, 0, 50, 18), "a", &target);
    EXPECT_EQ(without->target(), nullptr);
    EXPECT_EQ(without->action(), "");
    EXPECT_EQ(without->imagePosition(), CellImagePosition::ImageLeft);
    EXPECT_EQ(without->alignment(), TextAlignment::Natural);
    EXPECT_EQ(without->buttonType(), platform::ui::ButtonType::Switch);

    int clicks = 0;
    // The last argument is the code a click runs. The target is a bare Responder, so the count can
    // come from this closure alone.
    Button* with = panel.checkBoxToViewWithFrame(makeRect(0, 0, 50, 18), "b", &target,
                                                 "quietChanged:", [&](auto*) { ++clicks; });
    EXPECT_EQ(with->target(), &target);
    EXPECT_EQ(with->action(), "quietChanged:");
    with->performClick();
    EXPECT_EQ(clicks, 1);
  }
  // Set before the panel and its box are made. The fixture's TearDown puts the direction back.
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  PanelView panel;
  EXPECT_EQ(panel.checkBoxToViewWithFrame(makeRect(0, 0, 50, 18), "a", nullptr)->imagePosition(),
            CellImagePosition::ImageRight);
}

TEST_F(FunctionView, FunctionButtonsAreShadowlessSquareImageButtons) {
  PanelView panel;
  platform::ui::Responder target;
  auto image = platform::ui::Image::named("Caution");
  Button* button = panel.buttonToViewWithFrame(makeRect(20, 248, 32, 32), image, &target,
                                               "cleaning:", [](auto*) {});
  ASSERT_NE(button, nullptr);
  // Unlike a check box, a function button is not sized to fit: it keeps the frame it was given,
  // which the rows below rely on for their 32 points.
  EXPECT_EQ(button->frame(), makeRect(20, 248, 32, 32));
  EXPECT_EQ(button->bezelStyle(), BezelStyle::ShadowlessSquare);
  EXPECT_EQ(button->image(), image);
  EXPECT_EQ(button->target(), &target);
  EXPECT_EQ(button->action(), "cleaning:");
  EXPECT_EQ(button->superview(), &panel.root());
}

TEST_F(FunctionView, EveryBorderTypeGivesTheSameSeparator) {
  // 99 lies well outside the run of the other values: an unexpected number must give a separator
  // too, not null.
  for (int borderType : {0, 1, 2, 3, 99}) {
    PanelView panel;
    platform::ui::Box* separator = panel.separatorWithFrame(makeRect(20, 100, 360, 1), borderType);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->boxType(), platform::ui::BoxType::Separator) << borderType;
    EXPECT_FALSE(separator->isTransparent());
    EXPECT_EQ(separator->frame(), makeRect(20, 100, 360, 1));
    EXPECT_EQ(separator->superview(), &panel.root());
  }
}

// ---- Function rows.

struct Row {
  // The pointers are borrowed: the panel's root view holds the controls, so a Row must not be used
  // after its panel is gone.
  Button* button;
  TextField* title;
  TextField* message;
};

// A row's controls in a 400 x 300 view: a 32-point function button at x 20
// (frames y-up), a title to size, a message field of the given height.
Row makeRow(PanelView& panel, const char* title, double messageHeight) {
  // The origins given here are placeholders that layout replaces. What carries over is the
  // button's size, which sets the smallest row height (32 + 10), and the message's size. The
  // title's 10 x 10 gives way to its fitted size.
  Row row;
  row.button = panel.buttonToViewWithFrame(makeRect(20, 0, 32, 32), nullptr, nullptr);
  row.title = panel.makeTextFieldWithFrame(makeRect(0, 0, 10, 10), title, {});
  row.message = panel.makeTextFieldWithFrame(makeRect(0, 0, 200, messageHeight), "m", {});
  return row;
}

// Tops measured from the view's top, as the Parts' rows are.
double topOf(const View& view, const View& root) {
  // Holds for direct subviews of the root, whose frames are in the root's coordinates. With y up,
  // a 32-point button at y 248 in a view 300 high has its top at 300 - 280 = 20.
  return root.frame().height() - view.frame().maxY();
}

TEST_F(FunctionView, RowsStartTwentyBelowTheTopThenButtonPlusTenLowerOrUnderTheMessage) {
  PanelView panel;
  // Row 1: title 17 + message 34 = 51 > 32 + 10: row 2 starts under the
  // message (top 20 + 17 + 34 = 71; at least 20 + 42 = 62 holds).
  // Row 2: title 17 + message 17 = 34 <= 42: row 3 starts 42 lower (113).
  const Row rows[] = {makeRow(panel, "Cleaning", 34), makeRow(panel, "Nozzle Check", 17),
                      makeRow(panel, "Alignment", 20)};
  // Each row is tied to the one before it by handing over that row's three controls, so the calls
  // run from the top down; the first row passes nulls. The heights come back before any layout has
  // run. Row 3: 17 + 20 = 37 is less than 42, so it is 42 high.
  const double heights[] = {
      panel.applyFunctionButtonConstraintsWithButton(rows[0].button, rows[0].title, rows[0].message,
                                                     nullptr, nullptr, nullptr),
      panel.applyFunctionButtonConstraintsWithButton(rows[1].button, rows[1].title, rows[1].message,
                                                     rows[0].button, rows[0].title,
                                                     rows[0].message),
      panel.applyFunctionButtonConstraintsWithButton(rows[2].button, rows[2].title, rows[2].message,
                                                     rows[1].button, rows[1].title,
                                                     rows[1].message)};
  // The calls above just add constraints; the frames read below are not valid until this pass has
  // solved them.
  panel.root().layoutSubtreeIfNeeded();
  EXPECT_TRUE(panel.root().lastLayoutReport().unsatisfiable.empty());

  struct Expected {
    double buttonTop;
    double titleWidth;  // characters x 6.5 + 4
    double messageHeight;
    double rowHeight;  // max(title + message, 42)
  };
  // The tops are a running sum of the row heights from 20: 20 + 51 = 71, 71 + 42 = 113. Widths:
  // "Cleaning" 8 x 6.5 + 4 = 56, "Nozzle Check" 12 x 6.5 + 4 = 82, "Alignment" 9 x 6.5 + 4 = 62.5.
  const Expected expected[] = {{20, 56, 34, 51}, {71, 82, 17, 42}, {113, 62.5, 20, 42}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const Row& row = rows[i];
    const Expected& e = expected[i];
    EXPECT_EQ(heights[i], e.rowHeight);
    EXPECT_EQ(row.button->frame().size, (platform::ui::Size{32, 32}));
    EXPECT_EQ(row.button->frame().minX(), 20);
    EXPECT_EQ(topOf(*row.button, panel.root()), e.buttonTop);
    // Title: 10 right of the button, its top the button's.
    EXPECT_EQ(row.title->frame().minX(), 62);
    EXPECT_EQ(row.title->frame().size, (platform::ui::Size{e.titleWidth, 17}));
    EXPECT_EQ(topOf(*row.title, panel.root()), e.buttonTop);
    // Message: right under the title, 12 further in, its size kept.
    EXPECT_EQ(row.message->frame().minX(), 74);
    EXPECT_EQ(row.message->frame().size, (platform::ui::Size{200, e.messageHeight}));
    EXPECT_EQ(topOf(*row.message, panel.root()), e.buttonTop + 17);
  }
  // The formats are checked word for word, so rewriting one fails here even if the frames come out
  // the same. The 56 is row 1's title width, and the 34 its message height.
  const auto formats = sources(panel.root());
  for (const char* format :
       {"H:|-(20)-[button]", "[view(==32)]", "V:[view(==32)]", "H:[button]-(10)-[titleField]",
        "V:[titleField][messageField]", "[view(==56)]", "V:[view(==17)]", "V:[view(==34)]"})
    EXPECT_TRUE(holds(formats, format)) << format;
}

TEST_F(FunctionView, ARowFixesTheButtonsAlignmentSizeNotItsFrame) {
  PanelView panel;
  Row row = makeRow(panel, "Cleaning", 17);
  // The button's shape leaves 2 points on each side and 3 below.
  row.button->setAlignmentRectInsets(platform::ui::AlignmentInsets{0, 2, 3, 2});
  // The insets run top, left, bottom, right: 32 - 2 - 2 = 28 wide and 32 - 3 = 29 high. The row is
  // 29 + 10 = 39 high, as title and message need just 34. The left margin becomes 20 + 2 = 22,
  // which leaves the frame itself at x 20.
  EXPECT_EQ(panel.applyFunctionButtonConstraintsWithButton(row.button, row.title, row.message,
                                                           nullptr, nullptr, nullptr),
            29 + 10);
  const auto formats = sources(panel.root());
  EXPECT_TRUE(holds(formats, "[view(==28)]"));
  EXPECT_TRUE(holds(formats, "V:[view(==29)]"));
  EXPECT_TRUE(holds(formats, "H:|-(22)-[button]"));
}

TEST_F(FunctionView, ARowWithAControlMissingAddsNothingAndIsZeroHigh) {
  PanelView panel;
  Row row = makeRow(panel, "Cleaning", 17);
  EXPECT_EQ(panel.applyFunctionButtonConstraintsWithButton(nullptr, row.title, row.message, nullptr,
                                                           nullptr, nullptr),
            0);
  EXPECT_EQ(panel.applyFunctionButtonConstraintsWithButton(row.button, nullptr, row.message,
                                                           nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(panel.applyFunctionButtonConstraintsWithButton(row.button, row.title, nullptr, nullptr,
                                                           nullptr, nullptr),
            0);
  // Checked after all three calls and before the second row is added, so a constraint left behind
  // by a refused row would show.
  EXPECT_TRUE(panel.root().constraints().empty());
  // A row whose previous row lacks a control is a first row.
  Row second = makeRow(panel, "Check", 17);
  // The previous button and message are given but its title is null. Such a row is not half used:
  // the new button's top stands at 20, as in a first row.
  panel.applyFunctionButtonConstraintsWithButton(second.button, second.title, second.message,
                                                 row.button, nullptr, row.message);
  panel.root().layoutSubtreeIfNeeded();
  EXPECT_EQ(topOf(*second.button, panel.root()), 20);
}

// ---- Setting buttons.

TEST_F(FunctionView, SettingButtonsStandAtTheBottomRightNoNarrowerThanBefore) {
  // The smallest width is taken from the frame a button has when the method is called, so the
  // frames must be set beforehand. The fitted width wins wherever it is larger.
  PanelView panel;
  // "Apply": 32.5 + 40 = 72.5 fitted, wider in its frame (90): held at 90.
  // "Restore Defaults": 104 + 40 = 144 fitted, from 100: 144.
  auto apply = Button::pushButton("Apply", makeRect(0, 0, 90, 32));
  auto restore = Button::pushButton("Restore Defaults", makeRect(0, 0, 100, 32));
  // The method takes plain pointers and adds no views itself. Its formats tie the buttons to the
  // edges of their superview, so both must be in the root before the call.
  panel.root().addSubview(apply);
  panel.root().addSubview(restore);
  // The last two arguments are the right and bottom margins. The result is the height taken up at
  // the bottom: the margin plus the button's height.
  EXPECT_EQ(panel.applySettingButtonConstraintsWithApplyButton(apply.get(), restore.get(), 20, 16),
            16 + 32);
  panel.root().layoutSubtreeIfNeeded();
  EXPECT_TRUE(panel.root().lastLayoutReport().unsatisfiable.empty());
  EXPECT_EQ(apply->frame(), makeRect(400 - 20 - 90, 16, 90, 32));
  // Standard spacing (8) left of Apply, centred on it.
  EXPECT_EQ(restore->frame(), makeRect(290 - 8 - 144, 16, 144, 32));
  const auto formats = sources(panel.root());
  for (const char* format :
       {"H:[applyButton]-(20)-|", "V:[applyButton]-(16)-|", "H:[applyButton(>=90)]",
        "H:[defaultButton]-[applyButton]", "H:[defaultButton(>=100)]", "V:[view(==32)]"})
    EXPECT_TRUE(holds(formats, format)) << format;

  // Alone, and a narrow frame: the fitted width.
  PanelView alone;
  auto ok = Button::pushButton("Apply", makeRect(0, 0, 40, 32));
  alone.root().addSubview(ok);
  EXPECT_EQ(alone.applySettingButtonConstraintsWithApplyButton(ok.get(), nullptr, 12, 10), 42);
  alone.root().layoutSubtreeIfNeeded();
  EXPECT_EQ(ok->frame(), makeRect(400 - 12 - 72.5, 10, 72.5, 32));
  // The Apply button anchors the pair. Without it nothing is laid out for the other button and the
  // height is 0.
  EXPECT_EQ(alone.applySettingButtonConstraintsWithApplyButton(nullptr, restore.get(), 12, 10), 0);
}

// ---- Window fit.

class MainWindow : public platform::ui::WindowController, public caretaker::MainWindowLink {
 public:
  // Being both a window controller and a MainWindowLink is what lets a function view reach the
  // default rectangles through its window. The window is made from a size alone, so the frame is
  // set afterwards to give it its origin.
  MainWindow(Rect windowRect, Rect viewRect)
      : WindowController(std::make_shared<platform::ui::Window>(windowRect.size)),
        windowRect_(windowRect),
        viewRect_(viewRect) {
    window()->setFrame(windowRect, false);
  }
  Rect zep_defaultWindowRect() const override { return windowRect_; }
  Rect zep_defaultViewRect() const override { return viewRect_; }
  caretaker::DirectorLink* zep_director() const override { return nullptr; }

 private:
  // Bases are built before members, so the WindowController initialiser has to read the
  // constructor's parameter; windowRect_ is not yet set at that point.
  Rect windowRect_, viewRect_;
};

TEST_F(FunctionView, TheWindowFitsTheFunctionViewKeepingItsTopEdge) {
  struct Case {
    double viewHeight;
    Rect frame;
  };
  // Default window 500 x 400 at (100, 500): top edge 900; default view 300
  // high.
  const Case cases[] = {{350, makeRect(100, 450, 500, 450)},
                        {300, makeRect(100, 500, 500, 400)},
                        {220, makeRect(100, 580, 500, 320)}};
  for (const Case& c : cases) {
    MainWindow controller(makeRect(100, 500, 500, 400), makeRect(10, 60, 480, 300));
    PanelView panel(480, c.viewHeight);
    // The view must be inside the window first, since it finds its controller through the window
    // it is in.
    controller.window()->contentView()->addSubview(panel.zep_functionView());
    panel.functionViewFit();
    EXPECT_EQ(controller.window()->frame(), c.frame) << c.viewHeight;
    // The height is worked out from the default rectangles, not from the current frame. Otherwise
    // a second call on the 350-point view would add another 50.
    panel.functionViewFit();
    EXPECT_EQ(controller.window()->frame(), c.frame) << "twice: unchanged";
  }
  // A window moved and resized by the user: width back to the default, top
  // edge where it is now.
  MainWindow controller(makeRect(100, 500, 500, 400), makeRect(10, 60, 480, 300));
  // The top edge is now 300 + 500 = 800. The fitted height of 450 puts y at 350, x stays at 40,
  // and the width returns from 620 to 500.
  controller.window()->setFrame(makeRect(40, 300, 620, 500), false);
  PanelView panel(480, 350);
  controller.window()->contentView()->addSubview(panel.zep_functionView());
  panel.functionViewFit();
  EXPECT_EQ(controller.window()->frame(), makeRect(40, 350, 500, 450));
}

TEST_F(FunctionView, NoWindowOrAnotherWindowControllerLeavesTheWindowAlone) {
  PanelView loose;
  loose.functionViewFit();  // no window: nothing
  // A plain WindowController offers no default rectangles to fit to. The view's 350 points would
  // enlarge a MainWindow, so an unchanged frame shows that the kind of controller was checked.
  platform::ui::WindowController other(
      std::make_shared<platform::ui::Window>(platform::ui::Size{500, 400}));
  PanelView panel(480, 350);
  other.window()->contentView()->addSubview(panel.zep_functionView());
  // Taken as a copy, so that a later change to the window's frame cannot alter the value compared
  // with.
  const Rect before = other.window()->frame();
  panel.functionViewFit();
  EXPECT_EQ(other.window()->frame(), before);
}

}  // namespace function_view_controls
}  // namespace
