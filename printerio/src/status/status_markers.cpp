// The ink marker attributes (marker-colors, -levels, -names, -types and
// -low-levels) as ATTR: lines.
#include "printerio/TQKStatusNotification.h"
#include "status/status_lines.h"

namespace printerio {
namespace {

// Builds five marker lists in step, with one position per ink followed by one per waste ink, and
// sends each list as its own attribute line. NotifyAttributeInk stops early when the inks equal
// those last sent. Otherwise AppendEntry opens a new position with separate() and adds what the
// entry holds; a value that is absent or refused leaves its position empty, so the same position
// means the same supply throughout.
struct MarkerTexts {
  std::string colors = "marker-colors=";
  std::string levels = "marker-levels=";
  std::string names = "marker-names=";
  std::string types = "marker-types=";
  std::string lowLevels = "marker-low-levels=";
  bool lowLevelsComplete = true;
  bool first = true;

  void separate() {
    if (first) {
      first = false;
      return;
    }
    // The comma goes into all the lists, even where the entry then adds no text: levels 50, absent
    // and 70 read 50,,70.
    for (std::string* text : {&colors, &levels, &names, &types, &lowLevels}) *text += ',';
  }
};

// A colour or level may hold only what a reason field may: a comma or a quote
// would shift or merge the scheduler's values. Anything else stays empty.
void AppendPlain(std::string& text, const std::string& value) {
  if (status::IsReasonFieldValue(value)) text += value;
}

void AppendEntry(MarkerTexts& texts, const platform::Value& entry, const char* rgbKey,
                 const platform::Value& level, const char* modelKey, const char* type,
                 const platform::Value* lowLevel) {
  texts.separate();
  if (const auto* colors = entry[rgbKey].asArray()) {
    for (const auto& color : *colors) {
      const std::string text = color.stringValue();
      // Several colours of one entry form a single value without a comma: 00FFFF and FF00FF become
      // #00FFFF#FF00FF.
      if (status::IsReasonFieldValue(text)) texts.colors += "#" + text;
    }
  }
  if (!level.isNull()) AppendPlain(texts.levels, level.stringValue());
  if (const auto& model = entry[modelKey]; !model.isNull())
    texts.names += status::QuotedMarkerName(model.stringValue());
  texts.types += type;
  if (lowLevel) {
    if (lowLevel->isNull())
      texts.lowLevelsComplete = false;
    else
      AppendPlain(texts.lowLevels, lowLevel->stringValue());
  } else {
    texts.lowLevels += '0';
  }
}

}  // namespace

int TQKStatusNotification::NotifyAttributeInk(const platform::Value& inks,
                                              const platform::Value& wasteInks) {
  if (inks == lastInksForAttributes_) return 0;
  MarkerTexts texts;
  if (const auto* array = inks.asArray()) {
    for (const auto& ink : *array)
      AppendEntry(texts, ink, kStatuskitInkInfoRGB, ink[kStatuskitInkInfoLevel],
                  kStatuskitInkInfoModel, "ink", &ink[kStatuskitInkInfoLowerThreshold]);
  }
  if (const auto* array = wasteInks.asArray()) {
    for (const auto& waste : *array) {
      const auto& level = waste[kStatuskitWasteInkInfoLevel];
      // A null level is passed on as null, so its position stays empty instead of showing a
      // number.
      AppendEntry(texts, waste, kStatuskitWasteInkInfoRGB,
                  level.isNull() ? level : platform::Value(level.intValue()),
                  kStatuskitWasteInkInfoModel, "waste-ink", nullptr);
    }
  }
  NotifyPrinterAttribute(texts.colors);
  NotifyPrinterAttribute(texts.levels);
  NotifyPrinterAttribute(texts.names);
  NotifyPrinterAttribute(texts.types);
  // One ink without a lower threshold withholds this whole list; waste inks add 0 and do not
  // affect that.
  if (texts.lowLevelsComplete) NotifyPrinterAttribute(texts.lowLevels);
  lastInksForAttributes_ = inks;
  return 1;
}

}  // namespace printerio
