/*
 * Chooses between the media-database and command-table back ends from a file list or a PPD, and
 * returns an accessor only once it is ready for use. Each path picks the back end, creates the
 * accessor, stops if there is none, and runs the Initialize form that matches its arguments. The
 * result then either moves to the caller or is destroyed. The status is not passed on, so null
 * stands for both a missing back end and a failed Initialize.
 */
#include "accessors/common_accessor_factory.h"

#include <utility>

#include "accessors/backend_choice.h"
#include "backends.h"

namespace {

std::unique_ptr<CommonAccessor> newAccessor(accessors::Backend backend,
                                            accessors::SharedMediaDatabase database = nullptr) {
  // The database reaches only the media-database accessor; for the command tables it is dropped.
  return backend == accessors::Backend::MediaDatabase
             ? accessors::newMediaDatabaseAccessor(std::move(database))
             : accessors::newCommandTableAccessor();
}

// The accessor when its Initialize succeeded; otherwise it is destroyed here.
std::unique_ptr<CommonAccessor> readyOrNull(std::unique_ptr<CommonAccessor> accessor, int status) {
  return status == 0 ? std::move(accessor) : nullptr;
}

}  // namespace

std::unique_ptr<CommonAccessor> CommonAccessorFactory::newInstance(std::int16_t modelID,
                                                                   const char** files,
                                                                   unsigned long fileCount) {
  const accessors::Backend backend = accessors::backendForFiles(files);
  auto accessor = newAccessor(backend);
  // Must come before Initialize, because newCommandTableAccessor can return null.
  if (!accessor) return nullptr;
  // The command tables are given no file list (files is null there anyway).
  const int status = accessor->Initialize(
      modelID, backend == accessors::Backend::MediaDatabase ? files : nullptr, fileCount);
  return readyOrNull(std::move(accessor), status);
}

std::unique_ptr<CommonAccessor> CommonAccessorFactory::newInstance(std::int16_t modelID,
                                                                   ppd_file_t* ppd) {
  // The null becomes an empty shared database, so this form differs from the next only in
  // supplying none.
  return newInstance(modelID, ppd, nullptr);
}

std::unique_ptr<CommonAccessor> CommonAccessorFactory::newInstance(
    std::int16_t modelID, ppd_file_t* ppd, const accessors::SharedMediaDatabase& database) {
  // The database is copied into newAccessor, so the caller's own handle is not moved from.
  auto accessor = newAccessor(accessors::backendForPPD(ppd), database);
  if (!accessor) return nullptr;
  const int status = accessor->Initialize(modelID, ppd);
  return readyOrNull(std::move(accessor), status);
}

std::unique_ptr<CommonAccessor> CommonAccessorFactory::newInstance(std::int16_t modelID,
                                                                   const char** files,
                                                                   unsigned long fileCount,
                                                                   unsigned char* image,
                                                                   long long imageLength) {
  auto accessor = newAccessor(accessors::backendForFiles(files));
  if (!accessor) return nullptr;
  const int status = accessor->Initialize(modelID, files, fileCount, image, imageLength);
  return readyOrNull(std::move(accessor), status);
}
