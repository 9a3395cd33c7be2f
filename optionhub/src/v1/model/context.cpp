// The command context: its set-up, its renewal after a printer change and the
// sending of one command.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "v1/model/print_capabilities_ddi.h"

using namespace optionhub::v1;

namespace {

template <class T>
T* allocateZeroed(std::size_t count = 1) {
  return new (std::nothrow) T[count]{};
}

}  // namespace

ZEPPrintCapabilities_ddi::ZEPPrintCapabilities_ddi(std::shared_ptr<ZEPPrintInfo_ddi> printInfo,
                                                   CommandTableEntryPoints entryPoints)
    : zepPrintInfo_(std::move(printInfo)), entryPoints_(std::move(entryPoints)) {}

std::shared_ptr<ZEPPrintCapabilities_ddi> ZEPPrintCapabilities_ddi::initWithZEPPrintInfo(
    std::shared_ptr<ZEPPrintInfo_ddi> printInfo, CommandTableEntryPoints entryPoints) {
  if (!printInfo) return nullptr;
  std::shared_ptr<ZEPPrintCapabilities_ddi> model(
      new ZEPPrintCapabilities_ddi(std::move(printInfo), std::move(entryPoints)));
  if (!model->comcomInit()) return nullptr;
  return model;
}

ZEPPrintCapabilities_ddi::~ZEPPrintCapabilities_ddi() { cleanComcomInfo(); }

void ZEPPrintCapabilities_ddi::updatePrintCapabilities() {
  zepPrintInfo_->updatePrintInfo();
  updateComcomInfo();
}

void ZEPPrintCapabilities_ddi::setPrintSettings(
    const std::shared_ptr<ZEPPrintSettings_ddi>& settings) {
  printSettings_ = settings ? settings->copyWithZone() : nullptr;
}

bool ZEPPrintCapabilities_ddi::comcomInit() {
  cleanComcomInfo();
  comcomInfo_ = new (std::nothrow) ComComInfo{};
  if (comcomInfo_ == nullptr) return false;
  ComComInfo& info = *comcomInfo_;
  info.nameData = allocateZeroed<QkNameData>();
  info.device = allocateZeroed<QKDEVICE2>();
  info.command = allocateZeroed<tagPCCR>();
  info.parameter = allocateZeroed<QkParm>();
  info.query.lpQK = allocateZeroed<tagQkQuery>(kComComMaxRows);
  info.query.lpQKPAPERSIZE = allocateZeroed<tagQKPaperSize>();
  if (info.nameData == nullptr || info.device == nullptr || info.command == nullptr ||
      info.parameter == nullptr || info.query.lpQK == nullptr ||
      info.query.lpQKPAPERSIZE == nullptr) {
    return false;
  }
  return prepareContext(true);
}

void ZEPPrintCapabilities_ddi::updateComcomInfo() {
  if (comcomInfo_ != nullptr) prepareContext(false);
}

// The path goes to the component as the UTF-8 bytes the printer information
// holds (the change information's path is already a local one), so an
// install root outside ASCII works. Until the format type is known nothing
// of the record changes but the device record, which is reset before every
// preparation.
bool ZEPPrintCapabilities_ddi::prepareContext(bool checkEnumerations) {
  ComComInfo& info = *comcomInfo_;
  const std::optional<std::string> path = zepPrintInfo_->nameTblPath();
  const Number model = zepPrintInfo_->combinedDBModelID();
  if (!path || model.isNull()) return false;

  // A renewal from the same inputs and unchanged tables would get the same
  // answers: the record, the device record the component filled included,
  // keeps them (the refresh before every call costs little when nothing
  // changed).
  std::optional<std::string> inputs;
  if (entryPoints_.tablesStamp) {
    if (auto stamp = entryPoints_.tablesStamp(path->c_str())) {
      inputs = *path + '\0' + std::to_string(printmodel::shortValue(model)) + '\0' +
               std::to_string(printmodel::shortValue(zepPrintInfo_->tableSwitchInfo())) + '\0' +
               *stamp;
    }
  }
  if (!checkEnumerations && inputs && inputs == preparedFrom_) return true;
  preparedFrom_.reset();

  QkNameData nameData{};
  if (entryPoints_.getDefaultQKNameData(printmodel::shortValue(model), &nameData, path->c_str()) <
      0) {
    return false;
  }
  char tableName[kComComTableNameLength] = {};
  std::memcpy(tableName, nameData.tableName,
              strnlen(nameData.tableName, kComComTableNameLength - 1));

  info.device->marker = -1;
  info.device->tableSwitch = printmodel::shortValue(zepPrintInfo_->tableSwitchInfo());
  const auto formatType =
      static_cast<std::int16_t>(entryPoints_.getComComTableFormatType(tableName, path->c_str()));
  if (formatType < 0) return false;

  char* pathCopy = strdup(path->c_str());
  if (pathCopy == nullptr) return false;
  std::free(info.parameter->nameTablePath);
  info.parameter->nameTablePath = pathCopy;
  std::memcpy(info.parameter->tableName, tableName, sizeof tableName);
  *info.nameData = nameData;
  info.tableFormatType = formatType;

  info.defaultList.fill(ComComPair{});
  const bool defaults = comcomENUMDEFAULT();
  if (checkEnumerations && !defaults) return false;
  info.fullList.fill(ComComPair{});
  const bool all = comcomENUMALL();
  if (defaults && all) preparedFrom_ = std::move(inputs);
  return !checkEnumerations || all;
}

void ZEPPrintCapabilities_ddi::cleanComcomInfo() {
  preparedFrom_.reset();
  if (comcomInfo_ == nullptr) return;
  ComComInfo& info = *comcomInfo_;
  delete[] info.nameData;
  delete[] info.device;
  delete[] info.command;
  if (info.parameter != nullptr) std::free(info.parameter->nameTablePath);
  delete[] info.parameter;
  delete[] info.query.lpQK;
  delete[] info.query.lpQKPAPERSIZE;
  delete comcomInfo_;
  comcomInfo_ = nullptr;
}

// An answer whose count lies outside 0-2914 is a failed command: nothing
// reads rows by it.
bool ZEPPrintCapabilities_ddi::sendCommand(std::int16_t code) {
  ComComInfo& info = *comcomInfo_;
  info.command->command = code;
  const std::int16_t status =
      entryPoints_.commandComp2(info.device, info.command, &info.query, info.parameter);
  if (status < 0) return false;
  if (info.query.wCount < 0 || info.query.wCount > kComComMaxRows) {
    info.query.wCount = 0;
    return false;
  }
  return true;
}

void ZEPPrintCapabilities_ddi::addRow(std::int16_t objectID, std::int16_t value,
                                      std::int16_t flag) {
  tagRVAL& query = comcomInfo_->query;
  query.lpQK[query.wCount++] = tagQkQuery{objectID, static_cast<std::uint16_t>(value), flag};
}
