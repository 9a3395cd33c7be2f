// The fixed buffers of the command-table library, allocated for it here.
#include <cstdlib>

#include "printercore/status.h"
#include "printercore/utils.h"

extern "C" {

int ZEPUtilsComComMemalloc(void** items, void** paperSize) {
  if (items == nullptr || paperSize == nullptr) return kPCErrGeneric;
  void* itemBuffer = std::calloc(1, kZEPComComItemBufferSize);
  void* paperBuffer = std::calloc(1, kZEPComComPaperBufferSize);
  // Either allocation can fail on its own. std::free accepts null, so both are released without a
  // check, and the caller's pointers stay unwritten on failure.
  if (itemBuffer == nullptr || paperBuffer == nullptr) {
    std::free(itemBuffer);
    std::free(paperBuffer);
    return kPCErrGeneric;
  }
  *items = itemBuffer;
  *paperSize = paperBuffer;
  return kPCNoErr;
}

// Takes the pointers by value, so the caller's copies still hold the freed addresses afterwards.
int ZEPUtilsComComMemfree(void* items, void* paperSize) {
  std::free(items);
  std::free(paperSize);
  return kPCNoErr;
}

}  // extern "C"
