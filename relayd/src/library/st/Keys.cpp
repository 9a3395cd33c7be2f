/*
 * Holds the packet keys shared by the process and builds the protocol secrets from a property
 * list. Load checks the folders, opens the file, checks the opened file, reads and parses it, then
 * passes the dictionary to FromDictionary, which overwrites the defaults key by key. Loading does
 * not install anything: the process-wide keys change only through SetCurrentPacketKeys, and one
 * mutex guards them. The challenge constants stay in the ProtocolSecrets object, where AnswerFor
 * uses them.
 */
#include "st/Keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/core/paths.h"
#include "platform/core/plist.h"
#include "platform/ipc/unix_socket.h"
#include "st/FolderChain.h"

namespace relayd {
namespace {

// A function-local static is built on first use, so the lock is ready even for a caller that runs
// during static initialisation.
std::mutex& keysLock() {
  static std::mutex lock;
  return lock;
}

// Returns a bare reference; callers must hold keysLock() for as long as they use it.
STPacketKeys& currentKeys() {
  static STPacketKeys keys;
  return keys;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A missing key is a success that leaves the default in place. A value that is present must be
// exactly right, so a mistyped key stops the load and does not fall back to the default.
platform::Status readKey(const platform::Dictionary& settings, const char* name, Key16& key) {
  const platform::Value* value = settings.find(name);
  if (value == nullptr) return {};
  if (const platform::Data* data = value->asData()) {
    if (data->size() != key.size())
      return platform::Status::failure(std::string(name) + " must be 16 bytes");
    std::copy(data->begin(), data->end(), key.begin());
    return {};
  }
  if (const std::string* text = value->asString()) {
    if (text->size() != key.size() * 2) {
      return platform::Status::failure(std::string(name) + " must be 32 hexadecimal digits");
    }
    // Two digits make one byte, high digit first: "3f" gives 3 * 16 + 15 = 63. A failure can leave
    // key partly written, so the caller must drop it.
    for (std::size_t i = 0; i < key.size(); ++i) {
      const int high = hexDigit((*text)[2 * i]);
      const int low = hexDigit((*text)[2 * i + 1]);
      if (high < 0 || low < 0)
        return platform::Status::failure(std::string(name) + " is not hexadecimal");
      key[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return {};
  }
  return platform::Status::failure(std::string(name) + " must be data or a hexadecimal string");
}

// The lower bound keeps the modulus from being zero, which AnswerFor divides by. The upper bound
// keeps its arithmetic within 64 bits and its result within 32. The constant is assigned only
// after both tests.
platform::Status readConstant(const platform::Dictionary& settings, const char* name,
                              std::int64_t& constant) {
  const platform::Value* value = settings.find(name);
  if (value == nullptr) return {};
  if (!value->isNumber() && !value->isString()) {
    return platform::Status::failure(std::string(name) + " must be a number");
  }
  const std::int64_t v = value->intValue();
  if (v < 1 || v > INT32_MAX) {
    return platform::Status::failure(std::string(name) + " must be from 1 to 2147483647");
  }
  constant = v;
  return {};
}

// The largest secrets file read; the real one is a few hundred bytes.
constexpr std::size_t kMaxSecretsFileBytes = 64 * 1024;

bool OwnedByRootOrMe(const struct stat& info) {
  return info.st_uid == 0 || info.st_uid == geteuid();
}

}  // namespace

std::filesystem::path SecretsFilePath() {
  return platform::resolvePath("/etc/kelvo/relayd/org.kelvo.notify.secrets.plist");
}

// Returns a copy made under the lock, so the field key and the mix-in constant come from the same
// Set call.
STPacketKeys CurrentPacketKeys() {
  std::lock_guard lock(keysLock());
  return currentKeys();
}

void SetCurrentPacketKeys(const STPacketKeys& keys) {
  std::lock_guard lock(keysLock());
  currentKeys() = keys;
}

// The remainder takes the sign of the dividend, so a negative challenge can give a negative
// answer. With the defaults, 1 gives 48271 + 12345 = 60616 and -1 gives -48271 + 12345 = -35926.
// The size of the result stays below the modulus, so the narrowing loses nothing.
std::int32_t ProtocolSecrets::AnswerFor(std::int32_t challenge) const {
  // The constants are below 2^31, so neither the product nor the sum can
  // leave the signed 64-bit range.
  const std::int64_t value =
      (static_cast<std::int64_t>(challenge) * challengeMultiplier + challengeAddend) %
      challengeModulus;
  return static_cast<std::int32_t>(value);
}

platform::Result<ProtocolSecrets> ProtocolSecrets::FromDictionary(
    const platform::Dictionary& settings) {
  ProtocolSecrets secrets;
  // All five reads run, in this order, before the first status is looked at. If several keys are
  // wrong, the failure names the first in the list, and the partly filled secrets are discarded.
  for (platform::Status status :
       {readKey(settings, "Field Key", secrets.keys.fieldKey),
        readKey(settings, "Mix-in Constant", secrets.keys.mixIn),
        readConstant(settings, "Challenge Multiplier", secrets.challengeMultiplier),
        readConstant(settings, "Challenge Addend", secrets.challengeAddend),
        readConstant(settings, "Challenge Modulus", secrets.challengeModulus)}) {
    if (!status) return status;
  }
  return secrets;
}

platform::Result<ProtocolSecrets> ProtocolSecrets::Load(const std::filesystem::path& file) {
  using Failure = platform::Result<ProtocolSecrets>;
  if (platform::Status folders = CheckFoldersAbove(file, {.fileRole = "secrets file"}); !folders)
    return folders;
  // O_NOFOLLOW makes a link as the last path component fail with ELOOP. O_NONBLOCK keeps the open
  // from hanging on a FIFO, which the regular-file test then refuses.
  platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    // Without the file the published defaults would answer the challenge,
    // which anyone can look up: no start on them.
    if (errno == ENOENT)
      return Failure::failure(file.string() +
                              " is missing: write the secrets shared with the print-release "
                              "server there (a property list of root's, mode 0600)");
    if (errno == ELOOP) return Failure::failure(file.string() + " is a symbolic link");
    return Failure::failure("Cannot open " + file.string() + ": " + std::strerror(errno));
  }
  // The checks use the open descriptor, not the path, so they describe the very file that is read
  // below.
  struct stat info {};
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return Failure::failure(file.string() + " is not a regular file");
  }
  // Any group or other bit refuses the file: 0640 & 077 leaves 040, while 0600 and 0400 leave 0.
  if ((info.st_mode & 077) != 0) {
    return Failure::failure(file.string() +
                            " may be read or written by others; it must have mode 0600");
  }
  if (!OwnedByRootOrMe(info)) return Failure::failure(file.string() + " belongs to another user");
  if (info.st_size > static_cast<off_t>(kMaxSecretsFileBytes)) {
    return Failure::failure(file.string() + " is too large for a secrets file");
  }
  platform::Data bytes(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  // A read may return fewer bytes than asked, so the loop goes on until the buffer is full. An
  // interrupted read is retried; an end of file before the size fstat gave counts as a failure.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failure::failure("Cannot read " + file.string());
    got += static_cast<std::size_t>(n);
  }
  auto contents = platform::parsePropertyList(bytes, file.string());
  if (!contents) return contents.status();
  const platform::Dictionary* settings = contents->asDictionary();
  if (settings == nullptr) return Failure::failure(file.string() + " does not hold a dictionary");
  auto secrets = FromDictionary(*settings);
  if (!secrets) return Failure::failure(file.string() + ": " + secrets.message());
  return secrets;
}

// Compares values, not where they came from: a file that spells out a default is listed just like
// one that omits the key. The names must match those in FromDictionary.
std::vector<std::string> ProtocolSecrets::KeysAtTheirDefaults() const {
  std::vector<std::string> names;
  if (keys.fieldKey == kDefaultFieldKey) names.emplace_back("Field Key");
  if (keys.mixIn == kDefaultMixIn) names.emplace_back("Mix-in Constant");
  if (challengeMultiplier == kDefaultChallengeMultiplier)
    names.emplace_back("Challenge Multiplier");
  if (challengeAddend == kDefaultChallengeAddend) names.emplace_back("Challenge Addend");
  if (challengeModulus == kDefaultChallengeModulus) names.emplace_back("Challenge Modulus");
  return names;
}

}  // namespace relayd
