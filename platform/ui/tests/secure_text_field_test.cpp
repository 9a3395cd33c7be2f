// The secure text field: typed like any edited field, its delegate hears
// the real text, and no dump of the model carries it.
#include "platform/ui/secure_text_field.h"

#include <gtest/gtest.h>

#include "platform/ui/dump.h"

namespace {

using namespace platform::ui;

struct EditingRecorder : TextFieldDelegate {
  std::vector<std::string> heard;
  void controlTextDidChange(TextField& field) override {
    const std::string text = field.stringValue();
    heard.push_back(text);
  }
};

TEST(SecureTextField, TheDelegateHearsTheTextAndDumpsOnlyItsLength) {
  View root(makeRect(0, 0, 200, 40));
  auto field = std::make_shared<SecureTextField>(makeRect(10, 10, 100, 22));
  field->setIdentifier("pinTextField");
  root.addSubview(field);
  EditingRecorder recorder;
  field->setDelegate(&recorder);
  ASSERT_TRUE(field->typeReplacing("4711"));
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"4", "47", "471", "4711"}));
  EXPECT_EQ(field->stringValue(), "4711");

  // Four bullets (U+2022, three bytes each), in every dump form.
  EXPECT_EQ(field->maskedText(), "\u2022\u2022\u2022\u2022");
  for (const std::string& dump : {dumpText(root), dumpJSON(root)}) {
    EXPECT_EQ(dump.find("4711"), std::string::npos) << dump;
    EXPECT_NE(dump.find("SecureTextField"), std::string::npos) << dump;
  }
}

}  // namespace
