// Draw lists replayed with QPainter: the paint of every view's widget, and
// what benchmarks time against bare QPainter calls.
//
// Text and images stand upright whatever flips the list's coordinates; a
// stroke of width 0 is Qt's cosmetic pen (one device pixel); dash lengths,
// given in the path's units, become Qt's, which count in pen widths.
// Commands with a number that is not finite are skipped.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include "platform/core/pixel_buffer.h"
#include "platform/ui/draw_list.h"

class QPainter;

namespace platform::uiqt {

QTransform qtTransform(const ui::AffineTransform& transform);
QPainterPath qtPath(const ui::BezierPath& path, ui::WindingRule rule = ui::WindingRule::NonZero);
// The pixels as a QImage sharing their bytes (valid while the buffer
// lives, which must not be written meanwhile); null when empty.
QImage qtImage(const platform::PixelBuffer& pixels);

// Paints list with painter; listToPainter maps the list's coordinates into
// the painter's (a y-up view's into its widget's). The painter's state is
// restored afterwards.
void paintDrawList(QPainter& painter, const ui::DrawList& list, const QTransform& listToPainter);

}  // namespace platform::uiqt
