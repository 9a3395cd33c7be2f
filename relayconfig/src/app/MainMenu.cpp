// The settings window, as the application's interface file describes it:
// its controls named by the delegate's properties and outlets, bound to the
// properties of the same names.
//
// Layout (points, y-up, content 460 x 236):
//
//   [x] Purge saved answers after  [ 60 ][^v] minutes      y 192
//   [x] Show cost-centre notifications                      y 160
//   [x] Apply to all users                                  y 128
//   ( Clear Saved Answers )                                 y  86
//   status text (why the last save failed)                  y  52
//                                  ( Discard ) ( Save )     y  12
//
// The stepper runs from 1 to 10080 (a week in the client's minutes) and
// stops at its ends.
#include "PCAppDelegate.h"
#include "platform/ui/bindings.h"
#include "platform/ui/nib.h"
#include "popup_settings.h"

namespace relayconfig {

namespace {

using namespace platform::ui;

bool buildMainWindow(Nib& nib, Object* owner) {
  auto* delegate = dynamic_cast<PCAppDelegate*>(owner);
  if (delegate == nullptr) return false;
  auto window = nib.window("window", Size{460, 236});
  window->setTitle("Notification Settings");
  View& content = *window->contentView();

  auto purge = nib.make<Button>("purgeLastAnswers", Rect{{20, 192}, {244, 18}});
  purge->setButtonType(ButtonType::Switch);
  purge->setTitle("Purge saved answers after");
  auto field = nib.make<TextField>("changePurgeTime", Rect{{268, 190}, {56, 22}});
  field->setAlignment(TextAlignment::Right);
  field->setTarget(delegate);
  field->setAction("changePurgeTime:");
  auto stepper = nib.make<Stepper>("stepper", Rect{{328, 187}, {19, 27}});
  stepper->setMinValue(kMinPurgeTime);
  stepper->setMaxValue(kMaxPurgeTime);
  stepper->setValueWraps(false);
  auto unit = TextField::labelWithString("minutes", Rect{{352, 192}, {88, 17}});
  unit->setIdentifier("purgeTimeUnit");
  auto show = nib.make<Button>("showNotifications", Rect{{20, 160}, {420, 18}});
  show->setButtonType(ButtonType::Switch);
  show->setTitle("Show cost-centre notifications");
  auto allUsers = nib.make<Button>("applyAllUsers", Rect{{20, 128}, {420, 18}});
  allUsers->setButtonType(ButtonType::Switch);
  allUsers->setTitle("Apply to all users");
  auto clear = nib.make<Button>("clearSavedAnswers", Rect{{20, 80}, {180, 32}});
  clear->setTitle("Clear Saved Answers");
  clear->setTarget(delegate);
  clear->setAction("clearSavedAnswers:");
  auto status = nib.make<TextField>("statusText", Rect{{20, 52}, {420, 17}});
  status->setEditable(false);
  status->setSelectable(false);
  status->setBezeled(false);
  auto discard = nib.make<Button>("discardChanges", Rect{{256, 12}, {90, 32}});
  discard->setTitle("Discard");
  discard->setTarget(delegate);
  discard->setAction("discardChanges:");
  auto save = nib.make<Button>("saveChanges", Rect{{350, 12}, {90, 32}});
  save->setTitle("Save");
  save->setKeyEquivalent("\r");
  save->setTarget(delegate);
  save->setAction("saveChanges:");
  for (const auto& view : std::initializer_list<std::shared_ptr<View>>{
           purge, field, stepper, unit, show, allUsers, clear, status, discard, save})
    content.addSubview(view);

  delegate->window = window;
  delegate->stepper = stepper.get();
  delegate->changePurgeTimeField = field.get();
  delegate->discardChangesButton = discard.get();
  delegate->statusText = status.get();
  delegate->keepBinding(bind(*purge, delegate->purgeLastAnswers));
  delegate->keepBinding(bind(*field, delegate->purgeLastAnswersTime));
  delegate->keepBinding(bind(*stepper, delegate->purgeLastAnswersTime));
  delegate->keepBinding(bind(*show, delegate->showNotifications));
  delegate->keepBinding(bind(*allUsers, delegate->applyAllUsers));
  return true;
}

}  // namespace

void registerMainNib() {
  NibRegistry& registry = NibRegistry::shared();
  if (!registry.contains(kNibTable, kMainNib)) registry.add(kNibTable, kMainNib, buildMainWindow);
}

}  // namespace relayconfig
