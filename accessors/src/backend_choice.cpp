/*
 * Picks the back end by a chain of fallbacks: a null PPD, a missing or empty attribute and a value
 * other than 2 all end at the command tables, while a file list is tested for null and not read.
 */
#include "accessors/backend_choice.h"

#include <cstdlib>

namespace accessors {

namespace {
constexpr long kMediaDatabaseModule = 2;
}

Backend backendForPPD(ppd_file_t* ppd) {
  if (ppd == nullptr) return Backend::CommandTables;
  ppd_attr_t* attr = platform::ppd::findAttr(ppd, "KLVQParamModuleType", nullptr);
  if (attr == nullptr || attr->value == nullptr || attr->value[0] == '\0') {
    return Backend::CommandTables;
  }
  return std::strtol(attr->value, nullptr, 10) == kMediaDatabaseModule ? Backend::MediaDatabase
                                                                       : Backend::CommandTables;
}

Backend backendForFiles(const char** files) {
  return files != nullptr ? Backend::MediaDatabase : Backend::CommandTables;
}

}  // namespace accessors
