// Replaying draw lists with QPainter.
#include "platform/ui_qt/draw_list_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/ui_qt/qt_text_measurer.h"

namespace platform::uiqt {

// Replays a recorded draw list through a QPainter. paintDrawList feeds the commands in order to
// one CommandPainter, which sets clip, transform and antialiasing for each and then lets
// std::visit pick the overload that draws the primitive. The clip last set is remembered from
// command to command, so nothing else may change the painter's clip during a replay. The
// converters before it turn the model's values into Qt's.
QTransform qtTransform(const ui::AffineTransform& t) {
  return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty);
}

QPainterPath qtPath(const ui::BezierPath& path, ui::WindingRule rule) {
  using Kind = ui::BezierPath::Element::Kind;
  QPainterPath out;
  out.setFillRule(rule == ui::WindingRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  for (const auto& element : path.elements()) {
    const auto& p = element.points;
    switch (element.kind) {
      case Kind::MoveTo:
        out.moveTo(p[0].x, p[0].y);
        break;
      case Kind::LineTo:
        out.lineTo(p[0].x, p[0].y);
        break;
      case Kind::CurveTo:
        out.cubicTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
      case Kind::Close:
        out.closeSubpath();
        break;
    }
  }
  return out;
}

// The result wraps the buffer's bytes without copying them, so it must not be used after pixels
// has gone; a caller that keeps the image has to copy it.
QImage qtImage(const platform::PixelBuffer& pixels) {
  if (pixels.empty()) return {};
  // Any format but RGBA8 and RGBX8 is read as one grey byte a pixel, so a new pixel format needs a
  // case here.
  const QImage::Format format =
      pixels.format() == platform::PixelFormat::RGBA8   ? QImage::Format_RGBA8888
      : pixels.format() == platform::PixelFormat::RGBX8 ? QImage::Format_RGBX8888
                                                        : QImage::Format_Grayscale8;
  return QImage(pixels.bytes().data(), pixels.width(), pixels.height(),
                static_cast<qsizetype>(pixels.rowBytes()), format);
}

namespace {

// Clamped because fromRgbF gives an invalid colour for an alpha outside 0 to 1.
QColor qtColour(const ui::RGBAColour& c) {
  auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
  return QColor::fromRgbF(unit(c.r), unit(c.g), unit(c.b), unit(c.a));
}

QRectF qtRect(const ui::Rect& r) { return QRectF(r.minX(), r.minY(), r.width(), r.height()); }

Qt::PenCapStyle qtCap(ui::LineCap cap) {
  switch (cap) {
    case ui::LineCap::Round:
      return Qt::RoundCap;
    case ui::LineCap::Square:
      return Qt::SquareCap;
    case ui::LineCap::Butt:
      break;
  }
  return Qt::FlatCap;
}

Qt::PenJoinStyle qtJoin(ui::LineJoin join) {
  switch (join) {
    case ui::LineJoin::Round:
      return Qt::RoundJoin;
    case ui::LineJoin::Bevel:
      return Qt::BevelJoin;
    case ui::LineJoin::Miter:
      break;
  }
  return Qt::MiterJoin;
}

class CommandPainter {
 public:
  CommandPainter(QPainter& painter, const QTransform& listToPainter)
      : painter_(painter), base_(listToPainter) {}

  void paint(const ui::DrawCommand& command) {
    // Skipped before the painter is touched, so the remembered clip still matches the painter's.
    if (!ui::isFinite(command)) return;
    // Must come before the transform is set, as applyClip leaves the painter on base_.
    applyClip(command.clip);
    // Qt applies the left factor first. With a ctm that moves by 10 and a base that doubles, x = 5
    // goes to 15 and then 30; the other order would give 20.
    transform_ = qtTransform(command.ctm) * base_;
    painter_.setWorldTransform(transform_);
    painter_.setRenderHint(QPainter::Antialiasing, command.antialias);
    std::visit(*this, command.primitive);
  }

  void operator()(const ui::FillRect& c) { painter_.fillRect(qtRect(c.rect), qtColour(c.colour)); }
  void operator()(const ui::FillPath& c) {
    painter_.fillPath(qtPath(c.path, c.rule), qtColour(c.colour));
  }
  void operator()(const ui::StrokePath& c) {
    QPen pen(qtColour(c.colour));
    pen.setCapStyle(qtCap(c.cap));
    pen.setJoinStyle(qtJoin(c.join));
    pen.setWidthF(std::max(c.width, 0.0));
    // Width 0: one device pixel at any scale.
    if (c.width <= 0) pen.setCosmetic(true);
    if (!c.dash.empty()) {
      // Qt counts dashes in pen widths; a cosmetic pen's is one device
      // pixel, which is 1 / scale of the path's units.
      const double scale = std::sqrt(std::fabs(transform_.determinant()));
      // With width 2, dashes of 6 and 4 become 3 and 2, and a phase of 2 becomes 1. With width 0
      // at scale 2 the unit is 0.5, so a dash of 4 becomes 8 device pixels.
      const double unit = c.width > 0 ? c.width : scale > 0 ? 1.0 / scale : 1.0;
      QList<qreal> pattern;
      for (double length : c.dash) pattern.append(std::max(length, 0.0) / unit);
      // Qt wants pairs of on and off: an odd pattern repeats once more.
      if (pattern.size() % 2 != 0) pattern.append(pattern);
      pen.setDashPattern(pattern);
      pen.setDashOffset(c.phase / unit);
    }
    painter_.strokePath(qtPath(c.path), pen);
  }
  // In a picture 10 rows high, a source from y 2 to 6 starts at Qt's row 10 - 6 = 4 and takes 4
  // rows.
  void operator()(const ui::DrawImage& c) {
    const QImage image = qtImage(c.pixels);
    if (image.isNull()) return;
    // The source counts y up from the picture's bottom edge; Qt's rows run
    // top first.
    const QRectF source(c.source.minX(), image.height() - c.source.maxY(), c.source.width(),
                        c.source.height());
    QRectF destination = qtRect(c.destination);
    // Keeps the turn, the opacity and the composition mode from reaching later commands.
    painter_.save();
    turnUprightAbout(destination.center());
    painter_.setOpacity(std::clamp(c.fraction, 0.0, 1.0));
    painter_.setCompositionMode(c.operation == ui::CompositingOperation::Copy
                                    ? QPainter::CompositionMode_Source
                                    : QPainter::CompositionMode_SourceOver);
    painter_.drawImage(destination, image, source);
    painter_.restore();
  }
  void operator()(const ui::DrawText& c) {
    painter_.save();
    painter_.setFont(qtFont(c.font));
    painter_.setPen(qtColour(c.colour));
    const QPointF origin(c.origin.x, c.origin.y);
    // Turning about the baseline's origin leaves the text where the model put it.
    turnUprightAbout(origin);
    painter_.drawText(origin, QString::fromStdString(c.string));
    painter_.restore();
  }
  void operator()(const ui::LinearGradient& c) {
    // Without stops Qt would paint its default gradient from black to white.
    if (c.stops.empty()) return;
    const ui::GradientAxis axis = ui::gradientAxis(c);
    QLinearGradient gradient(QPointF(axis.start.x, axis.start.y), QPointF(axis.end.x, axis.end.y));
    for (const ui::GradientStop& stop : c.stops)
      gradient.setColorAt(std::clamp(stop.location, 0.0, 1.0), qtColour(stop.colour));
    painter_.fillRect(qtRect(c.rect), QBrush(gradient));
  }

 private:
  // Under a transform that turns the plane over (a y-up view on a y-down
  // screen), turns what is drawn next over again about a horizontal line
  // through `centre`, so it reads upright.
  void turnUprightAbout(QPointF centre) {
    // A negative determinant means the plane is mirrored. The two calls below map y to 2 *
    // centre.y - y: about 30, 20 becomes 40 and 30 stays. They change the painter's transform, so
    // the caller saves and restores around them.
    if (transform_.determinant() >= 0) return;
    painter_.translate(0, 2 * centre.y());
    painter_.scale(1, -1);
  }

  void applyClip(const ui::Clip& clip) {
    if (clip == appliedClip_ && clipApplied_) return;
    appliedClip_ = clip;
    clipApplied_ = true;
    if (!clip || clip->empty()) {
      painter_.setClipping(false);
      return;
    }
    // Clip paths are in the list's coordinates, not under the command's ctm.
    painter_.setWorldTransform(base_);
    // The first path replaces the old clip and the rest narrow it: spans 0 to 10 and 5 to 15 leave
    // 5 to 10.
    Qt::ClipOperation operation = Qt::ReplaceClip;
    for (const ui::ClipPath& path : *clip) {
      if (path.isRect)
        painter_.setClipRect(qtRect(path.rect), operation);
      else
        painter_.setClipPath(qtPath(path.path, path.rule), operation);
      operation = Qt::IntersectClip;
    }
  }

  QPainter& painter_;
  QTransform base_;
  QTransform transform_;
  ui::Clip appliedClip_;
  // Tells "nothing applied yet" from "no clip applied": without it, a first command with no clip
  // would equal the default appliedClip_ and leave on a clip the painter came with.
  bool clipApplied_ = false;
};

}  // namespace

// listToPainter has to be the whole mapping, since it replaces the painter's world transform
// during the replay.
void paintDrawList(QPainter& painter, const ui::DrawList& list, const QTransform& listToPainter) {
  painter.save();
  CommandPainter replay(painter, listToPainter);
  for (const ui::DrawCommand& command : list) replay.paint(command);
  painter.restore();
}

}  // namespace platform::uiqt
