// Sends arbitrary bytes to the simulated printer's input on two links, cut
// into pieces as the first byte says, and runs every unit (documents and
// framed lines, read through the framed-text command table of the sample
// models) through the printer; its reports must stay well formed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "event_log.h"
#include "input_parser.h"
#include "platform/core/plist.h"
#include "printer.h"

namespace {

const printersim::FramedCommandTable& framedCommands() {
  static const printersim::FramedCommandTable table = [] {
    auto value = platform::readPropertyListFile(PRINTERSIM_FUZZ_COMMAND_TABLE);
    if (!value) return printersim::FramedCommandTable();
    auto made = printersim::FramedCommandTable::fromValue(*value);
    return made ? std::move(*made) : printersim::FramedCommandTable();
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  printersim::EventLog log{std::filesystem::path()};
  printersim::Scenario scenario;
  scenario.inks = {printersim::Ink{}};
  scenario.inks[0].color = "C";
  scenario.resources = {printersim::Resource{"icc_profile", "", "", "", "abc"}};
  scenario.framedCommands = framedCommands();
  printersim::Printer printer(scenario, log, "/nonexistent/printersim-fuzz");
  printersim::InputParser parsers[2];
  const std::size_t piece = 1 + data[0] % 200;
  printersim::Millis now = 0;
  for (std::size_t at = 1, n = 0; at < size; at += piece, ++n) {
    const std::size_t length = size - at < piece ? size - at : piece;
    auto& parser = parsers[n % 2];
    parser.append(std::string_view(reinterpret_cast<const char*>(data + at), length));
    (void)printer.takeInput(static_cast<int>(n % 2) + 1, parser, now += 300);
  }
  printer.linkClosed(1, true, now + 1);
  printer.tick(now + 5000);
  (void)printer.statusPacket();
  (void)printer.sessionRecord();
  return 0;
}
