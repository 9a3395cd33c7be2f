// MediaNameAccessorFactory: makes the media-name accessor of a queue or of a
// set of media-database files. A file list, or a PPD whose
// KLVQParamModuleType reads 2, gives an MDNAccessor (names from the media
// database); anything else a LocalizeFwAccessor (names from the localized
// strings framework). Null when the accessor's Initialize fails.
#pragma once

#include <cstdint>
#include <memory>

#include "accessors/media_name_accessor.h"

class MediaNameAccessorFactory {
 public:
  static std::unique_ptr<MediaNameAccessor> MediaNameAccessorInstance(const char** files,
                                                                      unsigned long fileCount,
                                                                      std::int16_t modelID);
  static std::unique_ptr<MediaNameAccessor> MediaNameAccessorInstance(ppd_file_t* ppd,
                                                                      std::int16_t modelID);
  static std::unique_ptr<MediaNameAccessor> MediaNameAccessorInstance(const char** files,
                                                                      unsigned long fileCount,
                                                                      unsigned char* image,
                                                                      long long imageLength,
                                                                      std::int16_t modelID);
};
