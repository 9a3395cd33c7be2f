// The status values the status thread keeps: written under one lock and
// handed out as copies, so a caller never reads a value the thread is
// replacing.
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {

platform::Value VQPrinterRequestReceiverCF2::zep_inkLevels() const {
  std::lock_guard lock(valuesLock_);
  // The return value is built before the guard is destroyed, so the copy is finished while the
  // lock is still held.
  return inkLevels_;
}

platform::Value VQPrinterRequestReceiverCF2::zep_wasteInkLevels() const {
  std::lock_guard lock(valuesLock_);
  return wasteInkLevels_;
}

platform::Value VQPrinterRequestReceiverCF2::zep_mediaParamArray() const {
  std::lock_guard lock(valuesLock_);
  return mediaParamArray_;
}

// Taking the value as a parameter means any copy is made before the lock is taken; the lock covers
// only the move into the field.
void VQPrinterRequestReceiverCF2::setZep_inkLevels(platform::Value value) {
  std::lock_guard lock(valuesLock_);
  inkLevels_ = std::move(value);
}

void VQPrinterRequestReceiverCF2::setZep_wasteInkLevels(platform::Value value) {
  std::lock_guard lock(valuesLock_);
  wasteInkLevels_ = std::move(value);
}

void VQPrinterRequestReceiverCF2::setZep_mediaParamArray(platform::Value value) {
  std::lock_guard lock(valuesLock_);
  mediaParamArray_ = std::move(value);
}

platform::Value VQPrinterRequestReceiverCF2::maintenanceSettings() {
  std::lock_guard lock(valuesLock_);
  return maintenanceSettings_;
}

platform::Value VQPrinterRequestReceiverCF2::regiRequest() {
  std::lock_guard lock(valuesLock_);
  return regiRequest_;
}

platform::Value VQPrinterRequestReceiverCF2::batteryLevel() {
  std::lock_guard lock(valuesLock_);
  return batteryLevel_;
}

// Locks separately from isTotalPrintNumberAvailable, so the two answers come from two moments and
// an update may fall between them.
std::uint64_t VQPrinterRequestReceiverCF2::totalPrintNumber() {
  std::lock_guard lock(valuesLock_);
  return printNumber_;
}

bool VQPrinterRequestReceiverCF2::isTotalPrintNumberAvailable() {
  std::lock_guard lock(valuesLock_);
  return isPrintNumberAvailable_;
}

std::uint32_t VQPrinterRequestReceiverCF2::eidInkLowColor() {
  std::lock_guard lock(valuesLock_);
  return eidLowColor_;
}

std::uint32_t VQPrinterRequestReceiverCF2::eidInkOutColor() {
  std::lock_guard lock(valuesLock_);
  return eidOutColor_;
}

std::uint32_t VQPrinterRequestReceiverCF2::eidInkUnknownColor() {
  std::lock_guard lock(valuesLock_);
  return eidUnknownColor_;
}

Text VQPrinterRequestReceiverCF2::headRegion() {
  std::lock_guard lock(valuesLock_);
  // Two regions share one answer here: a stored "ZEPUtilityHRI_ASICHN" comes out as
  // "ZEPUtilityHRI_ASI". An unset region matches no text and is returned unset by the next line.
  if (headRegion_ == "ZEPUtilityHRI_ASICHN") return "ZEPUtilityHRI_ASI";
  return headRegion_;
}

std::uint32_t VQPrinterRequestReceiverCF2::eidHeadRegion() {
  // From the region as it was read, not as headRegion answers it.
  std::lock_guard lock(valuesLock_);
  // No region read yet gives 0, and the check also keeps the dereference off an unset value.
  return headRegion_ ? reasons::headRegionNumber(*headRegion_) : 0;
}

// An ended job is not necessarily a done one: the state must be completed and neither cancel check
// may hold. The job state has its own lock, so this does not wait on valuesLock_.
bool VQPrinterRequestReceiverCF2::isPrinterDone() {
  std::lock_guard lock(jobStateLock_);
  return jobState_ == kJobStateCompleted && !printerJobCanceled_.load() && !cancelledByCaller();
}

platform::Value VQPrinterRequestReceiverCF2::serverPPDSettings() {
  std::lock_guard lock(valuesLock_);
  // Empty settings are answered with a default Value, not an empty container.
  if (serverSettings_.empty()) return {};
  return serverSettings_;
}

bool VQPrinterRequestReceiverCF2::isInkLevelCheckAvailable() {
  std::lock_guard lock(valuesLock_);
  return isInkLevelAvailable_;
}

}  // namespace servicekit
