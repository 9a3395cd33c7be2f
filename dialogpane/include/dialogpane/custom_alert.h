// ZEPCustomAlert2: the extension's own alert window (the nib "CustomAlert"),
// laid out in code: a message, an informative text, a picture, an optional
// suppression check box, a default button, an optional alternate button and
// an optional help button that opens a page of the online manual. It runs
// application-modally and answers the code of the button pressed (1000
// default, 1001 alternate).
//
// Layout: the informative text and the message grow to fit their texts; the
// window's content grows by what they add (it is 251 points high when
// nothing grows and shrinks by the check box's height when there is none);
// then the visual formats below place the controls, the vertical chain
// running through the picture or the informative text, whichever is taller.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dialogpane/shared_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/window.h"

class ZEPCustomAlert2 : public platform::ui::Responder {
 public:
  struct Texts {
    std::string message;
    std::string informative;
    std::string defaultButton;
    std::optional<std::string> alternateButton;
    std::optional<std::string> suppressionButton;
    std::shared_ptr<platform::ui::Image> icon;
  };
  // The plain form: no help button. Null when the nib cannot be loaded.
  static std::shared_ptr<ZEPCustomAlert2> initWithMessageText(const Texts& texts);
  // The web-manual form: a help button (tag 20) opening the anchor's page.
  static std::shared_ptr<ZEPCustomAlert2> initWithMessageText(const Texts& texts,
                                                              std::int16_t modelID,
                                                              std::string queueName,
                                                              std::string language,
                                                              std::string anchor);
  // The help-book form: a help button (tag 10) shown only when helpExists
  // and a help path is given.
  static std::shared_ptr<ZEPCustomAlert2> initWithMessageText(
      const Texts& texts, bool helpExists, std::optional<std::string> helpPath);

  std::string className() const override { return "ZEPCustomAlert2"; }

  long runModal();
  platform::ui::Button& suppressionButton() const { return *suppressionButton_; }
  const std::string& messageText() const { return messageTextField_->stringValue(); }
  void setMessageText(const std::string& text);
  const std::string& informativeText() const { return informativeTextField_->stringValue(); }
  void setInformativeText(const std::string& text);
  const std::shared_ptr<platform::ui::Image>& icon() const { return imageView_->image(); }
  void setIcon(std::shared_ptr<platform::ui::Image> icon);
  void setShowsSuppressionButton(bool shows);
  void buttonPressed(platform::ui::Object* sender);

  // The laid-out figures (for tests and dumps).
  double windowHeight() const { return windowHeight_; }
  double messageTextFieldHeight() const { return messageTextFieldHeight_; }
  double informativeTextFieldHeight() const { return informativeTextFieldHeight_; }
  double imageViewHeight() const { return imageViewHeight_; }
  platform::ui::Window& window() const { return *mainWindow_; }

  // Outlets, wired by the nib.
  std::shared_ptr<platform::ui::Window> mainWindow_;
  ZEPTextField2* messageTextField_ = nullptr;
  ZEPTextField2* informativeTextField_ = nullptr;
  platform::ui::ImageView* imageView_ = nullptr;
  platform::ui::Button* suppressionButton_ = nullptr;
  platform::ui::Button* defaultButton_ = nullptr;
  platform::ui::Button* alternateButton_ = nullptr;
  platform::ui::Button* helpButton_ = nullptr;

 private:
  static std::shared_ptr<ZEPCustomAlert2> setUp(const Texts& texts, long helpTag, bool showHelp);
  void adjustContolsPosition();
  void adjustViewDirectionAndPlaceControls();
  void changeLayoutConstraints();

  std::optional<std::string> helpPath_;
  std::int16_t modelID_ = 0;
  std::string queueName_;
  std::string language_;
  std::string anchor_;
  platform::ui::View* contentView_ = nullptr;
  double windowHeight_ = 0;
  double messageTextFieldHeight_ = 0;
  double informativeTextFieldHeight_ = 0;
  double imageViewHeight_ = 0;
  bool isInited_ = false;
};
