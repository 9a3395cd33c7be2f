// The options-capturing filter of the private scheduler's tests.
#include "suitetest/options_capture.h"

#include <cups/cups.h>

#include <system_error>

#include "suitetest/fixture_files.h"

namespace suitetest {

// Writes a shell script as the filter and installs it through the scheduler. CUPS passes a filter
// the options as argument 5 and the file as argument 6, which is absent when the data comes on
// standard input. Each capture is written under a .part name and then renamed, so a reader never
// sees half a file. The document is renamed before the options, so for the first job the options
// file appearing means the document is there too.
platform::Result<OptionsCapture> OptionsCapture::install(PrivateCupsd& cupsd) {
  const std::filesystem::path captured = cupsd.outputDirectory() / "options";
  const std::filesystem::path filter = cupsd.root() / kOptionsCaptureFilter;
  const std::string document = captured.string() + "-document";
  writeTextFile(filter,
                "#!/bin/sh\n"
                "cat \"${6:--}\" >" +
                    document + ".part\n" + "mv " + document + ".part " + document + "\n" +
                    "printf '%s' \"$5\" >" + captured.string() + ".part\n" + "mv " +
                    captured.string() + ".part " + captured.string() + "\n",
                0755);
  if (auto installed = cupsd.installFilter(filter); !installed.ok()) return installed;
  return OptionsCapture(captured);
}

// Empty both before the filter has run and when the job carried no options.
std::string OptionsCapture::text() const {
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return {};
  return readTextFile(file_);
}

std::string OptionsCapture::document() const {
  std::error_code error;
  if (!std::filesystem::exists(documentFile(), error)) return {};
  return readTextFile(documentFile());
}

std::map<std::string, std::string> parseOptionsLine(const std::string& line) {
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(line.c_str(), 0, &parsed);
  std::map<std::string, std::string> map;
  // The map copies the strings, so the array can be freed below. For example, "media=A4 collate"
  // gives media the value A4 and collate the value true.
  for (int i = 0; i < count; ++i) map[parsed[i].name] = parsed[i].value;
  cupsFreeOptions(count, parsed);
  return map;
}

std::map<std::string, std::string> OptionsCapture::options() const {
  return parseOptionsLine(text());
}

}  // namespace suitetest
