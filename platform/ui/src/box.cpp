// Boxes and separators.
#include "platform/ui/box.h"

#include "platform/ui/view_observer.h"

namespace platform::ui {

// Holds what a box shows: its type, title, title position and transparency. Each setter stores its
// value first and then notifies the observers, even when the value is the same as before.
// showsTitle combines type, position and text into one answer, which the description uses as well.
std::shared_ptr<Box> Box::separator(Rect frame) {
  auto box = std::make_shared<Box>(frame);
  box->setBoxType(BoxType::Separator);
  box->setTitlePosition(TitlePosition::NoTitle);
  return box;
}

void Box::setBoxType(BoxType type) {
  type_ = type;
  ViewObserver::notify(*this, Change::BoxType);
}

void Box::setTitle(std::string title) {
  title_ = std::move(title);
  ViewObserver::notify(*this, Change::Title);
}

void Box::setTitlePosition(TitlePosition position) {
  titlePosition_ = position;
  ViewObserver::notify(*this, Change::TitlePosition);
}

void Box::setTransparent(bool transparent) {
  transparent_ = transparent;
  ViewObserver::notify(*this, Change::Transparent);
}

// A separator shows no title even if one is set. The text stays in title_ meanwhile, so hiding the
// title loses nothing.
bool Box::showsTitle() const {
  return !isSeparator() && titlePosition_ != TitlePosition::NoTitle && !title_.empty();
}

void Box::describeInto(platform::Dictionary& out) const {
  View::describeInto(out);
  // A type that is neither separator nor custom is described as "primary".
  out.set("boxType", Value(isSeparator()                   ? "separator"
                           : type_ == BoxType::Custom      ? "custom"
                                                           : "primary"));
  if (showsTitle()) out.set("title", Value(title_));
  if (transparent_) out.set("transparent", Value(true));
}

}  // namespace platform::ui
