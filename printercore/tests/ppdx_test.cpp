// Data blocks in PPDs: what the writer produces decodes, piece by piece, with
// a decoder of its own; it reads back byte for byte; corrupt blocks read as
// absent. Account-ID lists: a user reaches only the entry of that exact name.
#include "printercore/ppdx.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "printercore/cstring.h"
#include "printercore/status.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Seeding the engine explicitly gives the same bytes on every run, so a failing case can be
// repeated. Each byte is the low eight bits of one 32-bit draw.
Bytes randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  Bytes bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

Bytes textBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Base64 written for this test, independent of the library's: each piece is
// decoded on its own, with a missing final "=" restored.
Bytes decodeBase64(std::string text) {
  // The position of a character here is its six-bit value: 'A' is 0, 'a' is 26 and '/' is 63.
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  while (text.size() % 4 != 0) text += '=';
  Bytes out;
  // Four characters make one 24-bit group, the first of them highest. "YWJj" has the values 24,
  // 22, 9 and 35, which join to 0x616263, the bytes of "abc".
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t group = 0;
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // A pad adds six zero bits, so the group keeps its 24 bits and the shifts below stay right.
      // One pad leaves two bytes of output, two pads leave one.
      if (c == '=') {
        ++padding;
        group <<= 6;
        continue;
      }
      const auto at = alphabet.find(c);
      // A character outside the alphabet fails the test but does not stop the decoding; an ASSERT
      // is not possible in a function that returns a value.
      EXPECT_NE(at, std::string::npos) << "not base64: " << c;
      group = (group << 6) | static_cast<std::uint32_t>(at);
    }
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
    if (padding < 1) out.push_back(static_cast<std::uint8_t>(group));
  }
  return out;
}

// The two vectors grow together, so keywords[n] and pieces[n] come from the same line. Keywords
// are kept without the leading '*', pieces without their quotes.
struct PieceRun {
  std::vector<std::string> keywords;
  std::vector<std::string> pieces;
};

// Splits the PPD text form into keywords and piece values.
PieceRun parseRun(const std::string& text) {
  PieceRun run;
  std::size_t at = 0;
  while (at < text.size()) {
    // Each line has to end in a newline, since the next one is taken to start right behind it.
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    // In *KLVQPOP00: "abc" the colon is at 10 and the line is 17 long. The keyword is the 9
    // characters from 1, the piece the 17 - 10 - 4 = 3 characters from 13.
    const std::size_t colon = line.find(": \"");
    EXPECT_EQ(line.front(), '*');
    EXPECT_EQ(line.back(), '"');
    run.keywords.push_back(line.substr(1, colon - 1));
    run.pieces.push_back(line.substr(colon + 3, line.size() - colon - 4));
  }
  return run;
}

// The buffer is one byte larger than expected, so a stream that holds too much gives a longer or
// failed result and not one cut to the right size. zlib stores the real length in size, and the
// resize trims to it.
Bytes inflateAll(const Bytes& compressed, std::size_t expectedSize) {
  Bytes out(expectedSize + 1);
  uLongf size = out.size();
  EXPECT_EQ(uncompress(out.data(), &size, compressed.data(), compressed.size()), Z_OK);
  out.resize(size);
  return out;
}

// compressBound gives room for the worst case, so the call cannot run out of space. size goes in
// as the capacity and comes back as the length of the stream.
std::size_t compressedSize(const Bytes& data) {
  Bytes out(compressBound(data.size()));
  uLongf size = out.size();
  compress2(out.data(), &size, data.data(), data.size(), 9);
  return size;
}

// Random data whose level-9 stream is exactly one piece long.
Bytes dataOfOneFullPiece() {
  // With a fixed seed each candidate is the previous one plus a byte, so the stream grows in small
  // steps towards the wanted length. If no size hits it, the failure is recorded and empty data
  // returned, which then misses the expected line count as well.
  for (std::size_t n = 100; n < 200; ++n) {
    Bytes data = randomBytes(n, 7);
    if (compressedSize(data) == kPPDXPieceBytes) return data;
  }
  ADD_FAILURE() << "no data compresses to exactly one piece";
  return {};
}

class DataBlocks : public ::testing::Test {
 protected:
  // Opens a PPD holding text among its main keywords.
  platform::ppd::File ppdWith(const std::string& text) {
    return printercoretest::openPPDText(root_.path(), "block.ppd",
                                        printercoretest::minimalPPD(text));
  }

  suitetest::TempRoot root_;
};

TEST_F(DataBlocks, WrittenRunsDecodePieceByPieceAndReadBackByteForByte) {
  // Text that repeats this much shrinks strongly, so the reader has to produce far more bytes than
  // the pieces hold.
  std::string repetitive;
  while (repetitive.size() < 200000)
    repetitive += "<key>MediaName</key><string>Plain paper</string>\n";
  struct Case {
    const char* what;
    Bytes data;
    std::size_t lines;  // 0: not checked
  };
  // The line counts include the empty piece that closes a run. Empty data is that piece alone,
  // "abc" has one data piece before it, and a stream that ends exactly on a piece boundary takes
  // one line more than that.
  const Case cases[] = {
      {"empty", {}, 1},
      {"a few bytes, larger compressed", textBytes("abc"), 2},
      {"a stream of exactly one piece", dataOfOneFullPiece(), 3},
      {"incompressible, several pieces", randomBytes(5000, 1), 0},
      {"large and repetitive", textBytes(repetitive), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const printercore::OwnedCString text(ppdxWriteData("KLVQPOP", c.data.data(), c.data.size()));
    ASSERT_TRUE(text);
    const PieceRun run = parseRun(text.get());
    if (c.lines != 0) {
      EXPECT_EQ(run.pieces.size(), c.lines);
    }
    ASSERT_FALSE(run.pieces.empty());
    EXPECT_EQ(run.pieces.back(), "");

    Bytes compressed;
    for (std::size_t n = 0; n < run.pieces.size(); ++n) {
      char expected[32];
      // The piece number is lowercase hex with at least two digits: piece 10 is KLVQPOP0a and
      // piece 16 is KLVQPOP10. The 5000 random bytes need more than thirty pieces, so both forms
      // are met.
      std::snprintf(expected, sizeof expected, "KLVQPOP%02zx", n);
      EXPECT_EQ(run.keywords[n], expected);
      const std::string& piece = run.pieces[n];
      EXPECT_LE(piece.size(), kPPDXPieceTextLength);
      const Bytes decoded = decodeBase64(piece);
      // Every piece but the last with data holds a full 158 bytes.
      if (n + 2 < run.pieces.size() && !run.pieces[n + 1].empty()) {
        // 158 bytes are 52 groups of three and two bytes over, which makes 211 Base64 characters
        // before any padding. The last data piece is exempt because it holds whatever remains.
        EXPECT_EQ(piece.size(), kPPDXPieceTextLength);
        EXPECT_EQ(decoded.size(), kPPDXPieceBytes);
      }
      compressed.insert(compressed.end(), decoded.begin(), decoded.end());
    }
    // Empty data has no zlib stream at all, so there is nothing to inflate and uncompress would
    // report an error.
    if (!c.data.empty()) {
      EXPECT_EQ(inflateAll(compressed, c.data.size()), c.data);
    }

    auto ppd = ppdWith(text.get());
    ASSERT_TRUE(ppd);
    // The start value of 99 shows that the call sets the size itself, which matters for the empty
    // case, where 0 is expected.
    std::size_t size = 99;
    const printercore::OwnedCString read(
        static_cast<char*>(ppdxReadData(ppd.get(), "KLVQPOP", &size)));
    // An empty block must still give a pointer, with size 0; null is the answer for an absent
    // block.
    ASSERT_TRUE(read);
    ASSERT_EQ(size, c.data.size());
    EXPECT_EQ(Bytes(read.get(), read.get() + size), c.data);
    // The reader puts a zero byte behind the data, not counted in size, so that text can be used
    // as a C string.
    EXPECT_EQ(read.get()[size], '\0');
  }
}

TEST_F(DataBlocks, UpdateLinesCarryTheSameRunAsThePPDText) {
  const Bytes data = randomBytes(400, 3);
  auto lines = printercore::ppdxFormatUpdateLines("KLVQMDX0000000123", data);
  ASSERT_TRUE(lines.ok()) << lines.message();
  const printercore::OwnedCString text(
      ppdxWriteData("KLVQMDX0000000123", data.data(), data.size()));
  const PieceRun run = parseRun(text.get());
  std::string expected;
  // Each piece becomes one line such as PPD: KLVQMDX000000012300="...", with the number straight
  // after the base name. The closing empty piece is included and gives a line with nothing between
  // the quotes.
  for (std::size_t n = 0; n < run.pieces.size(); ++n) {
    expected += "PPD: " + run.keywords[n] + "=\"" + run.pieces[n] + "\"\n";
  }
  EXPECT_EQ(*lines, expected);
}

TEST_F(DataBlocks, RefusesWhatItCannotWrite) {
  const Bytes data = textBytes("x");
  EXPECT_EQ(ppdxWriteData(nullptr, data.data(), 1), nullptr);
  EXPECT_EQ(ppdxWriteData("KLVQPOP", nullptr, 1), nullptr);
  // A PPD keyword ends at a space, so a base name holding one could not be read back as one
  // keyword. The next call is refused for the length of its name.
  EXPECT_EQ(ppdxWriteData("KLVQ POP", data.data(), 1), nullptr);
  EXPECT_EQ(ppdxWriteData(std::string(33, 'K').c_str(), data.data(), 1), nullptr);
  EXPECT_EQ(ppdxWriteData2("KLVQPOP", nullptr, 1), kPCErrGeneric);
  // The limit counts bytes before compression: these are all zero and would shrink to a small
  // stream, yet they are refused for being one byte too many.
  const Bytes tooLarge(kPPDXMaxDataSize + 1);
  EXPECT_FALSE(printercore::ppdxEncodePieces("KLVQPOP", tooLarge).ok());
}

TEST_F(DataBlocks, CorruptBlocksReadAsAbsent) {
  const Bytes data = randomBytes(700, 5);
  const PieceRun run =
      parseRun(printercore::OwnedCString(ppdxWriteData("KLVQPOP", data.data(), data.size())).get());
  // 700 random bytes do not shrink, and 700 / 158 is more than 4, so there are five data pieces
  // and the closing one. The cases below need this, as they edit pieces 1 and 2 as full pieces
  // inside the run.
  ASSERT_GE(run.pieces.size(), 5u);
  // The pieces are numbered afresh from 0, so a removed or inserted piece leaves no gap in the
  // keywords and the damage lies in the content alone.
  const auto textOf = [&](const std::vector<std::string>& pieces) {
    std::string text;
    for (std::size_t n = 0; n < pieces.size(); ++n) {
      text += "*" + printercore::ppdxPieceKeyword("KLVQPOP", n) + ": \"" + pieces[n] + "\"\n";
    }
    return text;
  };
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
  };
  std::vector<Case> cases;
  {
    auto p = run.pieces;
    // The last element is the empty closing piece, so the last one with data is the element before
    // it.
    p.erase(p.end() - 2);  // the run ends before its stream does
    cases.push_back({"last data piece missing", p});
  }
  {
    auto p = run.pieces;
    p[1] = "";  // an empty piece in the middle ends the run early
    cases.push_back({"run cut in the middle", p});
  }
  {
    auto p = run.pieces;
    p[2][10] = '!';
    cases.push_back({"not base64", p});
  }
  {
    auto p = run.pieces;
    // The new character is valid Base64 and differs from the old one, so the piece still decodes
    // and the fault lies in the stream. A zlib stream ends in an Adler-32 checksum, which covers
    // changes that inflating alone would not notice.
    p[2][10] = p[2][10] == 'A' ? 'B' : 'A';
    cases.push_back({"one character changed", p});
  }
  {
    auto p = run.pieces;
    // "AAAA" decodes to three zero bytes, put between the end of the stream and the closing piece.
    p.insert(p.end() - 1, "AAAA");
    cases.push_back({"data after the stream", p});
  }
  {
    auto p = run.pieces;
    p[0] += "AAAA";
    cases.push_back({"piece longer than 158 bytes", p});
  }
  for (const Case& c : cases) {
    auto ppd = ppdWith(textOf(c.pieces));
    ASSERT_TRUE(ppd) << c.what;
    std::size_t size = 99;
    // A damaged block is refused as a whole: the caller gets no partial data, and size is reset
    // from 99 to 0.
    EXPECT_EQ(ppdxReadData(ppd.get(), "KLVQPOP", &size), nullptr) << c.what;
    EXPECT_EQ(size, 0u) << c.what;
  }

  // A run has to begin with piece 00, so a sound piece 01 on its own is not found.
  auto noFirstPiece = ppdWith("*KLVQPOP01: \"" + run.pieces[1] + "\"\n");
  EXPECT_EQ(printercore::ppdxRead(noFirstPiece.get(), "KLVQPOP"), std::nullopt);
  EXPECT_EQ(ppdxReadData(nullptr, "KLVQPOP", nullptr), nullptr);
}

TEST_F(DataBlocks, MediaBlocksAreNamedByTheMediaIDOfTheirKeyword) {
  const Bytes data = textBytes("<plist>media information</plist>");
  std::string text;
  // With no name given, the block gets the base name KLVQPOP, and its first line is piece 00.
  ASSERT_EQ(ZEPUtilsCreateBase64DataFromData(data.data(), data.size(), false, nullptr, &text),
            kPCNoErr);
  EXPECT_EQ(text.rfind("*KLVQPOP00: \"", 0), 0u);

  const std::string mediaBlock =
      printercore::OwnedCString(ppdxWriteData("KLVQMDX0000000123", data.data(), data.size())).get();
  // The lookup takes two steps. The name "glossyphoto" matches the value "GlossyPhoto" without
  // regard to case, and the 123 in that line, padded to ten digits behind KLVQMDX, names the block
  // to read.
  auto ppd = ppdWith("*KLVQMediaTypeTOLM 123/Glossy: \"GlossyPhoto\"\n" + mediaBlock);
  ASSERT_TRUE(ppd);
  std::optional<platform::Data> read = platform::Data{1, 2, 3};
  ASSERT_EQ(ZEPUtilsGetXMLDataFromPPD(ppd.get(), true, &read, "KLVQMDX", "glossyphoto"), kPCNoErr);
  EXPECT_EQ(read, data);
  // No line of the PPD has the value Matte, so there is no media ID to build a block name from.
  // That is a general failure, while a null PPD is a bad parameter.
  EXPECT_EQ(ZEPUtilsCreateXMLDataFromPPD(ppd.get(), true, &read, "KLVQMDX", "Matte"),
            kPCErrGeneric);
  EXPECT_EQ(ZEPUtilsGetXMLDataFromPPD(nullptr, true, &read, "KLVQMDX", "GlossyPhoto"),
            kPCErrBadParam);
  EXPECT_EQ(ZEPUtilsGetXMLDataFromPPD(ppd.get(), false, &read, nullptr, nullptr), kPCErrBadParam);

  const auto file = root_.path() / "header.xml";
  suitetest::writeTextFile(file, "<plist>header</plist>");
  ASSERT_EQ(ZEPUtilsCreateBase64DataFromFile(file.c_str(), false, nullptr, &text), kPCNoErr);
  auto fromFile = ppdWith(text);
  const auto header = printercore::ppdxRead(fromFile.get(), "KLVQPOP");
  ASSERT_TRUE(header);
  EXPECT_EQ(std::string(header->begin(), header->end()), "<plist>header</plist>");
  // A path that cannot be read is a general failure, a null path a bad parameter.
  EXPECT_EQ(
      ZEPUtilsCreateBase64DataFromFile((root_.path() / "missing").c_str(), false, nullptr, &text),
      kPCErrGeneric);
  EXPECT_EQ(ZEPUtilsCreateBase64DataFromFile(nullptr, false, nullptr, &text), kPCErrBadParam);
}

TEST(AccountIDs, AUserReachesOnlyTheEntryOfItsExactName) {
  // Entries are separated by commas, a name from its IDs by "=", and the IDs from each other by
  // hyphens.
  const std::string list = "ab=1-2,b=7,Carol=9,b=8,dave=";
  struct Case {
    const char* user;
    std::optional<std::string> ids;
  };
  const Case cases[] = {
      {"b", "7"},  // not the entry of "ab", whose name ends in "b"; the first of two
      {"ab", "1-2"},       {"carol", std::nullopt},  // names are compared case-sensitively
      {"Carol", "9"},      {"dave", std::nullopt},   // an entry without IDs
      {"a", std::nullopt}, {"b=7,x", std::nullopt},  // a name holding the separators is refused
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printercore::accountIDsInList(list, c.user), c.ids) << c.user;
  // Of b=7 and b=8 the lookup takes the first unless the caller asks for the last.
  EXPECT_EQ(printercore::accountIDsInList(list, "b", printercore::AccountEntry::Last), "8");
}

TEST(AccountIDs, StoringReplacesTheUsersEntryAndMovesItToTheEnd) {
  struct Case {
    const char* list;
    const char* user;
    std::string ids;
    std::optional<std::string> result;
  };
  // Storing drops each entry of the user and any empty entry, then appends the new one:
  // "ann=1,,bob=2,ann=9" with 5 for ann becomes "bob=2,ann=5". "xann" stays, as whole names are
  // compared. Separators in a name or a comma in the IDs would forge another entry, and "5--6" has
  // an empty ID. 255 digits are the most that fit the 8-bit length used for reading.
  const Case cases[] = {
      {"", "ann", "42", "ann=42"},
      {"ann=1,bob=2", "ann", "3-4", "bob=2,ann=3-4"},
      {"xann=1,bob=2", "ann", "5", "xann=1,bob=2,ann=5"},
      {"ann=1,,bob=2,ann=9", "ann", "5", "bob=2,ann=5"},
      {"ann=1", "ann,bob", "5", std::nullopt},
      {"ann=1", "bob=1", "5", std::nullopt},
      {"ann=1", "bob", "5,ann=6", std::nullopt},
      {"ann=1", "bob", "", std::nullopt},
      {"ann=1", "bob", "5--6", std::nullopt},
      {"ann=1", "bob\n", "5", std::nullopt},
      {"", "ann", std::string(255, '7'), "ann=" + std::string(255, '7')},
      {"", "ann", std::string(256, '7'), std::nullopt},  // could not be read back
  };
  for (const Case& c : cases) {
    auto updated = printercore::accountListWithEntry(c.list, c.user, c.ids);
    if (c.result) {
      ASSERT_TRUE(updated.ok()) << c.user;
      EXPECT_EQ(*updated, *c.result);
    } else {
      EXPECT_FALSE(updated.ok()) << c.user << " " << c.ids;
    }
  }
}

TEST_F(DataBlocks, AccountIDsAreReadFromTheBlockOfAPPD) {
  const std::string list = "ann=11-12,bob=1,alice=5,bob=2";
  // The stored data includes the terminating zero, so the parser has to cope with it behind the
  // last entry.
  const std::string text = printercore::OwnedCString(
                               ppdxWriteData(kPPDXAccountIDBaseName, list.c_str(), list.size() + 1))
                               .get();  // with its zero byte
  auto ppd = ppdWith(text);
  ASSERT_TRUE(ppd);
  char* ids = nullptr;
  std::uint8_t length = 0;
  ASSERT_EQ(VQUtilsCopyAccountIDWithPPD(ppd.get(), "ann", &ids, &length), kPCNoErr);
  // This takes over the first string before ids is used again for bob, so each returned string is
  // freed once.
  const printercore::OwnedCString owned(ids);
  EXPECT_STREQ(ids, "11-12");
  EXPECT_EQ(length, 5);
  EXPECT_EQ(VQUtilsCreateAccountIDArray(ppd.get(), "ann"), (std::vector<std::string>{"11", "12"}));
  // The array comes from the user's last entry, the copy from the first.
  EXPECT_EQ(VQUtilsCreateAccountIDArray(ppd.get(), "bob"), std::vector<std::string>{"2"});
  ASSERT_EQ(VQUtilsCopyAccountIDWithPPD(ppd.get(), "bob", &ids, &length), kPCNoErr);
  EXPECT_STREQ(printercore::OwnedCString(ids).get(), "1");
  // "nn" is the end of "ann" but not a name in the list. The failing call also sets ids to null,
  // so the string already freed above is not left in it.
  EXPECT_EQ(VQUtilsCopyAccountIDWithPPD(ppd.get(), "nn", &ids, &length), kPCErrGeneric);
  EXPECT_EQ(ids, nullptr);
  EXPECT_EQ(VQUtilsCreateAccountIDArray(ppd.get(), "carol"), std::nullopt);
  // These calls are refused for their arguments: a hyphen inside a single ID would split it in
  // two, an empty list stores nothing, and "1,bob=2" would add an entry for bob.
  EXPECT_EQ(VQUtilsStoreAccountID(ppd.get(), "ann", {"1-2"}), kPCErrBadParam);
  EXPECT_EQ(VQUtilsStoreAccountID(ppd.get(), "ann", {}), kPCErrBadParam);
  EXPECT_EQ(VQUtilsStoreAccountIDWithPPD(ppd.get(), "ann", "1,bob=2"), kPCErrBadParam);
  EXPECT_EQ(VQUtilsStoreAccountIDWithPPD(ppd.get(), "ann", std::string(256, '1').c_str()),
            kPCErrBadParam);
}

}  // namespace
