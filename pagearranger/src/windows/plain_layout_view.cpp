// The layout window's plain document view (plain_layout_view.h).
#include "pagearranger/windows/plain_layout_view.h"

#include "proofsheet/common/frames.h"

namespace pagearranger::windows {

namespace {

using platform::ui::GraphicsContext;
using platform::ui::Rect;
using platform::ui::View;

// The document's layout as the page container's source: one page view per
// layout page of the layout's display size, cut sheets.
class LayoutPageSource : public proofsheet::BaseViewPageSource {
 public:
  explicit LayoutPageSource(ZEPFLLayoutDocument& document) : document_(document) {}
  std::optional<std::int64_t> numberOfPagesInBaseView(View&) override {
    return static_cast<std::int64_t>(document_.pageData().layoutPagesCount());
  }
  std::optional<std::int64_t> paperDirectionInBaseView(View&) override { return 0; }
  std::optional<Size> paperSizeInBaseView(View&) override {
    return document_.pageData().displaySize();
  }
  std::optional<Size> zoomBaseSizeInBaseView(View&) override {
    return document_.pageData().displaySize();
  }
  std::optional<std::int64_t> paperType() override { return proofsheet::kCutSheets; }
  bool drawsPages() const override { return true; }
  // The page view is flipped; a placed page's rectangle has its origin at
  // the layout page's lower left.
  void drawPage(View& pageView, std::int64_t page, Rect, GraphicsContext& context) override {
    const PageList* placed =
        page >= 1 ? document_.pageData().getPageArrayAtIndex(static_cast<std::size_t>(page - 1))
                  : nullptr;
    if (placed == nullptr) return;
    const double height = pageView.bounds().height();
    for (const PageRef& object : *placed) {
      const Rect r = object->drawRect();
      const Rect shown = platform::ui::makeRect(r.minX(), height - r.maxY(), r.width(), r.height());
      context.fillRect(platform::ui::FillRect{shown, kPlacedPageFill});
      proofsheet::drawFrameToContext(context, shown);
    }
  }

 private:
  ZEPFLLayoutDocument& document_;
};

}  // namespace

void PlainLayoutView::setParmWithDocument(ZEPFLLayoutDocument& document) {
  setDocData(std::make_shared<LayoutPageSource>(document));
  reloadData();
}

}  // namespace pagearranger::windows
