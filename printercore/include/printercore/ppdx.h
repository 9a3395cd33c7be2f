// Compressed data blocks in PPD files, and the account-ID list kept as one.
//
// A block is one zlib stream (deflate, level 9) cut into pieces of 158 bytes,
// each piece base64-encoded and stored as one PPD attribute named by the
// block's base name and the piece number in at least two lower-case
// hexadecimal digits ("KLVQPOP00", "KLVQPOP01", ...). A full piece encodes to
// 212 characters of which 211 are kept: its final "=" is dropped, and readers
// restore it. A run always ends with one piece whose value is empty.
//
// Base names: "KLVQPOP" (the printer's paper-source header), "KLVQMDX" and the
// 32-bit media ID in ten decimal digits (the media information of one media
// type), "KLVQUTILAccountID" (the account-ID list).
//
// Two line forms carry a run:
//   PPD text, for a new PPD:        *KLVQPOP00: "<base64>"
//   update lines on standard error: PPD: KLVQPOP00="\"<base64>\""
// An update line is written by printercore::formatPPDUpdateLine with the
// attribute's quoted text as its value, so the scheduler stores exactly the
// line of the PPD text form.
//
// Reading never yields a partial value: a piece that is not base64, an
// inflate error, a run that ends before its zlib stream does, data after the
// stream's end or more than kPPDXMaxDataSize bytes make the whole block absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"

inline constexpr std::size_t kPPDXPieceBytes = 158;        // compressed bytes per piece
inline constexpr std::size_t kPPDXPieceTextLength = 211;   // base64 characters kept per piece
inline constexpr std::size_t kPPDXMaxDataSize = 16777216;  // largest block, either way
inline constexpr std::size_t kPPDXMaxBaseNameLength = 32;

inline constexpr const char* kPPDXPOPBaseName = "KLVQPOP";
inline constexpr const char* kPPDXMediaBaseName = "KLVQMDX";
inline constexpr const char* kPPDXAccountIDBaseName = "KLVQUTILAccountID";

namespace printercore {

// The base64 text of every piece of a block, the empty last piece included.
// Fails for an unusable base name or data larger than kPPDXMaxDataSize.
platform::Result<std::vector<std::string>> ppdxEncodePieces(std::string_view baseName,
                                                            std::span<const std::uint8_t> data);
// The keyword of piece n: base name and "%02x".
std::string ppdxPieceKeyword(std::string_view baseName, std::size_t piece);
// All update lines of a block (each with its newline).
platform::Result<std::string> ppdxFormatUpdateLines(std::string_view baseName,
                                                    std::span<const std::uint8_t> data);
// The block of that base name in an open PPD; none when absent or corrupt.
std::optional<platform::Data> ppdxRead(ppd_file_t* ppd, std::string_view baseName);

}  // namespace printercore

extern "C" {

// The whole run in the PPD text form, malloc'ed (the caller frees); null for a
// missing or unusable name, missing data with a size above 0, or a size above
// kPPDXMaxDataSize.
char* ppdxWriteData(const char* name, const void* data, std::size_t size);
// Writes the run as update lines on standard error: 0, or -1 for the same faults.
int ppdxWriteData2(const char* name, const void* data, std::size_t size);
// The decoded block with a terminating zero byte (malloc'ed, the caller
// frees) and its length without that byte; null when the PPD or piece 00 is
// missing, or the block is corrupt.
void* ppdxReadData(ppd_file_t* ppd, const char* name, std::size_t* size);

}  // extern "C"

// The block name of a media type: with mediaFlag, the base name and the
// media's 32-bit ID in ten digits, the ID found through the PPD's
// KLVQMediaTypeTOLM attributes (readers) or the built-in media table
// (encoders); without it, the base name (readers) or "KLVQPOP" (encoders).

// 0 and the block in *data (what the slot held before is replaced); -1 when
// the block or the media is not found, -50 for a missing PPD, slot or base
// name.
int ZEPUtilsGetXMLDataFromPPD(ppd_file_t* ppd, bool mediaFlag, std::optional<platform::Data>* data,
                              const char* baseName, const char* mediaKeyword);
int ZEPUtilsCreateXMLDataFromPPD(ppd_file_t* ppd, bool mediaFlag,
                                 std::optional<platform::Data>* data, const char* baseName,
                                 const char* mediaKeyword);
// 0 and the PPD text of the file's contents (or of the data); -1 when it
// cannot be read or encoded, -50 for a missing path or output (-1 for missing
// data).
int ZEPUtilsCreateBase64DataFromFile(const char* path, bool mediaFlag, const char* mediaKeyword,
                                     std::string* text);
int ZEPUtilsCreateBase64DataFromData(const void* data, std::size_t size, bool mediaFlag,
                                     const char* mediaKeyword, std::string* text);
int ZEPUtilsCreateBase64DataFromFileWithModelID(const char* path, bool mediaFlag,
                                                const char* mediaKeyword, std::string* text,
                                                std::int16_t modelID);
int ZEPUtilsCreateBase64DataFromDataWithModelID(const void* data, std::size_t size, bool mediaFlag,
                                                const char* mediaKeyword, std::string* text,
                                                std::int16_t modelID);

// ---------------------------------------------------------------------------
// Account IDs: the KLVQUTILAccountID block holds "user=ID-ID,user=ID,..." and
// a terminating zero byte. A user's entry is the one whose name (the text
// before its first "=") equals the user name exactly, case-sensitively. User
// names must not be empty or hold ",", "=" or control characters; account IDs
// must not be empty or hold ",", "=" or control characters (and, in an array,
// "-"), so one user can neither read nor replace another's entry.

// Replaces the user's entry (moving it to the end) and writes the whole list
// as update lines: 0; -50 when the entry cannot be made (missing or refused
// name or ID), -1 when it cannot be written.
int VQUtilsStoreAccountIDWithPPD(ppd_file_t* ppd, const char* userName, const char* accountID);
int VQUtilsStoreAccountID(ppd_file_t* ppd, const char* userName,
                          const std::vector<std::string>& accountIDs);
// 0 and the user's IDs as one malloc'ed string (the caller frees) and its
// length, from the user's first entry; -1 when the user has none (or they
// would not fit the length).
int VQUtilsCopyAccountIDWithPPD(ppd_file_t* ppd, const char* userName, char** accountID,
                                std::uint8_t* length);
// The IDs of the user's last entry split at "-"; none when the user has
// none.
std::optional<std::vector<std::string>> VQUtilsCreateAccountIDArray(ppd_file_t* ppd,
                                                                    const char* userName);

namespace printercore {
// The longest account-ID text of one user (the readers' length is 8-bit).
inline constexpr std::size_t kMaxAccountIDBytes = 255;
// The list with the user's entry replaced by "user=ids" at its end; fails
// when the name or IDs are refused, or the IDs are longer than
// kMaxAccountIDBytes.
platform::Result<std::string> accountListWithEntry(std::string_view list, std::string_view userName,
                                                   std::string_view ids);
// Which of several entries of one user a reader takes.
enum class AccountEntry { First, Last };
// The user's IDs in a list (from the first or the last entry of the user);
// none when the user has no entry or that entry is empty.
std::optional<std::string> accountIDsInList(std::string_view list, std::string_view userName,
                                            AccountEntry which = AccountEntry::First);

// An account ID as the utility takes it: 1 to kLongestAccountID characters,
// each a digit or a Latin letter without accent (A-Z, a-z).
inline constexpr std::size_t kLongestAccountID = 20;
bool isAccountID(std::string_view text);
// The refusal of an ID that is not one, naming it (its start, when long):
// empty for an account ID.
std::string accountIDRefusal(std::string_view text);
}  // namespace printercore
