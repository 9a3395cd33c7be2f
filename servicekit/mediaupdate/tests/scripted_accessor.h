// A capability accessor whose answers a test writes down: the available
// values and defaults of items, the menu-link queries as functions of the
// settings, and profile lists. Everything else answers -1. It stands in for
// the accessor library where a test needs answers that the sample models'
// media data do not give (a print-mode list of quality 30, a model whose
// default media allows borderless sizes).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accessors/common_accessor.h"
#include "suitetest/null_common_accessor.h"

namespace mediaupdatetest {

// The answers, kept apart from the accessor so that a maker can hand out a
// fresh accessor with the same answers each time it is asked.
struct AccessorScript {
  using Settings = accessors::SettingsVector;
  // The values that `required` may take under the settings (changed item
  // given); none: the query fails.
  using MenuLink = std::function<std::optional<std::vector<std::int16_t>>(
      const Settings&, std::int16_t changed, std::int16_t required)>;
  using MenuLinkDefault = std::function<std::optional<std::int16_t>(
      const Settings&, std::int16_t changed, std::int16_t required)>;

  std::map<std::int16_t, std::vector<std::int16_t>> available;
  std::map<std::int16_t, std::int16_t> defaults;
  MenuLink menuLink;
  MenuLinkDefault menuLinkDefault;
  std::vector<std::string> profiles;
  std::map<std::int16_t, std::vector<std::string>> profilesByMedia;
  std::map<std::string, std::int16_t> profileTypes;
};

class ScriptedAccessor : public suitetest::NullCommonAccessor, public AccessorScript {
 public:
  ScriptedAccessor() = default;
  explicit ScriptedAccessor(const AccessorScript& script) : AccessorScript(script) {}

  // The value a settings vector holds for a slot, or none.
  static std::optional<std::int16_t> setting(const Settings& settings,
                                             accessors::SettingSlot slot) {
    return settings[slot] != nullptr ? std::optional<std::int16_t>(*settings[slot]) : std::nullopt;
  }

  int GetMenuLinkInfo(const Settings& settings, std::int16_t changed, std::int16_t required,
                      std::int16_t* list) override {
    if (!menuLink) return -1;
    const auto values = menuLink(settings, changed, required);
    if (!values) return -1;
    return fill(*values, list);
  }
  int GetMenuLinkInfoDefault(const Settings& settings, std::int16_t changed, std::int16_t required,
                             std::int16_t* value) override {
    if (!menuLinkDefault) return -1;
    const auto found = menuLinkDefault(settings, changed, required);
    if (!found) return -1;
    *value = *found;
    return 0;
  }
  int GetAvailableValues(std::int16_t item, std::int16_t* list, std::int16_t*) override {
    const auto it = available.find(item);
    return it == available.end() ? -1 : fill(it->second, list);
  }
  int GetDefaultValue(std::int16_t item, std::int16_t* value) override {
    const auto it = defaults.find(item);
    if (it == defaults.end()) return -1;
    *value = it->second;
    return 0;
  }
  int GetProfileInfoList(accessors::ListName* names, std::int16_t* count) override {
    return fillNames(profiles, names, count);
  }
  int GetProfileInfoByMedia(std::int16_t media, accessors::ListName* names,
                            std::int16_t* count) override {
    const auto it = profilesByMedia.find(media);
    return it == profilesByMedia.end() ? -1 : fillNames(it->second, names, count);
  }
  int GetProfileTypeByName(const char* name, std::int16_t* type) override {
    const auto it = profileTypes.find(name);
    if (it == profileTypes.end()) return -1;
    *type = it->second;
    return 0;
  }

 private:
  static int fill(const std::vector<std::int16_t>& values, std::int16_t* list) {
    list[0] = static_cast<std::int16_t>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) list[i + 1] = values[i];
    return 0;
  }
  static int fillNames(const std::vector<std::string>& values, accessors::ListName* names,
                       std::int16_t* count) {
    for (std::size_t i = 0; i < values.size(); ++i)
      std::snprintf(names[i], sizeof names[i], "%s", values[i].c_str());
    *count = static_cast<std::int16_t>(values.size());
    return 0;
  }
};

}  // namespace mediaupdatetest
