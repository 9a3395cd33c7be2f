// A scenario: the printer a simulator plays, read from an XML property list
// (the shared ones live in data/sim/). Every key is optional; see
// data/sim/README for the keys and what they mean.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framed_commands.h"
#include "platform/core/result.h"
#include "platform/core/value.h"

namespace printersim {

struct Ink {
  std::string color;  // [A-Za-z0-9-]
  int level = 100;
  int icon = 0;
  int lower = 10;
  std::string rgb = "000000";  // one or more, joined with "+"
  std::string model;
  std::string message = "none";
};

struct WasteInk {
  int level = 0;
  int icon = 0;
  std::string rgb = "808080";
  std::string model;
  std::string message = "none";
};

struct Feeder {
  std::string bin;
  std::string customType;
  std::string type;
  std::string size;  // a paper-size keyword of the printer ("iso_a4_210x297mm")
  int detection = 0;
  long length = 0;  // 1/100000 m
  int width = 0;    // 1/100 mm
  int optionBin = 0;
};

// A battery-powered printer's battery: the printer's word for its state
// ("charging", "full", "low", "out", "ac" while it runs on its power
// adapter ...) and its charge in percent.
struct Battery {
  std::string state;  // [A-Za-z0-9-]
  int level = 0;      // 0 to 100
};

struct Resource {
  std::string format, paperType, customPaperType, iccName;
  std::string data;
};

// When a logged event holds `when`, the control lines `then` run (once, or
// every time).
struct Rule {
  std::string when;
  std::vector<std::string> then;
  bool once = true;
};

struct Scenario {
  int modelID = 0;
  std::string name = "KLV-SIM";
  std::string serial = "SIM0001";
  std::string address = "127.0.0.1";
  std::string family = "TOLM";  // TOLM or QKL
  bool nmmp = false;            // the device ID names NMMP among the command sets
  std::string deviceID;         // when set, used as it stands
  int deviceIDPieces = 1;       // frames of the device ID on the management link
  int pdr = 0;
  std::string hri = "EU";
  std::vector<Ink> inks;
  std::vector<WasteInk> wasteInks;
  std::vector<Feeder> feeders;
  std::vector<std::pair<std::string, std::string>> settings;  // A..M, KS, KE in order
  int printerState = 0;
  bool hddAvailable = false, hddPresent = false;
  std::optional<Battery> battery;  // none: the printer has no battery
  bool hasQueue = false;
  std::vector<int> errors;
  int statusPeriodMs = 500;
  std::map<std::string, int> operationMs;  // per operation; 1000 when absent
  double timeScale = 1.0;
  int wakeMs = 0;
  std::map<std::string, int> cleaningInk;  // per cleaning type: level units used
  std::string popHeader;                   // answer to GetCapability of the media
  std::vector<Resource> resources;
  std::map<std::string, std::deque<std::string>> responses;  // op -> results to give first
  bool exclusiveLinks = true;
  bool deltaPackets = false;
  std::string firstReadGarbage;
  std::vector<Rule> rules;
  // What a framed-text printer (family QKL) does with the lines of its
  // framed blocks beyond the fixed ones: the command builder's table, named
  // by CommandTable (a path relative to the scenario's folder).
  FramedCommandTable framedCommands;
};

// Whether a colour, message or battery-state name may stand in a status
// reason keyword: [A-Za-z0-9-], not empty.
bool isReasonName(std::string_view name);

// `folder` is where relative paths of the scenario (CommandTable) start.
platform::Result<Scenario> scenarioFromValue(const platform::Value& value,
                                             const std::filesystem::path& folder = {});
platform::Result<Scenario> loadScenario(const std::filesystem::path& file);

}  // namespace printersim
