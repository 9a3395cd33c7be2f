// The shared panel controls.
#include "dialogpane/shared_controls.h"

#include <cstdint>

#include "platform/ui/application.h"

namespace {

// An invisible mark that may stand before the minus sign; the formatter grants it one character
// beyond the length limit.
constexpr char32_t kRightToLeftMark = 0x200F;

// The text as code points (the formatter's characters; every character it
// accepts is one UTF-16 unit); an unreadable byte becomes U+FFFD.
std::u32string codePoints(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80             ? 1
                 : (lead & 0xE0) == 0xC0 ? 2
                 : (lead & 0xF0) == 0xE0 ? 3
                 : (lead & 0xF8) == 0xF0 ? 4
                                         : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, costs one byte and
    // gives one U+FFFD. A final E2 82 thus becomes two of them, and decoding resumes at the next
    // byte.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For D9 A0 the lead gives 0x19, and the loop makes (0x19 << 6) | 0x20 = 0x0660.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

// --- slider -------------------------------------------------------------------------

double ZEPSliderCell2::userMovedKnob(double value) {
  // The value shown before this move is the one to return to.
  preValue_ = static_cast<std::int64_t>(doubleValue());
  // The fraction is cut off, so the delegate is asked about whole numbers: 3.7 is proposed as 3.
  const auto proposed = static_cast<long>(value);
  // On refusal the knob goes back to the whole part of the value it had. Without a delegate every
  // move is accepted.
  if (delegate_ != nullptr && !delegate_->willChangeSliderValue(proposed))
    return static_cast<double>(preValue_);
  preValue_ = proposed;
  // The accepted value keeps its fraction; only the remembered one is whole.
  return value;
}

void ZEPSliderCell2::drawKnob(platform::ui::Rect knobRect) {
  preRect_ = knobRect;
  // Drawing brings the remembered value in line with the cell, including a value set by code and
  // not by a drag.
  preValue_ = static_cast<std::int64_t>(doubleValue());
}

void ZEPSlider2::awakeFromNib() {
  // A reference into the cell that setCell() replaces below, so everything needed from it has to
  // be read before that call.
  const platform::ui::SliderCell& old = sliderCell();
  auto cell = std::make_unique<ZEPSliderCell2>();
  cell->setControlSize(old.controlSize());
  cell->setSliderType(old.sliderType());
  cell->setMaxValue(old.maxValue());
  cell->setMinValue(old.minValue());
  cell->setAllowsTickMarkValuesOnly(old.allowsTickMarkValuesOnly());
  cell->setNumberOfTickMarks(old.numberOfTickMarks());
  cell->setTickMarkPosition(old.tickMarkPosition());
  // The value goes in after the range and the tick marks, so it meets the limits it belongs to.
  cell->setDoubleValue(old.doubleValue());
  setCell(std::move(cell));  // the action and target stay with the control
  // One entry per tick mark, at positions 0 to count - 1. The count comes from the new cell, so
  // this has to follow setCell().
  representedObject_.assign(static_cast<std::size_t>(numberOfTickMarks()), platform::Value("0"));
}

void ZEPSlider2::setRepObject(platform::Value object, std::int64_t position) {
  // A position without a tick mark is ignored and the list does not grow; reading such a position
  // gives an empty value.
  if (position < 0 || position >= static_cast<std::int64_t>(representedObject_.size())) return;
  representedObject_[static_cast<std::size_t>(position)] = std::move(object);
}

platform::Value ZEPSlider2::repObjectAtTickMarkPosition(std::int64_t position) const {
  if (position < 0 || position >= static_cast<std::int64_t>(representedObject_.size())) return {};
  return representedObject_[static_cast<std::size_t>(position)];
}

void ZEPSlider2::describeInto(platform::Dictionary& out) const {
  Slider::describeInto(out);
  out.set("tickObjects", platform::Value(platform::Array(representedObject_)));
}

// --- label ------------------------------------------------------------------------------

void ZEPTextField2::setEnabled(bool enabled) {
  TextField::setEnabled(enabled);
  setTextColor(enabled ? platform::ui::Color::controlTextColor()
                       : platform::ui::Color::disabledControlTextColor());
}

void ZEPTextField2::sizeToFitVertically() {
  platform::ui::Rect f = frame();
  // The height follows from the current width, so the width has to be final before this is called;
  // origin and width stay as they are.
  f.size.height = fittedHeight(f.width());
  setFrame(f);
}

// --- formatter ----------------------------------------------------------------------------

std::shared_ptr<ZEPNumberFieldFormatter2> ZEPNumberFieldFormatter2::initWithFormat(
    bool isFloat, bool isNegative, std::int64_t maxLength, bool isBeep) {
  auto formatter = std::make_shared<ZEPNumberFieldFormatter2>();
  formatter->isFloat_ = isFloat;
  formatter->isNegative_ = isNegative;
  formatter->maxLength_ = maxLength;
  formatter->isBeep_ = isBeep;
  return formatter;
}

// Judges the text while it is being typed, so unfinished input such as an empty field, a lone
// minus or "5." (for a float) must pass. Length and forbidden signs are checked first, then the
// place of each character.
bool ZEPNumberFieldFormatter2::isPartialStringValid(std::string_view partial) {
  const std::u32string text = codePoints(partial);
  if (text.empty()) return true;
  auto refuse = [this] {
    if (isBeep_) platform::ui::Application::shared().beep();
    return false;
  };
  const bool hasMark = text.find(kRightToLeftMark) != std::u32string::npos;
  // One mark is free however many there are: with a limit of 3, a mark followed by "-12" passes
  // with its four characters, but a second mark would count.
  if (static_cast<std::int64_t>(text.size()) > maxLength_ + (hasMark ? 1 : 0)) return refuse();
  if (!isFloat_ && text.find(U'.') != std::u32string::npos) return refuse();
  if (!isNegative_ && text.find(U'-') != std::u32string::npos) return refuse();
  bool markSeen = false;
  bool pointSeen = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // Western digits and the Arabic-Indic ones, U+0660 to U+0669, are accepted and may be mixed.
    if ((c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669)) continue;
    if (c == kRightToLeftMark) {
      markSeen = true;
      continue;
    }
    // The minus may come first or directly after a leading mark; "5-" is refused.
    if (c == U'-' && (i == 0 || (i == 1 && markSeen))) continue;
    // One point at most, and not as the first character: "0.5" passes, ".5" and "1.2.3" are
    // refused. Without isFloat_ a point was turned away above.
    if (c == U'.' && i != 0 && !pointSeen) {
      pointSeen = true;
      continue;
    }
    return refuse();
  }
  return true;
}

// --- help alert -------------------------------------------------------------------------------

std::shared_ptr<ZEPHelpAlert> ZEPHelpAlert::initWithWebManualURLStr(std::string url) {
  auto alert = std::make_shared<ZEPHelpAlert>();
  alert->webManualURLStr_ = std::move(url);
  alert->setShowsHelp(true);
  // The alert is its own delegate, so its help button ends up in alertShowHelp(). A bare pointer
  // is passed, as a shared one to itself would keep the alert alive for good.
  alert->setDelegate(alert.get());
  return alert;
}

bool ZEPHelpAlert::alertShowHelp(platform::ui::Alert&) {
  return platform::ui::Application::shared().openURL(webManualURLStr_);
}
