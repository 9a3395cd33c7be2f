/*
 * Writes fields as packets and reads them back in two stages: VstcStreamReader cuts a byte stream
 * into packet bodies, and parseVstcFields splits one body into fields. The percent and list
 * functions work on single values and are not applied by the packet functions, so callers encode
 * components before joining them and decode them after splitting.
 */
#include "simwire/vstc.h"

#include <cstring>

#include "simwire/codings.h"

namespace simwire {
namespace {

bool needsEscape(unsigned char c) {
  // The range test comes first, so a zero byte never reaches strchr, which would match it with the
  // end of the list.
  return c < 0x20 || c > 0x7e || std::strchr("%,/=+;", c) != nullptr;
}

}  // namespace

std::string encodeVstcPacket(const VstcFields& fields) {
  std::string packet(2, '\0');
  for (const auto& field : fields) {
    // The 2 counts ":" and ";": the tag "STS" with value "1" takes 6 bytes.
    const std::size_t size = field.tag.size() + 2 + field.value.size();
    // A field that does not fit is skipped, but shorter ones after it may still go in. The limit
    // also keeps the length within two bytes.
    if (packet.size() + size > kMaxVstcPacket) continue;
    packet += field.tag;
    packet += ':';
    packet += field.value;
    packet += ';';
  }
  packet[0] = static_cast<char>(packet.size() >> 8);
  packet[1] = static_cast<char>(packet.size() & 0xff);
  return packet;
}

VstcFields parseVstcFields(std::string_view body) {
  VstcFields fields;
  std::size_t at = 0;
  while (at + 4 <= body.size()) {
    // The ":" is expected right after a three-character tag; a tag of another length would not be
    // read back correctly.
    if (body[at + 3] != ':') {
      ++at;
      continue;
    }
    const std::size_t end = body.find(';', at + 4);
    if (end == std::string_view::npos) break;  // an incomplete last field
    fields.push_back(
        {std::string(body.substr(at, 3)), std::string(body.substr(at + 4, end - at - 4))});
    at = end + 1;
  }
  return fields;
}

std::optional<std::string> findVstcField(const VstcFields& fields, std::string_view tag) {
  // Searched from the back, so a repeated tag gives its latest value.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    if (it->tag == tag) return it->value;
  }
  return std::nullopt;
}

std::string percentEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (needsEscape(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string percentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape that is cut off or has non-hex digits is copied as plain text.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hexDigitValue(text[i + 1]);
      const int low = hexDigitValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::vector<std::string> splitList(std::string_view value, char separator) {
  std::vector<std::string> parts;
  if (value.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = value.find(separator, start);
    // Neighbouring separators give an empty part, and so does one at the end: "a/" gives "a" and
    // "".
    parts.emplace_back(
        value.substr(start, end == std::string_view::npos ? value.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

std::vector<std::string> VstcStreamReader::feed(std::string_view bytes) {
  held_.append(bytes);
  std::vector<std::string> bodies;
  std::size_t at = 0;
  while (held_.size() - at >= 2) {
    const std::size_t length =
        (static_cast<unsigned char>(held_[at]) << 8) | static_cast<unsigned char>(held_[at + 1]);
    // A packet of fields starts with "TAG:" right after its length word;
    // checking that as soon as the bytes are there keeps a garbage length
    // word from swallowing the packets behind it.
    const bool fieldShape = held_.size() - at < 6 || held_[at + 5] == ':';
    // The shortest field, with an empty value, takes 5 bytes, so with the length word a non-empty
    // packet has at least 7.
    if ((length != 2 && length < 7) || (length != 2 && !fieldShape)) {
      ++at;
      ++skipped_;
      continue;
    }
    // The whole packet, length word included, stays held until the rest arrives.
    if (held_.size() - at < length) break;
    bodies.emplace_back(held_.substr(at + 2, length - 2));
    at += length;
  }
  held_.erase(0, at);
  return bodies;
}

}  // namespace simwire
