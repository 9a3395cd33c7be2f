// Text at the model's size under Xvfb: a model font of n points is drawn
// n pixels high (one model point is one logical pixel) by every class of
// widget and by Qt's own controls, so a 13-point title's line fits the
// 17-point label the layouts give it; a label wraps only when its frame
// holds more than one line; texts with markup or far too long for their
// frame are shown as they stand, elided. The application's style draws
// item texts from layouts it keeps, exactly as Qt draws them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QPushButton>
#include <memory>
#include <ostream>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "shown_view.h"

namespace {

using namespace platform::ui;
using uiqttest::ShownView;

class TextSize : public uiqttest::QtPlatformTest {};

TEST_F(TextSize, ModelFontsArePixelSizesAndTheirLinesFitTheLayoutsLabelHeights) {
  struct Case {
    const char* name;
    Font font;
    int pixels;
    bool bold;
    double labelHeight;  // the label height the layouts give that size
  };
  const Case cases[] = {
      {"system", Font::systemFont(13), 13, false, 17},
      {"bold system", Font::boldSystemFont(13), 13, true, 17},
      {"small", Font::systemFont(11), 11, false, 14},
      {"mini", Font::systemFont(9), 9, false, 12},
  };
  auto root = View::make(makeRect(0, 0, 300, 200));
  std::vector<std::pair<const Case*, TextField*>> labels;
  double y = 0;
  for (const Case& c : cases) {
    auto label = TextField::labelWithString("Media Type:", makeRect(0, y, 200, c.labelHeight));
    label->setFont(c.font);
    root->addSubview(label);
    labels.emplace_back(&c, label.get());
    y += 40;
  }
  auto button = Button::checkBox("Grayscale", makeRect(210, 0, 90, 18));
  button->setFont(Font::systemFont(11));
  root->addSubview(button);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  for (const auto& [c, label] : labels) {
    SCOPED_TRACE(c->name);
    const QFont font = shown.widget(label)->font();
    EXPECT_EQ(font.pixelSize(), c->pixels);
    EXPECT_EQ(font.bold(), c->bold);
    EXPECT_LE(std::ceil(QFontMetricsF(font).height()), c->labelHeight);
    EXPECT_LE(Application::shared().textMeasurer().lineHeight(c->font), c->labelHeight);
  }
  EXPECT_EQ(shown.widget(button.get())->font().pixelSize(), 11);
  // Qt's own controls beside the model's: the 13-pixel system font.
  QPushButton own("Print");
  EXPECT_EQ(own.font().pixelSize(), 13);
  EXPECT_EQ(QApplication::font().pixelSize(), 13);
}

// How a label shows a text in a frame of a width and a number of lines.
struct LabelCase {
  const char* name;
  std::string text;
  double width;
  int lines;     // the frame holds this many 17-point lines
  bool wrapped;  // the label wraps its text
  bool elided;   // it shows the text cut, ending in "…"
};

void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }

class LabelText : public uiqttest::QtPlatformTest,
                  public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelText, ShowsThePlainTextInTheLinesItsFrameHolds) {
  const LabelCase& c = GetParam();
  const double height = 17.0 * c.lines;
  auto root = View::make(makeRect(0, 0, c.width + 20, height + 20));
  auto label = TextField::labelWithString(c.text, makeRect(10, 10, c.width, height));
  root->addSubview(label);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  ASSERT_TRUE(shown.settle());
  auto* widget = qobject_cast<QLabel*>(shown.widget(label.get()));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->textFormat(), Qt::PlainText);
  EXPECT_EQ(widget->wordWrap(), c.wrapped);
  const QString shownText = widget->text();
  const QString full = QString::fromStdString(c.text);
  if (!c.elided) {
    EXPECT_EQ(shownText, full);
    return;
  }
  ASSERT_TRUE(shownText.endsWith(QChar(0x2026))) << shownText.left(80).toStdString();
  // What is shown is the text's beginning (line breaks aside), and it
  // fits the frame.
  QString begun = shownText.chopped(1);
  begun.replace(QChar::LineSeparator, ' ');
  EXPECT_TRUE(full.startsWith(begun)) << begun.left(80).toStdString();
  const QFontMetricsF metrics(widget->font());
  const int flags = (c.wrapped ? int(Qt::TextWordWrap) : 0) | int(Qt::AlignLeft | Qt::AlignTop);
  const QRectF needed = metrics.boundingRect(QRectF(0, 0, widget->width(), 1e6), flags, shownText);
  EXPECT_LE(needed.width(), widget->width());
  EXPECT_LE(needed.height(), widget->height());
}

// A label as high as its fitted height under Qt's fonts shows its whole
// text; measured against a smaller bounding height (the 640 points of the
// utility's sheets, a function view's height) it is that high and shows
// the text's beginning, elided.
TEST_F(TextSize, AFittedHeightHoldsTheWholeTextUpToItsBoundingHeight) {
  const std::string text =
      "The print head is cleaned with ink from every cartridge; this takes a few minutes.";
  const double width = 150;
  auto root = View::make(makeRect(0, 0, 2 * width + 30, 400));
  auto whole = TextField::labelWithString(text, makeRect(10, 10, width, 0));
  auto bounded = TextField::labelWithString(text, makeRect(width + 20, 10, width, 0));
  const double needed = whole->fittedHeight(width, 640);
  ASSERT_GT(needed, 2 * 17) << "the text takes several lines at this width";
  EXPECT_EQ(whole->fittedHeight(width), needed);
  EXPECT_EQ(bounded->fittedHeight(width, 17), 17);
  whole->setFrameSize({width, needed});
  bounded->setFrameSize({width, bounded->fittedHeight(width, 17)});
  root->addSubview(whole);
  root->addSubview(bounded);
  ShownView shown(*root);
  ASSERT_TRUE(shown.exposed);
  ASSERT_TRUE(shown.settle());
  auto* wholeWidget = qobject_cast<QLabel*>(shown.widget(whole.get()));
  auto* boundedWidget = qobject_cast<QLabel*>(shown.widget(bounded.get()));
  ASSERT_NE(wholeWidget, nullptr);
  ASSERT_NE(boundedWidget, nullptr);
  EXPECT_EQ(wholeWidget->text(), QString::fromStdString(text));
  EXPECT_TRUE(wholeWidget->wordWrap());
  const QFontMetricsF metrics(wholeWidget->font());
  const QRectF drawn = metrics.boundingRect(QRectF(0, 0, wholeWidget->width(), 1e6),
                                            int(Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop),
                                            wholeWidget->text());
  EXPECT_LE(drawn.height(), wholeWidget->height());
  EXPECT_EQ(boundedWidget->height(), 17);
  EXPECT_TRUE(boundedWidget->text().endsWith(QChar(0x2026)));
}

std::string repeated(const std::string& word, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += word;
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelText,
    ::testing::Values(
        // "Media Type:" is about 70 pixels at 13: one line, as it stands.
        LabelCase{"OneLineThatFits", "Media Type:", 149, 1, false, false},
        // Markup is text like any other.
        LabelCase{"Markup", "<b>Fine</b> &amp; <i>fast</i>", 300, 1, false, false},
        // A frame of two lines wraps.
        LabelCase{"TwoLinesThatFit", "Grey scale printing on coated paper", 150, 2, true, false},
        // Too wide for its one line: not wrapped out of sight, elided.
        LabelCase{"OneLineTooWide", "Grey scale printing on coated paper", 100, 1, false, true},
        LabelCase{"TenThousandCharacters", repeated("x", 10000), 200, 1, false, true},
        LabelCase{"TenThousandCharactersInWords", repeated("word ", 2000), 200, 3, true, true}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

// Each item text drawn twice by the application's style (the second time
// from the layout it kept) and once by a plain Fusion style: the same
// pixels, wherever the text is placed, wrapped, clipped or left to Qt.
TEST_F(TextSize, ItemTextsOfTheApplicationsStyleLookAsQtDrawsThem) {
  // The platform's style over the application's own.
  ASSERT_NE(qobject_cast<QProxyStyle*>(QApplication::style()), nullptr);
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  ASSERT_NE(fusion, nullptr);
  struct Case {
    const char* name;
    QString text;
    QRect rect;
    int flags;
    int pixels;
    bool bold = false;
  };
  const QString wrapped = "Prints a sample page of every colour setting in a narrow frame";
  const Case cases[] = {
      {"check box title", "Print as Grayscale", QRect(18, 0, 150, 18),
       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, 13},
      {"label, trailing spaces", "Media Type:  ", QRect(2, 3, 149, 17),
       Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextForceLeftToRight, 13},
      {"right, small", "Light", QRect(0, 0, 60, 14), Qt::AlignRight | Qt::AlignVCenter, 11},
      {"centred, bold", "Plain Paper", QRect(5, 5, 120, 22), Qt::AlignCenter, 13, true},
      {"wider than its frame", "Glossy Photo Paper Premium", QRect(0, 0, 70, 17),
       Qt::AlignLeft | Qt::AlignVCenter, 13},
      {"wrapped over lines", wrapped, QRect(0, 0, 110, 48),
       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextForceLeftToRight, 11},
      {"wrapped, last line cut", wrapped, QRect(0, 0, 110, 20),
       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, 13},
      {"mnemonic", "&Print", QRect(0, 0, 80, 20), Qt::AlignLeft | Qt::TextShowMnemonic, 13},
      {"tab", "Copies\t2", QRect(0, 0, 120, 20), Qt::AlignLeft | Qt::TextExpandTabs, 9},
  };
  const QPalette palette = QApplication::palette();
  const auto draw = [&](const QStyle& style, const Case& c) {
    QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = QApplication::font();
    font.setPixelSize(c.pixels);
    font.setBold(c.bold);
    painter.setFont(font);
    style.drawItemText(&painter, c.rect, c.flags, palette, true, c.text, QPalette::WindowText);
    return image;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage expected = draw(*fusion, c);
    EXPECT_EQ(draw(*QApplication::style(), c), expected);
    EXPECT_EQ(draw(*QApplication::style(), c), expected) << "from the kept layout";
  }
}

}  // namespace
