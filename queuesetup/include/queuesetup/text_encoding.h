// The encodings of a PPD's texts.
//
// The tool holds every text in UTF-8. The PPD it writes declares
// "*LanguageEncoding: ISOLatin1", so the texts of its main lines (the part
// after "/" that names an option, a choice, a group or an attribute) are
// written in Latin-1: libcups reads option, choice and group texts as
// Latin-1 and hands them on in UTF-8, and a reader of any other text takes
// it in the encoding the file declares. A character Latin-1 lacks becomes
// "?", as libcups makes it. Translation lines ("*fr.Keyword name/text") are
// UTF-8 whatever the file declares, as CUPS reads them; values between
// quotation marks are bytes (paths among them) and stay as they are.
#pragma once

#include <string>
#include <string_view>

#include "platform/printing/cups_ppd.h"

namespace queuesetup {

std::string AutoSetupLatin1FromUTF8(std::string_view utf8);
std::string AutoSetupUTF8FromLatin1(std::string_view latin1);

// Whether a main keyword starts a translation line: "en." or the code of a
// language of the PPD and a dot.
bool AutoSetupIsTranslationKeyword(std::string_view keyword);

// The PPD text with every main-line text turned from UTF-8 into Latin-1.
std::string AutoSetupEncodeMainTexts(std::string ppd);
// Lines of an old PPD with their main-line texts in UTF-8, from the
// encoding that PPD declares.
std::string AutoSetupDecodeMainTexts(ppd_file_t* ppd, std::string_view lines);

// A text libcups hands on as the file holds it (an attribute's text), in
// UTF-8: from Latin-1 when the PPD declares ISOLatin1 or no encoding, as it
// is when it declares another.
std::string AutoSetupAttributeText(ppd_file_t* ppd, const char* text);

}  // namespace queuesetup
