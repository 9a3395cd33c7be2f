// A stand-in for the layout document (an undo manager and counted redraw
// requests) and placed pages of chosen paper sizes, for the model's tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "pagearranger/layout/ZEPFLLayoutData.h"
#include "pagearranger/layout/layout_host.h"
#include "platform/graphics/pdf_document.h"
#include "suitetest/pdf_builder.h"

namespace pagearranger::test {

class RecordingHost : public LayoutHost {
 public:
  // Set-up outside act() registers nothing.
  RecordingHost() { undo.setGroupsByEvent(false); }
  platform::ui::UndoManager& undoManager() override { return undo; }
  void updateView() override { ++updates; }
  void reloadView() override { ++reloads; }
  std::int64_t frameType() const override { return frame; }

  // Runs the act as one undo group, as one user act would be.
  void act(const std::function<void()>& work) {
    undo.beginUndoGrouping();
    work();
    undo.endUndoGrouping();
  }

  platform::ui::UndoManager undo;
  int updates = 0;
  int reloads = 0;
  std::int64_t frame = -1;
};

// One placed page per size, all of one PDF, attached to the host.
inline PageList pagesOfSizes(const std::vector<Size>& sizes, LayoutHost* host) {
  suitetest::PdfBuilder builder;
  for (const Size& size : sizes) builder.page({0, 0, size.width, size.height});
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(builder.build());
  auto opened = platform::PdfDocument::open(bytes);
  EXPECT_TRUE(opened.ok()) << opened.message();
  if (!opened.ok()) return {};
  const auto document = std::make_shared<const platform::PdfDocument>(std::move(opened).value());
  PageList pages;
  for (int i = 0; i < document->pageCount(); ++i) {
    auto page = ZEPFLPageData::initWithPDFRep(document, i);
    page->initializeFromDocument(host);
    pages.push_back(std::move(page));
  }
  return pages;
}

inline PageRef pageOfSize(Size size, LayoutHost* host) { return pagesOfSizes({size}, host).front(); }

inline Point originOf(const PageRef& page) { return page->drawOrigin(); }

// The test layout of the arrangement's examples: 1000 x 910 points, all
// margins 10 (L = 10, R = 990, T = 900, B = 10).
inline std::unique_ptr<ZEPFLLayoutData> testLayout(LayoutHost* host) {
  auto layout = std::make_unique<ZEPFLLayoutData>(Size{1000, 910});
  layout->initializeFromDocument(host);
  layout->setMargin(10, 10, 10, 10);
  return layout;
}

}  // namespace pagearranger::test
