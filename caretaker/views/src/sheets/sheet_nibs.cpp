// The sheet nibs as code. Frames are y-up in the sheet's content; the
// layout code replaces the text fields' and buttons' frames, so these are
// the sizes the layout starts from: the nib widths of the buttons (each
// button is at least this wide), the printer image's 64 x 64 and the
// notification message field's default rectangle.
#include "caretaker/sheet_nibs.h"

#include <mutex>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/NotificationSheetController.h"
#include "platform/ui/image.h"
#include "platform/ui/nib.h"
#include "platform/ui/text_measurer.h"

namespace caretaker {

namespace ui = platform::ui;

namespace {

// The frames below leave 20 at the right edge: the OK button ends at 374 + 86 = 460 of 480. In the
// notification sheet the button ends at 314 + 86 = 400 of 420.
constexpr ui::Size kGuidanceSheetSize{480, 176};
constexpr ui::Size kNotificationSheetSize{420, 124};

// Only y differs between the sheets, and it leaves 20 above the image: 92 + 64 = 156 of 176 in the
// guidance sheet, 40 + 64 = 104 of 124 in the notification sheet.
std::shared_ptr<ui::ImageView> printerImageView(ui::Nib& nib, const char* outlet, double y) {
  auto view = nib.make<ui::ImageView>(outlet, ui::makeRect(20, y, 64, 64));
  view->setImage(ui::Image::named("Printer"));
  return view;
}

std::shared_ptr<ui::TextField> label(ui::Nib& nib, const char* outlet, ui::Rect frame) {
  auto field = nib.make<ui::TextField>(outlet, frame);
  field->setEditable(false);
  field->setSelectable(false);
  field->setBezeled(false);
  return field;
}

// The action is matched by name, so the string must be exactly the one the target controller
// registers, as with "cancelJob:" in NotificationSheetController.
std::shared_ptr<ui::Button> pushButton(ui::Nib& nib, const char* outlet, const char* title,
                                       double x, ui::Responder* target, const char* action) {
  auto button = nib.make<ui::Button>(outlet, ui::makeRect(x, 20, 86, 32));
  button->setTitle(title);
  button->setTarget(target);
  button->setAction(action);
  return button;
}

}  // namespace

// Returns false before creating anything when the owner is not the controller this nib belongs to,
// since the outlets could not be connected.
bool buildGuidanceSheetNib(ui::Nib& nib, ui::Object* owner) {
  auto* controller = dynamic_cast<GuidanceSheetController*>(owner);
  if (controller == nullptr) return false;
  auto window = nib.window("window", kGuidanceSheetSize);
  ui::View& content = *window->contentView();
  GuidanceSheetController::Outlets outlets;
  outlets.window = window;
  outlets.printerImage = printerImageView(nib, "zep_printerImage", 92);
  outlets.messageField = label(nib, "zep_messageField", ui::makeRect(92, 139, 368, 17));
  // Its bottom above the image's: a sheet that places controls below the
  // lower of the two (the feeder selection sheet) places them below the image.
  outlets.informativeField = label(nib, "zep_informativeField", ui::makeRect(92, 100, 368, 31));
  outlets.extraButton = pushButton(nib, "zep_extraButton", "", 20, controller, "extraButtonClick:");
  outlets.extra2Button =
      pushButton(nib, "zep_extra2Button", "", 116, controller, "extra2ButtonClick:");
  outlets.extra2Button->setHidden(true);
  outlets.cancelButton =
      pushButton(nib, "zep_cancelButton", "Cancel", 278, controller, "closeSheetWithCancel:");
  outlets.okButton = pushButton(nib, "zep_okButton", "OK", 374, controller, "closeSheetWithOK:");
  // The list turns the differing outlet types into plain views so one loop can add them. It has to
  // run before connectOutlets, which is given the outlets by move.
  for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
           outlets.printerImage, outlets.messageField, outlets.informativeField,
           outlets.extraButton, outlets.extra2Button, outlets.cancelButton, outlets.okButton})
    content.addSubview(view);
  controller->connectOutlets(std::move(outlets));
  return true;
}

bool buildNotificationSheetNib(ui::Nib& nib, ui::Object* owner) {
  auto* controller = dynamic_cast<NotificationSheetController*>(owner);
  if (controller == nullptr) return false;
  auto window = nib.window("window", kNotificationSheetSize);
  ui::View& content = *window->contentView();
  NotificationSheetController::Outlets outlets;
  outlets.window = window;
  outlets.printerImageView = printerImageView(nib, "zep_printerImageView", 40);
  outlets.messageField = label(nib, "zep_messageField", ui::makeRect(92, 72, 308, 32));
  // "Cancel" is a placeholder until showSheet sets the localized title for the message's type.
  outlets.button = pushButton(nib, "zep_button", "Cancel", 314, controller, "cancelJob:");
  content.addSubview(outlets.printerImageView);
  content.addSubview(outlets.messageField);
  content.addSubview(outlets.button);
  // Comes last because the outlets are moved away here; the content view needs them before that.
  controller->connectOutlets(std::move(outlets));
  return true;
}

// Controllers call this each time one is constructed; the flag makes sure the builders are added
// to the shared registry once, even from several threads.
void registerSheetNibs() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = ui::NibRegistry::shared();
    registry.add(kSheetNibTable, kGuidanceSheetNibName, buildGuidanceSheetNib);
    registry.add(kSheetNibTable, kNotificationSheetNibName, buildNotificationSheetNib);
  });
}

// Builds the nib directly, without the registry. An unknown name or an owner of the wrong type
// gives false, and no awakeFromNib is called.
bool loadBuiltInSheetNib(std::string_view name, ui::Object& owner) {
  ui::Nib nib;
  const bool built = name == kGuidanceSheetNibName       ? buildGuidanceSheetNib(nib, &owner)
                     : name == kNotificationSheetNibName ? buildNotificationSheetNib(nib, &owner)
                                                         : false;
  if (!built) return false;
  // The owner wakes last, when its outlets are connected and the created objects are awake.
  // NotificationSheetController relies on this to read its default rectangles from the message
  // field and the window.
  for (const auto& object : nib.created()) object->awakeFromNib();
  owner.awakeFromNib();
  return true;
}

}  // namespace caretaker
