// The installed strings tables: current with their UTF-8 sources, in the
// form both readers take.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "phrasebook_internal.h"
#include "phrasebook_test_support.h"
#include "platform/core/file_io.h"
#include "platform/core/strings_table.h"
#include "platform/core/text_encoding.h"

namespace {

using namespace phrasebooktest;

// Encodes each UTF-8 source table as big-endian UTF-16 and compares the result byte for byte with
// the installed file, then parses the installed bytes. A source edited without a rebuild therefore
// fails the comparison.
TEST(InstalledStrings, AreTheirSourcesInUtf16WithAByteOrderMark) {
  const std::filesystem::path sources = PHRASEBOOK_STRINGS_SOURCES;
  const std::filesystem::path resources = kInstalledData / kFrameworkPart / "Contents/Resources";
  // VQLocalizable in every language a queue PPD carries, CLSLocalizable in four.
  for (const char* language :
       {"en",    "ja", "nl", "fr", "de", "it", "es", "zh_CN", "pl", "ru", "pt",
        "zh_TW", "ko", "da", "nb", "sv", "fi", "cs", "ar",    "tr", "th"}) {
    // This is a substring search, so it works only while no other listed code occurs inside the
    // text: "fr" is found at position 3, "zh_CN" nowhere.
    const bool utility = std::string_view("en fr de ja").find(language) != std::string_view::npos;
    for (const char* table : {"VQLocalizable.strings", "CLSLocalizable.strings"}) {
      if (!utility && std::string_view(table) == "CLSLocalizable.strings") continue;
      auto source = platform::readFile(sources / language / table, 1 << 20);
      auto installed =
          platform::readFile(resources / (std::string(language) + ".lproj") / table, 1 << 20);
      // A missing file ends the whole test here, while an outdated one is only recorded and the
      // loop goes on.
      ASSERT_TRUE(source.ok() && installed.ok()) << language << "/" << table;
      auto expected = platform::encodeText(std::string(source->begin(), source->end()),
                                           platform::TextEncoding::Utf16BE, true);
      ASSERT_TRUE(expected.ok());
      EXPECT_EQ(*installed, *expected)
          << language << "/" << table << " is out of date: build strings-data";

      // Equal bytes prove only that the file matches its source; parsing also catches a source
      // that is itself malformed or has no entries.
      auto parsed = platform::StringsTable::parse(*installed, table);
      ASSERT_TRUE(parsed.ok()) << parsed.message();
      EXPECT_FALSE(parsed->empty());
    }
  }
}

}  // namespace
