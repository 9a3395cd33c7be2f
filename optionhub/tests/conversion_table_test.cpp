// The key conversion table: every row in the three directions, and the
// search rules (first row by key or by item, values unchanged in rows
// without entries, 0 for a value a row does not list).
#include "ticket/conversion_table.h"

#include <gtest/gtest.h>

#include "ticket/io_ticket.h"

namespace {

using printmodel::Number;

std::shared_ptr<OptionhubCupsIOTicket2> ticket() {
  const optionhub::ZEPPrintingObjects none;
  return OptionhubCupsIOTicket2::initWithZEPPrintingObjects(&none);
}

TEST(ConversionTable, HasTheThirtySixRowsInOrder) {
  // Key, item and entry count of each row, as the table gives them.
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
      {"KLVQMediaSupply", 50, 38},
      {"KLVQMediaSense", 40, 0},
      {"KLVQPZVividPosiProcess", 26, 2},
      {"KLVQCartridge", 3, 0},
      {"KLVQPZAutoToneControl", 6, 0},
      {"KLVQPZAutoToneControl", 7, 0},
      {"KLVQPZPhotoOptimizer2", 8, 0},
      {"KLVQPZIllustretch", 9, 0},
      {"KLVQPZIllustretchLevel", -1, 4},
      {"PageSize", 11, 0},
      {"KLVQClearCoatArea", 103, 4},
      {"kKLVQPaperSizeSettingForExtDDI", 11, 1},
      {"KLVQBrightness", 124, 0},
  };
  const auto table = optionhub2::conversionTable();
  ASSERT_EQ(table.size(), std::size(rows));
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].key, rows[i].key) << "row " << i;
    EXPECT_EQ(table[i].itemID, rows[i].item) << "row " << i;
    EXPECT_EQ(table[i].values.size(), rows[i].entries) << "row " << i;
  }
}

// Every entry of every row, in each direction a key or item reaches it.
// Where two entries share a source value the first answers (marked).
TEST(ConversionTable, ConvertsEveryEntryOfEveryRow) {
  struct Case {
    const char* key;
    std::int64_t item;  // -1: the row is reached by key only
    std::uint32_t ddi;
    std::int16_t com;
    std::int32_t ticket;
  };
  const Case cases[] = {
      {"KLVQStapleSide", 44, 0, -1, 1},
      {"KLVQStapleSide", 44, 1, -1, 2},
      {"KLVQStapleSide", 44, 2, -1, 3},
      {"KLVQStapleSide", 44, 3, -1, 4},
      {"KLVQPrintQuality", 5, 5, 20, 20},
      {"KLVQPrintQuality", 5, 4, 15, 15},
      {"KLVQPrintQuality", 5, 3, 10, 10},
      {"KLVQPrintQuality", 5, 2, 5, 5},
      {"KLVQPrintQuality", 5, 1, 0, 0},
      {"KLVQPQualitySlider", -1, 5, 20, 1},
      {"KLVQPQualitySlider", -1, 4, 15, 2},
      {"KLVQPQualitySlider", -1, 3, 10, 3},
      {"KLVQPQualitySlider", -1, 2, 5, 4},
      {"KLVQPQualitySlider", -1, 1, 0, 5},
      {"KLVQDitherPattern", 29, 2, 2560, 2560},
      {"KLVQDitherPattern", 29, 3, 2595, 2595},
      {"KLVQHalfToneRadio", -1, 2, 2560, 1},
      {"KLVQHalfToneRadio", -1, 3, 2595, 2},
      {"KLVQPZVividPosiProcess", 26, 0, -1, 0},
      {"KLVQPZVividPosiProcess", 26, 1, -1, 2048},
      {"KLVQPZIllustretchLevel", -1, 1, -1, -1},
      {"KLVQPZIllustretchLevel", -1, 2, -1, 0},
      {"KLVQPZIllustretchLevel", -1, 3, -1, 1},
      {"KLVQPZIllustretchLevel", -1, 4, -1, 2},
      {"KLVQClearCoatArea", 103, 0, -1, 1},
      {"KLVQClearCoatArea", 103, 1, -1, 2},
      {"KLVQClearCoatArea", 103, 2, -1, 3},
      {"KLVQClearCoatArea", 103, 3, -1, 10},
      {"KLVQDCNoiseReductionLevel", -1, 5, -1, 4097},
      {"KLVQDCNoiseReductionLevel", -1, 10, -1, 4098},
      {"kKLVQPaperSizeSettingForExtDDI", -1, 51, 55, 55},
  };
  const auto t = ticket();
  for (const auto& c : cases) {
    const std::string what = std::string(c.key) + " " + std::to_string(c.ddi);
    EXPECT_EQ(t->tblConvertDDIToTicket(c.key, Number(c.ddi)).intValue(), c.ticket) << what;
    EXPECT_EQ(t->tblConvertTicketToDDI(c.key, Number(c.ticket)).intValue(), c.ddi) << what;
    if (c.com != -1) {
      EXPECT_EQ(t->tblConvertTicketToCom(c.key, Number(c.ticket)).intValue(), c.com) << what;
      EXPECT_EQ(t->tblConvertComToTicket(c.key, Number(c.com)).intValue(), c.ticket) << what;
    }
    if (c.item != -1) {
      EXPECT_EQ(t->tblConvertDDIToCom(c.item, Number(c.ddi)).intValue(), c.com) << what;
      if (c.com != -1) {
        EXPECT_EQ(t->tblConvertComToDDI(c.item, Number(c.com)).intValue(), c.ddi) << what;
      }
    }
  }
}

TEST(ConversionTable, MediaSupplyRowFirstEntryWinsAndUnlistedGiveZero) {
  const auto t = ticket();
  // The 38 entries: ticket value 7 belongs to item values 7, 60 and 61;
  // the first entry with a source value answers.
  EXPECT_EQ(t->tblConvertTicketToDDI("KLVQMediaSupply", Number(7)).intValue(), 7);
  EXPECT_EQ(t->tblConvertDDIToTicket("KLVQMediaSupply", Number(60)).intValue(), 7);
  EXPECT_EQ(t->tblConvertDDIToTicket("KLVQMediaSupply", Number(61)).intValue(), 7);
  EXPECT_EQ(t->tblConvertComToDDI(50, Number(60)).intValue(), 60);
  EXPECT_EQ(t->tblConvertDDIToTicket("KLVQMediaSupply", Number(62)).intValue(), 3300);
  EXPECT_EQ(t->tblConvertDDIToTicket("KLVQMediaSupply", Number(63)).intValue(), 3301);
  EXPECT_EQ(t->tblConvertDDIToCom(50, Number(62)).intValue(), -1);
  EXPECT_EQ(t->tblConvertTicketToDDI("KLVQMediaSupply", Number(3301)).intValue(), 63);
  EXPECT_EQ(t->tblConvertDDIToTicket("KLVQMediaSupply", Number(74)).intValue(), 74);
  // A value the row does not list gives 0.
  EXPECT_EQ(t->tblConvertDDIToTicket("KLVQMediaSupply", Number(5)).intValue(), 0);
}

TEST(ConversionTable, SearchRulesOfTheTable) {
  const auto t = ticket();
  // The documented examples.
  EXPECT_EQ(t->tblConvertDDIToTicket("KLVQPrintQuality", Number(3)).intValue(), 10);
  EXPECT_EQ(t->tblConvertDDIToTicket("KLVQPQualitySlider", Number(3)).intValue(), 3);
  EXPECT_EQ(t->tblConvertDDIToTicket("KLVQPrintQuality", Number(6)).intValue(), 0);
  EXPECT_EQ(t->tblConvertDDIToTicket("KLVQNoSuchKey", Number(6)).intValue(), 6);
  EXPECT_EQ(t->tblConvertTicketToDDI("KLVQHalfToneRadio", Number(2)).intValue(), 3);
  // Rows without entries pass the value unchanged, whatever it is.
  EXPECT_EQ(t->tblConvertTicketToDDI("KLVQMediaType", Number(4294967295u)).intValue(), 4294967295);
  EXPECT_EQ(t->tblConvertComToDDI(21, Number(1)).intValue(), 1);
  // By item, 11 finds "PageSize" (unchanged): 51 stays 51; by key,
  // kKLVQPaperSizeSettingForExtDDI turns 51 into 55 and anything else into 0.
  EXPECT_EQ(t->tblConvertDDIToCom(11, Number(51)).intValue(), 51);
  EXPECT_EQ(t->tblConvertDDIToTicket("kKLVQPaperSizeSettingForExtDDI", Number(51)).intValue(), 55);
  EXPECT_EQ(t->tblConvertDDIToTicket("kKLVQPaperSizeSettingForExtDDI", Number(4)).intValue(), 0);
  // By key, KLVQPZAutoToneControl is row 27 (item 6); row 28 (item 7) is
  // reached by its item only; both pass values unchanged.
  EXPECT_EQ(optionhub2::conversionRowForKey("KLVQPZAutoToneControl")->itemID, 6);
  EXPECT_EQ(optionhub2::conversionRowForItem(7)->key, "KLVQPZAutoToneControl");
  // Item values compare unsigned, command values as signed 16-bit numbers.
  EXPECT_EQ(t->tblConvertComToTicket("KLVQDitherPattern", Number(2560 - 65536)).intValue(), 2560);
}

}  // namespace
