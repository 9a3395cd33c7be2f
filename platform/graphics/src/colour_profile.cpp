/*
 * Opens ICC profiles with Little CMS, from bytes, from a file or as the built-in sRGB, and reads
 * back their class, colour space, description and serialised bytes. Files go through the same
 * check as bytes in memory. Each handle sits in a shared pointer whose deleter closes the profile,
 * so it stays open until its last owner is gone.
 */
#include <lcms2.h>

#include <string>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/graphics/colour.h"

namespace platform {

namespace {

// The signature's four characters, high byte first.
std::string signatureText(std::uint32_t signature) {
  std::string text(4, ' ');
  // The shifts are 24, 16, 8 and 0, so 0x52474220 gives "RGB " with its trailing space kept.
  for (int i = 0; i < 4; ++i) {
    text[static_cast<std::size_t>(i)] = static_cast<char>((signature >> (24 - 8 * i)) & 0xff);
  }
  return text;
}

// ICC profiles are a few kilobytes; a megabyte-sized one is still fine, a
// file far larger is no profile.
constexpr std::size_t kMaxProfileBytes = std::size_t{64} << 20;

}  // namespace

Result<ColourProfile> ColourProfile::fromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > kMaxProfileBytes) {
    return Status::failure("no ICC profile");
  }
  // Little CMS copies the block it reads from, so the caller's bytes may go once this returns, as
  // fromFile's do. The size limit above also keeps the cast to 32 bits exact.
  cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
  if (!profile) {
    return Status::failure("no ICC profile");
  }
  return ColourProfile(std::shared_ptr<void>(profile, cmsCloseProfile));
}

Result<ColourProfile> ColourProfile::fromFile(const std::filesystem::path& path) {
  Result<Data> bytes = readFile(path, kMaxProfileBytes);
  if (!bytes) {
    return Status::failure(bytes.message());
  }
  auto profile = fromBytes(bytes.value());
  if (!profile) {
    // Replaces the message from fromBytes, which does not know the path.
    return Status::failure(path.string() + ": no ICC profile");
  }
  return profile;
}

ColourProfile ColourProfile::sRGB() {
  return ColourProfile(std::shared_ptr<void>(cmsCreate_sRGBProfile(), cmsCloseProfile));
}

std::string ColourProfile::profileClass() const {
  return signatureText(cmsGetDeviceClass(handle_.get()));
}

std::string ColourProfile::colourSpace() const {
  return signatureText(cmsGetColorSpace(handle_.get()));
}

std::string ColourProfile::description() const {
  // Called without a buffer, this only answers the size needed, terminator included; the second
  // call fills the text, which is then cut at its first zero.
  const cmsUInt32Number length =
      cmsGetProfileInfoASCII(handle_.get(), cmsInfoDescription, "en", "US", nullptr, 0);
  if (length == 0) {
    return {};
  }
  std::string text(length, '\0');
  cmsGetProfileInfoASCII(handle_.get(), cmsInfoDescription, "en", "US", text.data(), length);
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text;
}

std::vector<std::uint8_t> ColourProfile::bytes() const {
  cmsUInt32Number size = 0;
  // A null buffer asks for the size alone; the second call writes the profile.
  if (!cmsSaveProfileToMem(handle_.get(), nullptr, &size) || size == 0) {
    return {};
  }
  std::vector<std::uint8_t> bytes(size);
  if (!cmsSaveProfileToMem(handle_.get(), bytes.data(), &size)) {
    return {};
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace platform
