// The media database of a file collection, opened once for the accessors
// that read it at the same time.
//
// Making a model's capability accessor and its media-name accessor opens the
// same collection four times (each accessor and the header accessor it makes
// for itself), and opening parses every media file. While one opening is in
// use, a thread that opens the same collection again shares it, as the
// accessors of a PPD share the PPD's database (media_database.h). A file that
// changed since (another size, time stamp or file) makes a new opening, and
// the opening closes with its last user, so nothing outlives its readers.
#pragma once

#include "accessors/media_database.h"

namespace accessors::mediadb {

// Opens the collection as MDXOpenWithFiles reads it (a folder entry ends in
// "/" and applies to the names after it), or shares the opening this thread
// already has of the same, unchanged files. Null when it cannot be opened.
SharedMediaDatabase openDatabaseWithFiles(const char** files, unsigned long count);

}  // namespace accessors::mediadb
