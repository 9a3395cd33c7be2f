/*
 * Replaces Poppler's error output with a handler that drops each message, installed once even when
 * several threads call at the same time.
 */
#include "library_messages.h"

#include <poppler/cpp/poppler-global.h>

#include <mutex>
#include <string>

namespace platform::graphics_detail {

namespace {

void ignorePopplerMessage(const std::string& /*message*/, void* /*closure*/) {}

}  // namespace

void silenceLibraryMessages() {
  static std::once_flag once;
  std::call_once(once, [] { poppler::set_debug_error_function(ignorePopplerMessage, nullptr); });
}

}  // namespace platform::graphics_detail
