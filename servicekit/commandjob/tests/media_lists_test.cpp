// The queue's media lists and the printer's media as display data, on both
// capability back ends: model 611's queue setup PPD (the media database) and
// model 352's fixture PPD (the command tables). Expected values are read off
// the PPDs and the media database sources by hand, as noted beside them.
#include "servicekit/commandjob/media_lists.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "media_update_test_support.h"
#include "servicekit_test/value_printer.h"

namespace servicekit {
namespace {
namespace media_lists {

using mediaupdatetest::MediaUpdateTest;
using platform::Array;
using platform::Dictionary;
using platform::Value;

// The header's media of model 611, in its order (the PPD's
// KLVQMediaTypeTOLM lines; the 32-bit IDs equal the 16-bit ones, as its
// KLVQMediaTypeTOLM2 lines say).
struct Media {
  int id;
  const char* tolmID;
  const char* english;
  const char* french;
};
constexpr Media kMedia611[] = {
    {200, "custom-media-type-kelvo-00000000-0000-0000-000F-000000000001", "Printer Setting",
     "Reglage de l'imprimante"},
    {0, "custom-media-type-kelvo-00000000-0000-0000-0000-000000000044", "Plain Paper",
     "Papier ordinaire"},
    {50, "custom-media-type-kelvo-00000000-0000-0000-0000-00000000011B", "Sample Glossy Roll",
     "Rouleau brillant"},
    {51, "custom-media-type-kelvo-00000000-0000-0000-0000-000000000129", "Matte Paper",
     "Papier mat"},
    {42, "custom-media-type-kelvo-00000000-0000-0000-0000-0000000000CC", "Fine Art Paper",
     "Papier beaux-arts"},
    {16, "custom-media-type-kelvo-00000000-0000-0000-0000-000000000007", "Postcard",
     "Carte postale"},
};

class MediaLists : public MediaUpdateTest {
 protected:
  void SetUp() override {
    MediaUpdateTest::SetUp();
    addQueue("q611", queueSetupPPD());
    std::ifstream fixture(mediaupdatetest::sourceData().parent_path() /
                          "testing/fixtures/ppd/kelvo-klv-l6200.ppd");
    addQueue("q352", std::string(std::istreambuf_iterator<char>(fixture), {}), "Kelvo KLV-L6200");
  }
};

TEST_F(MediaLists, TheMediaDatabaseListNamesEachMediaInTheLanguageAsked) {
  const struct {
    const char* language;
    bool french;
  } cases[] = {{"English", false}, {"French", true}, {"Klingon", false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language ? c.language : "no language");
    Array expected;
    for (const Media& media : kMedia611)
      expected.push_back(Dictionary{{"MediaID32", static_cast<std::uint32_t>(media.id)},
                                    {"MediaID16", static_cast<std::int16_t>(media.id)},
                                    {"DMMEDIA", c.french ? media.french : media.english},
                                    {"TOLMID", media.tolmID}});
    const Text language = c.language ? Text(c.language) : std::nullopt;
    EXPECT_EQ(supportMediaArrayWithLanguage(611, "q611", language), Value(expected));
  }
}

TEST_F(MediaLists, TheCommandTableListHasNoTOLMIDs) {
  // The fixture's media-type choices, the command tables' media types.
  const std::pair<int, const char*> media[] = {{0, "Plain Paper"},  {50, "Photo Paper Glossy"},
                                               {51, "Matte Paper"}, {28, "Fine Art Paper"},
                                               {31, "Envelope"},    {32, "Postcard"}};
  Array expected;
  for (const auto& [id, name] : media)
    expected.push_back(Dictionary{{"MediaID32", static_cast<std::uint32_t>(id)},
                                  {"MediaID16", static_cast<std::int16_t>(id)},
                                  {"DMMEDIA", name}});
  EXPECT_EQ(supportMediaArrayWithLanguage(352, "q352", "English"), Value(expected));
  // Its PPD has no media database: no head-alignment media.
  EXPECT_TRUE(supportHeadAlignmentMediaArrayWithLanguage(352, "q352", "English").isNull());
  EXPECT_TRUE(supportMediaArrayWithLanguage(611, "unknown", "English").isNull());
}

// Media element 1006 is bit 5 of a media's information flags: of model
// 611's media only plain paper has it (flags 32; glossy 12, fine art 65,
// the others 0). Its database bins 11, 4, 5 and 6 are the supplies 70, 72,
// 73 and 71.
TEST_F(MediaLists, HeadAlignmentMediaAndTheirFeeders) {
  EXPECT_EQ(
      supportHeadAlignmentMediaArrayWithLanguage(611, "q611", "French"),
      Value(Array{Dictionary{{"ZEPUtilityHeadAlignmentMediaName", "Papier ordinaire"},
                             {"ZEPUtilityHeadAlignmentMediaTolmID", kMedia611[1].tolmID},
                             {"ZEPUtilityHeadAlignmentMediaFeeder", Array{70, 72, 73, 71}}}}));
}

TEST_F(MediaLists, MeasuresShowTheDecimalsThatAreNotZero) {
  const struct {
    double value;
    const char* suffix;
    const char* text;
  } cases[] = {{2.0, "m", "2m"},       {2.5, "m", "2.5m"},       {2.12345, "m", "2.12m"},
               {2.009, "m", "2m"},     {2.1, "m", "2.1m"},       {0.07, "m", "0.07m"},
               {610.0, "mm", "610mm"}, {609.6, "mm", "609.6mm"}, {2.999, "m", "3.00m"},
               {-0.001, "m", "0m"},
               // Beyond a long's range, and not numbers: written as printf writes them.
               {1e19, "m", "10000000000000000000m"},
               {std::numeric_limits<double>::infinity(), "m", "infm"},
               {std::numeric_limits<double>::quiet_NaN(), "mm", "nanmm"}};
  for (const auto& c : cases) EXPECT_EQ(mediaMeasureText(c.value, c.suffix), c.text) << c.value;
}

// The printer's media in the queue's words. Model 611's supplies 70, 72 and
// 73 are the printer's bins 1, 2 and 3 (its media table's supply commands);
// 72 and 73 are rolls (item 111). Lengths are in 1/100000 m, widths in
// 1/100 mm: 450000 is 4.5 m, 61000 is 610 mm (no roll has that width),
// 60960 is the 24-inch roll, which this PPD does not name.
TEST_F(MediaLists, ThePrintersMediaAsDisplayData) {
  const Array reported = {
      Dictionary{{"input", "1"},
                 {"type", "50"},
                 {"size", "3"},
                 {"dtct", "2"},
                 {"len", "450000"},
                 {"wid", "61000"}},
      Dictionary{{"input", "2"}, {"type", "10002"}, {"dtct", "1"}, {"len", "-5"}, {"wid", "60960"}},
      Dictionary{{"input", "3"},
                 {"type", "10000"},
                 {"size", "3"},
                 {"dtct", "2"},
                 {"len", "-5"},
                 {"wid", "0"}},
      Dictionary{{"input", "9"}, {"type", "50"}},  // no supply of the queue
  };
  const Value expected =
      Array{Dictionary{{"input", Dictionary{{"INPUTBINID", "1"},
                                            {"DMSUPPLY", "70"},
                                            {"Message", "Sheet Feeder"},
                                            {"INPUTBINTYPE", 2}}},
                       {"type", Dictionary{{"MediaID16", 50}, {"Message", "Sample Glossy Roll"}}},
                       {"size", Dictionary{{"MediaSizeID", 3}, {"Message", "A4"}}},
                       {"dtct", "2"},
                       {"len", Dictionary{{"Message", "4.5m"}}},
                       {"wid", "610mm"}},
            Dictionary{{"input", Dictionary{{"INPUTBINID", "2"},
                                            {"DMSUPPLY", "72"},
                                            {"Message", "Upper Roll"},
                                            {"INPUTBINTYPE", 1}}},
                       {"type", Dictionary{{"MediaID16", 10002}, {"Err", 2}}},
                       {"size", Dictionary{{"Err", 16}}},
                       {"dtct", "1"},
                       {"len", Dictionary{{"Err", 4}}},
                       {"wid", "609.6mm"}},
            Dictionary{{"input", Dictionary{{"INPUTBINID", "3"},
                                            {"DMSUPPLY", "73"},
                                            {"Message", "Lower Roll"},
                                            {"INPUTBINTYPE", 1}}},
                       {"type", Dictionary{{"MediaID16", 10000}, {"Err", 1}}},
                       {"size", Dictionary{{"MediaSizeID", 3}, {"Message", "A4"}}},
                       {"dtct", "2"},
                       {"len", Dictionary{{"Err", 8}}}}};
  EXPECT_EQ(zepLocalizedMediaArrayWithMediaParamArray(611, "q611", reported), expected);
  EXPECT_EQ(zepLocalizedMediaArrayWithMediaParamArray(611, "q611", {}), Value(Array{}));
  EXPECT_TRUE(zepLocalizedMediaArrayWithMediaParamArray(611, "unknown", reported).isNull());
}

TEST(MediaNames, FromTheMediaTypeOptionOfAPPDText) {
  const std::string ppd =
      "*OpenUI *KLVQMediaType/Media Type: PickOne\n"
      "*KLVQMediaType 5/Glossy: \"\"\n"
      "*KLVQMediaType 50/Matte: \"\"\n"
      "*CloseUI: *KLVQMediaType\n"
      "*KLVQMediaType 7/Outside the option: \"\"\n"
      "*fr.KLVQMediaType 50/Mat: \"\"\n";
  EXPECT_EQ(zepDefaultMediaNameWithMediaID(50, &ppd), "Matte");
  EXPECT_EQ(zepDefaultMediaNameWithMediaID(5, &ppd), "Glossy");
  EXPECT_EQ(zepDefaultMediaNameWithMediaID(7, &ppd), std::nullopt);
  EXPECT_EQ(zepDefaultMediaNameWithMediaID(50, nullptr), std::nullopt);
  EXPECT_EQ(zepLocalizedMediaNameWithMediaID(50, "fr", &ppd), "Mat");
  EXPECT_EQ(zepLocalizedMediaNameWithMediaID(50, "FR", &ppd), "Mat")
      << "found without regard to case";
  EXPECT_EQ(zepLocalizedMediaNameWithMediaID(5, "fr", &ppd), std::nullopt);
  EXPECT_EQ(zepLocalizedMediaNameWithMediaID(50, std::nullopt, &ppd), std::nullopt);
}

}  // namespace media_lists
}  // namespace
}  // namespace servicekit
