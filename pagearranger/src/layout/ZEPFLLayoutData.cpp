/*
 * Holds the layout: a list of placed pages for each layout page, ordered from back to front, plus
 * sheet settings, a clipboard and a queue of newly received pages. Editing goes through a few
 * primitives that check their indices, register their inverse as an undo step and refresh the
 * view; cut, move and reordering are built from these and so need no undo code of their own. An
 * incoming PDF is opened, turned into page objects, queued in newPages_ and placed once placing is
 * enabled. Primitives count layout pages from 0, while the queries that take a pageNo count from
 * 1.
 */
#include "pagearranger/layout/ZEPFLLayoutData.h"

#include <algorithm>
#include <cmath>

#include "pagearranger/layout/layout_host.h"
#include "pagekit/page_geometry.h"
#include "platform/core/file_io.h"

namespace pagearranger {

namespace {

// An edge of a placed page may lie this far outside a selection rectangle.
constexpr float kContainmentTolerance = 0.01f;
// The gap between layout pages in the views, in points.
constexpr float kLayoutPageGap = 30;

// Compares identity, not content: a copy of a page is a different object.
bool contains(const PageList& list, const ZEPFLPageData* object) {
  return std::any_of(list.begin(), list.end(),
                     [object](const PageRef& member) { return member.get() == object; });
}

bool hasUsableBox(const platform::PdfDocument& document, int page) {
  const auto& boxes = document.page(page);
  return boxes.mediaBox && boxes.mediaBox->isUsable();
}

std::optional<Rect> usableCropBox(const platform::PdfDocument& document, int page) {
  const auto& boxes = document.page(page);
  if (!boxes.cropBox || !boxes.cropBox->isUsable()) return std::nullopt;
  return *boxes.cropBox;
}

// The last resort for AddOpenedJob(), when a page has no usable box of its own.
std::optional<Rect> firstUsableMediaBox(const platform::PdfDocument& document) {
  for (int page = 0; page < document.pageCount(); ++page)
    if (hasUsableBox(document, page)) return *document.page(page).mediaBox;
  return std::nullopt;
}

}  // namespace

ZEPFLLayoutData::ZEPFLLayoutData(Size pageSize)
    : pageWidth_(static_cast<float>(pageSize.width)),
      pageHeight_(static_cast<float>(pageSize.height)) {}

// Without a document the edit still takes place; it just cannot be undone.
void ZEPFLLayoutData::registerUndo(std::function<void()> call) {
  if (document_ != nullptr) document_->undoManager().registerUndo(this, std::move(call));
}

void ZEPFLLayoutData::updateView() {
  if (document_ != nullptr) document_->updateView();
}

void ZEPFLLayoutData::reloadView() {
  if (document_ != nullptr) document_->reloadView();
}

// --- settings ---------------------------------------------------------------

void ZEPFLLayoutData::setPageSize(Size size) {
  // The old value is captured before the assignment below. When the step runs it calls this setter
  // again, which registers the value it replaces, and so redo works. The other setters follow the
  // same pattern.
  registerUndo([this, old = pageSize()] { setPageSize(old); });
  pageWidth_ = static_cast<float>(size.width);
  pageHeight_ = static_cast<float>(size.height);
  reloadView();
}

void ZEPFLLayoutData::setLayoutOrientation(std::int64_t orientation) {
  registerUndo([this, old = layoutOrientation_] { setLayoutOrientation(old); });
  layoutOrientation_ = orientation;
  reloadView();
}

void ZEPFLLayoutData::setLayoutDirection(std::int64_t direction) {
  registerUndo([this, old = layoutDirection_] { setLayoutDirection(old); });
  layoutDirection_ = direction;
  reloadView();
}

void ZEPFLLayoutData::setMargin(float left, float top, float right, float bottom) {
  registerUndo([this, l = marginLeft_, t = marginTop_, r = marginRight_, b = marginBottom_] {
    setMargin(l, t, r, b);
  });
  marginLeft_ = left;
  marginTop_ = top;
  marginRight_ = right;
  marginBottom_ = bottom;
  reloadView();
}

// --- primitives ---------------------------------------------------------------

void ZEPFLLayoutData::insertObject(PageRef object, std::size_t page, std::size_t position) {
  // A position equal to the list size is allowed and appends. A bad index returns before anything
  // is registered, so undo never holds a step without an edit.
  if (page >= layoutPages_.size() || position > layoutPages_[page].size()) return;
  registerUndo([this, page, position] { removeObjectAtPage(page, position); });
  auto& list = layoutPages_[page];
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), std::move(object));
  updateView();
}

void ZEPFLLayoutData::removeObjectAtPage(std::size_t page, std::size_t position) {
  if (page >= layoutPages_.size() || position >= layoutPages_[page].size()) return;
  auto& list = layoutPages_[page];
  // The reference keeps the page object alive in the undo step after it leaves the list, so undo
  // brings back the same object and not a copy.
  PageRef removed = list[position];
  registerUndo([this, removed, page, position] { insertObject(removed, page, position); });
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
  updateView();
}

void ZEPFLLayoutData::addObject(PageRef object, std::size_t page) {
  if (page >= layoutPages_.size()) return;
  // Removing the last object is a correct inverse because later edits are undone first, which
  // leaves this object at the end again.
  registerUndo([this, page] { removeLastObjectAtPage(page); });
  layoutPages_[page].push_back(std::move(object));
  updateView();
}

void ZEPFLLayoutData::removeLastObjectAtPage(std::size_t page) {
  if (page >= layoutPages_.size() || layoutPages_[page].empty()) return;
  PageRef removed = layoutPages_[page].back();
  registerUndo([this, removed, page] { addObject(removed, page); });
  layoutPages_[page].pop_back();
  updateView();
}

void ZEPFLLayoutData::addObjectsFromArray(const PageList& objects, std::size_t page) {
  if (page >= layoutPages_.size()) return;
  // One removal is registered for each object: three added pages give three steps that each take
  // one off the end.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    registerUndo([this, page] { removeLastObjectAtPage(page); });
  }
  auto& list = layoutPages_[page];
  list.insert(list.end(), objects.begin(), objects.end());
  updateView();
}

void ZEPFLLayoutData::removeAllObjectsAtPage(std::size_t page) {
  if (page >= layoutPages_.size() || layoutPages_[page].empty()) return;
  // The whole list is stored by value, since the line after this one empties the original.
  registerUndo([this, snapshot = layoutPages_[page], page] { addObjectsFromArray(snapshot, page); });
  layoutPages_[page].clear();
  updateView();
}

void ZEPFLLayoutData::exchangeObjectAtPage(std::size_t page, std::size_t a, std::size_t b) {
  if (page >= layoutPages_.size() || a >= layoutPages_[page].size() ||
      b >= layoutPages_[page].size()) {
    return;
  }
  registerUndo([this, page, a, b] { exchangeObjectAtPage(page, b, a); });
  std::swap(layoutPages_[page][a], layoutPages_[page][b]);
  updateView();
}

std::size_t ZEPFLLayoutData::addLayoutPage() {
  // The inverse takes off the last page whatever it is, which relies on edits being undone in
  // reverse order.
  registerUndo([this] { deleteLastLayoutPage(); });
  layoutPages_.emplace_back();
  updateView();
  return layoutPages_.size() - 1;
}

void ZEPFLLayoutData::deleteLastLayoutPage() {
  if (layoutPages_.empty()) return;
  // The inverse adds an empty page. Objects on this page have to be removed through the other
  // primitives beforehand if undo is to bring them back.
  registerUndo([this] { addLayoutPage(); });
  layoutPages_.pop_back();
  updateView();
}

void ZEPFLLayoutData::removeObject(const PageRef& object) {
  // An object that is not placed is ignored, so callers can pass lists with pages already removed.
  if (const auto location = getObjectPageAndIndex(object.get())) {
    removeObjectAtPage(location->page, location->index);
  }
}

// --- queries -----------------------------------------------------------------

const PageList* ZEPFLLayoutData::getPageArrayAtIndex(std::size_t page) const {
  // The pointer leads into layoutPages_ itself, so it must not be kept while layout pages are
  // added or removed.
  return page < layoutPages_.size() ? &layoutPages_[page] : nullptr;
}

std::optional<ZEPFLLayoutData::Location> ZEPFLLayoutData::getObjectPageAndIndex(
    const ZEPFLPageData* object) const {
  for (std::size_t page = 0; page < layoutPages_.size(); ++page) {
    const auto& list = layoutPages_[page];
    for (std::size_t index = 0; index < list.size(); ++index) {
      if (list[index].get() == object) return Location{page, index};
    }
  }
  return std::nullopt;
}

// Returns the given objects in layout order, page by page and back to front, whatever order they
// came in. Objects that are not placed drop out.
PageList ZEPFLLayoutData::getSortedPageArray(const PageList& objects) const {
  PageList sorted;
  for (const auto& list : layoutPages_) {
    for (const auto& member : list) {
      if (contains(objects, member.get())) sorted.push_back(member);
    }
  }
  return sorted;
}

PageList ZEPFLLayoutData::objectsAtRect(const Rect& rect, std::int64_t pageNo) const {
  PageList found;
  // pageNo counts from 1. The check comes before the cast, because 0 - 1 would become a huge
  // unsigned index.
  const auto* list = pageNo >= 1 ? getPageArrayAtIndex(static_cast<std::size_t>(pageNo - 1))
                                 : nullptr;
  if (list == nullptr) return found;
  const float left = static_cast<float>(rect.minX());
  const float bottom = static_cast<float>(rect.minY());
  const float right = static_cast<float>(rect.maxX());
  const float top = static_cast<float>(rect.maxY());
  for (const auto& member : *list) {
    // A page has to lie wholly inside the rectangle; overlapping is not enough. With the left side
    // at 10, a page starting at 9.995 passes (0.005 outside), while one at 9.98 fails (0.02
    // outside).
    if (left - member->left() < kContainmentTolerance &&
        bottom - member->bottom() < kContainmentTolerance &&
        member->right() - right < kContainmentTolerance &&
        member->top() - top < kContainmentTolerance) {
      found.push_back(member);
    }
  }
  return found;
}

PageRef ZEPFLLayoutData::objectAtPoint(Point point, std::int64_t pageNo) const {
  const auto* list = pageNo >= 1 ? getPageArrayAtIndex(static_cast<std::size_t>(pageNo - 1))
                                 : nullptr;
  if (list == nullptr) return nullptr;
  // Searches from the end, since the last page in the list lies in front, and so finds the page
  // seen on top. Right and top edges are excluded, so a point on a shared edge belongs to one
  // page.
  for (auto member = list->rbegin(); member != list->rend(); ++member) {
    const Rect& r = (*member)->drawRect();
    if (point.x >= r.minX() && point.x < r.maxX() && point.y >= r.minY() && point.y < r.maxY()) {
      return *member;
    }
  }
  return nullptr;
}

// --- editing -----------------------------------------------------------------

void ZEPFLLayoutData::copyPagesFromArray(const PageList& objects) {
  // An empty selection leaves the former clipboard as it is.
  if (objects.empty()) return;
  clipPages_.clear();
  // Stores copies, so that later edits of the placed pages do not change what will be pasted.
  for (const auto& member : objects) clipPages_.push_back(member->copy());
}

void ZEPFLLayoutData::cutPagesFromArray(const PageList& objects) {
  if (objects.empty()) return;
  clipPages_.clear();
  for (const auto& member : objects) {
    removeObject(member);
    // The clipboard takes the removed objects themselves. Undo can put these same objects back
    // into the layout.
    clipPages_.push_back(member);
  }
}

void ZEPFLLayoutData::pastePages() {
  if (clipPages_.empty()) return;
  PageList copies;
  // Copies once more, so the clipboard can be pasted repeatedly and each paste places objects of
  // its own.
  for (const auto& member : clipPages_) copies.push_back(member->copy());
  pastePagesFromArray(copies);
}

void ZEPFLLayoutData::deletePagesFromArray(const PageList& objects) {
  for (const auto& member : objects) removeObject(member);
}

// Gathers pages on targetPage and keeps their reading order. The target must exist: each page is
// removed first, and an insertion with a bad index does nothing.
void ZEPFLLayoutData::movePagesFromArray(const PageList& objects, std::size_t targetPage) {
  std::size_t behind = 0;
  // The sorted list is a separate copy, so the loop may edit the layout. Positions are looked up
  // anew each time, because earlier moves shift them.
  for (const auto& member : getSortedPageArray(objects)) {
    const auto location = getObjectPageAndIndex(member.get());
    if (!location || location->page == targetPage) continue;
    removeObjectAtPage(location->page, location->index);
    // Pages from earlier layout pages go in front of the target's own, in order; those from later
    // ones go behind. With A before the target, C after it and T on it, the result is A, T, C.
    if (location->page < targetPage) {
      insertObject(member, targetPage, behind++);
    } else {
      addObject(member, targetPage);
    }
  }
}

// Calls reorder for each layout page that holds one of the objects, with a copy of its list and
// flags telling which entries are selected. The copy stays stable while reorder edits the live
// list.
template <class Reorder>
void ZEPFLLayoutData::reorderEachPage(const PageList& objects, Reorder reorder) {
  for (std::size_t page = 0; page < layoutPages_.size(); ++page) {
    const PageList snapshot = layoutPages_[page];
    std::vector<bool> selected(snapshot.size());
    bool any = false;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
      selected[i] = contains(objects, snapshot[i].get());
      any = any || selected[i];
    }
    // Pages without a selected object are skipped and so get no undo steps.
    if (any) reorder(page, snapshot, selected);
  }
}

void ZEPFLLayoutData::sendToBackFromArray(const PageList& objects) {
  reorderEachPage(objects, [this](std::size_t page, const PageList& snapshot,
                                  const std::vector<bool>& selected) {
    // Counts the objects already sent back, so they keep their order among themselves. With B and
    // D selected, A B C D becomes B A C D and then B D A C.
    std::size_t position = 0;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
      if (!selected[i]) continue;
      removeObject(snapshot[i]);
      insertObject(snapshot[i], page, position++);
    }
  });
}

void ZEPFLLayoutData::bringToFrontFromArray(const PageList& objects) {
  reorderEachPage(objects, [this](std::size_t page, const PageList& snapshot,
                                  const std::vector<bool>& selected) {
    // Takes the selected objects out first and appends them together: with B and D selected, A B C
    // D becomes A C B D.
    PageList moved;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
      if (!selected[i]) continue;
      removeObject(snapshot[i]);
      moved.push_back(snapshot[i]);
    }
    addObjectsFromArray(moved, page);
  });
}

void ZEPFLLayoutData::sendBackwardFromArray(const PageList& objects) {
  reorderEachPage(objects, [this](std::size_t page, const PageList& snapshot,
                                  const std::vector<bool>& selected) {
    // Selected objects already at the very back have nowhere to go and must not swap with each
    // other, so swapping starts after the first unselected one.
    bool passedUnselected = false;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
      if (!selected[i]) {
        passedUnselected = true;
      } else if (passedUnselected) {
        // Going upward, a selected block moves as one. With B and C selected, A B C becomes B A C
        // and then B C A. The flags ahead of i stay valid, as the swap touches just i and i - 1.
        exchangeObjectAtPage(page, i, i - 1);
      }
    }
  });
}

void ZEPFLLayoutData::bringForwardFromArray(const PageList& objects) {
  reorderEachPage(objects, [this](std::size_t page, const PageList& snapshot,
                                  const std::vector<bool>& selected) {
    bool passedUnselected = false;
    // Runs from the front down, the mirror image of sendBackwardFromArray(). With A and B
    // selected, A B C becomes A C B and then C A B; going upward would move A again and again.
    for (std::size_t i = snapshot.size(); i-- > 0;) {
      if (!selected[i]) {
        passedUnselected = true;
      } else if (passedUnselected) {
        exchangeObjectAtPage(page, i, i + 1);
      }
    }
  });
}

// --- receiving jobs ------------------------------------------------------------

ZEPFLLayoutData::AddedJob ZEPFLLayoutData::AddPDF(const std::filesystem::path& file) {
  return AddOpenedJob(openJob(file));
}

// Reads and parses the file without touching the layout, so this part can be done apart from
// AddOpenedJob(). A failure comes back as a message in unreadable, with document left null.
ZEPFLLayoutData::OpenedJob ZEPFLLayoutData::openJob(const std::filesystem::path& file) {
  OpenedJob job;
  const platform::GraphicsLimits limits;
  auto bytes = platform::readFile(file, limits.maxDocumentBytes);
  if (!bytes.ok()) {
    job.unreadable = bytes.message();
    return job;
  }
  // The bytes are shared with the opened document instead of being copied for it.
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes).value());
  auto opened = platform::PdfDocument::open(shared, limits);
  if (!opened.ok()) {
    job.unreadable = opened.message();
    return job;
  }
  job.document = std::make_shared<const platform::PdfDocument>(std::move(opened).value());
  return job;
}

ZEPFLLayoutData::AddedJob ZEPFLLayoutData::AddOpenedJob(const OpenedJob& job) {
  AddedJob added;
  if (const auto& document = job.document) {
    const std::optional<Rect> firstUsable = firstUsableMediaBox(*document);
    for (int page = 0; page < document->pageCount(); ++page) {
      // Stays empty for a page with a usable media box. Otherwise the page's own crop box is
      // tried, then the first usable media box in the document; if no page has one either, the
      // page is counted as unplaced and skipped.
      std::optional<Rect> standIn;
      if (!hasUsableBox(*document, page)) {
        standIn = usableCropBox(*document, page);
        if (!standIn) standIn = firstUsable;
        // No size anywhere to place it by.
        if (!standIn) {
          ++added.unplaced;
          continue;
        }
      }
      auto data = ZEPFLPageData::initWithPDFRep(document, page, standIn);
      data->initializeFromDocument(document_);
      newPages_.push_back(std::move(data));
      ++added.pages;
    }
  } else {
    added.unreadable = job.unreadable;
  }
  // Runs even when the job could not be read, so pages still waiting from before may be placed
  // now.
  locationNewPages();
  return added;
}

void ZEPFLLayoutData::locationNewPages() {
  // While placing is disabled, the pages stay queued; setEnableNewPages(true) comes back here to
  // place them.
  if (!isEnableNewPages_) return;
  // The queue is emptied before pasting, so that no later call can place these pages a second
  // time.
  const PageList waiting = std::move(newPages_);
  newPages_.clear();
  pastePagesFromArray(waiting);
}

void ZEPFLLayoutData::setEnableNewPages(bool enable) {
  isEnableNewPages_ = enable;
  locationNewPages();
}

// --- the views' data -------------------------------------------------------------

Size ZEPFLLayoutData::zoomBaseSize() const {
  const Size sheet{pageWidth_, pageHeight_};
  if (zoomBaseSizeMode_ != 1) return sheet;
  // Finds the last layout page with an object on it; empty pages after it do not count toward the
  // size.
  const auto last = getLastPageObjectExists();
  if (!last) return sheet;
  const auto n = static_cast<float>(*last + 1);
  float used = layoutOrientation_ == 0 ? pageHeight_ : 0;
  for (const auto& member : layoutPages_[*last]) {
    if (layoutOrientation_ == 0) {
      used = std::min(used, member->bottom());
    } else {
      used = std::max(used, member->right());
    }
  }
  // Turns the lowest bottom edge into the height used from the top: on a sheet 800 high with the
  // lowest edge at 500, 300 is used.
  if (layoutOrientation_ == 0) used = pageHeight_ - used;
  float height = std::min(pageHeight_, used);
  // The pages before the last count in full, each with its gap. With two pages and 300 used on the
  // second, the height is 300 + 830 = 1130.
  if (n > 1) height += (n - 1) * (pageHeight_ + kLayoutPageGap);
  // Keeps the height above zero, for example when the last page's objects all lie above the
  // sheet's top edge.
  if (height < 0.0001f) height = 0.0001f;
  return {pageWidth_, height};
}

Rect ZEPFLLayoutData::pdfRect(std::int64_t pageNo) const {
  Rect used;
  // A page number out of range gives an empty rectangle.
  if (pageNo < 1 || static_cast<std::size_t>(pageNo) > layoutPages_.size()) return used;
  double reach = 0;
  for (const auto& member : layoutPages_[static_cast<std::size_t>(pageNo - 1)]) {
    const Rect& r = member->drawRect();
    used.size.width = std::max(used.size.width, r.maxX());
    reach = std::max(reach, (layoutOrientation_ == 0 ? pageHeight_ : pageWidth_) - r.minY());
  }
  used.size.height = reach;
  // The used area hangs from the top edge. On a sheet 800 high, a page reaching right to 400 and
  // down to 500 gives origin (0, 500) and size 400 by 300.
  if (layoutOrientation_ == 0) used.origin.y = pageHeight_ - reach;
  return used;
}

}  // namespace pagearranger
