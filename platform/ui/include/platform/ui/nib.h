// Nibs as code: one builder per interface description, registered by table
// (a bundle identifier) and name, run by loadNibNamed with an owner.
//
//   NibRegistry::shared().add("org.kelvo.qk.dialogpane", "CustomAlert",
//       [](Nib& nib, Object* owner) { auto* alert = dynamic_cast<ZEPCustomAlert2*>(owner);
//                                     if (!alert) return false;
//                                     alert->mainWindow = nib.window("mainWindow", size);
//                                     ...; return true; });
//
// A builder makes the nib's windows and views with their initial frames
// through the Nib (which names each object by its outlet name and keeps the
// top-level objects alive), wires outlets and actions, and answers whether
// it could. After it returns true the loader calls awakeFromNib on every
// object made, in the order made, and last on the owner.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {

class Nib {
 public:
  // A view of class T named outlet (its identifier), made with args.
  template <class T, class... Args>
  std::shared_ptr<T> make(std::string outlet, Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    object->setIdentifier(std::move(outlet));
    created_.push_back(object);
    return object;
  }
  // A top-level window; kept alive with the nib's other top-level objects.
  std::shared_ptr<Window> window(std::string outlet, Size contentSize);

  // Every object made, in order.
  const std::vector<std::shared_ptr<Object>>& created() const { return created_; }
  const std::vector<std::shared_ptr<Object>>& topLevelObjects() const { return topLevel_; }
  void keepTopLevel(std::shared_ptr<Object> object) { topLevel_.push_back(std::move(object)); }

 private:
  std::vector<std::shared_ptr<Object>> created_;
  std::vector<std::shared_ptr<Object>> topLevel_;
};

class NibRegistry {
 public:
  using Builder = std::function<bool(Nib& nib, Object* owner)>;
  static NibRegistry& shared();

  void add(std::string table, std::string name, Builder builder);
  bool contains(std::string_view table, std::string_view name) const;
  // Runs the builder; false for an unknown name or a builder that failed
  // (nothing is awoken then). topLevel, when given, receives the nib's
  // top-level objects (the owner keeps what it needs of them).
  bool loadNibNamed(std::string_view table, std::string_view name, Object* owner,
                    std::vector<std::shared_ptr<Object>>* topLevel = nullptr) const;

 private:
  std::map<std::pair<std::string, std::string>, Builder, std::less<>> builders_;

  // --- the application's own nibs (window_controller.h) ---------------------------
 public:
  // The table window and view controllers load their nibs from unless told
  // otherwise: the application's bundle identifier.
  const std::string& mainTable() const { return mainTable_; }
  void setMainTable(std::string table) { mainTable_ = std::move(table); }

 private:
  std::string mainTable_;
};

}  // namespace platform::ui
