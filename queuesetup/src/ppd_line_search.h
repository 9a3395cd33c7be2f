// A PPD file searched line by line as text (AutoSetupFindPPDLine).
//
// libcups keeps no translation line of a language other than the reader's
// own, so the translations of an old or a queue PPD are looked up in its
// file: the text after a key such as "fr.KLVQMediaType 0/" up to the next
// ":". The search stops at the reason block's marker line and keeps its
// line position across calls: each search resumes after its previous hit
// and wraps around once, so keys asked in file order cost one pass.
#pragma once

#include <cups/file.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace queuesetup {

class AutoSetupPPDLineSearch {
 public:
  explicit AutoSetupPPDLineSearch(const char* path);
  ~AutoSetupPPDLineSearch();
  AutoSetupPPDLineSearch(const AutoSetupPPDLineSearch&) = delete;
  AutoSetupPPDLineSearch& operator=(const AutoSetupPPDLineSearch&) = delete;
  bool isOpen() const { return file_ != nullptr; }

  // The text after the key up to the next ":" of the first line (from the
  // position on, then from the start) that holds the key.
  std::optional<std::string> find(const std::string& key);

 private:
  cups_file_t* file_;
  std::size_t position_ = 0;
};

// Whether libcups reads text as the translation of a line: it refuses any
// control character but the tab.
bool AutoSetupIsReadableTranslation(std::string_view text);

}  // namespace queuesetup
