// The C interface's objects without a scheduler: reference counts, the file
// URLs and string arrays libraries hand out, print settings as text, duplex
// and a page format's paper.
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "platform/printing/pm_objects.h"
#include "platform/printing/print_settings_values.h"

namespace {

// Follows one count from 1 up to 3 and down to the end of the object, then does the same with a
// string array, because PMRetain and PMRelease take either kind of handle.
TEST(CApiObjects, RetainAndReleaseCountOneObjectWhicheverKindItIs) {
  PMPrintSettings settings = nullptr;
  ASSERT_EQ(PMCreatePrintSettings(&settings), kPMNoError);
  // The handle is the object itself: the count seen through the C++ base
  // moves with PMRetain and PMRelease.
  EXPECT_EQ(settings->referenceCount(), 1);
  PMRetain(settings);
  PMRetain(settings);
  EXPECT_EQ(settings->referenceCount(), 3);
  PMRelease(settings);
  EXPECT_EQ(settings->referenceCount(), 2);
  PMRelease(settings);
  PMRelease(settings);  // the last reference: the object ends (the sanitizers see a leak otherwise)

  PMStringArray array = platform::PMStringArrayCreate({"a"});
  PMRetain(array);
  // Created with one reference and retained once, so two releases follow.
  EXPECT_EQ(array->referenceCount(), 2);
  PMRelease(array);
  PMRelease(array);
  PMRetain(nullptr);  // ignored
  PMRelease(nullptr);
}

TEST(CApiObjects, FileURLsPercentEncodeTheirPath) {
  struct Case {
    const char* path;
    const char* url;
  };
  // Unreserved characters (A-Z a-z 0-9 - . _ ~) and "/" stay; every other
  // byte becomes %XX, UTF-8 bytes one by one (é is C3 A9).
  const Case cases[] = {
      {"/usr/share/kelvo/profile.icc", "file:///usr/share/kelvo/profile.icc"},
      {"/a b/c%d#e?f", "file:///a%20b/c%25d%23e%3Ff"},
      {"/Profils/Papier mat \xC3\xA9", "file:///Profils/Papier%20mat%20%C3%A9"},
  };
  for (const auto& c : cases) {
    // Each case is checked both ways: the URL must carry the escapes, and PMFileURLGetPath must
    // give back the exact bytes that went in.
    PMFileURL url = platform::PMFileURLCreateWithPath(c.path);
    ASSERT_NE(url, nullptr) << c.path;
    EXPECT_STREQ(PMFileURLGetString(url), c.url);
    EXPECT_STREQ(PMFileURLGetPath(url), c.path);
    PMRelease(url);
  }
  // A relative path, an empty one and one with a NUL inside yield no object, so there is nothing
  // to release. The last view needs its explicit length 4; built from the literal alone it would
  // end at the NUL and be the valid path "/a".
  for (std::string_view refused : {std::string_view("relative/path"), std::string_view(""),
                                   std::string_view("/a\0b", 4)}) {
    EXPECT_EQ(platform::PMFileURLCreateWithPath(refused), nullptr);
  }
}

// The returned pointers belong to the array: they are not released one by one and must not be used
// after the array's last release.
TEST(CApiObjects, StringArraysLendTheirStrings) {
  PMStringArray array = platform::PMStringArrayCreate({"Glossy", "Matte \xC3\xA9", ""});
  ASSERT_EQ(PMStringArrayGetCount(array), 3u);
  EXPECT_STREQ(PMStringArrayGetStringAtIndex(array, 0), "Glossy");
  EXPECT_STREQ(PMStringArrayGetStringAtIndex(array, 1), "Matte \xC3\xA9");
  EXPECT_STREQ(PMStringArrayGetStringAtIndex(array, 2), "");
  // Index 3 is one past the end and gives null, which stays distinct from the empty string stored
  // at index 2.
  EXPECT_EQ(PMStringArrayGetStringAtIndex(array, 3), nullptr);
  PMRelease(array);
}

TEST(CApiObjects, SettingsAreTextInBothDirections) {
  PMPrintSettings settings = nullptr;
  ASSERT_EQ(PMCreatePrintSettings(&settings), kPMNoError);
  // The largest unsigned 32-bit number, which would not survive a pass through a signed 32-bit
  // integer.
  ASSERT_EQ(PMPrintSettingsSetValueText(settings, "KLVQMediaType", "4294967295"), kPMNoError);
  // A library stores numbers; the program reads them as decimal text.
  platform::PMPrintSettingsSetValue(*settings->settings, "cupsBorderlessScalingFactor",
                                    platform::Value(1.5));

  char buffer[16];
  size_t length = 0;
  ASSERT_EQ(PMPrintSettingsCopyValueText(settings, "KLVQMediaType", buffer, sizeof buffer, &length),
            kPMNoError);
  EXPECT_STREQ(buffer, "4294967295");
  // The length leaves out the terminating NUL: these 10 characters need a buffer of at least 11
  // bytes.
  EXPECT_EQ(length, 10u);
  ASSERT_EQ(PMPrintSettingsCopyValueText(settings, "cupsBorderlessScalingFactor", buffer,
                                         sizeof buffer, nullptr),
            kPMNoError);
  EXPECT_STREQ(buffer, "1.5");

  // Asking for the length first; a buffer one byte short is refused whole.
  EXPECT_EQ(PMPrintSettingsCopyValueText(settings, "KLVQMediaType", nullptr, 0, &length),
            kPMValueOutOfRange);
  // The length is reported although the call was refused, so a caller can ask with a null buffer,
  // allocate length + 1 bytes and call again.
  EXPECT_EQ(length, 10u);
  // Filling the buffer first makes a partial copy visible: size 10 holds the digits but not the
  // NUL, and the first byte must still be 'x' afterwards.
  memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(PMPrintSettingsCopyValueText(settings, "KLVQMediaType", buffer, 10, &length),
            kPMValueOutOfRange);
  EXPECT_EQ(buffer[0], 'x');

  // This key was never set, so it is reported as missing and not as an empty text.
  EXPECT_EQ(PMPrintSettingsCopyValueText(settings, "KLVQBanner", buffer, sizeof buffer, nullptr),
            kPMKeyNotFound);
  // A null text removes the entry, and reading it then gives the same status as a key that was
  // never set.
  ASSERT_EQ(PMPrintSettingsSetValueText(settings, "KLVQMediaType", nullptr), kPMNoError);
  EXPECT_EQ(PMPrintSettingsCopyValueText(settings, "KLVQMediaType", buffer, sizeof buffer, nullptr),
            kPMKeyNotFound);
  // An empty key and a null settings handle are both refused as invalid parameters.
  EXPECT_EQ(PMPrintSettingsSetValueText(settings, "", "1"), kPMInvalidParameter);
  EXPECT_EQ(PMPrintSettingsSetValueText(nullptr, "KLVQBanner", "1"), kPMInvalidParameter);
  PMRelease(settings);
}

TEST(CApiObjects, DuplexIsOneOfThreeModes) {
  PMPrintSettings settings = nullptr;
  ASSERT_EQ(PMCreatePrintSettings(&settings), kPMNoError);
  uint32_t mode = 0;
  // New settings hold no duplex entry, and the getter says so instead of assuming one-sided
  // printing.
  EXPECT_EQ(PMGetDuplex(settings, &mode), kPMKeyNotFound);
  // Each pass overwrites the mode of the one before, so kPMDuplexTumble is left in the settings
  // for the checks after the loop.
  for (uint32_t m : {kPMDuplexNone, kPMDuplexNoTumble, kPMDuplexTumble}) {
    ASSERT_EQ(PMSetDuplex(settings, m), kPMNoError);
    ASSERT_EQ(PMGetDuplex(settings, &mode), kPMNoError);
    EXPECT_EQ(mode, m);
  }
  // 4 and 0 are the nearest numbers above and below the three modes, so these two calls test both
  // ends of the range check.
  EXPECT_EQ(PMSetDuplex(settings, 4), kPMInvalidParameter);
  EXPECT_EQ(PMSetDuplex(settings, 0), kPMInvalidParameter);
  ASSERT_EQ(PMGetDuplex(settings, &mode), kPMNoError);
  EXPECT_EQ(mode, static_cast<uint32_t>(kPMDuplexTumble)) << "a refused mode changes nothing";
  PMRelease(settings);
}

TEST(CApiObjects, PageFormatGivesItsPapersNamesAndSize) {
  // Built directly, without a session or a printer, so that it starts with no paper. PMRelease at
  // the end drops the reference it was created with.
  auto* pageFormat = new OpaquePMPageFormat();
  char name[32];
  double width = 0, height = 0;
  // Without a paper the whole format counts as invalid, for its name as well as for its size.
  EXPECT_EQ(PMPageFormatCopyPaperName(pageFormat, name, sizeof name, nullptr),
            kPMInvalidPageFormat);
  EXPECT_EQ(PMPageFormatGetPaperSize(pageFormat, &width, &height), kPMInvalidPageFormat);

  pageFormat->pageFormat->paper =
      platform::PMPaper{"A4", "A4 (210 x 297 mm)", "A4", 595, 842, PMRect{9, 9, 9, 9}};
  ASSERT_EQ(PMPageFormatCopyPaperName(pageFormat, name, sizeof name, nullptr), kPMNoError);
  // The display name and the PPD name differ for this paper, so a mix-up of the two getters would
  // show here.
  EXPECT_STREQ(name, "A4 (210 x 297 mm)");
  ASSERT_EQ(PMPageFormatCopyPPDPaperName(pageFormat, name, sizeof name, nullptr), kPMNoError);
  EXPECT_STREQ(name, "A4");
  // The size is in points, 1/72 inch: 210 mm is about 595 and 297 mm about 842.
  ASSERT_EQ(PMPageFormatGetPaperSize(pageFormat, &width, &height), kPMNoError);
  EXPECT_EQ(width, 595);
  EXPECT_EQ(height, 842);

  pageFormat->pageFormat->paper =
      platform::PMPaper{"User 1", "User 1", "", 300, 400, PMRect{0, 0, 0, 0}};
  // This paper exists but has an empty PPD name, as a custom size does, so the status is a missing
  // key and not an invalid page format.
  EXPECT_EQ(PMPageFormatCopyPPDPaperName(pageFormat, name, sizeof name, nullptr), kPMKeyNotFound);
  PMRelease(pageFormat);
}

}  // namespace
