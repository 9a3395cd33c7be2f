// The PPD file of the text look-ups, opened once for the readers of a dialog
// and kept for the next dialog of the same unchanged file.
#include <cups/language.h>

#include <mutex>
#include <string>
#include <utility>

#include "phrasebook/phrasebook.h"
#include "platform/core/file_stamp.h"

std::shared_ptr<VQPPDTextFile> VQ_OpenKeptPPDTextFile(const char* ppdPath, int16_t modelID) {
  // What the look-ups' preparations depend on: the file as it is now, the
  // model (its databases) and the language the translations are applied in.
  struct Identity {
    std::string path;
    platform::FileStamp stamp;
    int16_t modelID = 0;
    std::string language;
    bool operator==(const Identity&) const = default;
  };
  static std::mutex mutex;
  static auto* kept = new std::pair<Identity, std::shared_ptr<VQPPDTextFile>>;  // until exit
  auto file = std::make_shared<VQPPDTextFile>();
  if (ppdPath == nullptr) return file;
  const cups_lang_t* language = cupsLangDefault();
  Identity identity{ppdPath, platform::fileStampOf(ppdPath), modelID,
                    language != nullptr ? language->language : ""};
  {
    std::lock_guard lock(mutex);
    if (identity.stamp.exists && kept->second != nullptr && kept->first == identity)
      return kept->second;
  }
  file->ppd = platform::ppd::open(ppdPath);
  file->lookups.ownPPD = file->ppd.get();
  if (file->ppd != nullptr && identity.stamp.exists) {
    std::lock_guard lock(mutex);
    *kept = {std::move(identity), file};
  }
  return file;
}
