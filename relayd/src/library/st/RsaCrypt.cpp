/*
 * Wraps OpenSSL's RSA key operations without padding. Generate makes a full key pair, while
 * FromPublic makes a key that can wrap but not unwrap. The peer builds its key from
 * GetPublicModulus and GetPublicExponent, wraps with WrapRaw, and the holder of the private part
 * recovers the bytes with Unwrap. The factories report failure as null; the operations on a key
 * throw STException.
 */
#include "st/RsaCrypt.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <vector>

#include "st/Exception.h"

namespace relayd {
namespace {

struct ContextFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct BignumFree {
  void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using ContextPtr = std::unique_ptr<EVP_PKEY_CTX, ContextFree>;
using BignumPtr = std::unique_ptr<BIGNUM, BignumFree>;

// With a null bn, OpenSSL allocates the number, and the returned pointer takes ownership of it.
BignumPtr keyParameter(EVP_PKEY* key, const char* name) {
  BIGNUM* bn = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &bn) != 1) throw STException("Cannot read the RSA key");
  return BignumPtr(bn);
}

// The input as a big-endian number of exactly the modulus size.
std::vector<std::uint8_t> leftPadded(std::span<const std::uint8_t> bytes) {
  // Without padding OpenSSL needs a block as long as the modulus. Two input bytes land at offsets
  // 126 and 127 after 126 zeros, which leaves the number unchanged.
  if (bytes.size() > STRsaCrypt::kModulusBytes)
    throw STException("RSA input longer than the modulus");
  std::vector<std::uint8_t> block(STRsaCrypt::kModulusBytes, 0);
  std::copy(bytes.begin(), bytes.end(), block.end() - static_cast<std::ptrdiff_t>(bytes.size()));
  return block;
}

}  // namespace

std::unique_ptr<STRsaCrypt> STRsaCrypt::Generate() {
  ContextPtr ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr));
  BignumPtr exponent(BN_new());
  if (!ctx || !exponent || BN_set_word(exponent.get(), kPublicExponent) != 1 ||
      EVP_PKEY_keygen_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), kModulusBits) != 1 ||
      EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx.get(), exponent.get()) != 1) {
    return nullptr;
  }
  // The raw pointer owns nothing until the constructor takes it over; mKey frees it from then on.
  EVP_PKEY* key = nullptr;
  if (EVP_PKEY_keygen(ctx.get(), &key) != 1) return nullptr;
  return std::unique_ptr<STRsaCrypt>(new STRsaCrypt(key));
}

std::unique_ptr<STRsaCrypt> STRsaCrypt::FromPublic(std::span<const std::uint8_t> modulus,
                                                   std::span<const std::uint8_t> exponent) {
  // The size limit also keeps the casts to int below in range. A modulus of another size than 128
  // bytes may be accepted here, but WrapRaw works only with 128.
  if (modulus.empty() || exponent.empty() || modulus.size() > 2048 || exponent.size() > 2048)
    return nullptr;
  BignumPtr n(BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
  BignumPtr e(BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr));
  std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> builder(OSSL_PARAM_BLD_new(),
                                                                          OSSL_PARAM_BLD_free);
  // The builder keeps pointers to n and e, not copies, so both must live until
  // OSSL_PARAM_BLD_to_param has run.
  if (!n || !e || !builder ||
      OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
      OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1) {
    return nullptr;
  }
  std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(
      OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free);
  ContextPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* key = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
    return nullptr;
  }
  return std::unique_ptr<STRsaCrypt>(new STRsaCrypt(key));
}

// Rounds the bits up to whole bytes: 1024 bits give (1024 + 7) / 8 = 128.
STBlob STRsaCrypt::GetPublicModulus() const {
  BignumPtr n = keyParameter(mKey.get(), OSSL_PKEY_PARAM_RSA_N);
  std::vector<std::uint8_t> bytes((BN_num_bits(n.get()) + 7) / 8);
  BN_bn2binpad(n.get(), bytes.data(), static_cast<int>(bytes.size()));
  return STBlob(bytes);
}

// The exponent 17 comes out as the single byte 0x11.
STBlob STRsaCrypt::GetPublicExponent() const {
  BignumPtr e = keyParameter(mKey.get(), OSSL_PKEY_PARAM_RSA_E);
  std::vector<std::uint8_t> bytes(BN_num_bytes(e.get()));
  BN_bn2bin(e.get(), bytes.data());
  return STBlob(bytes);
}

STBlob STRsaCrypt::Unwrap(std::span<const std::uint8_t> wrapped) const {
  if (wrapped.empty()) return STBlob();
  const std::vector<std::uint8_t> block = leftPadded(wrapped);
  ContextPtr ctx(EVP_PKEY_CTX_new(mKey.get(), nullptr));
  std::vector<std::uint8_t> plain(kModulusBytes);
  // Goes in as the buffer's capacity and comes back as the number of bytes written.
  std::size_t plainLength = plain.size();
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_NO_PADDING) != 1 ||
      EVP_PKEY_decrypt(ctx.get(), plain.data(), &plainLength, block.data(), block.size()) != 1) {
    throw STException("RSA private-key operation failed");
  }
  // The result always fills the modulus size; a small number has leading zeros.
  if (plainLength < kModulusBytes) {
    // A result of 126 bytes is moved right by two zeros; the resize below then drops the spare
    // tail.
    plain.insert(plain.begin(), kModulusBytes - plainLength, 0);
  }
  plain.resize(kModulusBytes);
  // The leading 1 protects a key's own first byte: 01 00 7F comes back as 00 7F, while 00 7F
  // wrapped without it would come back as 7F. Only one 1 is dropped, so 01 01 05 gives 01 05. A
  // result of all zeros gives an empty blob.
  auto start = std::find_if(plain.begin(), plain.end(), [](std::uint8_t b) { return b != 0; });
  if (start != plain.end() && *start == 1) ++start;
  return STBlob(std::span<const std::uint8_t>(plain).subspan(
      static_cast<std::size_t>(start - plain.begin())));
}

// The input must keep its leading 1 byte if Unwrap is to return it whole; nothing is added here.
STBlob STRsaCrypt::WrapRaw(std::span<const std::uint8_t> plain) const {
  const std::vector<std::uint8_t> block = leftPadded(plain);
  ContextPtr ctx(EVP_PKEY_CTX_new(mKey.get(), nullptr));
  std::vector<std::uint8_t> wrapped(kModulusBytes);
  std::size_t wrappedLength = wrapped.size();
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_NO_PADDING) != 1 ||
      EVP_PKEY_encrypt(ctx.get(), wrapped.data(), &wrappedLength, block.data(), block.size()) !=
          1) {
    throw STException("RSA public-key operation failed");
  }
  wrapped.resize(wrappedLength);
  return STBlob(wrapped);
}

}  // namespace relayd
