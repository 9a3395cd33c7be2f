// The layout window's sheets: ZEPFLBaseView, the zoomable flipped container
// that holds one page view per layout page, one below the other (portrait)
// or side by side (landscape), on a grey background; and ZEPFLPageView, the
// plain view of one layout page. The container reuses the page container's
// zoom code (pagekit/page_zoom.h) and supplies the layout's hooks.
//
// Everything shown comes from the container's page source: for the layout
// window, ZEPFLLayoutPageSource over the layout model.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pagearranger/layout/ZEPFLLayoutData.h"
#include "pagekit/page_zoom.h"
#include "platform/ui/drawing.h"

namespace pagearranger {

// The container's background: the platform's standard grey.
inline constexpr platform::ui::RGBAColour kLayoutBackgroundGrey{0.5, 0.5, 0.5, 1};
inline constexpr platform::ui::RGBAColour kSheetWhite{1, 1, 1, 1};
// Space round the sheets (screen points) and between them (layout points).
inline constexpr double kLayoutViewMargin = 30;

// The layout model as the views' page source: the layout pages, the sheet's
// direction and size, the zoom base, and each layout page's placed pages
// drawn back to front.
class ZEPFLLayoutPageSource : public pagekit::BaseViewPageSource {
 public:
  // The model is not owned; it lives as long as its document.
  explicit ZEPFLLayoutPageSource(ZEPFLLayoutData& layout) : layout_(layout) {}
  ZEPFLLayoutData& layout() const { return layout_; }

  std::optional<std::int64_t> numberOfPagesInBaseView(platform::ui::View&) override;
  std::optional<std::int64_t> paperDirectionInBaseView(platform::ui::View&) override;
  std::optional<Size> paperSizeInBaseView(platform::ui::View&) override;
  std::optional<Size> zoomBaseSizeInBaseView(platform::ui::View&) override;
  bool drawsPages() const override { return true; }
  // Page numbers from 1; an unknown page draws nothing.
  void drawPage(platform::ui::View& pageView, std::int64_t page, Rect dirty,
                platform::ui::GraphicsContext& context) override;
  // Every layout page drawn into the container itself, each under its
  // sheet's flip (so pages sticking out of their sheet show beyond it).
  bool drawsOnBaseView() const override { return true; }
  void drawBaseView(platform::ui::View& baseView, Rect dirty,
                    platform::ui::GraphicsContext& context) override;

 private:
  ZEPFLLayoutData& layout_;
};

// A sheet draws itself and is pressed, dragged and typed at: on the screen
// its widget hands the mouse and the keys to the model (a custom view),
// where what the sheet leaves goes on to the container.
class ZEPFLPageView : public platform::ui::CustomView {
 public:
  // initWithPageInfo:frame:, the page number from 1.
  ZEPFLPageView(std::int64_t page, Rect frame) : CustomView(frame), page_(page) {}
  std::string className() const override { return "ZEPFLPageView"; }
  // Layout page coordinates: y upwards.
  bool isFlipped() const override { return false; }
  bool acceptsFirstResponder() const override { return true; }
  std::int64_t page() const { return page_; }
  pagekit::BaseViewPageSource* pageData() const { return pageData_.get(); }
  // Takes the page source of the container it is about to join.
  virtual void viewWillMoveToSuperview(platform::ui::View* superview);
  // White, then the source's drawing of the page.
  void drawRect(platform::ui::GraphicsContext& context, Rect dirty) override;

 protected:
  std::int64_t page_;
  std::shared_ptr<pagekit::BaseViewPageSource> pageData_;
};

class ZEPFLBaseView : public pagekit::ZEPCOMBaseView {
 public:
  // The layout's initial values: margins of 30, centred across, at the
  // top along, sheets stacked downwards.
  explicit ZEPFLBaseView(Rect frame = {});
  std::string className() const override { return "ZEPFLBaseView"; }

  // Fills the superview and follows its size; remembers the scroll point
  // that centres the sheets with one top margin above them; reloadData.
  void awakeFromNib() override;
  // Fills the dirty rectangle grey.
  void drawRect(platform::ui::GraphicsContext& context, Rect dirty) override;
  void setPageData(std::shared_ptr<pagekit::BaseViewPageSource> source) {
    setDocData(std::move(source));
  }

  // Rebuilds the page views from the page source: one per layout page,
  // existing ones reused, surplus ones removed from the end.
  virtual void reloadData();
  // A new page view for the page number (from 1) at frame; the editing view
  // makes the editing window's sheets.
  virtual std::shared_ptr<ZEPFLPageView> createNewPage(std::int64_t page, Rect frame) const;
  // The page views, in page order.
  std::vector<ZEPFLPageView*> pageViews() const;

  // --- the layout's hooks of the zoom code ---------------------------------------------------
  void currentScrollPoint(Point point) override { scrollPoint_ = point; }
  void resize() override;
  // The shared fit after taking the current zoom base.
  void boundsCorrection() override;
  void originCorrection() override;

 protected:
  // In the fit modes the layout keeps the axis across its sheets at the
  // current zoom (the width while they stack downwards), as it always has;
  // its fit is taken once and then kept as a plain ratio, whose minimum
  // size sizeCorrectionFromSubviews measures again.
  bool minSizeFollowsHeight() const override {
    return paperDirection_ != pagekit::kPagesStackedDownwards;
  }
};

}  // namespace pagearranger
