// The ICC profile index of a media ID: the media ID moved past the
// thresholds at which profiles were inserted, for 8- and 16-bit profiles.
#include <initializer_list>

#include "printercore/media_ids.h"
#include "printercore/status.h"

namespace {

constexpr std::int32_t kFirstUnsupportedMediaID = 284;
constexpr std::int32_t kLowMediaIDs = 200;
constexpr std::int32_t kHighMediaIDOffset = 800;
constexpr std::int32_t kLastLowIndex = 199;
constexpr std::int32_t kFirstHighIndex = 1000;

// Each threshold is compared with the index as already moved, so the lists must ascend and allow
// for earlier insertions. With the 8-bit list, 80 passes 80, 81, 82 and 83 and becomes 84, while
// 79 stays 79. A step up from 199 lands on 1000, the start of the high range.
std::int32_t walk(std::int32_t index, std::initializer_list<std::int32_t> thresholds) {
  for (const std::int32_t threshold : thresholds) {
    if (index >= threshold) index = index == kLastLowIndex ? kFirstHighIndex : index + 1;
  }
  return index;
}

}  // namespace

extern "C" int ZEPUtilsGetSupportICCProfileIndex(std::int32_t mediaID, std::int16_t* index,
                                                 std::int16_t profileType) {
  if (index == nullptr) return kPCErrBadParam;
  if (mediaID >= kFirstUnsupportedMediaID) {
    *index = static_cast<std::int16_t>(mediaID);
    return kVQErrMediaIDOutOfRange;
  }
  // 200 becomes 1000 and 283, the last accepted ID, becomes 1083 before the thresholds apply.
  std::int32_t c = mediaID < kLowMediaIDs ? mediaID : mediaID + kHighMediaIDOffset;
  switch (profileType) {
    case 8:
      c = walk(c, {80, 81, 82, 83, 90, 91, 92, 93, 180, 181, 182, 190, 191, 192, 1090, 1091});
      break;
    case 16:
      c = walk(c, {90, 91, 92, 190, 191});
      break;
    default:
      *index = static_cast<std::int16_t>(c);
      // The index is still written on this error, without the threshold moves.
      return kVQErrUnknownProfileType;
  }
  *index = static_cast<std::int16_t>(c);
  return kPCNoErr;
}
