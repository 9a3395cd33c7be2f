// The preview item's spool: each job it is handed becomes a folder of its
// own in the user's preview spool ("~/Library/Caches/Kelvo/PreviewSpool" of
// the path table), mode 0700 like the spool itself, so that a job's PDF
// never lands where another user could read it. A job folder holds
// "document.pdf" (a copy of the PDF) and "job.plist" ({"Title", "Options",
// "PrinterID", "PDF"}); "job.plist" is written last, so a folder with it is
// complete.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/result.h"

namespace previewitem {

// The job's PDF in its folder.
inline constexpr const char* kSpooledPdfName = "document.pdf";

struct Job {
  std::string title;
  std::string options;  // cupsParseOptions syntax
  std::filesystem::path pdf;
  std::string printerID;
};

// The user's spool folder (not created).
std::filesystem::path spoolFolder();
// Keeps the job; answers its folder. A failure names what could not be
// read or written (nothing is left behind then).
platform::Result<std::filesystem::path> keepJob(const Job& job);

}  // namespace previewitem
