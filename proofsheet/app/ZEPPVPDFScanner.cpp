// The source-profile scan (ZEPPVPDFScanner.h) over the graphics layer's
// content-stream scanner.
#include "ZEPPVPDFScanner.h"

#include "platform/core/paths.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pdf_document.h"
#include "platform/graphics/pdf_scanner.h"

namespace proofsheet {

namespace {

// The description of an ICC-based colour space's profile, when the object
// has one and it can be read.
std::optional<std::string> embeddedProfileDescription(const platform::PdfDrawnObject& object) {
  // The first name decides. Anything but "ICCBased", such as a device space, gives nullopt, and so
  // does a missing profile.
  if (!object.hasColourSpaceArray || object.colourSpaceNames.empty() ||
      object.colourSpaceNames.front() != "ICCBased" || !object.iccProfile)
    return std::nullopt;
  auto profile = platform::ColourProfile::fromBytes(*object.iccProfile);
  if (!profile.ok()) return std::nullopt;
  return profile->description();
}

}  // namespace

// Results are gathered in locals and written after the page loop, so a PDF that fails to open or
// scan leaves both fields untouched.
void ZEPPVPDFScanner::scanPDFWithURL(const std::filesystem::path& path) {
  auto document = platform::PdfDocument::open(path);
  if (!document.ok()) return;
  auto pages = platform::PdfScanner::scan(*document);
  if (!pages.ok()) return;
  bool foundObject = false;
  std::optional<std::string> foundProfile;
  for (const platform::PdfPageScan& page : *pages) {
    for (const platform::PdfDrawnObject& object : page.drawnObjects) {
      if (!object.found) continue;
      foundObject = true;
      // An object without a readable profile yields nullopt, so the next one is asked: a
      // device-space object followed by an ICC-based one reports the second's profile.
      if (!foundProfile) foundProfile = embeddedProfileDescription(object);
    }
  }
  isImObj_ = foundObject;
  if (!foundObject) return;
  if (foundProfile) {
    srcProfileDescription_ = std::move(foundProfile);
    return;
  }
  // Reached when something was drawn but no profile could be read, so an ICC-based object whose
  // profile does not parse counts as sRGB too.
  auto sRGB = platform::ColourProfile::fromFile(platform::resolvePath(kSystemSRGBProfile));
  if (sRGB.ok()) srcProfileDescription_ = sRGB->description();
}

}  // namespace proofsheet
