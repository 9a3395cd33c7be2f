// The preview model (ZEPPVData) as the page container's page source: it
// answers every question of BaseViewPageSource. The model is the
// document's; it must outlive the source.
#pragma once

#include "pagekit/page_zoom.h"
#include "proofsheet/layout/ZEPPVData.h"
#include "proofsheet/page_kit.h"

namespace proofsheet {

class ZEPPVDataPageSource : public BaseViewPageSource {
 public:
  explicit ZEPPVDataPageSource(ZEPPVData& model) : model_(model) {}
  ZEPPVData& model() const { return model_; }

  std::optional<std::int64_t> numberOfPagesInBaseView(platform::ui::View&) override {
    return model_.numberOfPagesInBaseView();
  }
  std::optional<std::int64_t> paperDirectionInBaseView(platform::ui::View&) override {
    return model_.paperDirectionInBaseView();
  }
  std::optional<Size> paperSizeInBaseView(platform::ui::View&) override {
    return model_.paperSizeInBaseView();
  }
  std::optional<Size> zoomBaseSizeInBaseView(platform::ui::View&) override {
    return model_.zoomBaseSizeInBaseView();
  }
  std::optional<std::int64_t> paperType() override { return model_.paperType(); }
  bool drawsPages() const override { return true; }
  // The page view's visible part and zoom go to the bitmap upkeep.
  void drawPage(platform::ui::View& pageView, std::int64_t page, Rect dirty,
                platform::ui::GraphicsContext& context) override {
    const PageViewState state{pageView.visibleRect(), windowScaleOf(pageView)};
    model_.drawPage(context, page, dirty, &state);
  }
  // Window units per unit of the view (the zoom of the page container).
  static double windowScaleOf(const platform::ui::View& view) {
    return view.convertSizeToView(Size{1, 0}, nullptr).width;
  }
  bool drawsOnBaseView() const override { return true; }
  void drawBaseView(platform::ui::View&, Rect dirty, platform::ui::GraphicsContext& context) override {
    model_.drawBase(context, dirty);
  }
  std::optional<std::int64_t> marginType() override { return model_.marginType(); }
  std::optional<Point> transPoint() override { return model_.transPoint(); }
  std::optional<std::vector<float>> cutlinePositions() override { return model_.cutlinePositions(); }
  std::optional<std::int64_t> cutlineType() override { return model_.cutlineType(); }
  bool updateCurrentPageWithView(platform::ui::View&) override {
    model_.updateCurrentPageWithView();
    return true;
  }

 private:
  ZEPPVData& model_;
};

}  // namespace proofsheet
