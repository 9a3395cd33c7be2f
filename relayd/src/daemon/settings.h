// The daemon's settings: its preferences file (the any-user, any-host domain
// "<prefix>.notify", i.e. "/Library/Preferences/<prefix>.notify.plist"),
// read once at start.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/result.h"
#include "platform/core/text_encoding.h"
#include "platform/core/value.h"

namespace relayd {

struct DaemonSettings {
  // "Notify Client Port": the TCP port (0 lets the system choose; tests use it).
  std::uint16_t port = 28201;
  // "Listen Address": the IPv4 address to listen on; all interfaces by default.
  std::string listenAddress = "0.0.0.0";
  // "Receive Timeout" / "Send Timeout": seconds a connection may stall.
  std::chrono::milliseconds receiveTimeout{30000};
  std::chrono::milliseconds sendTimeout{30000};
  // "Maximum Packet Size": the largest packet accepted, in bytes.
  std::uint32_t maxPacketBytes = 1u << 20;
  // "Conversation Timeout": seconds from accepting a connection by which the
  // peer must have authenticated and sent its request, however it paces its
  // bytes (the receive time-out bounds each read only).
  std::chrono::milliseconds conversationTimeout{60000};
  // "Handshake Timeout": seconds from accepting a connection by which the
  // peer must have answered the challenge. Short, so that peers that never
  // authenticate give their slots back soon.
  std::chrono::milliseconds handshakeTimeout{10000};
  // "Maximum Connections": connections served at once. When all are taken,
  // a new connection displaces the oldest one that has not authenticated;
  // when none is left to displace, the new one is closed at once.
  std::uint32_t maxConnections = 256;
  // "Maximum Unauthenticated Per Address": connections from one peer address
  // that have not yet authenticated; more from that address are closed at
  // once, so one peer cannot take every slot without knowing the secrets.
  std::uint32_t maxUnauthenticatedPerAddress = 128;
  // "Maximum Agent Connections": connections to the local agent service at
  // once; "Maximum Agent Connections Per User": of one user (root's are not
  // counted), so no user can take them all.
  std::uint32_t maxAgentConnections = 256;
  std::uint32_t maxAgentConnectionsPerUser = 8;
  // "Agent Idle Timeout": seconds an agent connection that has no registered
  // agent may stay silent, and that any message may take to arrive.
  std::chrono::milliseconds agentIdleTimeout{30000};
  // "Agent Call Timeout": seconds to wait for an agent's answer.
  std::chrono::milliseconds agentCallTimeout{600000};
  // "Reply Text Encoding": "MacRoman" or "Windows1252", the 8-bit encoding of
  // the answer text sent back to the server.
  platform::TextEncoding replyEncoding = platform::TextEncoding::MacRoman;

  static DaemonSettings FromDictionary(const platform::Dictionary& preferences);
};

inline constexpr const char* kNotifyDomain = "org.kelvo.notify";

// The settings file: "/Library/Preferences/org.kelvo.notify.plist" as
// resolved on this system.
std::filesystem::path DaemonSettingsFilePath();

// Reads the settings file; a missing file gives the defaults. A file that
// cannot be used (unreadable, unparsable, a link, not root's, a mode other
// than its folder's, 0600 in a private folder) fails with the reason and is
// left as it is: the defaults listen on every interface, wider than a
// settings file may have asked. So does a file in a folder (or below one)
// that someone could empty: a folder not root's, or one that others, or a
// group other than the one sharing the machine's settings, may write.
platform::Result<DaemonSettings> LoadDaemonSettings();

}  // namespace relayd
