// Nibs as code and dumps of what they made.
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/dump.h"
#include "platform/ui/nib.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/text_field.h"

namespace {

using namespace platform::ui;

// Loads a nib whose builder is a lambda held by NibRegistry, then checks the outlets, the
// awakening order and the text and JSON dumps of the view tree. The builder makes the objects and
// fills in the owner; awakeFromNib then logs into this shared vector, which must be cleared before
// each load whose log is compared.
std::vector<std::string> awoken;

class Recording : public TextField {
 public:
  using TextField::TextField;
  void awakeFromNib() override { awoken.push_back(identifier()); }
};

class Owner : public Responder {
 public:
  void awakeFromNib() override { awoken.push_back("owner"); }
  std::shared_ptr<View> view;
  // Borrowed pointer: unlike view, it does not keep its object alive.
  PopUpButton* popup = nullptr;
};

TEST(Nib, BuildersWireOutletsAndEveryObjectAwakesBeforeTheOwner) {
  Application::shared().reset();
  awoken.clear();
  NibRegistry::shared().add("test.table", "Panel", [](Nib& nib, Object* owner) {
    auto* panel = dynamic_cast<Owner*>(owner);
    // Refusing before the first make means no object exists that could awake; the false becomes
    // the result of loadNibNamed.
    if (panel == nullptr) return false;
    panel->view = nib.make<View>("panelView", makeRect(0, 0, 420, 60));
    // Only the panel is kept as top level, so topLevel ends with one entry although the builder
    // makes four objects.
    nib.keepTopLevel(panel->view);
    auto title = nib.make<Recording>("title", makeRect(0, 30, 149, 17));
    title->setStringValue("Media Type:");
    auto popup = nib.make<PopUpButton>("popup", makeRect(151, 25, 268, 26));
    popup->addItemsWithTitles({"Plain", "Glossy"});
    // Index 1 is "Glossy"; its value 16 and disabled state are what both dumps must show.
    popup->itemAtIndex(1)->setRepresentedObject(platform::Value(16));
    popup->itemAtIndex(1)->setEnabled(false);
    panel->popup = popup.get();
    auto second = nib.make<Recording>("second", makeRect(0, 0, 10, 10));
    panel->view->addSubview(title);
    panel->view->addSubview(popup);
    panel->view->addSubview(second);
    return true;
  });
  Owner owner;
  std::vector<std::shared_ptr<Object>> topLevel;
  ASSERT_TRUE(NibRegistry::shared().loadNibNamed("test.table", "Panel", &owner, &topLevel));
  // The plain View and the popup awake without logging, as only Recording and Owner write here.
  EXPECT_EQ(awoken, (std::vector<std::string>{"title", "second", "owner"}));
  EXPECT_EQ(topLevel.size(), 1u);
  ASSERT_NE(owner.popup, nullptr);

  Responder stranger;  // a builder refusing the owner awakes nothing
  awoken.clear();
  // A plain Responder fails the builder's dynamic_cast to Owner.
  EXPECT_FALSE(NibRegistry::shared().loadNibNamed("test.table", "Panel", &stranger));
  EXPECT_FALSE(NibRegistry::shared().loadNibNamed("test.table", "Missing", &owner));
  EXPECT_TRUE(awoken.empty());

  const std::string text = dumpText(*owner.view);
  EXPECT_NE(text.find("TextField #title frame=[0,30,149,17]"), std::string::npos) << text;
  EXPECT_NE(text.find("- \"Glossy\" representedObject=16 enabled=false"), std::string::npos)
      << text;
  const std::string json = dumpJSON(*owner.view);
  EXPECT_NE(json.find("{\"title\":\"Glossy\",\"representedObject\":16,\"enabled\":false}"),
            std::string::npos)
      << json;
  // The quote and the newline each come out as a two-character escape, inside added outer quotes.
  EXPECT_EQ(toJSON(platform::Value("a\"b\n")), "\"a\\\"b\\n\"");
}

}  // namespace
