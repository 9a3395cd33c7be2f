// Poppler and qpdf write their complaints about damaged files to the
// standard error stream by default; the layer answers failures as values
// instead, so their messages are silenced once per process.
#pragma once

namespace platform::graphics_detail {

void silenceLibraryMessages();

}  // namespace platform::graphics_detail
