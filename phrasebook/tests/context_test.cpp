// The look-up context.
#include <gtest/gtest.h>

#include "phrasebook/phrasebook.h"
#include "phrasebook_test_support.h"

namespace {

using namespace phrasebooktest;

// Checks a look-up context through its life: it is created and released around each test, bound to
// a model type, given one localization's strings table and asked for texts. The first test swaps
// and then unloads the table; the other two leave out the model's database or the whole framework.
// Each test finds the install folder through an environment variable that the fixture sets before
// the context is created.
class Context : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VQPDELSCreate(&context_), 0); }
  void TearDown() override { VQPDELSRelease(context_); }
  InstalledRoot installed_;
  VQPDELSContextRef context_;
};

TEST_F(Context, StringsTableOfALocalization) {
  ASSERT_EQ(VQPDELSInitialize(context_.get(), 611, std::nullopt), 0);
  ASSERT_NE(VQPDELSLoadLocalizableStringsForLocalization(context_.get(), "fr"), nullptr);
  struct Case {
    const char* keyword;
    int16_t value;
    const char* text;
  };
  const Case cases[] = {
      {"KLVQPrintQuality", 10, "\u00c9lev\u00e9e (rouleau)"},
      {"KLVQPrintQuality", 15, "PQ_Missing_611"},  // the first key found, without text: the key
      {"KLVQGrayScale", 1, "Niveaux de gris"},     // from the generic database
      {"KLVQMediaSupply", 72, "Rouleau sup\u00e9rieur"},
      {"KLVQGrayScale", 9, "KLVQGrayScale"},  // no key: the keyword
  };
  for (const Case& c : cases)
    EXPECT_EQ(VQPDELSCopyLocalizedString(context_.get(), c.keyword, c.value), c.text);

  // Another localization replaces the table.
  ASSERT_NE(VQPDELSLoadLocalizableStringsForLocalization(context_.get(), "de"), nullptr);
  // The same keyword and value gave French text above, so a table kept from the first load would
  // show here.
  EXPECT_EQ(VQPDELSCopyLocalizedString(context_.get(), "KLVQPrintQuality", 10), "Hoch (Rolle)");
  EXPECT_EQ(VQPDELSLoadLocalizableStringsForLocalization(context_.get(), "xx"), nullptr);

  // Unloaded: the stand-alone model look-up in the user's language.
  VQPDELSUnloadLocalizableStrings(context_.get());
  // With the table gone the environment picks the language, so it is pinned to English. Value 15
  // gave the bare key PQ_Missing_611 from the French table; this path goes on to the generic key
  // and finds its text.
  ScopedEnv language("LANGUAGE", "en");
  EXPECT_EQ(VQPDELSCopyLocalizedString(context_.get(), "KLVQPrintQuality", 15), "Highest");
}

TEST_F(Context, MissingDatabasesGiveTheKeyword) {
  ASSERT_EQ(VQPDELSInitialize(context_.get(), 480, std::nullopt), 0);  // no database of type 480
  ASSERT_NE(VQPDELSLoadLocalizableStringsForLocalization(context_.get(), "fr"), nullptr);
  // The stand-alone look-up answers "Print Quality" for the same model, keyword and value; a
  // context with a loaded table gives the bare keyword.
  EXPECT_EQ(VQPDELSCopyLocalizedString(context_.get(), "KLVQPrintQuality", 10), "KLVQPrintQuality");
}

TEST_F(Context, MissingBundle) {
  ScopedEnv nowhere("KELVO_INSTALL_DIR", (installed_.root().path() / "empty").string());
  EXPECT_EQ(VQPDELSInitialize(context_.get(), 611, "queue"), kVQPDELSBundleNotFound);
  // A failed initialization leaves a context that can still be asked and must still be released.
  EXPECT_EQ(VQPDELSCopyLocalizedString(context_.get(), "KLVQPrintQuality", 10), "KLVQPrintQuality");
  EXPECT_EQ(VQPDELSLoadLocalizableStringsForLocalization(context_.get(), "fr"), nullptr);
}

}  // namespace
