// Item scenarios as rows of a table, run through the exported functions the
// way the sample program calls them: a job on a queue (its session, the
// default page format, print settings of its own), the print settings the
// program sets before the first call, earlier calls in order, then the call
// under test. Each row starts without a device-mode controller, as a new
// caller's process does (the controller lives as long as its process):
// its first call makes one from the row's job, freed after the row.
//
// The row says what the call answers (its status), the 32-bit values it
// writes into the caller's area (and that it writes nothing past them: the
// area is filled with a marker first), the names it delivers, and the job
// ticket keys and page-format paper afterwards, read back through the C
// interface. Expectations are the rows' own data, worked out by hand.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "device_mode_queues.h"

namespace optionhubtest {

// One call: function code, item (of the Mac table when mac), the 32-bit
// value a set passes.
struct ItemCall {
  std::uint32_t code;
  std::uint32_t item;
  std::int32_t value = 0;
  bool mac = false;
};
inline ItemCall get(std::uint32_t item) { return {QDM_FUNC_GETITEM, item}; }
inline ItemCall set(std::uint32_t item, std::int32_t value) {
  return {QDM_FUNC_SETITEM, item, value};
}
inline ItemCall size(std::uint32_t item) { return {QDM_FUNC_GETSIZE, item}; }
inline ItemCall count(std::uint32_t item) { return {QDM_FUNC_GETCOUNT, item}; }
inline ItemCall values(std::uint32_t item) { return {QDM_FUNC_ENUMITEMS, item}; }
inline ItemCall names(std::uint32_t item) { return {QDM_FUNC_ENUMITEMNAMESARRAY, item}; }
inline ItemCall byDefault(std::uint32_t item) { return {QDM_FUNC_GETDEFAULT, item}; }
inline ItemCall mac(ItemCall call) {
  call.mac = true;
  return call;
}

// A job-ticket key and the text it must hold afterwards (nullopt: absent).
struct TicketKey {
  std::string key;
  std::optional<std::string> text;
};

struct ItemCase {
  const char* what;
  const char* queue;
  Options before;                 // print settings set before the first call
  std::vector<ItemCall> earlier;  // calls before the one under test, each answering 0
  ItemCall call;
  std::int32_t status;
  // The 32-bit values written into the caller's area (codes 0, 1, 2, 4, 6),
  // and nothing after them; nullopt: not checked.
  std::optional<std::vector<std::int32_t>> delivered = std::nullopt;
  // The names delivered (code 9).
  std::optional<std::vector<std::string>> deliveredNames = std::nullopt;
  std::vector<TicketKey> ticketAfter = {};
  std::optional<std::string> paperAfter = std::nullopt;  // page format's PPD paper name
};

}  // namespace optionhubtest
