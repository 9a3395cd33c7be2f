// The page scroll view and its layout rulers.
#include "pagekit/layout_scroll_view.h"

#include <algorithm>

#include "platform/core/bundle.h"

namespace pagekit {

using platform::ui::GraphicsContext;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::RulerOrientation;

namespace {

// Without a main bundle the key itself serves as the text.
std::string localizedString(const char* key) {
  auto bundle = platform::Bundle::mainBundle();
  return bundle ? (*bundle)->localizedString(key) : std::string(key);
}

}  // namespace

// --- ZEPCOMLayoutRulerView ---------------------------------------------------------------------

std::optional<ZEPCOMLayoutRulerView::Extent> ZEPCOMLayoutRulerView::clientExtent() const {
  const platform::ui::View* client = clientView();
  if (client == nullptr) return std::nullopt;
  // Converting the client's bounds into the ruler's coordinates makes the extent follow scrolling
  // and zooming. Only the axis that runs along the ruler is kept.
  const Rect inRuler = convertRect(client->bounds(), client);
  if (orientation() == RulerOrientation::Horizontal) return Extent{inRuler.minX(), inRuler.maxX()};
  return Extent{inRuler.minY(), inRuler.maxY()};
}

void ZEPCOMLayoutRulerView::drawRect(GraphicsContext& context, Rect dirty) {
  const platform::ui::View* client = clientView();
  // The zero stands at the client's origin (its top-left corner for a
  // flipped page), wherever the page is scrolled to.
  if (client != nullptr) {
    // The offset is settled before the inherited drawing below, so the scale is drawn from the
    // current zero in the same pass. It is set only when it differs from the stored one.
    const Point zero = convertPoint(Point{0, 0}, client);
    const double offset = orientation() == RulerOrientation::Horizontal ? zero.x : zero.y;
    if (offset != originOffset()) setOriginOffset(offset);
  }
  // The shade has to come after the inherited drawing, since it is laid over the scale. Without a
  // client there is no page to leave out, and nothing is shaded.
  RulerView::drawRect(context, dirty);
  const auto extent = clientExtent();
  if (!extent) return;
  const Rect b = bounds();
  const bool horizontal = orientation() == RulerOrientation::Horizontal;
  // Fills the part of a stretch along the ruler that lies in the dirty rectangle: from 0 to 40
  // with dirty 30 to 100 fills 30 to 40. A stretch outside it, or one that ends before it starts,
  // fills nothing.
  const auto shade = [&](double from, double to) {
    const double lo = std::max(from, horizontal ? dirty.minX() : dirty.minY());
    const double hi = std::min(to, horizontal ? dirty.maxX() : dirty.maxY());
    if (hi <= lo) return;
    const Rect part = horizontal ? platform::ui::makeRect(lo, dirty.minY(), hi - lo, dirty.height())
                                 : platform::ui::makeRect(dirty.minX(), lo, dirty.width(), hi - lo);
    context.fillRect(platform::ui::FillRect{part, kRulerShade});
  };
  const double rulerStart = horizontal ? b.minX() : b.minY();
  const double rulerEnd = horizontal ? b.maxX() : b.maxY();
  if (extent->start > 0) shade(rulerStart, extent->start);
  // This needs no test of its own: when the page reaches past the ruler's end, the stretch is
  // reversed and shade drops it.
  shade(extent->end, rulerEnd);
}

// --- ZEPCOMScrollView -------------------------------------------------------------------------

void ZEPCOMScrollView::registerRulerUnits() {
  // Units are given in points: a millimetre is 72 / 25.4, about 2.83 points, and an inch is 72.
  platform::ui::RulerView::registerUnit(kRulerMillimetres, localizedString("UNIT_MM"),
                                        72 / 25.4, {5, 2}, {0.5, 0.2});
  platform::ui::RulerView::registerUnit(kRulerInches, localizedString("UNIT_IN"), 72, {5, 2},
                                        {0.5, 0.2});
}

void ZEPCOMScrollView::awakeFromNib() {
  // The factory and the units are set up before the rulers are turned on, so that the rulers can
  // be of this class and know the millimetre unit by the time it is chosen. The loop below uses
  // both rulers without a null test and so relies on both existing by then.
  setRulerViewFactory([](platform::ui::ScrollView&, RulerOrientation orientation) {
    return std::make_shared<ZEPCOMLayoutRulerView>(orientation);
  });
  registerRulerUnits();
  setHasHorizontalRuler(true);
  setHasVerticalRuler(true);
  for (auto* ruler : {horizontalRulerView(), verticalRulerView()}) {
    ruler->setReservedThicknessForMarkers(0);
    ruler->setMeasurementUnits(kRulerMillimetres);
  }
  setRulersVisible(true);
}

void ZEPCOMScrollView::setRulerMeasurementUnits(const std::string& name) {
  // An empty name keeps the current units. Unlike awakeFromNib, this accepts a missing ruler and
  // skips it.
  if (name.empty()) return;
  for (auto* ruler : {horizontalRulerView(), verticalRulerView()})
    if (ruler != nullptr) ruler->setMeasurementUnits(name);
}

// The inherited handling runs first, so the listener is told once the scroll view has dealt with
// the change. A document view that is missing or is no listener makes the cast null and is passed
// over.
void ZEPCOMScrollView::reflectScrolledClipView(platform::ui::ClipView& clip) {
  ScrollView::reflectScrolledClipView(clip);
  if (auto* listener = dynamic_cast<ScrolledClipViewListener*>(documentView()))
    listener->reflectScrolledClipView(clip);
}

}  // namespace pagekit
