// The manager object, how a queue's PPD is found and read, and the language
// tables every localized edit uses.
#include <cups/file.h>

#include <filesystem>
#include <mutex>

#include "accessors/common_accessor_factory.h"
#include "accessors/media_name_accessor_factory.h"
#include "accessors/pop_header_accessor_factory.h"
#include "platform/printing/printers.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

// Larger than any PPD of the suite's queues, data blocks included.
constexpr std::size_t kMaxPPDBytes = 64 * 1024 * 1024;

// The scheduler libcups talks to, asked afresh on every call.
class PlatformScheduler : public MediaUpdateScheduler {
 public:
  // A failed platform call becomes none in each of these three methods, so callers see one kind of
  // failure and no platform status.
  std::optional<std::string> ppdPath(std::string_view queue) override {
    auto path = platform::copyPrinterPPDPath(queue);
    if (!path.ok()) return std::nullopt;
    return path->string();
  }
  std::optional<std::string> makeAndModel(std::string_view queue) override {
    auto printer = platform::lookupPrinter(queue);
    if (!printer.ok()) return std::nullopt;
    return printer->makeAndModel;
  }
  std::optional<std::vector<MediaUpdateQueue>> queues() override {
    auto printers = platform::copyPrinterList();
    if (!printers.ok()) return std::nullopt;
    std::vector<MediaUpdateQueue> list;
    for (const platform::PrinterDescription& printer : *printers)
      list.push_back({printer.id, printer.makeAndModel});
    // An empty list means that there are no printers, while none means that they could not be
    // listed.
    return list;
  }
};

// The lock guards the pointer only, not the calls made through it; a scheduler shared between
// threads has to cope with concurrent calls itself.
struct SchedulerSlot {
  std::mutex lock;
  std::shared_ptr<MediaUpdateScheduler> scheduler = std::make_shared<PlatformScheduler>();
};

// The slot is a function-local static, so it is built on first use, by one thread only, and does
// not depend on the order in which other globals are set up.
SchedulerSlot& schedulerSlot() {
  static SchedulerSlot slot;
  return slot;
}

// The language table: PPD language name -> language code, in table order.
struct LanguageRow {
  const char* name;
  const char* code;
};
// The name is the key of the language dictionary, and the code is what stands in localized keys
// and in the PPD's language list. The two can differ: "nb" goes with the code "no".
constexpr LanguageRow kLanguages[] = {
    {"English", "en"}, {"Japanese", "ja"}, {"Dutch", "nl"}, {"French", "fr"}, {"German", "de"},
    {"Italian", "it"}, {"Spanish", "es"},  {"zh_CN", "zh_CN"}, {"pl", "pl"},  {"ru", "ru"},
    {"pt", "pt"},      {"zh_TW", "zh_TW"}, {"ko", "ko"},       {"da", "da"},  {"nb", "no"},
    {"sv", "sv"},      {"fi", "fi"},       {"cs", "cs"},       {"ar", "ar"},  {"tr", "tr"},
    {"th", "th"},
};

}  // namespace

// Hands out a shared owner, so a caller in the middle of a call keeps its scheduler alive when
// another thread replaces it.
std::shared_ptr<MediaUpdateScheduler> mediaUpdateScheduler() {
  SchedulerSlot& slot = schedulerSlot();
  std::lock_guard lock(slot.lock);
  return slot.scheduler;
}

// Replaces the scheduler for the whole process; a null pointer brings back the platform one, so
// the slot is not left empty.
void setMediaUpdateScheduler(std::shared_ptr<MediaUpdateScheduler> scheduler) {
  SchedulerSlot& slot = schedulerSlot();
  std::lock_guard lock(slot.lock);
  slot.scheduler = scheduler ? std::move(scheduler) : std::make_shared<PlatformScheduler>();
}

// Wraps the accessor factories in callables that the manager stores, so its methods reach
// accessors through makers_ instead of calling the factories themselves.
MediaUpdateAccessorMakers MediaUpdateAccessorMakers::factories() {
  MediaUpdateAccessorMakers makers;
  makers.capabilityForFiles = [](std::int16_t modelID, const char** files, unsigned long count) {
    return CommonAccessorFactory::newInstance(modelID, files, count);
  };
  makers.capabilityForPPD = [](std::int16_t modelID, ppd_file_t* ppd) {
    return CommonAccessorFactory::newInstance(modelID, ppd);
  };
  makers.headerForFiles = [](const char** files, unsigned long count,
                             std::optional<std::int16_t> modelID) {
    // The model ID is optional here: without one, the factory overload that takes only the files
    // is used, as when the POP time line is written.
    return modelID ? POPHeaderAccessorFactory::POPHeaderAccessorInstance(files, count, *modelID)
                   : POPHeaderAccessorFactory::POPHeaderAccessorInstance(files, count);
  };
  makers.headerForPPD = [](ppd_file_t* ppd) {
    return POPHeaderAccessorFactory::POPHeaderAccessorInstance(ppd);
  };
  makers.mediaNamesForFiles = [](const char** files, unsigned long count, std::int16_t modelID) {
    return MediaNameAccessorFactory::MediaNameAccessorInstance(files, count, modelID);
  };
  return makers;
}

// ---------------------------------------------------------------------------

ZEPMediaUpdateManager::ZEPMediaUpdateManager(std::optional<std::string> queName,
                                             std::int16_t modelID)
    : queName_(std::move(queName)),
      modelID_(modelID),
      makers_(MediaUpdateAccessorMakers::factories()) {}

ZEPMediaUpdateManager::~ZEPMediaUpdateManager() = default;

// The queue name is copied, so the caller's view need not outlive the call, and a missing name
// stays missing instead of turning into an empty one.
std::shared_ptr<ZEPMediaUpdateManager> ZEPMediaUpdateManager::initWithQueName(
    std::optional<std::string_view> queName, std::int16_t modelID,
    std::optional<std::string_view> /*ppdPath: always derived from the queue name*/) {
  std::optional<std::string> copy;
  if (queName) copy.emplace(*queName);
  return std::shared_ptr<ZEPMediaUpdateManager>(
      new ZEPMediaUpdateManager(std::move(copy), modelID));
}

// Returns a copy made under the lock; a reference could change under the reader when another
// thread sets the name.
std::optional<std::string> ZEPMediaUpdateManager::zep_queName() const {
  std::lock_guard lock(propertyLock_);
  return queName_;
}

void ZEPMediaUpdateManager::setZep_queName(std::optional<std::string_view> queName) {
  std::lock_guard lock(propertyLock_);
  if (queName)
    queName_.emplace(*queName);
  else
    queName_.reset();
}

std::optional<platform::Dictionary> ZEPMediaUpdateManager::zep_ppdSupportLangDic() const {
  std::lock_guard lock(propertyLock_);
  return supportLangDic_;
}

// A dictionary set here is what supportPPDLocalizeDictionary then answers, without reading the
// PPD. Setting none drops the stored one, so the next call works it out again.
void ZEPMediaUpdateManager::setZep_ppdSupportLangDic(
    std::optional<platform::Dictionary> dictionary) {
  std::lock_guard lock(propertyLock_);
  supportLangDic_ = std::move(dictionary);
}

// ---------------------------------------------------------------------------
// Finding and reading the PPD.

std::optional<std::string> ZEPMediaUpdateManager::ppdResolveLinkPathWithQueName(Key queName) {
  // The name is checked before it reaches the scheduler, so a missing or malformed queue name ends
  // here.
  if (!queName || !platform::isValidPrinterID(*queName)) return std::nullopt;
  auto path = mediaUpdateScheduler()->ppdPath(*queName);
  if (!path) return std::nullopt;
  std::error_code error;
  // canonical, unlike weakly_canonical, needs the file to exist, so a path the scheduler names but
  // the disk lacks gives none.
  const auto resolved = std::filesystem::canonical(*path, error);
  if (error) return std::nullopt;
  return resolved.string();
}

std::optional<std::string> ZEPMediaUpdateManager::zepPPDResolveLinkPathWithQueName(
    Key queName) const {
  return ppdResolveLinkPathWithQueName(queName);
}

// Reads the whole PPD into memory. Failure to open, a read error, an oversized file and an empty
// one all give none, so a returned buffer has at least one byte.
std::optional<platform::Data> ZEPMediaUpdateManager::zepPPDDataWithQueName(Key queName) {
  const auto path = ppdResolveLinkPathWithQueName(queName);
  if (!path) return std::nullopt;
  // libcups's file layer reads a gzip-compressed PPD as its plain text.
  cups_file_t* file = cupsFileOpen(path->c_str(), "r");
  if (file == nullptr) return std::nullopt;
  platform::Data bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = cupsFileRead(file, chunk, sizeof chunk);
    // libcups answers -1 at the end of the file as well as on an error.
    if (got <= 0 && cupsFileEOF(file)) break;
    // A read without data that is not the end of the file is an error. The size is tested before
    // the chunk is added and counts unpacked bytes, so a small compressed file that unpacks to
    // more than 64 MiB is refused as well.
    if (got <= 0 || bytes.size() + static_cast<std::size_t>(got) > kMaxPPDBytes) {
      cupsFileClose(file);
      return std::nullopt;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  cupsFileClose(file);
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

std::optional<std::string> ZEPMediaUpdateManager::zepPPDStringWithQueName(Key queName) {
  auto bytes = zepPPDDataWithQueName(queName);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  // The text edits work on UTF-8, so a PPD in another encoding is not handed on.
  if (!text::isUTF8(text)) return std::nullopt;
  return text;
}

std::optional<std::string> ZEPMediaUpdateManager::ppdString() const {
  // The file is read anew on each call, so code that needs the text several times should hold on
  // to it. The temporary queue name lives until the call returns, long enough for the key made
  // from it.
  return zepPPDStringWithQueName(zep_queName());
}

platform::ppd::File ZEPMediaUpdateManager::openQueuePPD() const {
  // The path stays in a local because open receives a pointer into it; without a path that pointer
  // is null.
  const auto path = zepPPDResolveLinkPathWithQueName(zep_queName());
  return platform::ppd::open(path ? path->c_str() : nullptr);
}

// ---------------------------------------------------------------------------
// Languages.

platform::Dictionary ZEPMediaUpdateManager::supportPPDLocalizeDic() {
  platform::Dictionary table;
  for (const LanguageRow& row : kLanguages) table.set(row.name, row.code);
  return table;
}

// Works out which languages the queue's PPD supports and keeps the answer for later calls. Without
// a readable PPD, a language line or a quoted value, the full table is used, and that result is
// stored too.
platform::Dictionary ZEPMediaUpdateManager::supportPPDLocalizeDictionary() const {
  {
    // The lock is released before the PPD is read, because ppdString takes the same lock through
    // zep_queName.
    std::lock_guard lock(propertyLock_);
    if (supportLangDic_) return *supportLangDic_;
  }
  platform::Dictionary supported = supportPPDLocalizeDic();
  const auto text = ppdString();
  const auto lines = zepFindLineArrayWithPPDString(text ? &*text : nullptr, "*cupsLanguages");
  if (lines) {
    const std::string& line = lines->front();
    const std::size_t first = line.find('"');
    const std::size_t last = line.rfind('"');
    // Two different quotes are needed; with a single one, both searches return the same position
    // and the full table stays.
    if (first != std::string::npos && first < last) {
      // The codes are separated by single blanks.
      std::vector<std::string> codes;
      const std::string_view listed(line.data() + first + 1, last - first - 1);
      std::size_t start = 0;
      for (;;) {
        const std::size_t blank = listed.find(' ', start);
        // At the last code blank is npos, and substr cuts the oversized length at the end of the
        // text. For "en fr de" the pieces are "en", "fr" and "de"; a double blank would add an
        // empty piece, which matches no code.
        codes.emplace_back(listed.substr(start, blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
      }
      platform::Dictionary kept;
      for (const auto& entry : supported) {
        const std::string& code = *entry.value.asString();
        // English stays even when the list leaves out its code: writeICCWithICCArray collects its
        // choices and profile lines in the English pass and would have nothing to write without
        // it.
        bool listedCode = entry.key == "English";
        for (const std::string& c : codes) listedCode = listedCode || c == code;
        if (listedCode) kept.set(entry.key, entry.value);
      }
      supported = std::move(kept);
    }
  }
  std::lock_guard lock(propertyLock_);
  // Another thread may have stored a dictionary while this one read the PPD. The stored one wins,
  // so both return the same answer.
  if (!supportLangDic_) supportLangDic_ = std::move(supported);
  return *supportLangDic_;
}

// Looks the name up among the languages this queue supports, not in the whole table: "French"
// gives "fr" only if the PPD's list, when it has one, includes that code.
std::optional<std::string> ZEPMediaUpdateManager::languageCode(std::string_view language) const {
  const platform::Dictionary languages = supportPPDLocalizeDictionary();
  const platform::Value* code = languages.find(language);
  if (code == nullptr || !code->isString()) return std::nullopt;
  return *code->asString();
}

}  // namespace servicekit
