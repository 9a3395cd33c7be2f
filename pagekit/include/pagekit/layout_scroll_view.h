// The page scroll view of the preview and of the free layout application
// (ZEPCOMScrollView) and its rulers (ZEPCOMLayoutRulerView): both rulers in
// millimetres or inches, their zero at the measured page's corner, the
// ruler shaded beyond the page. After each scroll the scroll view tells its
// document view when the document listens (ScrolledClipViewListener).
#pragma once

#include <memory>
#include <string>

#include "platform/ui/ruler_view.h"
#include "platform/ui/scroll_view.h"

namespace pagekit {

// The ruler units registered for every ruler of the application.
inline constexpr const char* kRulerMillimetres = "Ruler_mm";
inline constexpr const char* kRulerInches = "Ruler_in";
// The shading beyond the measured page: RGB 0.1 at alpha 0.4.
inline constexpr platform::ui::RGBAColour kRulerShade{0.1, 0.1, 0.1, 0.4};

// A document view that wants to hear of each scroll.
class ScrolledClipViewListener {
 public:
  virtual ~ScrolledClipViewListener() = default;
  virtual void reflectScrolledClipView(platform::ui::ClipView& clip) = 0;
};

class ZEPCOMLayoutRulerView : public platform::ui::RulerView {
 public:
  using RulerView::RulerView;
  std::string className() const override { return "ZEPCOMLayoutRulerView"; }

  // The client's extent along the ruler (ruler coordinates, start ≤ end);
  // none without a client.
  struct Extent {
    double start = 0;
    double end = 0;
  };
  std::optional<Extent> clientExtent() const;
  // With a client: the zero put at the client's origin, the inherited
  // marks, then the parts of the ruler before and after the client shaded.
  void drawRect(platform::ui::GraphicsContext& context, platform::ui::Rect dirty) override;
};

class ZEPCOMScrollView : public platform::ui::ScrollView {
 public:
  using ScrollView::ScrollView;
  std::string className() const override { return "ZEPCOMScrollView"; }

  // Layout rulers on both sides, shown, without room for markers, in
  // millimetres; the units registered (their abbreviations are the main
  // bundle's texts of "UNIT_MM" and "UNIT_IN").
  void awakeFromNib() override;
  // The unit on both rulers; an empty name changes nothing.
  void setRulerMeasurementUnits(const std::string& name);
  // The inherited behaviour, then the document view's when it listens.
  void reflectScrolledClipView(platform::ui::ClipView& clip) override;

  // Registers "Ruler_mm" (72 / 25.4 points) and "Ruler_in" (72 points), each
  // stepping up by 5, 2 and down by 0.5, 0.2.
  static void registerRulerUnits();
};

}  // namespace pagekit
