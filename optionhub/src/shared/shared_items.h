// The item classes whose operations both device-mode libraries share, as
// templates over a library's item base class (which brings its capability
// model and job ticket). Each library names its instances with its own class
// names (this library: Item_3D2 and so on, items/*.h).
//
// They all keep their values in the job ticket or answer a constant or one
// answer of the capability model; none of them changes the settings object.
// An operation an item does not override reports "not supported".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "item_helpers.h"

namespace optionhub {

// A read-only item that answers the job ticket's value of one key, converted
// to its item value (auto tone control, its parameter, photo optimizer).
template <class Base>
class TicketValueItem : public OfferedOnlyItem<Base> {
 public:
  explicit TicketValueItem(std::string_view key, std::int64_t count) : key_(key), count_(count) {}
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return count_; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    const auto value = this->ddiIOTicket->readVQPrintSettingsForKey(key_);
    if (value.isNull()) return {};
    return this->ddiIOTicket->tblConvertTicketToDDI(key_, value);
  }

 private:
  std::string_view key_;
  std::int64_t count_;
};

// A read-only item that answers a constant (the printer's and the mode's
// bit depth 16, background printing 1, the disc printer flag 1).
template <class Base, std::int32_t kValue>
class ConstantItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    return platform::Value(kValue);
  }
};

// The manufacturer: two zero numbers, one after the other.
template <class Base>
class ManufacturerItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 8; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    return numberList(std::vector<std::int64_t>{0, 0});
  }
};

// 3D printing: 0, 1 or 2 under KLVQThreeDPrint.
template <class Base>
class ThreeDItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 3; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    const auto value = this->ddiIOTicket->readVQPrintSettingsForKey(kKey);
    if (value.isNull()) return {};
    return this->ddiIOTicket->tblConvertTicketToDDI(kKey, value);
  }
  void OnSetItem(const platform::Value& value, StatusToken* error) override {
    const std::int64_t v = value.intValue();
    if (v < 0 || v > 2) return fail(error, kRetBadParameter);
    this->ddiIOTicket->writeVQPrintSettings(this->ddiIOTicket->tblConvertDDIToTicket(kKey, value),
                                            kKey);
  }
  platform::Value OnEnumItems(StatusToken*) override {
    return numberList(std::vector<std::int64_t>{0, 1, 2});
  }
  platform::Value OnGetDefault(StatusToken*) override {
    const auto value = this->zepPrintCapabilities->defValueForKey(kKey);
    if (value.isNull()) return {};
    return this->ddiIOTicket->tblConvertTicketToDDI(kKey, value);
  }

 private:
  static constexpr std::string_view kKey = "KLVQThreeDPrint";
};

// Vivid: 0 or 1, kept as 0 or 2048 under KLVQPZVividPosiProcess. No value
// is refused: anything but 1 converts to 0.
template <class Base>
class VividItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 2; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    const auto value = this->ddiIOTicket->readVQPrintSettingsForKey(kKey);
    if (value.isNull()) return {};
    return this->ddiIOTicket->tblConvertTicketToDDI(kKey, value);
  }
  void OnSetItem(const platform::Value& value, StatusToken*) override {
    this->ddiIOTicket->writeVQPrintSettings(this->ddiIOTicket->tblConvertDDIToTicket(kKey, value),
                                            kKey);
  }
  platform::Value OnEnumItems(StatusToken*) override {
    return numberList(std::vector<std::int64_t>{0, 1});
  }
  platform::Value OnGetDefault(StatusToken*) override {
    const auto value = this->zepPrintCapabilities->defValueForKey(kKey);
    if (value.isNull()) return {};
    return this->ddiIOTicket->tblConvertTicketToDDI(kKey, value);
  }

 private:
  static constexpr std::string_view kKey = "KLVQPZVividPosiProcess";
};

// Noise reduction: 0 off, 5 or 10 a level. Two ticket keys: the switch
// KLVQDCNoiseReduction (0, 1) and the level KLVQDCNoiseReductionLevel
// (4097, 4098). Switching off keeps the level; no value is refused.
template <class Base>
class NoiseReductionItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 3; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    const auto onOff = this->ddiIOTicket->readVQPrintSettingsForKey(kSwitchKey);
    if (onOff.isNull()) return {};
    if (onOff.intValue() == 0) return platform::Value(0);
    const auto level = this->ddiIOTicket->readVQPrintSettingsForKey(kLevelKey);
    if (level.isNull()) return {};
    return this->ddiIOTicket->tblConvertTicketToDDI(kLevelKey, level);
  }
  void OnSetItem(const platform::Value& value, StatusToken*) override {
    if (value.intValue() == 0) {
      this->ddiIOTicket->writeVQPrintSettings(platform::Value(0), kSwitchKey);
      return;
    }
    this->ddiIOTicket->writeVQPrintSettings(
        this->ddiIOTicket->tblConvertDDIToTicket(kLevelKey, value), kLevelKey);
    this->ddiIOTicket->writeVQPrintSettings(platform::Value(1), kSwitchKey);
  }
  platform::Value OnEnumItems(StatusToken*) override {
    return numberList(std::vector<std::int64_t>{0, 5, 10});
  }
  platform::Value OnGetDefault(StatusToken*) override {
    return this->zepPrintCapabilities->defValueForKey(kSwitchKey);
  }

 private:
  static constexpr std::string_view kSwitchKey = "KLVQDCNoiseReduction";
  static constexpr std::string_view kLevelKey = "KLVQDCNoiseReductionLevel";
};

// The ICC profile's name: a 70-byte value that is never answered.
template <class Base>
class ICCProfileNameItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 70; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
};

// The ICC profile's type for the current settings; a set writes
// KLVQProfileType, while the get keeps answering the accessor's type.
template <class Base>
class ICCProfileTypeItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken* error) override {
    const auto type = this->zepPrintCapabilities->profileType(false);
    if (type.isNull()) {
      fail(error, kRetBadParameter);
      return {};
    }
    return type;
  }
  void OnSetItem(const platform::Value& value, StatusToken* error) override {
    const std::int64_t v = value.intValue();
    if (v != 0 && v != 1) return fail(error, kRetBadParameter);
    this->ddiIOTicket->writeVQPrintSettings(platform::Value(v), "KLVQProfileType");
  }
};

// The path of the queue's ICC profile for the current settings; the engine
// hands the caller a file URL of it.
template <class Base>
class ICCProfilePathItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 8; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken* error) override {
    const auto name = this->zepPrintCapabilities->profileName(false);
    const auto path = name ? this->zepPrintCapabilities->profilePath(*name) : std::nullopt;
    if (!path) {
      fail(error, kRetBadParameter);
      return {};
    }
    return platform::Value(*path);
  }
};

// A colour slider kept in the job ticket under one key (density, contrast,
// brightness): -50 to 50, default 0.
template <class Base>
class SliderItem : public OfferedOnlyItem<Base> {
 public:
  explicit SliderItem(std::string_view key) : key_(key) {}
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    const auto value = this->ddiIOTicket->readVQPrintSettingsForKey(key_);
    if (value.isNull()) return {};
    return this->ddiIOTicket->tblConvertTicketToDDI(key_, value);
  }
  void OnSetItem(const platform::Value& value, StatusToken* error) override {
    const std::int64_t v = value.intValue();
    if (v < -50 || v > 50) return fail(error, kRetNotAvailable);
    this->ddiIOTicket->writeVQPrintSettings(this->ddiIOTicket->tblConvertDDIToTicket(key_, value),
                                            key_);
  }
  platform::Value OnGetDefault(StatusToken*) override { return platform::Value(0); }

 private:
  std::string_view key_;
};

// The loyal-customer print mode: 0 or 1 under KLVQLoyalCustomerPrintMode.
template <class Base>
class LoyalCustomerItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 2; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    const auto value = this->ddiIOTicket->readVQPrintSettingsForKey(kKey);
    if (value.isNull()) return {};
    return platform::Value(value.intValue() == 1 ? 1 : 0);
  }
  void OnSetItem(const platform::Value& value, StatusToken* error) override {
    const std::int64_t v = value.intValue();
    if (v != 0 && v != 1) return fail(error, kRetBadParameter);
    this->ddiIOTicket->writeVQPrintSettings(platform::Value(v), kKey);
  }
  platform::Value OnEnumItems(StatusToken*) override {
    return numberList(std::vector<std::int64_t>{0, 1});
  }
  platform::Value OnGetDefault(StatusToken*) override { return platform::Value(0); }

 private:
  static constexpr std::string_view kKey = "KLVQLoyalCustomerPrintMode";
};

// The horizontal print resolution for the current settings.
template <class Base>
class ResolutionItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    return this->zepPrintCapabilities->resolutionH();
  }
};

// The printer's model ID.
template <class Base>
class ModelIDItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    return this->zepPrintCapabilities->modelID();
  }
};

// The user calibration ID for pattern printing.
template <class Base>
class CalibrationIDItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    return this->zepPrintCapabilities->userCalibIDForPatternPrint();
  }
};

// The disc-print guide: offered only when the disc-print procedure is above
// 1 (the printer shows a guide); then the get answers 1.
template <class Base>
class DiscGuideMessageItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken* error) override { return guided(error) ? 4 : 0; }
  std::int64_t OnGetCount(StatusToken* error) override { return guided(error) ? 1 : 0; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    const auto procedure = this->zepPrintCapabilities->procedureInfoForCDRPrint();
    if (procedure.isNull() || procedure.intValue() <= 1) return {};
    return platform::Value(1);
  }

 private:
  bool guided(StatusToken* error) const {
    const auto procedure = this->zepPrintCapabilities->procedureInfoForCDRPrint();
    if (!procedure.isNull() && procedure.intValue() > 1) return true;
    fail(error, kRetNotSupported);
    return false;
  }
};

// The borderless enlargement factor (a double): 1.0 while printing with
// borders; nothing while the margin type, the paper or the extension is
// unknown.
template <class Base>
class MagnifyingPowerItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 8; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    const auto& settings = this->zepPrintCapabilities->printSettings();
    if (settings == nullptr || settings->marginType().isNull()) return {};
    if (settings->marginType().intValue() != 1) return platform::Value(1.0);
    const auto paperName = this->ddiIOTicket->paperName();
    const auto amount = this->ddiIOTicket->readVQPrintSettingsForKey("KLVQAmountOfExtension");
    if (!paperName || amount.isNull()) return {};
    return this->zepPrintCapabilities->borderlessFactor(
        *paperName, static_cast<std::int16_t>(amount.intValue()));
  }
};

// The duplex unit: always there (1); a set of 1 changes nothing.
template <class Base>
class DuplexUnitItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken*) override { return 4; }
  std::int64_t OnGetCount(StatusToken*) override { return 1; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    return platform::Value(1);
  }
  void OnSetItem(const platform::Value& value, StatusToken* error) override {
    if (value.intValue() != 1) fail(error, kRetNotAvailable);
  }
  platform::Value OnEnumItems(StatusToken*) override {
    return numberList(std::vector<std::int64_t>{1});
  }
  platform::Value OnGetDefault(StatusToken*) override { return platform::Value(1); }
};

// The print area of duplex printing (KLVQDuplexPrintArea, 0 or 1): offered
// while duplex printing is on and the page has borders. With the printing
// system's duplex (UI type 1) the area is fixed at 1.
template <class Base>
class DuplexPrintAreaItem : public OfferedOnlyItem<Base> {
 public:
  std::int64_t OnGetSize(StatusToken* error) override {
    const auto& s = this->zepPrintCapabilities->printSettings();
    if (s == nullptr || s->duplexPrinting().isNull()) return 4;
    if (s->duplexPrinting().intValue() == 0 ||
        (!s->marginType().isNull() && s->marginType().intValue() == 1)) {
      fail(error, kRetNotSupported);
      return 0;
    }
    return 4;
  }
  std::int64_t OnGetCount(StatusToken*) override { return offered() ? 2 : 0; }
  ItemAnswer<typename Base::PaperType> OnGetItem(StatusToken*) override {
    if (!offered()) return {};
    if (systemDuplex()) return platform::Value(1);
    return this->ddiIOTicket->readVQPrintSettingsForKey(kKey);
  }
  void OnSetItem(const platform::Value& value, StatusToken* error) override {
    const auto& s = this->zepPrintCapabilities->printSettings();
    if (s == nullptr || s->duplexPrinting().isNull()) return fail(error, kRetBadParameter);
    if (s->duplexPrinting().intValue() == 0) return fail(error, kRetNotAvailable);
    if (s->marginType().isNull()) return fail(error, kRetBadParameter);
    if (s->marginType().intValue() == 1) return fail(error, kRetNotAvailable);
    const std::int64_t v = value.intValue();
    if (v != 0 && v != 1) return fail(error, kRetBadParameter);
    if (systemDuplex()) return;
    this->ddiIOTicket->writeVQPrintSettings(platform::Value(v), kKey);
  }
  platform::Value OnEnumItems(StatusToken*) override {
    if (!offered()) return {};
    return numberList(std::vector<std::int64_t>{0, 1});
  }
  platform::Value OnGetDefault(StatusToken*) override {
    if (!offered()) return {};
    if (systemDuplex()) return platform::Value(1);
    return this->zepPrintCapabilities->defValueForKey(kKey);
  }

 private:
  static constexpr std::string_view kKey = "KLVQDuplexPrintArea";
  bool offered() const {
    const auto& s = this->zepPrintCapabilities->printSettings();
    return s != nullptr && !s->duplexPrinting().isNull() && s->duplexPrinting().intValue() != 0 &&
           !s->marginType().isNull() && s->marginType().intValue() != 1;
  }
  bool systemDuplex() const {
    const auto type = this->zepPrintCapabilities->pdeDuplexPrintingUIType();
    return !type.isNull() && type.intValue() == 1;
  }
};

}  // namespace optionhub
