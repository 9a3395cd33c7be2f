// QualityMediaPDE2: the layout variant, the view's size, mirroring for
// right-to-left interfaces and the classic variants' constraints.
#include <algorithm>
#include <cmath>

#include "dialogpane/quality_media_pde.h"
#include "dialogshell/shell_helpers.h"
#include "platform/ui/application.h"
#include "platform/ui/control_metrics.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/visual_format.h"

namespace {

using platform::Value;
using platform::ui::View;

// A null list counts as zero entries, so the tests for at least 2 treat an absent list like one
// that leaves no choice.
std::size_t countOf(const printmodel::NumberList& list) { return list ? list->size() : 0; }

}  // namespace

// The first match wins, so the order of the tests is the priority: automatic selection, cassette
// pair, printer information, roll output, then the newer interface. panelView hands the name to
// the nib loader, and the nib decides which outlets in o_ are filled. The rest of the class
// therefore tests outlets for null instead of asking for the variant again.
std::string QualityMediaPDE2::layoutVariant() const {
  const ZEPPrintCapabilities2& model = *printCapabilities_;
  const bool infoDisplay = model.paperInfoDisplay().intValue() == 1;
  if (isMSAutoSelectSupported_) return infoDisplay ? "QualityMediaD" : "QualityMediaA";
  if (isUpAndLowCassetteSupported_) return "QualityMediaB";
  if (infoDisplay) return "QualityMediaD";
  if (model.isOutputTypeRollSupported()) {
    // Two entries are the least that leave a choice. Two purposes and two outputs give E3 whatever
    // the fluorescence answer; two purposes and one output give E4 or E2; a single purpose gives
    // plain E.
    if (countOf(model.defValuesForKey("KLVQPrintPurpose")) >= 2) {
      if (countOf(model.defValuesForKey("KLVQMediaOutput")) >= 2) return "QualityMediaE3";
      return model.isfluorescencePanelTypeSupported() ? "QualityMediaE4" : "QualityMediaE2";
    }
    return "QualityMediaE";
  }
  if (!isNewUIType()) return "QualityMedia";
  return countOf(model.defValuesForKey("KLVQIntent2")) >= 2 ? "QualityMediaE" : "QualityMediaC";
}

// Takes the rows of hidden controls off the frame's present height and keeps the result as the
// full height for showHideDetailPrintQuality. Because it starts from the present frame, a second
// call on the same view would subtract the hidden rows again.
void QualityMediaPDE2::adjustViewSizeAndPlaceControls() {
  if (!controlsIsInited_ || o_.qualityMediaView == nullptr) return;
  double height = o_.qualityMediaView->frame().height();
  // With both optional controls hidden, a view of 400 points becomes 400 - 28 - 32 = 340. The same
  // 28 and 32 points reappear as the changed gaps in changeLayoutConstraints, so the numbers must
  // move together.
  if (o_.cartridgePopup != nullptr && o_.cartridgePopup->isHidden()) height -= 28;
  if (o_.paperAllocationPushButton != nullptr && o_.paperAllocationPushButton->isHidden())
    height -= 32;
  // The 17 points are the paper-feeder row of the automatic-selection
  // variant; a variant without that row (the printer-information one, which
  // automatic selection also chooses) has none to give, as a missing
  // control counts as shown.
  if (isMSAutoSelectSupported_ && modelID() < 480 && o_.paperFeederText != nullptr) height -= 17;
  // Kept apart from the frame, which later calls shrink. They start from this value, so switching
  // the print mode back and forth does not add up.
  panelViewMaxHeight_ = height;
  o_.qualityMediaView->setFrameSize({o_.qualityMediaView->frame().width(), height});
}

// Finds the largest shortfall among the visible pop-ups that are direct subviews and widens the
// whole view by it. The variants excluded here get fixed pop-up widths from
// changeLayoutConstraints, so extra view width would not reach their pop-ups.
void QualityMediaPDE2::widenForTheWidestItem() {
  using namespace platform::ui;
  View* view = o_.qualityMediaView;
  if (view == nullptr || !keepsTheNibsConstraints()) return;
  const TextMeasurer& measurer = Application::shared().textMeasurer();
  double wanted = 0;  // the most a pop-up's widest item needs beyond its frame
  for (const auto& subview : view->subviews()) {
    const auto* popup = dynamic_cast<const PopUpButton*>(subview.get());
    if (popup == nullptr || popup->isHidden()) continue;
    const ControlMetric inset =
        ControlMetrics::standard().metric(ControlKind::PopUpButton, popup->controlSize());
    for (long i = 0; i < popup->numberOfItems(); ++i) {
      const MenuItem* item = popup->itemAtIndex(i);
      if (item->isSeparatorItem()) continue;
      // The title needs its text width plus the insets on both sides. For example, a 250-point
      // title with insets of 10 and 25 needs 285, which is 17 more than a frame of 268.
      const double width = measurer.lineWidth(item->title(), popup->font()) +
                           inset.leadingInset + inset.trailingInset;
      wanted = std::max(wanted, width - popup->frame().width());
    }
  }
  // wanted starts at 0 and can only grow, so 0 means that the titles fit; the view is not narrowed
  // to fit shorter ones.
  if (wanted <= 0) return;
  view->setFrameSize({view->frame().width() + std::ceil(wanted), view->frame().height()});
}

// Print mode 5 is the one that shows the quality slider rows. The height, constraints and
// visibility are all set before the layout runs, and the host hears of the resize last, when the
// final size is in place. panelViewMaxHeight_ must already have been set by
// adjustViewSizeAndPlaceControls.
void QualityMediaPDE2::showHideDetailPrintQuality(const Value& printMode, bool shouldResize) {
  if (!controlsIsInited_ || o_.qualityMediaView == nullptr) return;
  const bool hidden = printmodel::shortValue(printMode) != 5;
  double height = panelViewMaxHeight_;
  if (printCapabilities_->paperInfoDisplay().intValue() != 1) {
    if (hidden) height -= 62;
  } else {
    const std::int64_t io = printCapabilities_->ioCapability().intValue();
    const bool open = o_.printerInfoDisclosureButton != nullptr &&
                      o_.printerInfoDisclosureButton->state() != 0;
    // From a full height of 400, an open disclosure with capability 2 and mode 5 keeps 400.
    // Closing it gives 306, and leaving mode 5 as well gives 262.
    if (!(open && (io == 2 || io == 3))) height -= 94;  // the information field is dropped
    if (hidden) height -= 44;
  }
  o_.qualityMediaView->setFrameSize({o_.qualityMediaView->frame().width(), height});
  changeLayoutConstraints(hidden);
  for (View* view : {static_cast<View*>(o_.printQualitySlider),
                     static_cast<View*>(o_.printQualityTitle), static_cast<View*>(o_.pq_FastTitle),
                     static_cast<View*>(o_.pq_FineTitle)})
    if (view != nullptr) view->setHidden(hidden);
  if (o_.halftoneRadioButton != nullptr && o_.halftoneTitle != nullptr) {
    // The halftone choice follows the slider rows on older models, but models from 386 up hide it
    // even in mode 5, with 422 as the exception: 385 and 422 can show it, 386 cannot.
    const bool forGood = modelID() >= 386 && modelID() != 422;
    o_.halftoneRadioButton->setHidden(hidden || forGood);
    o_.halftoneTitle->setHidden(hidden || forGood);
  }
  layOutViewIfInputsChanged();
  if (shouldResize && !RunningOn1012OrLater()) pdePluginCallbackObject_->panelViewDidResize();
}

// The caller must have checked the view for null, as it is dereferenced here at once.
void QualityMediaPDE2::layOutViewIfInputsChanged() {
  // The set-up lays the view out and willShow asks again, most often with
  // the same controls, sizes and texts: solving again from the state the
  // last solve left would place every view where it already is.
  View& view = *o_.qualityMediaView;
  if (lastLayoutInputs_ && *lastLayoutInputs_ == dialogpane::LayoutInputs::of(view)) return;
  view.layoutSubtreeIfNeeded();
  // The inputs are read again after the layout because solving can move frames. Storing the values
  // from before would make the next comparison fail although nobody had changed anything.
  lastLayoutInputs_ = dialogpane::LayoutInputs::of(view);
}

// Left-to-right goes through the same assignments as right-to-left, with the opposite values, so
// the outcome does not depend on what the nib held. Any other direction value leaves the controls
// alone.
void QualityMediaPDE2::adjustViewDirectionAndPlaceControls() {
  using namespace platform::ui;
  const LayoutDirection direction = Application::shared().userInterfaceLayoutDirection();
  const bool rtl = direction == LayoutDirection::RightToLeft;
  if (!rtl && direction != LayoutDirection::LeftToRight) return;
  for (PopUpButton* popup :
       {o_.cartridgePopup, o_.mediaTypePopup, o_.mediaSupplyPopup, o_.outputBinPopup,
        o_.printModePopupButton, o_.renderingIntentPopup, o_.printPurposePopup, o_.colorModePopup})
    if (popup != nullptr) popup->cell().setUserInterfaceLayoutDirection(direction);
  if (o_.printerInfoDisclosureButton != nullptr)
    o_.printerInfoDisclosureButton->cell().setUserInterfaceLayoutDirection(direction);
  // Titles align towards the control beside them: to the right normally, to the left when
  // mirrored. The printer-information label and field further down follow the reading direction
  // instead, so their values are the other way round.
  for (TextField* title :
       {o_.cartridgeTitle, static_cast<TextField*>(o_.mediaTypeTitle),
        static_cast<TextField*>(o_.mediaSupplyTitle), static_cast<TextField*>(o_.outputBinTitle),
        static_cast<TextField*>(o_.printModeTitle), static_cast<TextField*>(o_.printQualityTitle),
        static_cast<TextField*>(o_.halftoneTitle), static_cast<TextField*>(o_.renderingIntentTitle),
        static_cast<TextField*>(o_.printPurposeTitle), static_cast<TextField*>(o_.colorModeTitle)})
    if (title != nullptr) title->setAlignment(rtl ? TextAlignment::Left : TextAlignment::Right);
  if (o_.printQualitySlider != nullptr) {
    if (RunningOn109OrLater()) {
      o_.printQualitySlider->cell().setUserInterfaceLayoutDirection(direction);
    } else if (rtl && o_.pq_FastTitle != nullptr && o_.pq_FineTitle != nullptr) {
      // Before 10.9 a slider cannot mirror: the end labels trade texts.
      const bool uiType1 = printCapabilities_->pdePrintQualityUIType().intValue() == 1;
      // The texts come from a different table for quality UI type 1. Left-to-right does not reach
      // this branch and keeps the labels it has.
      o_.pq_FastTitle->setStringValue(uiType1 ? text("KLVQPDETitle", 18) : text("KLVQPrintQuality", 5));
      o_.pq_FineTitle->setStringValue(uiType1 ? text("KLVQPDETitle", 17) : text("KLVQPrintQuality", 20));
    }
  }
  const CellImagePosition box = rtl ? CellImagePosition::ImageRight : CellImagePosition::ImageLeft;
  if (o_.halftoneRadioButton != nullptr)
    for (const auto& cell : o_.halftoneRadioButton->cells()) cell->setImagePosition(box);
  for (Button* check : {o_.grayScaleCheckbox, o_.printPreviewCheckbox, o_.fluorescentSpotCheckbox})
    if (check != nullptr) check->setImagePosition(box);
  if (o_.printerInfoFieldLabel != nullptr)
    o_.printerInfoFieldLabel->setAlignment(rtl ? TextAlignment::Right : TextAlignment::Left);
  if (o_.printerInfoField != nullptr) {
    // Alignment only moves lines to an edge. The base writing direction also settles the order
    // within a line, which matters when Latin words or digits stand in right-to-left text.
    o_.printerInfoField->setBaseWritingDirection(rtl ? WritingDirection::RightToLeft
                                                     : WritingDirection::LeftToRight);
    o_.printerInfoField->setAlignment(rtl ? TextAlignment::Right : TextAlignment::Left);
  }
}

// widenForTheWidestItem acts only when this is true and changeLayoutConstraints rebuilds only when
// it is false, so a variant is either widened or given new constraints, not both.
bool QualityMediaPDE2::keepsTheNibsConstraints() const {
  // The newer and the roll printers' classic variants keep their nib's
  // constraints; the printer-information layout never does.
  const bool infoLayout = printCapabilities_->paperInfoDisplay().intValue() == 1;
  return !infoLayout && (isNewUIType() || printCapabilities_->isOutputTypeRollSupported());
}

// Rebuilds the constraints from visual formats for the present state: hidden leaves out the
// quality rows, while the disclosure button, the feeder text and the two optional rows select the
// other parts. The gaps are fixed numbers inside the strings, so a change of one of these states
// needs another call.
void QualityMediaPDE2::changeLayoutConstraints(bool hidden) {
  using namespace platform::ui;
  View* view = o_.qualityMediaView;
  if (view == nullptr) return;
  if (keepsTheNibsConstraints()) return;
  const bool infoLayout = printCapabilities_->paperInfoDisplay().intValue() == 1;

  // Entries can be null, since a nib holds only the controls of its variant; the add helper below
  // drops a format that names one of those.
  const ViewsDictionary all{
      {"mediaTypeTitle", o_.mediaTypeTitle},
      {"mediaTypePopup", o_.mediaTypePopup},
      {"cartridgeTitle", o_.cartridgeTitle},
      {"cartridgePopup", o_.cartridgePopup},
      {"mediaSupplyTitle", o_.mediaSupplyTitle},
      {"mediaSupplyPopup", o_.mediaSupplyPopup},
      {"printModeTitle", o_.printModeTitle},
      {"printModePopupButton", o_.printModePopupButton},
      {"grayScaleCheckbox", o_.grayScaleCheckbox},
      {"paperAllocationPushButton", o_.paperAllocationPushButton},
      {"cassetteFeederText", o_.cassetteFeederText},
      {"printQualityTitle", o_.printQualityTitle},
      {"printQualitySlider", o_.printQualitySlider},
      {"pq_FastTitle", o_.pq_FastTitle},
      {"pq_FineTitle", o_.pq_FineTitle},
      {"halftoneTitle", o_.halftoneTitle},
      {"halftoneRadioButton", o_.halftoneRadioButton},
      {"printerInfoDisclosureButton", o_.printerInfoDisclosureButton},
      {"printerInfoFieldLabel", o_.printerInfoFieldLabel},
      {"printerInfoProgressIndicator", o_.printerInfoProgressIndicator},
      {"printerInfoFieldView", o_.printerInfoFieldView},
      {"printerInfoRefreshButton", o_.printerInfoRefreshButton},
      {"printerInfoStopProgressButton", o_.printerInfoStopProgressButton},
  };
  // The old set must go first. The formats pin their chains to both edges, so constraints left
  // from the previous state would conflict with the new ones.
  view->removeAllConstraints();
  // The bindings of a format hold exactly the controls it names.
  auto add = [&](const std::string& format, bool alignTops) {
    ViewsDictionary named;
    for (const auto& [name, control] : all) {
      // The bracket before the name and the "(" or "]" after it make this a whole-name match; a
      // bare search would also hit longer names that begin with the same letters.
      if (format.find("[" + name + "(") == std::string::npos &&
          format.find("[" + name + "]") == std::string::npos)
        continue;
      if (control == nullptr) return;  // a variant without the control has no such row
      named[name] = control;
    }
    // Otherwise the autoresizing mask would become constraints of its own and clash with the
    // format's. It runs after the null check of all the named controls, so a dropped format
    // changes none of them.
    for (const auto& [name, control] : named)
      control->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (auto made = constraintsWithVisualFormat(
            format, alignTops ? FormatOption::kAlignAllTop : 0, {}, named, view))
      view->addConstraints(*made);
  };
  // The fully fixed rows add up to 420 points, here -3 + 149 + 2 + 268 + 4. To widen a control,
  // take the points from a gap in the same row, or the row will disagree with the others about the
  // view's width.
  const std::string mediaType = "H:|-(-3)-[mediaTypeTitle(==149)]-2-[mediaTypePopup(==268)]-4-|";
  const std::string mediaSupply = "H:|-(-3)-[mediaSupplyTitle(==149)]-2-[mediaSupplyPopup(==268)]-4-|";
  const std::string printMode =
      "H:|-(-3)-[printModeTitle(==149)]-2-[printModePopupButton(==223)]-49-|";
  const std::string grayScale = "H:|-(150)-[grayScaleCheckbox(==252)]-18-|";
  const std::string slider =
      "H:|-(-3)-[printQualityTitle(==149)]-6-[printQualitySlider(==217)]-51-|";
  const std::string fastFine = "H:|-122-[pq_FastTitle(==80)]-117-[pq_FineTitle(==80)]-21-|";

  if (!infoLayout) {
    // The title of a hidden cartridge row still takes its 17 points, so a gap of -17 pulls the
    // next row up over it. Compared with 11 that is 28 points less, the amount
    // adjustViewSizeAndPlaceControls takes off the height. b does the same for the 32-point
    // button: from 4 to -28.
    const long a = o_.cartridgePopup != nullptr && o_.cartridgePopup->isHidden() ? -17 : 11;
    const long b =
        o_.paperAllocationPushButton != nullptr && o_.paperAllocationPushButton->isHidden() ? -28 : 4;
    add(mediaType, true);
    add("H:|-(-3)-[cartridgeTitle(==149)]-2-[cartridgePopup(==268)]-4-|", true);
    add(mediaSupply, true);
    add(printMode, true);
    add(grayScale, true);
    add("H:|-(145)-[paperAllocationPushButton(<=156)]-(>=119)-|", true);
    const bool cassette = o_.cassetteFeederText != nullptr;
    if (cassette) add("H:|-158-[cassetteFeederText]-|", true);
    const std::string head = "V:|-12-[cartridgeTitle(==17)]-(" + std::to_string(a) +
                             ")-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-";
    const std::string allocation =
        "[paperAllocationPushButton(==32)]-(" + std::to_string(b) + ")-[printModeTitle(==17)]-";
    if (hidden) {
      // With both optional rows shown and no feeder text, this chain adds up to 229 points and the
      // one with the slider to 291. The difference is the 62 points that
      // showHideDetailPrintQuality subtracts. The feeder text makes both chains 17 points taller.
      add(head + (cassette ? "8-[cassetteFeederText(==20)]-1-" : "19-") + allocation +
              "51-[grayScaleCheckbox(==18)]-" + (cassette ? "10" : "3") + "-|",
          false);
    } else {
      add(slider, true);
      add(fastFine, true);
      add("H:|-(-3)-[halftoneTitle(==149)]-2-[halftoneRadioButton(==248)]-24-|", true);
      add(head + (cassette ? "8-[cassetteFeederText(==17)]-4-" : "19-") + allocation +
              "24-[printQualitySlider(==25)]-1-[pq_FastTitle(==14)]-5-[halftoneRadioButton(==38)]-6-"
              "[grayScaleCheckbox(==18)]-" +
              (cassette ? "10" : "3") + "-|",
          false);
    }
    return;
  }

  // The printer-information layout: no cartridge or paper-allocation row.
  add(mediaType, true);
  add(mediaSupply, true);
  add(printMode, true);
  add(grayScale, true);
  add("H:|-(11)-[printerInfoDisclosureButton(==13)]-8-[printerInfoFieldLabel(==297)]-(53)-"
      "[printerInfoProgressIndicator(==16)]-(22)-|",
      true);
  const bool open =
      o_.printerInfoDisclosureButton != nullptr && o_.printerInfoDisclosureButton->state() != 0;
  const std::int64_t io = printCapabilities_->ioCapability().intValue();
  const std::string field = "H:|-(29)-[printerInfoFieldView(==371)]-20-|";
  const std::string buttons =
      "H:|-(352)-[printerInfoStopProgressButton(==20)]-8-[printerInfoRefreshButton(==20)]-20-|";
  const std::string top = "V:|-8-[mediaTypeTitle(==17)]-11-[mediaSupplyTitle(==17)]-11-[printModeTitle(==17)]-";
  if (hidden) {
    if (!open) {
      // This closed chain is 142 points tall. Opening the field replaces the last 5 points by 2 +
      // 61 + 8 + 20 + 8, which is 94 more, the same 94 used in showHideDetailPrintQuality.
      add(top + "19-[grayScaleCheckbox(==14)]-6-[printerInfoFieldLabel(==17)]-5-|", false);
    } else {
      add(field, true);
      add(top + "19-[grayScaleCheckbox(==14)]-6-[printerInfoFieldLabel(==17)]-2-"
                "[printerInfoFieldView(==61)]-8-[printerInfoRefreshButton(==20)]-8-|",
          false);
      add(buttons, true);
    }
    return;
  }
  add(slider, true);
  add(fastFine, true);
  const std::string detail =
      top + "17-[printQualitySlider(==22)]-2-[pq_FastTitle(==14)]-8-[grayScaleCheckbox(==14)]-";
  if (!open) {
    // Adds up to 186 points, 44 more than the closed chain without the slider, matching the 44
    // taken off the height when the quality rows are hidden.
    add(detail + "3-[printerInfoFieldLabel(==17)]-8-|", false);
  } else if (io == 2 || io == 3) {
    add(field, true);
    add(detail + "3-[printerInfoFieldLabel(==17)]-2-[printerInfoFieldView(==61)]-8-"
                 "[printerInfoRefreshButton(==20)]-11-|",
        false);
    add(buttons, true);
  } else {
    // The disclosure is open but there is no field to place. The 28 points stand for 3 + 17 + 8 of
    // the closed chain, so the height stays at 186.
    add(detail + "28-|", false);
  }
}
