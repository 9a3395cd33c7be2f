// The simulated printer's one input parser, shared by every kind of link.
//
// The byte stream is cut into units: a run of zero bytes, the reset command
// (ESC @), a framed text block (ESC [ K, a little-endian length and that many
// bytes, then "QKLSTART\n" ... "QKLEND\n"), an XML command document
// ("<?xml" ... "</cmd>") and print data. Print data runs up to the next byte
// that starts another unit; inside a print job (between a StartJob of
// service "print" and the next document) only "<?xml" ends it, so zero bytes
// and escapes in the job's data stay print data. A unit cut off at the end of
// the bytes fed so far waits for the rest; a unit that cannot be one is
// reported as bad and the parser goes on one byte further.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printersim {

enum class UnitKind { ZeroRun, Reset, Framed, Xml, PrintData, Bad };

struct Unit {
  UnitKind kind = UnitKind::Bad;
  std::string bytes;               // the document, the print data or the bad bytes
  std::vector<std::string> lines;  // the lines of a framed block
  std::size_t count = 0;           // bytes in the unit
};

class InputParser {
 public:
  // A framed block or a document larger than this is bad.
  static constexpr std::size_t kMaxUnit = 1024 * 1024;

  // Adds bytes; next() then hands out the units one at a time, so that the
  // caller can switch the print-job mode between two units.
  void append(std::string_view bytes) { held_.append(bytes); }
  std::optional<Unit> next();
  // append + every unit at once (for callers that never switch modes).
  std::vector<Unit> feed(std::string_view bytes);
  void setInPrintJob(bool inJob) { inPrintJob_ = inJob; }
  bool inPrintJob() const { return inPrintJob_; }
  // Bytes held for an incomplete unit.
  std::size_t pending() const { return held_.size(); }
  void clear() {
    held_.clear();
    afterDocument_ = false;
  }

 private:
  enum class Start { Yes, No, NeedMore };
  Start unitStartsAt(std::size_t at) const;
  // Parses one unit at the start of held_; nothing when more bytes are needed.
  std::optional<Unit> parseOne();

  std::string held_;
  bool inPrintJob_ = false;
  bool afterDocument_ = false;
};

}  // namespace printersim
