// The media-type option group of a PPD as the queue setup tool writes it:
//
//   *OpenUI *KLVQMediaType/Media Type: PickOne
//   *DefaultKLVQMediaType: <32-bit media ID>
//   *KLVQMediaType <32-bit media ID>/<English name>: ""     (the choices)
//   *CloseUI: *KLVQMediaType
//
// and the localized names outside it ("*<code>.KLVQMediaType <ID>/<name>: """).
// Internal to the media update manager.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace servicekit::mediatype {

inline constexpr const char* kOpenUI = "*OpenUI *KLVQMediaType/Media Type: PickOne";
inline constexpr const char* kCloseUI = "*CloseUI: *KLVQMediaType";
inline constexpr const char* kDefaultKey = "*DefaultKLVQMediaType:";
inline constexpr const char* kChoiceKey = "*KLVQMediaType";

// Where the group's lines are: the OpenUI line, the default keyword, the end
// of the default line (the next "*" inside the group) and the CloseUI line.
struct Group {
  std::size_t openUI = 0;
  std::size_t defaultKey = 0;
  std::size_t defaultLineEnd = 0;
  std::size_t closeUI = 0;
};
// None when the OpenUI line, the CloseUI line after it or the default
// keyword between them is missing.
std::optional<Group> findGroup(std::string_view text);

// The start of the existing choices: the first "*" after the default
// keyword, when it stands before the CloseUI line and a "*KLVQMediaType"
// stands between it and the CloseUI line.
std::optional<std::size_t> findChoices(std::string_view text, const Group& group);

// A choice line, or a localized line for a language code; none when the
// name is refused (a control character, quotation mark or colon) or the line
// cannot be made to fit.
std::optional<std::string> choiceLine(std::uint32_t mediaID32, std::string_view name);
std::optional<std::string> localizedLine(std::string_view code, std::uint32_t mediaID32,
                                         std::string_view name);

}  // namespace servicekit::mediatype
