// What may go into a PPD line or a file name, for texts that come from the
// printer or from a PPD (media names, TOLM IDs, profile names, the model
// name of the ICC folder):
//
//  - libcups refuses a whole PPD with a line longer than 255 bytes, so every
//    line is measured in bytes and a display text is shortened at a
//    character boundary to fit (as the queue setup tool does);
//  - a quotation mark or a line end in a text would end the value and start
//    a PPD line of the text's choosing (cupsd runs the programs of
//    "*cupsFilter" lines), and a ":" would cut the text short: such texts are
//    refused, not cleaned;
//  - a short ID, profile name or folder name becomes a file or folder name:
//    one that could leave its folder is refused.
// Internal to the media update manager.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace servicekit::rules {

// libcups's longest PPD line, in bytes, without its line end.
inline constexpr std::size_t kMaxPPDLineBytes = 255;
// The printer's longest TOLM ID.
inline constexpr std::size_t kMaxTOLMIDBytes = 64;

// A TOLM ID that may stand in a quoted value: at most 64 bytes of printable
// ASCII other than the quotation mark.
bool isSafeTOLMID(std::string_view tolmID);
// A media or profile name that may stand as a choice text: UTF-8 without a
// control character (C0, DEL or C1), a quotation mark or a colon.
bool isSafeDisplayText(std::string_view text);
// A short ID that may name a media's files: [A-Za-z0-9._-], not starting
// with ".".
bool isSafeShortID(std::string_view shortID);
// A profile or folder name that is one path component: UTF-8, not empty,
// not "." or "..", without "/", control characters or quotation marks.
bool isSafePathComponent(std::string_view name);

// The line head + text + tail with the text shortened at a character
// boundary so that the line (without its line end) has at most 255 bytes;
// none when head and tail alone do not fit.
std::optional<std::string> fittedLine(std::string_view head, std::string_view text,
                                      std::string_view tail);
// Whether every line of text (without its line end) fits.
bool linesFit(std::string_view text);

}  // namespace servicekit::rules
