// Untrusted bytes as an ICC profile: what it says of itself, and transforms
// and proofs through it when Little CMS makes them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/colour.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto profile = platform::ColourProfile::fromBytes(std::span(data, size));
  if (!profile) return 0;
  (void)profile->description();
  (void)profile->profileClass();
  (void)profile->colourSpace();
  const platform::ColourProfile srgb = platform::ColourProfile::sRGB();
  for (auto format : {platform::PixelFormat::RGBX8, platform::PixelFormat::Gray8}) {
    platform::Bitmap bitmap(4, 2, format, 128);
    if (auto transform = platform::ColourTransform::create(*profile, *profile, format)) {
      (void)transform->apply(bitmap);
    }
    if (auto proof = platform::ColourTransform::proof(srgb, *profile, format)) {
      (void)proof->apply(bitmap);
    }
  }
  return 0;
}
