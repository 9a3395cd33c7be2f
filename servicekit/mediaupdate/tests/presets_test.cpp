// Photo and general presets: which media get one, their texts, and where
// the writers put them.
#include <gtest/gtest.h>

#include "media_update_test_support.h"
#include "printercore/photo_presets.h"
#include "scripted_accessor.h"

namespace mediaupdatetest {
namespace {

using namespace servicekit;

// Fixture whose queue offers French beside English, so that the preset dictionaries get a second
// language and the writers have translated name lines to place.
class MediaUpdatePresets : public MediaUpdateTest {
 protected:
  void SetUp() override {
    // The base makes the temporary root and the fake scheduler that adding a queue relies on, so
    // it runs first.
    MediaUpdateTest::SetUp();
    addQueue("q", "*PPD-Adobe: \"4.3\"\n*cupsLanguages: \"fr\"\n");
    manager_ = manager("q");
  }
  std::shared_ptr<ZEPMediaUpdateManager> manager_;
};

TEST(MediaUpdatePresetTables, ThePhotoTableIsTheQueueSetupToolsAndSeveralMediaShareAName) {
  const platform::Dictionary table = ZEPMediaUpdateManager::presetDictionary();
  EXPECT_EQ(table.size(), printercore::kPhotoPresets.size());
  // Pins the number itself, since the comparison above would still hold if both tables changed
  // together.
  EXPECT_EQ(table.size(), 18u);
  // The table is keyed by media ID and names may repeat, so a preset name does not identify a
  // media.
  EXPECT_EQ(table.get("22").stringValue(), "Photo_on_Dunmira");
  EXPECT_EQ(table.get("68").stringValue(), "Photo_on_Dunmira");
  EXPECT_EQ(table.get("9361").stringValue(), "Photo_on_Hessary");
  const platform::Array general = ZEPMediaUpdateManager::generalPresetArray();
  ASSERT_EQ(general.size(), 2u);
  EXPECT_EQ(general[0]["ZEP_General_"].stringValue(), "ZEP_General_0");
  EXPECT_EQ(general[0]["*KLVQPrintMode2"].intValue(), 3);
  EXPECT_EQ(general[1]["*KLVQPrintMode2"].intValue(), 1);
  EXPECT_TRUE(general[1].asDictionary()->contains("0"));
}

TEST_F(MediaUpdatePresets, APhotoPresetForEachTableMediaThatTheBorderlessModelAllows) {
  // A model with borderless printing: 22 and 68 allow it, 28 does not; each
  // media's print-mode positions hold 10, 5, 30 and its default quality is
  // 10 (print mode 1).
  ScriptedAccessor accessor;
  accessor.available = {{35, {0, 1}}};
  accessor.menuLink = [](const auto& settings, std::int16_t changed,
                         std::int16_t required) -> std::optional<std::vector<std::int16_t>> {
    const auto media = ScriptedAccessor::setting(settings, accessors::kSlotMediaType);
    if (changed != 1) return std::nullopt;
    if (required == 35) return media == 28 ? std::vector<std::int16_t>{0} : std::vector<std::int16_t>{0, 1};
    // The three lists stand for the print-mode positions. The default quality 10 is in the one for
    // 29, the first, which gives the print mode 1 of the expected entries.
    if (required == 29) return std::vector<std::int16_t>{10};
    if (required == 30) return std::vector<std::int16_t>{5};
    if (required == 31) return std::vector<std::int16_t>{30};
    return std::nullopt;
  };
  accessor.menuLinkDefault = [](const auto&, std::int16_t, std::int16_t required)
      -> std::optional<std::int16_t> { return required == 3 ? std::optional<std::int16_t>(10) : std::nullopt; };
  // 28 drops out by the borderless answer above. 77 would pass it but has no row in the photo
  // table, so 22 and 68 remain.
  const platform::Array media = {mediaEntry("custom-media-type-kelvo-a", 28, 28, false),
                                 mediaEntry("custom-media-type-kelvo-b", 22, 22, false),
                                 mediaEntry("custom-media-type-kelvo-c", 68, 68, false),
                                 mediaEntry("custom-media-type-kelvo-d", 77, 77, false)};
  const auto presets = manager_->zepPresetDictionaryWithCommonAccessor(&accessor, &media, nullptr);
  ASSERT_TRUE(presets);
  const auto entry = [](int id) {
    return "*APPrinterPreset Photo_on_Dunmira/Photo on Dunmira: \"\n\t*KLVQMediaType " +
           std::to_string(id) +
           "\n\t*KLVQPrintMode2 1\n\t*KLVQPrintQuality 10\n"
           "\tcom.apple.print.preset.graphicsType Photo\"\n*End\n";
  };
  // The entries follow the order of the media list. Both media have the same preset name, and the
  // French text below repeats its line instead of merging the two.
  EXPECT_EQ(presets->get("English").stringValue(), entry(22) + entry(68));
  EXPECT_EQ(presets->get("French").stringValue(),
            "*fr.APPrinterPreset Photo_on_Dunmira/Photo on Dunmira: \"\"\n"
            "*fr.APPrinterPreset Photo_on_Dunmira/Photo on Dunmira: \"\"\n");
}

TEST_F(MediaUpdatePresets, GeneralPresetsForPlainPaperOnly) {
  const platform::Array media = {mediaEntry("custom-media-type-kelvo-p", 0, 0, false),
                                 mediaEntry("custom-media-type-kelvo-g", 50, 50, false)};
  const auto presets = manager_->zepGeneralPresetDictionaryWithMediaArray(&media, nullptr);
  ASSERT_TRUE(presets);
  // Media 0 gets both rows of the general table, 50 adds nothing. Unlike a photo entry, these set
  // only the print mode and no print quality.
  EXPECT_EQ(presets->get("English").stringValue(),
            "*APPrinterPreset ZEP_General_0/General (Standard): \"\n\t*KLVQMediaType 0\n"
            "\t*KLVQPrintMode2 3\n\tcom.apple.print.preset.graphicsType General\"\n*End\n"
            "*APPrinterPreset ZEP_General_1/General (Fine): \"\n\t*KLVQMediaType 0\n"
            "\t*KLVQPrintMode2 1\n\tcom.apple.print.preset.graphicsType General\"\n*End\n");
  const platform::Array noPlain = {mediaEntry("custom-media-type-kelvo-g", 50, 50, false)};
  // Nothing to write gives no dictionary at all, not one with empty texts.
  EXPECT_FALSE(manager_->zepGeneralPresetDictionaryWithMediaArray(&noPlain, nullptr));
}

TEST_F(MediaUpdatePresets, TheWritersReplaceTheSpanOfPresetsOrInsertAtTheirAnchor) {
  const std::string entries = "*APPrinterPreset N/n: \"\n\"\n*End\n";
  const std::string french = "*fr.APPrinterPreset N/m: \"\"\n";
  const platform::Dictionary presets{{"English", entries}, {"French", french}};
  const std::string old = "*APPrinterPreset O/o: \"\n\t*KLVQMediaType 1\"\n*End\n";
  const struct {
    const char* name;
    bool general;
    // Null asks the writer to remove the presets instead of replacing them.
    const platform::Dictionary* presets;
    std::string before, after;
  } cases[] = {
      {"the span takes the blank line after it", false, &presets,
       "*A: 1\n" + old + "\n*KLVQMediaTypeTOLM 1: \"t\"\n",
       "*A: 1\n" + entries + "*KLVQMediaTypeTOLM 1: \"t\"\n" + french},
      {"without presets: before the relation lines", false, &presets,
       "*A: 1\n*KLVQMediaTypeTOLM 1: \"t\"\n*fr.Other 1/x: \"\"\n",
       "*A: 1\n" + entries + "*KLVQMediaTypeTOLM 1: \"t\"\n*fr.Other 1/x: \"\"\n" + french},
      {"general presets after photo presets: from the first photo preset", true, &presets,
       "*APPrinterPreset Photo_on_X/x: \"\n\"\n*End\n*APPrinterPreset ZEP_General_0/g: \"\n\"\n"
       "*End\n*Q: 1\n",
       entries + "*Q: 1\n" + french},
      {"without general presets: before the constraints", true, &presets,
       old + "*UIConstraints: *A *B\n", old + entries + "*UIConstraints: *A *B\n" + french},
      {"without texts the presets and their names go", false, nullptr,
       old + "*fr.APPrinterPreset O/p: \"\"\n*Q: 1\n", "*Q: 1\n"},
  };
  // The English entries go where the old presets were or, without any, to the anchor: the relation
  // lines for photo presets, the constraints for general ones. The French lines go to the end of
  // the text. In the third case the span starts at the photo preset, so the general writer takes
  // that out as well; in the fourth a preset that is not a general one stays in front of the new
  // entries.
  for (const auto& c : cases) {
    std::string text = c.before;
    const bool written = c.general ? manager_->zepWriteGeneralPresetWithPresetDic(c.presets, &text)
                                   : manager_->zepWritePresetWithPresetDic(c.presets, &text);
    EXPECT_TRUE(written) << c.name;
    EXPECT_EQ(text, c.after) << c.name;
  }
  // A PPD in English only: the entries are written, the answer is NO.
  addQueue("english", "*PPD-Adobe: \"4.3\"\n*cupsLanguages: \"\"\n");
  std::string text = "*A: 1\n";
  // The text has no anchor, so the entries go to its end; the French lines are left out, as this
  // queue does not list the language. The NO comes with a changed text here, so a caller must not
  // take it to mean that nothing was written.
  EXPECT_FALSE(manager("english")->zepWritePresetWithPresetDic(&presets, &text));
  EXPECT_EQ(text, "*A: 1\n" + entries);
}

}  // namespace
}  // namespace mediaupdatetest
