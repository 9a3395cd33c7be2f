// The job-settings dump of the preview program.
#include "proofsheet/job_settings/job_settings_dump.h"

#include <sstream>

#include "platform/ui/dump.h"

namespace proofsheet {

using platform::Dictionary;
using platform::Value;

namespace {

// A missing text becomes a null value, which writeText prints as "(none)", so it can be told from
// a text that is present but empty.
Value textValue(const Text& text) { return text ? Value(*text) : Value(); }

// Stores the lower corner with the size, not two corners.
Value rectValue(const platform::PdfRect& rect) {
  return Value(Dictionary{{"x", Value(rect.minX())},
                          {"y", Value(rect.minY())},
                          {"width", Value(rect.width())},
                          {"height", Value(rect.height())}});
}

Value marginsValue(const PMRect& margins) {
  return Value(Dictionary{{"top", Value(margins.top)},
                          {"left", Value(margins.left)},
                          {"bottom", Value(margins.bottom)},
                          {"right", Value(margins.right)}});
}

// Prints one dictionary level, two spaces of indent per depth, and calls itself for nested
// dictionaries. The value must be a dictionary, as asDictionary is dereferenced unchecked; the
// first call passes the dump's own dictionary and the recursion tests isDictionary before it
// descends.
void writeText(std::ostringstream& out, const Value& value, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  for (const auto& key : value.asDictionary()->keys()) {
    const Value& entry = (*value.asDictionary()).get(key);
    if (entry.isDictionary()) {
      out << indent << key << ":\n";
      writeText(out, entry, depth + 1);
    } else if (entry.isNull()) {
      out << indent << key << ": (none)\n";
    } else if (entry.isArray()) {
      out << indent << key << ":";
      // Items share the key's line, each after a blank; an empty array leaves just the key and its
      // colon.
      for (const auto& item : *entry.asArray()) out << ' ' << item.stringValue();
      out << '\n';
    } else {
      out << indent << key << ": " << entry.stringValue() << '\n';
    }
  }
}

}  // namespace

// Sets the raw print settings beside what the getters make of the job, so a wrong reading can be
// traced to the setting behind it. Both output forms of dumpJobSettings are made from this one
// value, so an entry added here shows up in each.
Value jobSettingsDumpValue(const ZEPPVCupsOption& settings, std::string_view jobName) {
  Dictionary printSettings;
  for (const auto& key : settings.printSettings().values().keys()) {
    const Value& value = settings.printSettings().values().get(key);
    // The profile dictionary stays a dictionary; everything else is text.
    printSettings.set(key, value.isDictionary() ? value : Value(value.stringValue()));
  }
  platform::Array rolls;
  for (const auto& roll : settings.getRollPapers()) rolls.push_back(Value(roll));
  // Optional texts go through textValue and stay null when missing, while numbers and switches
  // keep their own type. rolls is moved from here, so it must be filled before this point and not
  // used after it.
  Dictionary read{
      {"printer", textValue(settings.printerID())},
      {"printerDescription", Value(settings.readPrinterDescription())},
      {"accessor", Value(settings.hasAccessor())},
      {"orientation", Value(settings.orientation())},
      {"media", textValue(settings.mediaName())},
      {"mediaType", textValue(settings.getMediaType())},
      {"mediaSupply", textValue(settings.mediaSupply())},
      {"marginType", textValue(settings.getNoMarginPrint())},
      {"outputType", textValue(settings.getCut())},
      {"rollPaperWidth", textValue(settings.getRollPaperWidth())},
      {"customRollWidth", textValue(settings.customRollWidth())},
      {"rollChoices", Value(std::move(rolls))},
      {"fitRollPaperWidth", textValue(settings.getRollFit())},
      {"mappingType", textValue(settings.mappingType())},
      {"documentPaperSize", textValue(settings.documentPaperSizeId())},
      {"rotate", Value(settings.getRotate())},
      {"colorMatching", textValue(settings.getColorSync())},
      {"grayScale", textValue(settings.getMonochrome())},
      {"profilePath", textValue(settings.getProfilePath())},
      {"resolution", textValue(settings.resolution())},
      {"copies", textValue(settings.copies())},
      {"scalingFactor", textValue(settings.getScalingFactor())},
      {"safetyMargin", textValue(settings.getAdvacedMargin())},
      {"fluorescentSpotColours", Value(settings.isFluorescenceSpotColor())},
  };
  // Rectangles and margins are kept apart from the texts above; being nested dictionaries, they
  // print as indented blocks of their own in the text form.
  Dictionary geometry{
      {"printingRect", rectValue(settings.printingRect())},
      {"documentPaperRect", rectValue(settings.documentPaperRect())},
      {"documentPageRect", rectValue(settings.documentPageRect())},
      {"hardwareMargins", marginsValue(settings.hwMarginSize())},
      {"cutPaperMargins", marginsValue(settings.cutPaperMargins())},
  };
  return Value(Dictionary{{"name", Value(std::string(jobName))},
                          {"printSettings", Value(std::move(printSettings))},
                          {"read", Value(std::move(read))},
                          {"geometry", Value(std::move(geometry))}});
}

// The JSON form gets its closing newline here; in the text form writeText already ends each line,
// so nothing is added.
std::string dumpJobSettings(const ZEPPVCupsOption& settings, std::string_view jobName, bool json) {
  const Value value = jobSettingsDumpValue(settings, jobName);
  if (json) return platform::ui::toJSON(value) + "\n";
  std::ostringstream out;
  // Starts at depth 0, so the four top entries stand at the margin, a setting is indented by two
  // spaces and a rectangle's x by four.
  writeText(out, value, 0);
  return out.str();
}

}  // namespace proofsheet
