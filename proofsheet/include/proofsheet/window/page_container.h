// The preview window's page container (ZEPPVBaseView) and its page views
// (ZEPPVPageView). The container is the document view of the page scroll
// view: it holds one page view per cut sheet (one for a whole roll), one
// below the other, fits and places them with the shared zoom code
// (pagekit/page_zoom.h), and draws the grey background and, for
// roll paper, the paper coming off a picture of the roll with a marker at
// each cut line. The page views have the page source draw their pages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pagekit/layout_scroll_view.h"
#include "pagekit/page_zoom.h"
#include "platform/ui/image.h"
#include "proofsheet/page_kit.h"

namespace proofsheet {

// The background: the application's standard grey.
inline constexpr platform::ui::RGBAColour kContainerGrey{0.5, 0.5, 0.5, 1};
// The roll paper's shadow: device grey 114/255.
inline constexpr platform::ui::RGBAColour kPaperShadow{114.0 / 255, 114.0 / 255, 114.0 / 255, 1};
inline constexpr platform::ui::RGBAColour kPaperWhite{1, 1, 1, 1};
// The roll picture: 48 screen points high, kept this far above the bottom
// of the visible area (its top, 12 points more for the picture itself).
inline constexpr double kRollPictureHeight = 48;
inline constexpr double kRollPictureDistance = 60;

// Paper types of the page source.
inline constexpr std::int64_t kRollPaper = 1;
inline constexpr std::int64_t kCutSheets = 2;

class ZEPPVPageView : public platform::ui::View {
 public:
  // initWithPageInfo:frame:, the page number from 1.
  ZEPPVPageView(std::int64_t page, Rect frame) : View(frame), page_(page) {}
  std::string className() const override { return "ZEPPVPageView"; }
  bool isFlipped() const override { return true; }
  bool acceptsFirstResponder() const override { return true; }
  std::int64_t page() const { return page_; }
  BaseViewPageSource* pageData() const { return pageData_.get(); }
  // Takes the page source of the container it is about to join.
  void viewWillMoveToSuperview(platform::ui::View* superview);
  // Cut sheets: white, then the page; roll paper: the page clipped above
  // the roll picture; other types: nothing.
  void drawRect(platform::ui::GraphicsContext& context, Rect dirty) override;

 private:
  std::int64_t page_;
  std::shared_ptr<BaseViewPageSource> pageData_;
};

class ZEPPVBaseView : public ZEPCOMBaseView, public ScrolledClipViewListener {
 public:
  explicit ZEPPVBaseView(Rect frame = {}) : ZEPCOMBaseView(frame) {}
  std::string className() const override { return "ZEPPVBaseView"; }

  // Fills the superview, follows its size, loads the images, then reloadData.
  void awakeFromNib() override;
  // The roll and marker images by name from the application's resources.
  void loadImages();
  // Rebuilds the page views from the page source.
  void reloadData();
  // A new page view (page number from 1) at frame.
  std::shared_ptr<ZEPPVPageView> createNewPage(std::int64_t page, Rect frame) const;
  // The page views, in page order.
  std::vector<ZEPPVPageView*> pageViews() const;

  // --- roll paper ------------------------------------------------------------------------------
  // The paper: origin 0, 0 and the source's paper size; zero without pages.
  Rect roolContentRect();
  // The roll picture: the paper's x, 60 screen points above the clip view's
  // visible bottom, 24 screen points wider than the paper, 48 high.
  Rect roolImageRect();
  void drawRoolImage(platform::ui::GraphicsContext& context, Rect rect) const;
  void drawCutlineIcon(platform::ui::GraphicsContext& context, Rect paper);
  void drawShadowRect(platform::ui::GraphicsContext& context, Rect rect,
                      platform::ui::RGBAColour colour) const;
  void drawRect(platform::ui::GraphicsContext& context, Rect dirty) override;

  // Tells the page source of the scroll and redisplays.
  void reflectScrolledClipView(platform::ui::ClipView& clip) override;

  // --- the preview's hooks of the zoom code ----------------------------------------------------
  void resize() override;
  void originCorrection() override;
  void currentScrollPoint(Point) override {}

  struct RollImages {
    std::shared_ptr<platform::ui::Image> left, center, right;
  };
  const RollImages& rollImages() const { return roll_; }
  void setRollImages(RollImages images) { roll_ = std::move(images); }
  struct CutlineImages {
    std::shared_ptr<platform::ui::Image> none, print, byDefault;
  };
  const CutlineImages& cutlineImages() const { return cutline_; }
  void setCutlineImages(CutlineImages images) { cutline_ = std::move(images); }

 private:
  // The source's paper type, asked only of a source that draws pages.
  std::optional<std::int64_t> askedPaperType() const;
  // The size of n screen points in this view's units.
  Size screenPoints(double n) const;

  RollImages roll_;
  CutlineImages cutline_;
};

}  // namespace proofsheet
