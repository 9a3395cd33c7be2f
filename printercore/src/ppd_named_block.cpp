// Named data blocks: property lists kept in comment lines of a PPD file,
//   *%<name> START
//   *%XML: <one line of the property list>
//   *%<name> END
// The file is read in lines of up to 1023 characters, as the block writer
// produces them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/plist.h"
#include "printercore/ppd.h"
#include "printercore/status.h"

namespace {

constexpr std::size_t kMaxBlockNameLength = 512;
constexpr std::size_t kLineBufferSize = 1024;  // 1023 characters and the terminator
constexpr std::string_view kXMLLinePrefix = "*%XML: ";
constexpr std::size_t kMinXMLLineLength = 9;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int VQUtilsCopyNamedDictFromPPD(const char* ppdPath, const char* blockName,
                                std::optional<platform::Value>* dictionary) {
  if (dictionary == nullptr) return kPCErrBadParam;
  dictionary->reset();
  if (ppdPath == nullptr || blockName == nullptr) return kPCErrBadParam;
  const std::string_view name(blockName);
  if (name.size() > kMaxBlockNameLength) return kPCErrBadParam;

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(ppdPath, "r"));
  if (!file) return errno != 0 ? errno : kVQErrNamedBlock;

  const std::string startLine = "*%" + std::string(name) + " START\n";
  const std::string endLine = "*%" + std::string(name) + " END\n";
  bool inside = false;
  std::string xml;
  char buffer[kLineBufferSize];
  while (std::fgets(buffer, sizeof buffer, file.get()) != nullptr) {
    const std::string_view line(buffer, std::strlen(buffer));
    if (!inside) {
      inside = line == startLine;
      continue;
    }
    if (line == endLine) {
      const auto bytes = std::span<const std::uint8_t>(
          reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
      auto parsed = platform::parsePropertyList(bytes, ppdPath);
      if (!parsed) return kVQErrNamedBlock;
      *dictionary = std::move(parsed).value();
      return kPCNoErr;
    }
    if (line.size() >= kMinXMLLineLength &&
        line.substr(0, kXMLLinePrefix.size()) == kXMLLinePrefix) {
      // A block can never be larger than what a property list may be.
      if (xml.size() + line.size() > platform::kMaxPropertyListFileBytes) return kVQErrNamedBlock;
      xml.append(line.substr(kXMLLinePrefix.size()));
    }
  }
  return kVQErrNamedBlock;
}
