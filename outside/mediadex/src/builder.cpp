// The builder behind mdxtool: validating sources, stamping the header,
// packing a model folder and writing a PPD's media blocks.
#include "mediadex/builder.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>

#include "mediadex/files.h"
#include "platform/core/file_io.h"
#include "platform/core/plist.h"
#include "printercore/ppdx.h"

namespace mediadex {
namespace fs = std::filesystem;
using platform::Result;

namespace {

// The extension is lowercased so that comparisons accept any case: "A.MDX" gives ".mdx". The cast
// to unsigned char is needed because tolower is undefined for negative char values.
std::string extensionOf(const fs::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

Result<platform::Data> serialized(const platform::Value& value, platform::PlistFormat format) {
  return platform::serializePropertyList(value, format);
}

// One MDX or MDN source: validated, its name checked against its keyword,
// and written as XML without notes.
Result<BuiltFile> buildMediaFile(const fs::path& path) {
  auto bytes = platform::readFile(path, kMaxFileBytes);
  if (!bytes) return Result<BuiltFile>::failure(bytes.message());
  const bool isMdx = extensionOf(path) == ".mdx";
  std::string keyword;
  if (isMdx) {
    auto mdx = readMdx(bytes.value(), path.string());
    if (!mdx) return Result<BuiltFile>::failure(mdx.message());
    keyword = mdx->tolmID;
  } else {
    auto mdn = readMdn(bytes.value(), path.string());
    if (!mdn) return Result<BuiltFile>::failure(mdn.message());
    keyword = mdn->tolmID;
  }
  // Later steps find a media's file by the base name made from its keyword, so a file whose name
  // disagrees is refused here. fileBaseName gives nothing for a keyword it cannot turn into a
  // name, which is refused the same way.
  auto base = fileBaseName(keyword);
  if (!base || *base + path.extension().string() != path.filename().string())
    return Result<BuiltFile>::failure(path.string() + ": the file name is not made of its TOLMID " +
                                      keyword);
  auto value = platform::parsePropertyList(bytes.value(), path.string());
  if (!value) return Result<BuiltFile>::failure(value.message());
  auto out = serialized(withoutNotes(value.value()), platform::PlistFormat::Xml);
  if (!out) return Result<BuiltFile>::failure(out.message());
  return BuiltFile{path.filename().string(), std::move(out).value()};
}

}  // namespace

// Rebuilds the tree without any dictionary entry called "Note", at every depth and whatever that
// entry holds. The argument stays untouched. Array elements are cleaned but never dropped, so
// their positions hold.
platform::Value withoutNotes(const platform::Value& value) {
  if (const platform::Dictionary* d = value.asDictionary()) {
    platform::Dictionary out;
    for (const auto& [key, child] : *d) {
      if (key != "Note") out.set(key, withoutNotes(child));
    }
    return out;
  }
  if (const platform::Array* a = value.asArray()) {
    platform::Array out;
    for (const platform::Value& child : *a) out.push_back(withoutNotes(child));
    return out;
  }
  return value;
}

// Two lowercase digits per byte, high half first: the byte 0x3A becomes "3a". An MD5 digest has 16
// bytes, so the text has 32 characters, the length the public records reserve for a checksum.
std::string md5Hex(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

namespace {

// Stamps a header source with the checksums of the MDX bytes that mdxOf
// gives for a media's file base name.
Result<platform::Data> stampWith(
    std::span<const std::uint8_t> source, std::string_view sourceName,
    const std::function<Result<platform::Data>(const std::string&)>& mdxOf) {
  using Failure = Result<platform::Data>;
  auto value = platform::parsePropertyList(source, sourceName);
  if (!value) return Failure::failure(value.message());
  // The stamping edits this note-free copy in place: root, media and d below all point into it, so
  // it must outlive them and not be reassigned before it is serialized.
  platform::Value stamped = withoutNotes(value.value());
  platform::Dictionary* root = stamped.asDictionary();
  platform::Array* media = nullptr;
  if (root != nullptr) {
    if (platform::Value* list = root->find("Media")) media = list->asArray();
  }
  // A root that is no dictionary, a missing "Media" key and a "Media" that is no array all end
  // here with the same message.
  if (media == nullptr) return Failure::failure(std::string(sourceName) + ": no Media list");
  for (platform::Value& entry : *media) {
    platform::Dictionary* d = entry.asDictionary();
    // An entry that is no dictionary, or has no TOLMID, leaves base empty and fails the whole
    // stamping; no entry is skipped.
    const platform::Value* keyword = d != nullptr ? d->find("TOLMID") : nullptr;
    auto base = keyword != nullptr ? fileBaseName(keyword->stringValue()) : std::nullopt;
    if (!base)
      return Failure::failure(std::string(sourceName) + ": a media without a usable TOLMID");
    auto mdx = mdxOf(*base);
    if (!mdx) return Failure::failure(mdx.message());
    // Whatever checksum the source carried is replaced, so sources need not keep theirs up to
    // date.
    d->set("Checksum", md5Hex(mdx.value()));
  }
  auto bytes = serialized(stamped, platform::PlistFormat::Binary);
  if (!bytes) return Failure::failure(bytes.message());
  // The finished binary form is read back with the normal header reader, so a header that the
  // library itself would reject is never returned, even when the fault was already in the source.
  auto check = readPop(bytes.value(), sourceName);
  if (!check) return Failure::failure(check.message());
  return std::move(bytes).value();
}

}  // namespace

// Checksums are taken over the .mdx files exactly as they lie in mdxFolder, without removing notes
// or rewriting them. The folder must therefore already hold the final bytes; buildFolder instead
// stamps from its own rebuilt files.
Result<platform::Data> stampPop(std::span<const std::uint8_t> source, const fs::path& mdxFolder,
                                std::string_view sourceName) {
  return stampWith(source, sourceName, [&](const std::string& base) {
    return platform::readFile(mdxFolder / (base + ".mdx"), kMaxFileBytes);
  });
}

// Works in memory only: the media files are built first, since the header needs checksums of their
// rewritten bytes, and the header is appended last. The first failure abandons the whole build.
// Files with other extensions are ignored.
Result<std::vector<BuiltFile>> buildFolder(const fs::path& source) {
  using Failure = Result<std::vector<BuiltFile>>;
  std::vector<fs::path> mediaFiles;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(source, error)) {
    const std::string ext = extensionOf(entry.path());
    if (ext == ".mdx" || ext == ".mdn") mediaFiles.push_back(entry.path());
  }
  // When the folder cannot be opened the iterator starts at its end, so the loop above does
  // nothing and the error shows up only here.
  if (error) return Failure::failure(source.string() + ": " + error.message());
  // Directory order is unspecified; sorting makes the result's order, and which bad file is
  // reported first, the same on each run.
  std::sort(mediaFiles.begin(), mediaFiles.end());
  std::vector<BuiltFile> built;
  for (const fs::path& path : mediaFiles) {
    auto file = buildMediaFile(path);
    if (!file) return Failure::failure(file.message());
    built.push_back(std::move(file).value());
  }
  // The header's checksums are those of the installed MDX bytes.
  const fs::path popSource = source / kPopSourceName;
  auto popBytes = platform::readFile(popSource, kMaxFileBytes);
  if (!popBytes) return Failure::failure(popBytes.message());
  auto pop = stampWith(
      popBytes.value(), popSource.string(), [&](const std::string& base) -> Result<platform::Data> {
        // Looks among the files just built, not on disk: the source file may still contain notes
        // or be in another format, and its checksum would then not match what is installed. A
        // listed media without an .mdx stops the build, while an .mdx that the header doesn't list
        // is still included.
        for (const BuiltFile& file : built)
          if (file.name == base + ".mdx") return file.bytes;
        return Result<platform::Data>::failure(source.string() + ": the header lists " + base +
                                               " whose .mdx file is missing");
      });
  if (!pop) return Failure::failure(pop.message());
  built.push_back({kPopFileName, std::move(pop).value()});
  return built;
}

// Everything is built and checked before the output folder is created, so a bad source leaves the
// output untouched. Files are replaced one by one, the header last: a failed write may leave some
// new media files behind, but not a new header that refers to unwritten ones. Returns the names in
// the order written.
Result<std::vector<std::string>> packFolder(const fs::path& source, const fs::path& out) {
  using Failure = Result<std::vector<std::string>>;
  auto built = buildFolder(source);
  if (!built) return Failure::failure(built.message());
  if (auto made = platform::createDirectories(out); !made) return Failure::failure(made.message());
  std::vector<std::string> names;
  for (const BuiltFile& file : built.value()) {
    if (auto written = platform::writeFileAtomically(out / file.name, file.bytes, 0644); !written)
      return Failure::failure(written.message());
    names.push_back(file.name);
  }
  return names;
}

// The folder must be a packed one, since the header is read under its installed name. The header's
// block comes first, then one block per media line in template order.
Result<std::string> ppdWithMediaBlocks(std::string_view templateText, const fs::path& folder) {
  using Failure = Result<std::string>;
  // The line end belongs to the marker, so the marker must be followed directly by a line feed;
  // only its first occurrence counts.
  static constexpr std::string_view kMarker = "*%MediadexBlocks\n";
  const std::size_t at = templateText.find(kMarker);
  if (at == std::string_view::npos)
    return Failure::failure("the template has no line *%MediadexBlocks");
  auto block = [](const std::string& name, std::span<const std::uint8_t> bytes) -> Failure {
    // The encoder's text is released with free, hence the custom deleter; the string returned
    // below is a copy.
    std::unique_ptr<char, decltype(&std::free)> text(
        ppdxWriteData(name.c_str(), bytes.data(), bytes.size()), std::free);
    if (!text) return Failure::failure("cannot encode the block " + name);
    return std::string(text.get());
  };
  auto pop = platform::readFile(folder / kPopFileName, kMaxFileBytes);
  if (!pop) return Failure::failure(pop.message());
  auto popBlock = block(kPPDXPOPBaseName, pop.value());
  if (!popBlock) return popBlock;
  std::string blocks = popBlock.value();
  // The template's KLVQMediaTypeTOLM lines: *KLVQMediaTypeTOLM <id32>: "<keyword>"
  static constexpr std::string_view kLine = "*KLVQMediaTypeTOLM ";
  std::size_t pos = 0;
  // The whole template is searched, before and after the marker. On a last line without a line
  // feed, end is npos: substr then takes the rest, and the next find starts at npos and ends the
  // loop.
  while ((pos = templateText.find(kLine, pos)) != std::string_view::npos) {
    const std::size_t end = templateText.find('\n', pos);
    const std::string line(templateText.substr(pos, end - pos));
    pos = end;
    unsigned long id = 0;
    char keyword[80] = {};
    // The width 79 leaves room for the terminating zero in keyword's 80 bytes. Both the number and
    // the keyword must be read, otherwise the template is refused.
    if (std::sscanf(line.c_str(), "*KLVQMediaTypeTOLM %lu: \"%79[^\"]\"", &id, keyword) != 2)
      return Failure::failure("unreadable line: " + line);
    auto base = fileBaseName(keyword);
    if (!base) return Failure::failure("not a media keyword: " + line);
    auto mdx = platform::readFile(folder / (*base + ".mdx"), kMaxFileBytes);
    if (!mdx) return Failure::failure(mdx.message());
    char name[32];
    // The number is padded to ten digits, so id 42 gives a name ending in 0000000042, the form in
    // which the blocks are looked up when a PPD is opened.
    std::snprintf(name, sizeof name, "%s%010lu", kPPDXMediaBaseName, id);
    auto mdxBlock = block(name, mdx.value());
    if (!mdxBlock) return mdxBlock;
    blocks += mdxBlock.value();
  }
  // The blocks take the place of the marker line, which itself disappears; the rest of the
  // template is copied unchanged.
  std::string out(templateText.substr(0, at));
  out += blocks;
  out += templateText.substr(at + kMarker.size());
  return out;
}

// The extension alone picks the reader: .mdx, .mdn, and anything else is read as a header. Output
// is gathered in memory, so a file that fails to validate gives a message and no partial dump.
Result<std::string> dumpFile(const fs::path& path) {
  using Failure = Result<std::string>;
  auto bytes = platform::readFile(path, kMaxFileBytes);
  if (!bytes) return Failure::failure(bytes.message());
  std::ostringstream out;
  // The values 0 and 3 print as "[0, 3]", an empty list as "[]".
  auto list = [](const std::vector<std::int32_t>& values) {
    std::string s = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
      s += (i ? ", " : "") + std::to_string(values[i]);
    return s + "]";
  };
  const std::string ext = extensionOf(path);
  if (ext == ".mdx") {
    auto mdx = readMdx(bytes.value(), path.string());
    if (!mdx) return Failure::failure(mdx.message());
    out << "MDX " << mdx->tolmID << "\n  info flags " << mdx->infoFlags << ", category "
        << mdx->category << ", unsupported paper sizes " << list(mdx->unsupportedPaperSizes)
        << "\n  input bins " << list(mdx->inputBins.values) << " default "
        << mdx->inputBins.defaultValue << "\n";
    if (mdx->printArea)
      out << "  print area " << mdx->printArea->minWidth << ".." << mdx->printArea->maxWidth
          << " x " << mdx->printArea->minHeight << ".." << mdx->printArea->maxHeight << "\n";
    if (!mdx->colorModes) out << "  no colour modes\n";
    // Without colour modes the loop runs over an empty temporary. The same conditional copies the
    // entries otherwise, and the range-for keeps that copy alive while c refers into it.
    for (const ColorMode& c :
         mdx->colorModes ? mdx->colorModes->entries : std::vector<ColorMode>{}) {
      out << "  colour mode " << c.id << (c.borderless ? "" : " (no margin types)") << "\n";
      if (!c.borderless) continue;
      for (const Borderless& b : c.borderless->entries) {
        out << "    borderless " << b.id << (b.purposes ? "" : " (no purposes)") << "\n";
        if (!b.purposes) continue;
        for (const Purpose& p : b.purposes->entries) {
          out << "      purpose " << p.id << ", operation flags " << p.operationFlags
              << ", cartridges " << (p.cartridges ? list(p.cartridges->values) : "none")
              << ", hagaki modes " << list(p.hagakiModes) << "\n";
          // A purpose without qualities still has its own line above; only the quality lines are
          // left out.
          if (!p.qualities) continue;
          for (const Quality& q : p.qualities->entries)
            out << "        quality " << q.id
                << (q.id == p.qualities->defaultValue ? " (default)" : "") << ": map "
                << q.mapPosition << ", profile \"" << q.profile << "\", filter \"" << q.filterID
                << "\", item 1001 " << q.item1001 << ", resolutions " << list(q.resolutions)
                << ", clear coat " << list(q.clearCoatModes) << "\n";
        }
      }
    }
  } else if (ext == ".mdn") {
    auto mdn = readMdn(bytes.value(), path.string());
    if (!mdn) return Failure::failure(mdn.message());
    out << "MDN " << mdn->tolmID << "\n";
    for (const auto& [code, name] : mdn->names) out << "  " << code << " " << name << "\n";
    for (const auto& [code, name] : mdn->asciiNames)
      out << "  " << code << " (ASCII) " << name << "\n";
  } else {
    auto pop = readPop(bytes.value(), path.string());
    if (!pop) return Failure::failure(pop.message());
    out << "POP of model " << pop->modelID << ", modified " << pop->modified << ", media area "
        << (pop->mediaArea ? std::to_string(*pop->mediaArea) : "none") << "\n";
    // Positions are printed from 1, as in the media header record.
    for (std::size_t i = 0; i < pop->media.size(); ++i)
      out << "  " << i + 1 << " " << pop->media[i].tolmID << " " << pop->media[i].checksum << "\n";
  }
  return out.str();
}

}  // namespace mediadex
