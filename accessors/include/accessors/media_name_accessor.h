// MediaNameAccessor: the display name of a media type, from the media
// database or from the localized strings framework.
#pragma once

#include <cstdint>

#include "platform/printing/cups_ppd.h"

class MediaNameAccessor {
 public:
  virtual ~MediaNameAccessor() = default;
  MediaNameAccessor(const MediaNameAccessor&) = delete;
  MediaNameAccessor& operator=(const MediaNameAccessor&) = delete;

  virtual int Initialize(std::int16_t modelID, const char** files, unsigned long fileCount) = 0;
  virtual int Initialize(std::int16_t modelID, ppd_file_t* ppd) = 0;
  virtual int Initialize(std::int16_t modelID, const char** files, unsigned long fileCount,
                         unsigned char* image, long long imageLength) = 0;
  virtual int setLocaleID(const char* localeID) = 0;
  virtual int unsetLocaleID() = 0;
  // Writes the name into buffer (size bytes); *length receives the bytes the
  // name needs with its terminating zero.
  virtual int GetMediaName(std::int16_t mediaType, char* buffer, unsigned long size,
                           unsigned long* length, unsigned char flag) = 0;
  virtual int GetMediaNameWithModelID(std::int16_t mediaType, char* buffer, unsigned long size,
                                      unsigned long* length, unsigned char flag) = 0;

 protected:
  MediaNameAccessor() = default;
};
