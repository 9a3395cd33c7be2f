// The older database tables (type 8) and the file's version text.
#pragma once

#include <cstdint>

#include "mediatables/mediatables.h"
#include "qkvs/qkvs.h"

namespace mediatables {

// The version text of the file named by fileName in directory, with a
// terminating zero, into out (outSize bytes). 0; -138 when the file is
// missing; -128 on any other failure (also a text that does not fit).
int16_t GetDataBaseVersion(const char* fileName, const char* directory, char* out, int32_t outSize);

// The database format of the parameter record's table file: 3 when table
// (8, 2000) exists, else the first word (as a 16-bit value, 0 when its low
// byte is 0) of the first loadable table (8, 1000) to (8, 1999); -138 when
// the file or the tables are missing.
int16_t GetQKDataBaseFormat(const QkParm& parameters);

}  // namespace mediatables
