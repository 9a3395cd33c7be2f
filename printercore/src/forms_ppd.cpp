// The forms list of a queue's PPD: reading the KLVQFORM attributes and writing
// the update lines that set them.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "printercore/folder.h"
#include "printercore/forms.h"
#include "printercore/ppd.h"
#include "printercore/status.h"
#include "printercore/utils.h"
#include "text.h"

namespace printercore {

namespace {

using platform::Dictionary;
using platform::Value;

// Carries the forms list between a dictionary and numbered PPD attributes such as KLVQFORM-1_FLAG.
// For reading, readForm is called for forms 1, 2, 3 and so on until one has no set FLAG. For
// writing, formatFormListLines numbers the forms, LineWriter packs their assignments into "PPD:"
// lines, and ZEPUpdatePPDFormListWithPlist sends these to standard error, where CUPS picks up such
// lines from a running filter or backend. Both directions must agree on the field names, the date
// pattern and the way names are split.
constexpr const char* kFormPrefix = "KLVQFORM";
constexpr const char* kLastNamePiece = "+";
// Used for both strptime and strftime, so a date that is written can be read back.
constexpr const char* kDatePattern = "%Y/%m/%d %H:%M:%S";

std::string fieldKeyword(int form, std::string_view field) {
  // The prefix, a hyphen, an int of up to 11 characters, the underscore and the zero take 22 bytes
  // at most. Form 3 with "PAGESIZE" gives "KLVQFORM-3_PAGESIZE".
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%s-%d_", kFormPrefix, form);
  return std::string(prefix) + std::string(field);
}

const char* attributeText(ppd_file_t* ppd, const std::string& keyword) {
  const char* value = nullptr;
  return VQUtilsGetCharPtrValueSettingsWithPPD(ppd, keyword.c_str(), &value) ? value : nullptr;
}

// Accepts null so that the result of attributeText can be passed straight in; a missing attribute
// and a bad encoding both give none.
std::optional<std::string> decoded(const char* text) {
  std::string plain;
  if (text == nullptr || ZEPUtilsRemovingPercentEncoding(text, &plain) != kPCNoErr)
    return std::nullopt;
  return plain;
}

std::optional<platform::Date> parseLocalDate(const std::string& text) {
  std::tm parts{};
  const char* end = ::strptime(text.c_str(), kDatePattern, &parts);
  // strptime stops at the first character it does not use, so text left over after the seconds
  // makes the date invalid.
  if (end == nullptr || *end != '\0') return std::nullopt;
  // -1 lets mktime work out whether daylight saving time applies; the 0 from the initialisation
  // would claim standard time and could shift summer dates by an hour.
  parts.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&parts);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return platform::Date::fromUnixTime(static_cast<double>(seconds));
}

std::optional<std::string> formatLocalDate(const platform::Date& date) {
  const double unix = std::floor(date.unixTime());
  // Tested before the cast, because converting a double that is not finite or does not fit time_t
  // is undefined.
  if (!std::isfinite(unix) || unix < 0 || unix > 253402300799.0) return std::nullopt;  // 9999-12-31
  const auto seconds = static_cast<std::time_t>(unix);
  std::tm parts{};
  if (::localtime_r(&seconds, &parts) == nullptr) return std::nullopt;
  char text[32];
  if (std::strftime(text, sizeof text, kDatePattern, &parts) == 0) return std::nullopt;
  return std::string(text);
}

// None means the end of the list, not an error. Apart from FLAG each field is optional and is left
// out of the dictionary when missing. fileName is set only when a form is returned.
std::optional<Dictionary> readForm(ppd_file_t* ppd, int n, std::string* fileName) {
  const char* flag = attributeText(ppd, fieldKeyword(n, "FLAG"));
  if (flag == nullptr || parseLeadingLong(flag) == 0) return std::nullopt;
  Dictionary form;
  if (auto date = decoded(attributeText(ppd, fieldKeyword(n, "DATE")))) {
    if (auto parsed = parseLocalDate(*date)) form.set("DateModified", Value(*parsed));
  }
  std::string encodedName;
  for (int k = 1;; ++k) {
    const char* piece = attributeText(ppd, fieldKeyword(n, "USERNAME-" + std::to_string(k)));
    if (piece == nullptr || std::string_view(piece) == kLastNamePiece) break;
    // Joined first and decoded afterwards, because a cut between pieces can fall inside a percent
    // sequence.
    encodedName += piece;
  }
  if (!encodedName.empty()) {
    if (auto name = decoded(encodedName.c_str())) form.set("FormName", Value(*name));
  }
  if (const char* pages = attributeText(ppd, fieldKeyword(n, "TOTALPAGE"))) {
    form.set("Pages", Value(static_cast<std::int32_t>(parseLeadingLong(pages))));
  }
  if (const char* size = attributeText(ppd, fieldKeyword(n, "PAGESIZE"))) {
    form.set("PaperSize", Value(static_cast<std::int32_t>(parseLeadingLong(size))));
  }
  if (const char* borderless = attributeText(ppd, fieldKeyword(n, "BORDERLESS"))) {
    const bool on = std::string_view(borderless) == "1";
    form.set("Borderless", Value(on));
    const char* extension = attributeText(ppd, fieldKeyword(n, "EXTENTION"));
    // The extension is taken over only for a borderless form, in step with the writer, which
    // leaves it out for others.
    if (on && extension != nullptr) {
      form.set("AmountOfExtension", Value(static_cast<std::int32_t>(parseLeadingLong(extension))));
    }
  }
  const char* name = attributeText(ppd, fieldKeyword(n, "FILENAME"));
  *fileName = name != nullptr ? name : "";
  return form;
}

// Collects assignments into lines of at most kQKFormLineLength characters.
class LineWriter {
 public:
  void add(const std::string& keyword, std::string_view value) {
    auto line = formatPPDUpdateLine(keyword, value);
    if (!line) return;  // refused values are left out
    // "PPD: keyword=value\n" -> "keyword=value"
    const std::string assignment = line->substr(5, line->size() - 6);
    // A current_ longer than the prefix holds at least one assignment. The 1 counts the space
    // between two assignments, which are never split across lines.
    if (current_.size() > kPrefix.size() &&
        current_.size() + 1 + assignment.size() > kQKFormLineLength) {
      flush();
    }
    if (current_.size() > kPrefix.size()) current_ += ' ';
    current_ += assignment;
  }
  // With nothing collected it writes no line, so an extra flush does no harm.
  void flush() {
    if (current_.size() > kPrefix.size()) out_ += current_ + '\n';
    current_ = std::string(kPrefix);
  }
  // Holds flushed lines only; call flush first or the last assignments are missing.
  std::string& text() { return out_; }

 private:
  static constexpr std::string_view kPrefix = "PPD: ";
  std::string current_{kPrefix};
  std::string out_;
};

// -1 marks a value that is present but not a number.
std::string number(const Value& value) {
  return std::to_string(value.isNumber() ? value.intValue() : -1);
}

}  // namespace

bool isPlainFormFileName(std::string_view fileName) {
  // A quotation mark could not be written on a "PPD:" line.
  return fileName.size() <= 255 && isSafePathComponent(fileName) &&
         fileName.find('"') == std::string_view::npos;
}

// A bad entry or a missing field sets the status but does not stop the work, so the lines for the
// remaining forms are still made and have to be used along with the status.
FormListLines formatFormListLines(const Dictionary& forms) {
  FormListLines result;
  LineWriter writer;
  int n = 0;
  for (const auto& [fileName, value] : forms) {
    if (!isPlainFormFileName(fileName) || !value.isDictionary()) {
      if (result.status == kPCNoErr) result.status = kVQErrFieldMissing;
      continue;
    }
    const Dictionary& form = *value.asDictionary();
    // Counted only for accepted entries. A gap in the numbers would end the list for the reader,
    // which stops at the first form without a FLAG.
    ++n;
    writer.add(fieldKeyword(n, "FLAG"), "1");
    if (const Value* date = form.find("DateModified")) {
      const auto text = date->isDate() ? formatLocalDate(*date->asDate()) : std::nullopt;
      std::string encoded;
      if (text && ZEPUtilsAddingPercentEncoding(*text, &encoded) == kPCNoErr) {
        writer.add(fieldKeyword(n, "DATE"), encoded);
      } else {
        result.status = kVQErrUnknownModel;  // the date could not be written
      }
    } else if (result.status == kPCNoErr) {
      result.status = kVQErrFieldMissing;
    }
    writer.add(fieldKeyword(n, "FILENAME"), fileName);
    const Value* name = form.find("FormName");
    if (name != nullptr && name->isString()) {
      std::string encoded;
      ZEPUtilsAddingPercentEncoding(*name->asString(), &encoded);
      int k = 0;
      std::string_view rest = encoded;
      // Pieces of 222 bytes while more than 222 remain; the last holds the rest.
      do {
        // An encoded name of 500 bytes gives pieces of 222, 222 and 56, and the closing "+" goes
        // into USERNAME-4. The loop tests at the end, so an empty name still passes through once.
        const std::size_t take = std::min(rest.size(), kQKFormNamePieceBytes);
        writer.add(fieldKeyword(n, "USERNAME-" + std::to_string(++k)), rest.substr(0, take));
        rest.remove_prefix(take);
      } while (!rest.empty());
      writer.add(fieldKeyword(n, "USERNAME-" + std::to_string(++k)), kLastNamePiece);
    }
    const Value* pages = form.find("Pages");
    if (pages != nullptr) writer.add(fieldKeyword(n, "TOTALPAGE"), number(*pages));
    const Value* paperSize = form.find("PaperSize");
    if (paperSize != nullptr) writer.add(fieldKeyword(n, "PAGESIZE"), number(*paperSize));
    const Value* borderless = form.find("Borderless");
    const bool isBorderless = borderless != nullptr && borderless->boolValue();
    if (borderless != nullptr) writer.add(fieldKeyword(n, "BORDERLESS"), isBorderless ? "1" : "0");
    if (isBorderless) {
      const Value* extension = form.find("AmountOfExtension");
      writer.add(fieldKeyword(n, "EXTENTION"), extension != nullptr ? number(*extension) : "-1");
    }
    const bool complete =
        name != nullptr && pages != nullptr && paperSize != nullptr && isBorderless;
    if (!complete && result.status == kPCNoErr) result.status = kVQErrFieldMissing;
    // Starts each form on a new line.
    writer.flush();
  }
  // Closes the list: after two forms KLVQFORM-3_FLAG becomes 0, so forms left in the PPD from a
  // longer list are not read. An empty dictionary sets the flag of form 1 to 0.
  writer.add(fieldKeyword(n + 1, "FLAG"), "0");
  writer.flush();
  result.lines = std::move(writer.text());
  return result;
}

}  // namespace printercore

std::optional<platform::Dictionary> ZEPUtilCreateFormDictionaryWithPPDForCUPS(ppd_file_t* ppd) {
  if (ppd == nullptr) return std::nullopt;
  platform::Dictionary forms;
  // Not a CUPS PPD means an empty list, while a null pointer gives none.
  if (!VQUtilsIsCUPSPPD(ppd)) return forms;
  for (int n = 1; n <= kQKMaxPPDForms; ++n) {
    std::string fileName;
    auto form = printercore::readForm(ppd, n, &fileName);
    if (!form) break;
    // A form with an unusable file name is passed over and the reading goes on, unlike a missing
    // FLAG, which ends it.
    if (!printercore::isPlainFormFileName(fileName) || !printercore::isUTF8(fileName)) continue;
    forms.set(fileName, platform::Value(std::move(*form)));
  }
  return forms;
}

int ZEPUpdatePPDFormListWithPlist(std::int16_t modelID) {
  const auto forms = ZEPUtilCreateFormDictionary(modelID);
  // Without a readable forms file nothing is written, not even the closing FLAG, so the list in
  // the PPD stays as it was.
  if (!forms) return kPCNoErr;
  const printercore::FormListLines list = printercore::formatFormListLines(*forms);
  // The lines go out before the status is returned, so an error from the formatting does not mean
  // that nothing was sent.
  if (!printercore::writeToStandardError(list.lines)) return kVQErrNotWritten;
  return list.status;
}
