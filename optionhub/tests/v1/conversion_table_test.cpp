// The older interface's conversion table through its job ticket: the 35
// rows, where they differ from the newer table (no brightness row, supply
// values 70 to 74 and clear-coat ticket value 10 unknown), and the rules of
// the look-up.
#include "v1/ticket/conversion_table.h"

#include <gtest/gtest.h>

#include "v1/ticket/io_ticket.h"

namespace {

using printmodel::Number;

std::shared_ptr<OptionhubCupsIOTicket> ticket() {
  const optionhub::ZEPPrintingObjects none;
  return OptionhubCupsIOTicket::initWithZEPPrintingObjects(&none);
}

TEST(V1ConversionTable, HasTheThirtyFiveRowsInOrder) {
  struct Row {
    const char* key;
    std::int64_t item;
    std::size_t entries;
  };
  const Row rows[] = {
      {"KLVQThreeDPrint", 25, 0},
      {"KLVQStapleSide", 44, 4},
      {"KLVQStapleMargin", 62, 0},
      {"KLVQMediaType", 4, 0},
      {"KLVQContrast", 71, 0},
      {"KLVQPrintQuality", 5, 5},
      {"KLVQPQualitySlider", -1, 5},
      {"KLVQRGB2GrayConvert", 69, 0},
      {"KLVQDuplexPrinting", 41, 0},
      {"KLVQAutoDuplexCheckBox", -1, 0},
      {"KLVQDuplexPrintArea", 43, 0},
      {"KLVQMarginType", 21, 0},
      {"KLVQAmountOfExtension", -1, 0},
      {"KLVQGamma2", 31, 0},
      {"KLVQMonochromeC", 72, 0},
      {"KLVQMonochromeM", 73, 0},
      {"KLVQMonochromeY", 74, 0},
      {"KLVQGrayScale", 54, 0},
      {"KLVQDitherPattern", 29, 2},
      {"KLVQHalfToneRadio", -1, 2},
      {"KLVQDensity", 70, 0},
      {"KLVQDCNoiseReduction", 36, 0},
      {"KLVQDCNoiseReductionLevel", -1, 2},
      {"KLVQMediaSupply", 50, 33},
      {"KLVQMediaSense", 40, 0},
      {"KLVQPZVividPosiProcess", 26, 2},
      {"KLVQCartridge", 3, 0},
      {"KLVQPZAutoToneControl", 6, 0},
      {"KLVQPZAutoToneControl", 7, 0},
      {"KLVQPZPhotoOptimizer2", 8, 0},
      {"KLVQPZIllustretch", 9, 0},
      {"KLVQPZIllustretchLevel", -1, 4},
      {"PageSize", 11, 0},
      {"KLVQClearCoatArea", 103, 3},
      {"kKLVQPaperSizeSettingForExtDDI", 11, 1},
  };
  const auto table = optionhub1::conversionTable();
  ASSERT_EQ(table.size(), std::size(rows));
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].key, rows[i].key) << "row " << i;
    EXPECT_EQ(table[i].itemID, rows[i].item) << "row " << i;
    EXPECT_EQ(table[i].values.size(), rows[i].entries) << "row " << i;
  }
}

// Conversions by hand from the table: which row answers, and the value
// rows the older table lacks.
TEST(V1ConversionTable, ConvertsAsTheOlderTableGivesThem) {
  struct Case {
    const char* what;
    Number answered;
    std::int64_t expected;
  };
  const auto t = ticket();
  const Case cases[] = {
      // The supply's ticket value 3300 is item 62, which has no command value.
      {"supply ticket 3300 to item", t->tblConvertTicketToDDI("KLVQMediaSupply", Number(3300)), 62},
      {"supply ticket 3300 to command", t->tblConvertTicketToCom("KLVQMediaSupply", Number(3300)),
       -1},
      {"supply item 63 to ticket", t->tblConvertDDIToTicket("KLVQMediaSupply", Number(63)), 3301},
      // Ticket value 7 is item 7 (its first row); items 60 and 61 both give 7.
      {"supply ticket 7 to item", t->tblConvertTicketToDDI("KLVQMediaSupply", Number(7)), 7},
      {"supply item 60 to ticket", t->tblConvertDDIToTicket("KLVQMediaSupply", Number(60)), 7},
      {"supply item 61 to ticket", t->tblConvertDDIToTicket("KLVQMediaSupply", Number(61)), 7},
      {"supply item 47 to command", t->tblConvertDDIToCom(50, Number(47)), 47},
      // The newer table's supplies 70 to 74 are values this row does not list.
      {"supply item 70 to ticket", t->tblConvertDDIToTicket("KLVQMediaSupply", Number(70)), 0},
      {"supply command 74 to item", t->tblConvertComToDDI(50, Number(74)), 0},
      // Clear coat: items 0 to 2 are ticket values 1 to 3; ticket 10 is unknown.
      {"clear coat item 2 to ticket", t->tblConvertDDIToTicket("KLVQClearCoatArea", Number(2)), 3},
      {"clear coat ticket 10 to item", t->tblConvertTicketToDDI("KLVQClearCoatArea", Number(10)),
       0},
      {"clear coat item 3 to ticket", t->tblConvertDDIToTicket("KLVQClearCoatArea", Number(3)), 0},
      // No brightness row: its key passes values unchanged, item 124 too.
      {"brightness key", t->tblConvertDDIToTicket("KLVQBrightness", Number(-20)), -20},
      {"item 124", t->tblConvertDDIToCom(124, Number(17)), 17},
      // Rows with value rows: an unlisted value gives 0, not itself.
      {"quality item 6", t->tblConvertDDIToTicket("KLVQPrintQuality", Number(6)), 0},
      {"quality item 3", t->tblConvertDDIToTicket("KLVQPrintQuality", Number(3)), 10},
      {"slider command 10", t->tblConvertComToTicket("KLVQPQualitySlider", Number(10)), 3},
      {"halftone radio ticket 2", t->tblConvertTicketToDDI("KLVQHalfToneRadio", Number(2)), 3},
      {"noise level item 10", t->tblConvertDDIToTicket("KLVQDCNoiseReductionLevel", Number(10)),
       4098},
      {"illustretch level item 1", t->tblConvertDDIToTicket("KLVQPZIllustretchLevel", Number(1)),
       -1},
      {"staple side item 3", t->tblConvertDDIToTicket("KLVQStapleSide", Number(3)), 4},
      {"vivid item 1", t->tblConvertDDIToTicket("KLVQPZVividPosiProcess", Number(1)), 2048},
      // A key or item outside the table passes every value unchanged.
      {"unknown key", t->tblConvertTicketToCom("KLVQNoSuchKey", Number(1234)), 1234},
      {"unknown item", t->tblConvertComToDDI(999, Number(-5)), -5},
      // Item 11 finds "PageSize" (unchanged); the key of row 34 maps 51 to 55.
      {"item 11 value 51", t->tblConvertDDIToCom(11, Number(51)), 51},
      {"paper-size setting 51",
       t->tblConvertDDIToTicket("kKLVQPaperSizeSettingForExtDDI", Number(51)), 55},
      // Command values compare as 16-bit numbers.
      {"dither command wrapped",
       t->tblConvertComToTicket("KLVQDitherPattern", Number(2595 - 65536)), 2595},
  };
  for (const auto& c : cases) EXPECT_EQ(c.answered.intValue(), c.expected) << c.what;
  // Row 28 (item 7) shares row 27's key: a key search always finds item 6.
  EXPECT_EQ(optionhub::conversionRowForKey(optionhub1::conversionTable(), "KLVQPZAutoToneControl")
                ->itemID,
            6);
  EXPECT_EQ(optionhub::conversionRowForItem(optionhub1::conversionTable(), 7)->key,
            "KLVQPZAutoToneControl");
}

}  // namespace
