// The device-ID form in which the I/O library hands a printer's IEEE 1284
// device ID to its callers: two bytes holding, high byte first, the text
// length plus 2, then the text in Mac OS Roman.
#pragma once

#include <printerio/ZEPIOStatus.h>

#include <cstdint>
#include <string_view>

namespace printerio {

// The longest text the form can describe: its length word counts itself.
inline constexpr std::uint64_t kZEPIODeviceIDMaxText = 65535 - 2;

// Stores utf8Text in the device-ID form into buffer, whose capacity *length
// gives. Characters that Mac OS Roman cannot hold become "?"; a text longer
// than the length word can describe is cut first. When the buffer is too
// small the text is cut to the capacity minus 2 and *length becomes the
// capacity, while the prefix still holds the full length. A buffer under 2
// bytes (or a null one) gives -50 and *length 0.
ZEPIOStatus ZEPIOStoreDeviceID(std::string_view utf8Text, std::uint8_t* buffer,
                               std::uint64_t* length);

}  // namespace printerio
