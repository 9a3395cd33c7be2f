// The printer-state reason texts and ink marker names at the end of the PPD.
#include <cstdio>
#include <cstring>

#include "failure_report.h"
#include "platform/printing/cups_ppd.h"
#include "queuesetup/text_encoding.h"
#include "queuesetup/translations.h"
#include "statuskit/Statuskit.h"

namespace queuesetup {

namespace {

constexpr std::size_t kReasonLineCharacters = 254;
constexpr std::size_t kFurtherLineCharacters = 249;
constexpr std::size_t kMaxReasonTextBytes = 2047;
constexpr std::size_t kMaxMarkerNameCharacters = 40;
constexpr std::size_t kMaxMarkerTextCharacters = 80;
constexpr std::size_t kMaxMarkerBytes = 256;

bool isAsciiAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  if ((lead & 0xFC) == 0xF8) return 5;
  if ((lead & 0xFE) == 0xFC) return 6;
  return 1;
}

// The percent-encoded text, and where each of its units ends: a unit is one
// unescaped character, or all the escapes of one character.
struct EncodedText {
  std::string text;
  std::vector<std::size_t> unitEnds;
};

EncodedText encodeUnits(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  EncodedText encoded;
  encoded.text.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (isAsciiAlphanumeric(lead)) {
      encoded.text.push_back(static_cast<char>(lead));
      encoded.unitEnds.push_back(encoded.text.size());
      ++i;
      continue;
    }
    const std::size_t length = std::min(utf8Length(lead), text.size() - i);
    for (std::size_t k = 0; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      encoded.text.push_back('%');
      encoded.text.push_back(hex[byte >> 4]);
      encoded.text.push_back(hex[byte & 15]);
    }
    encoded.unitEnds.push_back(encoded.text.size());
    i += length;
  }
  return encoded;
}

std::string encode(std::string_view text) { return encodeUnits(text).text; }

std::optional<std::string> stringOf(const platform::Dictionary& entry, const char* key) {
  const platform::Value* value = entry.find(key);
  if (value == nullptr || !value->isString()) return std::nullopt;
  return *value->asString();
}

}  // namespace

std::string AutoSetupFoldReasonEntry(std::string_view prefix, std::string_view keyword,
                                     std::string_view text, const std::string* anchor,
                                     const std::string* bookID) {
  std::string out(prefix);
  out.append(keyword);
  out.append(": \"text:");
  // The length of the current line (after the prefix's line end).
  const std::size_t lineStart = out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1;
  std::size_t lineLength = out.size() - lineStart;
  bool folded = false;
  const EncodedText encoded = encodeUnits(text);
  std::size_t unitStart = 0;
  for (const std::size_t unitEnd : encoded.unitEnds) {
    const std::string_view unit(encoded.text.data() + unitStart, unitEnd - unitStart);
    unitStart = unitEnd;
    const std::size_t limit = folded ? 5 + kFurtherLineCharacters : kReasonLineCharacters;
    if (lineLength + unit.size() > limit) {
      out.append("\ntext:");
      lineLength = 5;
      folded = true;
    }
    out.append(unit);
    lineLength += unit.size();
  }
  if (anchor != nullptr && bookID != nullptr) {
    const std::string help = "help:anchor='" + encode(*anchor) + "'%20bookID=" + encode(*bookID);
    // A help line that would not fit the PPD's line limit is left out.
    if (help.size() + 1 <= kReasonLineCharacters) {
      out.append("\n");
      out.append(help);
      out.append("\"\n*End");
      return out;
    }
  }
  const std::size_t limit = folded ? 5 + kFurtherLineCharacters : kReasonLineCharacters;
  if (lineLength >= limit) {
    out.append("\ntext:\"\n*End");
  } else if (folded) {
    out.append("\"\n*End");
  } else {
    out.append("\"");
  }
  return out;
}

namespace {

// AutoSetupWriteReasonTexts: the texts of one language.
int writeReasonTexts(AutoSetupContext* context, statuskit::Statuskit& interpreter,
                     const char* code) {
  int status = kAutoSetupNoErr;
  const platform::Value reasons = interpreter.printerStateReasonSet();
  if (const platform::Array* list = reasons.asArray()) {
    const std::string prefix =
        code != nullptr ? "\n*" + std::string(firstCharacters(code, 40)) + ".cupsIPPReason "
                        : std::string("\n*cupsIPPReason ");
    for (const platform::Value& item : *list) {
      const platform::Dictionary* entry = item.asDictionary();
      if (entry == nullptr) continue;
      const auto keyword = stringOf(*entry, statuskit::kKelvoVQStateReason);
      const auto text = stringOf(*entry, statuskit::kKelvoVQReasonText);
      if (!keyword || !text) continue;
      if (context->generatedMode() && text->size() > kMaxReasonTextBytes) {
        AutoSetupNoteFailure(
            "IPPREASON_BYTE_OVER(MAX size=%d bytes): lang=%s, key=%s, size=%ld bytes",
            static_cast<int>(kMaxReasonTextBytes), code != nullptr ? code : "English",
            AutoSetupQuoted(*keyword).c_str(), static_cast<long>(text->size()));
        status = kAutoSetupFailed;
      }
      const auto anchor = stringOf(*entry, statuskit::kKelvoVQHelpAnchor);
      const auto bookID = stringOf(*entry, statuskit::kKelvoVQHelpBookID);
      context->output.append(AutoSetupFoldReasonEntry(prefix, *keyword, *text,
                                                      anchor && bookID ? &*anchor : nullptr,
                                                      anchor && bookID ? &*bookID : nullptr));
    }
  }
  const platform::Value markers = interpreter.inkMarkerNameSet();
  const platform::Array* list = markers.asArray();
  if (list == nullptr) return status;
  for (const platform::Value& item : *list) {
    const platform::Dictionary* entry = item.asDictionary();
    if (entry == nullptr) continue;
    const auto name = stringOf(*entry, statuskit::kKelvoVQMarkerName);
    const auto text = stringOf(*entry, statuskit::kKelvoVQMarkerNameText);
    if (!name || !text) continue;
    if (name->size() >= kMaxMarkerBytes || text->size() >= kMaxMarkerBytes ||
        characterCount(*name) > kMaxMarkerNameCharacters ||
        characterCount(*text) > kMaxMarkerTextCharacters)
      return kAutoSetupFailed;
    if (code != nullptr)
      context->output.print("\n*%s.cupsMarkerName %s/%s: \"\"", code, name->c_str(), text->c_str());
    else
      context->output.print("\n*cupsMarkerName %s/%s: \"\"", name->c_str(), text->c_str());
  }
  context->output.append("\n");
  return status;
}

}  // namespace

int AutoSetupWriteBackendMessages(AutoSetupContext* context) {
  context->output.print("\n%s\n\n", kBackendMessagesLine);
  statuskit::Statuskit* interpreter = AutoSetupStatusInterpreter(context);
  if (interpreter == nullptr) return kAutoSetupFailed;
  interpreter->loadLocalizableStrings("English");
  int status = writeReasonTexts(context, *interpreter, nullptr);
  interpreter->unloadLocalizableStrings();
  const int englishStatus = status;
  if (status == kAutoSetupNoErr || context->generatedMode()) {
    status = kAutoSetupNoErr;
    for (const AutoSetupLanguage& language : kAutoSetupLanguages) {
      interpreter->loadLocalizableStrings(language.localization);
      status = writeReasonTexts(context, *interpreter, language.code);
      interpreter->unloadLocalizableStrings();
      if (status != kAutoSetupNoErr) break;
    }
  }
  if (status == kAutoSetupNoErr && englishStatus != kAutoSetupNoErr) status = englishStatus;
  return status;
}

namespace {

// Where the line that begins with the reason block's marker starts, reading
// the PPD as libcups does: after a line's first colon (outside a comment
// line) every quotation mark opens or closes a value, and a line end inside
// a value continues the line. A marker inside a value is text of that value:
// copying from there would put the value's remaining lines into the new PPD
// as lines of their own, which libcups can no longer read.
std::optional<std::size_t> findBackendMessagesLine(std::string_view ppd) {
  const std::string_view marker = kBackendMessagesLine;
  std::size_t lineStart = 0;
  bool empty = true, comment = false, colon = false, quoted = false;
  for (std::size_t i = 0; i < ppd.size(); ++i) {
    const char c = ppd[i];
    if (c == '\r' || c == '\n') {
      if (empty || quoted) continue;  // a blank line, or a value going on
      if (ppd.substr(lineStart).starts_with(marker)) return lineStart;
      empty = true;
      continue;
    }
    if (empty) {
      empty = false;
      lineStart = i;
      comment = ppd.substr(i).starts_with("*%");
      colon = false;
    }
    if (c == ':' && !comment) colon = true;
    if (c == '"' && colon) quoted = !quoted;
  }
  if (!empty && !quoted && ppd.substr(lineStart).starts_with(marker)) return lineStart;
  return std::nullopt;
}

// The lines of text, ended by CR, LF or CR LF as cupsFileGets ends them.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace

int AutoSetupCopyBackendMessages(AutoSetupContext* context) {
  if (context->ppdPath == nullptr) return kAutoSetupNoErr;
  cups_file_t* file = cupsFileOpen(context->ppdPath, "r");
  if (file == nullptr) return kAutoSetupFailed;
  // Read whole (cupsFile also reads a compressed PPD): lines are found the
  // way libcups finds them.
  std::string old;
  char buffer[16384];
  ssize_t n;
  while ((n = cupsFileRead(file, buffer, sizeof buffer)) > 0)
    old.append(buffer, static_cast<std::size_t>(n));
  // cupsFileRead answers -1 at the end of the file as well as on a failure.
  const bool readToTheEnd = cupsFileEOF(file) != 0;
  cupsFileClose(file);
  if (!readToTheEnd) return kAutoSetupFailed;

  const std::optional<std::size_t> block = findBackendMessagesLine(old);
  if (!block) return AutoSetupWriteBackendMessages(context);
  // The marker line, then every following line of the old PPD unchanged
  // (they were read by libcups when the old PPD was opened, and the final
  // check measures them).
  const std::vector<std::string_view> lines = linesOf(std::string_view(old).substr(*block));
  context->output.print("\n%.*s\n", static_cast<int>(lines.front().size()), lines.front().data());
  std::string copied;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    copied.append(lines[i]);
    copied.append("\n");
  }
  // Its main-line texts (the marker names) are in the old PPD's encoding;
  // the new PPD's are written from UTF-8, as every other text.
  context->output.append(AutoSetupDecodeMainTexts(context->oldPPD, copied));
  return kAutoSetupNoErr;
}

}  // namespace queuesetup
