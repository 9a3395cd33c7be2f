// POPHeaderAccessorFactory: makes the header accessor of a media database.
// A file list, an image (not null, length not 0) or a PPD whose
// KLVQParamModuleType reads 2 gives a POPHeaderAccessor, null when its
// database cannot be opened; anything else gives the null object
// UnusedPOPHeaderAccessor, whose every operation answers -3006.
#pragma once

#include <cstdint>
#include <memory>

#include "accessors/pop_header_accessor.h"

class POPHeaderAccessorFactory {
 public:
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(const char** files,
                                                                          unsigned long fileCount);
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(ppd_file_t* ppd);
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(unsigned char* image,
                                                                          long long imageLength);
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(const char** files,
                                                                          unsigned long fileCount,
                                                                          std::int16_t modelID);
  static std::unique_ptr<POPHeaderAccessorBase> POPHeaderAccessorInstance(unsigned char* image,
                                                                          long long imageLength,
                                                                          std::int16_t modelID);
};
