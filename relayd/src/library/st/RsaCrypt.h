// STRsaCrypt: the daemon's RSA key pair (1024 bits, public exponent 17) and
// the raw private-key operation that unwraps a session key.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <span>

#include "st/Blob.h"

namespace relayd {

class STRsaCrypt {
 public:
  static constexpr int kModulusBits = 1024;
  static constexpr unsigned kPublicExponent = 17;
  static constexpr std::uint32_t kModulusBytes = kModulusBits / 8;

  // Generates a new key pair; null when OpenSSL cannot make one.
  static std::unique_ptr<STRsaCrypt> Generate();

  // The modulus, big-endian, (bits + 7) / 8 bytes.
  STBlob GetPublicModulus() const;
  // The public exponent, big-endian, without leading zero bytes.
  STBlob GetPublicExponent() const;

  // The raw private-key operation on at most 128 bytes (a big-endian number
  // below the modulus), then leading zero bytes and one following byte of
  // value 1 removed. Throws STException when the input is too long or not
  // below the modulus.
  STBlob Unwrap(std::span<const std::uint8_t> wrapped) const;

  // The raw public-key operation (what a server does to wrap a key): input
  // is a big-endian number below the modulus, output 128 bytes.
  STBlob WrapRaw(std::span<const std::uint8_t> plain) const;

  // A key pair from its public part only, for the peer that wraps keys.
  static std::unique_ptr<STRsaCrypt> FromPublic(std::span<const std::uint8_t> modulus,
                                                std::span<const std::uint8_t> exponent);

  struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  };

 private:
  explicit STRsaCrypt(EVP_PKEY* key) : mKey(key) {}
  std::unique_ptr<EVP_PKEY, KeyFree> mKey;
};

}  // namespace relayd
