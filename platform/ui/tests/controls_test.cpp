// Buttons, matrices, sliders, text fields with formatters and images: the
// user's acts and what a disabled or hidden control refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/ui/acts.h"
#include "platform/ui/application.h"
#include "platform/ui/formatter.h"
#include "platform/ui/image.h"
#include "platform/ui/presenter.h"
#include "platform/ui/stepper.h"
#include "platform/ui/testing.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using namespace platform::ui;

class Controls : public ::testing::Test {
 protected:
  void SetUp() override { Application::shared().reset(); }
};

TEST_F(Controls, ClicksToggleCheckBoxesAndSendTheAction) {
  auto root = View::make(makeRect(0, 0, 200, 100));
  auto box = Button::checkBox("Grayscale", makeRect(10, 10, 100, 18));
  Responder target;
  std::vector<std::string> calls;
  target.addAction("requestNewGrayScale:", [&](Object* sender) {
    calls.push_back(dynamic_cast<Button*>(sender)->title() + "=" +
                    std::to_string(dynamic_cast<Button*>(sender)->state()));
    // The handler runs inside the synthetic mouse-up.
    ASSERT_NE(Application::shared().currentEvent(), nullptr);
    EXPECT_EQ(Application::shared().currentEvent()->type, 2);
  });
  box->setTarget(&target);
  box->setAction("requestNewGrayScale:");
  root->addSubview(box);

  EXPECT_TRUE(click(*box));
  EXPECT_TRUE(click(*box));
  EXPECT_EQ(calls, (std::vector<std::string>{"Grayscale=1", "Grayscale=0"}));
  EXPECT_EQ(Application::shared().currentEvent(), nullptr);

  box->setEnabled(false);
  EXPECT_FALSE(click(*box));
  box->setEnabled(true);
  root->setHidden(true);  // a hidden ancestor hides the box
  EXPECT_FALSE(click(*box));
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Controls, RadioMatrixSelectsOneCellAndSkipsDisabledCells) {
  Matrix matrix(makeRect(0, 0, 248, 38), 2, 1);
  int sent = 0;
  matrix.setAction("requestNewHalftone:", [&](Object* sender) {
    EXPECT_EQ(sender, &matrix);
    ++sent;
  });
  matrix.cellAtRow(0, 0)->setRepresentedObject(platform::Value(2560));
  matrix.cellAtRow(1, 0)->setRepresentedObject(platform::Value(2595));
  EXPECT_TRUE(click(matrix, 1, 0));
  EXPECT_EQ(matrix.selectedCell()->representedObject(), platform::Value(2595));
  EXPECT_TRUE(click(matrix, 0, 0));
  EXPECT_EQ(matrix.selectedRow(), 0);
  EXPECT_EQ(matrix.cellAtRow(1, 0)->state(), 0);
  matrix.cellAtRow(1, 0)->setEnabled(false);
  EXPECT_FALSE(click(matrix, 1, 0));
  EXPECT_FALSE(click(matrix, 2, 0));
  EXPECT_EQ(sent, 2);
}

TEST_F(Controls, MatrixCellFramesShareTheFrameLessTheSpacingUnlessACellSizeIsSet) {
  // 38 points, two rows 2 apart: 18 each, the lower row 20 from the top.
  Matrix matrix(makeRect(10, 10, 248, 38), 2, 1);
  matrix.setIntercellSpacing(Size{0, 2});
  EXPECT_EQ(matrix.cellFrameAtRow(0, 0), makeRect(0, 0, 248, 18));
  EXPECT_EQ(matrix.cellFrameAtRow(1, 0), makeRect(0, 20, 248, 18));
  // Cells of 16 keep their size: the lower row is 16 + 2 from the top.
  matrix.setCellSize(Size{120, 16});
  EXPECT_EQ(matrix.cellFrameAtRow(1, 0), makeRect(0, 18, 120, 16));
  // Three columns sharing 100 points with 5 between: (100 - 10) / 3 = 30.
  Matrix row(makeRect(0, 0, 100, 20), 1, 3);
  row.setIntercellSpacing(Size{5, 0});
  EXPECT_EQ(row.cellFrameAtRow(0, 2), makeRect(70, 0, 30, 20));
  EXPECT_EQ(row.cellFrameAtRow(0, 3), Rect{});
}

TEST_F(Controls, TheModelsOwnClicksRefuseUnderAHiddenAncestor) {
  auto root = View::make(makeRect(0, 0, 200, 100));
  auto box = View::make(makeRect(0, 0, 200, 100));
  root->addSubview(box);
  int sent = 0;
  const auto counted = [&](Control& control) {
    control.setAction("changed:", [&](Object*) { ++sent; });
    box->addSubview(control.shared_from_this());
  };
  auto control = make<Control>(makeRect(0, 0, 20, 20));
  auto checkBox = Button::checkBox("Grayscale", makeRect(0, 30, 100, 18));
  auto stepper = make<Stepper>(makeRect(0, 60, 15, 22));
  counted(*control);
  counted(*checkBox);
  counted(*stepper);
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"a control's click", [&] { control->performClick(); }},
      {"a button's click", [&] { checkBox->performClick(); }},
      {"a stepper's arrow", [&] { EXPECT_FALSE(stepper->clickUp()); }},
  };
  root->setHidden(true);
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(sent, 0) << c.what;
  }
  EXPECT_EQ(checkBox->state(), 0);
  EXPECT_EQ(stepper->stepperDoubleValue(), 0);
  // Shown again, each click is taken.
  root->setHidden(false);
  for (const Case& c : cases)
    if (std::string(c.what) != "a stepper's arrow") c.act();
  EXPECT_TRUE(stepper->clickUp());
  EXPECT_EQ(sent, 3);
}

TEST_F(Controls, AStepperDecidesItsArrowsByItsExactValue) {
  // Steps of 1 up to 2.5: from 2 the value reaches 2.5, where up has
  // nowhere to go (a truncated 2 would still offer it).
  Stepper stepper(makeRect(0, 0, 15, 22));
  stepper.setMaxValue(2.5);
  stepper.setIntegerValue(2);
  EXPECT_TRUE(stepper.canStepUp());
  EXPECT_TRUE(stepper.clickUp());
  EXPECT_EQ(stepper.stepperDoubleValue(), 2.5);
  EXPECT_FALSE(stepper.canStepUp());
  EXPECT_TRUE(stepper.canStepDown());
  stepper.setMinValue(0.5);
  stepper.setDoubleValue(0.5);
  EXPECT_FALSE(stepper.canStepDown());
  // A value that wraps always moves.
  stepper.setValueWraps(true);
  EXPECT_TRUE(stepper.canStepDown());
}

// A cell that refuses every move past 2, as a panel refuses a quality the
// media does not allow.
class RefusingCell : public SliderCell {
 public:
  double userMovedKnob(double value) override { return value > 2 ? doubleValue() : value; }
};

TEST_F(Controls, SliderSnapsToTicksAndItsCellMayRefuseAMove) {
  Slider slider(makeRect(0, 0, 217, 25));
  slider.sliderCell().setMaxValue(4);
  slider.sliderCell().setNumberOfTickMarks(5);
  slider.sliderCell().setAllowsTickMarkValuesOnly(true);
  int sent = 0;
  slider.setAction("move:", [&](Object*) { ++sent; });
  EXPECT_TRUE(drag(slider, 2.4));
  EXPECT_EQ(slider.value(), 2);  // the nearest tick
  auto refusing = std::make_unique<RefusingCell>();
  refusing->setMaxValue(4);
  refusing->setNumberOfTickMarks(5);
  refusing->setAllowsTickMarkValuesOnly(true);
  refusing->setDoubleValue(1);  // the program's value is shown as it is
  slider.setCell(std::move(refusing));
  EXPECT_TRUE(drag(slider, 3.8));
  EXPECT_EQ(slider.value(), 1);  // back where it was, not 0
  EXPECT_EQ(sent, 2);            // the action follows the end of tracking either way
  slider.setCell(std::make_unique<Cell>());  // not a slider cell: ignored
  EXPECT_NE(dynamic_cast<RefusingCell*>(&slider.sliderCell()), nullptr);
}

class ThreeDigits : public NumberFormatter {
 public:
  bool isPartialStringValid(std::string_view text) override {
    const bool valid = text.size() <= 3;
    if (!valid) Application::shared().beep();
    return valid;
  }
};

TEST_F(Controls, TypingGoesThroughTheFormatterAndRefusalsBeep) {
  TextField field(makeRect(0, 0, 60, 22));
  field.setFormatter(std::make_shared<ThreeDigits>());
  EXPECT_FALSE(type(field, "12345"));
  EXPECT_EQ(field.stringValue(), "123");
  EXPECT_EQ(Application::shared().beepCount(), 2);
  field.setEditable(false);
  EXPECT_FALSE(type(field, "4"));
}

// Each keystroke's text, as the field's editing delegate hears it.
struct KeystrokeRecorder : TextFieldDelegate {
  std::vector<std::string> keystrokes;
  std::size_t heard = 0;
  void controlTextDidChange(TextField& field) override {
    const std::string text = field.stringValue();
    keystrokes.push_back(text.substr(heard));
    heard = text.size();
  }
};

// Digits only, as the panels' number fields take them.
class DigitsOnly : public Formatter {
 public:
  bool isPartialStringValid(std::string_view text) override {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
  }
};

// Every call of an editing delegate, with the field's text then.
struct EditRecorder : TextFieldDelegate {
  std::vector<std::string> calls;
  bool endAllowed = true;
  void controlTextDidChange(TextField& field) override {
    const std::string text = field.stringValue();
    calls.push_back("change " + text);
  }
  bool controlTextShouldEndEditing(TextField& field) override {
    calls.push_back("end " + field.stringValue());
    return endAllowed;
  }
};

TEST_F(Controls, AnEditButTypingAtTheEndIsOneReplacementThroughTheFormatterAndDelegate) {
  struct Case {
    const char* what;
    TextRange range;
    const char* text;
    bool taken;
    const char* after;
  };
  const Case cases[] = {
      {"the whole text typed over", {0, 2}, "7", true, "7"},
      {"a digit deleted", {1, 1}, "", true, "5"},
      {"a paste in the middle", {1, 0}, "12", true, "5120"},
      {"a range past the end, cut at the end", {5, 3}, "9", true, "509"},
      {"a letter the formatter refuses", {0, 1}, "x", false, "50"},
  };
  for (const Case& c : cases) {
    EditedTextField field(makeRect(0, 0, 60, 22));
    field.setFormatter(std::make_shared<DigitsOnly>());
    field.setStringValue("50");
    EditRecorder recorder;
    field.setDelegate(&recorder);
    EXPECT_EQ(field.replaceText(c.range, c.text), c.taken) << c.what;
    EXPECT_EQ(field.stringValue(), c.after) << c.what;
    EXPECT_EQ(field.isBeingEdited(), c.taken) << c.what;
    EXPECT_EQ(recorder.calls, c.taken ? std::vector<std::string>{std::string("change ") + c.after}
                                      : std::vector<std::string>{})
        << c.what;
  }
}

// Rewrites a typed leading zero away and puts the caret after the digits,
// as a signed value field does: "+0" then 1 gives "+1".
class DropsLeadingZero : public Formatter {
 public:
  bool isPartialStringValid(std::string_view) override { return true; }
  PartialStringCheck checkPartialString(std::string_view proposed, TextRange caret,
                                        std::string_view original, TextRange before) override {
    heard.push_back(std::string(original) + "|" + std::to_string(before.location) + "," +
                    std::to_string(before.length) + "|" + std::string(proposed) + "|" +
                    std::to_string(caret.location));
    if (proposed == "+01") return PartialStringCheck{false, "+1", TextRange{2, 0}};
    if (proposed.find('x') != std::string_view::npos) return PartialStringCheck{};
    return PartialStringCheck{true, std::nullopt, caret};
  }
  std::vector<std::string> heard;
};

TEST_F(Controls, AFormatterMayRewriteAnEditAndPlaceTheCaret) {
  TextField field(makeRect(0, 0, 60, 22));
  auto formatter = std::make_shared<DropsLeadingZero>();
  field.setFormatter(formatter);
  EXPECT_TRUE(type(field, "+0"));
  EXPECT_EQ(field.selectedRange(), (TextRange{2, 0}));
  // The rewritten text is taken (and reported) with the formatter's caret.
  EXPECT_TRUE(field.insertText("1"));
  EXPECT_EQ(field.stringValue(), "+1");
  EXPECT_EQ(field.selectedRange(), (TextRange{2, 0}));
  // A paste over the sign: the formatter hears the text and the selection
  // before the edit, and the caret after the pasted text.
  EXPECT_TRUE(field.replaceText({0, 1}, "-"));
  EXPECT_EQ(field.selectedRange(), (TextRange{1, 0}));
  EXPECT_FALSE(field.replaceText({0, 2}, "x"));
  EXPECT_EQ(field.stringValue(), "-1");
  EXPECT_EQ(formatter->heard, (std::vector<std::string>{"|0,0|+|1", "+|1,0|+0|2", "+0|2,0|+01|3",
                                                        "+1|0,1|-1|1", "-1|0,2|x|1"}));
}

TEST_F(Controls, MarkedTextIsShownApartFromTheValueUntilItIsCommitted) {
  TextField field(makeRect(0, 0, 60, 22));
  field.setStringValue("+1");
  field.setMarkedText("2");
  EXPECT_TRUE(field.hasMarkedText());
  EXPECT_EQ(field.stringValue(), "+1");
  field.unmarkText();
  EXPECT_FALSE(field.hasMarkedText());
  EXPECT_EQ(field.stringValue(), "+12");
  // An empty composition ends it without committing anything.
  field.setMarkedText("3");
  field.setMarkedText("");
  EXPECT_FALSE(field.hasMarkedText());
  EXPECT_EQ(field.stringValue(), "+12");
}

TEST_F(Controls, AVerticalSliderMovesItsKnobUpItsTrack) {
  // The knob's thickness by control size.
  struct Case {
    ControlSize size;
    double knob;
  };
  for (const Case& c : {Case{ControlSize::Regular, 21}, Case{ControlSize::Small, 15},
                        Case{ControlSize::Mini, 11}}) {
    Slider slider(makeRect(0, 0, 25, 121));
    slider.setControlSize(c.size);
    EXPECT_EQ(slider.knobThickness(), c.knob);
  }
  class KnobRecorder : public SliderCell {
   public:
    void drawKnob(Rect knob) override { drawn.push_back(knob); }
    std::vector<Rect> drawn;
  };
  Slider slider(makeRect(0, 0, 25, 121));
  auto cell = std::make_unique<KnobRecorder>();
  KnobRecorder* recorder = cell.get();
  cell->setMinValue(-5);
  cell->setMaxValue(5);
  slider.setCell(std::move(cell));
  EXPECT_FALSE(slider.isVertical());
  slider.setVertical(true);
  EXPECT_TRUE(slider.isVertical());
  EXPECT_TRUE(slider.trackTo(5));
  EXPECT_TRUE(slider.trackTo(0));
  // The knob 21 high, its bottom from 0 (minimum) to 121 - 21 (maximum).
  EXPECT_EQ(recorder->drawn, (std::vector<Rect>{makeRect(0, 100, 25, 21), makeRect(0, 50, 25, 21)}));
}

TEST_F(Controls, TypingOverKeepsTheTextSelectedUntilAKeystrokeIsTaken) {
  EditedTextField field(makeRect(0, 0, 60, 22));
  field.setFormatter(std::make_shared<DigitsOnly>());
  field.setStringValue("50");
  EditRecorder recorder;
  field.setDelegate(&recorder);
  // "x" is refused and leaves "50" selected; "7" replaces it; "5" follows.
  EXPECT_FALSE(typeOver(field, "x75"));
  EXPECT_EQ(field.stringValue(), "75");
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"change 7", "change 75"}));
}

TEST_F(Controls, ReturnAndLeavingAFieldEndItsEditOnceAndReturnSendsTheAction) {
  auto root = View::make(makeRect(0, 0, 200, 60));
  auto field = make<EditedTextField>(makeRect(0, 0, 60, 22));
  root->addSubview(field);
  EditRecorder recorder;
  field->setDelegate(&recorder);
  int sent = 0;
  field->setAction("changed:", [&](Object*) { ++sent; });

  ASSERT_TRUE(type(*field, "4"));
  EXPECT_TRUE(pressReturn(*field));
  EXPECT_TRUE(pressReturn(*field));  // nothing edited since: no end, the action again
  EXPECT_EQ(sent, 2);
  ASSERT_TRUE(type(*field, "2"));
  EXPECT_TRUE(leaveField(*field));
  EXPECT_TRUE(leaveField(*field));
  EXPECT_EQ(sent, 2);
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"change 4", "end 4", "change 42", "end 42"}));

  // A delegate that keeps the field editing: Return sends nothing.
  recorder.endAllowed = false;
  ASSERT_TRUE(type(*field, "1"));
  EXPECT_FALSE(pressReturn(*field));
  EXPECT_EQ(sent, 2);
  EXPECT_TRUE(field->isBeingEdited());

  // A plain field ends its edit too.
  auto plain = make<TextField>(makeRect(0, 30, 60, 22));
  root->addSubview(plain);
  ASSERT_TRUE(type(*plain, "9"));
  EXPECT_TRUE(plain->isBeingEdited());
  EXPECT_TRUE(pressReturn(*plain));
  EXPECT_FALSE(plain->isBeingEdited());
}

TEST_F(Controls, TypingCutsTextIntoWholeCharactersAndABrokenSequenceWhereItBreaks) {
  // One keystroke per UTF-8 character: a byte and the continuation bytes
  // after it. A cut sequence never takes the character after it along,
  // whether the text is typed at the end or over the field's text.
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> keystrokes;
  };
  const Case cases[] = {
      {"ASCII", "ab", {"a", "b"}},
      {"two- and three-byte characters", "\xC3\xA9\xE2\x82\xAC", {"\xC3\xA9", "\xE2\x82\xAC"}},
      {"a four-byte character", "\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80"}},
      {"a three-byte lead cut before ASCII",
       "\xE2\x82"
       "A",
       {"\xE2\x82", "A"}},
      {"a lone two-byte lead",
       "\xC3"
       "b",
       {"\xC3", "b"}},
      {"stray continuation bytes",
       "\x80\x80"
       "c",
       {"\x80\x80", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool over : {false, true}) {
      EditedTextField field(makeRect(0, 0, 60, 22));
      field.setStringValue(over ? "prefilled" : "");
      KeystrokeRecorder recorder;  // from an empty text: typing over empties the field first
      field.setDelegate(&recorder);
      ASSERT_TRUE(over ? typeOver(field, c.text) : type(field, c.text));
      EXPECT_EQ(recorder.keystrokes, c.keystrokes) << (over ? "typed over" : "typed");
      EXPECT_EQ(field.stringValue(), c.text);
    }
  }
}

TEST_F(Controls, ButtonsFitTheirTitles) {
  struct Case {
    std::shared_ptr<Button> button;
    Size size;  // hand-computed from the control metrics
  };
  const Case cases[] = {
      // 8 characters x 6.5 = 52, plus 20 + 20; a regular push button is 32 high.
      {Button::pushButton("Allocate"), {92, 32}},
      // The box and its gap (20), 9 x 6.5 = 58.5, 2 after the text; 18 high.
      {Button::checkBox("Grayscale"), {80.5, 18}},
      {Button::disclosureButton(), {13, 13}},
      {Button::helpButton(), {21, 21}},
  };
  for (const auto& c : cases) {
    c.button->sizeToFit();
    EXPECT_EQ(c.button->frame().size, c.size) << c.button->title();
  }
}

TEST_F(Controls, ImagesComeFromTIFFFilesAndTemplateNames) {
  auto picture = Image::fromTIFFFile(PLATFORM_UI_TEST_TIFF);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->size(), (Size{16, 16}));
  EXPECT_EQ(picture->pixels().width() * picture->pixels().height(), 256);
  EXPECT_EQ(Image::fromTIFFFile("/nonexistent.tiff"), nullptr);
  auto refresh = Image::named("NSImageNameRefreshFreestandingTemplate");
  ASSERT_NE(refresh, nullptr);
  EXPECT_TRUE(refresh->isTemplate());
  EXPECT_EQ(Image::named("NoSuchImage"), nullptr);
}

// A TIFF file read again gives its image without decoding it again, but a
// file replaced since (rewritten in place or a new file moved over it) is
// read anew: never the picture that was there before.
TEST_F(Controls, ATIFFFileReplacedSinceItWasReadIsReadAnew) {
  namespace fs = std::filesystem;
  const suitetest::TempRoot root("kelvo-ui-tiff");
  const fs::path icon = root.path() / "icon.tiff";
  const fs::path small = PLATFORM_UI_TEST_TIFF;          // 16 x 16
  const fs::path large = PLATFORM_UI_TEST_LARGER_TIFF;   // 64 x 64
  struct Case {
    const char* how;
    std::function<void(const fs::path& with)> replace;
  };
  const Case cases[] = {
      {"rewritten in place",
       [&](const fs::path& with) {
         fs::copy_file(with, icon, fs::copy_options::overwrite_existing);
       }},
      {"moved over",
       [&](const fs::path& with) {
         const fs::path next = root.path() / "next.tiff";
         fs::copy_file(with, next, fs::copy_options::overwrite_existing);
         fs::rename(next, icon);
       }},
  };
  for (const Case& c : cases) {
    fs::copy_file(small, icon, fs::copy_options::overwrite_existing);
    auto first = Image::fromTIFFFile(icon);
    ASSERT_NE(first, nullptr) << c.how;
    EXPECT_EQ(first->size(), (Size{16, 16})) << c.how;
    EXPECT_EQ(Image::fromTIFFFile(icon)->size(), (Size{16, 16})) << c.how;
    c.replace(large);
    auto replaced = Image::fromTIFFFile(icon);
    ASSERT_NE(replaced, nullptr) << c.how;
    EXPECT_EQ(replaced->size(), (Size{64, 64})) << c.how;
    EXPECT_EQ(replaced->pixels().width(), 64) << c.how;
    fs::remove(icon);
    EXPECT_EQ(Image::fromTIFFFile(icon), nullptr) << c.how << ", then removed";
  }
}

TEST_F(Controls, UrlsOpenOnlyOverHttpsAndAreRecordedWhenHeadless) {
  auto& application = Application::shared();
  EXPECT_TRUE(application.openURL("https://manual.example/page?a=1"));
  EXPECT_FALSE(application.openURL("file:///etc/passwd"));
  EXPECT_FALSE(application.openURL("https://x y"));
  EXPECT_EQ(application.openedURLs(), (std::vector<std::string>{"https://manual.example/page?a=1"}));
}

TEST_F(Controls, WithAScreenAPageThatIsNotOpenedIsExplainedWithItsAddress) {
  auto& application = Application::shared();
  auto presenter = std::make_shared<ScriptedPresenter>();
  application.setPresenter(presenter);
  application.setHeadless(false);
  // No program on the path could open a web page.
  suitetest::ScopedEnvironment path("PATH", "/nonexistent-programs");
  struct Case {
    const char* url;
    const char* message;
  };
  const Case cases[] = {
      {"https://manual.example/page", "No program to open web pages is set up."},
      {"http://manual.example/page", "The page was not opened: only secure web pages (https) are."},
      {"file:///etc/passwd", "The page was not opened: only secure web pages (https) are."},
  };
  for (const auto& c : cases) {
    presenter->expectAlert();
    EXPECT_FALSE(application.openURL(c.url)) << c.url;
    ASSERT_FALSE(presenter->history().empty()) << c.url;
    EXPECT_EQ(presenter->history().back().message, c.message);
    EXPECT_EQ(presenter->history().back().informative,
              std::string("The page's address is ") + c.url);
  }
  application.setHeadless(true);
}

}  // namespace
