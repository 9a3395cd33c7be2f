// The visual format language: the formats the panels use become the
// constraints they describe, each keeping its format as source.
#include <gtest/gtest.h>

#include "platform/ui/view.h"
#include "platform/ui/visual_format.h"

namespace {

using namespace platform::ui;

// The container owns the three views as subviews, while the dictionary holds plain pointers to
// them. The container has no identifier, so the descriptions below show it as <View>.
class VisualFormat : public ::testing::Test {
 protected:
  VisualFormat() {
    for (const char* name : {"title", "popup", "button"}) {
      auto view = View::make();
      view->setIdentifier(name);
      // Without this the view would die with its local pointer at the end of the turn, leaving a
      // dangling entry in the dictionary.
      container_->addSubview(view);
      views_[name] = view.get();
    }
  }
  std::shared_ptr<View> container_ = View::make(makeRect(0, 0, 420, 300));
  ViewsDictionary views_;
};

TEST_F(VisualFormat, ARowBecomesEdgeAndSizeConstraints) {
  const std::string format = "H:|-(-3)-[title(==149)]-2-[popup(==268)]-4-|";
  auto made = constraintsWithVisualFormat(format, FormatOption::kAlignAllTop, {}, views_,
                                          container_.get());
  ASSERT_TRUE(made.ok()) << made.message();
  std::vector<std::string> described;
  for (const auto& c : *made) {
    described.push_back(describe(c));
    EXPECT_EQ(c.source, format);
  }
  // The order is compared too: constraints follow the format from left to right, and the alignment
  // asked for by the option comes last. At the far edge the container stands on the left side, so
  // the gap of 4 stays positive.
  EXPECT_EQ(described, (std::vector<std::string>{
                           "title.leading == <View>.leading - 3",
                           "title.width == 149",
                           "popup.leading == title.trailing + 2",
                           "popup.width == 268",
                           "<View>.trailing == popup.trailing + 4",
                           "popup.top == title.top",
                       }));
}

TEST_F(VisualFormat, InequalitiesStandardSpacingAndMetrics) {
  auto made = constraintsWithVisualFormat("V:|-[title]-[popup(>=20,<=40@750)]-(>=gap)-|", 0,
                                          {{"gap", 119}}, views_, container_.get());
  ASSERT_TRUE(made.ok()) << made.message();
  std::vector<std::string> described;
  for (const auto& c : *made) described.push_back(describe(c));
  // A bare hyphen gives 20 at the container's edge but 8 between two views. The two conditions on
  // the pop-up become two constraints, and the priority 750 belongs to the second alone. "gap" is
  // looked up in the metrics as 119.
  EXPECT_EQ(described, (std::vector<std::string>{
                           "title.top == <View>.top + 20",
                           "popup.top == title.bottom + 8",
                           "popup.height >= 20",
                           "popup.height <= 40 @750",
                           "<View>.bottom >= popup.bottom + 119",
                       }));
}

TEST_F(VisualFormat, AdjacentViewsAndSizesOfOtherViews) {
  auto made = constraintsWithVisualFormat("[title][popup(==title)]", 0, {}, views_,
                                          container_.get());
  ASSERT_TRUE(made.ok()) << made.message();
  // With no prefix the format runs horizontally, and with no bars the container takes no part.
  // Views that touch give a distance of 0, which the description leaves out.
  ASSERT_EQ(made->size(), 2u);
  EXPECT_EQ(describe((*made)[0]), "popup.leading == title.trailing");
  EXPECT_EQ(describe((*made)[1]), "popup.width == title.width");
}

TEST_F(VisualFormat, MalformedFormatsAreRefusedWithTheirPosition) {
  const char* bad[] = {
      "H:|-[nobody]-|",        // unknown view
      "H:|-(==x)-[title]",     // unknown metric
      "H:|-[title(==149]-|",   // unclosed predicate
      "H:|-[title]-",          // a connection to nothing
      "H:|-[title]|junk",      // text after the end
      "H:|",                   // no view
  };
  for (const char* format : bad) {
    // The metrics are empty, which is what makes "x" in the second format unknown.
    auto made = constraintsWithVisualFormat(format, 0, {}, views_, container_.get());
    EXPECT_FALSE(made.ok()) << format;
    EXPECT_NE(made.message().find(format), std::string::npos) << made.message();
  }
}

}  // namespace
