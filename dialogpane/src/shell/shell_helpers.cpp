// The online manual, simple alerts and trace helpers.
#include "dialogpane/shell_helpers.h"

#include <sys/stat.h>
#include <syslog.h>

#include "dialogpane/shared_controls.h"
#include "dialogpane/text_format.h"
#include "platform/core/paths.h"
#include "platform/ui/application.h"
#include "printercore/manual_urls.h"

// Opens web manual pages, runs alert panels, writes trace lines to the system log and tests
// whether the hidden service mode is asked for. Both alert functions pass their optional texts
// through fill and return the modal answer; the three trace functions differ only in the prefix
// and separator they hand to trace, which also returns the logged line. openWebManualPage answers
// 0 once a URL has gone to the application and -1 when none could be built, and
// PanelSkeleton::shouldShowHelp builds its own answer on that difference.
int openWebManualPage(std::int16_t modelID, std::string_view anchor, std::string_view queueName,
                      std::string_view language) {
  auto url = ZEPUtilsCreateWebManualURLString(modelID, anchor, queueName, language);
  if (!url) return -1;
  platform::ui::Application::shared().openURL(*url);
  return 0;
}

namespace {

// An absent text leaves the alert's own value in place. An absent title adds no button, so later
// titles move up: with only first and third given, third becomes the second button.
void fill(platform::ui::Alert& alert, const std::optional<std::string>& message,
          const std::optional<std::string>& informative, const std::optional<std::string>& first,
          const std::optional<std::string>& second, const std::optional<std::string>& third) {
  if (message) alert.setMessageText(*message);
  if (informative) alert.setInformativeText(*informative);
  for (const auto* title : {&first, &second, &third})
    if (*title) alert.addButtonWithTitle(**title);
}

std::string trace(std::string_view prefix, std::string_view object, std::string_view separator,
                  std::string_view format, const std::vector<std::string>& arguments) {
  const std::string message = dialogpane::fillTextFormat(format, arguments);
  std::string line =
      std::string(prefix) + "self(" + std::string(object) + ")" + std::string(separator) + message;
  // The message may hold percent signs, so it goes in as an argument; used as the format itself,
  // syslog would read them as conversions.
  syslog(LOG_DEBUG, "%s", line.c_str());
  return line;
}

}  // namespace

long ZEPRunAlertPanel(std::optional<std::string> message, std::optional<std::string> informative,
                      std::optional<std::string> first, std::optional<std::string> second,
                      std::optional<std::string> third) {
  platform::ui::Alert alert;
  fill(alert, message, informative, first, second, third);
  return alert.runModal();
}

long ZEPRunAlertPanelWithHelp(std::optional<std::string> message,
                              std::optional<std::string> informative,
                              std::optional<std::string> first, std::optional<std::string> second,
                              std::optional<std::string> third, std::string url) {
  auto alert = ZEPHelpAlert::initWithWebManualURLStr(std::move(url));
  fill(*alert, message, informative, first, second, third);
  return alert->runModal();
}

std::string _PDEProlog(std::string_view object, std::string_view format,
                       const std::vector<std::string>& arguments) {
  return trace("BEGIN ", object, " ", format, arguments);
}

// The prefix is padded to the six characters of "BEGIN ", so the self(...) parts of paired lines
// stand in the same column.
std::string _PDEEpilog(std::string_view object, std::string_view format,
                       const std::vector<std::string>& arguments) {
  return trace("END   ", object, " ", format, arguments);
}

std::string _PDELog(std::string_view object, std::string_view format,
                    const std::vector<std::string>& arguments) {
  return trace("      LOG ", object, ": ", format, arguments);
}

bool isHiddenServiceModeRequested() {
  using namespace platform::ui::ModifierFlag;
  constexpr std::uint32_t kKeys = Command | Shift | Option;
  const platform::ui::Event* event = platform::ui::Application::shared().currentEvent();
  // The mask ignores other modifiers: the three keys together with Control still pass, but two of
  // the three do not.
  if (event == nullptr || (event->modifierFlags & kKeys) != kKeys) return false;
  const auto folder = platform::resolvePath("/Library/Caches/Kelvo/QKPrinter/MagicWords");
  struct stat info {};
  // lstat does not follow a symbolic link at the folder's path, so a link to a directory fails the
  // S_ISDIR test.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // The folder must belong to root and give group and others no permission bits: mode 0700 passes,
  // 0755 does not.
  return info.st_uid == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}
