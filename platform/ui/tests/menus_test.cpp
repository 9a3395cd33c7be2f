// Pop-up buttons and their menus: represented objects, hidden items,
// per-item enabling, submenus, the shown title and the order of the
// notifications a user's choice posts.
#include <gtest/gtest.h>

#include "platform/core/notification_center.h"
#include "platform/ui/application.h"
#include "platform/ui/notifications.h"
#include "platform/ui/testing.h"

namespace {

using namespace platform::ui;
using platform::Value;

// Each test gets a fresh pop-up button whose third item opens a submenu, and one log that both the
// actions and the observed menu notifications write to. Choosing or opening through the pop-up
// makes the callbacks append strings, so comparing the log with an expected list checks which
// events occur, who sent them and in what order. Values 200 and 16 sit on the pop-up's own items,
// 50 and 51 on the submenu's, so the value passed to select() decides which of the two menus a
// test goes through.
class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    // Two plain items, then a group item whose submenu holds two media.
    popup_.setIdentifier("mediaTypePopup");
    popup_.addItemsWithTitles({"Plain Paper", "Glossy", "Photo Papers"});
    popup_.itemAtIndex(0)->setRepresentedObject(Value(200));
    popup_.itemAtIndex(1)->setRepresentedObject(Value(16));
    submenu_ = std::make_shared<Menu>();
    for (int media : {50, 51}) {
      auto item = submenu_->addItemWithTitle("Photo " + std::to_string(media));
      item->setRepresentedObject(Value(media));
      // Each submenu item has an action of its own, so the sender here is the MenuItem. The
      // pop-up's action below is sent by the button instead, and the differing prefixes show in
      // the log which of the two ran.
      item->setAction("requestNewMediaType:", [this](Object* sender) {
        events_.push_back("action " +
                          dynamic_cast<MenuItem*>(sender)->representedObject().stringValue());
      });
    }
    popup_.itemAtIndex(2)->setSubmenu(submenu_);
    popup_.setAction("requestNewMediaType:", [this](Object* sender) {
      events_.push_back("popup action " +
                        dynamic_cast<PopUpButton*>(sender)->selectedItem()->title());
    });
    auto& centre = platform::NotificationCenter::defaultCenter();
    for (const char* name : {kPopUpButtonWillPopUpNotification, kMenuWillSendActionNotification,
                             kMenuDidChangeItemNotification, kMenuDidEndTrackingNotification}) {
      // The null sender lets notifications from the pop-up, its menu and the submenu all arrive
      // here. The trailing this is the key under which TearDown removes all four observers.
      centre.addObserver(
          name, nullptr,
          [this](const platform::Notification& n) {
            // Senders are told apart by address. An unexpected one is logged as "other", which
            // makes the list comparison fail rather than pass unnoticed.
            const char* from = n.sender == &popup_            ? "popup"
                               : n.sender == popup_.menu().get() ? "menu"
                               : n.sender == submenu_.get()    ? "submenu"
                                                               : "other";
            events_.push_back(n.name + " " + from);
          },
          this);
    }
  }
  // The default centre outlives the fixture and the callbacks capture this, so without the removal
  // a later test's notification would call into a destroyed object.
  void TearDown() override { platform::NotificationCenter::defaultCenter().removeObservers(this); }

  PopUpButton popup_{makeRect(0, 0, 268, 26)};
  std::shared_ptr<Menu> submenu_;
  // Actions and notifications share one vector because their order relative to each other is what
  // the tests compare.
  std::vector<std::string> events_;
};

TEST_F(Menus, ItemsCarryRepresentedObjectsAndTheFirstIsSelected) {
  EXPECT_EQ(popup_.indexOfSelectedItem(), 0);
  EXPECT_EQ(popup_.title(), "Plain Paper");
  EXPECT_EQ(popup_.indexOfItemWithRepresentedObject(Value(16)), 1);
  EXPECT_EQ(popup_.indexOfItemWithRepresentedObject(Value(50)), -1);  // only the pop-up's own items
  popup_.insertItemWithTitle("Glossy", 0);                             // a title already there moves
  EXPECT_EQ(popup_.itemTitles(), (std::vector<std::string>{"Glossy", "Plain Paper", "Photo Papers"}));
}

// select() finds 51 inside the submenu, which the index lookup by represented object does not
// search. The item's action runs between the will-send and did-change notifications, and tracking
// ends from the inside out: submenu first, then the pop-up's menu.
TEST_F(Menus, ChoosingASubmenuItemPostsInThePlatformOrder) {
  ASSERT_TRUE(select(popup_, Value(51)));
  EXPECT_EQ(events_, (std::vector<std::string>{
                         "NSPopUpButtonWillPopUpNotification popup",
                         "NSMenuWillSendActionNotification submenu",
                         "action 51",
                         "NSMenuDidChangeItemNotification submenu",
                         "NSMenuDidEndTrackingNotification submenu",
                         "NSMenuDidEndTrackingNotification menu",
                     }));
  // A submenu item does not become the pop-up's selection.
  EXPECT_EQ(popup_.indexOfSelectedItem(), 0);
}

TEST_F(Menus, OpeningThenChoosingOrDismissingEndsTrackingOnce) {
  // Opened, then an item chosen: one will-pop-up for both steps.
  ASSERT_TRUE(popup_.popUp());
  EXPECT_TRUE(popup_.isTracking());
  ASSERT_TRUE(popup_.popUp());  // open already: nothing more
  ASSERT_TRUE(choose(popup_, *popup_.itemAtIndex(1)));
  EXPECT_FALSE(popup_.isTracking());
  // The action logs the selected item's title, so "Glossy" here also shows that the selection had
  // moved before the action ran.
  EXPECT_EQ(events_, (std::vector<std::string>{
                         "NSPopUpButtonWillPopUpNotification popup",
                         "NSMenuWillSendActionNotification menu",
                         "popup action Glossy",
                         "NSMenuDidChangeItemNotification menu",
                         "NSMenuDidEndTrackingNotification menu",
                     }));
  // Opened, then dismissed: the pop-up's menu ends tracking, once.
  events_.clear();
  ASSERT_TRUE(popup_.popUp());
  EXPECT_TRUE(popup_.dismissMenu());
  EXPECT_FALSE(popup_.dismissMenu());
  EXPECT_EQ(events_, (std::vector<std::string>{
                         "NSPopUpButtonWillPopUpNotification popup",
                         "NSMenuDidEndTrackingNotification menu",
                     }));
  // A disabled pop-up does not open.
  events_.clear();
  popup_.setEnabled(false);
  EXPECT_FALSE(popup_.popUp());
  EXPECT_TRUE(events_.empty());
}

TEST_F(Menus, ChoosingAnOwnItemSelectsItAndSendsThePopUpsAction) {
  ASSERT_TRUE(select(popup_, Value(16)));
  // Entries 0 and 1 are the will-pop-up and will-send-action notifications, so the action is entry
  // 2.
  EXPECT_EQ(events_[2], "popup action Glossy");
  EXPECT_EQ(popup_.title(), "Glossy");
}

TEST_F(Menus, TheShownTitleChangesOnlyWhenSynchronized) {
  popup_.selectItemAtIndex(2);
  // Renaming the item after it was selected leaves the button showing the title taken at
  // selection.
  popup_.itemAtIndex(2)->setTitle("Photo 50");
  EXPECT_EQ(popup_.title(), "Photo Papers");
  popup_.synchronizeTitleAndSelectedItem();
  EXPECT_EQ(popup_.title(), "Photo 50");
}

TEST_F(Menus, EnablingPerItemHoldsOnlyWithAutomaticEnablingOff) {
  submenu_->itemAtIndex(0)->setEnabled(false);
  popup_.itemAtIndex(1)->setEnabled(false);
  // This switches off automatic enabling for the pop-up's own menu only; submenu_ keeps its own
  // setting, so the two disabled items behave differently below.
  popup_.setAutoenablesItems(false);
  // The submenu enables itself again when it opens; the pop-up's menu does not.
  EXPECT_TRUE(select(popup_, Value(50)));
  EXPECT_FALSE(select(popup_, Value(16)));
  EXPECT_EQ(popup_.indexOfSelectedItem(), 0);
  // A refused choice still ends tracking.
  EXPECT_EQ(events_.back(), "NSMenuDidEndTrackingNotification menu");
}

TEST_F(Menus, HiddenItemsAndHiddenPopUpsCannotBeChosen) {
  popup_.itemAtIndex(1)->setHidden(true);
  EXPECT_FALSE(select(popup_, Value(16)));
  // The item carrying 51 is neither hidden nor disabled itself, so this refusal comes from the
  // pop-up being hidden.
  popup_.setHidden(true);
  EXPECT_FALSE(select(popup_, Value(51)));
  EXPECT_FALSE(select(popup_, Value(999)));  // nothing carries it
}

}  // namespace
