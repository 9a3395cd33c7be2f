#include "st/Keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "platform/core/plist.h"

namespace relayd {
namespace {

std::mutex& keysLock() {
  static std::mutex lock;
  return lock;
}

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

}  // namespace

STPacketKeys CurrentPacketKeys() {
  std::lock_guard lock(keysLock());
  return currentKeys();
}

void SetCurrentPacketKeys(const STPacketKeys& keys) {
  std::lock_guard lock(keysLock());
  currentKeys() = keys;
}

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
  struct stat info {};
  if (lstat(file.c_str(), &info) != 0) {
    if (errno == ENOENT) return ProtocolSecrets{};
    return platform::Result<ProtocolSecrets>::failure("Cannot examine " + file.string());
  }
  if (!S_ISREG(info.st_mode)) {
    return platform::Result<ProtocolSecrets>::failure(file.string() + " is not a regular file");
  }
  if ((info.st_mode & 077) != 0) {
    return platform::Result<ProtocolSecrets>::failure(
        file.string() + " may be read or written by others; it must have mode 0600");
  }
  if (info.st_uid != 0 && info.st_uid != geteuid()) {
    return platform::Result<ProtocolSecrets>::failure(file.string() + " belongs to another user");
  }
  auto contents = platform::readPropertyListFile(file);
  if (!contents) return contents.status();
  const platform::Dictionary* settings = contents->asDictionary();
  if (settings == nullptr) {
    return platform::Result<ProtocolSecrets>::failure(file.string() +
                                                      " does not hold a dictionary");
  }
  auto secrets = FromDictionary(*settings);
  if (!secrets)
    return platform::Result<ProtocolSecrets>::failure(file.string() + ": " + secrets.message());
  return secrets;
}

}  // namespace relayd
