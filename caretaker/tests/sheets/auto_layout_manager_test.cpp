// The utility's constraint operations over the widget model's solver.
#include <gtest/gtest.h>

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "platform/ui/view.h"

namespace caretakertest {
namespace {

using caretaker::VQUtilityAutoLayoutManager;
using platform::ui::LayoutAttribute;
using platform::ui::LayoutRelation;
using platform::ui::makeRect;
using platform::ui::View;

// The utility adds its constraints to the superview, so the tests read them back from this root.
struct Container {
  std::shared_ptr<View> root = View::make(makeRect(0, 0, 300, 200));
  std::shared_ptr<View> add(const char* name, platform::ui::Rect frame) {
    auto view = View::make(frame);
    view->setIdentifier(name);
    root->addSubview(view);
    return view;
  }
  // Keeps the order of the root's list, so comparing with a vector checks order and count as well
  // as text.
  std::vector<std::string> sources() const {
    std::vector<std::string> all;
    for (const auto& c : root->constraints()) all.push_back(c.source);
    return all;
  }
};

TEST(AutoLayoutManager, FixingTheCurrentRectFixesTheAlignmentSizeNotTheFrame) {
  Container c;
  auto field = c.add("field", makeRect(10, 10, 100, 30));
  // Left 1 and right 3 take 4 from the width, bottom 2 takes 2 from the height: 100 x 30 becomes
  // 96 x 28. With y upward the bottom inset lifts the origin from 10 to 12.
  field->setAlignmentRectInsets(
      platform::ui::AlignmentInsets{0, 1, 2, 3});  // top, left, bottom, right
  EXPECT_EQ(VQUtilityAutoLayoutManager::alignmentCurrentRectWithView(field.get()),
            makeRect(11, 12, 96, 28));
  VQUtilityAutoLayoutManager::fixCurrentAlignmentRectWithView(field.get());
  // Equality with the whole list also shows that no position is pinned.
  EXPECT_EQ(c.sources(), (std::vector<std::string>{"[view(==96)]", "V:[view(==28)]"}));
  EXPECT_FALSE(field->translatesAutoresizingMaskIntoConstraints());
  c.root->layoutSubtreeIfNeeded();
  // Layout adds the insets back to the solved alignment size: 96 + 4 = 100 and 28 + 2 = 30.
  EXPECT_EQ(field->frame().size, (platform::ui::Size{100, 30}));
  EXPECT_TRUE(c.root->lastLayoutReport().unsatisfiable.empty());
}

TEST(AutoLayoutManager, FormatsAndSingleConstraintsPlaceViewsInTheirContainer) {
  Container c;
  auto image = c.add("image", makeRect(0, 0, 64, 64));
  auto message = c.add("message", makeRect(0, 0, 100, 20));
  // These two size constraints take indices 0 and 1 in the root, so the format is found at index 2
  // below. The message gets no fixed width, which lets the format stretch it.
  VQUtilityAutoLayoutManager::fixCurrentAlignmentRectWithView(image.get());
  // The format's names are the keys of this dictionary, not the views' identifiers.
  VQUtilityAutoLayoutManager::autoLayoutWithViewDictionary(
      {{"imageView", image.get()}, {"messageField", message.get()}},
      "|-(20)-[imageView]-(8)-[messageField]-(20)-|");
  VQUtilityAutoLayoutManager::autoLayoutMarginWithItem(image.get(), LayoutAttribute::Top,
                                                       LayoutRelation::Equal, 20);
  // Constant 0 and the top attribute: the tops align.
  VQUtilityAutoLayoutManager::autoLayoutSpaceWithItem(
      message.get(), image.get(), LayoutAttribute::Top, LayoutRelation::Equal, 0);
  c.root->layoutSubtreeIfNeeded();
  EXPECT_TRUE(c.root->lastLayoutReport().unsatisfiable.empty());
  // y-up: 20 below the top of 200 is a top edge at 180.
  EXPECT_EQ(image->frame(), makeRect(20, 116, 64, 64));
  // 20 + 64 + 8 = 92, which leaves 300 - 92 - 20 = 188 for the message instead of its initial 100.
  EXPECT_EQ(message->frame().minX(), 92);
  EXPECT_EQ(message->frame().width(), 300 - 92 - 20);
  EXPECT_EQ(message->frame().maxY(), image->frame().maxY());
  EXPECT_EQ(c.root->constraints()[2].source, "|-(20)-[imageView]-(8)-[messageField]-(20)-|");
}

TEST(AutoLayoutManager, NothingIsAddedWithoutViewsFormatOrContainer) {
  Container c;
  auto inside = c.add("inside", makeRect(0, 0, 10, 10));
  auto alone = View::make(makeRect(0, 0, 10, 10));
  // Each call up to the check lacks one thing: an entry, a format, a view behind the name, the
  // name itself, an item, an attribute or a neighbour. The root's list is checked once, after all
  // of them.
  VQUtilityAutoLayoutManager::autoLayoutWithViewDictionary({}, "|-[view]-|");
  VQUtilityAutoLayoutManager::autoLayoutWithViewDictionary({{"view", inside.get()}}, "");
  VQUtilityAutoLayoutManager::autoLayoutWithViewDictionary({{"view", nullptr}}, "|-[view]-|");
  VQUtilityAutoLayoutManager::autoLayoutWithViewDictionary({{"view", inside.get()}}, "|-[other]");
  VQUtilityAutoLayoutManager::autoLayoutMarginWithItem(nullptr, LayoutAttribute::Top,
                                                       LayoutRelation::Equal, 0);
  VQUtilityAutoLayoutManager::autoLayoutMarginWithItem(
      inside.get(), LayoutAttribute::NotAnAttribute, LayoutRelation::Equal, 0);
  VQUtilityAutoLayoutManager::autoLayoutSpaceWithItem(inside.get(), nullptr, LayoutAttribute::Top,
                                                      LayoutRelation::Equal, 0);
  VQUtilityAutoLayoutManager::fixCurrentAlignmentRectWithView(nullptr);
  EXPECT_TRUE(c.root->constraints().empty());

  // A view without container: nothing to add the constraint to.
  VQUtilityAutoLayoutManager::fixCurrentWidthWithView(alone.get());
  VQUtilityAutoLayoutManager::autoLayoutMarginWithItem(alone.get(), LayoutAttribute::Top,
                                                       LayoutRelation::Equal, 0);
  // The view's own list is read here, since there is no superview that could have received the
  // constraint.
  EXPECT_TRUE(alone->constraints().empty());
  EXPECT_EQ(VQUtilityAutoLayoutManager::alignmentCurrentRectWithView(nullptr),
            platform::ui::Rect{});
}

}  // namespace
}  // namespace caretakertest
