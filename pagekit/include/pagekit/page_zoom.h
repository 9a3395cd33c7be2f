// The page container's zoom, shared by the print preview and the free
// layout application: a flipped view, the document view of a scroll view,
// whose frame (screen points) shows its bounds (page points) at the zoom
// ratio. It holds the page views, keeps margins round them, fits a base
// size into the window in the fit modes and sizes and places itself after
// each change. The application's own container derives from
// ZEPCOMBaseView, builds its page views with layOutPageViews and supplies
// the hooks (resize, originCorrection, currentScrollPoint); the fit
// (boundsCorrection) and the zoom base (updateZoomBaseSize) are shared.
//
// Everything the container shows about the job comes from its page source,
// whose questions are all optional: an unanswered one (an empty optional,
// or false for the drawing questions) gives the default the container
// documents.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pagekit/page_geometry.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/view.h"

namespace pagekit {

// The size of one page without an answer: A4 in points.
inline constexpr Size kBaseViewDefaultPaperSize{595.2755905511812, 841.8897637795276};

// The paper direction: how a container's page views follow one another, as
// every page source answers paperDirectionInBaseView and as the container
// keeps it (paperDirection()). 0: stacked downwards, one below the other,
// each page view the paper as it is; any other value: side by side, each
// page view the paper turned a quarter (its width and height exchanged).
// The zoom base turns with the pages. Without an answer the pages stack
// downwards.
inline constexpr std::int64_t kPagesStackedDownwards = 0;
inline constexpr std::int64_t kPagesSideBySide = 1;
// A page view's size (and the zoom base's) for the paper in a direction.
Size pageViewSize(Size paper, std::int64_t paperDirection);

// The questions a page container and its page views ask (the first
// argument is the asking view).
class BaseViewPageSource {
 public:
  virtual ~BaseViewPageSource() = default;
  // The number of page views (default 0).
  virtual std::optional<std::int64_t> numberOfPagesInBaseView(platform::ui::View&) { return {}; }
  // kPagesStackedDownwards or side by side (see above).
  virtual std::optional<std::int64_t> paperDirectionInBaseView(platform::ui::View&) { return {}; }
  // The size of one page view (default A4).
  virtual std::optional<Size> paperSizeInBaseView(platform::ui::View&) { return {}; }
  // The size the fit modes fit (default: the paper size).
  virtual std::optional<Size> zoomBaseSizeInBaseView(platform::ui::View&) { return {}; }
  // 1 roll paper, 2 cut sheets; asked only of a source that draws pages.
  virtual std::optional<std::int64_t> paperType() { return {}; }
  // Whether the source draws pages (pageView:drawPage:withRect:) and draws
  // on the container (baseView:drawRect:), and the drawing itself.
  virtual bool drawsPages() const { return false; }
  virtual void drawPage(platform::ui::View& /*pageView*/, std::int64_t /*page*/, Rect /*dirty*/,
                        platform::ui::GraphicsContext&) {}
  virtual bool drawsOnBaseView() const { return false; }
  virtual void drawBaseView(platform::ui::View& /*baseView*/, Rect /*dirty*/,
                            platform::ui::GraphicsContext&) {}
  // 1 for a borderless job, whose drawing is offset by transPoint.
  virtual std::optional<std::int64_t> marginType() { return {}; }
  virtual std::optional<Point> transPoint() { return {}; }
  // The cut lines' vertical positions (container coordinates) and their
  // kind (1, 2 or 3); no markers without both.
  virtual std::optional<std::vector<float>> cutlinePositions() { return {}; }
  virtual std::optional<std::int64_t> cutlineType() { return {}; }
  // Told after scrolling; false when the source does not listen.
  virtual bool updateCurrentPageWithView(platform::ui::View&) { return false; }
};

// The zoom commands' steps, before the container's own limits: zoom in
// adds 50 percent; zoom out takes 50 away but goes no lower than 10.
inline constexpr double kZoomStep = 50;
inline constexpr double kLowestZoomStep = 10;
double zoomInRatio(double current);
double zoomOutRatio(double current);
// A ratio asked for (typed, or from the zoom sheet): at least 10; none
// when it rounds (plus 0.5, truncated) to the current ratio's rounding,
// which then stays.
std::optional<double> askedZoomRatio(double current, double asked);

class ZEPCOMBaseView : public platform::ui::View {
 public:
  explicit ZEPCOMBaseView(Rect frame = {}) : View(frame) {}
  std::string className() const override { return "ZEPCOMBaseView"; }
  bool isFlipped() const override { return true; }
  bool acceptsFirstResponder() const override { return false; }

  // --- the page source ---------------------------------------------------------------------
  void setDocData(std::shared_ptr<BaseViewPageSource> source) { pageData_ = std::move(source); }
  BaseViewPageSource* pageData() const { return pageData_.get(); }
  const std::shared_ptr<BaseViewPageSource>& sharedPageData() const { return pageData_; }

  // --- zoom ------------------------------------------------------------------------------------
  // Frame width × 100 / bounds width.
  double zoomRatio() const;
  // Keeps the visible part in view, clamps the ratio to the limits and
  // scales the bounds to it. Virtual: the fit steps (boundsCorrection) set
  // the ratio through it too, and a view that scales more with the zoom
  // (the layout's grid and handles) must hear those changes as well.
  virtual void setZoomRatio(double ratio);
  // 0 free ratio, 1 fit the base width, 2 fit the whole base size.
  void setZoomModeFlag(std::int64_t mode) { zoomMode_ = mode; }
  std::int64_t zoomMode() const { return zoomMode_; }
  void setMinZoomRatio(double ratio) { minZoomRatio_ = ratio; }
  void setMaxZoomRatio(double ratio) { maxZoomRatio_ = ratio; }
  double minZoomRatio() const { return minZoomRatio_; }
  double maxZoomRatio() const { return maxZoomRatio_; }
  // Applies the zoom mode and the size corrections again and redisplays.
  void zoomUpdate();
  // Fits once by the fit mode (1 or 2), then keeps the ratio that gave as
  // a free one (mode 0): the Fit Width and Fit Page buttons.
  void fitThenKeep(std::int64_t mode);

  // --- rulers ----------------------------------------------------------------------------------
  // The client view of both rulers of the enclosing scroll view; the
  // vertical ruler's client.
  void setRulerClient(platform::ui::View* client);
  platform::ui::View* rulerClient() const;

  // The union of the page views' frames; zero without page views.
  Rect containRect() const;
  // The minimum frame size from the page views at the current zoom, or
  // from the minimum zoom (fit modes); then resize and originCorrection.
  void sizeCorrectionFromSubviews();
  void sizeCorrectionFromMinSize();

  // When the window is loaded: the superview's bounds as the frame, and
  // resized with the superview from then on.
  void fillSuperview();
  // The superview resized: the inherited behaviour, then zoomUpdate.
  void resizeWithOldSuperviewSize(Size oldSuperviewSize) override;

  // --- hooks of the application's container --------------------------------------------------
  virtual void resize() {}
  virtual void originCorrection() {}
  virtual void currentScrollPoint(Point) {}
  // The fit modes (1 and 2, inside a superview): the ratio that fits the
  // zoom base's width across the superview less the margins (pages stacked
  // downwards) or its height along it (side by side); mode 2 takes the
  // smaller of that and the other axis's ratio.
  virtual void boundsCorrection();
  // The zoom base: the source's zoom base size, else its paper size, else
  // A4, turned with the paper direction.
  virtual void updateZoomBaseSize();

  // --- layout fields ---------------------------------------------------------------------------
  struct Margins {
    double top = 30, bottom = 100, left = 30, right = 30, nextPage = 30;
  };
  const Margins& margins() const { return margins_; }
  void setMargins(const Margins& margins) { margins_ = margins; }
  // 0 at the leading (top) margin, 1 at the trailing (bottom) margin, 2 centred.
  std::int64_t horizontalAlignment() const { return horizontalAlignment_; }
  void setHorizontalAlignment(std::int64_t alignment) { horizontalAlignment_ = alignment; }
  std::int64_t verticalAlignment() const { return verticalAlignment_; }
  void setVerticalAlignment(std::int64_t alignment) { verticalAlignment_ = alignment; }
  std::int64_t paperDirection() const { return paperDirection_; }
  Size zoomBaseSize() const { return Size{zoomBaseWidth_, zoomBaseHeight_}; }
  Size minSize() const { return Size{minWidth_, minHeight_}; }
  Point scrollPoint() const { return scrollPoint_; }

 protected:
  // The margin sums across and along: twice the leading margin when
  // centred, else both margins.
  double horizontalMarginSum() const;
  double verticalMarginSum() const;
  // Whether a fit mode is on and there is a superview to fit into.
  bool fitsZoomBase() const;
  // The axis along which sizeCorrectionFromMinSize keeps every page at the
  // current zoom: the height for pages stacked downwards, else the width.
  virtual bool minSizeFollowsHeight() const { return paperDirection_ == kPagesStackedDownwards; }
  // Where the page after one at origin of size pageSize starts: the gap
  // below it (stacked downwards) or right of it (side by side).
  Point nextPageOrigin(Point origin, Size pageSize) const;
  // Places count page views of pageSize from (0, 0), one after another in
  // the paper direction: the existing ones (in page order) are moved, the
  // missing ones made by makePage (page number from 1, frame) and added,
  // and the surplus ones removed, the last first.
  void layOutPageViews(std::int64_t count, Size pageSize,
                       const std::vector<platform::ui::View*>& existing,
                       const std::function<std::shared_ptr<platform::ui::View>(std::int64_t, Rect)>&
                           makePage);
  // The page views of the application's class among the subviews, in order.
  template <class PageView>
  std::vector<PageView*> subviewsOfClass() const {
    std::vector<PageView*> pages;
    for (const auto& view : subviews())
      if (auto* page = dynamic_cast<PageView*>(view.get())) pages.push_back(page);
    return pages;
  }
  // layOutPageViews over the page views of the application's class, a new
  // one made by makePage (createNewPage) and told of this container before
  // it joins it.
  template <class PageView, class MakePage>
  void layOutPageViewsOfClass(std::int64_t count, Size pageSize, MakePage makePage) {
    const std::vector<PageView*> pages = subviewsOfClass<PageView>();
    layOutPageViews(count, pageSize, std::vector<platform::ui::View*>(pages.begin(), pages.end()),
                    [&](std::int64_t page, Rect frame) -> std::shared_ptr<platform::ui::View> {
                      auto view = makePage(page, frame);
                      view->viewWillMoveToSuperview(this);
                      return view;
                    });
  }
  // The bounds origin that puts the pages' union at the alignments, the
  // margins converted from screen points.
  Point alignedBoundsOrigin() const;

  std::shared_ptr<BaseViewPageSource> pageData_;
  Margins margins_;
  double minWidth_ = 0;
  double minHeight_ = 0;
  std::int64_t horizontalAlignment_ = 2;
  std::int64_t verticalAlignment_ = 0;
  std::int64_t zoomMode_ = 0;
  double zoomBaseWidth_ = 0;
  double zoomBaseHeight_ = 0;
  std::int64_t paperDirection_ = 0;
  double minZoomRatio_ = 10;
  double maxZoomRatio_ = 1600;
  Point scrollPoint_;
};

}  // namespace pagekit
