// The head alignment's decisions as tables: the alignment type, the
// printer's alignment request and the developer's "RRF" override, and the
// PTH step of a request, a first alignment and a remote printer.
#include <gtest/gtest.h>

#include "caretaker/testprint/head_alignment_rules.h"

namespace testprinttest {
namespace {

using namespace caretaker::testprint;
using platform::Array;
using platform::Dictionary;
using platform::Value;

// Two questions decide the type: how many types the model offers, then what the custom setting
// says. The simple function matters just when the setting leads to the automatic alignment.
TEST(HeadAlignmentRules, TheAlignmentType) {
  struct Case {
    const char* what;
    // Held as a plain value so that a row can also pass a model without a type list; asArray()
    // turns it into the argument.
    Value types;
    Dictionary custom;
    bool simpleFunction;
    const char* expected;
  };
  // A single offered type wins even against "manually 1". With two types, a missing setting or the
  // number 1 gives manual, and another value gives automatic, or simple automatic when the simple
  // function is there. The text "1" is not the number 1, so it lands on automatic.
  const Case cases[] = {
      {"one type whatever the setting", Array{kAutoAlignment},
       Dictionary{{"ZEPUtilitySetAlignHeadsManually", 1}}, false, kAutoAlignment},
      {"no setting", Array{kAutoAlignment, kManualAlignment}, {}, true, kManualAlignment},
      {"no types, no setting", Value(), {}, false, kManualAlignment},
      {"manually 1", Array{kAutoAlignment, kManualAlignment},
       Dictionary{{"ZEPUtilitySetAlignHeadsManually", 1}}, true, kManualAlignment},
      {"manually 0 with the simple function", Array{kAutoAlignment, kManualAlignment},
       Dictionary{{"ZEPUtilitySetAlignHeadsManually", 0}}, true, kSimpleAutoAlignment},
      {"manually 0 without it", Array{kAutoAlignment, kManualAlignment},
       Dictionary{{"ZEPUtilitySetAlignHeadsManually", 0}}, false, kAutoAlignment},
      {"a text counts as another value", Array{kAutoAlignment, kManualAlignment},
       Dictionary{{"ZEPUtilitySetAlignHeadsManually", "1"}}, false, kAutoAlignment}};
  for (const Case& c : cases)
    EXPECT_EQ(chooseAlignmentType(c.types.asArray(), c.custom, c.simpleFunction), c.expected)
        << c.what;
}

TEST(HeadAlignmentRules, TheAlignmentRequestAndItsOverride) {
  struct Case {
    const char* what;
    Value request;
    // Both are set or both are empty in a row: the loop tests pth alone and then reads the two of
    // them.
    std::optional<bool> pth, simple;  // none: no request
  };
  // One of the two keys is enough to make a request, and the absent one reads as false. Both
  // present and false is still a request, which differs from a dictionary without either key.
  const Case cases[] = {
      {"neither key", Dictionary{{"Other", true}}, std::nullopt, std::nullopt},
      {"not a dictionary", Value("PTH"), std::nullopt, std::nullopt},
      {"PTH only", Dictionary{{"ZEPUtilityRegiRequestPTH", true}}, true, false},
      {"simple only", Dictionary{{"ZEPUtilityRegiRequestSimple", true}}, false, true},
      {"both NO", Dictionary{{"ZEPUtilityRegiRequestPTH", false},
                             {"ZEPUtilityRegiRequestSimple", false}},
       false, false}};
  for (const Case& c : cases) {
    const auto got = regiRequestFrom(c.request);
    // Stops the test on a mismatch, so the expected optionals below are not read while empty.
    ASSERT_EQ(got.has_value(), c.pth.has_value()) << c.what;
    if (got) {
      EXPECT_EQ(got->pth, *c.pth) << c.what;
      EXPECT_EQ(got->simple, *c.simple) << c.what;
    }
  }
  struct Debug {
    std::optional<std::string> rrf;
    std::optional<bool> pth, simple;
  };
  // The number works as two bits: 1 is simple, 2 is PTH, 3 is both. The text "x" behaves like "0",
  // a request with both off, whereas a missing override gives no request at all.
  const Debug debugCases[] = {{std::nullopt, std::nullopt, std::nullopt},
                              {"0", false, false},
                              {"1", false, true},
                              {"2", true, false},
                              {"3", true, true},
                              {"x", false, false}};
  for (const Debug& c : debugCases) {
    const auto got = debugRegiRequest(c.rrf);
    ASSERT_EQ(got.has_value(), c.pth.has_value()) << c.rrf.value_or("(none)");
    if (got) {
      EXPECT_EQ(got->pth, *c.pth) << *c.rrf;
      EXPECT_EQ(got->simple, *c.simple) << *c.rrf;
    }
  }
}

TEST(HeadAlignmentRules, ThePTHStep) {
  struct Request {
    const char* type;
    bool pth, simple, shift;
    std::int64_t step;
    std::optional<std::string> newType;
  };
  // For the automatic type a simple request comes first: it gives step 1 and switches the type,
  // even with PTH and shift set. Otherwise PTH or shift gives 2. The manual rows show 3 for PTH
  // and 0 for a simple request, and simple automatic with shift gives 3.
  const Request requests[] = {
      {kAutoAlignment, false, true, false, 1, kSimpleAutoAlignment},
      {kAutoAlignment, true, true, true, 1, kSimpleAutoAlignment},
      {kAutoAlignment, true, false, false, 2, std::nullopt},
      {kAutoAlignment, false, false, true, 2, std::nullopt},
      {kAutoAlignment, false, false, false, 0, std::nullopt},
      {kManualAlignment, true, false, false, 3, std::nullopt},
      {kManualAlignment, false, true, false, 0, std::nullopt},
      {kSimpleAutoAlignment, false, false, true, 3, std::nullopt}};
  for (const Request& c : requests) {
    const AlignmentStep step = stepForRegiRequest(c.type, {c.pth, c.simple}, c.shift);
    EXPECT_EQ(step.pthFlag, c.step) << c.type << c.pth << c.simple << c.shift;
    // An empty new type means the current one stays; here it changes together with step 1 alone.
    EXPECT_EQ(step.alignmentType, c.newType) << c.type;
  }

  struct First {
    std::optional<std::string> type;
    bool done, local, shift;
    std::int64_t step;
    std::optional<std::string> newType;
  };
  // An undone first alignment on a local queue gives 1 for automatic and 3 for manual. Once done,
  // shift is what still brings a step, 2 or 3. Simple automatic stays at 0 even with shift, unlike
  // in the request table above, so the two functions cannot share one rule.
  const First firsts[] = {
      {kAutoAlignment, false, true, false, 1, kSimpleAutoAlignment},
      {kAutoAlignment, false, false, false, 0, std::nullopt},  // an smb or remote queue
      {kAutoAlignment, true, true, true, 2, std::nullopt},
      {kManualAlignment, false, true, false, 3, std::nullopt},
      {kManualAlignment, true, true, false, 0, std::nullopt},
      {kManualAlignment, true, false, true, 3, std::nullopt},
      {kSimpleAutoAlignment, false, true, true, 0, std::nullopt},
      {std::nullopt, false, true, true, 0, std::nullopt}};
  for (const First& c : firsts) {
    const AlignmentStep step = stepForFirstAlignment(c.type, c.done, c.local, c.shift);
    EXPECT_EQ(step.pthFlag, c.step) << c.type.value_or("-") << c.done << c.local << c.shift;
    EXPECT_EQ(step.alignmentType, c.newType) << c.type.value_or("-");
  }

  // With the flag on, the step follows the type as before, 2 for automatic and 3 for manual.
  // Simple automatic, a missing type or a flag that is off gives 0.
  EXPECT_EQ(remoteStep(std::string(kAutoAlignment), true), 2);
  EXPECT_EQ(remoteStep(std::string(kManualAlignment), true), 3);
  EXPECT_EQ(remoteStep(std::string(kSimpleAutoAlignment), true), 0);
  EXPECT_EQ(remoteStep(std::string(kAutoAlignment), false), 0);
  EXPECT_EQ(remoteStep(std::nullopt, true), 0);
}

}  // namespace
}  // namespace testprinttest
