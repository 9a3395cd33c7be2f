/*
 * Turns a PPD into the largest page size in pixels. It takes the greatest width and length over
 * the paper sizes and the greatest resolution on each axis, then multiplies them, so the result
 * may combine values from different papers or choices.
 */
#include "page_limits.h"

#include <platform/printing/cups_ppd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace dotpress2s {
namespace {

struct Resolution {
  int x = 0;
  int y = 0;
};

// "600dpi" or "720x360dpi"; nothing for any other text.
std::optional<Resolution> parseResolution(const char* text) {
  if (!text) return std::nullopt;
  int x = 0, y = 0, consumed = 0;
  // The count from sscanf leaves out %n, so consumed shows whether "dpi" matched and ended the
  // text. If it did not match, consumed stays 0 and the test fails.
  if (std::sscanf(text, "%dx%ddpi%n", &x, &y, &consumed) == 2 && text[consumed] == '\0' && x > 0 &&
      y > 0)
    return Resolution{x, y};
  consumed = 0;
  if (std::sscanf(text, "%ddpi%n", &x, &consumed) == 1 && text[consumed] == '\0' && x > 0)
    return Resolution{x, x};
  return std::nullopt;
}

// Points at dots per inch, rounded up to whole pixels.
unsigned pixels(float points, int dpi) {
  // 595 points at 600 dpi is 4958.33, which gives 4959. The small subtraction keeps rounding noise
  // from adding a pixel to an exact result.
  const double exact = std::ceil(static_cast<double>(points) * dpi / 72.0 - 1e-6);
  if (!(exact > 0)) return 0;
  return exact >= std::numeric_limits<unsigned>::max() ? std::numeric_limits<unsigned>::max()
                                                       : static_cast<unsigned>(exact);
}

}  // namespace

std::optional<PageLimits> pageLimitsFromPPD(const char* path) {
  platform::ppd::File ppd = platform::ppd::open(path);
  if (!ppd) return std::nullopt;

  float width = 0, length = 0;
  for (int i = 0; i < ppd->num_sizes; ++i) {
    width = std::max(width, ppd->sizes[i].width);
    length = std::max(length, ppd->sizes[i].length);
  }
  if (ppd->variable_sizes) {
    width = std::max(width, ppd->custom_max[0]);
    length = std::max(length, ppd->custom_max[1]);
  }

  Resolution highest;
  auto consider = [&](const char* text) {
    if (const auto resolution = parseResolution(text)) {
      // The axes are raised separately: 720x360dpi and 600dpi together give 720 by 600.
      highest.x = std::max(highest.x, resolution->x);
      highest.y = std::max(highest.y, resolution->y);
    }
  };
  if (ppd_option_t* option = platform::ppd::findOption(ppd.get(), "Resolution")) {
    for (int i = 0; i < option->num_choices; ++i) consider(option->choices[i].choice);
  }
  if (const ppd_attr_t* fallback = platform::ppd::findAttr(ppd.get(), "DefaultResolution", nullptr))
    consider(fallback->value);

  // Testing x is enough, since parseResolution returns only pairs with both numbers above zero.
  if (!(width > 0) || !(length > 0) || highest.x == 0) return std::nullopt;
  return PageLimits{pixels(width, highest.x), pixels(length, highest.y)};
}

}  // namespace dotpress2s
