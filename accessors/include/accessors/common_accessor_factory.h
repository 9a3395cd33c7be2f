// CommonAccessorFactory: the only way to make a capability accessor. It picks
// the back end (accessors/backend_choice.h), creates it and runs the matching
// Initialize; the caller receives a ready accessor or null (the failed
// Initialize's status is not passed on).
#pragma once

#include <cstdint>
#include <memory>

#include "accessors/common_accessor.h"
#include "accessors/media_database.h"

class CommonAccessorFactory {
 public:
  static std::unique_ptr<CommonAccessor> newInstance(std::int16_t modelID, const char** files,
                                                     unsigned long fileCount);
  static std::unique_ptr<CommonAccessor> newInstance(std::int16_t modelID, ppd_file_t* ppd);
  // As above, a media-database accessor reading the database opened already
  // from that PPD (shared with the model's header accessor); a null
  // database: it opens its own.
  static std::unique_ptr<CommonAccessor> newInstance(
      std::int16_t modelID, ppd_file_t* ppd, const accessors::SharedMediaDatabase& database);
  static std::unique_ptr<CommonAccessor> newInstance(std::int16_t modelID, const char** files,
                                                     unsigned long fileCount, unsigned char* image,
                                                     long long imageLength);
};
