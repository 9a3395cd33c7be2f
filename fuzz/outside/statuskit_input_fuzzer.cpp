// Feeds the status interpreter arbitrary device IDs and status pieces: the
// first byte picks how the rest is cut, so packets and documents split at
// odd places reach the carry-over paths. Every getter must answer afterwards.
#include <cstddef>
#include <cstdint>

#include "statuskit/Statuskit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  auto kit = statuskit::Statuskit::initWithModelID(611);
  const std::size_t piece = 1 + data[0] % 64;
  kit->setDeviceID(data + 1, size - 1);
  for (std::size_t at = 1; at < size; at += piece) {
    kit->setStatus(data + at, size - at < piece ? size - at : piece);
  }
  (void)kit->isDeviceIDInfoAvailable();
  (void)kit->pdr();
  (void)kit->hri();
  (void)kit->soj();
  (void)kit->jobState();
  (void)kit->pageInfo();
  (void)kit->activeErrorCodes();
  (void)kit->inkInfo();
  (void)kit->wasteInkInfo();
  (void)kit->maintenanceSettingInfo();
  (void)kit->mediaInfo();
  (void)kit->errorInfo();
  (void)kit->xmlDataOfTolmResponse("GetStatus");
  (void)kit->contentsOfTolmReceiveDataResponse("ReceiveData");
  kit->removeTolmResponseForCommand("GetStatus");
  return 0;
}
