// Capability accessors for the tests of the print settings model and of the
// panels above it: each answers from tables the test fills and records what
// it was asked; everything else answers -1 (the accessor's "not available").
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessors/capacities.h"
#include "accessors/common_accessor.h"
#include "accessors/items.h"
#include "accessors/pop_header_accessor.h"
#include "platform/core/value.h"
#include "printmodel/print_capabilities.h"
#include "suitetest/null_common_accessor.h"

namespace printmodeltest {

// What a test sets up and later inspects; shared with the accessor, which
// the model owns.
struct AccessorScript {
  std::map<std::int16_t, std::vector<std::int16_t>> values;  // item -> available values
  std::map<std::int16_t, std::int16_t> defaults;             // item -> default
  std::map<std::int16_t, std::int16_t> supplyInputBins;      // supply -> printer input bin
  bool givesPaperRecord = true;
  tagQKPaperSize paper{};
  int accessorsAlive = 0;
  std::vector<std::int16_t> availableValuesAsked;
  // Menu links: the answer for a settings pack (the thirteen values) and an
  // item pair; nullopt answers -1.
  using Pack = std::array<std::int16_t, accessors::kSettingSlotCount>;
  std::function<std::optional<std::vector<std::int16_t>>(const Pack&, std::int16_t changed,
                                                         std::int16_t required)>
      menuLink;
  std::function<std::optional<std::int16_t>(const Pack&, std::int16_t changed,
                                            std::int16_t required)>
      menuLinkDefault;
  std::vector<std::pair<std::int16_t, std::int16_t>> menuLinksAsked;  // (changed, required)
  std::vector<std::pair<std::int16_t, std::int16_t>> defaultsAsked;
  std::map<std::int16_t, std::vector<std::int16_t>> paperSizesBySupply;
  std::map<std::int16_t, std::vector<std::int16_t>> outputTypesByMargin;
  std::map<std::int16_t, std::vector<std::int16_t>> ejectsBySupply;
  std::optional<std::string> profileName;
  std::optional<std::int16_t> profileType;
  std::array<std::int16_t, 10> profileQueryAsked{};  // nine values and the selector
  // (media, gray scale, margin, purpose) -> operation flags; nullopt answers -1.
  std::function<std::optional<unsigned long long>(std::int16_t, std::int16_t, std::int16_t,
                                                  std::int16_t)>
      purposeFlags;
  std::map<std::pair<std::int16_t, std::int16_t>, std::int16_t> mediaElements;  // (media, element)
  std::optional<int> appFilterID;
  int appFilterIDAsked = 0;
};

// A list of signed 16-bit numbers, as the model answers non-media items.
inline std::vector<platform::Value> shorts(std::initializer_list<int> values) {
  std::vector<platform::Value> out;
  for (int v : values) out.emplace_back(static_cast<std::int16_t>(v));
  return out;
}

// One signed 16-bit number, as the model holds most settings.
inline platform::Value shortNumber(int value) {
  return platform::Value(static_cast<std::int16_t>(value));
}

inline AccessorScript::Pack packOf(const accessors::SettingsVector& settings) {
  AccessorScript::Pack pack{};
  for (std::size_t i = 0; i < pack.size(); ++i) pack[i] = settings[i] ? *settings[i] : -9999;
  return pack;
}

inline int fillList(const std::vector<std::int16_t>& values, std::int16_t* list) {
  list[0] = static_cast<std::int16_t>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) list[i + 1] = values[i];
  return 0;
}

class FakeCommonAccessor : public suitetest::NullCommonAccessor {
 public:
  explicit FakeCommonAccessor(std::shared_ptr<AccessorScript> script) : script_(std::move(script)) {
    ++script_->accessorsAlive;
  }
  ~FakeCommonAccessor() override { --script_->accessorsAlive; }

  tagRVAL GetRVAL() override {
    tagRVAL rval{};
    rval.lpQKPAPERSIZE = script_->givesPaperRecord ? &script_->paper : nullptr;
    return rval;
  }
  int GetAvailableValues(std::int16_t item, std::int16_t* list, std::int16_t*) override {
    script_->availableValuesAsked.push_back(item);
    const auto found = script_->values.find(item);
    if (found == script_->values.end()) return -1;
    list[0] = static_cast<std::int16_t>(found->second.size());
    for (std::size_t i = 0; i < found->second.size(); ++i) list[i + 1] = found->second[i];
    return 0;
  }
  int GetDefaultValue(std::int16_t item, std::int16_t* value) override {
    const auto found = script_->defaults.find(item);
    if (found == script_->defaults.end()) return -1;
    *value = found->second;
    return 0;
  }
  int GetMenuLinkInfo(const accessors::SettingsVector& settings, std::int16_t changed,
                      std::int16_t required, std::int16_t* list) override {
    script_->menuLinksAsked.emplace_back(changed, required);
    if (!script_->menuLink) return -1;
    const auto answer = script_->menuLink(packOf(settings), changed, required);
    return answer ? fillList(*answer, list) : -1;
  }
  int GetMenuLinkInfoDefault(const accessors::SettingsVector& settings, std::int16_t changed,
                             std::int16_t required, std::int16_t* value) override {
    script_->defaultsAsked.emplace_back(changed, required);
    if (!script_->menuLinkDefault) return -1;
    const auto answer = script_->menuLinkDefault(packOf(settings), changed, required);
    if (!answer) return -1;
    *value = *answer;
    return 0;
  }
  int GetPaperSizeListForMediaSupply(std::int16_t supply, std::int16_t* list) override {
    const auto found = script_->paperSizesBySupply.find(supply);
    return found == script_->paperSizesBySupply.end() ? -1 : fillList(found->second, list);
  }
  int GetOutputTypeInfoForMargin(std::int16_t margin, std::int16_t* list, std::int16_t*) override {
    const auto found = script_->outputTypesByMargin.find(margin);
    return found == script_->outputTypesByMargin.end() ? -1 : fillList(found->second, list);
  }
  int GetEjectInfo(std::int16_t supply, std::int16_t* list) override {
    const auto found = script_->ejectsBySupply.find(supply);
    return found == script_->ejectsBySupply.end() ? -1 : fillList(found->second, list);
  }
  int GetAppFilterID(std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*,
                     std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*,
                     std::int16_t*, std::int16_t*, std::int16_t, int* filterID) override {
    ++script_->appFilterIDAsked;
    if (!script_->appFilterID) return -1;
    *filterID = *script_->appFilterID;
    return 0;
  }
  int GetProfileInfoC(std::int16_t* s1, std::int16_t* s2, std::int16_t* s3, std::int16_t* s4,
                      std::int16_t* s5, std::int16_t* s6, std::int16_t* s7, std::int16_t* s8,
                      std::int16_t* s9, std::int16_t selector, char* name) override {
    script_->profileQueryAsked = {*s1, *s2, *s3, *s4, *s5, *s6, *s7, *s8, *s9, selector};
    if (!script_->profileName) return -1;
    std::snprintf(name, accessors::kProfileNameBufferSize, "%s", script_->profileName->c_str());
    return 0;
  }
  int GetProfileType(std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*,
                     std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t,
                     std::int16_t* type) override {
    if (!script_->profileType) return -1;
    *type = *script_->profileType;
    return 0;
  }
  int GetPrintPurposeOperationFlag(std::int16_t media, std::int16_t gray, std::int16_t margin,
                                   std::int16_t purpose, unsigned long long* flags) override {
    if (!script_->purposeFlags) return -1;
    const auto answer = script_->purposeFlags(media, gray, margin, purpose);
    if (!answer) return -1;
    *flags = *answer;
    return 0;
  }
  int GetMediaElement(std::int16_t media, std::int16_t element, std::int16_t* value) override {
    const auto found = script_->mediaElements.find({media, element});
    if (found == script_->mediaElements.end()) return -1;
    *value = found->second;
    return 0;
  }
  int GetTOLMSupplyCmdInfo(std::int16_t supply, std::int16_t* value) override {
    const auto found = script_->supplyInputBins.find(supply);
    if (found == script_->supplyInputBins.end()) return -1;
    *value = found->second;
    return 0;
  }

 private:
  std::shared_ptr<AccessorScript> script_;
};

class FakePOPHeaderAccessor : public POPHeaderAccessorBase {
 public:
  int Initialize(const char**, unsigned long) override { return -1; }
  int Initialize(ppd_file_t*) override { return -1; }
  int Initialize(unsigned char*, long long) override { return -1; }
  int Initialize(const char**, unsigned long, std::int16_t) override { return -1; }
  int Initialize(unsigned char*, long long, std::int16_t) override { return -1; }
  int GetAvailableMediaNum(std::int16_t*) override { return -1; }
  int GetModifiedDate(long long*) override { return -1; }
  int GetCheckSum(accessors::ListName*, accessors::Checksum*) override { return -1; }
  int GetTOLMIDList(accessors::ListName*, std::int16_t*) override { return -1; }
  int GetTOLMIDList(accessors::ListName*, unsigned int*, std::int16_t*) override { return -1; }
  int GetTOLMIDListWithModelID(accessors::ListName*, unsigned int*, std::int16_t*) override {
    return -1;
  }
  int GetDifferenceInfo(POPHeaderAccessorBase*, std::int16_t*) override { return -1; }
  int GetMediaArea(std::int16_t*) override { return -1; }
};

// Makers that give the model a scripted accessor and a header accessor that
// answers nothing.
inline ZEPPrintCapabilities2::AccessorMakers scriptedMakers(
    std::shared_ptr<AccessorScript> script) {
  ZEPPrintCapabilities2::AccessorMakers makers;
  makers.common = [script](std::int16_t, ppd_file_t*, const accessors::SharedMediaDatabase&) {
    return std::make_unique<FakeCommonAccessor>(script);
  };
  makers.header = [](ppd_file_t*, const accessors::SharedMediaDatabase&) {
    return std::make_unique<FakePOPHeaderAccessor>();
  };
  return makers;
}

// The capability model of a PPD file, through a print dialog on it, with the
// given accessors and settings (null: none); `prepareHost` may set up the
// dialog's job first. Null with a test failure when the dialog cannot open
// the PPD; null without one when the model cannot be made (tests of the
// construction expect that), so callers check the answer.
inline std::shared_ptr<ZEPPrintCapabilities2> modelForPPD(
    const std::filesystem::path& ppd, ZEPPrintCapabilities2::AccessorMakers makers,
    std::shared_ptr<ZEPPrintSettings2> settings,
    const std::function<void(platform::PrintDialogHost&)>& prepareHost = {}) {
  auto host = platform::PrintDialogHost::openPPDFile(ppd);
  EXPECT_TRUE(host.ok()) << host.message();
  if (!host.ok()) return nullptr;
  if (prepareHost) prepareHost(**host);
  auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
  EXPECT_NE(info, nullptr);
  auto made = ZEPPrintCapabilities2::initWithZEPPrintInfo(info, ppd.c_str(), std::move(makers));
  if (made) made->setPrintSettings(std::move(settings));
  return made;
}

// Makers that give the model an accessor of the test's own class (made with
// the arguments given) and a header accessor that answers nothing.
template <class Accessor, class... Arguments>
ZEPPrintCapabilities2::AccessorMakers makersFor(Arguments... arguments) {
  ZEPPrintCapabilities2::AccessorMakers makers;
  makers.common = [arguments...](std::int16_t, ppd_file_t*, const accessors::SharedMediaDatabase&) {
    return std::make_unique<Accessor>(arguments...);
  };
  makers.header = [](ppd_file_t*, const accessors::SharedMediaDatabase&) {
    return std::make_unique<FakePOPHeaderAccessor>();
  };
  return makers;
}

}  // namespace printmodeltest
