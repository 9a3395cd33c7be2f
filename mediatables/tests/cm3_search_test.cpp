// The keyed-table search: record matching, the table kinds, redirects and
// the bounds the reader puts on what a file asks for.
#include "cm3_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "table_file.h"
#include "temp_dir.h"

namespace {

using namespace mediatablestest;
using namespace mediatables;
using mediatables::writer::cm3Entry;
using mediatables::writer::CM3Record;
using mediatables::writer::CM3Table;
using mediatables::writer::kAnyValue;
using mediatables::writer::TableKind;

// A record key of ANY fits whatever value the search gives for that channel, zero included. It
// belongs in records, not in searches: the tests look up plain values against it.
constexpr uint16_t ANY = kAnyValue;

// A table keyed on channels 1 and 5 whose data is one 16-bit value.
CM3Table keyedTable(TableKind kind, std::vector<CM3Record> records) {
  // Each record lists its keys in channel order, the key for channel 1 first and then the one for
  // channel 5. One match yields 2 * 1 = 2 bytes, the stride at which CM3Search::search reads the
  // answers back.
  CM3Table table;
  table.kind = kind;
  table.channels = {1, 5};
  table.elementSize = 2;
  table.elementCount = 1;
  table.records = std::move(records);
  return table;
}

// Here the 16-bit value of a record is the ID of the table to continue in, not data for the
// caller. The keys and layout stay those of keyedTable, so a redirect and its target can be
// searched with the same two channels.
CM3Table redirectTable(std::vector<CM3Record> records) {
  CM3Table table = keyedTable(TableKind::Redirect, std::move(records));
  return table;
}

// Members are destroyed in reverse order of declaration, so file_ goes before dir_, the directory
// its file lies in. Keep dir_ declared first.
class CM3Search : public ::testing::Test {
 protected:
  void load(std::vector<mediatables::writer::TableEntry> tables) {
    mediatables::writer::TableFile file;
    file.tables = std::move(tables);
    file_ = openBytes(dir_.path() / "m.tbl", mediatables::writer::encodeTableFile(file));
    ASSERT_NE(file_, nullptr);
  }

  // Searches with channel 1 = a and channel 5 = b; answers the 16-bit data of every match.
  std::vector<int16_t> search(int16_t tableID, int16_t a, int16_t b, int16_t* status = nullptr,
                              int16_t* kind = nullptr, int16_t initialCount = 0) {
    CM3Keys keys;
    keys.value[1] = a;
    keys.value[5] = b;
    count_ = initialCount;
    // Starts at -1 so that a search that sets no kind can't be mistaken for one that answers 2.
    int16_t dataKind = -1;
    // Cleared for each search, since several tests search repeatedly and must not read the data of
    // an earlier call.
    out_.assign(kCM3OutputBytes, 0);
    int16_t result =
        SearchCM3ResourceData(keys, file_.get(), tableID, &count_, &dataKind, out_.data());
    if (status != nullptr) *status = result;
    if (kind != nullptr) *kind = dataKind;
    std::vector<int16_t> values;
    // Matches lie back to back, so match i starts at byte 2 * i. This holds only for tables whose
    // matches are one 16-bit value; tests with wider data read the buffer themselves.
    for (int i = 0; i < count_; ++i) values.push_back(readInt16(out_.data() + 2 * i));
    return values;
  }

  TempDir dir_;
  OpenFile file_;
  int16_t count_ = 0;
  std::vector<unsigned char> out_;
};

TEST_F(CM3Search, RecordsMatchOnEveryKeyOrOnTheWildcard) {
  load({cm3Entry(1001, keyedTable(TableKind::AllMatches, {
                                                             {{ANY, ANY}, {10}},
                                                             {{2, ANY}, {20}},
                                                             {{2, 7}, {30}},
                                                             {{3, 7}, {40}},
                                                         }))});
  struct Case {
    int16_t a, b;
    std::vector<int16_t> expected;
  };
  // For (2, 0) the record {2, ANY} matches through its wildcard, while {2, 7} fails because 7 is
  // not 0. For (-1, -1) only the all-wildcard record answers, so -1 on the search side doesn't act
  // as a wildcard.
  const Case cases[] = {
      {0, 0, {10}},                            // only the all-wildcard record
      {2, 0, {10, 20}}, {2, 7, {10, 20, 30}},  // every match, in record order
      {3, 7, {10, 40}}, {-1, -1, {10}},
  };
  for (const Case& c : cases) EXPECT_EQ(search(1001, c.a, c.b), c.expected) << c.a << "," << c.b;
}

TEST_F(CM3Search, FirstMatchTablesStopAtTheFirstRecord) {
  load({cm3Entry(1002, keyedTable(TableKind::FirstMatch, {{{2, ANY}, {20}}, {{2, 7}, {30}}}))});
  // Keys (2, 7) fit both records, but the earlier one, {2, ANY}, ends the search with 20. In a
  // first-match table the record order therefore decides the answer, and specific records have to
  // stand before general ones.
  EXPECT_EQ(search(1002, 2, 7), std::vector<int16_t>{20});
  EXPECT_EQ(search(1002, 4, 7), std::vector<int16_t>{});
}

TEST_F(CM3Search, KindIsTheTablesDataKind) {
  CM3Table table = keyedTable(TableKind::AllMatches, {{{ANY, ANY}, {1}}});
  // The data kind is a separate field from the table kind: the search behaves as AllMatches and
  // merely reports the 2 to its caller.
  table.dataKind = 2;
  load({cm3Entry(1000, table)});
  int16_t status = -9, kind = -9;
  search(1000, 0, 0, &status, &kind);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kind, 2);
}

TEST_F(CM3Search, RawBlocksIgnoreKeysAndLeaveTheCount) {
  CM3Table raw;
  raw.kind = TableKind::RawBlock;
  raw.dataKind = 2;
  raw.rawWords = {0x11, 0x22};
  load({cm3Entry(1000, raw)});
  int16_t status = -9, kind = -9;
  // The preset 42 shows that a raw block doesn't write the count, so callers can't use it to tell
  // how much was copied. The helper still decodes 42 values, 84 bytes of its zeroed buffer, and
  // that list is ignored here.
  search(1000, 5, 5, &status, &kind, /*initialCount=*/42);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(count_, 42);
  // Raw words are 32 bits wide, so the second one starts at byte 4.
  EXPECT_EQ(readInt32(out_.data()), 0x11);
  EXPECT_EQ(readInt32(out_.data() + 4), 0x22);
}

TEST_F(CM3Search, RedirectsContinueInTheNamedTableWithTheSameKeys) {
  load({
      cm3Entry(1043, redirectTable({{{1, ANY}, {1070}}, {{2, ANY}, {1071}}, {{3, ANY}, {1099}}})),
      cm3Entry(1070, keyedTable(TableKind::AllMatches, {{{1, 4}, {70}}, {{ANY, 5}, {75}}})),
      cm3Entry(1071, keyedTable(TableKind::AllMatches, {{{ANY, ANY}, {71}}})),
  });
  // Channel 1 = 1 selects the redirect to 1070, where both keys are compared afresh: (1, 4) finds
  // 70 and (1, 5) finds 75 through the wildcard on channel 1.
  EXPECT_EQ(search(1043, 1, 4), std::vector<int16_t>{70});
  EXPECT_EQ(search(1043, 1, 5), std::vector<int16_t>{75});
  EXPECT_EQ(search(1043, 2, 0), std::vector<int16_t>{71});

  int16_t status = 0;
  search(1043, 9, 0, &status);  // no redirect record matches
  EXPECT_EQ(status, -1);
  search(1043, 3, 0, &status);  // redirected to a table the file lacks
  EXPECT_EQ(status, -1);
  search(1044, 1, 0, &status);  // no such table
  EXPECT_EQ(status, -1);
}

TEST_F(CM3Search, RedirectLoopsAndLongChainsEnd) {
  // 1500 -> 1501 -> 1500 comes back to a visited table.
  std::vector<mediatables::writer::TableEntry> tables = {
      cm3Entry(1500, redirectTable({{{ANY, ANY}, {1501}}})),
      cm3Entry(1501, redirectTable({{{ANY, ANY}, {1500}}})),
  };
  // 2000 -> 2001 -> ... -> 2070 is longer than any chain a file needs.
  for (int16_t id = 2000; id < 2070; ++id)
    tables.push_back(cm3Entry(id, redirectTable({{{ANY, ANY}, {static_cast<int32_t>(id + 1)}}})));
  // The chain ends in a table with a matching record, so the -1 for 2000 comes from the chain's
  // length of 70 redirects and not from a missing target.
  tables.push_back(cm3Entry(2070, keyedTable(TableKind::AllMatches, {{{ANY, ANY}, {1}}})));
  // 3000 -> ... -> 3010 is an ordinary chain.
  for (int16_t id = 3000; id < 3010; ++id)
    tables.push_back(cm3Entry(id, redirectTable({{{ANY, ANY}, {static_cast<int32_t>(id + 1)}}})));
  // Ten redirects must still be followed to the data. Together with the chain of 70 this leaves
  // the exact limit open but keeps it from being set too low.
  tables.push_back(cm3Entry(3010, keyedTable(TableKind::AllMatches, {{{ANY, ANY}, {3}}})));
  load(tables);

  int16_t status = 0;
  search(1500, 0, 0, &status);
  EXPECT_EQ(status, -1);
  search(2000, 0, 0, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(search(3000, 0, 0, &status), std::vector<int16_t>{3});
  EXPECT_EQ(status, 0);
}

TEST_F(CM3Search, OneSearchCopiesAtMostThreeHundredItems) {
  CM3Table many;
  many.kind = TableKind::AllMatches;
  // With no key channels there is nothing to compare, so each of the 400 records matches.
  many.channels = {};
  many.elementSize = 2;
  many.elementCount = 3;
  for (int i = 0; i < 400; ++i) many.records.push_back({{}, {i, i, 1}});
  load({cm3Entry(1001, many)});
  CM3Keys keys;
  // The 16 extra bytes hold a pattern that a write past the output size would change.
  std::vector<unsigned char> out(kCM3OutputBytes + 16, 0xee);
  int16_t count = 0, kind = 0;
  ASSERT_EQ(SearchCM3ResourceData(keys, file_.get(), 1001, &count, &kind, out.data()), 0);
  EXPECT_EQ(count, 300);
  // An item takes 3 * 2 = 6 bytes, so 300 items fill the 1,800 bytes. The last one starts at byte
  // 1,794 and holds 299, which shows that the first 300 records were kept in order.
  EXPECT_EQ(readInt16(out.data() + 6 * 299), 299);
  EXPECT_EQ(out[kCM3OutputBytes], 0xee);  // nothing written past 1,800 bytes
}

TEST_F(CM3Search, WideRecordsStopBeforeTheBufferOverflows) {
  CM3Table wide;
  wide.kind = TableKind::AllMatches;
  wide.elementSize = 4;
  wide.elementCount = 100;  // 400 bytes per match: four fit in 1,800
  for (int i = 0; i < 6; ++i) wide.records.push_back({{}, std::vector<int32_t>(100, i)});
  load({cm3Entry(1001, wide)});
  CM3Keys keys;
  std::vector<unsigned char> out(kCM3OutputBytes + 16, 0xee);
  int16_t count = 0, kind = 0;
  // A fifth match would need 2,000 bytes, so the copy stops after 1,600. The search still reports
  // 0: the status doesn't tell a caller that matches were left out.
  ASSERT_EQ(SearchCM3ResourceData(keys, file_.get(), 1001, &count, &kind, out.data()), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(out[kCM3OutputBytes], 0xee);
}

TEST(CM3Header, HeadersThatClaimMoreThanTheTableHoldsAreRefused) {
  CM3Table table = keyedTable(TableKind::AllMatches, {{{1, 2}, {3}}, {{4, 5}, {6}}});
  const std::vector<uint8_t> good = mediatables::writer::encodeCM3(table);
  CM3HeaderInfo header;
  // The unchanged bytes must pass first, so that each refusal below can be put down to the one
  // field changed.
  ASSERT_EQ(GetCM3HeaderInfo(&header, good.data(), static_cast<int32_t>(good.size())), 0);
  EXPECT_EQ(header.keyCount, 2);
  EXPECT_EQ(header.recordCount, 2);
  // Two records, each with 2 bytes of data and two 16-bit keys, make 12 bytes.
  EXPECT_EQ(header.dataLength, 2 * (2 + 4));

  // Patches one 16-bit field, low byte first, in a fresh copy of the good table, so the cases
  // don't affect each other.
  const auto with16 = [&](size_t offset, int16_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[offset] = static_cast<uint8_t>(value & 0xff);
    bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xff);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Byte 4 holds the key count, 6 the element size, 8 the element count, 10 the record count, and
  // 16 and 18 the two channels. Claiming three records needs 3 * 6 = 18 bytes where only 12 are
  // present.
  const Case cases[] = {
      {"seventeen keys", with16(4, 17)},
      {"negative key count", with16(4, -1)},
      {"negative element size", with16(6, -2)},
      {"more records than bytes", with16(10, 3)},
      {"huge element count", with16(8, 32767)},
      {"channel outside 0 to 199", with16(16, 200)},
      {"negative channel", with16(18, -1)},
      {"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetCM3HeaderInfo(&header, c.bytes.data(), static_cast<int32_t>(c.bytes.size())), -1)
        << c.what;

  CM3Table raw;
  raw.kind = TableKind::RawBlock;
  raw.rawWords = {1, 2};
  std::vector<uint8_t> rawBytes = mediatables::writer::encodeCM3(raw);
  // In a raw block byte 16 starts the byte length, the place where a keyed table has its first
  // channel.
  rawBytes[16] = 12;  // claims 12 raw bytes, holds 8
  EXPECT_EQ(GetCM3HeaderInfo(&header, rawBytes.data(), static_cast<int32_t>(rawBytes.size())), -1);
}

}  // namespace
