// The print-settings value object: copies and descriptions.
#include <gtest/gtest.h>

#include "v1/model/print_settings_ddi.h"

namespace {

using printmodel::Number;

// The literal pins the order, the indent and the "(null)" spelling of the fields, so a field
// added, renamed or moved must be changed here too.
TEST(PrintSettingsV1Test, AFreshObjectDescribesEveryFieldAsNullAndCopiesEmpty) {
  const ZEPPrintSettings_ddi fresh;
  EXPECT_EQ(fresh.description(),
            "{\n"
            "    cartridge = (null);\n"
            "    grayScale = (null);\n"
            "    mediaType = (null);\n"
            "    marginType = (null);\n"
            "    printQuality = (null);\n"
            "    halftone = (null);\n"
            "    mediaSupply = (null);\n"
            "    vqPaperSize = (null);\n"
            "    sysDuplex = (null);\n"
            "    duplexPrinting = (null);\n"
            "    banner = (null);\n"
            "    specialMode = (null);\n"
            "    duplexSurface = (null);\n"
            "    dataDirection = (null);\n"
            "    autoDupPrintChkBox = (null);\n"
            "    grayScaleChkBox = (null);\n"
            "    paperGapCommand = (null);\n"
            "    clearCoatArea = (null);\n"
            "    clearInkMode = (null);\n"
            "    stapleSide = (null);\n"
            "}\n");
  // Dereferenced so that the contents are compared, not the addresses of the two objects.
  EXPECT_EQ(*fresh.copyWithZone(), ZEPPrintSettings_ddi());
}

// Every field set to its position in the copy order (1-20).
TEST(PrintSettingsV1Test, ACopyCarriesEveryFieldAndStaysIndependent) {
  ZEPPrintSettings_ddi source;
  int n = 0;
// The increment comes first, so the first field in the list gets 1, the third (mediaType) 3 and
// the last (stapleSide) 20.
#define SET_FIELD(name, setter) source.setter(Number(++n));
  ZEP_PRINT_SETTINGS_DDI_FIELDS(SET_FIELD)
#undef SET_FIELD
  auto copy = source.copyWithZone();
  EXPECT_EQ(*copy, source);
  // Literal numbers check the copy without relying on operator==, which could overlook a field.
  EXPECT_EQ(copy->vqPaperSize().intValue(), 8);
  EXPECT_EQ(copy->stapleSide().intValue(), 20);
  EXPECT_NE(copy->description().find("    autoDupPrintChkBox = 15;\n"), std::string::npos);

  // One field gets a new number and one is emptied in the copy alone; the source must still hold 3
  // and 20.
  copy->setMediaType(Number(51));
  copy->setStapleSide(Number());
  EXPECT_EQ(source.mediaType().intValue(), 3);
  EXPECT_EQ(source.stapleSide().intValue(), 20);
}

}  // namespace
