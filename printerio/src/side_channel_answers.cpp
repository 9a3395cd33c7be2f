/*
 * Turns the raw bytes of three kinds of answer into values: an SNMP answer, a session record and a
 * state answer. Nothing is kept between calls, and lengths are checked before bytes at fixed
 * positions are used. Text that cannot be decoded is no error: the name is left out, or the state
 * value stays null.
 */
#include <platform/core/text_encoding.h>
#include <printerio/TZEPIOBackend.h>
#include <printerio/ZEPIOSideChannelAnswers.h>

#include <cstring>
#include <span>

namespace printerio {

namespace {

struct NameField {
  std::size_t offset, size;
  const char* key;
};
// The fields lie back to back after the first 4 bytes: 4 + 64 = 68, 68 + 64 = 132, and the last
// ends at 388.
constexpr NameField kSessionNames[] = {
    {4, 64, kQKNPIOMComputerName},
    {68, 64, kQKNPIOMUserName},
    {132, 256, kQKNPIOMDocumentName},
};

}  // namespace

ZEPIOStatus ZEPIOReadSNMPAnswer(const std::uint8_t* answer, std::size_t answerLength,
                                const char* requested, char* buffer, std::uint64_t* length) {
  // An answer is the identifier, a zero byte, then the value up to the end of the answer.
  const void* end = answerLength > 0 ? std::memchr(answer, 0, answerLength) : nullptr;
  if (!end) return kSNMPBadMessage;
  const std::size_t identifierLength = static_cast<const std::uint8_t*>(end) - answer;
  const std::uint8_t* value = answer + identifierLength + 1;
  const std::size_t valueLength = answerLength - identifierLength - 1;
  // Keeps one byte for the terminator: a buffer of 64 takes a value of at most 63 bytes.
  if (valueLength >= *length) return kSNMPValueTooLong;
  // An answer to another identifier is reported as stale, with buffer and length untouched.
  if (std::strlen(requested) != identifierLength ||
      std::memcmp(requested, answer, identifierLength) != 0) {
    return kSNMPStaleAnswer;
  }
  if (valueLength > 0) std::memcpy(buffer, value, valueLength);
  buffer[valueLength] = '\0';
  *length = valueLength;
  return kSNMPGotValue;
}

platform::Dictionary ZEPIOReadSessionRecord(const std::uint8_t* record, std::size_t length) {
  platform::Dictionary names;
  if (length < TZEPIOBackend::kSessionRecordSize) return names;
  for (const NameField& field : kSessionNames) {
    const std::uint64_t size =
        TZEPIOBackend::GetLengthOfUTF16Bytes(record + field.offset, field.size);
    if (size == 0) continue;
    auto text = platform::decodeText(std::span(record + field.offset, size),
                                     platform::TextEncoding::Utf16BE);
    if (text.ok()) names.set(field.key, std::move(*text));
  }
  return names;
}

ZEPIOStatus ZEPIOReadStateAnswer(const std::uint8_t* answer, std::size_t length, bool asText,
                                 platform::Value* value) {
  *value = nullptr;
  // An empty answer is a success with a null value, while a single byte is an error.
  if (length == 0) return kZEPIONoErr;
  if (length < 2) return kZEPIOStateAnswerTooShort;
  if (!asText) {
    *value = platform::Data(answer, answer + length);
    return kZEPIONoErr;
  }
  // The text form leaves out the first two bytes; the data form above keeps them.
  auto text =
      platform::decodeText(std::span(answer + 2, length - 2), platform::TextEncoding::Ascii);
  if (text.ok()) *value = std::move(*text);
  return kZEPIONoErr;
}

}  // namespace printerio
