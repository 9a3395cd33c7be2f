// The layout model: the sheet (size, orientation, margins of the printable
// area) and the layout pages (the sheets or roll lengths that will be
// printed), each an ordered list of placed pages, back to front. It also
// holds the pages of received jobs that wait to be placed, and the
// clipboard.
//
// Every change to the layout pages goes through the primitive operations
// below, which register their inverse with the document's undo manager and
// ask the document to redraw; so one undo group of the document takes back
// a whole command. Positions are in the coordinates of one layout page:
// origin at its lower-left corner, y upwards. Layout page indexes count
// from 0, page numbers (the views' and the printer's) from 1. Operations
// whose arguments are out of range do nothing.
//
// The automatic arrangement (placement of received and pasted pages, and
// relocationPages) lives in layout_arrangement.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pagearranger/layout/ZEPFLPageData.h"

namespace pagearranger {


class ZEPFLLayoutData {
 public:
  // The sheet after init: 609 x 914 mm.
  static constexpr float kInitialPageWidth = 1726.2992f;
  static constexpr float kInitialPageHeight = 2590.8662f;

  ZEPFLLayoutData() = default;
  explicit ZEPFLLayoutData(Size pageSize);  // initWithPageSize:
  void initializeFromDocument(LayoutHost* document) { document_ = document; }

  // Settings with undo and a rebuild of the views.
  void setPageSize(Size size);
  void setLayoutOrientation(std::int64_t orientation);
  void setLayoutDirection(std::int64_t direction);
  void setMargin(float left, float top, float right, float bottom);
  // Plain stores.
  void setArrangementInterval(float interval) { arrangementInterval_ = interval; }
  void setMarginLeft(float margin) { marginLeft_ = margin; }
  void setMarginTop(float margin) { marginTop_ = margin; }
  void setMarginRight(float margin) { marginRight_ = margin; }
  void setMarginBottom(float margin) { marginBottom_ = margin; }
  void setHwMarginBottom(float margin) { hwMarginBottom_ = margin; }
  void setZoomBaseSizeMode(std::int64_t mode) { zoomBaseSizeMode_ = mode; }
  void setNoPrintMargin(bool value) { noPrintMargin_ = value; }
  void setCutPaper(bool value) { cutPaper_ = value; }

  Size pageSize() const { return {pageWidth_, pageHeight_}; }
  float arrangementInterval() const { return arrangementInterval_; }
  std::int64_t layoutOrientation() const { return layoutOrientation_; }
  std::int64_t layoutDirection() const { return layoutDirection_; }
  float marginLeft() const { return marginLeft_; }
  float marginTop() const { return marginTop_; }
  float marginRight() const { return marginRight_; }
  float marginBottom() const { return marginBottom_; }
  float hwMarginBottom() const { return hwMarginBottom_; }
  std::int64_t zoomBaseSizeMode() const { return zoomBaseSizeMode_; }
  bool noPrintMargin() const { return noPrintMargin_; }
  bool cutPaper() const { return cutPaper_; }
  // The sheet as laid out: width and height exchanged in landscape.
  float layoutWidth() const { return layoutOrientation_ == 0 ? pageWidth_ : pageHeight_; }
  float layoutHeight() const { return layoutOrientation_ == 0 ? pageHeight_ : pageWidth_; }
  Size displaySize() const { return {layoutWidth(), layoutHeight()}; }

  // Primitive list operations, each undoable.
  void insertObject(PageRef object, std::size_t page, std::size_t position);
  void removeObjectAtPage(std::size_t page, std::size_t position);
  void addObject(PageRef object, std::size_t page);
  void removeLastObjectAtPage(std::size_t page);
  void addObjectsFromArray(const PageList& objects, std::size_t page);
  void removeAllObjectsAtPage(std::size_t page);
  void exchangeObjectAtPage(std::size_t page, std::size_t a, std::size_t b);
  // Appends an empty layout page; its index.
  std::size_t addLayoutPage();
  void deleteLastLayoutPage();
  void removeObject(const PageRef& object);

  // Queries.
  std::size_t layoutPagesCount() const { return layoutPages_.size(); }
  const PageList* getPageArrayAtIndex(std::size_t page) const;
  struct Location {
    std::size_t page;
    std::size_t index;
  };
  std::optional<Location> getObjectPageAndIndex(const ZEPFLPageData* object) const;
  // The members that are on the layout, in layout order.
  PageList getSortedPageArray(const PageList& objects) const;
  // The placed pages of page number pageNo, back to front, lying wholly
  // inside the rectangle (an edge up to 0.01 point outside still counts).
  PageList objectsAtRect(const Rect& rect, std::int64_t pageNo) const;
  // The frontmost placed page of page number pageNo under the point.
  PageRef objectAtPoint(Point point, std::int64_t pageNo) const;
  bool isEnablePaste() const { return !clipPages_.empty(); }
  const PageList& clipPages() const { return clipPages_; }
  const PageList& newPages() const { return newPages_; }

  // Editing operations on a selection.
  void copyPagesFromArray(const PageList& objects);
  void cutPagesFromArray(const PageList& objects);
  void pastePages();
  void deletePagesFromArray(const PageList& objects);
  void movePagesFromArray(const PageList& objects, std::size_t targetPage);
  void sendToBackFromArray(const PageList& objects);
  void bringToFrontFromArray(const PageList& objects);
  void sendBackwardFromArray(const PageList& objects);
  void bringForwardFromArray(const PageList& objects);

  // Receiving jobs. The file's bytes are read once; the job's pages share
  // one PdfDocument. A page without a usable media box takes the size of
  // its crop box, else of the document's first page that has one; a page
  // without either is not added. What the job gave:
  struct AddedJob {
    std::size_t pages = 0;     // placed pages made
    std::size_t unplaced = 0;  // pages without any size
    std::string unreadable;    // why the file gave no pages at all; empty when read
  };
  AddedJob AddPDF(const std::filesystem::path& file);
  // AddPDF in two steps, so that the reading and opening (which a large
  // file makes long) can run off the main thread: the job's PDF read and
  // opened, on any thread (nothing of the model is touched), then its
  // pages placed.
  struct OpenedJob {
    std::shared_ptr<const platform::PdfDocument> document;
    std::string unreadable;  // why it could not be opened
  };
  static OpenedJob openJob(const std::filesystem::path& file);
  AddedJob AddOpenedJob(const OpenedJob& job);
  void locationNewPages();
  void setEnableNewPages(bool enable);
  bool isEnableNewPages() const { return isEnableNewPages_; }

  // The views' data.
  std::size_t numberOfPages() const { return layoutPages_.size(); }
  std::int64_t paperDirection() const { return layoutOrientation_ == 0 ? 1 : 0; }
  Size zoomBaseSize() const;
  // The part of page number pageNo that holds placed pages.
  Rect pdfRect(std::int64_t pageNo) const;

  // Automatic arrangement (layout_arrangement.cpp).
  void pastePagesFromArray(const PageList& objects);
  void addPageDataTopLeftToRightFromArray(const PageList& objects);
  void addPageDataTopLeftToBottomFromArray(const PageList& objects);
  void relocationPages();
  std::optional<std::size_t> getLastPageObjectExists() const;
  std::size_t getFirstPageObjectNotExists();
  PageRef getLastPageDataInPage(const PageList& page) const;
  Point getNextObjectPoint(const PageList& page, const PageRef& reference) const;

 private:
  void registerUndo(std::function<void()> call);
  void updateView();
  void reloadView();
  template <class Reorder>
  void reorderEachPage(const PageList& objects, Reorder reorder);

  float pageWidth_ = kInitialPageWidth;
  float pageHeight_ = kInitialPageHeight;
  float arrangementInterval_ = 0;
  std::int64_t layoutOrientation_ = 0;
  std::int64_t layoutDirection_ = 0;
  float marginLeft_ = 0, marginTop_ = 0, marginRight_ = 0, marginBottom_ = 0;
  float hwMarginBottom_ = 0;
  std::vector<PageList> layoutPages_;
  PageList newPages_;
  PageList clipPages_;
  bool isEnableNewPages_ = true;
  LayoutHost* document_ = nullptr;
  std::int64_t zoomBaseSizeMode_ = 1;
  bool noPrintMargin_ = false;
  bool cutPaper_ = false;
};

}  // namespace pagearranger
