// The localisation layer: variant choice, every look-up and the common texts.
#include "caretaker/VQUtilityLocalize.h"

#include <gtest/gtest.h>

#include "suitetest/scoped_environment.h"
#include "test_bundle.h"

namespace {

using caretaker::VQUtilityLocalize;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Array;
using platform::Dictionary;
using Texts = std::vector<std::string>;

// Builds one list entry. Without variants LocalizeType is left out altogether, so such an entry
// also checks that a missing type table leads to DEFAULT.
Dictionary entry(Dictionary types, Dictionary keys) {
  Dictionary e;
  if (!types.empty()) e.set("LocalizeType", std::move(types));
  e.set("LocalizeKey", std::move(keys));
  return e;
}

// A text is found in steps: the model number picks a variant from LocalizeType, or DEFAULT when
// none matches; the variant picks a key from LocalizeKey; the strings table turns that key into
// text. The entries differ in what the key is: a text, a list, a dictionary, or missing.
class Localize : public ::testing::Test {
 protected:
  static Dictionary list() {
    return Dictionary{
        {"ZEPUtilitySetSilentMode",
         Dictionary{
             {"Title", entry({{"A", "1234,5678"}}, {{"DEFAULT", "k1"}, {"A", "k2"}})},
             {"Spaced", entry({{"A", "1234, 5678"}}, {{"DEFAULT", "k1"}, {"A", "k2"}})},
             {"Lacking", entry({{"B", "5678"}}, {{"DEFAULT", "k1"}})},
             {"Feeder", entry({}, {{"DEFAULT", Dictionary{{"Rear", "k1"}, {"Front", "k2"}}}})},
             {"Plain", entry({}, {{"DEFAULT", "k2"}})},
             {"Radio", entry({}, {{"DEFAULT", Array{"k1", "k2", "untranslated"}}})},
             {"Cartridge", entry({}, {{"DEFAULT", Dictionary{{"Full", Array{"k2"}}}}})},
             {"Names", entry({}, {{"DEFAULT", Dictionary{{"x", "k1"}, {"y", "k2"}}}})},
             {"Page", Dictionary{{"1", entry({}, {{"DEFAULT", "k2"}})}}},
             {"NoKeys", Dictionary{{"LocalizeType", Dictionary{}}}},
         }},
        {"Cleaning", Dictionary{{"MenuItem", entry({}, {{"DEFAULT", "k1"}})}}},
        {"Common", Dictionary{{"NotExecutedAlert", entry({}, {{"DEFAULT", "format"}})}}},
    };
  }
  static std::string strings() {
    // "untranslated" from the list above has no line here on purpose. The format mixes %d, %@, a
    // numbered %1$@ and %% so that the filling of each can be told apart.
    return "\"k1\" = \"first\";\n\"k2\" = \"second\";\n"
           "\"format\" = \"Error %d on %@ (%1$@) 100%%\";\n";
  }
  ScratchBundle bundle_{{{"ZEPLocalizeInfo.plist", plistText(list())},
                         {"English.lproj/Localizable.strings", strings()}}};
};

// For model 5678, "1234,5678" splits into "1234" and "5678"; the second piece matches, so variant
// A gives k2 and "second". Model 42 matches no piece and takes DEFAULT, k1, "first". A variant
// that matches but has no key does not go back to DEFAULT.
TEST_F(Localize, VariantListsMatchWholeUntrimmedPieces) {
  struct Case {
    std::int64_t model;
    const char* key;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {5678, "Title", "second"}, {1234, "Title", "second"}, {42, "Title", "first"},
      {5678, "Spaced", "first"},  // " 5678" is not "5678"
      {1234, "Spaced", "second"},
      {5678, "Lacking", std::nullopt},  // the chosen variant has no key: nothing
      {42, "Lacking", "first"},
      {42, "Missing", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VQUtilityLocalize(c.model).zepLocalizeStringForFunction("ZEPUtilitySetSilentMode",
                                                                      c.key),
              c.text)
        << c.model << " " << c.key;
  EXPECT_EQ(VQUtilityLocalize(5678).zepLocalizeStringTypeForFunction("ZEPUtilitySetSilentMode",
                                                                     "Title"),
            "A");
  // The same gap that reads as absent through the function look-up is an empty text when asked by
  // key array, so callers of this form cannot tell the two apart.
  EXPECT_EQ(VQUtilityLocalize(5678).localizeStringWithKeyArray(
                {"ZEPUtilitySetSilentMode", "Lacking"}),
            "");
}

TEST_F(Localize, EachLookUpReadsItsKindOfKeyAndAnswersAbsentAsItsTableSays) {
  const VQUtilityLocalize texts(42);
  const char* f = "ZEPUtilitySetSilentMode";
  EXPECT_EQ(texts.zepLocalizeStringForFunctionFeeder(f, "Feeder", "Front"), "second");
  // A plain text serves whichever feeder is asked for; only a dictionary is searched by feeder,
  // and there an unknown one is absent.
  EXPECT_EQ(texts.zepLocalizeStringForFunctionFeeder(f, "Plain", "Front"), "second");
  EXPECT_EQ(texts.zepLocalizeStringForFunctionFeeder(f, "Feeder", "Top"), std::nullopt);
  EXPECT_EQ(texts.zepLocalizeStringForFunction(f, "Page", "1"), "second");
  // The further key "Rear" changes nothing, because the entry for page 1 is already a plain text.
  EXPECT_EQ(texts.zepLocalizeStringForFunction(f, "Page", "1", "Rear"), "second");
  EXPECT_EQ(texts.zepLocalizeStringSetForFunction(f, "Radio"),
            (Texts{"first", "second", "untranslated"}));
  EXPECT_EQ(texts.zepLocalizeStringSetForFunction(f, "Plain"), Texts{});  // not a list
  EXPECT_EQ(texts.zepLocalizeStringSetForFunction("NoSuchFunction", "Radio"), Texts{});
  // The entry's name comes last here and the key inside its dictionary before it: "Full" is looked
  // up in "Cartridge".
  EXPECT_EQ(texts.zepLocalizeStringArrayWithFunction(f, "Full", "Cartridge"), Texts{"second"});
  // An unknown inner key gives an empty list, while an entry with no LocalizeKey at all, as on the
  // next line, is absent.
  EXPECT_EQ(texts.zepLocalizeStringArrayWithFunction(f, "Empty", "Cartridge"), Texts{});
  EXPECT_EQ(texts.zepLocalizeStringArrayWithFunction(f, "Full", "NoKeys"), std::nullopt);
  EXPECT_EQ(texts.zepLocalizeStringDicWithFunction(f, "Page", "1"), Dictionary{});
  // Only the values are translated; the names x and y stay as they are.
  EXPECT_EQ(texts.localizeStringDicWithKeyArray({f, "Names"}),
            (Dictionary{{"x", "first"}, {"y", "second"}}));
  EXPECT_EQ(texts.localizeStringArrayWithKeyArray({f, "Radio"}),
            (Texts{"first", "second", "untranslated"}));
  EXPECT_EQ(texts.localizeStringArrayWithKeyArray({f, "Missing"}), std::nullopt);
  EXPECT_EQ(texts.localizeStringArrayWithKeyArray({}), std::nullopt);
  EXPECT_EQ(texts.localizeStringArrayWithKeyArray({f, "Cartridge"}, "Full"), Texts{"second"});
  // The extra key picks a list out of a dictionary; where the entry is a list already, it is
  // ignored and the whole list comes back.
  EXPECT_EQ(texts.localizeStringArrayWithKeyArray({f, "Radio"}, "Full"),
            (Texts{"first", "second", "untranslated"}));
  EXPECT_EQ(texts.menuTitle("Cleaning"), "first");
  // The list has no "TestPrint" function, so its menu title is absent rather than the key, unlike
  // the damaged list further down.
  EXPECT_EQ(texts.menuTitle("TestPrint"), std::nullopt);
}

TEST_F(Localize, AnUntranslatedKeyShowsAsTheKeyAndNoKeyAsEmptyText) {
  EXPECT_EQ(VQUtilityLocalize::localizedText("untranslated"), "untranslated");
  EXPECT_EQ(VQUtilityLocalize::localizedText(std::nullopt), "");
}

TEST_F(Localize, TheSendErrorTextIsFilledWithoutReadingPrintfSequences) {
  // Both %@ and %1$@ take the queue name and %% becomes one percent sign, while %d stays as
  // written because no number is filled in. The %s inside the name is copied as plain text, where
  // a printf call would look for another argument.
  EXPECT_EQ(VQUtilityLocalize(42).zepLocalizeStringJobStatusSendError("Queue %s"),
            "Error %d on Queue %s (Queue %s) 100%");
}

// A text list that exists but cannot be read (cut short): a damaged
// translation gives way to the English list; without any readable list each
// single text is its key, never nothing. Each damaged file is reported once.
TEST(DamagedTexts, FallBackToTheEnglishListThenToTheKeyAndAreReportedOnce) {
  suitetest::ScopedEnvironment language("LANGUAGE", "de");
  const std::string full = plistText(Dictionary{
      {"Cleaning", Dictionary{{"GuideMsg", entry({}, {{"DEFAULT", "k1"}})}}}});
  // Half of a valid list: it starts like a property list but breaks off before its closing tags,
  // so it exists and still fails to parse.
  const std::string cut = full.substr(0, full.size() / 2);
  // Only the German strings translate k1. "erste" below therefore shows that the key came from the
  // English list while the text still came from the user's language.
  ScratchBundle bundle{{{"German.lproj/ZEPLocalizeTranslated.plist", cut},
                        {"English.lproj/ZEPLocalizeTranslated.plist", full},
                        {"ZEPLocalizeCut.plist", cut},
                        {"German.lproj/Localizable.strings", "\"k1\" = \"erste\";\n"}}};

  // Capturing starts before the first object is made, so that a report made during construction is
  // caught as well.
  testing::internal::CaptureStderr();
  const VQUtilityLocalize translated(0, "ZEPLocalizeTranslated");
  EXPECT_EQ(translated.zepLocalizeStringForFunction("Cleaning", "GuideMsg"), "erste");

  const VQUtilityLocalize damaged(0, "ZEPLocalizeCut");
  // Used for no look-up: a second object on the same damaged file, there to show that the file is
  // not reported again.
  const VQUtilityLocalize again(0, "ZEPLocalizeCut");
  // With no readable list the answer is the last key given, however many come before it:
  // "Cleaning", "1", "GuideBtnOK" gives "GuideBtnOK".
  EXPECT_EQ(damaged.zepLocalizeStringForFunction("Cleaning", "GuideMsg"), "GuideMsg");
  EXPECT_EQ(damaged.zepLocalizeStringForFunction("Cleaning", "1", "GuideBtnOK"), "GuideBtnOK");
  EXPECT_EQ(damaged.localizeStringWithKeyArray({"Cleaning", "GuideBtnCancel"}), "GuideBtnCancel");
  const std::string reported = testing::internal::GetCapturedStderr();

  const std::string germanLine = "ZEPLocalizeTranslated.plist cannot be read; the English list";
  EXPECT_NE(reported.find(germanLine), std::string::npos) << reported;
  const std::string cutLine = "ZEPLocalizeCut.plist cannot be read; its texts show as their keys";
  const auto first = reported.find(cutLine);
  // This has to stop the test: with nothing found, first + 1 would wrap round to 0 and the search
  // below would start again from the beginning.
  ASSERT_NE(first, std::string::npos) << reported;
  EXPECT_EQ(reported.find(cutLine, first + 1), std::string::npos) << "reported once\n" << reported;
}

TEST(InstalledTexts, FollowTheUsersLanguageAtEachQuestion) {
  caretakertest::useInstalledBundle();
  // Made once, before either language is set. The same object then answers in German and in
  // English, so the language must be read at each look-up and not kept from construction.
  const VQUtilityLocalize texts(611);
  {
    suitetest::ScopedEnvironment language("LANGUAGE", "de");
    EXPECT_EQ(texts.menuTitle("Cleaning"), "Reinigung");
    EXPECT_EQ(texts.zepLocalizeStringJobStatusSendError("Q"),
              "Der Auftrag konnte nicht an Q gesendet werden.");
  }
  {
    suitetest::ScopedEnvironment language("LANGUAGE", "en");
    EXPECT_EQ(texts.menuTitle("Cleaning"), "Cleaning");
    EXPECT_EQ(texts.zepLocalizeStringJobTitleApplySettings(), "Applying the settings");
  }
}

}  // namespace
