// The test-print view's requests on the queue's Servicekit2.
#include "caretaker/testprint/TestPrintMaintenance.h"

#include "servicekit/Servicekit2.h"

namespace caretaker::testprint {

using Text = TestPrintMaintenance::Text;

// The methods here hand their arguments unchanged to the method of the same name on kit_ and
// return its result as it comes, with no check, cache or conversion. kit_ is dereferenced
// untested, so the object has to be built on a non-null kit;
// TestPrintViewController::maintenance() wraps one only after testing it.
void Servicekit2TestPrintMaintenance::setJobTitle(const Text& title) { kit_->setJobTitle(title); }
bool Servicekit2TestPrintMaintenance::nozzleCheck(const Text& feeder, const Text& cartridge) {
  return kit_->nozzleCheck(feeder, cartridge);
}
bool Servicekit2TestPrintMaintenance::nozzleCheckWithInputBin(const platform::Value& inputBin,
                                                              const platform::Value& mediaID) {
  return kit_->nozzleCheckWithInputBin(inputBin, mediaID);
}
bool Servicekit2TestPrintMaintenance::feedAdjustmentWithInputBin(const platform::Value& inputBin,
                                                                 const platform::Value& mediaID) {
  return kit_->feedAdjustmentWithInputBin(inputBin, mediaID);
}
bool Servicekit2TestPrintMaintenance::agitation() { return kit_->agitation(); }
// requests is a bit mask, such as kStatusRegiRequest | kStatusFeeder from the master setup.
// Nothing is returned: the view reads the answer from the printer history when a later
// notification reaches it.
void Servicekit2TestPrintMaintenance::updatePrinterStatusWithRequests(std::int32_t requests) {
  kit_->updatePrinterStatusWithRequests(requests);
}
// page counts from 1. The master setup leaves cartridge empty, while the simplex cartridge sheet
// passes the chosen cartridge and leaves option empty.
bool Servicekit2TestPrintMaintenance::headAlignment(const Text& type, std::int32_t page,
                                                    const Text& feeder, const Text& cartridge,
                                                    const Text& option, bool toPPDFlag) {
  return kit_->headAlignment(type, page, feeder, cartridge, option, toPPDFlag);
}
bool Servicekit2TestPrintMaintenance::setHeadAlignment(const platform::Value& values,
                                                       std::int32_t page, const Text& cartridge) {
  return kit_->setHeadAlignment(values, page, cartridge);
}
bool Servicekit2TestPrintMaintenance::headAlignmentCheck(const Text& feeder) {
  return kit_->headAlignmentCheck(feeder);
}
bool Servicekit2TestPrintMaintenance::pthPattern(const Text& feeder, bool toPPDFlag) {
  return kit_->pthPattern(feeder, toPPDFlag);
}
platform::Value Servicekit2TestPrintMaintenance::mediaParametersArray() {
  return kit_->mediaParametersArray();
}
platform::Value Servicekit2TestPrintMaintenance::maintenanceSettings() {
  return kit_->maintenanceSettings();
}
Text Servicekit2TestPrintMaintenance::cartridgeType() { return kit_->cartridgeType(); }
bool Servicekit2TestPrintMaintenance::isTotalPrintNumberAvailable() {
  return kit_->isTotalPrintNumberAvailable();
}
std::uint64_t Servicekit2TestPrintMaintenance::totalPrintNumber() {
  return kit_->totalPrintNumber();
}
// The view reads this first for a notification; false makes the master setup start again and the
// ordinary route drop its selections.
bool Servicekit2TestPrintMaintenance::isPrinterDone() { return kit_->isPrinterDone(); }
bool Servicekit2TestPrintMaintenance::isPrinterIDValid() { return kit_->isPrinterIDValid(); }
bool Servicekit2TestPrintMaintenance::isRegiRequestSupported() {
  return kit_->isRegiRequestSupported();
}
platform::Value Servicekit2TestPrintMaintenance::regiRequest() { return kit_->regiRequest(); }
bool Servicekit2TestPrintMaintenance::isFeederAvailable(const Text& commandKey, const Text& type) {
  return kit_->isFeederAvailable(commandKey, type);
}
// Index 0 is the entry the view handles now and index 1 the one before it. The result can be
// empty, so callers test it before comparing.
Text Servicekit2TestPrintMaintenance::printerHistoryActionAtIndex(std::size_t index) {
  return kit_->printerHistoryActionAtIndex(index);
}
// Use the same index as for the action. The value need not be a dictionary, so callers check
// asDictionary() for null.
platform::Value Servicekit2TestPrintMaintenance::printerHistoryParamAtIndex(std::size_t index) {
  return kit_->printerHistoryParamAtIndex(index);
}

}  // namespace caretaker::testprint
