// ZEPCustomAlert2: set-up, layout and buttons.
#include "dialogpane/custom_alert.h"

#include "dialogpane/bundle.h"
#include "dialogpane/shell_helpers.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/visual_format.h"

using namespace platform::ui;

// Shared construction behind the three initWithMessageText forms; the result is null when the nib
// does not load. While isInited_ is false the text setters store even a text equal to the one
// already there, and layout requests return at once. One layout pass then follows when everything
// is filled in.
std::shared_ptr<ZEPCustomAlert2> ZEPCustomAlert2::setUp(const Texts& texts, long helpTag,
                                                        bool showHelp) {
  auto alert = std::make_shared<ZEPCustomAlert2>();
  if (!ZEPBundle2::loadNibNamed("CustomAlert", alert.get())) return nullptr;
  alert->isInited_ = false;
  alert->contentView_ = alert->mainWindow_->contentView();
  alert->defaultButton_->setTitle(texts.defaultButton);
  alert->defaultButton_->setTag(Alert::FirstButton);
  alert->alternateButton_->setTitle(texts.alternateButton.value_or(""));
  alert->alternateButton_->setTag(Alert::SecondButton);
  alert->suppressionButton_->setTitle(texts.suppressionButton.value_or(""));
  alert->helpButton_->setTag(helpTag);
  alert->setIcon(texts.icon);
  alert->setInformativeText(texts.informative);
  alert->setMessageText(texts.message);
  // Visibility is settled before the layout, which depends on whether the suppression button is
  // hidden. An absent alternate text hides its button, while an empty one leaves a button without
  // a title.
  alert->alternateButton_->setHidden(!texts.alternateButton);
  alert->suppressionButton_->setHidden(!texts.suppressionButton);
  alert->helpButton_->setHidden(!showHelp);
  alert->isInited_ = true;
  // This call must precede changeLayoutConstraints: it stores the window and view heights from
  // which the vertical constraints are built.
  alert->adjustContolsPosition();
  alert->adjustViewDirectionAndPlaceControls();
  alert->changeLayoutConstraints();
  return alert;
}

std::shared_ptr<ZEPCustomAlert2> ZEPCustomAlert2::initWithMessageText(const Texts& texts) {
  return setUp(texts, 0, false);
}

std::shared_ptr<ZEPCustomAlert2> ZEPCustomAlert2::initWithMessageText(const Texts& texts,
                                                                      std::int16_t modelID,
                                                                      std::string queueName,
                                                                      std::string language,
                                                                      std::string anchor) {
  // Tag 20 makes buttonPressed open the web manual, using the four fields filled in below.
  auto alert = setUp(texts, 20, true);
  if (alert == nullptr) return nullptr;
  alert->modelID_ = modelID;
  alert->queueName_ = std::move(queueName);
  alert->language_ = std::move(language);
  alert->anchor_ = std::move(anchor);
  return alert;
}

std::shared_ptr<ZEPCustomAlert2> ZEPCustomAlert2::initWithMessageText(
    const Texts& texts, bool helpExists, std::optional<std::string> helpPath) {
  // Tag 10 selects the help-book form. The button shows only with both the flag and a path, and
  // the path is moved away only after that test.
  auto alert = setUp(texts, 10, helpExists && helpPath.has_value());
  if (alert != nullptr) alert->helpPath_ = std::move(helpPath);
  return alert;
}

// Blocks until buttonPressed stops the modal loop, then takes the window off the screen and
// returns the code it was stopped with.
long ZEPCustomAlert2::runModal() {
  mainWindow_->makeKeyAndOrderFront();
  const long code = Application::shared().runModalForWindow(*mainWindow_);
  mainWindow_->orderOut();
  return code;
}

void ZEPCustomAlert2::setMessageText(const std::string& text) {
  if (messageTextField_->stringValue() == text && isInited_) return;
  messageTextField_->setStringValue(text);
  adjustContolsPosition();
}

void ZEPCustomAlert2::setInformativeText(const std::string& text) {
  if (informativeTextField_->stringValue() == text && isInited_) return;
  informativeTextField_->setStringValue(text);
  adjustContolsPosition();
}

void ZEPCustomAlert2::setIcon(std::shared_ptr<Image> icon) {
  if (imageView_->image() == icon) return;
  imageView_->setImage(std::move(icon));
}

// Hiding the button lowers the views above it and shortens the window by the button's height, so a
// change needs a new layout.
void ZEPCustomAlert2::setShowsSuppressionButton(bool shows) {
  if (suppressionButton_->isHidden() == !shows) return;
  suppressionButton_->setHidden(!shows);
  adjustContolsPosition();
}

void ZEPCustomAlert2::buttonPressed(Object* sender) {
  auto* button = dynamic_cast<Button*>(sender);
  if (button == nullptr) return;
  if (button->tag() == 20) {
    openWebManualPage(modelID_, anchor_, queueName_, language_);
    return;  // the alert stays open
  }
  if (button->tag() == 10) {
    // The help-book form only reads the book's name; nothing shows it.
    if (helpPath_) {
      if (auto bundle = platform::Bundle::open(*helpPath_); bundle.ok())
        (void)(*bundle)->objectForInfoDictionaryKey("CFBundleHelpBookName");
    }
    return;
  }
  // The default and alternate buttons arrive here, and their tags become the result of runModal.
  Application::shared().stopModalWithCode(button->tag());
}

// Stacks the views from the bottom up, with d as the shift gathered so far. Example with the
// suppression button visible: an informative text of 150 gives g = 150 - 124 = 26, so the image
// moves to y = 108 and the message to 240. A message 34 high adds 17, d becomes 43 and the content
// height 294.
void ZEPCustomAlert2::adjustContolsPosition() {
  if (!isInited_) return;
  double d = 0;
  if (suppressionButton_->isHidden()) d = -suppressionButton_->frame().height();

  // The informative text keeps its top when it shrinks, grows the window
  // when it grows.
  informativeTextField_->setFrame(makeRect(186, 82 + d, 355, 124));
  const double oldHeight = informativeTextField_->frame().height();
  informativeTextField_->sizeToFitVertically();
  const double g = informativeTextField_->frame().height() - oldHeight;
  if (g > 0) {
    d += g;
  } else {
    // A text of 100 gives g = -24, so the field is lifted by 24 and its top stays level with the
    // image's top.
    Rect f = informativeTextField_->frame();
    f.origin.y += -g;
    informativeTextField_->setFrame(f);
  }
  imageView_->setFrame(makeRect(20, 82 + d, 158, 124));
  messageTextField_->setFrame(makeRect(186, 214 + d, 355, 17));
  messageTextField_->sizeToFitVertically();
  const double messageGrowth = messageTextField_->frame().height() - 17;
  if (messageGrowth > 0) d += messageGrowth;

  mainWindow_->setContentSize(Size{561, 251 + d});
  windowHeight_ = 251 + d;
  messageTextFieldHeight_ = messageTextField_->frame().height() + 3;
  informativeTextFieldHeight_ = informativeTextField_->frame().height();
  imageViewHeight_ = imageView_->frame().height();
}

void ZEPCustomAlert2::adjustViewDirectionAndPlaceControls() {
  const LayoutDirection direction = Application::shared().userInterfaceLayoutDirection();
  if (direction == LayoutDirection::RightToLeft)
    suppressionButton_->setImagePosition(CellImagePosition::ImageRight);
  else if (direction == LayoutDirection::LeftToRight)
    suppressionButton_->setImagePosition(CellImagePosition::ImageLeft);
}

// Replaces the nib's constraints with ones built from the measured heights. Translation of
// autoresizing masks is switched off first, as the constraints derived from the masks could
// conflict with these.
void ZEPCustomAlert2::changeLayoutConstraints() {
  contentView_->removeAllConstraints();
  contentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  const ViewsDictionary views{{"messageTextField", messageTextField_},
                              {"informativeTextField", informativeTextField_},
                              {"imageView", imageView_},
                              {"suppressionButton", suppressionButton_},
                              {"defaultButton", defaultButton_},
                              {"alternateButton", alternateButton_},
                              {"helpButton", helpButton_}};
  for (const auto& [name, view] : views) view->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto add = [&](const std::string& format, unsigned long options) {
    if (auto made = constraintsWithVisualFormat(format, options, {}, views, contentView_))
      contentView_->addConstraints(*made);
  };
  const unsigned long top = FormatOption::kAlignAllTop;
  // Each row adds up to the content width of 561; the second, for instance, is 20 + 158 + 11 + 355
  // + 17. Changing one number needs a matching change in the same row.
  add("H:|-(189)-[messageTextField(==355)]-(17)-|", top);
  add("H:|-(20)-[imageView(==158)]-(11)-[informativeTextField(==355)]-(17)-|", top);
  add("H:|-(20)-[suppressionButton(==261)]-(280)-|", top);
  add("H:|-(19)-[helpButton(==21)]-(303)-[alternateButton(==93)]-(12)-[defaultButton(==93)]-(20)-|",
      top);
  const long m = static_cast<long>(messageTextFieldHeight_);
  const long i = static_cast<long>(informativeTextFieldHeight_);
  const long p = static_cast<long>(imageViewHeight_);
  const long w = static_cast<long>(windowHeight_);
  // The taller of image and informative text carries the vertical chain. Its fixed parts, 20 + 8 +
  // 8 + 14 + 20 + 21, make 91, and the bottom gap takes the rest. With w = 251, p = 124 and m = 20
  // (a 17 high message plus 3), the gap is 16.
  if (i < p) {
    const long bottom = w - p - m - 91;
    add("V:|-(20)-[messageTextField(==" + std::to_string(m) + ")]-8-[imageView(==" +
            std::to_string(p) + ")]-8-[suppressionButton(==14)]-20-[helpButton(==21)]-(" +
            std::to_string(bottom) + ")-|",
        0);
    // The shorter text needs only a height here, because its top is already aligned with the image
    // by the horizontal row.
    add("V:[informativeTextField(==" + std::to_string(i) + ")]", 0);
  } else {
    const long bottom = w - i - m - 91;
    add("V:|-(20)-[messageTextField(==" + std::to_string(m) + ")]-8-[informativeTextField(==" +
            std::to_string(i) + ")]-8-[suppressionButton(==14)]-20-[helpButton(==21)]-(" +
            std::to_string(bottom) + ")-|",
        0);
  }
  contentView_->layoutSubtreeIfNeeded();
}
