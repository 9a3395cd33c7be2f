/*
 * Lets the media update tests run the manager against files and a fake scheduler instead of a
 * printer and a print server. The fixture copies the installed data into a temporary root, points
 * KELVO_INSTALL_DIR at the copy and swaps in the fake scheduler, which answers from the queues a
 * test has added. Its set-up must therefore run before a queue is added or a manager made, and its
 * tear-down puts the earlier scheduler back. A played update goes from the downloaded header to
 * the media list, the files of the ordered media and the edited PPD; the fetched profiles are
 * written to disk separately.
 */
#include "media_update_test_support.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "mediadex/files.h"
#include "platform/printing/cups_ppd.h"
#include "queuesetup/context.h"
#include "suitetest/fixture_files.h"

namespace mediaupdatetest {

fs::path sourceData() { return suitetest::sourceRoot() / "data"; }

// The simulated printer's side: the header file, one .mdx and one .mdn file per media named by its
// short ID, and the profiles in "icc".
fs::path printerDatabase() { return sourceData() / "sim/media/model-611"; }

fs::path installedDatabase611(const fs::path& install) {
  return install / "QKPrinter/Resources/Database/ZEPKLVS1000Pro.db/Contents/Resources";
}

// A file that cannot be opened gives empty data and no error, so a wrong path shows up later, as a
// failed comparison or save.
platform::Data fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return platform::Data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string fileText(const fs::path& path) {
  const platform::Data bytes = fileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

std::string localizedChoiceText(const fs::path& ppdPath, const char* locale, const char* option,
                                const char* choice) {
  // libcups keeps the language per thread: read on a thread of its own.
  suitetest::ScopedEnvironment language("LC_ALL", std::string(locale));
  // Stays empty when the PPD does not open or the option or choice is not found, so a caller
  // comparing it with a name fails cleanly.
  std::string text;
  std::thread reader([&] {
    platform::ppd::File ppd = platform::ppd::open(ppdPath.c_str());
    if (!ppd) return;
    platform::ppd::localize(ppd.get());
    if (ppd_option_t* found = platform::ppd::findOption(ppd.get(), option))
      if (ppd_choice_t* c = platform::ppd::findChoice(found, choice)) text = c->text;
  });
  // The join has to come before text is read, and it keeps the locale variable in force until the
  // reader is done.
  reader.join();
  return text;
}

std::vector<std::string> linesStartingWith(const std::string& text, std::string_view prefix) {
  std::vector<std::string> found;
  // A match counts at the start of the text or after a newline; the one in "*CloseUI:
  // *KLVQMediaType" follows a space and is skipped. The prefix need not end at a word, so
  // "*KLVQMediaType" also collects "*KLVQMediaTypeTOLM2" lines.
  for (std::size_t at = 0; (at = text.find(prefix, at)) != std::string::npos; ++at)
    if (at == 0 || text[at - 1] == '\n') found.push_back(text.substr(at, text.find('\n', at) - at));
  return found;
}

std::optional<std::string> FakeScheduler::ppdPath(std::string_view queue) {
  const auto it = known.find(std::string(queue));
  if (it == known.end()) return std::nullopt;
  return it->second.ppd.string();
}

std::optional<std::string> FakeScheduler::makeAndModel(std::string_view queue) {
  const auto it = known.find(std::string(queue));
  if (it == known.end()) return std::nullopt;
  return it->second.makeAndModel;
}

std::optional<std::vector<servicekit::MediaUpdateQueue>> FakeScheduler::queues() {
  // A listing that fails gives no value, which differs from a scheduler that answers with an empty
  // list.
  if (listFails) return std::nullopt;
  std::vector<servicekit::MediaUpdateQueue> list;
  for (const auto& [name, queue] : known) list.push_back({name, queue.makeAndModel});
  return list;
}

// The header in the form a download has, wrapped in an answer document. saveFetched stores the
// bare .pop file instead.
platform::Data downloadedHeader() {
  const std::string document =
      mediadex::answerDocumentWithPop(fileBytes(printerDatabase() / "pop-header.pop"));
  return platform::Data(document.begin(), document.end());
}

platform::Value mediaEntry(const std::string& tolmID, std::uint32_t id32, std::int16_t id16,
                           bool fetched) {
  platform::Dictionary entry;
  entry.set(servicekit::kMediaUpdateTOLMID, tolmID);
  if (auto shortID = servicekit::ZEPMediaUpdateManager::mediaTOLMShortIDWithTOLMID(tolmID))
    entry.set(servicekit::kMediaUpdateShortID, *shortID);
  entry.set(servicekit::kMediaUpdateMediaID32, id32);
  // The cast keeps the 16 bits but stores them unsigned: an ID of -1 is stored as 65535.
  entry.set(servicekit::kMediaUpdateMediaID16, static_cast<std::uint16_t>(id16));
  // The presence of the order key is what marks a media as one to fetch; playMediaUpdate skips
  // entries without it.
  if (fetched) entry.set(servicekit::kMediaUpdateOrder, servicekit::kMediaUpdateOrderAdd);
  return entry;
}

void MediaUpdateTest::SetUp() {
  root_ = std::make_unique<suitetest::TempRoot>("servicekit-mediaupdate");
  install_ = root_->path() / "install";
  // Tests work on a copy, so they can change or remove installed files without touching the source
  // tree.
  fs::copy(sourceData() / "install", install_, fs::copy_options::recursive);
  installVariable_ =
      std::make_unique<suitetest::ScopedEnvironment>("KELVO_INSTALL_DIR", install_.string());
  scheduler_ = std::make_shared<FakeScheduler>();
  // The scheduler is shared by the whole process, so the current one is kept before the fake
  // replaces it.
  previousScheduler_ = servicekit::mediaUpdateScheduler();
  servicekit::setMediaUpdateScheduler(scheduler_);
}

// Undoes the set-up in reverse: the scheduler first, then the variable that names the install
// folder, and last the root that holds it.
void MediaUpdateTest::TearDown() {
  servicekit::setMediaUpdateScheduler(previousScheduler_);
  installVariable_.reset();
  root_.reset();
}

std::string MediaUpdateTest::queueSetupPPD(const std::string& modelName) {
  const char* argv[] = {"Queuesetup", "-ppdgen", modelName.c_str()};
  std::string text;
  const int status = queuesetup::AutoSetupRun(3, argv, &text);
  // An EXPECT, because ASSERT macros return without a value and cannot be used in a function that
  // returns a string.
  EXPECT_EQ(status, 0) << "the queue setup tool could not write the PPD of " << modelName;
  return text;
}

fs::path MediaUpdateTest::addQueue(const std::string& queue, const std::string& ppdText,
                                   const std::string& makeAndModel) {
  const fs::path path = root() / "queues" / (queue + ".ppd");
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the PPD is complete on disk
  // before the scheduler can name it. Adding a queue name again replaces both its file and its
  // entry.
  std::ofstream(path, std::ios::binary) << ppdText;
  scheduler_->known[queue] = {makeAndModel, path};
  return path;
}

std::shared_ptr<servicekit::ZEPMediaUpdateManager> MediaUpdateTest::manager(
    const std::string& queue, std::int16_t modelID) {
  return servicekit::ZEPMediaUpdateManager::initWithQueName(queue, modelID);
}

// An ASSERT that fails here ends this helper but not the calling test. An empty ID list stores the
// header alone.
void MediaUpdateTest::saveFetched(const servicekit::ZEPMediaUpdateManager& manager,
                                  const std::vector<std::string>& tolmIDs) {
  const platform::Data header = fileBytes(printerDatabase() / "pop-header.pop");
  ASSERT_TRUE(manager.savePopHeader(&header));
  for (const std::string& tolmID : tolmIDs) {
    const auto shortID = servicekit::ZEPMediaUpdateManager::mediaTOLMShortIDWithTOLMID(tolmID);
    ASSERT_TRUE(shortID);
    const platform::Data mdx = fileBytes(printerDatabase() / (*shortID + ".mdx"));
    const platform::Data mdn = fileBytes(printerDatabase() / (*shortID + ".mdn"));
    ASSERT_TRUE(manager.saveWithMDX(&mdx, tolmID));
    ASSERT_TRUE(manager.saveWithMDN(&mdn, tolmID));
  }
}

}  // namespace mediaupdatetest

namespace mediaupdatetest {

Update playMediaUpdate(const servicekit::ZEPMediaUpdateManager& manager,
                       const servicekit::MediaUpdateOptions& options, const Alteration& alter,
                       const std::optional<platform::Data>& header) {
  using namespace servicekit;
  // Clears container files of an earlier run, so that this update sees just what it saves itself.
  manager.removeOldContainerFiles();
  Update update;
  const platform::Data downloaded = header ? *header : downloadedHeader();
  update.mediaList = mediaUpdateListWithPopHeader(manager, &downloaded);
  for (platform::Value& entry : update.mediaList) {
    // A reference into the list: the profiles set below must be in the list that is handed to the
    // edit.
    platform::Dictionary& media = *entry.asDictionary();
    if (!media.contains(kMediaUpdateOrder)) continue;
    const std::string tolmID = media.get(kMediaUpdateTOLMID).stringValue();
    const std::string shortID = media.get(kMediaUpdateShortID).stringValue();
    platform::Data mdx = fileBytes(printerDatabase() / (shortID + ".mdx"));
    platform::Data mdn = fileBytes(printerDatabase() / (shortID + ".mdn"));
    // The test's chance to change the bytes after they are read and before they are saved.
    if (alter) alter(tolmID, &mdx, &mdn);
    EXPECT_TRUE(manager.saveWithMDX(&mdx, tolmID)) << tolmID;
    EXPECT_TRUE(manager.saveWithMDN(&mdn, tolmID)) << tolmID;
    platform::Dictionary profiles;
    // Asked after the media's data are saved. A profile missing from the "icc" folder is entered
    // with empty data.
    for (const std::string& name : manager.iccProfileListWithMediaTolmID(tolmID))
      profiles.set(name, fileBytes(printerDatabase() / "icc" / name));
    media.set(kMediaUpdateICCDictionary, std::move(profiles));
  }
  update.edit = editPPDWithMediaArray(manager, &update.mediaList, options, nullptr);
  manager.removeOldContainerFiles();
  return update;
}

void storeFetchedProfiles(const platform::Dictionary& saveDictionary) {
  const platform::Value& icc = saveDictionary.get(servicekit::kSaveDictionaryICC);
  // Without an array of profiles there is nothing to store.
  if (!icc.isArray()) return;
  for (const platform::Value& entry : *icc.asArray()) {
    // Entries without a path are passed over; one with a path must also hold data, which is
    // dereferenced unchecked below.
    if (!entry[servicekit::kRequestICCPath].isString()) continue;
    const fs::path path = entry[servicekit::kRequestICCPath].stringValue();
    fs::create_directories(path.parent_path());
    const platform::Data& data = *entry[servicekit::kRequestICCData].asData();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
  }
}

}  // namespace mediaupdatetest
