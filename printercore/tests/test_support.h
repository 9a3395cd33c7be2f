// Helpers shared by Printercore's tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/printing/cups_ppd.h"

namespace printercoretest {

// A committed fixture PPD of testing/fixtures/ppd.
std::filesystem::path fixturePPD(std::string_view name);
inline constexpr const char* kMediaDatabasePPD = "kelvo-klv-t1000-pro.ppd";  // model 650
inline constexpr const char* kCommandTablePPD = "kelvo-klv-p1000.ppd";       // model 462
inline constexpr const char* kForeignPPD = "foreign-kelvo-klv-t1000-pro.ppd";

// A minimal valid PPD holding the given extra main-keyword lines; for the
// PPD variants a test needs (written to its temporary folder, never
// committed).
std::string minimalPPD(std::string_view extraLines);

// Opens a PPD written from text into folder/name.
platform::ppd::File openPPDText(const std::filesystem::path& folder, std::string_view name,
                                std::string_view text);

// Sets (or, with an empty value, unsets) an environment variable for the
// life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string previous_;
};

}  // namespace printercoretest
