#include "service_folder.h"

#include <platform/core/paths.h>

namespace printerio {

std::filesystem::path serviceFolder() {
  return platform::resolvePath("/Library/Caches/Kelvo/QKPrinter/MagicWords/");
}

}  // namespace printerio
