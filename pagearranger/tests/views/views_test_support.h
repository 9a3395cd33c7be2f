// The views' test fixtures: a scroll view holding a sheet container, and
// a layout document shown in an editing view with two placed pages.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "document_test_support.h"
#include "layout_test_support.h"
#include "pagearranger/views/ZEPFLFreeLayoutPageView.h"
#include "pagekit/layout_scroll_view.h"
#include "platform/ui/event.h"

namespace pagearranger::test {

using platform::ui::makeRect;

// A scroll view of the given size without scrollers (its clip view is as
// large; rulers, when asked, take 16 points each) holding the container.
template <class Container = ZEPFLBaseView>
struct LayoutWindow {
  LayoutWindow(ZEPFLLayoutData* layout, Size size, bool rulers = false)
      : scrollView(std::make_shared<pagekit::ZEPCOMScrollView>(makeRect(0, 0, size.width, size.height))) {
    if (rulers) scrollView->awakeFromNib();
    scrollView->setDocumentView(container);
    if (layout != nullptr) container->setPageData(std::make_shared<ZEPFLLayoutPageSource>(*layout));
    container->awakeFromNib();
  }
  std::shared_ptr<pagekit::ZEPCOMScrollView> scrollView;
  std::shared_ptr<Container> container = std::make_shared<Container>();
};

class EditingSheetTest : public test::LayoutDocumentTest {
 protected:
  // A document with one 1000 x 2000 layout page holding pages A at
  // (100, 1800, 200, 100) and B at (0, 0, 100, 50), and a second empty one,
  // in an editing view that shows all of the first sheet (1200 x 4400).
  void SetUp() override {
    LayoutDocumentTest::SetUp();
    auto& document = openDocument();
    layout = &document.pageData();
    layout->setPageSize(Size{1000, 2000});
    layout->setLayoutOrientation(0);
    layout->addLayoutPage();
    layout->addLayoutPage();
    pages = pagesOfSizes({{200, 100}, {100, 50}}, &document);
    pages[0]->setDrawRect(makeRect(100, 1800, 200, 100));
    layout->addObject(pages[0], 0);
    layout->addObject(pages[1], 0);
    window.container->setParmWithDocument(document);
    window.container->setApplicationParts(parts);
    window.container->awakeFromNib();
    sheet = dynamic_cast<ZEPFLFreeLayoutPageView*>(window.container->pageViews().front());
    ASSERT_NE(sheet, nullptr);
  }

  // A right click at a point of the sheet with modifiers.
  std::shared_ptr<platform::ui::Menu> rightClick(Point at, std::uint32_t modifiers) {
    const Point inWindow = sheet->convertPointToView(at, nullptr);
    return sheet->menuForEvent(
        platform::ui::mouseEvent(platform::ui::EventType::RightMouseDown, inWindow, modifiers));
  }

  ZEPFLHandleManager& handles() { return document_->handleManager(); }
  ZEPFLView& view() { return *window.container; }

  ZEPFLApplicationParts parts{std::make_shared<platform::ui::Menu>("object"),
                              std::make_shared<platform::ui::Menu>("page"),
                              platform::ui::Cursor::openHandCursor(),
                              platform::ui::Cursor::crosshairCursor(),
                              platform::ui::Cursor::pointingHandCursor()};
  LayoutWindow<ZEPFLView> window{nullptr, Size{1200, 4400}};
  ZEPFLLayoutData* layout = nullptr;
  PageList pages;
  ZEPFLFreeLayoutPageView* sheet = nullptr;
};

}  // namespace pagearranger::test
