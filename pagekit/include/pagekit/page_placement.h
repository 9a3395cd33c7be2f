// Where a page record places its page in both applications: the draw
// rectangle on the paper, the rotation code and the two mirrors. The
// preview's and the free layout's page records derive from it and add
// their document, image data and setters (the free layout's with undo); a
// copy of either starts with copyPlacementFrom().
#pragma once

#include <cstdint>

#include "pagekit/page_geometry.h"

namespace pagekit {

class PagePlacement {
 public:
  const Rect& drawRect() const { return drawRect_; }
  std::int64_t angle() const { return angle_; }
  bool topBottomReversal() const { return topBottomReversal_; }
  bool leftRightReversal() const { return leftRightReversal_; }

 protected:
  PagePlacement() = default;
  ~PagePlacement() = default;

  // The other record's draw rectangle, rotation code and mirrors.
  void copyPlacementFrom(const PagePlacement& other) {
    drawRect_ = other.drawRect_;
    angle_ = other.angle_;
    topBottomReversal_ = other.topBottomReversal_;
    leftRightReversal_ = other.leftRightReversal_;
  }

  Rect drawRect_;
  // A RotationCode.
  std::int64_t angle_ = 0;
  bool topBottomReversal_ = false;
  bool leftRightReversal_ = false;
};

}  // namespace pagekit
