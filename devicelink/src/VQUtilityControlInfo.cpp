/*
 * Answers per-model questions about how utility commands are sent, from a property list of
 * switches. The factories load that list from a bundle's resource or from a given file. A missing
 * bundle, resource or readable dictionary yields an object with no entries instead of a null
 * pointer, so callers can ask without a test and get the negative answer.
 */
#include <devicelink/UtilityNames.h>
#include <devicelink/VQUtilityControlInfo.h>
#include <platform/core/bundle.h>
#include <platform/core/plist.h>

#include <string>

namespace devicelink {

std::shared_ptr<VQUtilityControlInfo> VQUtilityControlInfo::initWithBundleID(
    std::string_view bundleID, std::int16_t modelID) {
  auto bundle = platform::Bundle::withIdentifier(bundleID);
  if (!bundle) return std::make_shared<VQUtilityControlInfo>(platform::Dictionary{}, modelID);
  const auto path = (*bundle)->resourcePath(kControlInfoResource, "plist");
  if (!path) return std::make_shared<VQUtilityControlInfo>(platform::Dictionary{}, modelID);
  return initWithFile(*path, modelID);
}

std::shared_ptr<VQUtilityControlInfo> VQUtilityControlInfo::initWithFile(
    const std::filesystem::path& file, std::int16_t modelID) {
  platform::Dictionary info;
  // A list that parses but has something other than a dictionary at its top leaves info empty too.
  if (auto list = platform::readPropertyListFile(file); list && list->isDictionary())
    info = *list->asDictionary();
  return std::make_shared<VQUtilityControlInfo>(std::move(info), modelID);
}

platform::Value VQUtilityControlInfo::zepControlInfoForKey(std::string_view key) const {
  if (controlInfo_.empty()) return {};
  // The model's own entry is asked first, then the shared entry "0". For model 12, a SendSilent of
  // false under "12" wins over true under "0"; the shared value counts when "12" is absent, is no
  // dictionary or lacks the key.
  for (const std::string& entry : {std::to_string(modelID_), std::string("0")}) {
    const platform::Dictionary* switches = controlInfo_.get(entry).asDictionary();
    if (!switches) continue;
    if (const platform::Value* value = switches->find(key)) return *value;
  }
  return {};
}

// An absent key reads as false.
bool VQUtilityControlInfo::switchValue(std::string_view key) const {
  const platform::Value value = zepControlInfoForKey(key);
  return !value.isNull() && value.boolValue();
}

bool VQUtilityControlInfo::sendsSilent() const { return switchValue("SendSilent"); }
bool VQUtilityControlInfo::sendsPowerOn() const { return switchValue("SendPowerOn"); }
bool VQUtilityControlInfo::updatesFile() const { return switchValue("UpdateFile"); }

bool VQUtilityControlInfo::commandIsTOLM() const {
  const platform::Value type = zepControlInfoForKey("CommandType");
  // The type test comes first, because asString is dereferenced; another type or text means false.
  return type.isString() && *type.asString() == "Command2";
}

std::optional<SettingRange> VQUtilityControlInfo::dryLevelRange() const {
  const platform::Value minimum = zepControlInfoForKey("DryLevelMinimum");
  const platform::Value maximum = zepControlInfoForKey("DryLevelMaximum");
  // Both ends must be integers in order: 1 and 3 give a range, 2 and 2 a range of one value, 3 and
  // 1 none.
  if (!minimum.isInteger() || !maximum.isInteger() || minimum.intValue() > maximum.intValue())
    return std::nullopt;
  return SettingRange{minimum.intValue(), maximum.intValue()};
}

platform::Value VQUtilityControlInfo::zepControlInfoValueOfObjectID(std::int16_t) const {
  return {};
}

bool VQUtilityControlInfo::objectListHoldsOne(std::int16_t objectID) const {
  const platform::Value list = zepControlInfoValueOfObjectID(objectID);
  if (const platform::Array* items = list.asArray()) {
    for (const platform::Value& item : *items) {
      if (item.isInteger() && static_cast<std::int16_t>(item.intValue()) == 1) return true;
    }
  }
  return false;
}

bool VQUtilityControlInfo::sendsPWDetection() const { return objectListHoldsOne(87); }
bool VQUtilityControlInfo::sendsPMDetection() const { return objectListHoldsOne(89); }
bool VQUtilityControlInfo::printerIsTOLM() const { return objectListHoldsOne(72); }

}  // namespace devicelink
