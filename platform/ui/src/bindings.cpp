// Bindings between controls and properties.
#include "platform/ui/bindings.h"

#include <charconv>
#include <limits>
#include <string>

namespace platform::ui {

namespace {

// Sets the control's action function to: take the control's value into the
// property, then send the action to the control's target as before.
template <class T, class Read>
void routeUserActs(Control& control, Property<T>& property, Read read) {
  auto setProperty = property.weakSetter();
  control.setAction(control.action(), [&control, setProperty, read](Object* sender) {
    setProperty(read(control));
    if (control.target() != nullptr && !control.action().empty())
      control.target()->tryToPerform(control.action(), sender);
  });
}

// The integer a text reads as, like the platform's intValue: leading
// spaces skipped, digits after an optional sign, 0 when there are none;
// values beyond 32 bits end at the nearest limit.
std::int32_t integerOfText(const std::string& text) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  if (text[start] == '+') ++start;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range)
    return text[start] == '-' ? std::numeric_limits<std::int32_t>::min()
                              : std::numeric_limits<std::int32_t>::max();
  if (error != std::errc()) return 0;
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

Observation bind(Button& checkBox, Property<bool>& property) {
  checkBox.setState(property.get() ? 1 : 0);
  routeUserActs(checkBox, property,
                [](Control& c) { return static_cast<Button&>(c).state() == 1; });
  return property.observe(
      [&checkBox](const bool&, const bool& now) { checkBox.setState(now ? 1 : 0); });
}

Observation bind(TextField& field, Property<std::int32_t>& property) {
  field.setStringValue(std::to_string(property.get()));
  routeUserActs(field, property, [](Control& c) { return integerOfText(c.stringValue()); });
  return property.observe([&field](const std::int32_t&, const std::int32_t& now) {
    field.setStringValue(std::to_string(now));
  });
}

Observation bind(Stepper& stepper, Property<std::int32_t>& property) {
  stepper.setIntegerValue(property.get());
  routeUserActs(stepper, property, [](Control& c) {
    return static_cast<std::int32_t>(static_cast<Stepper&>(c).stepperValue());
  });
  return property.observe(
      [&stepper](const std::int32_t&, const std::int32_t& now) { stepper.setIntegerValue(now); });
}

}  // namespace platform::ui
