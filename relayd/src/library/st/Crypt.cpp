/*
 * Provides the ciphers, padding and random bytes used for packets. STRC4Crypt needs Reset before
 * Apply, and STCrypt needs SetKey before Encrypt or Decrypt, which both pass through Run. Both
 * classes keep running state between calls, so the order and total length of the data processed
 * matter, and both ends must advance alike. Setup and cipher failures are raised as STException.
 */
#include "st/Crypt.h"

#include <openssl/rand.h>

#include <utility>

#include "st/Exception.h"

namespace relayd {

void STRC4Crypt::Reset(std::span<const std::uint8_t> key) {
  // An empty key would make the modulo in the key schedule below divide by zero.
  if (key.empty()) throw STException("RC4 key is empty");
  for (int i = 0; i < 256; ++i) key_.state[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    // The cast keeps j within 0 to 255, the index range of the permutation; a short key is
    // repeated through the modulo.
    j = static_cast<std::uint8_t>(j + key_.state[i] + key[i % key.size()]);
    std::swap(key_.state[i], key_.state[j]);
  }
  key_.x = 0;
  key_.y = 0;
}

void STRC4Crypt::Apply(std::uint8_t* bytes, std::size_t length) {
  // The indices and permutation persist, so applying 3 bytes and then 5 gives the same result as
  // applying 8 at once.
  for (std::size_t n = 0; n < length; ++n) {
    key_.x = static_cast<std::uint8_t>(key_.x + 1);
    key_.y = static_cast<std::uint8_t>(key_.y + key_.state[key_.x]);
    std::swap(key_.state[key_.x], key_.state[key_.y]);
    bytes[n] ^= key_.state[static_cast<std::uint8_t>(key_.state[key_.x] + key_.state[key_.y])];
  }
}

std::uint32_t CalcPaddingLength(std::uint64_t dataLength) {
  // A length of 30 gives 2, and 32 gives 16 rather than 0, so there is always a last byte that
  // states the count.
  return static_cast<std::uint32_t>(16 - (dataLength % 16));
}

void FillPadding(std::uint8_t* buffer, std::uint32_t count) {
  if (count > 16) throw STException("Padding longer than one block");
  for (std::uint32_t i = 0; i < count; ++i) buffer[i] = static_cast<std::uint8_t>(count);
}

STCrypt::STCrypt() = default;
STCrypt::~STCrypt() = default;

void STCrypt::SetKey(std::span<const std::uint8_t> sessionKey,
                     std::span<const std::uint8_t, 8> headerBytes, const Key16& mixIn) {
  if (sessionKey.size() < key_.size()) throw STException("Session key shorter than 16 bytes");
  for (std::size_t i = 0; i < key_.size(); ++i) key_[i] = sessionKey[i];
  for (std::size_t i = 0; i < headerBytes.size(); ++i) key_[i] ^= headerBytes[i];
  for (std::size_t i = 0; i < key_.size(); ++i) key_[i] ^= mixIn[i];

  static constexpr std::uint8_t kZeroBlock[16] = {};
  // Each direction has its own context, so encrypting does not disturb the decryption chain. New
  // contexts also discard the chaining left by an earlier key; calling SetKey is what starts a new
  // message.
  encryptContext_.reset(EVP_CIPHER_CTX_new());
  decryptContext_.reset(EVP_CIPHER_CTX_new());
  if (!encryptContext_ || !decryptContext_ ||
      EVP_EncryptInit_ex(encryptContext_.get(), EVP_aes_128_cbc(), nullptr, key_.data(),
                         kZeroBlock) != 1 ||
      EVP_DecryptInit_ex(decryptContext_.get(), EVP_aes_128_cbc(), nullptr, key_.data(),
                         kZeroBlock) != 1) {
    throw STException("Cannot set up the payload cipher");
  }
  // With padding on, OpenSSL would hold back the last block while decrypting until a final call,
  // which Run never makes.
  EVP_CIPHER_CTX_set_padding(encryptContext_.get(), 0);
  EVP_CIPHER_CTX_set_padding(decryptContext_.get(), 0);
}

void STCrypt::Encrypt(const std::uint8_t* source, std::uint8_t* destination, std::size_t length) {
  Run(true, source, destination, length);
}

void STCrypt::Decrypt(const std::uint8_t* source, std::uint8_t* destination, std::size_t length) {
  Run(false, source, destination, length);
}

void STCrypt::Run(bool encrypt, const std::uint8_t* source, std::uint8_t* destination,
                  std::size_t length) {
  if (length % 16 != 0) throw STException("Payload length is not a multiple of the block size");
  EVP_CIPHER_CTX* ctx = encrypt ? encryptContext_.get() : decryptContext_.get();
  if (ctx == nullptr) throw STException("Payload cipher used without a key");
  // OpenSSL takes int lengths; feed large payloads in slices.
  constexpr std::size_t kSlice = 1u << 30;
  // The slice size is a multiple of 16, as is the remainder, so each update must write as many
  // bytes as it reads. The context carries the chaining block from one slice to the next.
  while (length > 0) {
    const std::size_t slice = length < kSlice ? length : kSlice;
    int written = 0;
    const int ok =
        encrypt ? EVP_EncryptUpdate(ctx, destination, &written, source, static_cast<int>(slice))
                : EVP_DecryptUpdate(ctx, destination, &written, source, static_cast<int>(slice));
    if (ok != 1 || static_cast<std::size_t>(written) != slice)
      throw STException("Payload cipher failed");
    source += slice;
    destination += slice;
    length -= slice;
  }
}

void FillRandom(std::span<std::uint8_t> bytes) {
  // RAND_bytes takes an int count, so the size is checked before the cast; a larger span throws
  // without being filled.
  if (bytes.size() > INT32_MAX || RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw STException("The random source failed");
  }
}

}  // namespace relayd
