// Writes the sample models' ICC profiles listed in profiles.txt: sRGB-based
// profiles, each with its own description. The header's creation date is
// fixed so the committed files only change when their source does.
//
// usage: icc-build <profiles.txt> <output folder>
#include <lcms2.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Works through the list one line at a time: main trims and checks an entry, and writeProfile
// builds that profile in memory, sets its date and writes the file. The first bad entry or failed
// write ends the run with status 1, and profiles written before it stay in the output folder.
// Wrong arguments give status 2.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// 2026-01-01 00:00:00, big-endian year, month, day, hour, minute, second.
void fixCreationDate(std::vector<unsigned char>& profile) {
  const unsigned char date[12] = {0x07, 0xEA, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) profile[24 + i] = date[i];
}

bool writeProfile(const std::string& path, const std::string& description) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  if (!profile) return false;
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description.c_str());
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  cmsUInt32Number size = 0;
  // With a null buffer lcms only reports the size needed; the second call then fills a buffer of
  // that size.
  bool ok = cmsSaveProfileToMem(profile, nullptr, &size) && size > 36;
  std::vector<unsigned char> bytes(size);
  ok = ok && cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  if (!ok) return false;
  // Has to come before the write, as lcms puts the current time into a new profile.
  fixCreationDate(bytes);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << "usage: icc-build <profiles.txt> <output folder>\n"
                 "Builds the ICC profiles the list names into the output folder (run by\n"
                 "the build).\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: icc-build <profiles.txt> <output folder>\n";
    return 2;
  }
  std::ifstream list(argv[1]);
  if (!list) {
    std::cerr << "icc-build: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string line;
  int lineNumber = 0;
  while (std::getline(list, line)) {
    // Blank and comment lines count too, so the number in a message matches the list as an editor
    // shows it.
    ++lineNumber;
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto bar = line.find('|');
    const std::string name = trim(line.substr(0, bar));
    const std::string description =
        bar == std::string::npos ? std::string() : trim(line.substr(bar + 1));
    // "a.icc | My paper" gives the name "a.icc" and the description "My paper"; a second bar would
    // stay in the description. Refusing "/" and ".." keeps the file directly inside the output
    // folder.
    if (bar == std::string::npos || name.empty() || description.empty() ||
        name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
      std::cerr << argv[1] << ":" << lineNumber << ": expected \"<file name> | <description>\"\n";
      return 1;
    }
    const std::string path = std::string(argv[2]) + "/" + name;
    if (!writeProfile(path, description)) {
      std::cerr << "icc-build: cannot write " << path << "\n";
      return 1;
    }
    std::cout << "wrote " << path << "\n";
  }
  return 0;
}
