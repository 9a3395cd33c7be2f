// The shared job-ticket operations over the caller's print objects.
#include "cups_io_ticket.h"

#include <cmath>

#include "platform/printing/print_settings_values.h"
#include "printercore/paper.h"
#include "printercore/ppd.h"

namespace optionhub {

using printmodel::Number;

// Resolves the job's paper and writes page formats and CUPS options straight into the caller's
// print objects, which are retained here before anything else is used. The later methods test the
// object they need for null, so a ticket that holds only print settings still reads and writes
// those. Paper look-ups run from the page format's PPD name to a 16-bit ID, and paperName goes
// back from that ID to a name through the session's paper list. A custom paper is built and
// validated apart from the job, and copied into it as the last step.
bool CupsIOTicketCommon::initWithZEPPrintingObjects(const ZEPPrintingObjects* objects) {
  if (objects == nullptr) return false;
  pmPrintSession_ = platform::PMReference<PMPrintSession>::retain(objects->session);
  pmPageFormat_ = platform::PMReference<PMPageFormat>::retain(objects->pageFormat);
  pmPrintSettings_ = platform::PMReference<PMPrintSettings>::retain(objects->printSettings);
  return true;
}

std::optional<std::string> CupsIOTicketCommon::storedText(std::string_view key) const {
  if (printSettings() == nullptr) return std::nullopt;
  platform::Value stored;
  if (platform::PMPrintSettingsGetValue(*printSettings(), key, &stored) != platform::kPMNoError) {
    return std::nullopt;
  }
  return stored.isString() ? *stored.asString() : stored.stringValue();
}

void CupsIOTicketCommon::storeText(std::string_view key, const std::string& text) {
  if (printSettings() == nullptr) return;
  platform::PMPrintSettingsSetValue(*printSettings(), key, platform::Value(text));
}

std::optional<std::int16_t> CupsIOTicketCommon::paperIDOfName(const std::string& name,
                                                              bool borderless) {
  QKPaper paper{};
  // The look-up returns 0 when it finds the name. The ID is then cut to 16 bits, the width
  // paperName compares in.
  if (QKPaperFindWithPaperName(name.c_str(), &paper, borderless) != 0) return std::nullopt;
  return static_cast<std::int16_t>(paper.ID);
}

Number CupsIOTicketCommon::paperNameID() const {
  if (pageFormat() == nullptr || !pageFormat()->paper) return {};
  const std::string& name = pageFormat()->paper->ppdPaperName;
  if (name.empty()) return {};
  // Whether borderless names are searched depends on the page format's rectangles, not on the name
  // itself.
  const auto id = paperIDOfName(name, isBorderlessPaperSize());
  return id ? Number(*id) : Number();
}

std::optional<std::string> CupsIOTicketCommon::paperName() const {
  const Number id = paperNameID();
  if (id.isNull() || session() == nullptr) return std::nullopt;
  std::vector<platform::PMPaper> papers;
  if (session()->createPaperList(&papers) != platform::kPMNoError) return std::nullopt;
  // The job's own borderless state is applied to every listed paper, so candidates are looked up
  // just as the job's paper was. The first match wins, so if two names share an ID the result can
  // differ from the page format's own name.
  const bool borderless = isBorderlessPaperSize();
  for (const auto& paper : papers) {
    const auto found = paperIDOfName(paper.ppdPaperName, borderless);
    if (found && *found == static_cast<std::int16_t>(id.intValue())) return paper.ppdPaperName;
  }
  return std::nullopt;
}

bool CupsIOTicketCommon::isBorderlessPaperSize() const {
  if (pageFormat() == nullptr) return false;
  PMRect paper{}, page{};
  if (platform::PMGetUnadjustedPaperRect(*pageFormat(), &paper) != platform::kPMNoError ||
      platform::PMGetUnadjustedPageRect(*pageFormat(), &page) != platform::kPMNoError) {
    return false;
  }
  const auto same = [](double a, double b) {
    // This compares hundredths after cutting, not a distance: 18.0 and 18.004 both give 1800 and
    // agree, while 17.999 gives 1799 and differs from 18.0.
    return static_cast<long long>(a * 100) == static_cast<long long>(b * 100);
  };
  return same(paper.top, page.top) && same(paper.left, page.left) &&
         same(paper.bottom, page.bottom) && same(paper.right, page.right);
}

std::optional<std::string> CupsIOTicketCommon::pageFormatPaperID() const {
  if (pageFormat() == nullptr || !pageFormat()->paper) return std::nullopt;
  return pageFormat()->paper->paperID;
}

bool CupsIOTicketCommon::paperInfoForUserCustom(std::string* paperID, std::string* name,
                                                double* width, double* height) const {
  if (paperID == nullptr || name == nullptr || width == nullptr || height == nullptr) return false;
  // A paper with an empty PPD name also has no paper ID and so counts as custom. On refusal the
  // four outputs are left untouched.
  if (pageFormat() == nullptr || !pageFormat()->paper || !paperNameID().isNull()) return false;
  const platform::PMPaper& paper = *pageFormat()->paper;
  *paperID = paper.paperID;
  *name = paper.name;
  *width = paper.width;
  *height = paper.height;
  return true;
}

bool CupsIOTicketCommon::replaceJobPageFormat(const platform::PMPaper& paper, bool mustStay) {
  if (session() == nullptr || pageFormat() == nullptr) return false;
  auto made = platform::PMCreatePageFormatWithPMPaper(paper);
  bool changed = false;
  // Validation may alter the page format it is given, so it works on the new one and the job's
  // stays intact if this fails.
  if (platform::PMSessionValidatePageFormat(*session(), *made, &changed) != platform::kPMNoError) {
    return false;
  }
  if (mustStay && changed) return false;
  // The contents are copied into the existing object, so the caller's own reference sees the new
  // paper.
  return platform::PMCopyPageFormat(*made, *pageFormat()) == platform::kPMNoError;
}

bool CupsIOTicketCommon::updatePageFormatForUserCustom(const std::string& paperID,
                                                       const std::string& name, double width,
                                                       double height, const PMRect& margins) {
  if (session() == nullptr || session()->currentPrinter() == nullptr) return false;
  platform::PMPaper paper;
  if (platform::PMPaperCreateCustom(*session()->currentPrinter(), paperID, name, width, height,
                                    margins, &paper) != platform::kPMNoError) {
    return false;
  }
  // The page format must stay as made, since an adjusted one might no longer have the size or
  // margins asked for.
  return replaceJobPageFormat(paper, true);
}

void CupsIOTicketCommon::writeNonVQ_CupsBorderlessScalingFactor(const Number& factor) {
  if (printSettings() == nullptr || factor.isNull()) return;
  platform::PMPrintSettingsSetValue(*printSettings(), "cupsBorderlessScalingFactor",
                                    platform::Value(factor.stringValue()));
}

void CupsIOTicketCommon::writeNonVQ_CupsResolutionH(const Number& horizontal,
                                                    const Number& vertical) {
  if (printSettings() == nullptr) return;
  std::string text;
  // If no resolution text can be made, the option already stored is kept.
  if (!VQUtilsCreatePPDResolutionCFValue(static_cast<std::int16_t>(horizontal.intValue()),
                                         static_cast<std::int16_t>(vertical.intValue()), &text)) {
    return;
  }
  platform::PMPrintSettingsSetValue(*printSettings(), "Resolution", platform::Value(text));
}

Number CupsIOTicketCommon::readNonVQ_PMGetDuplex() const {
  platform::PMDuplexMode mode = platform::kPMDuplexNone;
  if (printSettings() == nullptr ||
      platform::PMGetDuplex(*printSettings(), &mode) != platform::kPMNoError) {
    // Both returns build the number from an unsigned value, so callers get the same kind of number
    // either way.
    return Number(1u);
  }
  return Number(static_cast<std::uint32_t>(mode));
}

}  // namespace optionhub
