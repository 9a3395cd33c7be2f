// The computing steps of the media flows (see media_update_steps.h).
#include "servicekit/mediaupdate/media_update_steps.h"

#include <cstring>
#include <vector>

#include "accessors/capacities.h"
#include "operation_support.h"
#include "ppd_keywords.h"
#include "printercore/ppdx.h"
#include "text_search.h"

namespace servicekit {

// Computes the media list, the edited PPD and the answer to a correction, leaving the single reads
// and writes to the manager. mediaUpdateListWithPopHeader compares the printer's checksums with
// those of the installed PPD and marks the media that differ. editPPDWithMediaArray first gathers
// blocks, names and profiles, then writes them into one text in memory, and hands that text over
// in a save dictionary only if the deciding writes succeeded. Its steps share the text and one
// stop flag, so a cancellation noticed at one step keeps the later ones from running.
MediaUpdateOptions MediaUpdateOptions::fromDictionary(const platform::Dictionary& options) {
  MediaUpdateOptions flags;
  flags.isSupportPreset = options.get(kOptionIsSupportPreset).boolValue();
  flags.isSupportLocalizedENMedia = options.get(kOptionIsSupportLocalizedENMedia).boolValue();
  flags.isSupportGeneralPreset = options.get(kOptionIsSupportGeneralPreset).boolValue();
  return flags;
}

// ---------------------------------------------------------------------------
// The media list.

namespace {

// A header's TOLM IDs and checksums (count first).
struct ChecksumList {
  // One element more than the capacity, because index 0 holds the count and the media start at
  // index 1.
  std::vector<accessors::ListName> names =
      std::vector<accessors::ListName>(accessors::kTOLMListCapacity + 1);
  std::vector<accessors::Checksum> checksums =
      std::vector<accessors::Checksum>(accessors::kTOLMListCapacity + 1);
  int count = 0;

  bool read(POPHeaderAccessorBase* header) {
    if (header == nullptr || header->GetCheckSum(names.data(), checksums.data()) != 0) return false;
    // The count arrives as text in the first name and is limited to the arrays' capacity, so loops
    // from 1 to count stay inside them; a negative count becomes 0.
    count = std::clamp(std::atoi(names[0]), 0, static_cast<int>(accessors::kTOLMListCapacity));
    for (int i = 0; i <= count; ++i) {
      // Forces an end on each name and checksum that counts, since they are compared as C strings
      // later.
      names[i][accessors::kListNameSize - 1] = '\0';
      checksums[i][accessors::kChecksumSize - 1] = '\0';
    }
    return true;
  }
};

}  // namespace

platform::Array mediaUpdateListWithPopHeader(const ZEPMediaUpdateManager& manager,
                                             const platform::Data* popHeader) {
  platform::Array list;
  // Saving comes first because the header accessor below reads the saved header from the temporary
  // container. A failure here or in the next checks gives an empty list, the same answer as for a
  // printer without media.
  if (popHeader == nullptr || !manager.savePopHeader(popHeader) || !manager.saveBase64MDXFiles())
    return list;
  const auto folder = manager.temporaryContainerPath();
  const auto ppdPath = manager.zepPPDResolveLinkPathWithQueName(manager.zep_queName());
  platform::ppd::File ppd = platform::ppd::open(ppdPath ? ppdPath->c_str() : nullptr);
  if (!folder || !ppd) return list;
  PathCollection paths{*folder, ZEPMediaUpdateManager::popHeaderSaveName()};
  support::FileList files(paths);
  const MediaUpdateAccessorMakers& makers = manager.accessorMakers();
  auto printer = makers.headerForFiles(files.data(), files.size(), manager.zep_modelID());
  auto installed = makers.headerForPPD(ppd.get());
  ChecksumList printerSums, ppdSums;
  // Only the printer's list must have entries. A PPD whose list was read but is empty is accepted,
  // and all of the printer's media are then marked to be added.
  if (!printer || !installed || !printerSums.read(printer.get()) ||
      !ppdSums.read(installed.get()) || printerSums.count <= 0)
    return list;

  // The media IDs of the printer's media for the model.
  std::vector<accessors::ListName> idNames(accessors::kTOLMListCapacity + 1);
  std::vector<unsigned int> ids32(accessors::kTOLMListCapacity + 1, 0);
  std::vector<std::int16_t> ids16(accessors::kTOLMListCapacity + 1, 0);
  const bool haveIDs =
      printer->GetTOLMIDListWithModelID(idNames.data(), ids32.data(), ids16.data()) == 0;
  // The first 16-bit element carries the number of IDs. If the query fails the count is 0, and the
  // entries are still listed, but without media IDs.
  const int idCount =
      haveIDs ? std::clamp<int>(ids16[0], 0, static_cast<int>(accessors::kTOLMListCapacity)) : 0;

  for (int k = 1; k <= printerSums.count; ++k) {
    const char* tolmID = printerSums.names[k];
    bool unchanged = false;
    for (int j = 1; j <= ppdSums.count; ++j) {
      if (std::strcmp(ppdSums.names[j], tolmID) != 0) continue;
      // A medium is unchanged only when the PPD has the same ID with the same checksum. The first
      // entry with that ID decides, and an ID the PPD lacks leaves the medium marked as changed.
      unchanged = std::strcmp(ppdSums.checksums[j], printerSums.checksums[k]) == 0;
      break;
    }
    platform::Dictionary entry;
    entry.set(kMediaUpdateTOLMID, tolmID);
    if (const auto shortID = ZEPMediaUpdateManager::mediaTOLMShortIDWithTOLMID(tolmID))
      entry.set(kMediaUpdateShortID, *shortID);
    int at = 0;
    // When both lists are equally long, the same position is tried first; otherwise, or if the IDs
    // differ there, the whole ID list is searched. Position 0 means not found, as the entries
    // start at 1.
    if (idCount == printerSums.count && std::strcmp(idNames[k], tolmID) == 0) {
      at = k;
    } else {
      for (int i = 1; i <= idCount && at == 0; ++i)
        if (std::strcmp(idNames[i], tolmID) == 0) at = i;
    }
    if (at > 0) {
      // Stored without a sign, so -2 is kept as 65534. support::mediaID16Of turns it back into the
      // signed value when the names are looked up.
      entry.set(kMediaUpdateMediaID16, static_cast<std::uint16_t>(ids16[at]));
      entry.set(kMediaUpdateMediaID32, static_cast<std::uint32_t>(ids32[at]));
    }
    // The presence of this key is what support::isFetched tests later, so an unchanged medium must
    // not have it.
    if (!unchanged) entry.set(kMediaUpdateOrder, kMediaUpdateOrderAdd);
    list.emplace_back(std::move(entry));
  }
  return list;
}

// ---------------------------------------------------------------------------
// The PPD edit.

namespace {

// The edit's stop flag: set by the manager's operations through their
// stop-flag argument, and by the receiver's cancelled job, which is asked
// after every operation.
class EditStop {
 public:
  explicit EditStop(const ZEPMediaUpdateReceiver* receiver) : receiver_(receiver) {}
  bool* flag() { return &stopped_; }
  // Whether the next operation may run.
  bool running() {
    // Once set, the flag stays set and the receiver is not asked again, so no later step can run
    // after a stop.
    if (!stopped_ && receiver_ != nullptr && receiver_->zep_jobCanceled()) stopped_ = true;
    return !stopped_;
  }

 private:
  const ZEPMediaUpdateReceiver* receiver_;
  bool stopped_ = false;
};

}  // namespace

MediaUpdateEdit editPPDWithMediaArray(const ZEPMediaUpdateManager& manager,
                                      const platform::Array* mediaArray,
                                      const MediaUpdateOptions& options,
                                      const ZEPMediaUpdateReceiver* receiver) {
  MediaUpdateEdit edit;
  EditStop stop(receiver);
  const auto failed = [&](std::uint32_t code) {
    // Asks about cancellation once more, so a failure during a cancelled job is reported as not
    // completed although it carries a code.
    edit.completed = stop.running();
    edit.failureCode = code;
    return edit;
  };
  if (mediaArray == nullptr) return failed(kMediaUpdateFailedNoMedia);
  // Works on a copy because the next call removes entries, and the caller's array must stay as it
  // is. The array may become empty by this and then counts as no media.
  platform::Array media = *mediaArray;
  manager.removeRIPMediaInfoWithMediaArray(&media);
  if (media.empty()) return failed(kMediaUpdateFailedNoMedia);

  // From here a failure is a PPD write that answered NO.
  const std::int16_t modelID = manager.zep_modelID();
  const auto popPath = manager.popHeaderSavePath();
  std::string popBlock;
  if (!popPath || ZEPUtilsCreateBase64DataFromFileWithModelID(popPath->c_str(), false, nullptr,
                                                              &popBlock, modelID) != 0)
    return failed(kMediaUpdateFailedPPDEdit);
  auto ppdText = manager.ppdString();
  if (!ppdText || !stop.running()) return failed(kMediaUpdateFailedPPDEdit);
  // From here the steps edit this one string in memory; it leaves the function only through the
  // save dictionary.
  std::string& text = *ppdText;

  // The folder number is asked of the other queues once: kept in the text
  // from here (the same line the edit writes below), later questions read
  // it there.
  long kept = 0;
  if (!manager.zepGetIntegerValueWithPPDString(&text, keywords::kMediaUpdateID, &kept))
    manager.storeIntegerValueWithPPDString(
        &text, keywords::kMediaUpdateID, PrevKey{"*PPD-Adobe"},
        static_cast<long>(manager.iccDirectoryIDWithPPDString(&text)));

  // What the edit writes, made from the container's files.
  const auto container = manager.temporaryContainerPath();
  const auto defaultFolder = manager.defaultMediaResourcePath();
  // Stays without a value when the step is skipped or gives no result, which later makes the
  // matching write count as failed.
  std::optional<std::vector<std::string>> mdxBlocks;
  if (stop.running() && container && defaultFolder)
    mdxBlocks = manager.base64HostMediaInfoArrayWithMediaArray(&media, *container, *defaultFolder,
                                                               receiver, stop.flag());
  // The name files are needed only for the names. The mdx collection made further down is shared
  // by the profiles, constraints, print quality, resolution and presets.
  const auto mdnFiles = manager.pathCollectionArrayWithMediaArray(&media, "mdn");
  std::vector<std::string> languages;
  for (const auto& entry : manager.supportPPDLocalizeDictionary()) languages.push_back(entry.key);
  std::optional<platform::Dictionary> names;
  if (stop.running() && mdnFiles)
    names = manager.mdnDictionaryWithModelID(modelID, &languages, &media, &*mdnFiles,
                                             options.isSupportLocalizedENMedia, receiver,
                                             stop.flag());
  const auto mdxFiles = manager.pathCollectionArrayWithMediaArray(&media, "mdx");
  std::optional<std::vector<std::string>> profiles;
  if (stop.running() && mdxFiles)
    profiles = manager.iccProfileArrayWithmodelID(modelID, &*mdxFiles, receiver, stop.flag());
  std::optional<std::string> constraints;
  if (stop.running())
    constraints = manager.uiConstraintsStringWithmodelID(modelID, mdxFiles ? &*mdxFiles : nullptr,
                                                         receiver, stop.flag());

  // The blocks and lines that decide whether the PPD is saved.
  const bool popWritten = stop.running() && manager.writePopHeader64(popBlock, &text);
  const bool timeWritten = stop.running() && manager.writePopDBTimeWithPPDString(&text);
  const bool mdxWritten =
      stop.running() && mdxBlocks && manager.writeMDX64WithMDX64Array(&*mdxBlocks, &text);
  // Needs the dictionary collected above. Collecting must come before this write, because the
  // names of media that are not fetched are read from the PPD.
  const bool namesWritten =
      stop.running() && names &&
      manager.writeMDNWithMDNDic(&*names, &text, options.isSupportLocalizedENMedia, receiver,
                                 stop.flag());
  const bool profilesWritten =
      stop.running() && profiles &&
      manager.writeICCWithICCArray(&*profiles, &media, &text, receiver, stop.flag());
  // Not among the deciding results: without these entries the save dictionary merely lacks its ICC
  // key.
  std::optional<platform::Array> iccEntries;
  if (stop.running() && profiles)
    iccEntries = manager.iccProfileDicForMediaUpdateWithICCNameArray(&*profiles, &media, &text);

  // The folder of the fetched profiles, kept in the PPD so that later
  // updates of the queue reuse it. A folder name that is unknown or refused
  // ends the edit: the fetched profiles would have no place.
  std::optional<std::string> customFolder;
  if (stop.running()) {
    customFolder = manager.customICCDirectoryWithPPDString(&text);
    if (!customFolder) return failed(kMediaUpdateFailedPPDEdit);
    manager.storeIntegerValueWithPPDString(
        &text, keywords::kMediaUpdateID, PrevKey{"*PPD-Adobe"},
        static_cast<long>(manager.iccDirectoryIDWithPPDString(&text)));
  }

  const bool relationsWritten =
      stop.running() && manager.writeRelationBetweenHashAndTolmIDWithMediaArray(&media, &text);
  // Defaults, presets and constraints are best effort: their answers do not
  // decide the save.
  if (stop.running())
    manager.writeDefaultPrintQualityWithfileCollectionArray(mdxFiles ? &*mdxFiles : nullptr, &text,
                                                            receiver, stop.flag());
  if (stop.running())
    manager.writeDefaultResolutionWithfileCollectionArray(mdxFiles ? &*mdxFiles : nullptr, &text);
  if (stop.running() && options.isSupportPreset)
    manager.writePresetWithMediaArray(&media, mdxFiles ? &*mdxFiles : nullptr, &text);
  if (stop.running() && options.isSupportGeneralPreset)
    manager.writeGeneralPresetWithMediaArray(&media, &text);
  // The constraints were computed before the writes and are put in last; if none could be made,
  // the step is left out without failing the edit.
  if (stop.running() && constraints)
    manager.writeUIConstraintsWithUIConstString(*constraints, &text, receiver, stop.flag());

  // The last question about cancellation, placed before any result is filled in, so a job
  // cancelled during the final writes also yields no save dictionary.
  if (!stop.running()) return edit;  // stopped: no result, nothing saved
  // Completed means only that the edit ran to its end without a stop. A failed write is reported
  // with completed set and a failure code beside it.
  edit.completed = true;
  if (!(popWritten && timeWritten && mdxWritten && namesWritten && profilesWritten &&
        relationsWritten)) {
    edit.failureCode = kMediaUpdateFailedPPDEdit;
    return edit;
  }
  platform::Dictionary save;
  save.set(kSaveDictionaryPPD, platform::Data(text.begin(), text.end()));
  if (iccEntries) save.set(kSaveDictionaryICC, std::move(*iccEntries));
  // The folder has a value here: the stop flag never goes back, so reaching this point means the
  // folder step ran, and that step returns early when it finds no name.
  save.set(kSaveDictionaryCustomICCDir, *customFolder);
  edit.failureCode = kMediaUpdateDone;
  edit.saveDictionary = std::move(save);
  return edit;
}

// ---------------------------------------------------------------------------
// The correction's question.

platform::Dictionary correctMediaDictionary(const ZEPMediaUpdateManager& manager) {
  platform::Dictionary result;
  const auto text = manager.ppdString();
  const auto order = manager.iccOrderArrayWithPPDString(text ? &*text : nullptr);
  // Without an order array the result stays empty, so the caller can tell this case by the missing
  // keys.
  if (!order) return result;
  // Set before the PPD is opened, so if opening fails the result holds the order array but no
  // order number.
  result.set(kCorrectionICCOrderArray, *order);
  const auto ppdPath = manager.zepPPDResolveLinkPathWithQueName(manager.zep_queName());
  platform::ppd::File ppd = platform::ppd::open(ppdPath ? ppdPath->c_str() : nullptr);
  if (!ppd) return result;
  const std::vector<std::string> removed =
      ZEPMediaUpdateManager::removeICCNameArrayWithICCOrderArray(&*order);
  const auto remaining = manager.correctMediaExistArrayWithRemoveICCArray(&removed, ppd.get(), &*text);
  // The number is 0 when at least one entry remains after leaving out the removed profiles, and 1
  // when none remains or the manager gives no answer.
  result.set(kCorrectionICCOrderNumber, remaining && !remaining->empty() ? 0 : 1);
  return result;
}

}  // namespace servicekit
