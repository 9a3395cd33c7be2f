// Saved forms: print layouts the printer keeps for overlay printing.
//
// The forms of a model are a dictionary keyed by the form's file name, each
// value {"FormName": string, "DateModified": date, "Pages": number,
// "PaperSize": number, "Borderless": bool, "AmountOfExtension": number (for
// borderless forms)}. They are kept in two places:
//  - the model's forms file, "<model name>.plist" in the shared state folder
//    of "/Library/Caches/Kelvo/QKPrinter/FormFiles" (0664, written under a lock
//    and replaced atomically);
//  - the queue's PPD, as attributes KLVQFORM-<n>_<field> (n from 1 to 30),
//    which the filter side writes as "PPD:" update lines:
//      FLAG        1 while form n exists; the entry after the last has 0
//      DATE        "yyyy/MM/dd HH:mm:ss" in local time, percent-encoded
//      FILENAME    the file name
//      USERNAME-k  k-th piece of the percent-encoded form name (at most 222
//                  bytes each), followed by a piece "+"
//      TOTALPAGE, PAGESIZE, BORDERLESS (1/0), EXTENTION (borderless only)
//
// A form's file name is a plain file name: not empty, no "/", not "." or "..",
// no control characters, at most 255 bytes. Others are refused when saved and
// skipped when read or written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/printing/cups_ppd.h"

inline constexpr int kQKMaxPPDForms = 30;
inline constexpr std::size_t kQKFormNamePieceBytes = 222;
inline constexpr std::size_t kQKFormLineLength = 1021;  // longest "PPD:" line, newline excluded

// The forms a PPD lists; empty for a PPD that is not the driver's own, none
// for a missing PPD.
std::optional<platform::Dictionary> ZEPUtilCreateFormDictionaryWithPPDForCUPS(ppd_file_t* ppd);
// The model's forms file; none when it is missing or unreadable.
std::optional<platform::Dictionary> ZEPUtilCreateFormDictionary(std::int16_t modelID);

// Writes the model's forms file as update lines on standard error. 0 when
// every form had all its fields and was borderless; -16003 from the first form
// that lacked a field (or was not borderless) on; -16008 when a date could not
// be written. Every line is written in every case; no forms file writes
// nothing and answers 0.
int ZEPUpdatePPDFormListWithPlist(std::int16_t modelID);

// Edit the forms file: 0; -16000 for model ID 0 or a missing entry, -16008 for
// an unknown model, -16011 for a file name that is not a plain file name,
// -16005 when the file cannot be written; delete: -16002 when there is no
// forms file.
int ZEPUtilSaveFormItem(std::int16_t modelID, std::string_view fileName,
                        const platform::Dictionary* entry);
int ZEPUtilDeleteFormItem(std::int16_t modelID, std::string_view fileName);

// The model's form-file folder, "FormFiles/<model name>" (created shared).
int ZEPUtilCreateFormFileFolder(std::int16_t modelID);
std::optional<std::string> ZEPUtilCreateFormFileFolderPath(std::int16_t modelID);

// Merges every form into the model's debug copy "<model name>_debug.plist".
int DEBUG_MakePlistWithPPDFormList(const platform::Dictionary* forms, std::int16_t modelID);

namespace printercore {
struct FormListLines {
  int status = 0;     // as ZEPUpdatePPDFormListWithPlist answers
  std::string lines;  // every "PPD:" line, each with its newline
};
// The update lines of a forms dictionary.
FormListLines formatFormListLines(const platform::Dictionary& forms);
// True for a plain file name (see above).
bool isPlainFormFileName(std::string_view fileName);

// A form identifier as the suite makes them for form files: a UUID
// (8-4-4-4-12 hexadecimal digits). Only such identifiers are ever used to
// delete a form file or sent to the printer to delete a form: any other
// name (with "/", "..", or a "," that would split a list) is refused.
bool isFormFileUUID(std::string_view name);

// What deleting one form file came to.
enum class FormFileDeletion {
  Deleted,   // the file is gone
  Missing,   // there was no such file
  Refused,   // the identifier is no UUID: nothing was touched
  NoFolder,  // the forms folder cannot be opened
  Failed,    // the file is still there
};
// Deletes the form file named identifier in the forms folder at folderPath:
// the file is removed relative to the open folder, and neither the folder
// (inside the state folder) nor the file is reached through a link (a link
// in the file's place is removed itself, never its target).
FormFileDeletion deleteFormFile(const std::string& folderPath, std::string_view identifier);
}  // namespace printercore
