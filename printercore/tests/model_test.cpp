// The model table and the look-ups between model names and model IDs.
#include "printercore/model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "printercore/cstring.h"

namespace {

std::string folded(std::string_view text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

TEST(ModelTable, HoldsItsRowsInDescendingOrderWithUniqueIDsAndNames) {
  const auto table = printercore::modelTable();
  ASSERT_EQ(table.size(), 425u);
  EXPECT_EQ(table.front().modelID, 680);
  EXPECT_EQ(table.back().modelID, 73);
  std::set<std::string> names;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(table[i].modelID, table[i - 1].modelID) << table[i].name;
    }
    EXPECT_TRUE(names.insert(folded(table[i].name)).second) << table[i].name;
  }
}

TEST(ModelTable, KnowsEveryModelTheRulesNameAndNotTheUnknownOne) {
  // Models that the paper, media, manual, settings and setup rules name.
  const std::int16_t named[] = {73,  74,  79,  80,  281, 378, 385, 386, 422, 438, 456, 457, 462,
                                463, 464, 465, 466, 467, 472, 479, 486, 493, 500, 501, 507, 508,
                                538, 549, 574, 578, 581, 585, 586, 589, 611, 617, 618, 625, 630,
                                638, 639, 649, 650, 652, 653, 655, 665, 670, 675, 680};
  for (const std::int16_t id : named) {
    EXPECT_TRUE(QKUtilsCreateDeviceIDWithModelID(id).has_value()) << id;
  }
  EXPECT_FALSE(QKUtilsCreateDeviceIDWithModelID(664).has_value());
}

TEST(ModelLookup, NameToIDIgnoresCaseAndAnswersZeroWhenUnknown) {
  struct Case {
    const char* name;
    std::int16_t id;
  };
  const Case cases[] = {
      {"KLV-T1000 Pro", 650}, {"klv-t1000 PRO", 650}, {"KLV-P1000", 462},
      {"KLV-T1000", 0},       {"KLV-T1000 Pro ", 0},  {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(QKUtilsGetModelIDWithDeviceID(c.name), c.id) << c.name;
}

TEST(ModelLookup, IDToNameGivesTheTableNameOrNone) {
  EXPECT_EQ(QKUtilsCreateDeviceIDWithModelID(650), "KLV-T1000 Pro");
  EXPECT_EQ(QKUtilsCreateDeviceIDWithModelID(0), std::nullopt);
  EXPECT_EQ(QKUtilsCreateDeviceIDWithModelID(-1), std::nullopt);

  // Direction 0 empties the slot when the ID is unknown; other directions
  // and a zero ID leave everything alone.
  std::int16_t id = 664;
  std::optional<std::string> slot = "stale";
  GetQKPrinterID(&id, &slot, kQKPrinterIDFromModelID);
  EXPECT_EQ(slot, std::nullopt);
  slot = "kept";
  id = 0;
  GetQKPrinterID(&id, &slot, kQKPrinterIDFromModelID);
  EXPECT_EQ(slot, "kept");
  id = 650;
  GetQKPrinterID(&id, &slot, 7);
  EXPECT_EQ(slot, "kept");
  GetQKPrinterID(nullptr, nullptr, kQKPrinterIDFromName);  // nothing to do, no crash
}

TEST(ModelLookup, ModelNameIsCutOutOfTheProductValue) {
  struct Case {
    const char* product;
    const char* name;  // null: none
    std::int16_t id;
  };
  const Case cases[] = {
      {"(Kelvo KLV-T1000 Pro)", "KLV-T1000 Pro", 650},
      {"(Kelvo X)", "X", 0},     // 9 characters: a one-character name
      {"(Kelvo )", nullptr, 0},  // 8 characters: no name
      {"", nullptr, 0},
      {nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    printercore::OwnedCString name(VQUtilsCreateModelNameFromProduct(c.product));
    if (c.name == nullptr) {
      EXPECT_EQ(name, nullptr) << (c.product ? c.product : "(null)");
    } else {
      ASSERT_NE(name, nullptr);
      EXPECT_STREQ(name.get(), c.name);
    }
    EXPECT_EQ(VQUtilsGetModleIDFromProduct(c.product), c.id);
  }
}

TEST(PrinterID, KeepsNameAndIDInStep) {
  QKPrinterID byName = QKPrinterIDCreateWithDeviceID("klv-p1000");
  ASSERT_NE(QKPrinterIDGetDeviceID(byName.get()), nullptr);
  EXPECT_EQ(*QKPrinterIDGetDeviceID(byName.get()), "klv-p1000");  // the name as given
  EXPECT_EQ(QKPrinterIDGetModelID(byName.get()), 462);

  // Re-setting from an ID reuses the record and replaces the old name.
  QKPrinterIDSetModelID(byName.get(), 650);
  EXPECT_EQ(*QKPrinterIDGetDeviceID(byName.get()), "KLV-T1000 Pro");
  EXPECT_EQ(QKPrinterIDGetModelID(byName.get()), 650);

  // An unknown ID is kept, with no name; an unknown name gives ID 0.
  QKPrinterIDSetModelID(byName.get(), 664);
  EXPECT_EQ(QKPrinterIDGetDeviceID(byName.get()), nullptr);
  EXPECT_EQ(QKPrinterIDGetModelID(byName.get()), 664);
  QKPrinterIDSetDeviceID(byName.get(), "No Such Model");
  EXPECT_EQ(QKPrinterIDGetModelID(byName.get()), 0);

  // Missing arguments change nothing.
  QKPrinterIDSetDeviceID(byName.get(), std::nullopt);
  EXPECT_EQ(*QKPrinterIDGetDeviceID(byName.get()), "No Such Model");
  QKPrinterIDSetModelID(nullptr, 650);
  EXPECT_EQ(QKPrinterIDGetDeviceID(nullptr), nullptr);
  EXPECT_EQ(QKPrinterIDGetModelID(nullptr), 0);

  QKPrinterID empty = QKPrinterIDCreate();
  EXPECT_EQ(QKPrinterIDGetDeviceID(empty.get()), nullptr);
  EXPECT_EQ(QKPrinterIDGetModelID(empty.get()), 0);
  QKPrinterIDRelease(empty);
  EXPECT_EQ(empty, nullptr);
}

}  // namespace
