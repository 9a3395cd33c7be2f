// What a document to print is, judged by its content (libmagic), and
// whether a queue takes it.
//
// The scheduler converts what it knows: a PDF goes as application/pdf;
// PostScript, PNG, JPEG, TIFF and plain text go with their own MIME type so
// that the scheduler's filters turn them into what the printer takes.
// Anything else is refused before a job exists, naming what was found.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/result.h"

namespace platform {

// The MIME type the scheduler is told for file; a failure for a folder, a
// file that cannot be read or is empty, or content of another type (the
// message names the type found).
Result<std::string> printableDocumentFormat(const std::filesystem::path& file);

// Success when the queue lists format in its document-format-supported (a
// queue that lists none takes anything); a failure naming the format and
// the queue otherwise, or when the scheduler does not know the queue.
Status queueTakesDocumentFormat(const std::string& queue, const std::string& format);

}  // namespace platform
