// BorderlessPrintPDE2: the amount-of-extension slider, its labels and end
// pictures, masking, the action and the summary.
#include "dialogpane/borderless_print_pde.h"

#include "dialogpane/text_format.h"
#include "dialogshell/shell_helpers.h"
#include "platform/ui/application.h"
#include "printmodel/number.h"

namespace {
using platform::Value;
using namespace platform::ui;

// Text numbers of the slider's two end labels. Set-up gives each end its own number; the
// right-to-left branch before 10.9 exchanges them, so both places must keep using the same pair.
constexpr std::int16_t kMinTitle = 54;
constexpr std::int16_t kMaxTitle = 55;
}  // namespace

// A picture the bundle does not have leaves the view with the one it already shows.
void BorderlessPrintPDE2::setEndIcon(ImageView* view, const char* name) const {
  if (view == nullptr) return;
  if (auto image = bundleImage(name)) view->setImage(image);
}

void BorderlessPrintPDE2::initializeAmountOfExtensionSlider() {
  if (o_.amountOfExtensionSlider != nullptr) {
    o_.amountOfExtensionSlider->setTarget(this);
    o_.amountOfExtensionSlider->setAction("requestNewAmountOfExtension:", [this](Object* sender) {
      requestNewAmountOfExtension(sender);
    });
  }
  if (o_.amountOfExtensionTitle != nullptr)
    o_.amountOfExtensionTitle->setStringValue(
        dialogpane::titleLabel(printCapabilities_->optionNameForKey("KLVQAmountOfExtension")));
  if (o_.ae_MaxTitle != nullptr) o_.ae_MaxTitle->setStringValue(text("KLVQPDETitle", kMaxTitle));
  if (o_.ae_MinTitle != nullptr) o_.ae_MinTitle->setStringValue(text("KLVQPDETitle", kMinTitle));
  setEndIcon(o_.ae_MaxIcon, "Max");
  setEndIcon(o_.ae_MinIcon, "Min");
}

// Has to run after initializeAmountOfExtensionSlider, which writes the end labels and pictures in
// their unswapped places; in the other order the swap below would be undone.
void BorderlessPrintPDE2::adjustViewDirectionAndPlaceControls() {
  const LayoutDirection direction = Application::shared().userInterfaceLayoutDirection();
  const bool rtl = direction == LayoutDirection::RightToLeft;
  // A direction that is neither of the two leaves the controls as set-up made them.
  if (!rtl && direction != LayoutDirection::LeftToRight) return;
  if (o_.amountOfExtensionTitle != nullptr)
    o_.amountOfExtensionTitle->setAlignment(rtl ? TextAlignment::Left : TextAlignment::Right);
  if (RunningOn109OrLater()) {
    if (o_.amountOfExtensionSlider != nullptr)
      o_.amountOfExtensionSlider->cell().setUserInterfaceLayoutDirection(direction);
    return;
  }
  if (!rtl) return;
  // Before 10.9 the slider is not mirrored: the ends swap instead.
  if (o_.ae_MaxTitle != nullptr) o_.ae_MaxTitle->setStringValue(text("KLVQPDETitle", kMinTitle));
  if (o_.ae_MinTitle != nullptr) o_.ae_MinTitle->setStringValue(text("KLVQPDETitle", kMaxTitle));
  setEndIcon(o_.ae_MaxIcon, "Min");
  setEndIcon(o_.ae_MinIcon, "Max");
}

void BorderlessPrintPDE2::selectUIItems() {
  if (!controlsIsInited_ || o_.amountOfExtensionSlider == nullptr) return;
  o_.amountOfExtensionSlider->setIntegerValue(stored("KLVQAmountOfExtension"));
}

void BorderlessPrintPDE2::maskUIItems() {
  if (!controlsIsInited_) return;
  // The six controls answer only with margin type 1 on a panel that is not disabled. Masking does
  // not touch the stored amount, so it is there again when the margin type returns to 1.
  const bool enabled = stored("KLVQMarginType") == 1 && !shouldDisablePDE_;
  for (Control* control : std::initializer_list<Control*>{
           o_.amountOfExtensionTitle, o_.amountOfExtensionSlider, o_.ae_MaxTitle, o_.ae_MinTitle,
           o_.ae_MaxIcon, o_.ae_MinIcon})
    if (control != nullptr) control->setEnabled(enabled);
}

void BorderlessPrintPDE2::requestNewAmountOfExtension(Object* sender) {
  auto* slider = dynamic_cast<Slider*>(sender);
  if (slider == nullptr) return;
  // Taken as the 16-bit number that would be stored, so a drag that ends on the stored amount
  // writes nothing.
  const auto amount = static_cast<std::int16_t>(slider->value());
  const Value old = currentSettings_->valueForKey("KLVQAmountOfExtension");
  // An absent setting differs from every amount, so even an amount of 0 is written the first time.
  if (!old.isNull() && printmodel::shortValue(old) == amount) return;
  writeSetting(Value(amount), "KLVQAmountOfExtension");
}

platform::Dictionary BorderlessPrintPDE2::summaryInfo() {
  platform::Dictionary summary;
  platform::Array order;
  // With another margin type the amount has no line, and the summary carries just an empty display
  // order.
  if (stored("KLVQMarginType") == 1)
    addSummaryLine(summary, order, "KLVQAmountOfExtension",
                   currentSettings_->valueForKey("KLVQAmountOfExtension"));
  // The list is given away here, so summary lines have to be added before this step.
  summary.set("Summary Display Order", Value(std::move(order)));
  return summary;
}
