// What Printercore reads out of a queue's PPD beyond single attributes: data
// blocks, the account-ID list and the forms list. Any PPD gives a value or
// none, never a crash; a block that reads back is within the size limit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "memory_file.h"
#include "printercore/forms.h"
#include "printercore/ppdx.h"

// libcups's PPD reader leaks a string on some malformed files; that leak is
// not Printercore's, so the leak checker is told to pass over it.
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdOpen\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzsupport::MemoryFile file;
  if (!file.Fill(data, size)) return 0;
  const std::string path = file.Path();
  platform::ppd::File ppd = platform::ppd::open(path.c_str());
  if (!ppd) return 0;
  if (auto block = printercore::ppdxRead(ppd.get(), kPPDXPOPBaseName);
      block && block->size() > kPPDXMaxDataSize) {
    std::abort();
  }
  (void)VQUtilsCreateAccountIDArray(ppd.get(), "ann");
  (void)ZEPUtilCreateFormDictionaryWithPPDForCUPS(ppd.get());
  return 0;
}
