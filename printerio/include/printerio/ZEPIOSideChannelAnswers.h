// Readers of the answers that a CUPS backend sends over the side channel.
// They take the answer bytes as they came and never read past them.
#pragma once

#include <platform/core/value.h>
#include <printerio/ZEPIOStatus.h>

#include <cstddef>
#include <cstdint>

namespace printerio {

// Results of one SNMP request through the side channel (IOBackendSNMPGet)
// and of reading its answer. 2, 3, 5 and 6 are the numbers of the side
// channel's own statuses I/O error, time-out, bad message and too big.
inline constexpr ZEPIOStatus kSNMPGotValue = 1;
inline constexpr ZEPIOStatus kSNMPCancelled = 2;
inline constexpr ZEPIOStatus kSNMPNoExchange = 3;    // the request or its answer did not pass
inline constexpr ZEPIOStatus kSNMPBadMessage = 5;    // a bad request, or an answer that is none
inline constexpr ZEPIOStatus kSNMPValueTooLong = 6;  // the value does not fit the caller's buffer
inline constexpr ZEPIOStatus kSNMPStaleAnswer = -2;  // the answer to an earlier request
// Results of reading a table row by row (GetSNMPData).
inline constexpr ZEPIOStatus kSNMPTableEnd = 1;
inline constexpr ZEPIOStatus kSNMPTableCancelled = -1;
// A GET_STATE answer without its two-byte length: the side channel's
// "bad message" status.
inline constexpr ZEPIOStatus kZEPIOStateAnswerTooShort = 5;

// An SNMP answer is the answered object's identifier, a zero byte, then the
// value. Copies the value into buffer (capacity *length) with a zero byte
// after it and sets *length to the value's size: kSNMPGotValue. An answer
// without the zero byte: kSNMPBadMessage. A value as long as the capacity or
// longer: kSNMPValueTooLong. An answer for another object than requested:
// kSNMPStaleAnswer.
ZEPIOStatus ZEPIOReadSNMPAnswer(const std::uint8_t* answer, std::size_t answerLength,
                                const char* requested, char* buffer, std::uint64_t* length);

// The session record of a GET_BIDI answer (388 bytes: the computer, user and
// document names at 4, 68 and 132 in UTF-16 big-endian): a dictionary with
// "QKNPIOMComputerName", "QKNPIOMUserName" and "QKNPIOMDocumentName" for the
// names present. A shorter record gives an empty dictionary.
platform::Dictionary ZEPIOReadSessionRecord(const std::uint8_t* record, std::size_t length);

// A GET_STATE answer: a two-byte length, then status fields. asText: the
// fields without the length as ASCII text; otherwise the whole answer as
// data. An empty answer: no value and 0. An answer under 2 bytes:
// kZEPIOStateAnswerTooShort. Fields that are not ASCII give no text and 0.
ZEPIOStatus ZEPIOReadStateAnswer(const std::uint8_t* answer, std::size_t length, bool asText,
                                 platform::Value* value);

}  // namespace printerio
