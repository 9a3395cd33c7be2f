// A view controller: the view of a nib, loaded on first use, and the
// object it represents (a print accessory's print info, say).
//
// The view is the one the nib's builder hands to setView, else the nib's
// first top-level view; the nib is looked up as WindowController's is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/fwd.h"
#include "platform/ui/object.h"

namespace platform::ui {

class ViewController : public Responder {
 public:
  explicit ViewController(std::string nibName = {}, Object* owner = nullptr);
  std::string className() const override { return "ViewController"; }

  const std::string& nibName() const { return nibName_; }
  void setNibTable(std::string table) { nibTable_ = std::move(table); }

  // The view, loaded on first use; null when the nib gave none.
  View* view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view) { view_ = std::move(view); }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  const std::shared_ptr<Object>& representedObject() const { return representedObject_; }
  // Subclasses override it to show the object; they call this one to keep it.
  virtual void setRepresentedObject(std::shared_ptr<Object> object) {
    representedObject_ = std::move(object);
  }

 protected:
  virtual void loadView();
  virtual void viewDidLoad() {}

 private:
  std::string nibName_;
  std::string nibTable_;
  Object* owner_ = nullptr;  // not owned
  std::shared_ptr<View> view_;
  std::vector<std::shared_ptr<Object>> nibObjects_;
  std::string title_;
  std::shared_ptr<Object> representedObject_;
  bool loading_ = false;
};

}  // namespace platform::ui
