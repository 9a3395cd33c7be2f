#include "daemon/settings.h"

#include <grp.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/preferences.h"
#include "st/FolderChain.h"

namespace relayd {
namespace {

// A duration in seconds (any number, or a text holding one), within limits.
void readSeconds(const platform::Dictionary& preferences, const char* key,
                 std::chrono::milliseconds& out) {
  const platform::Value* value = preferences.find(key);
  if (value == nullptr) return;
  const double seconds = value->doubleValue();
  if (std::isfinite(seconds) && seconds > 0 && seconds <= 86400) {
    out = std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
  }
}

void readCount(const platform::Dictionary& preferences, const char* key, std::uint32_t minimum,
               std::uint32_t maximum, std::uint32_t& out) {
  const platform::Value* value = preferences.find(key);
  if (value == nullptr) return;
  const std::int64_t n = value->intValue();
  if (n >= minimum && n <= maximum) out = static_cast<std::uint32_t>(n);
}

// The group that shares the machine's settings (it may write in the
// settings folder), when it exists.
std::optional<gid_t> sharedGroupID(const std::string& name) {
  group entry{};
  group* found = nullptr;
  std::vector<char> buffer(16384);
  if (getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr)
    return std::nullopt;
  return entry.gr_gid;
}

}  // namespace

DaemonSettings DaemonSettings::FromDictionary(const platform::Dictionary& preferences) {
  DaemonSettings settings;
  if (const platform::Value* port = preferences.find("Notify Client Port")) {
    // Any value that yields an integer, taken as a 16-bit port number.
    settings.port = static_cast<std::uint16_t>(port->intValue());
  }
  if (const platform::Value* address = preferences.find("Listen Address");
      address && address->isString()) {
    settings.listenAddress = *address->asString();
  }
  readSeconds(preferences, "Receive Timeout", settings.receiveTimeout);
  readSeconds(preferences, "Send Timeout", settings.sendTimeout);
  readSeconds(preferences, "Agent Call Timeout", settings.agentCallTimeout);
  readSeconds(preferences, "Conversation Timeout", settings.conversationTimeout);
  readSeconds(preferences, "Handshake Timeout", settings.handshakeTimeout);
  readSeconds(preferences, "Agent Idle Timeout", settings.agentIdleTimeout);
  readCount(preferences, "Maximum Packet Size", 64, 64u << 20, settings.maxPacketBytes);
  readCount(preferences, "Maximum Connections", 1, 4096, settings.maxConnections);
  readCount(preferences, "Maximum Unauthenticated Per Address", 1, 4096,
            settings.maxUnauthenticatedPerAddress);
  readCount(preferences, "Maximum Agent Connections", 1, 4096, settings.maxAgentConnections);
  readCount(preferences, "Maximum Agent Connections Per User", 1, 4096,
            settings.maxAgentConnectionsPerUser);
  if (const platform::Value* encoding = preferences.find("Reply Text Encoding");
      encoding && encoding->isString()) {
    if (*encoding->asString() == "Windows1252")
      settings.replyEncoding = platform::TextEncoding::Windows1252;
  }
  return settings;
}

std::filesystem::path DaemonSettingsFilePath() {
  return platform::Preferences::domainFile(kNotifyDomain, platform::PreferenceUser::Any,
                                           platform::PreferenceHost::Any);
}

platform::Result<DaemonSettings> LoadDaemonSettings() {
  // Whoever may empty a folder on the way could remove the file, and the
  // next start would listen on the defaults.
  // The group sharing the settings writes in their folder by design, and
  // root's group holds administrators only.
  const std::string group = platform::Preferences::sharedGroupName();
  FolderTrust trust{.fileRole = "settings file", .writingGroups = {0}, .writingGroupName = group};
  if (const auto shared = sharedGroupID(group)) trust.writingGroups.push_back(*shared);
  if (platform::Status folders = CheckFoldersAbove(DaemonSettingsFilePath(), trust); !folders)
    return folders;
  // Read as it stands, never set aside: after a set-aside the next start
  // would find no file and listen on the defaults (every interface).
  auto preferences = platform::Preferences::readFileAsItStands(DaemonSettingsFilePath());
  if (!preferences) return preferences.status();
  return DaemonSettings::FromDictionary(*preferences);
}

}  // namespace relayd
