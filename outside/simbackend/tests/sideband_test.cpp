/*
 * Checks how side-channel requests are turned into control lines for the printer, and the
 * printer's replies into answers for the filter. A table-driven fake stands in for the control
 * channel, so no printer, scheduler or process is needed. Each case passes a request to
 * answerSideband and compares the status, the bytes and the control line that was sent. Further
 * tests cover a printer that stays silent or sends garbage, and an overlong device ID.
 */
#include "sideband.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace simbackend {
namespace {

// A control channel that answers from a table and records what it was asked.
struct FakeControl {
  std::map<std::string, std::optional<std::string>> answers;
  std::vector<std::string> asked;
  // The returned function holds a pointer to this object, so the object must outlive it and stay
  // where it is.
  ControlChannel channel() {
    return [this](const std::string& line) -> std::optional<std::string> {
      // The line is recorded before the lookup, so a question without an answer still counts as
      // asked, as in the case of the unknown object.
      asked.push_back(line);
      const auto found = answers.find(line);
      return found == answers.end() ? std::nullopt : found->second;
    };
  }
};

const std::string kOid = ".1.3.6.1.4.1.32473.1.5.1.6.2.2.1.2.1.1";

TEST(Sideband, AnswersPerSchemeAndRequest) {
  struct Case {
    const char* name;
    cups_sc_command_t command;
    std::string request;
    BackendScheme scheme;
    cups_sc_status_t status;
    std::string data;
    std::string asked;  // the control line sent, "" for none
  };
  // The 7 in the control lines is the link number passed below; DEVICEID, STATE and BIDI are sent
  // without one. Strings with zero bytes need an explicit length or an appended '\0', since a
  // plain literal would end at the first zero: the state packet is 2 length bytes plus the 6 of
  // "STS:0;", so 8.
  const Case cases[] = {
      {"soft reset", CUPS_SC_CMD_SOFT_RESET, "", BackendScheme::Usb, CUPS_SC_STATUS_OK, "",
       "SOFTRESET 7"},
      {"drain", CUPS_SC_CMD_DRAIN_OUTPUT, "", BackendScheme::Usb, CUPS_SC_STATUS_OK, "", "SYNC 7"},
      {"device ID", CUPS_SC_CMD_GET_DEVICE_ID, "", BackendScheme::Ipp, CUPS_SC_STATUS_OK, "MFG:K;",
       "DEVICEID"},
      {"state, usb", CUPS_SC_CMD_GET_STATE, "", BackendScheme::Usb, CUPS_SC_STATUS_OK,
       std::string(1, CUPS_SC_STATE_ONLINE), ""},
      {"state, network", CUPS_SC_CMD_GET_STATE, "", BackendScheme::Network, CUPS_SC_STATUS_OK,
       std::string("\x00\x08STS:0;", 8), "STATE"},
      {"bidi, ipp", CUPS_SC_CMD_GET_BIDI, "", BackendScheme::Ipp, CUPS_SC_STATUS_OK,
       std::string(1, CUPS_SC_BIDI_SUPPORTED), ""},
      {"bidi, network", CUPS_SC_CMD_GET_BIDI, "", BackendScheme::Network, CUPS_SC_STATUS_OK,
       std::string(388, 'b'), "BIDI"},
      {"snmp, ipp", CUPS_SC_CMD_SNMP_GET, kOid + '\0', BackendScheme::Ipp, CUPS_SC_STATUS_OK,
       kOid + '\0' + "AB", "SNMP " + kOid + " 7"},
      {"snmp without the zero", CUPS_SC_CMD_SNMP_GET, kOid, BackendScheme::Ipp, CUPS_SC_STATUS_OK,
       kOid + '\0' + "AB", "SNMP " + kOid + " 7"},
      {"snmp, usb", CUPS_SC_CMD_SNMP_GET, kOid + '\0', BackendScheme::Usb,
       CUPS_SC_STATUS_NOT_IMPLEMENTED, "", ""},
      {"snmp, unknown object", CUPS_SC_CMD_SNMP_GET, std::string(".1.2\0", 5), BackendScheme::Ipp,
       CUPS_SC_STATUS_NOT_IMPLEMENTED, "", "SNMP .1.2 7"},
      {"snmp, identifier with a line break", CUPS_SC_CMD_SNMP_GET, ".1\nQUIT", BackendScheme::Ipp,
       CUPS_SC_STATUS_BAD_MESSAGE, "", ""},
      {"snmp, empty identifier", CUPS_SC_CMD_SNMP_GET, "", BackendScheme::Ipp,
       CUPS_SC_STATUS_BAD_MESSAGE, "", ""},
      {"snmp next", CUPS_SC_CMD_SNMP_GET_NEXT, kOid, BackendScheme::Ipp,
       CUPS_SC_STATUS_NOT_IMPLEMENTED, "", ""},
      {"connected", CUPS_SC_CMD_GET_CONNECTED, "", BackendScheme::Usb, CUPS_SC_STATUS_OK, "\1", ""},
  };
  for (const auto& c : cases) {
    FakeControl control;
    std::string bidiHex;
    for (int i = 0; i < 388; ++i) bidiHex += "62";  // 'b'
    // Replies are in hex, as the printer sends them: 4D46473A4B3B is "MFG:K;", 0008 followed by
    // 5354533A303B is the packet with "STS:0;", and 4142 is "AB".
    control.answers = {
        {"SOFTRESET 7", ""},           {"SYNC 7", ""},    {"DEVICEID", "4D46473A4B3B"},
        {"STATE", "00085354533A303B"}, {"BIDI", bidiHex}, {"SNMP " + kOid + " 7", "4142"}};
    const SidebandReply reply =
        answerSideband(c.command, c.request, c.scheme, 7, control.channel());
    EXPECT_EQ(reply.status, c.status) << c.name;
    EXPECT_EQ(reply.data, c.data) << c.name;
    // Requests answered without the printer leave the list empty, which the table writes as "".
    const std::string asked = control.asked.empty() ? "" : control.asked.front();
    EXPECT_EQ(asked, c.asked) << c.name;
  }
}

TEST(Sideband, PrinterThatDoesNotAnswerGivesAnInputOutputError) {
  // With no entries in its table the fake returns nothing to every line, just as the real channel
  // does for "ERR" or silence.
  FakeControl silent;
  for (auto command :
       {CUPS_SC_CMD_SOFT_RESET, CUPS_SC_CMD_DRAIN_OUTPUT, CUPS_SC_CMD_GET_DEVICE_ID}) {
    EXPECT_EQ(answerSideband(command, "", BackendScheme::Network, 1, silent.channel()).status,
              CUPS_SC_STATUS_IO_ERROR);
  }
  FakeControl garbled;
  // A reply that came but does not decode counts the same as no reply.
  garbled.answers["DEVICEID"] = "not hex";
  EXPECT_EQ(answerSideband(CUPS_SC_CMD_GET_DEVICE_ID, "", BackendScheme::Usb, 1, garbled.channel())
                .status,
            CUPS_SC_STATUS_IO_ERROR);
}

TEST(Sideband, DeviceIdIsCutToTheFiltersBuffer) {
  FakeControl control;
  // 4000 hex digits decode to 2000 bytes, well over the limit. The answer is cut to 1023, so a
  // terminating zero still fits into a buffer of 1024.
  control.answers["DEVICEID"] = std::string(4000, 'A');
  const auto reply =
      answerSideband(CUPS_SC_CMD_GET_DEVICE_ID, "", BackendScheme::Usb, 1, control.channel());
  EXPECT_EQ(reply.data.size(), kMaxDeviceId - 1);
}

}  // namespace
}  // namespace simbackend
