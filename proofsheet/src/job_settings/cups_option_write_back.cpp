// Writing the preview's decisions back into the job and printing the
// window's print file on the job's printer.
#include <sys/stat.h>

#include "job_values.h"
#include "platform/core/notification_center.h"
#include "platform/core/paths.h"
#include "platform/graphics/pdf_document.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/page_ranges.h"
#include "platform/printing/print_settings_values.h"
#include "printercore/utils.h"
#include "proofsheet/job_settings/cups_option.h"

namespace proofsheet {

using namespace job_values;

// Holds only when all three agree: rotateState_ is 1 and both texts lead with the integer 1. A
// text that is not set reads as 0, so a job without either option is never in this state. The
// setters below ask it before writing: in this state several of them pass nullopt instead of their
// argument, and others replace the argument with a fixed or stored value.
bool ZEPPVCupsOption::rollBorderlessState() const {
  return rotateState_ == 1 && integerOf(rollFit_) == 1 && integerOf(noMarginStr_) == 1;
}

namespace {

// The job's own value under the key counts, or the text asks for "on".
bool writesSwitch(bool jobHadKey, const Text& text) { return jobHadKey || integerOf(text) == 2; }

}  // namespace

// With the key absent from the job, "1" writes nothing and "2" is written; with the key present,
// whatever text comes in is passed on.
void ZEPPVCupsOption::setCenteringValueToPrintSettings(const Text& text) {
  if (writesSwitch(optionsHad("KLVQPrintCentered"), text)) writeSetting("KLVQPrintCentered", text);
}

void ZEPPVCupsOption::setNoTBSpaceValueToPrintSettings(const Text& text) {
  if (writesSwitch(optionsHad("KLVQNoSpacesTopBtm"), text))
    writeSetting("KLVQNoSpacesTopBtm", text);
}

void ZEPPVCupsOption::setRotateValueToPrintSettings(const Text& text) {
  if (writesSwitch(optionsHad("KLVQRotatePage90Deg"), text))
    writeSetting("KLVQRotatePage90Deg", text);
}

// Unlike the setter above, this one also passes on a missing text, and it gives both rotation keys
// the same value.
void ZEPPVCupsOption::setRotateStatetoPrintSettings(const Text& text) {
  // Leaves only when the job lacked the key and the text reads as 1. Without the key, "2" or no
  // text still goes through.
  if (!(optionsHad("KLVQRotatePage90Deg") || !text || integerOf(text) != 1)) return;
  writeSetting("KLVQRotatePage90Deg", text);
  writeSetting("KLVQRotatePage90DegExecution", text);
}

// Takes points and writes hundredths of a millimetre with ten decimals: a top margin of 72 points
// becomes "2540.0000000000".
void ZEPPVCupsOption::setDstSheetMgn(const PMRect& margins) {
  const Text top = fixed(toHundredths(margins.top), 10);
  const Text bottom = fixed(toHundredths(margins.bottom), 10);
  const Text left = fixed(toHundredths(margins.left), 10);
  const Text right = fixed(toHundredths(margins.right), 10);
  // All four or none: a side that is not finite would leave a sheet half written.
  if (!top || !bottom || !left || !right) return;
  writeSetting("KLVQDstSheetMgnTop", top);
  writeSetting("KLVQDstSheetMgnBtm", bottom);
  writeSetting("KLVQDstSheetMgnLeft", left);
  writeSetting("KLVQDstSheetMgnRight", right);
}

// Puts the document's margins into the sheet margin keys, but only into those the job already had,
// so no new key appears. A margin that is not set is written as "0". submitPrintFile calls this
// when the expansion type is 1.
void ZEPPVCupsOption::dstSheetMgn() {
  const std::pair<const char*, const Text*> sides[] = {
      {"KLVQDstSheetMgnTop", &documentMgnTop_},
      {"KLVQDstSheetMgnBtm", &documentMgnBtm_},
      {"KLVQDstSheetMgnLeft", &documentMgnLeft_},
      {"KLVQDstSheetMgnRight", &documentMgnRight_},
  };
  for (const auto& [key, margin] : sides)
    if (optionsHad(key)) writeSetting(key, margin->has_value() ? **margin : std::string("0"));
}

void ZEPPVCupsOption::setDocumentMgn() {
  const char* keys[] = {"KLVQDocumentMgnTop", "KLVQDocumentMgnBtm", "KLVQDocumentMgnLeft",
                        "KLVQDocumentMgnRight"};
  // The turned margins count only while margins are in use; with a margin type of 1 the zeros
  // below are written even for a turned page.
  if (rotateState_ == 2 && integerOf(noMarginStr_) != 1) {
    // The page turned a quarter: each side takes the margin that now lies there.
    const double turned[] = {documentMgnLeft(), documentMgnRight(), documentMgnBtm(),
                             documentMgnTop()};
    // The two arrays are paired by index, so their order must stay the same: top takes the left
    // margin, bottom the right, left the bottom and right the top.
    for (int i = 0; i < 4; ++i) writeSetting(keys[i], fixed(turned[i], 6));
  } else {
    for (const char* key : keys) writeSetting(key, "0");
  }
}

// A width that is not finite gives no text, and the setting then stays as it was.
void ZEPPVCupsOption::setDocumentWidth(double width) {
  if (rollBorderlessState()) return writeSetting("KLVQDocumentWidth", std::nullopt);
  if (auto text = fixed(width, 6)) writeSetting("KLVQDocumentWidth", text);
}

void ZEPPVCupsOption::setDocumentHeight(double height) {
  if (rollBorderlessState()) return writeSetting("KLVQDocumentHeight", std::nullopt);
  if (auto text = fixed(height, 6)) writeSetting("KLVQDocumentHeight", text);
}

void ZEPPVCupsOption::setExpandRatio(double ratio) {
  if (auto text = fixed(ratio, 10)) writeSetting("KLVQExpandRatio", text);
}

// The fraction is cut off, not rounded: 1.9 is written as "1". A value beyond 32 bits is not
// written at all.
void ZEPPVCupsOption::setExpandRatioDesition(double value) {
  if (rollBorderlessState()) return writeSetting("KLVQExpandRatioDesition", std::nullopt);
  if (auto text = truncatedInteger(value)) writeSetting("KLVQExpandRatioDesition", text);
}

void ZEPPVCupsOption::setScalingFactorDesition(double value) {
  if (rollBorderlessState()) return writeSetting("KLVQScalingFactorDesition", std::nullopt);
  if (auto text = truncatedInteger(value)) writeSetting("KLVQScalingFactorDesition", text);
}

// In the roll borderless state the argument is ignored and the leading number of scalingFactor_ is
// written, which is 0 when that text is missing.
void ZEPPVCupsOption::setCupsBorderlessScalingFactor(double factor) {
  const double value = rollBorderlessState() ? doubleOf(scalingFactor_) : factor;
  if (auto text = fixed(value, 10)) writeSetting("cupsBorderlessScalingFactor", text);
}

void ZEPPVCupsOption::setDocumentPaperSizeId(int paperID) {
  if (rollBorderlessState()) return writeSetting("KLVQDocumentPaperSize", std::nullopt);
  writeSetting("KLVQDocumentPaperSize", std::to_string(paperID));
}

void ZEPPVCupsOption::setDstSheetOriginalPaperID(int paperID) {
  writeSetting("KLVQDstSheetOriginalPaperID", std::to_string(paperID));
}

void ZEPPVCupsOption::setExpansionType(int type) {
  writeSetting("KLVQExpansionType", std::to_string(type));
}

// The roll borderless state forces "1" whatever mode the caller passes.
void ZEPPVCupsOption::setFitRollPaperWidth(std::int16_t mode) {
  writeSetting("KLVQFitRollPaperWidth", rollBorderlessState() ? "1" : std::to_string(mode));
}

void ZEPPVCupsOption::setNoNeedWidthAdjustment(std::int16_t value) {
  writeSetting("KLVQNoNeedWidthAdjustment", std::to_string(value));
}

// Both settings carry the same name, built with two decimals: 595.276 by 841.89 gives
// "Custom.595.28x841.89". If either side is not finite, neither setting is touched.
void ZEPPVCupsOption::setCustomPaper(double width, double height) {
  const Text w = fixed(width, 2), h = fixed(height, 2);
  if (!w || !h) return;
  const std::string name = "Custom." + *w + "x" + *h;
  writeSetting("com.apple.print.PageToPaperMappingMediaName", name);
  writeSetting("media", name);
}

void ZEPPVCupsOption::setCorrectOutputSize(double width, double height) {
  const Text w = fixed(width, 10), h = fixed(height, 10);
  if (!w || !h) return;
  writeSetting("KLVQCorrectOutputWidthSize", w);
  writeSetting("KLVQCorrectOutputHeightSize", h);
}

// --- printing -------------------------------------------------------------------

bool ZEPPVCupsOption::runningOn109() {
  return ZEPUtilsCompareVersionWithGestaltVersion(10, 9, -1) == 0;
}

// The window number makes the name, so each window has its own print file. A failure to find the
// temporary folder is handed on to the caller.
platform::Result<std::filesystem::path> ZEPPVCupsOption::printFilePath() const {
  auto folder = platform::userTemporaryDir();
  if (!folder.ok()) return folder;
  return *folder / (std::to_string(windowNum_) + kPrintFileSuffix);
}

// Builds a custom paper as large as the given page. The stored margins are hundredths of a
// millimetre and are converted to points; with a margin type of 1 they stay zero.
std::shared_ptr<platform::PageFormat> ZEPPVCupsOption::pageFormatSetValue(
    const platform::PdfRect& rect) {
  PMRect margins{0, 0, 0, 0};
  if (integerOf(noMarginStr_) != 1) {
    const double top = toPoints(getDocumentDstMgnTop()), left = toPoints(getDocumentDstMgnLeft());
    const double bottom = toPoints(getDocumentDstMgnBtm());
    const double right = toPoints(getDocumentDstMgnRight());
    // PMRect is filled in the order top, left, bottom, right. For a turned page a left margin of
    // 2540 becomes a top margin of 72 points, the same turn as in setDocumentMgn.
    margins =
        rotateState_ == 2 ? PMRect{left, bottom, right, top} : PMRect{top, left, bottom, right};
  }
  return customPageFormat(rect.width(), rect.height(), margins, "Custom");
}

// Looks up the job's media name among the session's papers. No media name, a failed list and no
// match all give nullptr, which submitPrintFile answers with a custom paper.
std::shared_ptr<platform::PageFormat> ZEPPVCupsOption::getPmPaper() {
  if (!mediaName_) return nullptr;
  std::vector<platform::PMPaper> papers;
  if (printSession_.createPaperList(&papers) != platform::kPMNoError) return nullptr;
  for (const auto& paper : papers) {
    if (paper.ppdPaperName != *mediaName_) continue;
    auto pageFormat = platform::PMCreatePageFormatWithPMPaper(paper);
    if (orientation_ == 2 || orientation_ == 4)
      platform::PMSetOrientation(*pageFormat, platform::kPMLandscape);
    return pageFormat;
  }
  return nullptr;
}

bool ZEPPVCupsOption::print() {
  std::string failure;
  if (submitPrintFile(&failure)) {
    platform::NotificationCenter::defaultCenter().post(
        kCloseWindowNotification, this,
        {{"windowNum", platform::Value(std::to_string(windowNum_))}});
    return true;
  }
  // The job is not lost without a word: the window and its print file stay.
  if (host_ != nullptr) host_->showAlert(kAlertPrintFailed, failure);
  return false;
}

// Each failing step sets the message and returns false through the comma operator, so print always
// has a text to show. The print file is checked first, before any setting is changed.
bool ZEPPVCupsOption::submitPrintFile(std::string* failure) {
  const auto path = printFilePath();
  if (!path.ok()) return *failure = path.message(), false;
  struct stat info {};
  // lstat does not follow links, so a symbolic link at this path counts as missing even when it
  // leads to a regular file.
  if (::lstat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return *failure = "The print file " + path->string() + " is missing", false;
  auto document = platform::PdfDocument::open(*path);
  if (!document.ok()) return *failure = document.message(), false;
  const int pageCount = document->pageCount();
  // The count is tested first, so page 0 is asked for only when it exists. Its art box must be
  // present because it gives the size of a custom paper.
  if (pageCount < 1 || !document->page(0).artBox)
    return *failure = "The print file " + path->string() + " has no page to print", false;
  const platform::PdfRect firstPage = *document->page(0).artBox;

  writeSetting("KLVQPaperSizeB4RotateForAdjust", "260");
  std::shared_ptr<platform::PageFormat> pageFormat;
  const std::int64_t fit = integerOf(rollFit_);
  // These two roll modes take their size from the print file and ignore the named paper; other
  // modes try the named paper first.
  if (fit == 2 || fit == 3) {
    pageFormat = pageFormatSetValue(firstPage);
    if (runningOn109()) writeSetting("fit-to-page", "False");
  } else {
    pageFormat = getPmPaper();
    if (pageFormat == nullptr) pageFormat = pageFormatSetValue(firstPage);
  }
  if (integerOf(expansionType_) == 1) dstSheetMgn();
  if (isApplicationColorMatchingMode() && isColorSyncMode() && printer_) {
    // A nonzero mode takes the selected profile, zero the source profile. When the chosen one is
    // missing, the setting gets nullopt and the other profile is not tried.
    const Text& profile = iccProfileMode_ != 0 ? selectIccProfilePath_ : srcIccProfilePath_;
    if (profile) {
      platform::Dictionary profiles;
      profiles.set(*printer_, platform::Value(*profile));
      printSettings_.setValue("PMCustomProfileDictionaryStr", platform::Value(std::move(profiles)));
    } else {
      writeSetting("PMCustomProfileDictionaryStr", std::nullopt);
    }
  }

  // Must stay ahead of the validation and submission below, which dereference printer_ and
  // pageFormat.
  if (!printer_ || !haveSession_) return *failure = "The job has no printer", false;
  if (pageFormat == nullptr) return *failure = "No paper of the printer fits the print file", false;
  bool changed = false;
  if (platform::PMSessionValidatePageFormat(printSession_, *pageFormat, &changed) !=
      platform::kPMNoError)
    return *failure = "The paper cannot be checked with the printer \"" + *printer_ + "\"", false;

  // The pages from the job's first page to the print file's last.
  std::uint32_t first = 1;
  platform::PMGetFirstPage(printSettings_, &first);
  // The cast cannot wrap, since pageCount is at least 1 here. A first page of 5 with a file of 3
  // pages stops the job.
  if (first > static_cast<std::uint32_t>(pageCount))
    return *failure = "The job's first page " + std::to_string(first) + " is beyond the " +
                      std::to_string(pageCount) + " pages of the print file",
           false;
  platform::PMSetFirstPage(printSettings_, first);
  // A job starting at page 3 of an 8-page file prints 3 to 8; one starting at 1 prints all pages.
  // A last page set earlier is overwritten.
  platform::PMSetLastPage(printSettings_, first == 1 ? platform::kPMPrintAllPages
                                                     : static_cast<std::uint32_t>(pageCount));

  platform::PrintSettings submitted = printSettings_;
  if (!jobTitle_.empty()) platform::PMPrintSettingsSetJobName(submitted, jobTitle_);
  auto job = platform::PMPrinterSubmitJob(*printer_, submitted, pageFormat.get(), *path,
                                          "application/pdf");
  if (!job.ok()) return *failure = job.message(), false;
  // Set only once the submission has succeeded, so a failed attempt leaves the earlier ID in
  // place.
  submittedJobID_ = *job;
  return true;
}

}  // namespace proofsheet
