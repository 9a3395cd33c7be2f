/*
 * Exercises Value's conversions and comparisons and Dictionary's ordering, lookup and copying. The
 * conversion tests mostly run tables of inputs through one accessor. The dictionary tests make a
 * series of changes, then compare keys, values and lookups with what those changes should leave.
 * The longest one drives a Dictionary and a plain vector through the same pseudo-random steps, so
 * the vector serves as the reference for both content and order.
 */
#include "platform/core/value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using platform::Array;
using platform::Dictionary;
using platform::Value;

TEST(Value, IntegersKeepWidthAndSign) {
  struct Case {
    Value value;
    int width;
    bool isSigned;
  };
  // Widths are in bytes. The last value, 2^63, is one more than a signed 64-bit integer can hold,
  // so it must stay unsigned.
  const Case cases[] = {
      {Value(static_cast<std::int8_t>(-1)), 1, true},
      {Value(static_cast<std::uint16_t>(65535)), 2, false},
      {Value(static_cast<std::int32_t>(-7)), 4, true},
      {Value(static_cast<std::uint64_t>(1) << 63), 8, false},
  };
  for (const auto& c : cases) {
    // Must be fatal: the next lines dereference asInteger().
    ASSERT_TRUE(c.value.isInteger());
    EXPECT_EQ(c.value.asInteger()->width, c.width);
    EXPECT_EQ(c.value.asInteger()->isSigned, c.isSigned);
  }
  EXPECT_EQ(Value(static_cast<std::int8_t>(-1)).intValue(), -1);
  EXPECT_EQ(Value(static_cast<std::uint16_t>(65535)).intValue(), 65535);
}

TEST(Value, LeadingIntegerOfText) {
  // Leading blanks and one sign are accepted, then digits up to the first other character: "3.9"
  // stops at the point and "0x1F" at the x, leaving 0. In "- 5" the blank after the sign leaves no
  // digits, so the result is 0. Values beyond 64 bits clamp to the nearest limit.
  const std::pair<const char*, std::int64_t> cases[] = {
      {"42", 42},
      {"  -17abc", -17},
      {"+8", 8},
      {"abc", 0},
      {"", 0},
      {"3.9", 3},
      {"\t12 34", 12},
      {"- 5", 0},
      {"0x1F", 0},
      {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
      {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Value(text).intValue(), expected) << text;
  // Fits in 64 bits but not in 32, so it must clamp; plain truncation would give 705032704.
  EXPECT_EQ(Value("5000000000").int32Value(), std::numeric_limits<std::int32_t>::max());
}

TEST(Value, DoubleAndBoolReadingsOfText) {
  EXPECT_DOUBLE_EQ(Value(" 2.5e2x").doubleValue(), 250.0);
  EXPECT_DOUBLE_EQ(Value("-.5").doubleValue(), -0.5);
  // An exponent needs digits before it, and one without digits after it is ignored, so "7e" reads
  // as 7.
  EXPECT_DOUBLE_EQ(Value("e5").doubleValue(), 0.0);
  EXPECT_DOUBLE_EQ(Value("7e").doubleValue(), 7.0);

  // Zeros are passed over until something decides: "007" reaches 7 and is true, while "000" runs
  // out and is false. "x1" is false because its first character already rules it out.
  const std::pair<const char*, bool> cases[] = {
      {"YES", true}, {"yes", true}, {"True", true}, {"t", true},   {"1", true},
      {"007", true}, {"-3", true},  {"NO", false},  {"0", false},  {"false", false},
      {"", false},   {"  y", true}, {"000", false}, {"x1", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Value(text).boolValue(), expected) << text;
}

TEST(Value, NumbersCompareAcrossWidthsAndKinds) {
  EXPECT_EQ(Value(static_cast<std::int8_t>(5)), Value(static_cast<std::uint64_t>(5)));
  EXPECT_EQ(Value(5), Value(5.0));
  EXPECT_EQ(Value(true), Value(1));
  // 0.5 is exact in binary, so widening the float loses nothing; 0.1f and 0.1 would differ.
  EXPECT_EQ(Value(0.5f), Value(0.5));
  // Converting -1 to unsigned 64-bit would give exactly this maximum, so the comparison has to
  // take the sign into account.
  EXPECT_FALSE(Value(-1) == Value(std::numeric_limits<std::uint64_t>::max()));
  EXPECT_FALSE(Value(5) == Value("5"));
  EXPECT_FALSE(Value() == Value(0));
}

TEST(Value, DictionaryKeepsInsertionOrder) {
  Dictionary d;
  d.set("zeta", 1);
  d.set("alpha", 2);
  d.set("mid", 3);
  d.set("zeta", 4);  // replacing keeps the position
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(d.get("zeta").intValue(), 4);
  // Asking for a missing key must not insert it; the key lists checked below would show it.
  EXPECT_TRUE(d.get("missing").isNull());
  EXPECT_TRUE(d.erase("alpha"));
  EXPECT_FALSE(d.erase("alpha"));
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"zeta", "mid"}));

  // Holds the same pairs that are left in d, in the opposite order.
  Dictionary reversed{{"mid", 3}, {"zeta", 4}};
  EXPECT_EQ(d, reversed);  // equality ignores order
  EXPECT_FALSE(d.sameOrder(reversed));
}

// Large dictionaries look keys up through an index; it must agree with the
// entries through every kind of change.
TEST(Value, LargeDictionaryLookupsFollowEveryChange) {
  Dictionary d;
  for (int i = 0; i < 100; ++i) d.set("k" + std::to_string(i), i);
  d.set("k5", 500);             // replace
  EXPECT_TRUE(d.erase("k10"));  // positions after it move
  d.set("k10", 1000);           // re-added at the end
  // This rename bypasses set() and erase(), so the lookups below check that "k20" is no longer
  // found and "renamed" leads to its value, 20.
  for (auto& entry : d) {       // a key changed through an iterator
    if (entry.key == "k20") entry.key = "renamed";
  }
  d.set("extra", -1);

  const Dictionary& view = d;
  const struct {
    const char* key;
    int value;  // -1000: absent
  } cases[] = {{"k5", 500},     {"k11", 11},    {"k99", 99},  {"k10", 1000},
               {"renamed", 20}, {"k20", -1000}, {"extra", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Value* found = view.find(c.key);
    if (c.value == -1000) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->intValue(), c.value);
      // The const and non-const find must lead to the same stored value, not just to equal ones.
      EXPECT_EQ(d.find(c.key), found);
    }
  }
  // 100 keys, less "k10", plus "k10" again and "extra"; replacing and renaming leave the count
  // alone.
  EXPECT_EQ(d.size(), 101u);
  EXPECT_EQ(d.keys().back(), "extra");
  EXPECT_EQ(d.keys()[d.size() - 2], "k10");

  Dictionary copy = d;
  EXPECT_EQ(copy, d);
  // If the copy shared its storage with d, both would change here and still compare equal.
  copy.set("k11", 0);
  EXPECT_FALSE(copy == d);
}

// Sets and erases over a pool of keys, so that probe runs of the index fill,
// break and close again, checked step by step against a plain list searched
// from its front; copies taken along the way must stay as they were.
TEST(Value, IndexedDictionaryAgreesWithALinearListThroughErasesAndCopies) {
  // The reference model: pairs in insertion order, without any index.
  std::vector<std::pair<std::string, int>> expected;
  Dictionary d;
  // The fixed seed makes every run take the same steps, so a reported step number can be
  // reproduced.
  std::mt19937 random(20261216);
  std::vector<std::pair<Dictionary, std::vector<std::pair<std::string, int>>>> copies;
  // Searches afresh on each call, because changes to the vector invalidate earlier iterators.
  const auto expectedAt = [&](const std::string& key) {
    return std::find_if(expected.begin(), expected.end(),
                        [&](const auto& entry) { return entry.first == key; });
  };
  for (int step = 0; step < 6000; ++step) {
    const std::string key = "key" + std::to_string(random() % 300);
    if (random() % 3 == 0) {
      const auto at = expectedAt(key);
      // Compared before the list's own erase, which would invalidate `at`.
      EXPECT_EQ(d.erase(key), at != expected.end()) << "step " << step;
      if (at != expected.end()) expected.erase(at);
    } else {
      d.set(key, step);
      // Mirrors Dictionary::set: a known key keeps its place and takes the new value, a new one
      // goes to the end.
      if (const auto at = expectedAt(key); at != expected.end()) {
        at->second = step;
      } else {
        expected.emplace_back(key, step);
      }
    }
    // Taken after steps 999, 1999 and so on up to 5999, six in all, each paired with the list as
    // it stood then.
    if (step % 1000 == 999) copies.emplace_back(d, expected);
    // Drawn separately from the changed key, so lookups also meet untouched and absent keys.
    const std::string probe = "key" + std::to_string(random() % 300);
    const Value* found = std::as_const(d).find(probe);
    const auto at = expectedAt(probe);
    // Fatal, so that below a non-null `found` guarantees `at` points at an entry.
    ASSERT_EQ(found != nullptr, at != expected.end()) << probe << " at step " << step;
    if (found != nullptr) {
      ASSERT_EQ(found->intValue(), at->second) << probe;
    }
  }
  const auto sameAs = [](const Dictionary& dictionary,
                         const std::vector<std::pair<std::string, int>>& list) {
    // Equal sizes keep list[i] within range in the loop.
    ASSERT_EQ(dictionary.size(), list.size());
    std::size_t i = 0;
    for (const auto& entry : dictionary) {
      EXPECT_EQ(entry.key, list[i].first);
      EXPECT_EQ(entry.value.intValue(), list[i].second);
      const Value* found = dictionary.find(list[i].first);
      ASSERT_NE(found, nullptr) << list[i].first;
      EXPECT_EQ(found->intValue(), list[i].second);
      ++i;
    }
  };
  sameAs(d, expected);
  // Checked only after all steps, so later changes to d that leaked into an earlier copy would
  // show.
  for (const auto& [copy, list] : copies) sameAs(copy, list);
}

TEST(Value, NestedAccessAndDescriptions) {
  Value v(Dictionary{{"list", Array{1, "two", 3.5}}, {"flag", true}});
  EXPECT_EQ(v["list"][1].stringValue(), "two");
  // An index past the end gives null, and subscripting a null gives null again, so chains need no
  // check at each level.
  EXPECT_TRUE(v["list"][9].isNull());
  EXPECT_TRUE(v["nothing"]["deeper"].isNull());
  EXPECT_EQ(v["list"][2].stringValue(), "3.5");
  EXPECT_EQ(v["flag"].stringValue(), "1");
  // Widened to double, 0.1f is about 0.100000001490116, so the text must be chosen at float
  // precision.
  EXPECT_EQ(Value(0.1f).stringValue(), "0.1");
  // The largest unsigned 64-bit value; read as signed it would print -1.
  EXPECT_EQ(Value(static_cast<std::uint64_t>(18446744073709551615ull)).stringValue(),
            "18446744073709551615");
}
