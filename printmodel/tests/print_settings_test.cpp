// The print settings value object: copies are independent, unset stays
// unset, and the log text lists every field in copy order.
#include "printmodel/print_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintSettings, CopyIsIndependentAndKeepsUnsetFields) {
  ZEPPrintSettings2 settings;
  settings.setCartridge(1);
  // This is the largest value 32 unsigned bits can hold, so the comparison further down would show
  // a copy that loses its top bit or turns the width into -1.
  settings.setCustomRollWidth(4294967295u);
  const auto copy = settings.copyWithZone();
  EXPECT_EQ(*copy, settings);
  EXPECT_TRUE(copy->mediaType().isNull());
  EXPECT_EQ(copy->customRollWidth(), printmodel::Number(4294967295u));

  // One field set in the original and one left unset are both changed in the copy, so the
  // original's two fields show whether either change leaks back.
  copy->setCartridge(2);
  copy->setMediaType(50);
  EXPECT_EQ(settings.cartridge(), printmodel::Number(1));
  EXPECT_TRUE(settings.mediaType().isNull());
  copy->setCartridge(printmodel::Number());  // null clears
  EXPECT_TRUE(copy->cartridge().isNull());
}

TEST(PrintSettings, DescriptionListsFieldsInCopyOrder) {
  ZEPPrintSettings2 settings;
  settings.setVQPaperSize(256);
  settings.setOutputBin(3);
  const std::string text = settings.description();
  EXPECT_TRUE(text.starts_with("{\n    cartridge = (null);\n    grayScale = (null);\n")) << text;
  EXPECT_NE(text.find("    vqPaperSize = 256;\n"), std::string::npos);
  // The fields are unset here, yet their names still appear in the text; rising positions from one
  // search to the next give the order.
  EXPECT_LT(text.find("dataDirection"), text.find("autoDupPrintChkBox"));
  EXPECT_LT(text.find("autoDupPrintChkBox"), text.find("grayScaleChkBox"));
  EXPECT_LT(text.find("grayScaleChkBox"), text.find("paperGapCommand"));
  EXPECT_TRUE(text.ends_with("    outputBin = 3;\n}")) << text;
}

}  // namespace
