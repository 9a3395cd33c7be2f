// Fuzzes the stand-in command tables' file reader and, for files it accepts,
// every query code on a request made from the input's first bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "answers.h"
#include "platform/core/plist.h"
#include "tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto root = platform::parsePropertyList(std::span<const std::uint8_t>(data, size), "fuzz");
  if (!root) return 0;
  auto tables = commandtables::readCommandTables(*root);
  if (!tables) return 0;

  // Settings for the queries: up to eight (item, value) pairs from the input.
  tagQkQuery rows[8] = {};
  std::int16_t count = 0;
  constexpr std::int16_t kItems[8] = {1, 3, 5, 10, 20, 21, 35, 50};
  for (std::size_t i = 0; i + 1 < size && count < 8; i += 2, ++count) {
    rows[count] = tagQkQuery{kItems[count], static_cast<std::uint16_t>(data[i] | data[i + 1] << 8),
                             static_cast<std::int16_t>(count == 0 ? 3 : 1)};
  }
  const commandtables::Request request = commandtables::requestFromRows(rows, count);
  for (const auto& [name, table] : tables->tables) {
    for (std::int16_t code = 0; code <= 17; ++code) {
      QKDEVICE2 device{};
      tagQKPaperSize paper{};
      paper.paperWidth = 21000;
      paper.paperHeight = 29700;
      QkParm parameters{};
      std::vector<commandtables::Row> answer;
      commandtables::answerQuery(table, code, request, device, &paper, &parameters, answer);
      if (answer.size() > commandtables::kMaxRows) __builtin_trap();
    }
    if (table.profiles) commandtables::matchProfile(*table.profiles, request);
  }
  return 0;
}
