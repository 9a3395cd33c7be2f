// The packet layer's symmetric cryptography: the RC4 keystream that obscures
// single fields, the per-packet AES-128-CBC payload cipher and its padding.
#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "st/Blob.h"

namespace relayd {

using Key16 = std::array<std::uint8_t, 16>;

// RC4 state: the 256-byte permutation and its two indices.
struct RC4Key {
  std::array<std::uint8_t, 256> state{};
  std::uint8_t x = 0;
  std::uint8_t y = 0;
};

// The field keystream of one packet. RC4 as published, nothing discarded.
class STRC4Crypt {
 public:
  // Runs the key schedule with key; both indices become 0.
  void Reset(std::span<const std::uint8_t> key);
  // XORs bytes in place with the next bytes of the keystream.
  void Apply(std::uint8_t* bytes, std::size_t length);

 private:
  RC4Key key_;
};

// Padding of an encrypted payload: 16 - (length mod 16) bytes, each holding
// that count (1 to 16).
std::uint32_t CalcPaddingLength(std::uint64_t dataLength);
void FillPadding(std::uint8_t* buffer, std::uint32_t count);

// AES-128 in CBC mode with OpenSSL's padding off (the packet layer pads).
// Consecutive calls chain like one message.
class STCrypt {
 public:
  STCrypt();
  ~STCrypt();
  STCrypt(const STCrypt&) = delete;
  STCrypt& operator=(const STCrypt&) = delete;

  // The per-packet key: the first 16 bytes of the session key, its first 8
  // XORed with the packet header's bytes 5 to 12 (total length and id as on
  // the wire), then all 16 XORed with the mix-in constant. The chaining block
  // starts at zero. Throws STException for a session key under 16 bytes.
  void SetKey(std::span<const std::uint8_t> sessionKey,
              std::span<const std::uint8_t, 8> headerBytes, const Key16& mixIn);

  // length must be a multiple of 16; source and destination may be the same.
  void Encrypt(const std::uint8_t* source, std::uint8_t* destination, std::size_t length);
  void Decrypt(const std::uint8_t* source, std::uint8_t* destination, std::size_t length);

  const Key16& GetKey() const { return key_; }

 private:
  void Run(bool encrypt, const std::uint8_t* source, std::uint8_t* destination, std::size_t length);

  Key16 key_{};
  struct ContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
  };
  std::unique_ptr<EVP_CIPHER_CTX, ContextFree> encryptContext_;
  std::unique_ptr<EVP_CIPHER_CTX, ContextFree> decryptContext_;
};

// Fills bytes from the operating system's cryptographic random source.
// Throws STException when the source fails.
void FillRandom(std::span<std::uint8_t> bytes);

}  // namespace relayd
