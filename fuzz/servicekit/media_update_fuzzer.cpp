// The media update manager's text primitives and writers over any PPD text
// and any printer texts (media names, TOLM IDs, profile names, media IDs):
// no crash, no read outside the text (the sanitizers watch), no line the
// writers compose is longer than libcups's 255 bytes, and no printer text
// makes a PPD line or keyword of its own.
//
// The last checks need to tell the writers' lines from the input's: the PPD
// text is first put into the shape of a PPD (every keyword, a "*", begins a
// line, except the option keyword on an OpenUI or CloseUI line; LF line
// ends; a LF at the end), so that the writers, which insert and replace
// whole lines at keywords, never join their lines to a piece of another.
// Then every line of the result that is longer than 255 bytes must be a
// line of the input or a part of one; and every line of the result that is
// not (lines end at LF or CR, as libcups reads them) must begin with a
// keyword the writers write: a line end or a quotation mark in a printer
// text would start a line of the text's choosing.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "servicekit/mediaupdate/media_update_keys.h"

namespace {

using namespace servicekit;

// A scheduler that knows no queue: nothing reaches a real one.
class NoScheduler : public MediaUpdateScheduler {
 public:
  std::optional<std::string> ppdPath(std::string_view) override { return std::nullopt; }
  std::optional<std::string> makeAndModel(std::string_view) override { return std::nullopt; }
  std::optional<std::vector<MediaUpdateQueue>> queues() override { return std::nullopt; }
};

std::string inPPDShape(const std::string& raw) {
  std::string text;
  text.reserve(raw.size() + raw.size() / 8 + 1);
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\0') continue;
    if (c == '\r') c = '\n';
    if (c == '*' && text.size() > lineStart) {
      const std::string_view line(text.data() + lineStart, text.size() - lineStart);
      if (line != "*OpenUI " && line != "*CloseUI: ") {
        text += '\n';
        lineStart = text.size();
      }
    }
    text += c;
    if (c == '\n') lineStart = text.size();
  }
  if (text.empty() || text.back() != '\n') text += '\n';
  return text;
}

std::set<std::string_view> linesOf(const std::string& text) {
  std::set<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.insert(std::string_view(text.data() + start, end - start));
    start = end + 1;
  }
  return lines;
}

std::set<std::string> longLines(const std::string& text) {
  std::set<std::string> lines;
  for (const std::string_view line : linesOf(text))
    if (line.size() > 255) lines.emplace(line);
  return lines;
}

// An edit may leave part of a line that was already too long (a block that
// ends at a mark within that line keeps the rest of it), but it never makes a
// line too long: every long line after it lies within one from before.
void expectNoNewLongLine(const std::set<std::string>& before, const std::string& after) {
  for (const std::string& line : longLines(after)) {
    const bool withinAnOldOne = std::any_of(before.begin(), before.end(), [&](const auto& old) {
      return old.find(line) != std::string::npos;
    });
    if (!withinAnOldOne) std::abort();
  }
}

// The main keywords the writers begin their lines with (a language code,
// here "en" or "fr", and a dot before the localized ones), and the lines
// the harness hands them.
bool isWritersKeyword(std::string_view keyword) {
  static const std::set<std::string, std::less<>> kKeywords = {
      "KLVQProfileID", "cupsICCProfile", "KLVQMediaType", "KLVQMediaTypeTOLM",
      "KLVQMediaTypeTOLM2", "KLVQMediaUpdateID", "KLVQPrinterPOPDBTime", "UIConstraints",
      "APPrinterPreset", "OpenUI", "CloseUI", "End", "A", "KLVQMDX000000000100", "KLVQPOP00",
      "DefaultKLVQMediaType", "DefaultResolution", "DefaultKLVQPrintMode2",
      "DefaultKLVQPrintQuality", "DefaultKLVQPQualitySlider", "DefaultKLVQProfileID"};
  for (std::string_view language : {"en.", "fr."})
    if (keyword.starts_with(language)) keyword.remove_prefix(language.size());
  return kKeywords.contains(keyword);
}

// Every line of `after` that is not within a line of `before` begins with a
// keyword of the writers.
void expectNoLineOfAPrinterText(const std::string& before, const std::set<std::string_view>& old,
                                const std::string& after) {
  std::size_t start = 0;
  while (start < after.size()) {
    std::size_t end = after.find_first_of("\r\n", start);
    if (end == std::string::npos) end = after.size();
    const std::string_view line(after.data() + start, end - start);
    start = end + 1;
    if (line.empty() || old.contains(line) || before.find(line) != std::string::npos) continue;
    if (line.front() != '*') std::abort();
    const std::string_view keyword = line.substr(1, line.find_first_of(" :/", 1) - 1);
    if (!isWritersKeyword(keyword)) std::abort();
  }
}

platform::Value mediaEntry(const std::string& tolmID, std::uint32_t id32, std::uint16_t id16,
                           bool fetched, const std::string& profile) {
  platform::Dictionary entry;
  entry.set(kMediaUpdateTOLMID, tolmID);
  entry.set(kMediaUpdateMediaID32, id32);
  entry.set(kMediaUpdateMediaID16, id16);
  if (fetched) {
    entry.set(kMediaUpdateOrder, kMediaUpdateOrderAdd);
    entry.set(kMediaUpdateICCDictionary, platform::Dictionary{{profile, platform::Data{1}}});
  }
  return entry;
}

platform::Value nameEntry(std::uint32_t id32, std::uint16_t id16, const std::string& name) {
  platform::Dictionary entry;
  entry.set(kResultInfoMediaID32, id32);
  entry.set(kResultInfoMediaID16, id16);
  entry.set(kResultInfoMediaName, name);
  entry.set(kResultInfoOpenUIMediaName, name);
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every folder of the suite below a root that is never created.
  ::setenv("KELVO_ROOT", "/nonexistent/servicekit-fuzz", 1);
  setMediaUpdateScheduler(std::make_shared<NoScheduler>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string ppd = inPPDShape(input.ConsumeRandomLengthString(64 * 1024));
  const std::string name = input.ConsumeRandomLengthString(400);
  const std::string tolmID = input.ConsumeRandomLengthString(100);
  const std::string profile = input.ConsumeRandomLengthString(300);
  // A key begins with "*", as every key of the editors does: a key found in
  // the middle of a line would make the primitives join lines themselves.
  std::string key = input.ConsumeRandomLengthString(40);
  if (key.empty() || key.front() != '*') key.insert(0, "*");
  const auto id32 = input.ConsumeIntegral<std::uint32_t>();
  const auto id16 = input.ConsumeIntegral<std::uint16_t>();
  const std::set<std::string> before = longLines(ppd);
  const std::set<std::string_view> oldLines = linesOf(ppd);

  const auto manager = ZEPMediaUpdateManager::initWithQueName("fuzz", 611);
  manager->setZep_ppdSupportLangDic(platform::Dictionary{{"English", "en"}, {"French", "fr"}});

  // Reading.
  manager->zepFindLineArrayWithPPDString(&ppd, key);
  manager->zepFindRangeWithKeyWords(key, &ppd);
  manager->zepFindLineRangeWithString(&ppd, id16 % (ppd.size() + 1), {id32 % (ppd.size() + 1), id16});
  manager->zepStringValueWithPPDString(&ppd, key);
  manager->zepDefaultValueWithPPDKey(key, &ppd);
  manager->zepMediaID16WithMediaID32(id32, &ppd);
  manager->zepICCPathDictionaryWithPPDString(&ppd);
  manager->zepMediaNameWithPPDString(&ppd, "French", id32, false);
  const auto order = manager->iccOrderArrayWithPPDString(&ppd);

  // Each writer on its own copy of the text.
  const platform::Array media = {mediaEntry(tolmID, id32, id16, true, profile),
                                 mediaEntry("custom-media-type-kelvo-x", 0, 0, false, profile)};
  const platform::Array names = {nameEntry(id32, id16, name), nameEntry(0, 0, profile)};
  const platform::Dictionary nameDictionary{{"English", names}, {"French", names}};
  const std::vector<std::string> profiles = {"KelvoVQPrinterProfile2005.icc", profile, name};
  const std::vector<std::string> blocks = {"*KLVQMDX000000000100: \"\"\n"};
  const std::string constraints = "\n*UIConstraints: *PageSize A4 *KLVQMediaType " +
                                  std::to_string(id32) + "\n\n";
  std::string choices = ppd.substr(0, std::min<std::size_t>(ppd.size(), 512));
  std::uint32_t chosen = 0;
  const auto run = [&](auto&& write) {
    std::string text = ppd;
    write(&text);
    expectNoNewLongLine(before, text);
    expectNoLineOfAPrinterText(ppd, oldLines, text);
  };
  run([&](std::string* t) { manager->zepReplaceLinesWithkeyWords(key, "\"\"", "*A: 1\n", t); });
  run([&](std::string* t) { manager->zepAddLinesWithKeyWords(key, PrevKey{"*KLVQMDX"}, "*A: 1\n", t); });
  run([&](std::string* t) { manager->zepAddLinesWithKeyWords(key, NextKey{"*KLVQPOP"}, "*A: 1\n", t); });
  run([&](std::string* t) {
    manager->storeIntegerValueWithPPDString(t, "*KLVQMediaUpdateID", PrevKey{"*PPD-Adobe"}, id16);
  });
  run([&](std::string* t) { manager->zepWriteBase64String("*KLVQPOP00: \"\"\n", t, "*KLVQPOP"); });
  run([&](std::string* t) { manager->writeMDX64WithMDX64Array(&blocks, t); });
  run([&](std::string* t) { manager->writeRelationBetweenHashAndTolmIDWithMediaArray(&media, t); });
  run([&](std::string* t) { manager->writeMDNWithMDNDic(&nameDictionary, t, true, nullptr, nullptr); });
  run([&](std::string* t) { manager->writeICCWithICCArray(&profiles, &media, t, nullptr, nullptr); });
  run([&](std::string* t) { manager->writeUIConstraintsWithUIConstString(constraints, t, nullptr, nullptr); });
  run([&](std::string* t) { manager->zepEditDefaultKLVQMediaTypeWithSupportMediaStrings(&choices, t, &chosen); });
  run([&](std::string* t) { manager->zepEditDefaultResolutionWithDefaultResolution(static_cast<std::int16_t>(id16), t); });
  run([&](std::string* t) { manager->zepEditDefaultKLVQPrintMode2WithDefaultQuality(id16 % 4, t); });
  run([&](std::string* t) { manager->zepWritePresetWithPresetDic(nullptr, t); });
  run([&](std::string* t) { manager->zepWriteGeneralPresetWithPresetDic(nullptr, t); });
  if (order) {
    run([&](std::string* t) { manager->zepCorrectICCStringWithICCOrderArray(&*order, t); });
  }
  platform::Array remaining;
  platform::Dictionary kept;
  kept.set(kMediaUpdateMediaID32, id32);
  remaining.emplace_back(std::move(kept));
  run([&](std::string* t) { manager->zepCorrectLocalizedMediaWithExistsMediaArray(&remaining, t, true); });
  return 0;
}
