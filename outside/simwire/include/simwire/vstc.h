// VSTC status packets as the simulated printer writes them and the status
// interpreter reads them: a two-byte big-endian total length (counting
// itself), then fields "TAG:value;". Values of list fields are split with "/"
// and "," and each component is percent-encoded for the bytes that would
// break that split ("% , / = + ;") and for anything outside printable ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simwire {

struct VstcField {
  std::string tag;  // three characters
  std::string value;
  bool operator==(const VstcField&) const = default;
};
using VstcFields = std::vector<VstcField>;

// The largest packet either side accepts; longer length words are garbage.
inline constexpr std::size_t kMaxVstcPacket = 65535;

// One packet of the fields, in order. Fields that would push the packet past
// kMaxVstcPacket are left out (never cut).
std::string encodeVstcPacket(const VstcFields& fields);

// The fields of a packet body (the bytes after the length word). A run of
// bytes that is not a field is stepped over one byte at a time, as the suite's
// status buffer does.
VstcFields parseVstcFields(std::string_view body);

// The value of the last field with this tag, if any.
std::optional<std::string> findVstcField(const VstcFields& fields, std::string_view tag);

// Percent-encoding of one list component.
std::string percentEncode(std::string_view text);
std::string percentDecode(std::string_view text);

// Splits a value at `separator` (empty value: no parts).
std::vector<std::string> splitList(std::string_view value, char separator);

// Reassembles packets from a byte stream that may cut them anywhere: bytes of
// an incomplete packet are kept until the rest arrives. A packet is either
// empty (length 2) or starts with a field ("TAG:" after the length word); a
// length word that fits neither is garbage, and the reader resynchronises one
// byte further on.
class VstcStreamReader {
 public:
  // Appends bytes; returns the bodies of the packets they complete.
  std::vector<std::string> feed(std::string_view bytes);
  // Bytes held for an incomplete packet.
  std::size_t pending() const { return held_.size(); }
  // Number of bytes skipped as garbage so far.
  std::size_t skipped() const { return skipped_; }
  void reset() { held_.clear(); }

 private:
  std::string held_;
  std::size_t skipped_ = 0;
};

}  // namespace simwire
