// A box: a frame around a group of views, with or without a title, or a
// separator line (a box higher than wide is a vertical separator).
#pragma once

#include <string>

#include "platform/ui/view.h"

namespace platform::ui {

// The platform's box types and title positions.
enum class BoxType : int { Primary = 0, Separator = 2, Custom = 4 };
enum class TitlePosition : int { NoTitle = 0, AboveTop = 1, AtTop = 2, BelowTop = 3 };

class Box : public View {
 public:
  explicit Box(Rect frame = {}) : View(frame) {}
  // A separator line across frame.
  static std::shared_ptr<Box> separator(Rect frame);
  std::string className() const override { return "Box"; }

  BoxType boxType() const { return type_; }
  void setBoxType(BoxType type);
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  TitlePosition titlePosition() const { return titlePosition_; }
  void setTitlePosition(TitlePosition position);
  bool isTransparent() const { return transparent_; }
  void setTransparent(bool transparent);

  // Whether a title shows: a box that is not a separator, with a title
  // position and a title.
  bool showsTitle() const;
  bool isSeparator() const { return type_ == BoxType::Separator; }
  bool isVerticalSeparator() const { return isSeparator() && frame().height() > frame().width(); }

  void describeInto(platform::Dictionary& out) const override;

 private:
  BoxType type_ = BoxType::Primary;
  std::string title_;
  TitlePosition titlePosition_ = TitlePosition::AtTop;
  bool transparent_ = false;
};

}  // namespace platform::ui
