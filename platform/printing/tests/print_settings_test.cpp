// Print settings: a read tells a value, an unset key and a failed read apart.
#include "platform/printing/print_settings.h"

#include <gtest/gtest.h>

#include <functional>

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

// The change number moves with every change of the values and only then:
// a reader that kept it may trust what it read while it stands.
TEST(PrintSettings, GenerationMovesExactlyWhenTheValuesChange) {
  struct Case {
    const char* what = "";
    const char* key = "";
    platform::Value value = {};
    bool changes = false;
  };
  // Each case writes over the settings {"PaperInfoIsSuggested": true,
  // "Copies": int16 2, "Scale": 1.0}.
  const Case cases[] = {
      {"the same Boolean", "PaperInfoIsSuggested", true, false},
      {"another Boolean", "PaperInfoIsSuggested", false, true},
      {"the same 16-bit number", "Copies", std::int16_t{2}, false},
      {"an equal number of another width", "Copies", std::int32_t{2}, true},
      {"the same real", "Scale", 1.0, false},
      {"minus zero over 1.0", "Scale", -0.0, true},
      {"a new key", "Orientation", 1, true},
      {"removing a key", "Copies", platform::Value(), true},
      {"removing a missing key", "Orientation", platform::Value(), false},
      {"a refused key", "", 1, false},
      {"the same string over a number", "Copies", "2", true},
  };
  for (const Case& c : cases) {
    platform::PrintSettings settings;
    ASSERT_TRUE(settings.setValue("PaperInfoIsSuggested", true));
    ASSERT_TRUE(settings.setValue("Copies", std::int16_t{2}));
    ASSERT_TRUE(settings.setValue("Scale", 1.0));
    const auto before = settings.generation();
    (void)settings.setValue(c.key, c.value);
    EXPECT_EQ(settings.generation() != before, c.changes) << c.what;
  }
}

// Numbers are never reused across objects: settings handed over in place of
// others (or assigned over them) never look like the ones read before.
TEST(PrintSettings, CopiesAndOtherObjectsHaveTheirOwnGenerations) {
  platform::PrintSettings first;
  ASSERT_TRUE(first.setValue("Copies", 2));
  platform::PrintSettings second;
  EXPECT_NE(first.generation(), second.generation());

  const platform::PrintSettings copy = first;
  EXPECT_EQ(copy.values(), first.values());
  EXPECT_NE(copy.generation(), first.generation());

  const auto before = second.generation();
  second = first;
  EXPECT_NE(second.generation(), before);
  EXPECT_NE(second.generation(), first.generation());

  platform::PrintSettings moved = std::move(second);
  EXPECT_NE(moved.generation(), copy.generation());
  EXPECT_NE(moved.generation(), 0u);
}

// The related number stands for what the holder keeps beside the values: a
// value written leaves it, a note of a related change or touch moves it,
// and a copy or assignment (which knows nothing of the holder) takes a new
// one. Only a note of a change moves the values' number too.
TEST(PrintSettings, TheRelatedNumberMovesWithNotesCopiesAndAssignments) {
  struct Case {
    const char* what;
    std::function<void(platform::PrintSettings&)> apply;
    bool generationMoves;
    bool relatedMoves;
  };
  const Case cases[] = {
      {"a value written", [](platform::PrintSettings& s) { ASSERT_TRUE(s.setValue("Copies", 3)); },
       true, false},
      {"a related change noted", [](platform::PrintSettings& s) { s.noteRelatedChange(); }, true,
       true},
      {"a related touch noted", [](platform::PrintSettings& s) { s.noteRelatedTouch(); }, false,
       true},
      {"assigned a copy of itself",
       [](platform::PrintSettings& s) { s = platform::PrintSettings(s); }, true, true},
  };
  for (const Case& c : cases) {
    platform::PrintSettings settings;
    ASSERT_TRUE(settings.setValue("Copies", 2));
    const auto before = settings.generation();
    const auto relatedBefore = settings.relatedGeneration();
    c.apply(settings);
    EXPECT_EQ(settings.relatedGeneration() != relatedBefore, c.relatedMoves) << c.what;
    EXPECT_EQ(settings.generation() != before, c.generationMoves) << c.what;
    EXPECT_NE(settings.relatedGeneration(), 0u) << c.what;
  }
  platform::PrintSettings original;
  const platform::PrintSettings copy = original;
  EXPECT_NE(copy.relatedGeneration(), original.relatedGeneration());
}

}  // namespace
