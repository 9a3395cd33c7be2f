// The ways a print job reaches the preview application, and what each
// delivers: a document name, the job's CUPS option string and the path of
// the spooled PDF.
//
//   before 11.0   process arguments (exactly five: program, unused, name,
//                 options, PDF; the four after the program come on standard
//                 input with --arguments-on-stdin, as the item starts it)
//                 for a first start; the event 'GURL'/'GURL'
//                 with the text parameters 'cldn', 'clop', 'clpt' for a
//                 running instance
//   11.0 and on   the distributed notification "tQXPreviewNewJobNotification"
//                 whose userInfo "object" is one text of four lines:
//                 "<job folder>\n<name>\n<options>\n<PDF path>" (the job
//                 folder is not read)
//
// Inside the application every accepted job travels as the local
// notification "Preview" with userInfo "docName", "options" and "pdfURL".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/system.h"
#include "platform/core/value.h"
#include "platform/ipc/application_events.h"

namespace proofsheet {

inline constexpr const char* kNewJobNotification = "tQXPreviewNewJobNotification";
inline constexpr const char* kNewJobObjectKey = "object";
inline constexpr const char* kPreviewNotification = "Preview";

inline constexpr platform::FourCharCode kGetURLEvent = platform::fourCharCode("GURL");
inline constexpr platform::FourCharCode kDocumentNameKeyword = platform::fourCharCode("cldn");
inline constexpr platform::FourCharCode kOptionsKeyword = platform::fourCharCode("clop");
inline constexpr platform::FourCharCode kPdfPathKeyword = platform::fourCharCode("clpt");

// The packed system version from which on jobs come by distributed
// notification (11.0).
inline constexpr std::uint32_t kNotificationHandOverVersion = 0x1100;

// The preview application and its item start at 11.0.0 unless
// KELVO_OS_VERSION names another version (which the platform layer reads).
void useApplicationDefaultOSVersion();

// major / 10 * 0x1000 + major % 10 * 0x100 + minor * 0x10 + patch:
// 10.15.7 packs to 0x10F7, 11.0.0 to 0x1100.
std::uint32_t packOSVersion(const platform::OSVersion& version);

struct JobHandOver {
  std::string documentName;
  std::string options;
  std::string pdfPath;

  bool operator==(const JobHandOver&) const = default;
};

// Each path's three values by position, keyword or line; nullopt when the
// hand-over is incomplete (fewer than four lines, a parameter missing or not
// text, another number of arguments than five).
std::optional<JobHandOver> handOverFromNotificationObject(std::string_view object);
std::optional<JobHandOver> handOverFromEvent(const platform::AppEvent& event);
std::optional<JobHandOver> handOverFromArguments(const std::vector<std::string>& arguments);

// The local notification "Preview"'s userInfo and back (nullopt unless it
// has exactly the three text entries).
platform::Dictionary previewUserInfo(const JobHandOver& job);
std::optional<JobHandOver> handOverFromPreviewUserInfo(const platform::Dictionary& userInfo);

// The options of a CUPS option string (name -> text), as libcups parses
// them.
platform::Dictionary parseCupsOptions(const std::string& options);

// The user's preview spool, where the item keeps each job in a folder of
// its own ("~/Library/Caches/Kelvo/PreviewSpool" of the path table).
std::filesystem::path previewSpoolFolder();

// The preview deletes the PDF it is handed, with its job folder, once it
// has read it; so only a PDF the item spooled for this user is taken: a
// regular file (not a link) owned by the user, directly inside one job
// folder of the user's preview spool, judged on its canonical path. Answers
// that canonical path, or why the path is refused (only its metadata is
// looked at: nothing outside the spool is read).
platform::Result<std::filesystem::path> spoolPdfOrRefusal(std::string_view path);
// The same, nullopt for a refused path.
std::optional<std::filesystem::path> acceptedSpoolPdf(std::string_view path);

// Deletes an accepted spooled PDF (acceptedSpoolPdf) and its job folder;
// failures are not reported. A folder outside the user's spool is never
// touched.
void removeSpooledJob(const std::filesystem::path& acceptedPdf);

}  // namespace proofsheet
