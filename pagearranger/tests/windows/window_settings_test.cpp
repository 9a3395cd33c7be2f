// The layout window's stored frame, its fitting onto the screen and the
// stored ruler visibility, as tables worked out by hand.
#include "pagearranger/windows/window_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pagearranger::windows {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::ui::makeRect;
using platform::ui::Rect;

// Compares origin and size with float tolerance, since stored frames pass through single
// precision. The checks are EXPECT, so one failure still reports the other sides.
void expectRect(const Rect& expected, const Rect& actual) {
  EXPECT_FLOAT_EQ(expected.minX(), actual.minX());
  EXPECT_FLOAT_EQ(expected.minY(), actual.minY());
  EXPECT_FLOAT_EQ(expected.width(), actual.width());
  EXPECT_FLOAT_EQ(expected.height(), actual.height());
}

TEST(WindowFrame, aStoredFrameCountsOnlyWithFourFiniteNumbers) {
  // Both values are numbers by type, so their rows are turned down for not being finite, unlike
  // the text and Boolean rows, which fail on type.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    Value stored;
    bool valid;
  } cases[] = {
      {"floats", Value(Dictionary{{"x", 10.5f}, {"y", 20.0f}, {"width", 800.0f}, {"height", 600.0f}}),
       true},
      {"integers", Value(Dictionary{{"x", 10}, {"y", 20}, {"width", 800}, {"height", 600}}), true},
      {"no y", Value(Dictionary{{"x", 10}, {"width", 800}, {"height", 600}}), false},
      {"a text", Value(Dictionary{{"x", "10"}, {"y", 20}, {"width", 800}, {"height", 600}}), false},
      {"a Boolean", Value(Dictionary{{"x", 10}, {"y", true}, {"width", 800}, {"height", 600}}),
       false},
      {"not a number", Value(Dictionary{{"x", 10}, {"y", 20}, {"width", nan}, {"height", 600}}),
       false},
      {"infinite", Value(Dictionary{{"x", 10}, {"y", 20}, {"width", 800}, {"height", inf}}), false},
      {"not a dictionary", Value(platform::Array{Value(10), Value(20)}), false},
      {"absent", Value(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto frame = storedWindowFrame(c.stored);
    // Stops the test on a mismatch, which also keeps the next line from reading a dictionary out
    // of a row that holds none.
    ASSERT_EQ(c.valid, frame.has_value());
    // Only x comes from the row, as 10.5 or 10; a new valid row must keep y 20, width 800 and
    // height 600.
    if (frame) expectRect(makeRect(c.stored.asDictionary()->get("x").doubleValue(), 20, 800, 600), *frame);
  }
}

TEST(WindowFrame, theFrameIsStoredAsFourFloats) {
  const Dictionary stored = windowFrameValue(makeRect(12.5, 40, 900, 700.25));
  // The vectors compare in order, so the same four keys in another order fail too.
  EXPECT_EQ((std::vector<std::string>{"width", "height", "x", "y"}), stored.keys());
  for (const std::string& key : stored.keys()) {
    // Must hold before asReal() is dereferenced below; isFloat then tells single from double
    // precision.
    ASSERT_TRUE(stored.get(key).isReal()) << key;
    EXPECT_TRUE(stored.get(key).asReal()->isFloat) << key;
  }
  // All four numbers are exact in binary floating point, so the round trip through floats loses
  // nothing.
  expectRect(makeRect(12.5, 40, 900, 700.25), *storedWindowFrame(Value(stored)));
}

TEST(WindowFrame, aStoredFrameIsFittedOntoTheScreen) {
  const Rect screen = makeRect(0, 0, 1920, 1080);
  // Spans x 100 to 2020 and y 50 to 1130. With an origin other than 0, a result of plain 0 can be
  // told from the screen's own edge, which the first screen can't show.
  const Rect offsetScreen = makeRect(100, 50, 1920, 1080);
  const struct {
    const char* what;
    // Worked example for the right edge: 1000 + 1200 = 2200 is 280 past 1920, so x becomes 720. At
    // the top, 500 + 800 = 1300 is 220 past 1080, so y becomes 280.
    Rect screen, stored, fitted;
  } cases[] = {
      {"inside", screen, makeRect(100, 100, 800, 600), makeRect(100, 100, 800, 600)},
      {"wider than the screen: x 0 and the screen's width", screen, makeRect(100, 100, 2500, 800),
       makeRect(0, 100, 1920, 800)},
      {"past the right edge by less than x: moved left by 280", screen,
       makeRect(1000, 100, 1200, 800), makeRect(720, 100, 1200, 800)},
      {"left of the screen: moved right", screen, makeRect(-50, 100, 800, 600),
       makeRect(0, 100, 800, 600)},
      {"above the top by 220: moved down", screen, makeRect(100, 500, 800, 800),
       makeRect(100, 280, 800, 800)},
      {"taller than the screen: the screen's y and height", screen, makeRect(100, 100, 800, 1200),
       makeRect(100, 0, 800, 1080)},
      {"below the bottom: moved up", screen, makeRect(100, -40, 800, 600),
       makeRect(100, 0, 800, 600)},
      // Too wide on a screen at x 100: x 0 and the screen's width, then
      // moved right by 100, which just fits.
      {"too wide on a screen at x 100", offsetScreen, makeRect(50, 100, 3000, 600),
       makeRect(100, 100, 1920, 600)},
      // Too tall: the screen's y and height, and no further fitting.
      {"too tall on a screen at y 50", offsetScreen, makeRect(200, 60, 800, 1200),
       makeRect(200, 50, 800, 1080)},
      {"no screen: x 0 and width 0", Rect{}, makeRect(100, 100, 800, 600),
       makeRect(0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The call takes the stored frame first and the screen second, the reverse of the row's order;
    // both are Rect, so a swap would still compile.
    expectRect(c.fitted, fittedWindowFrame(c.stored, c.screen));
  }
}

// Only a stored Boolean false hides the rulers. The number 0 and the text "NO" are not Booleans,
// so they count as absent and the default, shown, applies.
TEST(RulerVisibility, theStoredBooleanElseShown) {
  const struct {
    const char* what;
    Value stored;
    bool shown;
  } cases[] = {
      {"absent", Value(), true},       {"YES", Value(true), true},
      {"NO", Value(false), false},     {"the number 0", Value(0), true},
      {"the text NO", Value("NO"), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, storedRulerVisible(c.stored)) << c.what;
}

}  // namespace
}  // namespace pagearranger::windows
