// The variables of an installed Caretaker that a test runs alone on an X
// server of its own against a private scheduler: the scheduler's and the
// install's, a home of the test's own, English texts, the test's display
// through Qt's X11 platform, no runtime folder of the test's user.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "suitetest/sim_printer_queue.h"
#include "suitetest/xvfb_display.h"

namespace caretakertest {

inline std::map<std::string, std::optional<std::string>> caretakerOnXvfbEnvironment(
    const suitetest::SimPrinterQueue& chain, const std::filesystem::path& home,
    const suitetest::XvfbDisplay& display) {
  std::map<std::string, std::optional<std::string>> changes;
  for (const auto& [name, value] : chain.childEnvironment()) changes[name] = value;
  changes["KELVO_ROOT"] = home.string();
  changes["LANGUAGE"] = "en";
  changes["DISPLAY"] = display.name();
  changes["QT_QPA_PLATFORM"] = "xcb";
  changes["XDG_RUNTIME_DIR"] = std::nullopt;
  return changes;
}

}  // namespace caretakertest
