#include "st/Keys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/plist.h"

namespace relayd {
namespace {

TEST(ChallengeAnswer, FollowsTheConfiguredConstants) {
  ProtocolSecrets secrets;
  secrets.challengeMultiplier = 3;
  secrets.challengeAddend = 5;
  secrets.challengeModulus = 1000;
  struct Case {
    std::int32_t challenge;
    std::int32_t answer;
  } cases[] = {{0, 5}, {1, 8}, {999, 2}, {-1, 2}, {-7, -16}};
  for (const Case& c : cases) EXPECT_EQ(secrets.AnswerFor(c.challenge), c.answer) << c.challenge;

  // With the default constants the products leave the 32-bit range; the
  // answers were worked out by hand in 64-bit arithmetic.
  const ProtocolSecrets defaults;
  const Case withDefaults[] = {
      {0, 12345},
      {100000, 532145051},          // 4827112345 mod 2147483647
      {INT32_MAX - 1, 2147447721},  // (-48271 + 12345) mod 2147483647, made positive
      {-123456, -1664364937},       // -5959332231 keeps its sign: remainder, not modulo
  };
  for (const Case& c : withDefaults)
    EXPECT_EQ(defaults.AnswerFor(c.challenge), c.answer) << c.challenge;
}

TEST(ProtocolSecrets, ReadsKeysAsDataOrHexAndRefusesBadValues) {
  platform::Data mixIn(16, 0x07);
  auto ok = ProtocolSecrets::FromDictionary(platform::Dictionary{
      {"Field Key", "000102030405060708090a0b0c0d0e0f"},
      {"Mix-in Constant", mixIn},
      {"Challenge Modulus", 97},
  });
  ASSERT_TRUE(ok) << ok.message();
  EXPECT_EQ(ok->keys.fieldKey[15], 0x0F);
  EXPECT_EQ(ok->keys.mixIn[0], 0x07);
  EXPECT_EQ(ok->challengeModulus, 97);
  EXPECT_EQ(ok->challengeMultiplier, kDefaultChallengeMultiplier);

  const platform::Dictionary bad[] = {
      {{"Field Key", "0001"}},
      {{"Field Key", "zz0102030405060708090a0b0c0d0e0f"}},
      {{"Mix-in Constant", platform::Data(15, 0)}},
      {{"Challenge Modulus", 0}},
      {{"Challenge Addend", std::int64_t{1} << 31}},
      {{"Challenge Multiplier", platform::Array{}}},
  };
  for (const auto& settings : bad) EXPECT_FALSE(ProtocolSecrets::FromDictionary(settings));
}

TEST(ProtocolSecrets, FileMustBeReadableByItsOwnerOnly) {
  char folderTemplate[] = "/tmp/rkXXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::filesystem::path folder = folderTemplate;
  const std::filesystem::path file = folder / "secrets.plist";

  // No file is no secrets: the published defaults are nobody's secret.
  auto missing = ProtocolSecrets::Load(file);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.message().rfind(file.string() + " is missing", 0), 0u) << missing.message();

  ASSERT_TRUE(platform::writePropertyListFile(file, platform::Dictionary{{"Challenge Addend", 11}},
                                              platform::PlistFormat::Xml, 0600));
  auto loaded = ProtocolSecrets::Load(file);
  ASSERT_TRUE(loaded) << loaded.message();
  EXPECT_EQ(loaded->challengeAddend, 11);

  chmod(file.c_str(), 0640);
  EXPECT_FALSE(ProtocolSecrets::Load(file));
  chmod(file.c_str(), 0600);

  // The folder must be one that only its owner can change (or sticky, like
  // /tmp); a symbolic link in place of the file is not followed.
  struct FolderCase {
    mode_t folderMode;
    bool accepted;
  } folderCases[] = {{0700, true}, {0755, true}, {0775, false}, {0757, false}, {01777, true}};
  for (const FolderCase& c : folderCases) {
    chmod(folder.c_str(), c.folderMode);
    EXPECT_EQ(static_cast<bool>(ProtocolSecrets::Load(file)), c.accepted)
        << std::oct << c.folderMode;
  }
  chmod(folder.c_str(), 0700);
  const std::filesystem::path link = folder / "link.plist";
  std::filesystem::create_symlink(file, link);
  auto linked = ProtocolSecrets::Load(link);
  ASSERT_FALSE(linked);
  EXPECT_NE(linked.message().find("symbolic link"), std::string::npos) << linked.message();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace relayd
