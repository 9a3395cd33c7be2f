// The local agent service of relayd, as both ends see it.
//
// Each logged-in user's popup agent connects to the daemon's Unix socket,
// registers under its user name and is then called back over the same
// connection with the requests meant for that user. The calls (platform/ipc
// remote calls; arguments and answers are platform::Value):
//
//   agent -> daemon
//     registerAgentForUsername(user)   -> session id (integer, 2, 3, ...)
//     unregisterAgentForUsername(user)
//     sessionIdForUsername(user)       -> session id, 0 when not registered
//     setActiveUser(user)
//   daemon -> agent
//     showNotification(request)                  (answer ignored)
//     responseForNotification(request) -> reply dictionary
//
// Only a caller running as that user, or as root, may register, unregister
// or make a user active; anyone may ask for a session id. A refused call
// answers the failure "Not permitted" and changes nothing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace relayd {

// The reverse-domain prefix of the names the daemon and its agents share.
inline constexpr std::string_view kVendorPrefix = "org.kelvo";

namespace method {
inline constexpr std::string_view kRegisterAgent = "registerAgentForUsername";
inline constexpr std::string_view kUnregisterAgent = "unregisterAgentForUsername";
inline constexpr std::string_view kSessionId = "sessionIdForUsername";
inline constexpr std::string_view kSetActiveUser = "setActiveUser";
inline constexpr std::string_view kShowNotification = "showNotification";
inline constexpr std::string_view kResponseForNotification = "responseForNotification";
}  // namespace method

inline constexpr std::string_view kNotPermitted = "Not permitted";

// Request and reply dictionary keys.
namespace key {
inline constexpr std::string_view kRequestType = "Request Type";
inline constexpr std::string_view kMessage = "Message";
inline constexpr std::string_view kStyle = "Style";
inline constexpr std::string_view kResponseWanted = "Response Wanted";
inline constexpr std::string_view kTimeout = "Timeout";
inline constexpr std::string_view kSessionId = "SessionID";
inline constexpr std::string_view kDescription = "Description";
inline constexpr std::string_view kAnswerType = "Answer Type";
inline constexpr std::string_view kLength = "Length";
inline constexpr std::string_view kMaxValue = "Max Value";
inline constexpr std::string_view kMinValue = "Min Value";
inline constexpr std::string_view kDefaultValue = "Default Value";
inline constexpr std::string_view kListValues = "List Values";
inline constexpr std::string_view kDidTimeout = "Did Timeout";
inline constexpr std::string_view kDialogResult = "Dialog Result";
inline constexpr std::string_view kResponseValue = "Response Value";
}  // namespace key

// The service socket: "/var/tmp/relayd/<prefix>.relayd" through the path
// table, i.e. runtimeDir()/relayd/org.kelvo.relayd. Its folder belongs to
// root and has mode 0755; the socket itself is 0666.
std::filesystem::path agentServiceSocketPath();

// The distributed notification posted when the daemon has started; running
// agents register again when they receive it.
std::string startedNotificationName();

}  // namespace relayd
