// The printer query. The status handler it runs over is not built yet, so the
// query collects nothing and the PPD is written from installed data, as for
// a printer that does not answer.
#include "queuesetup/query.h"

namespace queuesetup {

int AutoSetupQueryDevice(const char*, AutoSetupDeviceQueryResult*, std::int16_t,
                         AutoSetupDeviceInfo*, std::optional<platform::Data>*, bool, bool, bool) {
  return kAutoSetupNoErr;
}

}  // namespace queuesetup
