#include "xml_parser.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
namespace {

// One character of an encoding iconv knows, converted to its code point.
class CharacterConverter {
 public:
  explicit CharacterConverter(const char* encoding) : cd_(iconv_open("UTF-32LE", encoding)) {}
  ~CharacterConverter() {
    if (ok()) iconv_close(cd_);
  }
  CharacterConverter(const CharacterConverter&) = delete;
  CharacterConverter& operator=(const CharacterConverter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  enum class Outcome { Converted, Incomplete, Invalid };

  Outcome convert(const unsigned char* bytes, std::size_t length, int& codePoint) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    std::size_t inLeft = length;
    unsigned char out[8];
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    const std::size_t done = iconv(cd_, &in, &inLeft, &outAt, &outLeft);
    if (done == static_cast<std::size_t>(-1))
      return errno == EINVAL ? Outcome::Incomplete : Outcome::Invalid;
    // Exactly one character from all the bytes.
    if (inLeft != 0 || sizeof out - outLeft != 4) return Outcome::Invalid;
    const std::uint32_t value =
        out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<std::uint32_t>(out[3]) << 24);
    if (value > 0x10FFFF) return Outcome::Invalid;
    codePoint = static_cast<int>(value);
    return Outcome::Converted;
  }

 private:
  iconv_t cd_;
};

// The length of the sequences a lead byte starts: the shortest that some
// continuation completes (expat needs one length per lead byte).
int sequenceLength(CharacterConverter& converter, unsigned char lead) {
  unsigned char bytes[3] = {lead, 0, 0};
  int codePoint = 0;
  for (int second = 0; second < 256; ++second) {
    bytes[1] = static_cast<unsigned char>(second);
    if (converter.convert(bytes, 2, codePoint) == CharacterConverter::Outcome::Converted) return 2;
  }
  for (int second = 0x80; second < 256; ++second) {
    bytes[1] = static_cast<unsigned char>(second);
    for (int third = 0x80; third < 256; ++third) {
      bytes[2] = static_cast<unsigned char>(third);
      if (converter.convert(bytes, 3, codePoint) == CharacterConverter::Outcome::Converted)
        return 3;
    }
  }
  return 0;
}

int XMLCALL convertSequence(void* data, const char* bytes) {
  auto& converter = *static_cast<CharacterConverter*>(data);
  // The map told expat the length; find it again from the lead byte's
  // continuation (2 or 3 bytes).
  int codePoint = -1;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes);
  for (std::size_t length : {std::size_t{2}, std::size_t{3}}) {
    if (converter.convert(at, length, codePoint) == CharacterConverter::Outcome::Converted)
      return codePoint;
  }
  return -1;
}

void XMLCALL releaseConverter(void* data) { delete static_cast<CharacterConverter*>(data); }

// The converter for an encoding as iconv knows it: by the declared name, or
// by that name in capitals without punctuation ("iso8859_1" -> "ISO88591"),
// or with a hyphen between letters and digits ("windows1252" ->
// "WINDOWS-1252").
std::unique_ptr<CharacterConverter> converterFor(std::string_view declared) {
  auto converter = std::make_unique<CharacterConverter>(std::string(declared).c_str());
  if (converter->ok()) return converter;
  std::string plain, hyphenated;
  for (const char c : declared) {
    if (!std::isalnum(static_cast<unsigned char>(c))) continue;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!plain.empty() && std::isdigit(static_cast<unsigned char>(c)) &&
        std::isalpha(static_cast<unsigned char>(plain.back())))
      hyphenated += '-';
    plain += upper;
    hyphenated += upper;
  }
  for (const std::string& name : {plain, hyphenated}) {
    converter = std::make_unique<CharacterConverter>(name.c_str());
    if (converter->ok()) return converter;
  }
  return nullptr;
}

// Describes an encoding expat does not know through iconv, byte by byte.
int XMLCALL describeEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  auto converter = converterFor(name);
  if (!converter) return XML_STATUS_ERROR;
  bool multiByte = false;
  for (int byte = 0; byte < 256; ++byte) {
    const auto lead = static_cast<unsigned char>(byte);
    int codePoint = -1;
    switch (converter->convert(&lead, 1, codePoint)) {
      case CharacterConverter::Outcome::Converted:
        info->map[byte] = codePoint;
        break;
      case CharacterConverter::Outcome::Incomplete: {
        const int length = sequenceLength(*converter, lead);
        info->map[byte] = length == 0 ? -1 : -length;
        multiByte = multiByte || length != 0;
        break;
      }
      case CharacterConverter::Outcome::Invalid:
        info->map[byte] = -1;
        break;
    }
  }
  info->convert = nullptr;
  info->release = nullptr;
  info->data = nullptr;
  if (multiByte) {
    info->convert = convertSequence;
    info->release = releaseConverter;
    info->data = converter.release();
  }
  return XML_STATUS_OK;
}

}  // namespace

XmlParser::XmlParser() : parser_(XML_ParserCreate(nullptr)) {
  if (parser_ == nullptr) return;
  XML_SetUnknownEncodingHandler(parser_, describeEncoding, nullptr);
  // Parameter entities of the internal subset are expanded (and must be
  // well formed); with no handler for external entities, no external DTD or
  // entity is ever read.
  XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_UNLESS_STANDALONE);
}

XmlParser::~XmlParser() {
  if (parser_ != nullptr) XML_ParserFree(parser_);
}

bool XmlParser::parseWhole(std::string_view document) {
  if (parser_ == nullptr) return false;
  // A NUL character ends the text: what follows it is not read (as the
  // readers always did). One inside the document leaves it unfinished, so
  // only text after the root element can be cut off. UTF-16 text, whose
  // bytes are often 0, is left whole.
  const bool utf16 = document.size() >= 2 &&
                     (document[0] == '\0' || document[1] == '\0' ||
                      document.starts_with("\xFF\xFE") || document.starts_with("\xFE\xFF"));
  if (!utf16) document = document.substr(0, document.find('\0'));
  // expat counts in int: long documents go in pieces.
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  do {
    const std::size_t length = std::min(document.size(), kPiece);
    const bool last = length == document.size();
    if (XML_Parse(parser_, document.data(), static_cast<int>(length),
                  last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
      return false;
    document.remove_prefix(length);
  } while (!document.empty());
  return true;
}

std::string_view xmlLocalName(std::string_view qualifiedName) {
  const std::size_t colon = qualifiedName.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == qualifiedName.size())
    return qualifiedName;
  return qualifiedName.substr(colon + 1);
}

}  // namespace platform
