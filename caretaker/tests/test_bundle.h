// Main bundles for the tests: the installed application bundle, or a small
// bundle of the test's own lists in a temporary folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/core/value.h"
#include "suitetest/temp_root.h"

namespace caretakertest {

// Sets the main bundle to the application bundle of the source tree.
void useInstalledBundle();

// A bundle in a temporary folder with the given files (paths relative to
// Contents/Resources, contents as text) that becomes the main bundle; the
// main bundle is the installed one again when it goes away.
class ScratchBundle {
 public:
  explicit ScratchBundle(const std::map<std::string, std::string>& files);
  ~ScratchBundle();
  ScratchBundle(const ScratchBundle&) = delete;
  ScratchBundle& operator=(const ScratchBundle&) = delete;

 private:
  suitetest::TempRoot root_{"caretaker-bundle"};
};

// A property list's XML text.
std::string plistText(const platform::Value& value);

}  // namespace caretakertest
