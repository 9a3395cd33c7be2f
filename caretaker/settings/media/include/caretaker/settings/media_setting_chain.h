// The decisions of the media setting panel's sheet chains, apart from the
// sheets: which sheet a result leads to and what each sheet reads from the
// panel's texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace caretaker {

enum class MediaSheet {
  UpdateCheck,        // "update the media information?" (OK, Cancel)
  UpdateOffered,      // the printer has newer media (OK, Cancel)
  UpToDate,           // nothing newer (OK)
  UpdateFinished,     // result 0 (OK)
  NothingToUpdate,    // result 128 (OK)
  UpdateFailed,       // any other result (OK)
  NoMediaToCorrect,   // "ICCOrder_Number" 1 (OK)
  ProfilesComplete,   // nothing to correct (OK)
  CorrectionOffered,  // profiles missing (OK, Cancel)
  CorrectionDone,     // result 0 (OK)
  CorrectionFailed,   // any other result (OK)
};

// The key paths of a sheet's message and buttons in the panel's texts.
struct MediaSheetTexts {
  std::vector<std::string> message;
  std::vector<std::string> ok;
  std::optional<std::vector<std::string>> cancel;  // none: no Cancel button
};
MediaSheetTexts mediaSheetTexts(MediaSheet sheet);

// What ends an update: a sheet, nothing, or closing a launch's window.
struct MediaUpdateEnd {
  std::optional<MediaSheet> sheet;
  bool closeLaunchWindow = false;
};
MediaUpdateEnd mediaUpdateEnd(std::uint32_t result);

// What ends a correction: a sheet or nothing (results 1 and 256).
std::optional<MediaSheet> mediaCorrectionEnd(std::uint32_t result);

// The first sheet of a correction, from the maintenance object's
// dictionary; the offered correction's array goes with its sheet.
struct MediaCorrectionStart {
  MediaSheet sheet = MediaSheet::ProfilesComplete;
  platform::Value orders;  // "ICCOrder_Array" when the correction is offered
};
MediaCorrectionStart mediaCorrectionStart(const platform::Value& correctMediaDictionary);

}  // namespace caretaker
