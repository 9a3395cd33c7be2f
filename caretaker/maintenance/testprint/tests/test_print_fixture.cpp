/*
 * Supplies the test-print tests with a maintenance object that records requests as text lines, and
 * with model, text and layout data built in memory. The text tree is made by wrapping keys in
 * localisation entries and hanging them at paths under one root dictionary, which is then given to
 * the localisation object. Keys are largely spelled from their own path, so a key that comes back
 * tells which entry was looked up. Printer information and texts both use model 611. A small TIFF
 * writer adds picture bytes of a chosen size.
 */
#include "test_print_fixture.h"

#include <cstring>

#include "caretaker/VQUtilityPrinterModel.h"
#include "test_bundle.h"

namespace testprinttest {

using platform::Dictionary;
using platform::Value;

// Leaves out the lines that begin with "title" and keeps the rest in the order they were logged.
// The full record stays in requests.
std::vector<std::string> RecordingMaintenance::sent() const {
  std::vector<std::string> out;
  for (const std::string& r : requests)
    if (r.rfind("title", 0) != 0) out.push_back(r);
  return out;
}

// A null value gives no text, which log() and the dictionary branch write as "-". Numbers go
// through intValue(), so 32 becomes "32".
RecordingMaintenance::Text RecordingMaintenance::valueText(const Value& value) {
  if (value.isNull()) return std::nullopt;
  if (value.isString()) return *value.asString();
  if (value.isNumber()) return std::to_string(value.intValue());
  // A dictionary as "{key=value,...}" in its order.
  if (const Dictionary* d = value.asDictionary()) {
    // The brace alone has size 1, so a comma goes in from the second key on. Nested dictionaries
    // recurse: a=1 with a null b gives "{a=1,b=-}".
    std::string out = "{";
    for (const std::string& key : d->keys())
      out += (out.size() > 1 ? "," : "") + key + "=" + valueText(d->get(key)).value_or("-");
    return out + "}";
  }
  return std::string("(value)");
}

// Writes the name and then the arguments, separated by spaces. A name "x" with "a" and an absent
// argument gives "x a -", so an absent argument keeps its place in the line.
void RecordingMaintenance::log(const char* name, std::vector<Text> args) {
  std::string line = name;
  for (const Text& a : args) line += " " + a.value_or("-");
  requests.push_back(line);
}

Dictionary entry(const std::string& key) {
  return Dictionary{{"LocalizeKey", Dictionary{{"DEFAULT", key}}}};
}

// Same shape as entry(), but DEFAULT holds a dictionary from a name, such as a feeder, to that
// name's key.
Dictionary dictionaryEntry(const Dictionary& keys) {
  return Dictionary{{"LocalizeKey", Dictionary{{"DEFAULT", keys}}}};
}

namespace {

// Puts value at the path, making the dictionaries on the way.
void put(Dictionary& root, std::initializer_list<std::string> path, Value value) {
  // The path needs at least one step, since its last one is taken as the key to set.
  Dictionary* at = &root;
  auto last = path.end() - 1;
  for (auto step = path.begin(); step != last; ++step) {
    Value* next = at->find(*step);
    // A step that is missing or holds something other than a dictionary is replaced by an empty
    // one, which drops the old value. The step is then looked up again, because next is null or
    // refers to what was replaced.
    if (next == nullptr || next->asDictionary() == nullptr) {
      at->set(*step, Dictionary{});
      next = at->find(*step);
    }
    at = next->asDictionary();
  }
  at->set(*last, std::move(value));
}

// An entry whose text is its own path; a button's title is its last key
// alone, short as real titles are.
void text(Dictionary& root, std::initializer_list<std::string> path) {
  // GuideMsg under ZEPUtilityNozzleCheck and SelectMediaSheet gets
  // "ZEPUtilityNozzleCheck/SelectMediaSheet/GuideMsg", while GuideBtnOK in the same place gets
  // just "GuideBtnOK". Button titles therefore do not tell which sheet they belong to.
  std::string key;
  for (const std::string& step : path) key += (key.empty() ? "" : "/") + step;
  const std::string& last = *(path.end() - 1);
  if (last.rfind("GuideBtn", 0) == 0) key = last;
  put(root, path, entry(key));
}

}  // namespace

std::shared_ptr<caretaker::VQPrinterInformation> printerInformation(
    const Dictionary& testPrint, bool simplex, bool commandFilter, std::int64_t featureLevel,
    bool remote, std::optional<std::string> ppdPath, std::optional<std::string> deviceURI) {
  caretaker::VQUtilityPrinterModel model;
  model.zep_modelNumber = 611;
  model.zep_isSimplex = simplex;
  model.zep_isRemote = remote;
  model.zep_ppdFilePath = std::move(ppdPath);
  model.zep_printerURI = std::move(deviceURI);
  // Without commandFilter the control type keeps the record's default.
  if (commandFilter)
    model.zep_controlType = std::string(caretaker::kPrinterControlTypeCommandFilter);
  auto info = std::make_shared<caretaker::VQPrinterInformation>(model);
  // The lists come from the caller's testPrint dictionary, so a test decides what the model
  // supports. ID repeats the model number set above.
  info->setInformation(Dictionary{
      {"ID", 611},
      {caretaker::VQPrinterInformation::kFeatureLevelKey, featureLevel},
      {"ZEPUtilityHelp",
       Dictionary{{"InitialCheckAnchor", "INITIAL"}, {"InitialCheckNozzleAnchor", "NOZZLE"}}},
      {"TestPrint", testPrint}});
  return info;
}

std::shared_ptr<caretaker::VQUtilityLocalizeTestPrint> testPrintTexts() {
  Dictionary root;
  for (const char* f : {"ZEPUtilityNozzleCheck", "ZEPUtilityHeadAlignment", "ZEPUtilityInkQuality",
                        "ZEPUtilityFeedAdjustment"}) {
    for (const char* k : {"Title", "Text", "GuideMsg", "GuideBtnOK", "GuideBtnCancel"})
      text(root, {f, k});
    for (const char* k : {"GuideMsg", "GuideExtra", "GuideBtnOK", "GuideBtnCancel", "Label"})
      text(root, {f, "SelectMediaSheet", k});
    // Label is already an entry from the loop above, so these three are added beside its
    // LocalizeKey. The order matters: setting Label afterwards would replace the whole dictionary
    // and lose them.
    for (const char* k : {"MediaType", "MediaSize", "MediaWidth"})
      text(root, {f, "SelectMediaSheet", "Label", k});
    text(root, {f, "SelectMediaSheet", "Value", "Unknown"});
    for (const char* k : {"NoMedia", "Remote", "Unknown"})
      text(root, {f, "SelectMediaSheet", "AlertMessage", k});
  }
  const std::string n = "ZEPUtilityNozzleCheck";
  for (const char* k : {"GuideMsg", "GuideBtnOK", "GuideBtnCancel", "GuideBtnInitialCheck"}) {
    text(root, {n, "ZEPUtilityNozzleCheckGuidance", k});
    text(root, {n, "ZEPUtilityCheckNozzleCheckPattern", k});
  }
  put(root, {n, "ZEPUtilityNozzleCheckGuidance", "GuideExtra"},
      dictionaryEntry(
          Dictionary{{"ZEPUtilityFeeder_General", "extra/General"}, {"Rear", "extra/Rear"}}));
  // Gives keys such as "pattern2/Photo", which name both the pattern number and the variant.
  for (const char* number : {"1", "2", "3"})
    put(root, {n, "ZEPUtilityCheckNozzleCheckPattern", "GuideExtra", number},
        dictionaryEntry(Dictionary{{"Normal", std::string("pattern") + number + "/Normal"},
                                   {"Photo", std::string("pattern") + number + "/Photo"}}));
  text(root, {n, "SelectFeederSheet", "GuideExtra"});
  put(root, {n, "SelectFeederSheet", "Radio"},
      dictionaryEntry(Dictionary{{"Rear", "radio/Rear"}, {"Cassette", "radio/Cassette"}}));
  for (const char* k : {"GuideMsg", "GuideBtnOK", "GuideBtnCancel", "Title"})
    text(root, {n, "SelectInkCartridgeSheet", k});
  put(root, {n, "SelectInkCartridgeSheet", "Radio"},
      dictionaryEntry(Dictionary{{"Black", "radio/Black"}, {"Colour", "radio/Colour"}}));
  auto texts = std::make_shared<caretaker::VQUtilityLocalizeTestPrint>(611);
  texts->setInformation(root);
  return texts;
}

std::shared_ptr<caretaker::VQUtilityTestPrintInformation> testPrintLayout() {
  // Four places going down in steps of 80, one for each function that testPrintTexts() covers. A
  // start of 300 gives 300, 220, 140 and 60.
  auto rects = [](double y) {
    return platform::Array{
        Dictionary{{"Origin", "20," + std::to_string(y)}, {"Size", "64,64"}},
        Dictionary{{"Origin", "20," + std::to_string(y - 80)}, {"Size", "64,64"}},
        Dictionary{{"Origin", "20," + std::to_string(y - 160)}, {"Size", "64,64"}},
        Dictionary{{"Origin", "20," + std::to_string(y - 240)}, {"Size", "64,64"}}};
  };
  auto layout = std::make_shared<caretaker::VQUtilityTestPrintInformation>();
  layout->setInformation(
      Dictionary{{"Button", rects(300)}, {"Title", rects(340)}, {"Text", rects(320)}});
  return layout;
}

std::string tiffOfSize(int width, int height) {
  // Little-endian baseline TIFF: header, one strip of 8-bit grey pixels,
  // then the directory.
  std::string out("II*\0", 4);
  auto u16 = [&out](unsigned v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
  };
  auto u32 = [&](unsigned v) {
    u16(v & 0xffff);
    u16(v >> 16);
  };
  const unsigned pixels = static_cast<unsigned>(width * height);
  // The directory must start at an even offset, so an odd pixel count gets one padding byte. For 3
  // by 3 that is 8 + 9 + 1 = 18.
  const unsigned directory = 8 + pixels + (pixels % 2);
  u32(directory);
  out.append(pixels, static_cast<char>(0xc0));
  if (pixels % 2) out.push_back('\0');
  struct Tag {
    unsigned tag, type, count, value;
  };
  // TIFF wants the tags in ascending order. The strip offset, tag 273, is 8 because the pixels
  // follow the header directly.
  const Tag tags[] = {{256, 4, 1, static_cast<unsigned>(width)},
                      {257, 4, 1, static_cast<unsigned>(height)},
                      {258, 3, 1, 8},
                      {259, 3, 1, 1},
                      {262, 3, 1, 1},
                      {273, 4, 1, 8},
                      {277, 3, 1, 1},
                      {278, 4, 1, static_cast<unsigned>(height)},
                      {279, 4, 1, pixels}};
  u16(sizeof tags / sizeof tags[0]);
  for (const Tag& t : tags) {
    u16(t.tag);
    u16(t.type);
    u32(t.count);
    // A type 3 value is 16 bits wide and sits at the front of the four-byte field, with zeros
    // filling the rest.
    if (t.type == 3) {
      u16(t.value);
      u16(0);
    } else {
      u32(t.value);
    }
  }
  // A next-directory offset of zero ends the file after this one picture.
  u32(0);
  return out;
}

// A derived fixture with its own SetUp has to call this one to keep reading the installed bundle.
void MainWindowTest::SetUp() { caretakertest::useInstalledBundle(); }

}  // namespace testprinttest
