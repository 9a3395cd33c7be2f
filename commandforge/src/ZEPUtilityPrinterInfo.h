// Per-model facts of the command builder. The base answers NO to every
// question; the framed-text and XML variants load their own resource.
#pragma once

#include <platform/core/value.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "CommandResources.h"

namespace commandforge {

class ZEPUtilityPrinterInfo {
 public:
  static std::shared_ptr<ZEPUtilityPrinterInfo> initWithModelID(std::int16_t modelID);
  virtual ~ZEPUtilityPrinterInfo() = default;

  virtual bool isSetJobConfiguration() const { return false; }
  std::int16_t vqModelID() const { return vqModelID_; }

 protected:
  ZEPUtilityPrinterInfo(std::int16_t modelID, std::optional<platform::Dictionary> modelInfo)
      : vqModelID_(modelID), modelInfo_(std::move(modelInfo)) {}
  // The value under key, or null when the resource is absent.
  const platform::Value& objectForKey(std::string_view key) const {
    return modelInfo_ ? modelInfo_->get(key) : platform::Value::null();
  }

 private:
  std::int16_t vqModelID_;
  std::optional<platform::Dictionary> modelInfo_;
};

class ZEPUtilityQKLPrinterInfo : public ZEPUtilityPrinterInfo {
 public:
  // Loads ZEPQKLPrinterInfo.ucmd.
  static std::shared_ptr<ZEPUtilityQKLPrinterInfo> initWithModelID(
      std::int16_t modelID, const CommandResources& resources);
  const platform::Value& zepQKLPrinterObjectForKey(std::string_view key) const {
    return objectForKey(key);
  }

 private:
  using ZEPUtilityPrinterInfo::ZEPUtilityPrinterInfo;
};

class ZEPUtilityTOLMPrinterInfo : public ZEPUtilityPrinterInfo {
 public:
  // Loads ZEPTOLMPrinterInfo.ucmd.
  static std::shared_ptr<ZEPUtilityTOLMPrinterInfo> initWithModelID(
      std::int16_t modelID, const CommandResources& resources);
  const platform::Value& zepTOLMPrinterObjectForKey(std::string_view key) const {
    return objectForKey(key);
  }
  // Whether "SetJobConfig" lists the model.
  bool isSetJobConfiguration() const override;

 private:
  using ZEPUtilityPrinterInfo::ZEPUtilityPrinterInfo;
};

}  // namespace commandforge
