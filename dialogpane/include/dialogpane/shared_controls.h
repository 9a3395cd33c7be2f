// The control classes the panels' nibs and code share: a slider carrying
// one represented object per tick mark whose cell lets its owner refuse a
// move, a label that greys itself when disabled and grows to fit its text,
// the numeric entry formatter, and an alert whose help button opens a web
// page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/alert.h"
#include "platform/ui/formatter.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"

// The owner that may refuse a slider move (the quality/media panel).
class ZEPSliderCellDelegate {
 public:
  virtual ~ZEPSliderCellDelegate() = default;
  // NO refuses the move to value: the knob returns to the value shown.
  virtual bool willChangeSliderValue(long value) = 0;
};

// The slider's cell. The refusal applies when the user moves the knob: the
// value shown before the move (set by the program or accepted earlier) is
// the one the knob returns to, never 0. A value the program sets counts as
// accepted.
class ZEPSliderCell2 : public platform::ui::SliderCell {
 public:
  std::string className() const override { return "ZEPSliderCell2"; }
  void setDelegate(ZEPSliderCellDelegate* delegate) { delegate_ = delegate; }
  ZEPSliderCellDelegate* delegate() const { return delegate_; }
  std::int64_t preValue() const { return preValue_; }

  double userMovedKnob(double value) override;
  // Records the knob's rectangle and value as accepted.
  void drawKnob(platform::ui::Rect knobRect) override;

 private:
  platform::ui::Rect preRect_;
  ZEPSliderCellDelegate* delegate_ = nullptr;  // not owned
  std::int64_t preValue_ = 0;
};

class ZEPSlider2 : public platform::ui::Slider {
 public:
  using Slider::Slider;
  std::string className() const override { return "ZEPSlider2"; }
  // Replaces the nib's cell with a ZEPSliderCell2 (action, target, control
  // size, slider type, range, ticks-only, tick count and position copied)
  // and gives every tick mark the represented object "0".
  void awakeFromNib() override;
  // Ignored for a position outside the tick marks.
  void setRepObject(platform::Value object, std::int64_t position);
  // Null outside the tick marks.
  platform::Value repObjectAtTickMarkPosition(std::int64_t position) const;
  ZEPSliderCell2* zepCell() const { return dynamic_cast<ZEPSliderCell2*>(&sliderCell()); }
  void describeInto(platform::Dictionary& out) const override;

 private:
  std::vector<platform::Value> representedObject_;
};

class ZEPTextField2 : public platform::ui::TextField {
 public:
  using TextField::TextField;
  std::string className() const override { return "ZEPTextField2"; }
  // Enables or disables, and shows the text in the control text colour or
  // the disabled one.
  void setEnabled(bool enabled) override;
  // Keeps origin and width; the height becomes what the whole text needs.
  void sizeToFitVertically();
};

class ZEPNumberFieldFormatter2 : public platform::ui::NumberFormatter {
 public:
  // isFloat: a decimal point allowed; isNegative: a minus sign allowed.
  static std::shared_ptr<ZEPNumberFieldFormatter2> initWithFormat(bool isFloat, bool isNegative,
                                                                  std::int64_t maxLength,
                                                                  bool isBeep);
  // Digits (ASCII or Arabic-Indic), right-to-left marks, a leading minus
  // (after a leading mark too) and one decimal point after the first
  // character; at most maxLength characters, a first right-to-left mark not
  // counted. A refusal beeps when asked to.
  bool isPartialStringValid(std::string_view partial) override;

 private:
  std::int64_t maxLength_ = 0;
  bool isFloat_ = false;
  bool isNegative_ = false;
  bool isBeep_ = false;
};

class ZEPHelpAlert : public platform::ui::Alert, public platform::ui::AlertDelegate {
 public:
  // An alert with a help button that opens the web manual page at url.
  static std::shared_ptr<ZEPHelpAlert> initWithWebManualURLStr(std::string url);
  // Opens the page (the alert stays); YES when it opened.
  bool alertShowHelp(platform::ui::Alert& alert) override;
  const std::string& webManualURLStr() const { return webManualURLStr_; }

 private:
  std::string webManualURLStr_;
};
