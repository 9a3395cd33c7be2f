// The computing steps of the media flows, as the direct-control receiver
// runs them between its requests to the utility control plug-in and the
// privileged helper service:
//
//  - after the printer's media-database header arrived, the media list of
//    the update (which media the PPD already has unchanged, which to fetch);
//  - once every media was fetched, the PPD edit up to the media update save
//    dictionary (the result codes 128 and 4 of the update);
//  - the correction's question: the ICC order list of the PPD and whether
//    any media would remain.
//
// The receiver keeps the flow's state, posts its notifications and talks to
// the plug-in and the helper; these steps only compute.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/value.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"

namespace servicekit {

// The options of an update or a correction.
struct MediaUpdateOptions {
  bool isSupportPreset = false;
  bool isSupportLocalizedENMedia = false;
  bool isSupportGeneralPreset = false;
  // From an options dictionary; a missing key counts as NO.
  static MediaUpdateOptions fromDictionary(const platform::Dictionary& options);
};

// The media list of an update from the printer's header: the header is
// saved into the container folder and the PPD's MDX data extracted next to
// it; then for each media of the printer's header, in its order, an entry
// with its TOLM ID, short ID, media IDs (when the model's list has them) and
// "add" when the PPD lacks the media or holds another checksum for it. An
// empty list when the header is missing or cannot be read.
platform::Array mediaUpdateListWithPopHeader(const ZEPMediaUpdateManager& manager,
                                             const platform::Data* popHeader);

// What the PPD edit came to.
struct MediaUpdateEdit {
  // The edit ran to its end.
  bool completed = false;
  // The update's result when the edit failed: 128 (no media) or 4 (a PPD
  // write answered NO); 0 with a save dictionary.
  std::uint32_t failureCode = kMediaUpdateFailedNoMedia;
  // {ppd, icc, custom_icc_dir} for the privileged helper service.
  std::optional<platform::Dictionary> saveDictionary;
};

// Edits the queue's PPD for the media list. The receiver's cancelled job
// stops the edit (completed false: no result, nothing to save).
MediaUpdateEdit editPPDWithMediaArray(const ZEPMediaUpdateManager& manager,
                                      const platform::Array* mediaArray,
                                      const MediaUpdateOptions& options,
                                      const ZEPMediaUpdateReceiver* receiver);

// The correction's question: {ICCOrder_Array, ICCOrder_Number} with the
// number 1 when no media would remain; the array alone when the PPD cannot
// be opened; an empty dictionary when there is no ICC order list.
platform::Dictionary correctMediaDictionary(const ZEPMediaUpdateManager& manager);

}  // namespace servicekit
