// Making Mediadex files from readable sources (the mdxtool builder; tests use
// it for variants of the sample data).
//
// A model's source folder holds "pop-header.plist" (the header without
// checksums), and one "<name>.mdx" and "<name>.mdn" per media (XML property
// lists, "Note" keys allowed), where <name> is the media keyword after
// "custom-media-type-kelvo-". Packing validates every source and writes the
// installed form: MDX and MDN as XML without the notes, the header as a
// binary property list whose checksums are the MD5 of each media's MDX file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace mediadex {

inline constexpr const char* kPopSourceName = "pop-header.plist";
inline constexpr const char* kPopFileName = "pop-header.pop";

// The value without any "Note" key, at any depth.
platform::Value withoutNotes(const platform::Value& value);

// The 32 lower-case hex digits of the MD5 of bytes.
std::string md5Hex(std::span<const std::uint8_t> bytes);

// The binary header made from its XML source: notes dropped, each media's
// Checksum set from "<name>.mdx" in mdxFolder. Fails when the source or the
// result is not a valid header, or an MDX file is missing.
platform::Result<platform::Data> stampPop(std::span<const std::uint8_t> source,
                                          const std::filesystem::path& mdxFolder,
                                          std::string_view sourceName);

// One installed file made from its source (the header is stamped against the
// MDX files already made in the same output): its name and bytes.
struct BuiltFile {
  std::string name;
  platform::Data bytes;
};

// Every installed file of a source folder, MDX and MDN first (by name), the
// header last. Fails on the first invalid source, on a media file whose
// name is not its keyword's, or without a header source.
platform::Result<std::vector<BuiltFile>> buildFolder(const std::filesystem::path& source);

// Builds a source folder into out (created when missing); the names written.
platform::Result<std::vector<std::string>> packFolder(const std::filesystem::path& source,
                                                      const std::filesystem::path& out);

// A PPD made from a template: the line "*%MediadexBlocks" becomes the
// folder's header as the "KLVQPOP" data block and, for each
// KLVQMediaTypeTOLM line of the template, that media's MDX file as its
// "KLVQMDX%010u" block.
platform::Result<std::string> ppdWithMediaBlocks(std::string_view templateText,
                                                 const std::filesystem::path& folder);

// A readable listing of one file of any kind (for "mdxtool dump").
platform::Result<std::string> dumpFile(const std::filesystem::path& path);

}  // namespace mediadex
