/*
 * Looks up the text between a key and the next colon by reading the PPD forward from the last hit,
 * then from the start up to that hit. position_ counts the lines already read and must agree with
 * the file's read position between calls, so each way out of a completed search restores that
 * agreement.
 */
#include "ppd_line_search.h"

#include <algorithm>
#include <cstring>

#include "queuesetup/translations.h"

namespace queuesetup {

namespace {

constexpr std::size_t kPPDLineRead = 256;  // lines of at most 255 characters

bool isBackendMessagesLine(const char* line) {
  return std::strncmp(line, kBackendMessagesLine, std::strlen(kBackendMessagesLine)) == 0;
}

std::optional<std::string> match(const char* line, const std::string& key) {
  const char* hit = std::strstr(line, key.c_str());
  if (hit == nullptr) return std::nullopt;
  const char* text = hit + key.size();
  const char* colon = std::strchr(text, ':');
  // A key with no colon after it on the line is no match, and the search goes on.
  if (colon == nullptr) return std::nullopt;
  return std::string(text, static_cast<std::size_t>(colon - text));
}

}  // namespace

AutoSetupPPDLineSearch::AutoSetupPPDLineSearch(const char* path)
    : file_(path != nullptr ? cupsFileOpen(path, "r") : nullptr) {}

AutoSetupPPDLineSearch::~AutoSetupPPDLineSearch() {
  if (file_ != nullptr) cupsFileClose(file_);
}

std::optional<std::string> AutoSetupPPDLineSearch::find(const std::string& key) {
  if (file_ == nullptr) return std::nullopt;
  char line[kPPDLineRead];
  std::size_t count = position_;
  while (cupsFileGets(file_, line, sizeof line) != nullptr) {
    ++count;
    if (isBackendMessagesLine(line)) break;
    if (auto text = match(line, key)) {
      position_ = count;
      return text;
    }
  }
  // position_ is set only on lines before the marker, so this second pass needs no marker test.
  cupsFileRewind(file_);
  std::size_t read = 0;
  while (read < position_ && cupsFileGets(file_, line, sizeof line) != nullptr) {
    ++read;
    if (auto text = match(line, key)) {
      position_ = read;
      return text;
    }
  }
  // Back to where the next forward search starts.
  cupsFileRewind(file_);
  // Rereads position_ lines, since the passes above moved the file away from the saved position.
  for (std::size_t i = 0; i < position_ && cupsFileGets(file_, line, sizeof line) != nullptr; ++i) {
  }
  return std::nullopt;
}

bool AutoSetupIsReadableTranslation(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < ' ' && c != '\t'; });
}

}  // namespace queuesetup
