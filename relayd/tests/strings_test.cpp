/*
 * Checks text conversion between Windows Latin 1, UTF-8 and UTF-16 in CString, and the default
 * value of COleDateTime.
 */
#include <gtest/gtest.h>

#include "mfc/COleDateTime.h"
#include "mfc/CString.h"
#include "st/Exception.h"

namespace relayd {
namespace {

TEST(CString, ReadsWindowsLatin1IncludingItsUndefinedBytes) {
  // A hex escape runs on over every hex digit that follows; "\xE9t" works because 't' is not one.
  struct Case {
    std::string latin1;
    std::string utf8;
  } cases[] = {
      {"CONNECT", "CONNECT"},
      {"\x80", "\xE2\x82\xAC"},                                              // euro sign
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},                                    // été
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // the C1 controls
  };
  for (const Case& c : cases) {
    const CString s(c.latin1);
    EXPECT_EQ(s.Utf8(), c.utf8);
    EXPECT_EQ(std::string(s.Latin1()), c.latin1);  // the cached copy round-trips
  }
}

TEST(CString, TextWithoutALatin1FormIsRefusedNotAsserted) {
  EXPECT_THROW(CString::FromUtf8("\xE6\x97\xA5"), STException);  // a CJK character
  // A lead byte without its continuation byte.
  EXPECT_THROW(CString::FromUtf8("\xC3"), STException);          // broken UTF-8
}

TEST(CString, LengthCountsUtf16Units) {
  EXPECT_EQ(CString("").GetLength(), 0u);
  EXPECT_TRUE(CString("").IsEmpty());
  // Three characters of one unit each, although their UTF-8 form has five bytes.
  EXPECT_EQ(CString("\xE9t\xE9").GetLength(), 3u);
  CString formatted;
  formatted.Format("Unexpected verb received: %s", "PING");
  EXPECT_EQ(formatted.Utf8(), "Unexpected verb received: PING");
}

// Day zero of OLE dates is midnight on 30 December 1899, so a default value is a real date and not
// the current time.
TEST(COleDateTime, NewValueIsTheEpochOfTheFormat) {
  const COleDateTime value;
  EXPECT_EQ(value.GetYear(), 1899);
  EXPECT_EQ(value.GetMonth(), 12);
  EXPECT_EQ(value.GetDay(), 30);
  EXPECT_EQ(value.GetHour(), 0);
}

}  // namespace
}  // namespace relayd
