// The nib "CustomAlert": the alert window and its seven controls with
// their initial frames (the layout code moves and sizes them).
#include "dialogpane/custom_alert.h"
#include "nibs.h"

namespace dialogpane::nibs {

using namespace platform::ui;

// Creates the alert's window and controls, connects the three push buttons to the alert and hands
// over plain pointers to everything. An owner of another class gives false before anything is
// made.
bool buildCustomAlert(Nib& nib, Object* owner) {
  auto* alert = dynamic_cast<ZEPCustomAlert2*>(owner);
  if (alert == nullptr) return false;
  // The window has to exist first, since the controls go into its content view.
  alert->mainWindow_ = nib.window("mainWindow", Size{561, 251});
  View& content = *alert->mainWindow_->contentView();

  auto message = nib.make<ZEPTextField2>("messageTextField", makeRect(186, 214, 355, 17));
  message->setEditable(false);
  message->setSelectable(false);
  message->setBezeled(false);
  message->setFont(Font::boldSystemFont(13));
  auto informative = nib.make<ZEPTextField2>("informativeTextField", makeRect(186, 82, 355, 124));
  informative->setEditable(false);
  // Unlike the message, this text can be selected, so the user can copy it, though not edit it.
  informative->setSelectable(true);
  informative->setBezeled(false);
  informative->setFont(Font::systemFont(11));
  auto image = nib.make<ImageView>("imageView", makeRect(20, 82, 158, 124));
  auto suppression = nib.make<Button>("suppressionButton", makeRect(20, 50, 261, 14));
  suppression->setButtonType(ButtonType::Switch);
  suppression->setControlSize(ControlSize::Small);
  suppression->setFont(Font::systemFont(11));
  auto defaultButton = nib.make<Button>("defaultButton", makeRect(448, 12, 93, 32));
  // Makes the Return key press this button.
  defaultButton->setKeyEquivalent("\r");
  auto alternateButton = nib.make<Button>("alternateButton", makeRect(343, 12, 93, 32));
  auto helpButton = nib.make<Button>("helpButton", makeRect(19, 16, 21, 21));
  helpButton->setBezelStyle(BezelStyle::HelpButton);
  // The three buttons share one handler, which receives the sender to tell them apart. The lambda
  // holds a plain pointer, so the alert must outlive the buttons. The suppression check box gets
  // no action here.
  for (Button* button : {defaultButton.get(), alternateButton.get(), helpButton.get()}) {
    button->setTarget(alert);
    button->setAction("buttonPressed:", [alert](Object* sender) { alert->buttonPressed(sender); });
  }

  // Plain pointers that own nothing; the shared pointers are passed to the content view below.
  alert->messageTextField_ = message.get();
  alert->informativeTextField_ = informative.get();
  alert->imageView_ = image.get();
  alert->suppressionButton_ = suppression.get();
  alert->defaultButton_ = defaultButton.get();
  alert->alternateButton_ = alternateButton.get();
  alert->helpButton_ = helpButton.get();
  for (const auto& view : std::initializer_list<std::shared_ptr<View>>{
           message, informative, image, suppression, defaultButton, alternateButton, helpButton})
    content.addSubview(view);
  return true;
}

}  // namespace dialogpane::nibs
