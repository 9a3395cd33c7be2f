// Print settings: a read tells a value, an unset key and a failed read apart.
#include "platform/printing/print_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintSettings, ReadTellsValueUnsetAndFailureApart) {
  platform::PrintSettings settings;
  ASSERT_TRUE(settings.setValue("com.apple.print.PageToPaperMappingType", 2));

  auto set = settings.getValue("com.apple.print.PageToPaperMappingType");
  ASSERT_TRUE(set.ok());
  ASSERT_TRUE(set->has_value());
  EXPECT_EQ((*set)->intValue(), 2);

  auto unset = settings.getValue("PaperInfoIsSuggested");
  ASSERT_TRUE(unset.ok());
  EXPECT_FALSE(unset->has_value());

  for (const char* bad : {"", "Paper\nInfo"}) {
    EXPECT_FALSE(settings.getValue(bad).ok()) << bad;
    EXPECT_FALSE(settings.setValue(bad, 1)) << bad;
  }
}

TEST(PrintSettings, NullValueRemovesTheKey) {
  platform::PrintSettings settings;
  ASSERT_TRUE(settings.setValue("PaperInfoIsSuggested", true));
  ASSERT_TRUE(settings.setValue("PaperInfoIsSuggested", platform::Value()));
  auto read = settings.getValue("PaperInfoIsSuggested");
  ASSERT_TRUE(read.ok());
  EXPECT_FALSE(read->has_value());
  EXPECT_TRUE(settings.values().empty());
}

}  // namespace
