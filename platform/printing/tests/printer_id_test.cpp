// Printer IDs are queue names; anything else is refused before it reaches
// the scheduler or becomes part of a file name.
#include <gtest/gtest.h>

#include <string>

#include "platform/printing/printers.h"

namespace {

TEST(PrinterID, AcceptsQueueNamesAndRefusesWhatCouldEscapeAFileName) {
  struct Case {
    std::string id;
    bool valid;
  };
  const Case cases[] = {
      {"KLV_T1000", true},
      {"office-2.floor", true},
      {std::string(127, 'q'), true},
      {"", false},
      {std::string(128, 'q'), false},
      {"../etc", false},
      {".hidden", false},
      {"a/b", false},
      {"a\\b", false},
      {"with space", false},
      {"tab\tname", false},
      {std::string("nul\0x", 5), false},
      {"hash#1", false},
      {"quote\"d", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::isValidPrinterID(c.id), c.valid) << c.id;
  }
}

TEST(PrinterID, LookupAndPPDRefuseInvalidIDsWithoutAskingTheScheduler) {
  EXPECT_FALSE(platform::lookupPrinter("../x").ok());
  EXPECT_FALSE(platform::copyPrinterPPDPath("a/b").ok());
}

}  // namespace
