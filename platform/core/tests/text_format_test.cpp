#include "platform/core/text_format.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFormat, FillsObjectPlaceholdersOnlyAndNeverRereadsValues) {
  struct Case {
    const char* format;
    std::vector<std::string> values;
    const char* filled;
  };
  const Case cases[] = {
      {"The %@ is set to %@.", {"Paper Source", "Sheet"}, "The Paper Source is set to Sheet."},
      {"%2$@ before %1$@", {"a", "b"}, "b before a"},
      {"100%% of %@", {"x"}, "100% of x"},
      {"%d %s %n %@", {"v"}, "%d %s %n v"},                // printf sequences stay text
      {"%@ and %@ and %3$@", {"only"}, "only and  and "},  // missing values are empty
      {"%@", {"%@ %s %1$@"}, "%@ %s %1$@"},                // an inserted value is not a format
      {"%0$@ %x$@ 50%", {"a"}, "%0$@ %x$@ 50%"},
      {"Error %d: %@", {}, "Error %d: "},                  // no arguments: nothing is read
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::fillTextFormat(c.format, c.values), c.filled) << c.format;
}

}  // namespace
