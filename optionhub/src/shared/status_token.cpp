/*
 * Maps a status token to its exported number by string comparison; the empty slot is tested first
 * because later comparisons dereference it.
 */
#include "status_token.h"

#include "optionhub/QKDeviceMode.h"

namespace optionhub {

std::int32_t statusOfToken(const StatusToken& token) {
  if (!token || *token == kRetOK) return QDM_RET_OK;
  if (*token == kRetNotSupported) return QDM_RET_NOTSUPPORTED;
  if (*token == kRetNotAvailable) return QDM_RET_NOTAVAILABLE;
  return QDM_RET_BADPARAMETER;
}

}  // namespace optionhub
