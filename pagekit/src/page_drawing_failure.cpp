/*
 * Reports a page that could not be drawn, by writing the reason in red on the page itself and by
 * logging it. The drawing breaks the reason into lines that suit the page's width and sets them
 * from the top down. The log takes each reason once per process, on standard error and in the
 * system log, and may be called from several threads.
 */
#include "pagekit/page_drawing_failure.h"

#include <syslog.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace pagekit {

namespace {

// The reason in lines of at most `columns` characters, broken at spaces.
std::vector<std::string> linesOf(std::string_view reason, std::size_t columns) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < reason.size()) {
    std::size_t end = reason.find(' ', at);
    if (end == std::string_view::npos) end = reason.size();
    const std::string_view word = reason.substr(at, end - at);
    // The 1 is the space that joins the word to the line. A word longer than a whole line is not
    // cut but gets a line of its own.
    if (!line.empty() && line.size() + 1 + word.size() > columns) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

void drawPageDrawingFailure(platform::ui::GraphicsContext& context,
                            const platform::ui::Rect& page, std::string_view reason) {
  // Written as negated comparisons so that a size that is not a number is turned away too.
  if (reason.empty() || !(page.width() > 0) || !(page.height() > 0)) return;
  // A size that reads on the page whatever its zoom: about forty
  // characters across it.
  const double size = std::clamp(page.width() / 24, 4.0, 36.0);
  // A character is taken to be 0.55 of the font size wide. A page 595 wide gives a size of about
  // 24.8 and 43 columns.
  const auto columns = static_cast<std::size_t>(std::max(10.0, page.width() / (size * 0.55)));
  const platform::ui::Font font = platform::ui::Font::boldSystemFont(size);
  const platform::ui::RGBAColour red{0.75, 0, 0, 1};
  // Baselines start below the page's top edge and decrease, so y is taken to grow upwards.
  double baseline = page.maxY() - size * 1.5;
  for (std::string& line : linesOf(reason, columns)) {
    context.drawText(platform::ui::DrawText{std::move(line), {page.minX() + size, baseline}, font, red});
    baseline -= size * 1.3;
  }
}

void logPageDrawingFailure(std::string_view reason) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> logged;
  {
    // The lock covers only the set of reasons; the slower writing happens after it is released.
    std::lock_guard lock(mutex);
    if (!logged.emplace(reason).second) return;
  }
  // A string_view need not end in a null character, which "%s" relies on, hence the copy.
  const std::string text(reason);
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
  std::fflush(stderr);
  ::syslog(LOG_WARNING, "%s", text.c_str());
}

}  // namespace pagekit
