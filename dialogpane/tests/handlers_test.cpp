// The quality/media panel's control handlers over models 352 and 611 (the
// latter with the special-ink custom mode): what each control writes
// into the ticket and the settings, the hidden media debug marking held with
// Command, Shift and Option, the slider's event filter and veto, a choice
// the ticket refuses. (The halftone matrix has no second choice on any
// sample model.)
#include <gtest/gtest.h>

#include <cmath>

#include "suitetest/cascade_recorder.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "suitetest/panel_fixture.h"

namespace {

using dialogpanetest::Panel;
using platform::Value;
using namespace platform::ui;

class Handlers : public Panel {
 protected:
  std::int64_t setting(const char* key) const {
    return panel_->currentSettings()->valueForKey(key).intValue();
  }
  std::int64_t ticketValue(const char* key) const {
    return panel_->ticket()->vqSettingForKey(key).intValue();
  }
};

TEST_F(Handlers, ThePrintModeWritesItsKeyAndShowsTheDetailForCustom) {
  // Model 611: the print mode key is KLVQPrintMode2; Custom (5) shows the
  // detailed quality slider.
  QualityMediaPDE2& roll = qualityMedia("kelvo-klv-s1000-pro.ppd");
  ASSERT_EQ(roll.printModeMappedKey(), "KLVQPrintMode2");
  ASSERT_TRUE(select(*roll.outlets().printModePopupButton, Value(5)));
  EXPECT_EQ(setting("KLVQPrintMode2"), 5);
  EXPECT_EQ(ticketValue("KLVQPrintMode2"), 5);
  EXPECT_FALSE(roll.outlets().printQualitySlider->isHiddenOrHasHiddenAncestor());
  ASSERT_TRUE(select(*roll.outlets().printModePopupButton, Value(3)));
  EXPECT_EQ(setting("KLVQPrintMode2"), 3);
  EXPECT_TRUE(roll.outlets().printQualitySlider->isHiddenOrHasHiddenAncestor());
}

// The print preview box (model 611 with the preview options) writes the
// preview (2 on, 1 off) and the box (1 on, 0 off) into the ticket and the
// settings.
TEST_F(Handlers, ThePreviewBoxWritesThePreviewAndTheBoxValues) {
  suitetest::PPDVariant preview;
  preview.append = suitetest::pickOneOption("KLVQPrintPreviewChkBox", {0, 1}, 0) +
                   suitetest::pickOneOption("KLVQPrintPreview", {1, 2}, 1);
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd", preview, "preview.ppd");
  Button* box = panel.outlets().printPreviewCheckbox;
  ASSERT_NE(box, nullptr);
  struct Case {
    bool on;
    std::int64_t preview, box;
  };
  for (const Case& c : {Case{true, 2, 1}, Case{false, 1, 0}}) {
    SCOPED_TRACE(c.on);
    if ((box->state() != 0) != c.on) {
      ASSERT_TRUE(click(*box));
    }
    ASSERT_EQ(box->state() != 0, c.on);
    EXPECT_EQ(setting("KLVQPrintPreview"), c.preview);
    EXPECT_EQ(setting("KLVQPrintPreviewChkBox"), c.box);
    EXPECT_EQ(ticketValue("KLVQPrintPreview"), c.preview);
    EXPECT_EQ(ticketValue("KLVQPrintPreviewChkBox"), c.box);
  }
}

// A media type the PPD does not offer (an item the pop-up should never
// have) is refused by the ticket: the settings keep their media and the
// cascade does not run.
TEST_F(Handlers, AMediaTypeTheTicketRefusesChangesNothing) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd");
  PopUpButton& popup = *panel.outlets().mediaTypePopup;
  const std::int64_t before = setting("KLVQMediaType");
  popup.addItemWithTitle("Not offered");
  popup.lastItem()->setRepresentedObject(Value(4242));
  printmodeltest::CascadeRecorder recorder(*panel.printCapabilities());
  ASSERT_TRUE(select(popup, Value(4242)));
  EXPECT_EQ(setting("KLVQMediaType"), before);
  EXPECT_EQ(ticketValue("KLVQMediaType"), before);
  EXPECT_TRUE(recorder.steps.empty());
}

// Holding Command, Shift and Option while choosing a media type marks the
// item bold in 13-point "Osaka" and turns the debug log on; the next
// choice without the keys clears the mark and turns it off.
TEST_F(Handlers, TheHiddenMediaDebugMarking) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd");
  PopUpButton& popup = *panel.outlets().mediaTypePopup;
  ASSERT_GE(popup.indexOfItemWithRepresentedObject(Value(50)), 0);
  withModifiers(ModifierFlag::Command | ModifierFlag::Shift | ModifierFlag::Option,
                [&] { ASSERT_TRUE(select(popup, Value(50))); });
  EXPECT_EQ(setting("KLVQMediaType"), 50);
  EXPECT_EQ(panel.debugFlag(), Value(50));
  EXPECT_EQ(ticketValue("KLVQDebugLog"), 1);
  MenuItem* marked = popup.itemAtIndex(popup.indexOfItemWithRepresentedObject(Value(50)));
  EXPECT_TRUE(marked->attributedTitle().bold);
  EXPECT_EQ(marked->attributedTitle().text, marked->title());
  EXPECT_EQ(marked->attributedTitle().font, std::optional<Font>(Font{13, true, "Osaka"}));

  withModifiers(ModifierFlag::Command | ModifierFlag::Shift, [&] {  // not all three
    ASSERT_TRUE(select(popup, Value(0)));
  });
  EXPECT_EQ(setting("KLVQMediaType"), 0);
  EXPECT_TRUE(panel.debugFlag().isNull());
  EXPECT_EQ(ticketValue("KLVQDebugLog"), 0);
  EXPECT_EQ(marked->attributedTitle(), AttributedTitle{});
}

// With the special-ink custom mode (model 611: item 78 holds 1) a quality
// change is taken only when the knob is let go (or touched without
// dragging).
TEST_F(Handlers, TheQualitySliderWaitsForTheKnobToBeLetGoWithSpecialInk) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd");
  ASSERT_TRUE(panel.printCapabilities()->isSpecialInkCustomModeSupported());
  ASSERT_TRUE(select(*panel.outlets().printModePopupButton, Value(5)));  // shows the slider
  ZEPSlider2& slider = *panel.outlets().printQualitySlider;
  slider.setContinuous(true);  // so that dragging sends the action too
  const std::int64_t before = setting("KLVQPQualitySlider");
  // A tick the model offers, other than the current one.
  std::optional<long> target;
  for (long value = std::lround(slider.sliderCell().minValue());
       value <= std::lround(slider.sliderCell().maxValue()) && !target; ++value)
    if (value != before && panel.willChangeSliderValue(value)) target = value;
  ASSERT_TRUE(target) << "model 352 offers more than one quality";

  ASSERT_TRUE(dragWithoutRelease(slider, static_cast<double>(*target)));
  EXPECT_EQ(setting("KLVQPQualitySlider"), before) << "dragging changes nothing";
  ASSERT_TRUE(drag(slider, static_cast<double>(*target)));
  EXPECT_EQ(setting("KLVQPQualitySlider"), *target);
  // A touch that is not a drag counts too.
  const long back = static_cast<long>(before);
  withTouch([&] { ASSERT_TRUE(click(slider)); });
  slider.setIntegerValue(back);
  withTouch([&] { ASSERT_TRUE(click(slider)); });
  EXPECT_EQ(setting("KLVQPQualitySlider"), back);
}

// The veto: a tick whose quality the capability list lacks snaps back.
TEST_F(Handlers, TheSliderRefusesTicksWhoseQualityTheModelDoesNotOffer) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd");
  ASSERT_TRUE(select(*panel.outlets().printModePopupButton, Value(5)));  // shows the slider
  ZEPSlider2& slider = *panel.outlets().printQualitySlider;
  int refused = 0;
  for (long value = std::lround(slider.sliderCell().minValue());
       value <= std::lround(slider.sliderCell().maxValue()); ++value) {
    if (panel.willChangeSliderValue(value)) continue;
    ++refused;
    const double shown = slider.value();
    ASSERT_TRUE(drag(slider, static_cast<double>(value)));
    EXPECT_EQ(slider.value(), shown) << "slider position " << value << " snaps back";
  }
  EXPECT_GT(refused, 0) << "model 611's media leaves some quality out";
}

}  // namespace

namespace {

// Model 611 has special ink and no quality list for the clear-coat custom
// area, so a media change made while area 3 with custom mode 2 was set asks
// with message 51: "keep" (1000) keeps the new media, "undo" (1001) puts the
// whole store back as it was before the change.
TEST_F(Handlers, TheClearCoatGuardUndoesAMediaChangeTheUserDoesNotAccept) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd");
  ASSERT_TRUE(panel.printCapabilities()->isSpecialInkTypeSupported());
  ASSERT_FALSE(panel.printCapabilities()->printQualitiesForClearCoatCustom().has_value());
  auto script = std::make_shared<ScriptedPresenter>();
  Application::shared().setPresenter(script);
  PopUpButton& popup = *panel.outlets().mediaTypePopup;

  struct Case {
    long answer;
    std::int64_t mediaAfter;
  };
  const std::int64_t before = setting("KLVQMediaType");
  const std::int64_t other = before == 50 ? 0 : 50;
  for (const Case& c : {Case{1001, before}, Case{1000, other}}) {
    SCOPED_TRACE(c.answer);
    panel.currentSettings()->setValue(Value(std::int16_t{3}), "KLVQClearCoatArea");
    panel.currentSettings()->setValue(Value(std::int16_t{2}), "KLVQClearCustomMode");
    script->expectAlert().message(panel.text("KLVQPDEMessage", 51)).answer(c.answer);
    ASSERT_TRUE(select(popup, Value(other)));
    EXPECT_EQ(script->pending(), 0u) << "the question was asked";
    EXPECT_EQ(setting("KLVQMediaType"), c.mediaAfter);
  }
}

}  // namespace
namespace {

// The colour mode and rendering intent pop-ups (model 611's layout has both,
// filled from its PPD's grey scale 0, 1 and colour modes 0, 2, 3, 1001) write
// the settings value, which reaches the ticket with the settings, and run no
// cascade. (No sample layout has the output bin pop-up, which shares the
// handler's shape.)
TEST_F(Handlers, ColourModeAndRenderingIntentWriteTheSettingOnly) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-s1000-pro.ppd");
  struct Case {
    PopUpButton* popup;
    const char* key;
    std::int16_t chosen;  // a choice of the PPD other than its default 0
  };
  const Case cases[] = {{panel.outlets().colorModePopup, "KLVQGrayScale", 1},
                        {panel.outlets().renderingIntentPopup, "KLVQIntent2", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_NE(c.popup, nullptr);
    ASSERT_EQ(setting(c.key), 0);
    const std::int16_t chosen = c.chosen;
    // The masking may leave a pop-up disabled (611's rendering intent is
    // not visible by default); the handler is what is tested here.
    c.popup->setEnabled(true);
    c.popup->setHidden(false);
    printmodeltest::CascadeRecorder recorder(*panel.printCapabilities());
    ASSERT_TRUE(select(*c.popup, Value(chosen)));
    EXPECT_EQ(setting(c.key), chosen);
    EXPECT_EQ(ticketValue(c.key), chosen);
    EXPECT_TRUE(recorder.steps.empty()) << recorder.log();
  }
}

}  // namespace
