/*
 * Answers CUPS side-channel commands, some with fixed bytes and the others by sending one text
 * line through the control callback. Printer data comes back as hexadecimal and is decoded before
 * it goes into the reply. When the callback yields nothing, the reply carries an error status
 * instead of data.
 */
#include "sideband.h"

#include "simwire/codings.h"

namespace simbackend {
namespace {

// Only digits and dots pass: the identifier goes into a control line.
bool isObjectIdentifier(std::string_view oid) {
  // A space would add a field to the SNMP line and a newline would start a second request.
  if (oid.empty() || oid.size() > kMaxObjectIdentifier) return false;
  for (char c : oid)
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  return true;
}

// A control request whose answer is hexadecimal bytes.
std::optional<std::string> binary(const ControlChannel& control, const std::string& line) {
  const auto text = control(line);
  if (!text) return std::nullopt;
  return simwire::hexDecode(*text);
}

SidebandReply ok(std::string data = {}) { return {CUPS_SC_STATUS_OK, std::move(data)}; }
SidebandReply failed() { return {CUPS_SC_STATUS_IO_ERROR, {}}; }

}  // namespace

BackendScheme schemeFromName(std::string_view scheme) {
  if (scheme == "usb") return BackendScheme::Usb;
  if (scheme == "kelvovqnetwork") return BackendScheme::Network;
  if (scheme == "ipp" || scheme == "ipps") return BackendScheme::Ipp;
  return BackendScheme::Other;
}

SidebandReply answerSideband(cups_sc_command_t command, std::string_view request,
                             BackendScheme scheme, int link, const ControlChannel& control) {
  const std::string linkText = std::to_string(link);
  switch (command) {
    case CUPS_SC_CMD_SOFT_RESET:
      return control("SOFTRESET " + linkText) ? ok() : failed();
    case CUPS_SC_CMD_DRAIN_OUTPUT:
      // The reply waits for the printer's answer to SYNC, for which the callback in main.cpp
      // allows 120 seconds instead of 10.
      return control("SYNC " + linkText) ? ok() : failed();
    case CUPS_SC_CMD_GET_CONNECTED:
      return ok(std::string(1, '\1'));
    case CUPS_SC_CMD_GET_DEVICE_ID: {
      auto text = binary(control, "DEVICEID");
      if (!text) return failed();
      // Taking the smaller size matters: resizing a shorter identifier to the limit would pad it
      // with NUL bytes.
      text->resize(std::min(text->size(), kMaxDeviceId - 1));
      return ok(*text);
    }
    case CUPS_SC_CMD_GET_STATE: {
      // Schemes other than Network get one fixed byte without asking the printer; Network passes
      // on the decoded bytes whole.
      if (scheme != BackendScheme::Network)
        return ok(std::string(1, static_cast<char>(CUPS_SC_STATE_ONLINE)));
      auto packet = binary(control, "STATE");
      return packet ? ok(*packet) : failed();
    }
    case CUPS_SC_CMD_GET_BIDI: {
      if (scheme != BackendScheme::Network)
        return ok(std::string(1, static_cast<char>(CUPS_SC_BIDI_SUPPORTED)));
      auto record = binary(control, "BIDI");
      return record ? ok(*record) : failed();
    }
    case CUPS_SC_CMD_SNMP_GET: {
      if (scheme != BackendScheme::Ipp) return {CUPS_SC_STATUS_NOT_IMPLEMENTED, {}};
      // Without a NUL, find gives npos and the whole request is taken. "1.3.6" plus NUL on link 7
      // becomes "SNMP 1.3.6 7".
      const std::string_view oid = request.substr(0, request.find('\0'));
      if (!isObjectIdentifier(oid)) return {CUPS_SC_STATUS_BAD_MESSAGE, {}};
      auto value = binary(control, "SNMP " + std::string(oid) + " " + linkText);
      if (!value) return {CUPS_SC_STATUS_NOT_IMPLEMENTED, {}};
      // The reply is identifier, NUL, value: 5 + 1 + 4 = 10 bytes for "1.3.6" with a four-byte
      // value. The size limit applies to this total.
      std::string answer = std::string(oid) + '\0' + *value;
      if (answer.size() > kMaxSidebandData) return {CUPS_SC_STATUS_TOO_BIG, {}};
      return ok(std::move(answer));
    }
    default:
      return {CUPS_SC_STATUS_NOT_IMPLEMENTED, {}};
  }
}

}  // namespace simbackend
