/*
 * Builds the PPD files and environment settings the tests run against. A test passes its own
 * keyword lines to minimalPPD, and openPPDText writes the resulting text into the test's folder
 * and opens it through the platform's PPD reader, so the real parser is exercised.
 * ScopedEnvironment changes a variable for the length of a scope.
 */
#include "test_support.h"

#include <cstdlib>

#include "suitetest/fixture_files.h"

namespace printercoretest {

std::filesystem::path fixturePPD(std::string_view name) {
  return std::filesystem::path(PRINTERCORE_FIXTURE_PPD_DIR) / std::string(name);
}

std::string minimalPPD(std::string_view extraLines) {
  std::string text =
      "*PPD-Adobe: \"4.3\"\n"
      "*FormatVersion: \"4.3\"\n"
      "*FileVersion: \"1.0\"\n"
      "*LanguageVersion: English\n"
      "*LanguageEncoding: ISOLatin1\n"
      "*Manufacturer: \"Kelvo\"\n"
      "*ModelName: \"Kelvo KLV-T1000 Pro\"\n"
      "*NickName: \"Kelvo KLV-T1000 Pro\"\n"
      "*ShortNickName: \"KLV-T1000 Pro\"\n"
      "*PSVersion: \"(3010.000) 705\"\n";
  // The extra lines go in ahead of the PageSize group and must end with a newline, or they would
  // run into *OpenUI.
  text += extraLines;
  text +=
      "*OpenUI *PageSize/Page Size: PickOne\n"
      "*DefaultPageSize: iso-a4\n"
      "*PageSize iso-a4/A4: \"<</PageSize[595.28 841.89]>>setpagedevice\"\n"
      "*CloseUI: *PageSize\n";
  return text;
}

platform::ppd::File openPPDText(const std::filesystem::path& folder, std::string_view name,
                                std::string_view text) {
  const std::filesystem::path path = folder / std::string(name);
  suitetest::writeTextFile(path, text);
  return platform::ppd::open(path.c_str());
}

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    // Separates a variable that was unset from one set to empty text, so the destructor can
    // restore either.
    had_ = true;
    previous_ = old;
  }
  if (value.empty()) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value.c_str(), 1);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  if (had_) {
    ::setenv(name_.c_str(), previous_.c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

}  // namespace printercoretest
