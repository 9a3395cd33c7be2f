/*
 * Reads a property list into a Scenario and refuses values the rest of the program could not
 * carry. loadScenario parses the file and passes the root value, with the file's folder, to
 * scenarioFromValue, which fills a local Scenario section by section. The small helpers turn
 * absent or mistyped entries into fallbacks or empty containers, so nearly every section is
 * optional. The first broken rule ends the read with a failure message, and a half-filled Scenario
 * never reaches the caller. Resource files and the command table are read during the same call,
 * relative to that folder.
 */
#include "scenario.h"

#include <fstream>
#include <iterator>

#include "platform/core/plist.h"

namespace printersim {
using platform::Result;
using platform::Value;

// Colour, message and battery-state names end up in status reason
// keywords, which split at "." and must not carry spaces: refuse anything
// outside [A-Za-z0-9-].
bool isReasonName(std::string_view name) {
  // The loop below would accept an empty name, so it is refused here; this is also how a missing
  // required name gets caught.
  if (name.empty()) return false;
  for (char c : name) {
    // Plain range comparisons do not depend on the locale, and bytes of non-ASCII UTF-8 characters
    // fall outside every range. "light-cyan" passes; "light cyan" fails at the blank.
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

namespace {

// Only null selects the fallback; a value that is present but empty is kept. Callers often pass
// the field's current value as the fallback, which preserves the default set by Scenario.
std::string text(const Value& value, std::string fallback = {}) {
  return value.isNull() ? fallback : value.stringValue();
}

int number(const Value& value, int fallback) {
  return value.isNull() ? fallback : value.int32Value();
}

// A feeder's bin is a keyword of the printer (Printercore's input-bin table
// has "inputbin_p1" ...): it travels percent-encoded and becomes a number
// before it reaches a reason keyword, but it is also one component of the
// control channel's "feeder.<bin>.len" paths, so "." and blanks stay out.
bool isBinName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Returns a reference, either into `dict` or to a shared empty array, so `dict` must outlive its
// use. A missing key and a value of another type look the same to the caller: a loop over the
// result simply runs zero times.
const platform::Array& arrayAt(const platform::Dictionary& dict, std::string_view key) {
  static const platform::Array empty;
  const Value* value = dict.find(key);
  return value && value->asArray() ? *value->asArray() : empty;
}

const platform::Dictionary& dictionaryAt(const platform::Dictionary& dict, std::string_view key) {
  static const platform::Dictionary empty;
  const Value* value = dict.find(key);
  return value && value->asDictionary() ? *value->asDictionary() : empty;
}

}  // namespace

Result<Scenario> scenarioFromValue(const Value& value, const std::filesystem::path& folder) {
  const platform::Dictionary* root = value.asDictionary();
  if (!root) return Result<Scenario>::failure("a scenario is a dictionary");
  Scenario s;
  const auto& model = dictionaryAt(*root, "Model");
  s.modelID = number(model.get("ID"), 0);
  s.name = text(model.get("Name"), s.name);
  s.serial = text(model.get("Serial"), s.serial);
  s.address = text(model.get("Address"), s.address);
  s.family = text(model.get("Family"), s.family);
  s.nmmp = model.get("NMMP").boolValue();
  s.pdr = number(model.get("PDR"), 0);
  s.hri = text(model.get("HRI"), s.hri);
  s.deviceID = text(root->get("DeviceID"));
  // find tells an absent key from a present one: without the key the default stays and the range
  // check is skipped, while an explicit 0 or 65 is refused.
  if (const Value* pieces = root->find("DeviceIDPieces")) {
    s.deviceIDPieces = static_cast<int>(pieces->intValue());
    if (s.deviceIDPieces < 1 || s.deviceIDPieces > 64)
      return Result<Scenario>::failure("DeviceIDPieces must be 1 to 64");
  }
  // Checked after the fallback is applied, so a default family has to pass as well.
  if (s.family != "TOLM" && s.family != "QKL")
    return Result<Scenario>::failure("Model.Family must be TOLM or QKL, not " + s.family);

  for (const Value& entry : arrayAt(*root, "Inks")) {
    Ink ink;
    ink.color = text(entry["Color"]);
    ink.level = number(entry["Level"], ink.level);
    ink.icon = number(entry["Icon"], ink.icon);
    ink.lower = number(entry["Lower"], ink.lower);
    ink.rgb = text(entry["RGB"], ink.rgb);
    ink.model = text(entry["Model"]);
    ink.message = text(entry["Message"], ink.message);
    // Color has no fallback: an ink without one has an empty name and fails the whole scenario.
    // Message is tested after its default is filled in.
    if (!isReasonName(ink.color) || !isReasonName(ink.message))
      return Result<Scenario>::failure(
          "ink colour and message names are [A-Za-z0-9-]: " + ink.color + " " + ink.message);
    s.inks.push_back(std::move(ink));
  }
  for (const Value& entry : arrayAt(*root, "WasteInks")) {
    WasteInk waste;
    waste.level = number(entry["Level"], waste.level);
    waste.icon = number(entry["Icon"], waste.icon);
    waste.rgb = text(entry["RGB"], waste.rgb);
    waste.model = text(entry["Model"]);
    waste.message = text(entry["Message"], waste.message);
    s.wasteInks.push_back(std::move(waste));
  }
  for (const Value& entry : arrayAt(*root, "Feeders")) {
    Feeder feeder;
    feeder.bin = text(entry["Bin"]);
    feeder.customType = text(entry["CustomType"]);
    feeder.type = text(entry["Type"]);
    feeder.size = text(entry["Size"]);
    feeder.detection = number(entry["Detection"], 0);
    feeder.length = static_cast<long>(entry["Length"].intValue());
    feeder.width = number(entry["Width"], 0);
    feeder.optionBin = number(entry["OptionBin"], 0);
    // Bin is required, since an empty name is refused. "inputbin_p1" passes here, though
    // isReasonName would reject its underscore.
    if (!isBinName(feeder.bin))
      return Result<Scenario>::failure("feeder bins are [A-Za-z0-9_-]: " + feeder.bin);
    s.feeders.push_back(std::move(feeder));
  }
  for (const auto& entry : dictionaryAt(*root, "Settings"))
    s.settings.emplace_back(entry.key, entry.value.stringValue());
  s.printerState = number(root->get("PrinterState"), 0);
  const auto& hdd = dictionaryAt(*root, "HDD");
  s.hddAvailable = hdd.get("Available").boolValue();
  s.hddPresent = hdd.get("Present").boolValue();
  s.hasQueue = root->get("HasQueue").boolValue();
  if (const Value* battery = root->find("Battery")) {
    // A Battery entry without State is refused because the empty name fails the check, while a
    // missing Level counts as 0. Without the key, s.battery is left untouched.
    Battery b{text((*battery)["State"]), number((*battery)["Level"], 0)};
    if (!isReasonName(b.state) || b.level < 0 || b.level > 100)
      return Result<Scenario>::failure(
          "Battery needs a State of [A-Za-z0-9-] and a Level from 0 to 100");
    s.battery = std::move(b);
  }
  for (const Value& code : arrayAt(*root, "Errors")) s.errors.push_back(code.int32Value());

  const auto& timing = dictionaryAt(*root, "Timing");
  s.statusPeriodMs = number(timing.get("StatusPeriodMs"), s.statusPeriodMs);
  // Read directly because number() yields only integers and would lose a scale such as 0.5. An
  // absent key means 1.0; an explicit 0 is accepted by the check below.
  s.timeScale = timing.get("TimeScale").isNull() ? 1.0 : timing.get("TimeScale").doubleValue();
  s.wakeMs = number(timing.get("WakeMs"), 0);
  for (const auto& entry : dictionaryAt(timing, "OperationMs"))
    s.operationMs[entry.key] = entry.value.int32Value();
  for (const auto& entry : dictionaryAt(*root, "CleaningInk"))
    s.cleaningInk[entry.key] = entry.value.int32Value();
  if (s.statusPeriodMs < 10 || s.timeScale < 0)
    return Result<Scenario>::failure("Timing.StatusPeriodMs must be 10 or more, TimeScale >= 0");

  // The header may be given as binary data, copied byte for byte, or as a string.
  if (const Value* pop = root->find("PopHeader")) {
    if (const auto* data = pop->asData())
      s.popHeader.assign(data->begin(), data->end());
    else
      s.popHeader = pop->stringValue();
  }
  for (const Value& entry : arrayAt(*root, "Resources")) {
    // The last member, the content, starts empty and is filled by exactly one of the three
    // branches below.
    Resource resource{text(entry["Format"]),
                      text(entry["PaperType"]),
                      text(entry["CustomPaperType"]),
                      text(entry["ICCName"]),
                      {}};
    // File takes precedence over Data when both are given. The asDictionary test keeps find from
    // being called through a null pointer when the entry is not a dictionary.
    if (const Value* file = entry.asDictionary() ? entry.asDictionary()->find("File") : nullptr) {
      // The printer's media database lies in files beside the scenario
      // (data/sim/media/...): served byte for byte.
      const std::filesystem::path path = folder / file->stringValue();
      std::ifstream in(path, std::ios::binary);
      if (!in) return Result<Scenario>::failure("Resources: cannot read " + path.string());
      // istreambuf_iterator takes the raw characters of the stream; istream_iterator would skip
      // whitespace bytes and corrupt the content.
      resource.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (const auto* data = entry["Data"].asData()) {
      resource.data.assign(data->begin(), data->end());
    } else {
      resource.data = text(entry["Data"]);
    }
    s.resources.push_back(std::move(resource));
  }
  // Results keep their listed order under each key. An empty array or a value that is not an array
  // creates no entry, because operator[] runs only inside the inner loop.
  for (const auto& entry : dictionaryAt(*root, "Responses")) {
    if (const auto* results = entry.value.asArray())
      for (const Value& result : *results) s.responses[entry.key].push_back(result.stringValue());
  }
  if (const Value* exclusive = root->find("ExclusiveLinks"))
    s.exclusiveLinks = exclusive->boolValue();
  s.deltaPackets = root->get("DeltaPackets").boolValue();
  s.firstReadGarbage = text(root->get("FirstReadGarbage"));
  for (const Value& entry : arrayAt(*root, "Rules")) {
    // Once is true unless the key is present and false, so a rule must opt out explicitly.
    Rule rule{text(entry["When"]), {}, entry["Once"].isNull() || entry["Once"].boolValue()};
    if (const auto* lines = entry["Then"].asArray())
      for (const Value& line : *lines) rule.then.push_back(line.stringValue());
    if (rule.when.empty()) return Result<Scenario>::failure("a rule needs a When pattern");
    s.rules.push_back(std::move(rule));
  }
  if (const Value* tablePath = root->find("CommandTable")) {
    const std::filesystem::path file = folder / tablePath->stringValue();
    // The table lives in its own property list. If it is named but cannot be read or converted,
    // the whole load fails rather than continuing without it.
    auto table = platform::readPropertyListFile(file);
    if (!table) return Result<Scenario>::failure("CommandTable: " + table.message());
    auto framed = FramedCommandTable::fromValue(*table);
    if (!framed) return Result<Scenario>::failure(file.string() + ": " + framed.message());
    s.framedCommands = std::move(*framed);
  }
  return s;
}

// The parent folder of `file` becomes the base for relative paths: with "sim/a.plist", a resource
// File of "media/x.bin" is read from "sim/media/x.bin". An absolute path replaces the base, as
// std::filesystem's "/" operator defines. Errors from scenarioFromValue do not know the scenario's
// file name, so it is prefixed here.
Result<Scenario> loadScenario(const std::filesystem::path& file) {
  auto value = platform::readPropertyListFile(file);
  if (!value) return Result<Scenario>::failure(value.message());
  auto scenario = scenarioFromValue(*value, file.parent_path());
  if (!scenario) return Result<Scenario>::failure(file.string() + ": " + scenario.message());
  return scenario;
}

}  // namespace printersim
