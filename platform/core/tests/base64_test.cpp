#include "platform/core/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Base64Spaces;
using platform::Data;
using platform::decodeBase64;
using platform::encodeBase64;

Data bytesOf(std::string_view text) { return Data(text.begin(), text.end()); }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string_view("\xff\xfe\x00\x7f", 4), "//4Afw=="}};
  for (const auto& [plain, encoded] : vectors) {
    const Data bytes = bytesOf(plain);
    EXPECT_EQ(encodeBase64(bytes), encoded) << encoded;
    for (const Base64Spaces spaces : {Base64Spaces::Refused, Base64Spaces::Skipped})
      EXPECT_EQ(decodeBase64(encoded, spaces), bytes) << encoded;
  }
}

TEST(Base64, DecodingRefusesWhatIsNotBase64) {
  // A last group without padding is accepted; letters after padding, a
  // lone letter, three "=" and characters outside the alphabet are not.
  EXPECT_EQ(decodeBase64("Zm8", Base64Spaces::Refused), bytesOf("fo"));
  EXPECT_EQ(decodeBase64("Zg", Base64Spaces::Refused), bytesOf("f"));
  for (const std::string_view bad : {"Zg==Zg==", "Z", "Zm9vY", "Zg===", "Zm-v", "Zm9v\x80", "Zm_v"})
    EXPECT_FALSE(decodeBase64(bad, Base64Spaces::Skipped)) << bad;
  // Spaces and line ends count only where they are skipped.
  EXPECT_FALSE(decodeBase64("Zm9v\nYmFy", Base64Spaces::Refused));
  EXPECT_EQ(decodeBase64(" Zm9v\r\n\tYmFy \n", Base64Spaces::Skipped), bytesOf("foobar"));
}

}  // namespace
