// What the printer information of the print dialog and of the device-mode
// libraries read of an open PPD: option choices and defaults, attribute
// values and display texts, each as text in the encoding it must have.
//
// Keywords, choices and attribute values must be ASCII and display texts
// UTF-8; a string that is not valid in its encoding reads as none, as does
// anything missing (including a null PPD). Paths named in PPD attributes are
// the original platform's and are mapped through the platform path table
// (mappedPPDPath), in this one place.
//
// These readers live in a library of their own (PrintmodelPPDReaders) that
// needs only the platform layer, so that both device-mode libraries can use
// them without linking the capability accessors.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/printing/cups_ppd.h"
#include "printmodel/number.h"

namespace printmodel {

// The text if it is valid ASCII (UTF-8); none for null or invalid text.
std::optional<std::string> asciiText(const char* text);
std::optional<std::string> utf8Text(const char* text);

// A path from a PPD attribute, mapped to this system's layout; none when it
// cannot be mapped.
std::optional<std::string> mappedPPDPath(const std::optional<std::string>& original);

// The PPD option of that keyword; null without one (or without a PPD).
ppd_option_t* findPPDOption(ppd_file_t* ppd, std::string_view keyword);
// The option's choice keywords in PPD order (those not ASCII left out); none
// when there are none.
StringList ppdChoiceKeywords(ppd_file_t* ppd, std::string_view keyword);
// The option's default choice keyword.
std::optional<std::string> ppdDefaultChoice(ppd_file_t* ppd, std::string_view keyword);
// The display text of one choice, and those of all choices in PPD order
// (texts that are not UTF-8 left out; none when none is left).
std::optional<std::string> ppdChoiceText(ppd_file_t* ppd, std::string_view keyword,
                                         std::string_view choice);
StringList ppdChoiceTexts(ppd_file_t* ppd, std::string_view keyword);
// The option's own display text.
std::optional<std::string> ppdOptionText(ppd_file_t* ppd, std::string_view keyword);
// The value of the first attribute of that keyword (an empty value is "").
std::optional<std::string> ppdAttributeValue(ppd_file_t* ppd, std::string_view keyword);

}  // namespace printmodel
