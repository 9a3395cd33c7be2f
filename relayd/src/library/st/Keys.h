// The shared secrets of the packet layer and the challenge answer.
//
// The field key obscures single fields, the mix-in constant is folded into
// every per-packet payload key, and the three challenge constants make the
// answer the server must give to AUTHENTICATE. Daemon and server must hold
// the same values; both read them from one settings file that only root may
// read, in a folder that only root may change (ProtocolSecrets::Load). The
// defaults below are published and apply when the file or a key is missing;
// the daemon warns whenever it runs on any of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/value.h"
#include "st/Crypt.h"

namespace relayd {

inline constexpr Key16 kDefaultFieldKey = {0x5a, 0x0c, 0x3e, 0x71, 0xb8, 0xd9, 0x4f, 0x26,
                                           0xe1, 0x7a, 0x03, 0xc9, 0x5b, 0x48, 0xd2, 0xf0};
inline constexpr Key16 kDefaultMixIn = {0x3c, 0x9e, 0x1a, 0x7f, 0x5d, 0x2b, 0x80, 0x46,
                                        0xc1, 0xf4, 0xe6, 0xa0, 0x9b, 0x73, 0xd2, 0x58};
inline constexpr std::int64_t kDefaultChallengeMultiplier = 48271;
inline constexpr std::int64_t kDefaultChallengeAddend = 12345;
inline constexpr std::int64_t kDefaultChallengeModulus = 2147483647;

struct STPacketKeys {
  Key16 fieldKey = kDefaultFieldKey;
  Key16 mixIn = kDefaultMixIn;
};

// The keys every packet uses unless it is given others. Set once at start-up.
STPacketKeys CurrentPacketKeys();
void SetCurrentPacketKeys(const STPacketKeys& keys);

struct ProtocolSecrets {
  STPacketKeys keys;
  std::int64_t challengeMultiplier = kDefaultChallengeMultiplier;
  std::int64_t challengeAddend = kDefaultChallengeAddend;
  std::int64_t challengeModulus = kDefaultChallengeModulus;

  // The expected answer to a challenge: (challenge * multiplier + addend)
  // mod modulus in signed 64-bit arithmetic, narrowed to 32 bits.
  std::int32_t AnswerFor(std::int32_t challenge) const;

  // Reads the secrets from a property-list dictionary; missing keys keep
  // their defaults. Keys: "Field Key" and "Mix-in Constant" (16 bytes of
  // data, or 32 hexadecimal digits), "Challenge Multiplier", "Challenge
  // Addend", "Challenge Modulus" (integers from 1 to 2^31 - 1).
  static platform::Result<ProtocolSecrets> FromDictionary(const platform::Dictionary& settings);

  // Reads the secrets file. Refused: a missing file (its folder missing
  // too), since the published defaults let anyone answer the challenge; a
  // file that is not a regular file (a symbolic link is not followed), that
  // anyone but its owner may read or write, or whose owner is neither root
  // nor the reading user; and a file in a folder that someone else could
  // change, i.e. a folder on the way up that is not owned by root or the
  // reading user, or that its group or others may write (unless, like /tmp,
  // it is sticky, so that nobody can move another's entries).
  static platform::Result<ProtocolSecrets> Load(const std::filesystem::path& file);

  // The names of the keys that still hold their published defaults.
  std::vector<std::string> KeysAtTheirDefaults() const;
};

// The daemon's secrets file: "/etc/kelvo/relayd/<prefix>.notify.secrets.plist"
// through the path table, in a folder of root's own, apart from the
// preferences folder that members of the suite's group may change.
std::filesystem::path SecretsFilePath();

}  // namespace relayd
