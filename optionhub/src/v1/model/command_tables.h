// The entry points of the command-table component (Commandtables2) that the
// capability model calls, as a table the model is given: the library's own
// functions by default; tests put recording or scripted ones in their place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "commandtables/commandtables2.h"

namespace optionhub::v1 {

struct CommandTableEntryPoints {
  // (table ID, name data out, name-table path) -> status (negative: failure).
  std::function<std::int16_t(std::int16_t, QkNameData*, const char*)> getDefaultQKNameData;
  // (table name, name-table path) -> the table's format type; the model
  // reads it as a signed 16-bit number, negative meaning failure.
  std::function<std::uint16_t(const char*, const char*)> getComComTableFormatType;
  // One command: its code in the command record, the request rows in the
  // query record; the answer replaces the rows and count.
  std::function<std::int16_t(QKDEVICE2*, tagPCCR*, tagRVAL*, QkParm*)> commandComp2;
  // (table name, converter table name, name-table path, model ID, query,
  // first profile, second profile) -> 0 on success.
  std::function<std::int16_t(const char*, const char*, const char*, std::int16_t, tagRVAL*,
                             QkProfileInfo*, QkProfileInfo*)>
      getProfileInfo;
  // (name-table path) -> what identifies the tables' present contents, so
  // that the model can tell that they did not change; none when it cannot be
  // told (then the model asks the component again every time). Not an entry
  // point of the component: the library's reads the tables file's identity,
  // size and modification time.
  std::function<std::optional<std::string>(const char*)> tablesStamp;

  // The library's functions.
  static CommandTableEntryPoints library();
};

}  // namespace optionhub::v1
