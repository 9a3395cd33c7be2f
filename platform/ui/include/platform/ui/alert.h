// Alerts: a message, an informative text, buttons whose codes are 1000,
// 1001 and 1002 in the order they were added, an optional help button that
// asks the delegate to show help (the alert stays up), and an optional
// suppression check box the caller reads afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"

namespace platform::ui {

class Alert;
class Image;

class AlertDelegate {
 public:
  virtual ~AlertDelegate() = default;
  // The help button was pressed; true when help was shown.
  virtual bool alertShowHelp(Alert& /*alert*/) { return false; }
};

// What the alert's icon says when it has none of its own: a warning (the
// default), or information (an About box).
enum class AlertStyle { Warning, Informational };

class Alert : public Responder {
 public:
  static constexpr long FirstButton = 1000;
  static constexpr long SecondButton = 1001;
  static constexpr long ThirdButton = 1002;

  Alert();
  std::string className() const override { return "Alert"; }

  const std::string& messageText() const { return message_; }
  void setMessageText(std::string text) { message_ = std::move(text); }
  const std::string& informativeText() const { return informative_; }
  void setInformativeText(std::string text) { informative_ = std::move(text); }
  AlertStyle alertStyle() const { return style_; }
  void setAlertStyle(AlertStyle style) { style_ = style; }
  const std::shared_ptr<Image>& icon() const { return icon_; }
  void setIcon(std::shared_ptr<Image> icon) { icon_ = std::move(icon); }

  // A button titled title with the next code (1000, 1001, 1002, ...).
  Button& addButtonWithTitle(std::string title);
  const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

  bool showsHelp() const { return showsHelp_; }
  void setShowsHelp(bool shows) { showsHelp_ = shows; }
  const std::string& helpAnchor() const { return helpAnchor_; }
  void setHelpAnchor(std::string anchor) { helpAnchor_ = std::move(anchor); }
  AlertDelegate* delegate() const { return delegate_; }
  void setDelegate(AlertDelegate* delegate) { delegate_ = delegate; }
  // The help button's act: the delegate's answer (false without one).
  bool pressHelp();

  bool showsSuppressionButton() const { return showsSuppression_; }
  void setShowsSuppressionButton(bool shows) { showsSuppression_ = shows; }
  Button& suppressionButton() const { return *suppression_; }

  // Runs the alert application-modally through the presenter; the code of
  // the button pressed.
  virtual long runModal();

 private:
  std::string message_;
  std::string informative_;
  AlertStyle style_ = AlertStyle::Warning;
  std::shared_ptr<Image> icon_;
  std::vector<std::shared_ptr<Button>> buttons_;
  bool showsHelp_ = false;
  std::string helpAnchor_;
  AlertDelegate* delegate_ = nullptr;  // not owned
  bool showsSuppression_ = false;
  std::shared_ptr<Button> suppression_;
};

}  // namespace platform::ui
