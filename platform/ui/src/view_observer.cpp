// The observers of the widget model.
#include "platform/ui/view_observer.h"

#include <algorithm>
#include <vector>

namespace platform::ui {
namespace {

std::vector<ViewObserver*>& observers() {
  static std::vector<ViewObserver*> list;
  return list;
}

}  // namespace

void ViewObserver::add(ViewObserver* observer) {
  auto& list = observers();
  if (observer != nullptr && std::find(list.begin(), list.end(), observer) == list.end())
    list.push_back(observer);
}

void ViewObserver::remove(ViewObserver* observer) { std::erase(observers(), observer); }

void ViewObserver::notify(const Object& object, std::string_view property) {
  if (observers().empty()) return;
  // A copy: an observer may remove itself (or another) while being told.
  const auto list = observers();
  for (ViewObserver* observer : list) observer->changed(object, property);
}

}  // namespace platform::ui
