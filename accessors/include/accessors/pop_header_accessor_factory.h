// POPHeaderAccessorFactory: makes the header accessor of a media database.
// A file list, an image (not null, length not 0) or a PPD whose
// KLVQParamModuleType reads 2 gives a POPHeaderAccessor, null when its
// database cannot be opened; anything else gives the null object
// UnusedPOPHeaderAccessor, whose every operation answers -3006.
#pragma once

#include <cstdint>
#include <memory>

#include "accessors/media_database.h"
#include "accessors/pop_header_accessor.h"

class POPHeaderAccessorFactory {
 public:
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(const char** files,
                                                                          unsigned long fileCount);
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(ppd_file_t* ppd);
  // As above, reading the database opened already from that PPD (shared with
  // the model's capability accessor); a null database: it opens its own.
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(
      ppd_file_t* ppd, const accessors::SharedMediaDatabase& database);
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(unsigned char* image,
                                                                          long long imageLength);
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(const char** files,
                                                                          unsigned long fileCount,
                                                                          std::int16_t modelID);
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(unsigned char* image,
                                                                          long long imageLength,
                                                                          std::int16_t modelID);
};
