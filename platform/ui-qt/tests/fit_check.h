// Whether a view tree shown through the renderer fits: every shown view
// lies inside its superview and its widget stands at its frame; every
// shown label, button title and pop-up item, measured in the Qt font its
// widget draws with, fits the frame less the model's insets for that kind
// of control (ControlMetrics); no shown pop-up is empty and no shown cell
// of a matrix is untitled (a check box may be a swatch without a title).
// Without a renderer (headless: no widget lookup) the same tree is checked
// for what needs no widget: inside its superview (a label's text measured
// by the application's measurer), no pop-up empty, no cell untitled.
// Shared by the panels' and Relayconfig's fit tests.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/control_metrics.h"
#include "platform/ui/matrix.h"
#include "platform/ui/menu.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

namespace uiqttest {

class FitCheck {
 public:
  // Null: headless.
  using WidgetFor = std::function<QWidget*(const platform::ui::View&)>;

  // Known exceptions, to be emptied as their causes are mended:
  // unfilledAllowed names pop-ups that may show no item and matrices whose
  // cells may be untitled (identifiers), tooWideAllowed texts that may be
  // wider than their frames.
  explicit FitCheck(WidgetFor widgetFor, std::set<std::string> unfilledAllowed = {},
                    std::set<std::string> tooWideAllowed = {})
      : widgetFor_(std::move(widgetFor)),
        unfilledAllowed_(std::move(unfilledAllowed)),
        tooWideAllowed_(std::move(tooWideAllowed)) {}

  // Checks root's shown subtree (root itself is the window's content).
  void checkTree(const platform::ui::View& root, const std::string& where) {
    for (const auto& subview : root.subviews()) checkView(*subview, where);
  }

 private:
  // Half a pixel for rounding to whole pixels.
  static constexpr double kRounding = 0.5;

  static std::string name(const platform::ui::View& view, const std::string& where) {
    return where + ": " + view.className() + " #" + view.identifier();
  }

  void checkView(const platform::ui::View& view, const std::string& where) {
    if (view.isHidden()) return;
    const std::string at = name(view, where);
    QWidget* widget = nullptr;
    if (widgetFor_) {
      widget = widgetFor_(view);
      if (widget == nullptr) {
        ADD_FAILURE() << at << ": no widget";
        return;
      }
      checkGeometry(view, *widget, at);
      checkTexts(view, *widget, at);
    }
    checkInsideSuperview(view, shownPart(view, widget), at);
    checkFilled(view, at);
    for (const auto& subview : view.subviews()) checkView(*subview, where);
  }

  // What of the view is seen, in its superview: the frame, or a label's
  // lines of text where they stand in its frame (a title the layout lets
  // reach past its superview's edge by a few empty points is whole).
  // The widget's font measures, or headless the application's measurer.
  static platform::ui::Rect shownPart(const platform::ui::View& view, const QWidget* widget) {
    using namespace platform::ui;
    const Rect frame = view.frame();
    const auto* label = dynamic_cast<const TextField*>(&view);
    if (label == nullptr || label->isEditable()) return frame;
    const ControlMetric inset =
        ControlMetrics::standard().metric(ControlKind::Label, label->controlSize());
    const TextMeasurer& measurer = Application::shared().textMeasurer();
    const QStringList lines = QString::fromStdString(label->stringValue()).split('\n');
    double width = 0;
    for (const QString& line : lines)
      width = std::max(width, widget != nullptr
                                  ? QFontMetricsF(widget->font()).horizontalAdvance(line)
                                  : measurer.lineWidth(line.toStdString(), label->font()));
    const double lineHeight = widget != nullptr ? std::ceil(QFontMetricsF(widget->font()).height())
                                                : measurer.lineHeight(label->font());
    const double room = frame.width() - inset.leadingInset - inset.trailingInset;
    width = std::min(width, room);
    double x = frame.minX() + inset.leadingInset;  // left and natural (left to right)
    if (label->alignment() == TextAlignment::Right) x += room - width;
    if (label->alignment() == TextAlignment::Center) x += (room - width) / 2;
    // Lines stand from the frame's top down.
    const double height =
        std::min(frame.height(), lineHeight * static_cast<double>(lines.size()));
    const double y = view.superview()->isFlipped() ? frame.minY() : frame.maxY() - height;
    return makeRect(x, y, width, height);
  }

  static void checkInsideSuperview(const platform::ui::View& view, platform::ui::Rect frame,
                                   const std::string& at) {
    const platform::ui::Rect bounds = view.superview()->bounds();
    EXPECT_TRUE(frame.minX() >= bounds.minX() - kRounding &&
                frame.minY() >= bounds.minY() - kRounding &&
                frame.maxX() <= bounds.maxX() + kRounding &&
                frame.maxY() <= bounds.maxY() + kRounding)
        << at << " shows at " << frame.minX() << "," << frame.minY() << " " << frame.width() << "x"
        << frame.height() << " outside its superview's " << bounds.width() << "x"
        << bounds.height();
  }

  // The widget's geometry in its parent is the frame, y-up turned y-down
  // (unless the superview is flipped), edges rounded to whole pixels.
  static void checkGeometry(const platform::ui::View& view, const QWidget& widget,
                            const std::string& at) {
    const platform::ui::Rect frame = view.frame();
    const platform::ui::View& parent = *view.superview();
    const double top = parent.isFlipped() ? frame.minY() : parent.frame().height() - frame.maxY();
    const QRect geometry = widget.geometry();
    EXPECT_TRUE(std::abs(geometry.x() - frame.minX()) <= kRounding &&
                std::abs(geometry.y() - top) <= kRounding &&
                std::abs(geometry.width() - frame.width()) <= 2 * kRounding &&
                std::abs(geometry.height() - frame.height()) <= 2 * kRounding)
        << at << ": widget at " << geometry.x() << "," << geometry.y() << " "
        << geometry.width() << "x" << geometry.height() << ", frame's top-left "
        << frame.minX() << "," << top << " " << frame.width() << "x" << frame.height();
  }

  void checkTexts(const platform::ui::View& view, const QWidget& widget, const std::string& at) {
    using namespace platform::ui;
    const auto& metrics = ControlMetrics::standard();
    if (const auto* field = dynamic_cast<const TextField*>(&view)) {
      if (!field->isEditable()) checkLabel(*field, widget, at);
    } else if (const auto* popUp = dynamic_cast<const PopUpButton*>(&view)) {
      checkPopUp(*popUp, widget, metrics.metric(ControlKind::PopUpButton, popUp->controlSize()),
                 at);
    } else if (const auto* matrix = dynamic_cast<const Matrix*>(&view)) {
      checkMatrix(*matrix, widget, metrics.metric(ControlKind::CheckBox, matrix->controlSize()),
                  at);
    } else if (const auto* button = dynamic_cast<const Button*>(&view)) {
      const ControlKind kind = button->metricKind();
      if (kind != ControlKind::PushButton && kind != ControlKind::CheckBox) return;
      fitsOneLine(button->title(), widget.font(), button->frame().width(),
                  metrics.metric(kind, button->controlSize()), at);
    }
  }

  // A shown pop-up shows an item; a shown matrix's cells are titled.
  void checkFilled(const platform::ui::View& view, const std::string& at) {
    if (unfilledAllowed_.count(view.identifier()) != 0) return;
    if (const auto* popUp = dynamic_cast<const platform::ui::PopUpButton*>(&view)) {
      bool shown = false;
      for (long i = 0; i < popUp->numberOfItems(); ++i) {
        const platform::ui::MenuItem* item = popUp->itemAtIndex(i);
        shown = shown || (!item->isSeparatorItem() && !item->isHidden());
      }
      EXPECT_TRUE(shown) << at << ": an empty pop-up";
    } else if (const auto* matrix = dynamic_cast<const platform::ui::Matrix*>(&view)) {
      for (const auto& cell : matrix->cells())
        EXPECT_FALSE(cell->title().empty()) << at << ": an untitled cell, tag " << cell->tag();
    }
  }

  // A label of one line (a frame lower than two lines) fits each of its
  // lines across; a label of more lines fits its wrapped lines down.
  void checkLabel(const platform::ui::TextField& label, const QWidget& widget,
                  const std::string& at) {
    const std::string& text = label.stringValue();
    if (text.empty()) return;
    const auto inset = platform::ui::ControlMetrics::standard().metric(
        platform::ui::ControlKind::Label, label.controlSize());
    const QFontMetricsF font(widget.font());
    const double lineHeight = std::ceil(font.height());
    const double width = label.frame().width() - inset.leadingInset - inset.trailingInset;
    const QStringList paragraphs =
        QString::fromStdString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    if (label.frame().height() < 2 * lineHeight) {
      for (const QString& line : paragraphs) {
        if (tooWideAllowed_.count(line.toStdString()) != 0) continue;
        EXPECT_LE(font.horizontalAdvance(line), width + kRounding)
            << at << ": \"" << line.toStdString() << "\" " << font.horizontalAdvance(line)
            << " wide in " << width;
      }
      EXPECT_LE(lineHeight * paragraphs.size(), label.frame().height() + kRounding)
          << at << ": " << paragraphs.size() << " lines of " << lineHeight << " in "
          << label.frame().height();
      return;
    }
    const QRectF wrapped =
        font.boundingRect(QRectF(0, 0, width, 1e6),
                          int(Qt::TextWordWrap) | int(Qt::AlignLeft | Qt::AlignTop),
                          QString::fromStdString(text));
    EXPECT_LE(wrapped.width(), width + kRounding) << at << ": \"" << text << "\"";
    EXPECT_LE(wrapped.height(), label.frame().height() + kRounding)
        << at << ": \"" << text << "\" " << wrapped.height() << " high wrapped in " << width;
  }

  void fitsOneLine(const std::string& text, const QFont& qtFont, double frameWidth,
                   const platform::ui::ControlMetric& inset, const std::string& at) {
    if (text.empty() || tooWideAllowed_.count(text) != 0) return;
    const double width = QFontMetricsF(qtFont).horizontalAdvance(QString::fromStdString(text));
    const double room = frameWidth - inset.leadingInset - inset.trailingInset;
    EXPECT_LE(width, room + kRounding)
        << at << ": \"" << text << "\" " << width << " wide in " << room;
  }

  // Each item the pop-up's own list shows (its first level: submenus open
  // beside it) and its shown title fit the frame.
  void checkPopUp(const platform::ui::PopUpButton& popUp, const QWidget& widget,
                  const platform::ui::ControlMetric& inset, const std::string& at) {
    const auto* combo = qobject_cast<const QComboBox*>(&widget);
    const auto* rows =
        combo != nullptr ? qobject_cast<const QStandardItemModel*>(combo->model()) : nullptr;
    for (long i = 0; i < popUp.numberOfItems(); ++i) {
      const platform::ui::MenuItem* item = popUp.itemAtIndex(i);
      if (item->isSeparatorItem() || item->isHidden()) continue;
      QFont font = widget.font();
      if (rows != nullptr && rows->item(static_cast<int>(i)) != nullptr)
        font = rows->item(static_cast<int>(i))->font();
      // A pull-down's items show in its list, which may be wider than its
      // box.
      const double listWidth = popUp.pullsDown() && combo != nullptr
                                   ? combo->view()->minimumWidth() + inset.leadingInset + inset.trailingInset
                                   : 0;
      fitsOneLine(item->title(), font, std::max(popUp.frame().width(), listWidth), inset,
                  at + " item " + std::to_string(i));
    }
    if (!popUp.pullsDown()) fitsOneLine(popUp.title(), widget.font(), popUp.frame().width(),
                                        inset, at + " title");
  }

  // The cells share the matrix's frame evenly; each title fits beside its
  // box.
  void checkMatrix(const platform::ui::Matrix& matrix, const QWidget& widget,
                   const platform::ui::ControlMetric& inset, const std::string& at) {
    const int rows = std::max(1, matrix.numberOfRows());
    const int columns = std::max(1, matrix.numberOfColumns());
    const auto buttons = widget.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        const platform::ui::Cell* cell = matrix.cellAtRow(row, column);
        if (cell == nullptr) continue;
        const std::string where =
            at + " cell " + std::to_string(row) + "," + std::to_string(column);
        const qsizetype index = row * columns + column;
        const QFont font = index < buttons.size() ? buttons[index]->font() : widget.font();
        fitsOneLine(cell->title(), font, matrix.frame().width() / columns, inset, where);
      }
    }
  }

  WidgetFor widgetFor_;
  std::set<std::string> unfilledAllowed_;
  std::set<std::string> tooWideAllowed_;
};

}  // namespace uiqttest
