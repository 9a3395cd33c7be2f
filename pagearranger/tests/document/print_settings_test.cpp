// A job's option string as the layout's print settings.
#include <gtest/gtest.h>

#include "pagearranger/document/ZEPFLPrintSettings.h"

namespace {

using pagearranger::ZEPFLPrintSettings;

// Parsing tells a missing option string from a blank one: nullopt gives no settings object at all,
// while blanks alone give an object whose printSettings() is null.
TEST(LayoutPrintSettings, EveryOptionOfTheStringIsATextEntry) {
  EXPECT_FALSE(ZEPFLPrintSettings::initWithCupsOptions(std::nullopt).has_value());
  const auto empty = ZEPFLPrintSettings::initWithCupsOptions("   ");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->printSettings(), nullptr);

  const auto settings = ZEPFLPrintSettings::initWithCupsOptions(
      "PageSize=A4 KLVQMediaSupply=70 job-name='Two words' noborder copies=2");
  ASSERT_TRUE(settings.has_value());
  ASSERT_NE(settings->printSettings(), nullptr);
  const auto& values = settings->printSettings()->values();
  // Five options make five entries: the quotes keep 'Two words' together as one value and are
  // themselves dropped, and the bare noborder is stored under the key border.
  EXPECT_EQ(values.size(), 5u);
  EXPECT_EQ(values.get("PageSize"), platform::Value("A4"));
  EXPECT_EQ(values.get("KLVQMediaSupply"), platform::Value("70"));
  EXPECT_EQ(values.get("job-name"), platform::Value("Two words"));
  // CUPS reads a bare "noname" as name=false; numbers stay text.
  EXPECT_EQ(values.get("border"), platform::Value("false"));
  EXPECT_EQ(values.get("copies"), platform::Value("2"));
}

}  // namespace
