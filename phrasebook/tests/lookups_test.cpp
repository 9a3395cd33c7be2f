// The model-type databases and the stand-alone look-ups over the installed
// strings tables and databases.
#include <gtest/gtest.h>

#include <string>

#include "phrasebook/phrasebook.h"
#include "phrasebook_internal.h"
#include "phrasebook_test_support.h"
#include "platform/core/plist.h"

namespace {

using namespace phrasebooktest;

class Lookups : public ::testing::Test {
 protected:
  void SetUp() override {
    bundle_ = phrasebook::ownBundle();
    ASSERT_NE(bundle_, nullptr) << "the framework bundle is not in " << kInstalledData;
  }
  InstalledRoot installed_;
  std::shared_ptr<const platform::Bundle> bundle_;
};

TEST_F(Lookups, DatabasesOfAModel) {
  VQModelTypeInfoDB databases;
  EXPECT_EQ(vq_loadModelTypeInfoDBWithModelID(74, &databases), 0);  // model type 73
  EXPECT_EQ(vq_getLocalizeKeyString(&*databases.slot[0], "KLVQMediaType", 0), "MT_Plain_73");
  EXPECT_EQ(vq_getLocalizeKeyString(&*databases.slot[1], "KLVQMediaType", -1), "MT_Unknown");
  EXPECT_EQ(vq_getLocalizeKeyString(&*databases.slot[1], "KLVQMediaType", 7), std::nullopt);
  EXPECT_EQ(vq_getLocalizeKeyString(&*databases.slot[1], "KLVQNoSuchKeyword", 0), std::nullopt);
  EXPECT_EQ(vq_getLocalizeKeyString(nullptr, "KLVQMediaType", 0), std::nullopt);
  vq_releaseModelTypeInfoDBWithModelID(&databases);
  EXPECT_FALSE(databases.slot[0] || databases.slot[1]);

  // A model type without a database: the generic one still loads.
  EXPECT_EQ(vq_loadModelTypeInfoDBWithModelID(480, &databases), kVQPDELSDatabaseNotFound);
  EXPECT_FALSE(databases.slot[0]);
  EXPECT_TRUE(databases.slot[1]);
}

TEST_F(Lookups, MissingPiecesOfTheFramework) {
  VQModelTypeInfoDB databases;
  {
    ScopedEnv nowhere("KELVO_INSTALL_DIR", (installed_.root().path() / "empty").string());
    EXPECT_EQ(vq_loadModelTypeInfoDBWithModelID(611, &databases), kVQPDELSBundleNotFound);
    EXPECT_EQ(vq_loadLocalizableStringsWithPlist("en"), nullptr);
  }
  ScopedEnv partial("KELVO_INSTALL_DIR",
                    copyFrameworkWithout(installed_.root(), {"0.plist"}).string());
  EXPECT_EQ(vq_loadModelTypeInfoDBWithModelID(611, &databases), kVQPDELSDatabaseNotFound);
  EXPECT_TRUE(databases.slot[0]);  // a loaded slot stays filled
  EXPECT_FALSE(databases.slot[1]);
  // Without the generic database the model look-up answers the keyword's own entry.
  EXPECT_EQ(VQ_CFBundleCopyLocalizedStringWithModelID(*bundle_, 611, "KLVQPrintQuality", 10),
            "Print Quality");
  EXPECT_EQ(VQ_CFBundleCopyLocalizedStringWithModelIDForLocalization(*bundle_, 611,
                                                                     "KLVQPrintQuality", 10, "fr"),
            "KLVQPrintQuality");
}

// A database file is parsed once while a reading of it is held, and a file
// changed since is read again: the older reading stays as it was.
TEST_F(Lookups, DatabasesAreSharedUntilTheirFileChanges) {
  const auto install = copyFrameworkWithout(installed_.root(), {});
  ScopedEnv copy("KELVO_INSTALL_DIR", install.string());
  VQModelTypeInfoDB first, second, third;
  ASSERT_EQ(vq_loadModelTypeInfoDBWithModelID(611, &first), 0);
  ASSERT_EQ(vq_loadModelTypeInfoDBWithModelID(611, &second), 0);
  EXPECT_EQ(first.slot[0], second.slot[0]);
  EXPECT_EQ(first.slot[1], second.slot[1]);

  const auto file = install / kFrameworkPart / "Contents/Resources/611.plist";
  platform::Value database = platform::readPropertyListFile(file).value();
  database.asDictionary()->find("KLVQPrintQuality")->asDictionary()->set("10", "PQ_Changed");
  ASSERT_TRUE(platform::writePropertyListFile(file, database));
  ASSERT_EQ(vq_loadModelTypeInfoDBWithModelID(611, &third), 0);
  EXPECT_NE(third.slot[0], first.slot[0]);
  EXPECT_EQ(third.slot[1], first.slot[1]);  // the generic database did not change
  EXPECT_EQ(vq_getLocalizeKeyString(&*third.slot[0], "KLVQPrintQuality", 10), "PQ_Changed");
  EXPECT_EQ(vq_getLocalizeKeyString(&*first.slot[0], "KLVQPrintQuality", 10), "PQ_High_611");
}

TEST_F(Lookups, ModelLookupOrder) {
  struct Case {
    int16_t model;
    const char* keyword;
    int16_t value;
    const char* text;
  };
  const Case cases[] = {
      {611, "KLVQPrintQuality", 10, "High (Roll)"},  // the model's own key
      {611, "KLVQPrintQuality", 15, "Highest"},      // model key without text: the generic key
      {611, "KLVQPrintQuality", 5, "Draft"},         // value only in the generic database
      {611, "KLVQGrayScale", 1, "Grayscale"},        // keyword only in the generic database
      {74, "KLVQPrintQuality", 10, "High"},          // model 74 reads type 73's database
      {74, "KLVQPrintQuality", 0, "Normal"},
      {352, "KLVQMediaType", -1, "MT_Unknown"},            // a generic key without text: the key
      {611, "KLVQPrintQuality", 99, "Print Quality"},      // no key at all: the keyword's entry
      {611, "KLVQNoSuchKeyword", 1, "KLVQNoSuchKeyword"},  // ... or the keyword
      {480, "KLVQPrintQuality", 10, "Print Quality"},      // no model database: the keyword's entry
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VQ_CFBundleCopyLocalizedStringWithModelID(*bundle_, c.model, c.keyword, c.value),
              c.text)
        << c.model << " " << c.keyword << " " << c.value;
    EXPECT_EQ(UTL_CFBundleCopyLocalizedString2(*bundle_, c.model, c.keyword, c.value), c.text);
  }
}

TEST_F(Lookups, NumberedVariantsStepBackAlongTheChain) {
  struct Case {
    const char* key;
    uint16_t flags;
    const char* text;
  };
  const Case cases[] = {
      {"Cleaning", 769, "Cleaning (Print Head 2)"},  // 03 missing, 02 present
      {"Cleaning", 513, "Cleaning (Print Head 2)"},
      {"Cleaning", 4353, "Cleaning (Both Heads)"},  // number 11
      {"NozzleCheck", 1537, "Nozzle Check (Head 6)"},
      {"NozzleCheck", 1281, "Nozzle Check (Head 1)"},  // 05, 04, 03, 02, 11 missing, then 01
      {"Cleaning", 1281, "Cleaning (Print Head 2)"},   // 05, 04, 03 missing, then 02
      {"Alignment", 1537, "Head Alignment"},           // every number missing: the plain key
      {"Alignment", 1, "Head Alignment"},
      {"Missing", 1, "Missing"},
      {"Cleaning", 0x0301 | 0x1000, "Cleaning"},  // number 13, outside the chain: the plain key
      {"Cleaning", 0x0300, "Cleaning"},           // the default table, which has no such key
  };
  for (const Case& c : cases)
    EXPECT_EQ(UTL_CFBundleCopyLocalizedString(*bundle_, c.key, c.flags), c.text)
        << c.key << " " << c.flags;
  EXPECT_EQ(PDE_CFBundleCopyLocalizedString(*bundle_, "Cleaning"), "Cleaning");
}

TEST_F(Lookups, NamedLocalizationOnBothSidesOf10_5) {
  struct Case {
    const char* keyword;
    int16_t value;
    const char* localization;
    const char* text;
  };
  const Case cases[] = {
      {"KLVQPrintQuality", 10, "fr", "\u00c9lev\u00e9e (rouleau)"},
      {"KLVQPrintQuality", 10, "ja", "\u9ad8\u54c1\u8cea (\u30ed\u30fc\u30eb\u7d19)"},
      {"KLVQPrintQuality", 15, "fr",
       "PQ_Highest"},                         // model key without text: the generic key, as it is
      {"KLVQGrayScale", 1, "fr", "GS_Gray"},  // no model key: the generic key, as it is
      {"KLVQNoSuchKeyword", 1, "fr", "KLVQNoSuchKeyword"},
      {"KLVQPrintQuality", 10, "xx", "KLVQPrintQuality"},  // no such localization
      {"KLVQMediaType", 42, "en", "Fine Art Paper \"Museum\""},
  };
  for (int minor : {15, 4}) {
    platform::setOSVersion({10, minor, 0});
    for (const Case& c : cases)
      EXPECT_EQ(VQ_CFBundleCopyLocalizedStringWithModelIDForLocalization(*bundle_, 611, c.keyword,
                                                                         c.value, c.localization),
                c.text)
          << "10." << minor << " " << c.keyword << " " << c.value << " " << c.localization;
  }
}

TEST_F(Lookups, TablesOfALocalization) {
  auto table = vq_loadLocalizableStringsWithPlist("de");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(vq_copyStringForLocalizationWithPlist(table.get(), "PQ_Highest"), "H\u00f6chste");
  EXPECT_EQ(vq_copyStringForLocalizationWithPlist(table.get(), "MS_Roll2"), "MS_Roll2");
  EXPECT_EQ(vq_copyStringForLocalizationWithPlist(nullptr, "MS_Roll2"), "MS_Roll2");
  vq_releaseLocalizableStringsWithPlist(table);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(vq_loadLocalizableStringsWithPlist("xx"), nullptr);
  EXPECT_EQ(vq_loadLocalizableStringsWithPlist("../en"), nullptr);
}

class PPDLookups : public Lookups {
 protected:
  void SetUp() override {
    Lookups::SetUp();
    ppd_ = platform::ppd::open((kFixtures / "klv-s1000-pro-fr.ppd").c_str());
    ASSERT_NE(ppd_, nullptr);
  }
  ScopedEnv lcAll_{"LC_ALL", std::nullopt};
  ScopedEnv language_{"LANGUAGE", "en"};   // the bundle's own tables stay English
  ScopedEnv lang_{"LANG", "fr_FR.UTF-8"};  // read when the PPD opens
  platform::ppd::File ppd_;
};

TEST_F(PPDLookups, TranslationsOfTheQueuesPPD) {
  struct Case {
    const char* keyword;
    int16_t value;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"KLVQMediaType", 2, "Papier brillant en rouleau"},  // 16-bit 2 is the 32-bit choice 50
      {"KLVQMediaType", 3, "Toile"},
      {"klvqmediatype", 0, "Papier ordinaire"},
      {"KLVQMediaType", 7, std::nullopt},  // no 32-bit ID, no choice "7"
      {"KLVQPrintQuality", 10, "\u00c9lev\u00e9e"},
      {"KLVQPrintQuality", 5, std::nullopt},
      {"KLVQPDETitle", 16, "Qualit\u00e9 d'impression"},  // keyword number 16 of table G
      {"KLVQPDETitle", 65, "Qualit\u00e9 d'impression"},
      {"KLVQPDETitle", 13, std::nullopt},  // KLVQMediaSupply is not in the PPD
      {"KLVQPDETitle", 999, std::nullopt},
      {"KLVQNoSuchOption", 0, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(createLocalizedNameFromPPD(c.keyword, c.value, ppd_.get()), c.text)
        << c.keyword << " " << c.value;
  EXPECT_EQ(createLocalizedNameFromPPD(std::string(256, 'K'), 0, ppd_.get()), std::nullopt);
  EXPECT_EQ(createLocalizedNameFromPPD("KLVQMediaType", 0, nullptr), std::nullopt);
}

TEST_F(PPDLookups, PPDLookupFallsBackByModuleTypeAndModel) {
  EXPECT_EQ(VQ_CopyLocalizedStringFromPPD(*bundle_, 611, "PageSize", 3, ppd_.get()), std::nullopt);
  EXPECT_EQ(VQ_CopyLocalizedStringFromPPD(*bundle_, 611, "KLVQMediaType", 2, ppd_.get()),
            "Papier brillant en rouleau");
  // No such choice: a media-database PPD names the value itself.
  EXPECT_EQ(VQ_CopyLocalizedStringFromPPD(*bundle_, 611, "KLVQMediaType", 42, ppd_.get()),
            "KLVQMediaType 42");
  EXPECT_EQ(VQ_CopyLocalizedStringFromPPD(*bundle_, 611, "KLVQGrayScale", 1, ppd_.get()),
            "Grayscale");

  platform::setOSVersion({10, 4, 0});  // no PPD translations before 10.5
  EXPECT_EQ(VQ_CopyLocalizedStringFromPPD(*bundle_, 611, "KLVQMediaType", 2, ppd_.get()),
            "KLVQMediaType 2");
  EXPECT_EQ(VQ_CopyLocalizedStringFromPPD(*bundle_, 611, "KLVQPrintQuality", 10, ppd_.get()),
            "High (Roll)");
  EXPECT_EQ(VQ_CopyLocalizedStringFromPPD(*bundle_, 611, "KLVQPrintQuality", 10, nullptr),
            "High (Roll)");
}

TEST_F(PPDLookups, ACacheGivesTheSameTextsAndKeepsOnlyItsOwnPPDLocalized) {
  // The cache's own PPD is localized once; another PPD (here a second,
  // freshly opened copy of the same French queue PPD, not yet localized)
  // is still localized on its own look-up, so it answers in French too.
  platform::ppd::File other = platform::ppd::open((kFixtures / "klv-s1000-pro-fr.ppd").c_str());
  ASSERT_NE(other, nullptr);
  VQPPDLookupCache cache(ppd_.get());
  struct Case {
    const char* keyword;
    int16_t value;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"KLVQMediaType", 2, "Papier brillant en rouleau"},  // the PPD's translation
      {"KLVQPDETitle", 16, "Qualit\u00e9 d'impression"},
      {"KLVQMediaType", 42, "KLVQMediaType 42"},  // a media-database PPD names the value
      {"KLVQGrayScale", 1, "Grayscale"},          // the model's databases
      {"PageSize", 3, std::nullopt},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      for (ppd_file_t* ppd : {ppd_.get(), other.get()}) {
        EXPECT_EQ(VQ_CopyLocalizedStringFromPPD(*bundle_, 611, c.keyword, c.value, ppd, cache),
                  c.text)
            << c.keyword << " " << c.value << (ppd == other.get() ? " (other PPD)" : "");
      }
    }
  }
}

}  // namespace
