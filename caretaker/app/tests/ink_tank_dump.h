// Reading an installed Caretaker's --dump in the tests that run it: the
// lines of the views of a class, and the ink tanks the Ink Levels panel's
// dump names, as a scenario's inks would give them.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace caretakertest {

// The dump's lines of views of a class, in order.
inline std::vector<std::string> linesOf(const std::string& dump, const std::string& className) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    const auto start = line.find_first_not_of(' ');
    if (start != std::string::npos &&
        line.compare(start, className.size() + 1, className + " ") == 0)
      lines.push_back(line);
  }
  return lines;
}

// The tanks as the ink panel's dump names them (top row first), from a
// scenario's entries ("Inks" or "WasteInks") that the model list names,
// each entry found by its `nameKey` ("Color", or "Model" for a waste ink):
// its name, level and tank model, and the low ink's message in the words
// the driver gives it (the status texts a queue's PPD carries).
inline std::string tanksOf(const platform::Value& entries,
                           const std::map<std::string, std::string>& names, const char* nameKey) {
  static const std::map<std::string, std::string> kMessages = {
      {"ink-low", "Ink is running low. Prepare a new ink tank."}};
  std::string text = "tanks=[";
  bool first = true;
  for (const platform::Value& entry : *entries.asArray()) {
    const auto name = names.find(entry[nameKey].stringValue());
    if (name == names.end()) continue;
    text += std::string(first ? "" : ",") + "{\"name\":\"" + name->second +
            "\",\"level\":" + entry["Level"].stringValue() + ",\"marker\":\"" +
            entry["Model"].stringValue() + "\"";
    const auto message = kMessages.find(entry["Message"].stringValue());
    if (message != kMessages.end()) text += ",\"message\":\"" + message->second + "\"";
    text += "}";
    first = false;
  }
  return text + "]";
}

}  // namespace caretakertest
