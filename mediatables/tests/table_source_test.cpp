// The readable source format of media table files.
#include "mediatables_writer/table_source.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mediatables::writer::parseTableSource;

// Runs parseTableSource on one well-formed source and compares the entries it yields, then on a
// list of faulty sources whose full error text, line number included, must match. The good source
// covers a keyed table without channels, one with two channels and a wildcard key, and a database
// table. Entries keep the order of the source, so indexes 0 to 2 follow the text.
TEST(TableSource, ReadsTablesRecordsAndVersion) {
  std::string error;
  auto file = parseTableSource(R"(# a comment
version "v 1"
table 1000 first data=2 element=4 count=2
  : 7 -8          # trailing comment
table 1001 all channels=5,10
  70 * : 1 2 3
database 1000
  : 4
)",
                               &error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->version, "v 1");
  ASSERT_EQ(file->tables.size(), 3u);
  EXPECT_EQ(file->tables[0].type, 12);
  EXPECT_EQ(file->tables[0].id, 1000);
  EXPECT_EQ(file->tables[2].type, 8);
  // The single word 4 becomes four bytes, least significant first.
  EXPECT_EQ(file->tables[2].data, (std::vector<uint8_t>{4, 0, 0, 0}));
}

TEST(TableSource, MistakesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"table 1 sometimes", "line 1: unknown table kind: sometimes"},
      {"table 1 all\n  1 : 1 2 3", "line 2: one key per channel"},
      {"table 1 all channels=5\n  1 : 1 2", "line 2: count values per record"},
      {"table 1 all channels=5\n  1 : 1 2 70000", "line 2: a value does not fit in its element"},
      {"table 1 all channels=200", "line 1: out of range: 200"},
      {"table 1 all element=3", "line 1: element is 1, 2 or 4 bytes"},
      {"  : 1 2 3", "line 1: a record outside a table"},
      {"table 1 raw\n  5 : 1", "line 2: raw and database data take no keys"},
      {"table x all", "line 1: not a number: x"},
      {"version missing-quotes", "line 1: version \"text\""},
      {"database 3\n", "line 2: a database table needs data"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseTableSource(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
