// What a framed-text printer makes of a line of a framed block: the reverse
// of the command builder's framed-text command table (an XML property list,
// ZEPQKLCommandInfo.ucmd), so that the texts the builder writes are read from
// the one table that defines them rather than written down a second time.
//
// The table maps a request (ZEPUtilityCleaning) to its text (a string) or to
// texts by option (ZEPUtilityCleaning_All -> "CLEAN=NORMAL,ALL"); the head
// alignment has one more level (type, then feeder). A line matches a text
// exactly, except where the builder appends a value: a request with one text
// ("DRYLEVEL=" + level), a text that ends in "=" ("QUIETTIME=" + hours) and
// the head alignment's texts (+ page number).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace printersim {

struct FramedCommand {
  std::string request;   // the table's key, "ZEPUtilityCleaning"
  std::string selector;  // the option, "ZEPUtilityCleaning_All"; empty for a one-text request
  std::string argument;  // what follows the table's text on the line

  bool operator==(const FramedCommand&) const = default;
};

class FramedCommandTable {
 public:
  // A table that knows no line.
  FramedCommandTable() = default;
  static platform::Result<FramedCommandTable> fromValue(const platform::Value& table);

  // The command a line carries, or nothing for a line the table does not hold.
  std::optional<FramedCommand> find(std::string_view line) const;
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string text;
    FramedCommand command;
    bool takesArgument = false;
  };
  std::vector<Entry> entries_;
};

}  // namespace printersim
