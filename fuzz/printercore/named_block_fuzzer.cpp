// A PPD file's named data block: any file gives a status, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "memory_file.h"
#include "printercore/ppd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzsupport::MemoryFile file;
  if (!file.Fill(data, size)) return 0;
  const std::string path = file.Path();
  std::optional<platform::Value> dictionary;
  VQUtilsCopyNamedDictFromPPD(path.c_str(), "APLWORKSET", &dictionary);
  return 0;
}
