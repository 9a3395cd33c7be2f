// The dictionary keys and fixed values that the media update manager shares
// with the flows that drive it (the direct-control receiver's media check,
// update and correction) and with the privileged helper service.
#pragma once

#include <cstdint>

namespace servicekit {

// Media update entry: one dictionary per media of an update, in the order of
// the printer's media-database header.
inline constexpr const char* kMediaUpdateTOLMID = "MediaUpdate_TOLMID";
inline constexpr const char* kMediaUpdateShortID = "MediaUpdate_ShortID";
inline constexpr const char* kMediaUpdateMediaID32 = "MediaUpdate_MediaID32";
inline constexpr const char* kMediaUpdateMediaID16 = "MediaUpdate_MediaID16";
// Present (with kMediaUpdateOrderAdd) for a media whose data is fetched in
// this update; absent for a media the PPD already describes unchanged.
inline constexpr const char* kMediaUpdateOrder = "MediaUpdate_Order";
inline constexpr const char* kMediaUpdateOrderAdd = "add";
// Profile name -> profile data, for a fetched media whose profiles arrived.
inline constexpr const char* kMediaUpdateICCDictionary = "MediaUpdate_ICC_Dictionary";
// Kept by the flow; the manager does not read them.
inline constexpr const char* kMediaUpdateUpdateState = "MediaUpdate_UpdateState";
inline constexpr const char* kMediaUpdateMDXResult = "MediaUpdate_MDXResult";
inline constexpr const char* kMediaUpdateMDNResult = "MediaUpdate_MDNResult";
inline constexpr const char* kMediaUpdateICCResult = "MediaUpdate_ICCResult";

// Media name entry: one dictionary per media and language.
inline constexpr const char* kResultInfoMediaID32 = "result_info_mediaID32";
inline constexpr const char* kResultInfoMediaID16 = "result_info_mediaID16";
inline constexpr const char* kResultInfoMediaName = "result_info_mediaName";
inline constexpr const char* kResultInfoOpenUIMediaName = "result_info_openUIMediaName";

// The media update save dictionary handed to the privileged helper service.
inline constexpr const char* kSaveDictionaryPPD = "ppd";
inline constexpr const char* kSaveDictionaryICC = "icc";
inline constexpr const char* kSaveDictionaryCustomICCDir = "custom_icc_dir";
// ICC entry: an element of the "icc" array.
inline constexpr const char* kRequestICCName = "requestICC_info_iccName";
inline constexpr const char* kRequestICCPath = "requestICC_info_iccPATH";
inline constexpr const char* kRequestICCData = "requestICC_info_iccdata";

// ICC order entry: one dictionary per colour profile line of a PPD.
inline constexpr const char* kICCOrderPath = "ICCPath";
inline constexpr const char* kICCOrderName = "ICCName";
inline constexpr const char* kICCOrderOrder = "Order";
inline constexpr const char* kICCOrderConvertPath = "ConvertPath";
// Order values: the file is where the line says, it is gone, or it moved
// into the model's ICC-profile folder.
inline constexpr std::int32_t kICCOrderExists = 0;
inline constexpr std::int32_t kICCOrderRemoved = 1;
inline constexpr std::int32_t kICCOrderMoved = 2;

// Remaining-media entry of a correction: the text of the media's choice
// line under this key, with the two media ID keys of the update entry.
inline constexpr const char* kRemainingMediaChoiceLine = "*KLVQMediaType";

// The correction's question and request.
inline constexpr const char* kCorrectionICCOrderArray = "ICCOrder_Array";
inline constexpr const char* kCorrectionICCOrderNumber = "ICCOrder_Number";
inline constexpr const char* kCorrectionMediaArray = "MediaArray";

// Options of an update or a correction (Boolean numbers; missing is NO).
inline constexpr const char* kOptionIsSupportPreset = "IsSupportPreset";
inline constexpr const char* kOptionIsSupportLocalizedENMedia = "IsSupportLocalizedENMedia";
inline constexpr const char* kOptionIsSupportGeneralPreset = "IsSupportGeneralPreset";

// Result codes of a media update: a single bit for the failing step, 0 done.
inline constexpr std::uint32_t kMediaUpdateDone = 0;
inline constexpr std::uint32_t kMediaUpdateFailedPPDEdit = 4;       // a PPD write answered NO
inline constexpr std::uint32_t kMediaUpdateFailedMediaInfo = 16;    // media information
inline constexpr std::uint32_t kMediaUpdateFailedMediaNames = 32;   // media names
inline constexpr std::uint32_t kMediaUpdateFailedProfiles = 64;     // ICC profiles
inline constexpr std::uint32_t kMediaUpdateFailedNoMedia = 128;     // nothing to edit
inline constexpr std::uint32_t kMediaUpdateFailedOther = 0xFFFF;

}  // namespace servicekit
