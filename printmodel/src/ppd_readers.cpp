// Readers of an open PPD shared by the printer information classes.
#include "printmodel/ppd_readers.h"

#include <cstring>
#include <span>

#include "platform/core/paths.h"
#include "platform/core/text_encoding.h"

namespace printmodel {

namespace {

// A null pointer and bytes that do not decode both give no value, so callers cannot tell the two
// apart.
std::optional<std::string> decoded(const char* text, platform::TextEncoding encoding) {
  if (text == nullptr) return std::nullopt;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  // The length comes from strlen, so the text must end in a zero byte, which is not decoded with
  // it.
  auto result = platform::decodeText(std::span(bytes, std::strlen(text)), encoding);
  if (!result.ok()) return std::nullopt;
  return std::move(result).value();
}

}  // namespace

// Serves the keywords and attribute values, which the code compares and converts; texts for
// display go through utf8Text.
std::optional<std::string> asciiText(const char* text) {
  return decoded(text, platform::TextEncoding::Ascii);
}

std::optional<std::string> utf8Text(const char* text) {
  return decoded(text, platform::TextEncoding::Utf8);
}

// A missing path and one that resolves to nothing both give no value, so a returned path is not
// empty.
std::optional<std::string> mappedPPDPath(const std::optional<std::string>& original) {
  if (!original) return std::nullopt;
  const std::filesystem::path mapped = platform::resolvePath(*original);
  if (mapped.empty()) return std::nullopt;
  return mapped.string();
}

// The result points into the open PPD and is valid just as long as that file stays open. A null
// PPD counts as a missing option, which spares the readers below their own test.
ppd_option_t* findPPDOption(ppd_file_t* ppd, std::string_view keyword) {
  if (ppd == nullptr) return nullptr;
  // A string_view need not end in a zero byte, so it is copied; the temporary lives until the call
  // returns.
  return platform::ppd::findOption(ppd, std::string(keyword).c_str());
}

// A choice that does not decode is left out, so an index in this list need not be the index in the
// PPD. A list that is returned has at least one entry.
StringList ppdChoiceKeywords(ppd_file_t* ppd, std::string_view keyword) {
  ppd_option_t* option = findPPDOption(ppd, keyword);
  if (option == nullptr) return std::nullopt;
  std::vector<std::string> keywords;
  for (int i = 0; i < option->num_choices; ++i) {
    if (auto choice = asciiText(option->choices[i].choice)) keywords.push_back(std::move(*choice));
  }
  if (keywords.empty()) return std::nullopt;
  return keywords;
}

std::optional<std::string> ppdDefaultChoice(ppd_file_t* ppd, std::string_view keyword) {
  ppd_option_t* option = findPPDOption(ppd, keyword);
  if (option == nullptr) return std::nullopt;
  return asciiText(option->defchoice);
}

// The choice is found by its keyword, and its display text is returned.
std::optional<std::string> ppdChoiceText(ppd_file_t* ppd, std::string_view keyword,
                                         std::string_view choice) {
  ppd_option_t* option = findPPDOption(ppd, keyword);
  if (option == nullptr) return std::nullopt;
  ppd_choice_t* found = platform::ppd::findChoice(option, std::string(choice).c_str());
  if (found == nullptr) return std::nullopt;
  return utf8Text(found->text);
}

StringList ppdChoiceTexts(ppd_file_t* ppd, std::string_view keyword) {
  ppd_option_t* option = findPPDOption(ppd, keyword);
  if (option == nullptr) return std::nullopt;
  std::vector<std::string> texts;
  for (int i = 0; i < option->num_choices; ++i) {
    // A skipped text moves the later ones forward. ZEPCupsPrintInfo2::profileIDWithName counts
    // positions in this list, so it depends on the texts being readable.
    if (auto text = utf8Text(option->choices[i].text)) texts.push_back(std::move(*text));
  }
  if (texts.empty()) return std::nullopt;
  return texts;
}

std::optional<std::string> ppdOptionText(ppd_file_t* ppd, std::string_view keyword) {
  ppd_option_t* option = findPPDOption(ppd, keyword);
  if (option == nullptr) return std::nullopt;
  return utf8Text(option->text);
}

std::optional<std::string> ppdAttributeValue(ppd_file_t* ppd, std::string_view keyword) {
  if (ppd == nullptr) return std::nullopt;
  ppd_attr_t* attr = platform::ppd::findAttr(ppd, std::string(keyword).c_str(), nullptr);
  if (attr == nullptr) return std::nullopt;
  // An attribute that is present without a value is read as an empty text and so stays distinct
  // from a missing attribute.
  return asciiText(attr->value != nullptr ? attr->value : "");
}

}  // namespace printmodel
