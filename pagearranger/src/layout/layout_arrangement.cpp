// The automatic arrangement: pages are put at the next free place of the
// layout pages, packed from the upper-left corner of the printable area in
// rows (left to right, then downwards) or in columns (top to bottom, then
// to the right), with the arrangement interval as the gap, on further
// layout pages when one is full. Placement continues after what is already
// placed; only relocationPages takes everything off first.
//
// The running row bottom and column right edge, the limits and the margins
// are 32-bit floats as the stored layout keeps them, and their sums with
// the interval are formed in floats; the cursor itself is a double.
#include <algorithm>

#include "pagearranger/layout/ZEPFLLayoutData.h"

namespace pagearranger {

namespace {

// Pages of the previous row or column that merely touch the line by less
// than this do not count.
constexpr float kTouchTolerance = 0.1f;

// The printable area and the gap, as floats.
struct Limits {
  float interval;
  float left;    // L
  float right;   // R = layout width - right margin
  float top;     // T = layout height - top margin
  float bottom;  // B
};

Limits limitsOf(const ZEPFLLayoutData& layout) {
  return {layout.arrangementInterval(), layout.marginLeft(),
          layout.layoutWidth() - layout.marginRight(), layout.layoutHeight() - layout.marginTop(),
          layout.marginBottom()};
}

}  // namespace

std::optional<std::size_t> ZEPFLLayoutData::getLastPageObjectExists() const {
  for (std::size_t page = layoutPages_.size(); page-- > 0;) {
    if (!layoutPages_[page].empty()) return page;
  }
  return std::nullopt;
}

std::size_t ZEPFLLayoutData::getFirstPageObjectNotExists() {
  if (layoutPages_.empty() || !layoutPages_.back().empty()) return addLayoutPage();
  std::size_t first = layoutPages_.size() - 1;
  while (first > 0 && layoutPages_[first - 1].empty()) --first;
  return first;
}

PageRef ZEPFLLayoutData::getLastPageDataInPage(const PageList& page) const {
  PageRef reference;
  if (layoutDirection_ == 0) {
    float lowest = layoutHeight();
    for (const auto& member : page) {
      if (member->bottom() < lowest) {
        lowest = member->bottom();
        reference = member;
      }
    }
  } else {
    float rightmost = 0;
    for (const auto& member : page) {
      if (member->right() > rightmost) {
        rightmost = member->right();
        reference = member;
      }
    }
  }
  return reference;
}

Point ZEPFLLayoutData::getNextObjectPoint(const PageList& page, const PageRef& reference) const {
  if (!reference) return {0, 0};
  if (layoutDirection_ == 0) {
    float x = reference->right();
    const float rowTop = reference->top();
    for (const auto& member : page) {
      if (member->bottom() + kTouchTolerance < rowTop) x = std::max(x, member->right());
    }
    return {x, rowTop};
  }
  const float columnLeft = reference->left();
  float y = reference->bottom();
  for (const auto& member : page) {
    if (member->right() - kTouchTolerance > columnLeft) y = std::min(y, member->bottom());
  }
  return {columnLeft, y};
}

void ZEPFLLayoutData::pastePagesFromArray(const PageList& objects) {
  if (layoutDirection_ == 0) {
    addPageDataTopLeftToRightFromArray(objects);
  } else {
    addPageDataTopLeftToBottomFromArray(objects);
  }
}

void ZEPFLLayoutData::addPageDataTopLeftToRightFromArray(const PageList& objects) {
  const auto [interval, leftLimit, rightLimit, topLine, bottomLimit] = limitsOf(*this);

  double x = leftLimit;
  double rowTop = topLine;
  float rowBottom = topLine;
  std::size_t k = 0;
  if (const auto last = getLastPageObjectExists()) {
    k = *last;
    const PageRef reference = getLastPageDataInPage(layoutPages_[k]);
    const Point next = getNextObjectPoint(layoutPages_[k], reference);
    x = next.x + interval;
    rowTop = next.y;
    rowBottom = reference ? reference->bottom() : 0;
  } else {
    k = getFirstPageObjectNotExists();
  }

  for (const auto& object : objects) {
    const double w = object->drawSize().width;
    const double h = object->drawSize().height;
    if (!layoutPages_[k].empty()) {
      for (;;) {
        if (x + w > rightLimit || rowTop > topLine) {
          rowTop = rowBottom - interval;
          x = leftLimit;
        }
        if (!(rowTop - h < bottomLimit)) break;
        ++k;
        if (k == layoutPages_.size()) addLayoutPage();
        x = leftLimit;
        rowTop = topLine;
        rowBottom = topLine;
        if (layoutPages_[k].empty()) break;
      }
    }
    object->setDrawOrigin({x, rowTop - h});
    addObject(object, k);
    x = x + w + interval;
    rowBottom = std::min(rowBottom, object->bottom());
  }
}

void ZEPFLLayoutData::addPageDataTopLeftToBottomFromArray(const PageList& objects) {
  const auto [interval, leftLimit, rightLimit, topLine, bottomLimit] = limitsOf(*this);

  double x = leftLimit;
  double top = topLine;
  float columnRight = leftLimit;
  std::size_t k = 0;
  if (const auto last = getLastPageObjectExists()) {
    k = *last;
    const PageRef reference = getLastPageDataInPage(layoutPages_[k]);
    const Point next = getNextObjectPoint(layoutPages_[k], reference);
    x = next.x;
    top = next.y - interval;
    columnRight = reference ? reference->right() : 0;
  } else {
    k = getFirstPageObjectNotExists();
  }

  for (const auto& object : objects) {
    const double w = object->drawSize().width;
    const double h = object->drawSize().height;
    if (!layoutPages_[k].empty()) {
      for (;;) {
        if (top - h < bottomLimit || x < leftLimit) {
          x = columnRight + interval;
          top = topLine;
        }
        if (!(x + w > rightLimit)) break;
        ++k;
        if (k == layoutPages_.size()) addLayoutPage();
        x = leftLimit;
        top = topLine;
        columnRight = leftLimit;
        if (layoutPages_[k].empty()) break;
      }
    }
    object->setDrawOrigin({x, top - h});
    addObject(object, k);
    columnRight = std::max(columnRight, object->right());
    top = (top - h) - interval;
  }
}

void ZEPFLLayoutData::relocationPages() {
  PageList everything;
  for (std::size_t page = 0; page < layoutPages_.size(); ++page) {
    everything.insert(everything.end(), layoutPages_[page].begin(), layoutPages_[page].end());
    removeAllObjectsAtPage(page);
  }
  pastePagesFromArray(everything);
  while (layoutPages_.size() > 1 && layoutPages_.back().empty()) deleteLastLayoutPage();
}

}  // namespace pagearranger
