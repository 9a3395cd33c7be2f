// The scroll view of the printer-information group.
#include "platform/ui/misc_views.h"

namespace platform::ui {

void ScrollView::setDocumentView(std::shared_ptr<View> view) {
  if (document_ != nullptr) document_->removeFromSuperview();
  document_ = view.get();
  if (view != nullptr) addSubview(std::move(view));
}

}  // namespace platform::ui
