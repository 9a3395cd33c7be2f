// Text codings of binary values on the simulator's lines: base64 (answer
// documents inside status packets) and hexadecimal (binary answers on the
// control channel).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace simwire {

std::string base64Encode(std::string_view bytes);
// Nothing when the text is not standard base64 with padding.
std::optional<std::string> base64Decode(std::string_view text);

// The value of one hexadecimal digit, or -1.
int hexDigitValue(char c);

std::string hexEncode(std::string_view bytes);
// Nothing when the text has odd length or a non-hex digit.
std::optional<std::string> hexDecode(std::string_view text);

}  // namespace simwire
