// A media database opened once from a PPD and shared by the accessors made
// for one model. Opening reads the PPD's header block and every media block
// (the bulk of an accessor's creation), so the capability accessor and the
// header accessors of one model read one opened database instead of each
// opening its own. None of them changes what the database loaded; the
// database closes when its last user goes.
#pragma once

#include <memory>

#include "platform/printing/cups_ppd.h"

struct MDXDatabase;  // Mediadex's handle (mediadex/mediadex.h)

namespace accessors {

using SharedMediaDatabase = std::shared_ptr<MDXDatabase>;

// The media database of a media-database PPD (KLVQParamModuleType 2), or
// null for any other PPD and for one whose database cannot be opened.
SharedMediaDatabase openMediaDatabase(ppd_file_t* ppd);

}  // namespace accessors
