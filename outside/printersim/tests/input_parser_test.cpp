/*
 * Checks how InputParser cuts a byte stream into units: resets, zero runs, framed blocks, XML
 * documents, print data and bad input. Most expectations are short strings made by kinds(),
 * compared once for the stream fed whole and once for it fed byte by byte, so a unit cut at any
 * point must come out the same. The remaining tests look at what the units carry and at the limit
 * on how long an unfinished unit may wait.
 */
#include "input_parser.h"

#include <gtest/gtest.h>

namespace printersim {
namespace {

// The header holds NUL bytes, so its length of 7 is given; a plain literal would end at the first
// NUL.
const std::string kFramed = std::string("\x1b[K\x02\x00\x00\x1f", 7) +
                            "QKLSTART\nCONTROLMODE=COMMON\nSETSILENT=1\nQKLEND\n";
const std::string kDocument = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd><contents/></cmd>";

// Writes each unit as a letter, with a count where it has one, and a trailing space: 32 zeros give
// "Z32 ". For a framed block the count is its kept lines, not its bytes.
std::string kinds(const std::vector<Unit>& units) {
  std::string out;
  for (const auto& unit : units) {
    switch (unit.kind) {
      case UnitKind::ZeroRun:
        out += "Z" + std::to_string(unit.count);
        break;
      case UnitKind::Reset:
        out += "R";
        break;
      case UnitKind::Framed:
        out += "F" + std::to_string(unit.lines.size());
        break;
      case UnitKind::Xml:
        out += "X";
        break;
      case UnitKind::PrintData:
        out += "P" + std::to_string(unit.count);
        break;
      case UnitKind::Bad:
        out += "B" + std::to_string(unit.count);
        break;
    }
    out += ' ';
  }
  return out;
}

// The parser's answer for a stream fed whole, and fed one byte at a time
// (units cut anywhere must wait for their rest). Print data may come in
// several units when fed byte by byte, so those are merged before comparing.
std::string parseWholeAndByByte(const std::string& stream, bool inPrintJob, std::string* byByte) {
  InputParser whole;
  whole.setInPrintJob(inPrintJob);
  const std::string wholeKinds = kinds(whole.feed(stream));
  InputParser bytes;
  bytes.setInPrintJob(inPrintJob);
  std::vector<Unit> units;
  for (char c : stream) {
    for (auto& unit : bytes.feed(std::string(1, c))) {
      // Adjacent print data is summed, so "abc" arriving as three units of 1 still reads "P3 ".
      if (!units.empty() && unit.kind == UnitKind::PrintData &&
          units.back().kind == UnitKind::PrintData) {
        units.back().count += unit.count;
      } else if (!units.empty() && unit.kind == UnitKind::ZeroRun &&
                 units.back().kind == UnitKind::ZeroRun) {
        // Zero runs are summed in the same way, or 32 zeros fed singly could read as many short
        // runs instead of "Z32 ".
        units.back().count += unit.count;
      } else {
        units.push_back(std::move(unit));
      }
    }
  }
  *byByte = kinds(units);
  return wholeKinds;
}

TEST(InputParser, StreamsCutIntoUnits) {
  struct Case {
    const char* name;
    std::string stream;
    bool inPrintJob;
    const char* expected;
  };
  // The counts are bytes: the six header bytes become B6 and the XYZ after them P3. In a print job
  // the zeros and the escape join the data as P8, yet a document still ends it.
  const Case cases[] = {
      {"reset, framed block, document", "\x1b@" + kFramed + kDocument, false, "R F2 X "},
      {"zero run between documents", kDocument + std::string(32, '\0') + kDocument, false,
       "X Z32 X "},
      {"print data ends where a unit starts", "abc\x1b@def", false, "P3 R P3 "},
      {"document with trailing newline", kDocument + "\n\x1b@", false, "X R "},
      {"framed header without QKLSTART is bad", std::string("\x1b[K\x01\x00\x00", 6) + "XYZ", false,
       "B6 P3 "},
      {"other escapes are print data", "\x1b*r1A", false, "P5 "},
      {"in a print job zeros and escapes are data", std::string("\x00\x1b@data\x00", 8) + kDocument,
       true, "P8 X "},
  };
  for (const auto& c : cases) {
    std::string byByte;
    EXPECT_EQ(parseWholeAndByByte(c.stream, c.inPrintJob, &byByte), c.expected) << c.name;
    EXPECT_EQ(byByte, c.expected) << c.name << " (byte by byte)";
  }
}

TEST(InputParser, FramedLinesAndDocumentBytesAreKept) {
  InputParser parser;
  const auto units = parser.feed(kFramed + kDocument);
  ASSERT_EQ(units.size(), 2u);
  // The QKLSTART and QKLEND lines are left out of the unit's lines.
  EXPECT_EQ(units[0].lines, (std::vector<std::string>{"CONTROLMODE=COMMON", "SETSILENT=1"}));
  EXPECT_EQ(units[1].bytes, kDocument);
}

TEST(InputParser, UnfinishedUnitWaitsUntilItIsTooLarge) {
  InputParser parser;
  EXPECT_TRUE(parser.feed("<?xml version=\"1.0\"?><cmd>").empty());
  EXPECT_GT(parser.pending(), 0u);
  // The 26 bytes already held plus kMaxUnit more are sure to pass the limit, though the document
  // never closes.
  const auto units = parser.feed(std::string(InputParser::kMaxUnit, 'x'));
  ASSERT_FALSE(units.empty());
  EXPECT_EQ(units[0].kind, UnitKind::Bad);  // then resynchronised as print data
}

}  // namespace
}  // namespace printersim
