// The all-users writer's request and write.
#include "all_users_request.h"

#include <string>

#include "platform/core/plist.h"
#include "platform/core/preferences.h"
#include "popup_settings.h"

namespace relayconfig {

using platform::Result;

Result<AllUsersSettings> parseAllUsersRequest(std::span<const std::uint8_t> bytes) {
  using Failure = Result<AllUsersSettings>;
  // Tested before any parsing: 4096 bytes pass, 4097 are refused.
  if (bytes.size() > kMaxRequestBytes)
    return Failure::failure("the request is larger than " + std::to_string(kMaxRequestBytes) +
                            " bytes");
  platform::PropertyListLimits limits;
  // A binary property list can refer to one object many times, so a small input can expand
  // greatly; the expanded size gets the same limit.
  limits.maxExpandedBytes = kMaxRequestBytes;
  auto parsed = platform::parsePropertyList(bytes, "the request", limits);
  if (!parsed) return Failure::failure(parsed.message());
  const platform::Dictionary* request = parsed->asDictionary();
  if (request == nullptr) return Failure::failure("the request is not a dictionary");
  // Together with the type checks below this pins down the keys. Two keys with one misspelt pass
  // the count, but then the lookup of the right name yields no integer or no Boolean.
  if (request->size() != 2)
    return Failure::failure("the request must hold exactly the keys " + std::string(kPurgeTimeKey) +
                            " and " + kShowCostCenterKey);
  const platform::Value& time = request->get(kPurgeTimeKey);
  const platform::Value& show = request->get(kShowCostCenterKey);
  if (!time.isInteger()) return Failure::failure(std::string(kPurgeTimeKey) + " is no integer");
  if (!show.isBool()) return Failure::failure(std::string(kShowCostCenterKey) + " is no Boolean");
  const std::int64_t value = time.intValue();
  // Compared as 64 bits, before narrowing: 4294967301 is refused here, whereas cast first it would
  // become 5. The cast below therefore loses nothing.
  if (value != 0 && (value < kMinPurgeTime || value > kMaxPurgeTime))
    return Failure::failure(std::string(kPurgeTimeKey) + " must be 0 or from " +
                            std::to_string(kMinPurgeTime) + " to " + std::to_string(kMaxPurgeTime));
  return AllUsersSettings{static_cast<std::int32_t>(value), *show.asBool()};
}

Result<platform::Data> encodeAllUsersRequest(const AllUsersSettings& settings) {
  platform::Dictionary request;
  request.set(kPurgeTimeKey, settings.purgeTime);
  // Must stay a Boolean, since parseAllUsersRequest refuses 1 or 0 here.
  request.set(kShowCostCenterKey, settings.showCostCenterNotifications);
  return platform::serializePropertyList(request, platform::PlistFormat::Binary);
}

platform::Status writeAllUsersSettings(const AllUsersSettings& settings) {
  return platform::Preferences::updateDomain(
      kPopupDomain, platform::PreferenceUser::Any, platform::PreferenceHost::Any,
      [&](platform::Dictionary& domain) {
        domain.set(kPurgeTimeKey, settings.purgeTime);
        // The Boolean of the request becomes an integer only at this point, on its way into the
        // file.
        domain.set(kShowCostCenterKey, settings.showCostCenterNotifications ? 1 : 0);
      });
}

}  // namespace relayconfig
