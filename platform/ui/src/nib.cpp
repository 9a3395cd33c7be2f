// The nib registry.
#include "platform/ui/nib.h"

namespace platform::ui {

std::shared_ptr<Window> Nib::window(std::string outlet, Size contentSize) {
  auto window = std::make_shared<Window>(contentSize);
  window->setIdentifier(std::move(outlet));
  // The window goes into both lists: the created objects are woken after the build, the top-level
  // ones are handed to the caller.
  created_.push_back(window);
  topLevel_.push_back(window);
  return window;
}

NibRegistry& NibRegistry::shared() {
  static NibRegistry registry;
  return registry;
}

void NibRegistry::add(std::string table, std::string name, Builder builder) {
  // Adding the same table and name again replaces the earlier builder.
  builders_[{std::move(table), std::move(name)}] = std::move(builder);
}

bool NibRegistry::contains(std::string_view table, std::string_view name) const {
  return builders_.count({std::string(table), std::string(name)}) != 0;
}

bool NibRegistry::loadNibNamed(std::string_view table, std::string_view name, Object* owner,
                               std::vector<std::shared_ptr<Object>>* topLevel) const {
  assertMainThread();
  auto found = builders_.find({std::string(table), std::string(name)});
  if (found == builders_.end() || !found->second) return false;
  Nib nib;
  // A builder that fails ends the load before anything is woken, and the caller's list stays as it
  // was.
  if (!found->second(nib, owner)) return false;
  // Waking waits until the builder has finished, so objects can find each other connected; the
  // owner comes last.
  for (const auto& object : nib.created()) object->awakeFromNib();
  if (owner != nullptr) owner->awakeFromNib();
  if (topLevel != nullptr) *topLevel = nib.topLevelObjects();
  return true;
}

}  // namespace platform::ui
