/*
 * Makes single profile lines for a PPD and takes profile file names apart. Each line maker formats
 * its own head and tail and hands them to one shared step, which checks the name first and then
 * fits the line to the permitted length. Either failure there comes back as a refusal without a
 * line. The extension test builds on the path splitting, so it also accepts a whole path.
 */
#include "icc_lines.h"

#include <cctype>

#include "ppd_line_rules.h"
#include "printercore/media_ids.h"
#include "text_search.h"

namespace servicekit::icc {

std::optional<std::int16_t> profileIndex(long position, long depth) {
  std::int16_t index = 0;
  // The ranges are tested before the casts, since position 65537 would otherwise wrap to 1 and
  // yield another profile's index.
  if (position < INT16_MIN || position > INT16_MAX || depth < INT16_MIN || depth > INT16_MAX)
    return std::nullopt;
  if (ZEPUtilsGetSupportICCProfileIndex(static_cast<std::int16_t>(position), &index,
                                        static_cast<std::int16_t>(depth)) != 0)
    return std::nullopt;
  return index;
}

bool isSafeProfileName(std::string_view name) {
  return rules::isSafeDisplayText(name) && rules::isSafePathComponent(name);
}

namespace {

BuiltLine fitted(std::string head, std::string_view name, std::string tail) {
  if (!isSafeProfileName(name)) return {std::nullopt, true};
  auto line = rules::fittedLine(head, name, tail);
  if (!line) return {std::nullopt, true};
  return {std::move(line), false};
}

}  // namespace

BuiltLine choiceLine(std::int16_t index, std::string_view name) {
  return fitted(text::format("%s %d/", kProfileChoiceKey, index), name, ": \"\"\n");
}

BuiltLine localizedChoiceLine(std::string_view code, std::int16_t index, std::string_view name) {
  return fitted(text::format("*%.*s.KLVQProfileID %d/", static_cast<int>(code.size()),
                             code.data(), index),
                name, ": \"\"\n");
}

// The shared step checks only the name, so the path is checked here: a control character or a
// quote would break the line or end its value early.
BuiltLine colourProfileLine(long depth, std::int16_t index, std::string_view name,
                            std::string_view path) {
  // The path stands in a quoted value, whole: it cannot be shortened.
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F || c == '"') return {std::nullopt, true};
  if (!text::isUTF8(path)) return {std::nullopt, true};
  return fitted(text::format("%s RGB%ld.%d./", kColourProfileKey, depth, index), name,
                ": \"" + std::string(path) + "\"\n");
}

// "a/b.icc/" gives "b.icc", "///" shrinks to "/", and an empty path stays empty.
std::string lastPathComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (path == "/") return "/";
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string extensionOf(std::string_view name) {
  const std::string last = lastPathComponent(name);
  const std::size_t dot = last.rfind('.');
  // A name like ".icc" has its only dot at 0 and therefore no extension, so it does not count as a
  // profile.
  if (dot == std::string::npos || dot == 0) return {};
  return last.substr(dot + 1);
}

bool isICCProfileName(std::string_view name) {
  std::string extension = extensionOf(name);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == "icc" || extension == "icm";
}

}  // namespace servicekit::icc
