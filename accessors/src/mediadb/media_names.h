// The media-name accessors: MDNAccessor (names from the media database) and
// LocalizeFwAccessor (the display texts of the localized strings framework).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "accessors/media_database.h"
#include "accessors/media_name_accessor.h"
#include "accessors/pop_header_accessor.h"
#include "mediadex/mediadex.h"
#include "phrasebook/phrasebook.h"

class MDNAccessor : public MediaNameAccessor {
 public:
  MDNAccessor() = default;
  ~MDNAccessor() override;

  int Initialize(std::int16_t modelID, const char** files, unsigned long fileCount) override;
  int Initialize(std::int16_t modelID, ppd_file_t* ppd) override;
  int Initialize(std::int16_t modelID, const char** files, unsigned long fileCount,
                 unsigned char* image, long long imageLength) override;
  // The locale code of a language name ("English" EN, "ko" KO, ...); EN for
  // a name the table does not hold (compared exactly).
  int setLocaleID(const char* localeID) override;
  int unsetLocaleID() override { return 0; }
  int GetMediaName(std::int16_t mediaType, char* buffer, unsigned long size, unsigned long* length,
                   unsigned char flag) override;
  int GetMediaNameWithModelID(std::int16_t mediaType, char* buffer, unsigned long size,
                              unsigned long* length, unsigned char flag) override;

  const std::string& locale() const { return locale_; }

 private:
  int name(std::int16_t mediaType, char* buffer, unsigned long size, unsigned long* length,
           unsigned char flag, bool withModel);

  // Shared with the other accessors reading the same files
  // (database_files.h).
  accessors::SharedMediaDatabase database_;
  MDXHandle handle_ = nullptr;  // database_.get(), for the calls
  std::string locale_;
  ppd_file_t* ppd_ = nullptr;
  std::unique_ptr<POPHeaderAccessorBase> header_;
  std::int16_t modelID_ = 0;
};

class LocalizeFwAccessor : public MediaNameAccessor {
 public:
  LocalizeFwAccessor() = default;
  ~LocalizeFwAccessor() override;

  int Initialize(std::int16_t modelID, const char**, unsigned long) override;
  int Initialize(std::int16_t modelID, ppd_file_t*) override;
  int Initialize(std::int16_t modelID, const char**, unsigned long, unsigned char*,
                 long long) override;
  int setLocaleID(const char* localeID) override;
  int unsetLocaleID() override;
  int GetMediaName(std::int16_t mediaType, char* buffer, unsigned long size, unsigned long* length,
                   unsigned char flag) override;
  int GetMediaNameWithModelID(std::int16_t mediaType, char* buffer, unsigned long size,
                              unsigned long* length, unsigned char flag) override {
    return GetMediaName(mediaType, buffer, size, length, flag);
  }

 private:
  int start(std::int16_t modelID);
  VQPDELSContextRef session_;
};
