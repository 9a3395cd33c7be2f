// Model-type databases: <model type>.plist in the framework's resources, a
// dictionary of PPD keyword -> dictionary of (value in decimal -> string key).
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "phrasebook/phrasebook.h"
#include "phrasebook_internal.h"
#include "platform/core/file_stamp.h"
#include "platform/core/plist.h"

namespace phrasebook {
namespace {

constexpr int16_t kGenericModelType = 0;

// The readings of database files still in use, by path.
struct Reading {
  platform::FileStamp stamp;
  // Weak, so this map never keeps a database alive; the slots of the callers do.
  std::weak_ptr<const platform::Dictionary> database;
};
std::mutex readingsMutex;
std::map<std::string, Reading>& readings() {
  static auto* byPath = new std::map<std::string, Reading>;  // lives until exit
  return *byPath;
}

std::shared_ptr<const platform::Dictionary> readDatabase(const platform::Bundle& bundle,
                                                         int16_t modelType) {
  const auto path = bundle.resourcePath(std::to_string(modelType), "plist");
  if (!path) return nullptr;
  // Taken before parsing: if the file changes meanwhile, the stored stamp is the older one and no
  // longer matches at the next load, so the file is read again.
  const platform::FileStamp stamp = platform::fileStampOf(path->string());
  {
    std::lock_guard lock(readingsMutex);
    // Entries whose database nobody holds are cleared here, which keeps the map from filling up
    // with paths no longer used.
    std::erase_if(readings(),
                  [](const auto& reading) { return reading.second.database.expired(); });
    if (auto found = readings().find(path->string());
        found != readings().end() && found->second.stamp == stamp) {
      // The last holder may let go between the clearing above and this line, so lock() can still
      // come back empty; the file is then parsed anew.
      if (auto database = found->second.database.lock()) return database;
    }
  }
  // Parsed outside the lock; a reading made meanwhile by another thread is
  // simply replaced.
  auto value = platform::readPropertyListFile(*path);
  if (!value.ok() || !value->isDictionary()) return nullptr;
  auto database = std::make_shared<const platform::Dictionary>(std::move(*value->asDictionary()));
  std::lock_guard lock(readingsMutex);
  readings()[path->string()] = Reading{stamp, database};
  return database;
}

}  // namespace
}  // namespace phrasebook

using namespace phrasebook;

int16_t VQModelTypeOfModelID(int16_t modelID) {
  // Every pair is examined; the last one for the model wins.
  int16_t modelType = modelID;
  // The check for 0 keeps the closing (0, 0) pair from counting as a model. Model 0 thus keeps
  // type 0, the number of the generic database, and both slots then come from the same file.
  for (const auto& pair : kModelType)
    if (pair[0] == modelID && pair[0] != 0) modelType = pair[1];
  return modelType;
}

int32_t vq_loadModelTypeInfoDBWithModelID(int16_t modelID, VQModelTypeInfoDB* databases) {
  if (databases == nullptr) return kVQPDELSDatabaseNotFound;
  const int16_t modelType = VQModelTypeOfModelID(modelID);
  auto bundle = ownBundle();
  if (bundle == nullptr) return kVQPDELSBundleNotFound;
  // Both files are tried even when the first is missing, so on -1006 one slot may be filled. Check
  // the status before dereferencing a slot.
  if (auto database = readDatabase(*bundle, modelType)) databases->slot[0] = std::move(database);
  if (auto database = readDatabase(*bundle, kGenericModelType))
    databases->slot[1] = std::move(database);
  return databases->slot[0] && databases->slot[1] ? kVQPDELSNoErr : kVQPDELSDatabaseNotFound;
}

std::optional<std::string> vq_getLocalizeKeyString(const platform::Dictionary* database,
                                                   std::string_view keyword, int16_t value) {
  if (database == nullptr) return std::nullopt;
  const platform::Value* values = database->find(keyword);
  if (values == nullptr || !values->isDictionary()) return std::nullopt;
  // Values are keyed by their decimal text: 12 is looked up as "12", -1 as "-1". A missing
  // keyword, a missing value or an entry of another kind ends in none.
  const platform::Value* key = values->asDictionary()->find(std::to_string(value));
  if (key == nullptr || !key->isString()) return std::nullopt;
  return key->stringValue();
}

void vq_releaseModelTypeInfoDBWithModelID(VQModelTypeInfoDB* databases) {
  if (databases == nullptr) return;
  databases->slot[0].reset();
  databases->slot[1].reset();
}
