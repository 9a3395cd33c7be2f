// Change information read from the driver's own PPDs.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/paths.h"
#include "printercore/ppd.h"
#include "printercore/status.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

// Each test hands the reader a record prepared by filled(), so a field that the reader forgot to
// set shows up as a wrong value.
class ChangeInfo : public ::testing::Test {
 protected:
  std::string database() const {
    return (platform::installDir() / "QKPrinter/Resources/Database").string();
  }
  // The table ID is set after the memset, which would overwrite it. 4321 occurs in no PPD of these
  // tests, so finding it afterwards proves that the reader left the field alone.
  tagChangeInfo filled() const {
    tagChangeInfo info;
    std::memset(&info, 0x5A, sizeof info);  // garbage the reader must clear
    info.tableID = 4321;
    return info;
  }

  // A member, so it is in place before a test body runs and calls database(), whose expected paths
  // depend on the install folder.
  printercoretest::ScopedEnvironment noInstallOverride_{platform::kInstallDirEnvironmentVariable,
                                                        ""};
  suitetest::TempRoot root_;
};

// Runs the reader on two complete PPDs whose values differ in every column of the table, so a
// constant result could not pass.
TEST_F(ChangeInfo, ComesFromTheDriverKeywordsOfTheFixtures) {
  struct Case {
    const char* ppd;
    std::int32_t profileSpec;
    std::int16_t tableID;
    std::string nameTable;
    const char* convName;
  };
  const Case cases[] = {
      {printercoretest::kMediaDatabasePPD, 1, 10650,
       database() + "/ZEPKLVT1000Pro.db/Contents/Resources", "KLVT1000"},
      {printercoretest::kCommandTablePPD, 0, 462, database() + "/ZEPKLVP1000.db/Contents/Resources",
       ""},
  };
  for (const Case& c : cases) {
    auto ppd = platform::ppd::open(printercoretest::fixturePPD(c.ppd).c_str());
    ASSERT_NE(ppd, nullptr) << c.ppd;
    tagChangeInfo info = filled();
    ASSERT_EQ(VQUtilsReadChangeInfoFromPPDForCUPS(ppd.get(), &info), kPCNoErr) << c.ppd;
    EXPECT_EQ(info.dbProfileSpec, c.profileSpec) << c.ppd;
    EXPECT_EQ(info.tableID, c.tableID) << c.ppd;
    // The conversion needs a terminator inside the field, which the 0x5A filling does not supply;
    // the reader has to write it.
    EXPECT_EQ(std::string(info.nameTblPath), c.nameTable) << c.ppd;
    EXPECT_STREQ(info.convName, c.convName) << c.ppd;
    EXPECT_STREQ(info.iccProfilePath, "") << c.ppd;
  }
}

// Missing or refused keywords are not errors: each row expects kPCNoErr, with the field taken from
// another keyword or left without a value.
TEST_F(ChangeInfo, FallsBackWhereKeywordsAreMissing) {
  struct Case {
    const char* name;
    const char* lines;
    std::int16_t tableID;
    std::string nameTable;
  };
  // 462 comes from cupsModelNumber, which stands in for a missing or empty KLVQTableID. 4321 is
  // the number from filled(), kept when the PPD offers neither. A path that climbs out or does not
  // fit its field affects the name table alone; the call still succeeds.
  const Case cases[] = {
      {"table ID from the model number", "*cupsModelNumber: 462\n", 462, ""},
      {"empty table ID", "*KLVQTableID: \"\"\n*cupsModelNumber: 462\n", 462, ""},
      {"neither: left as it was", "", 4321, ""},
      {"name table from the product", "*Product: \"(Kelvo KLV-T1000 Pro)\"\n", 4321,
       database() + "/ZEPKLVT1000Pro.db/Contents/Resources"},
      {"name table path used as given", "*KLVQNameTblPath: \"/opt/tables/A B.db\"\n", 4321,
       "/opt/tables/A B.db"},
      {"an original path that climbs out is refused",
       "*KLVQNameTblPath: \"/Library/Printers/Kelvo/../../../etc\"\n", 4321, ""},
      // (PPD lines are at most 255 characters; a quoted value may go on.)
      {"a path too long for the field is left out, not cut",
       "*KLVQNameTblPath: \"/opt/"
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
       "aaaaaaaaa"
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
       "aaaaaaaaa\n"
       "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"
       "bbbbbbbbb\"\n",
       4321, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The counter gives each row a file of its own, so no row reads the PPD of another.
    auto ppd = printercoretest::openPPDText(root_.path(), "c" + std::to_string(n++) + ".ppd",
                                            printercoretest::minimalPPD(c.lines));
    ASSERT_NE(ppd, nullptr) << c.name;
    tagChangeInfo info = filled();
    ASSERT_EQ(VQUtilsReadChangeInfoFromPPDForCUPS(ppd.get(), &info), kPCNoErr) << c.name;
    // No row sets KLVQDBProfileSpec, so this must be 0 and not the 0x5A5A5A5A left by filled().
    EXPECT_EQ(info.dbProfileSpec, 0) << c.name;
    EXPECT_EQ(info.tableID, c.tableID) << c.name;
    EXPECT_EQ(std::string(info.nameTblPath), c.nameTable) << c.name;
  }
}

// A number too large for its field reads as unreadable, never as another
// number (-99999999999 would wrap to 6145 in 16 bits).
TEST_F(ChangeInfo, RefusesNumbersOutsideTheirFields) {
  // 40000 is above 32767, the largest 16-bit table ID. 4294967296 is 2^32 and would wrap to 0 in
  // the 32-bit profile field; the valid table ID 650 beside it leaves the profile number as the
  // sole cause of the error.
  for (const char* lines : {"*KLVQTableID: \"-99999999999\"\n", "*KLVQTableID: \"40000\"\n",
                            "*KLVQDBProfileSpec: \"4294967296\"\n*KLVQTableID: \"650\"\n"}) {
    auto ppd =
        printercoretest::openPPDText(root_.path(), "range.ppd", printercoretest::minimalPPD(lines));
    ASSERT_NE(ppd, nullptr) << lines;
    tagChangeInfo info = filled();
    EXPECT_EQ(VQUtilsReadChangeInfoFromPPDForCUPS(ppd.get(), &info), kPCErrGeneric) << lines;
    EXPECT_NE(info.tableID, 6145) << lines;
  }
}

// A PPD that is not the driver's own is reported with the same code as a null argument.
TEST_F(ChangeInfo, RefusesForeignPPDsAndMissingArguments) {
  auto foreign =
      platform::ppd::open(printercoretest::fixturePPD(printercoretest::kForeignPPD).c_str());
  tagChangeInfo info = filled();
  EXPECT_EQ(VQUtilsReadChangeInfoFromPPDForCUPS(foreign.get(), &info), kVQErrMissingArgument);
  // The refusal must come before any write, so the record still holds the number from filled().
  EXPECT_EQ(info.tableID, 4321);
  EXPECT_EQ(VQUtilsReadChangeInfoFromPPDForCUPS(nullptr, &info), kVQErrMissingArgument);
  EXPECT_EQ(VQUtilsReadChangeInfoFromPPDForCUPS(foreign.get(), nullptr), kVQErrMissingArgument);
  EXPECT_EQ(VQUtilsReadChangeInfoFromPPD("", &info), kVQErrMissingArgument);
  // A name that climbs out of its folder is refused with the code for a missing one.
  EXPECT_EQ(VQUtilsReadChangeInfoFromPPD("../etc", &info), kVQErrMissingArgument);
}

}  // namespace
