// The intake of a job's option string. The input is the option string of a
// job: the intake's own refusals run on it as it stands, and its options,
// parsed by libcups, are then read over the defaults of a roll printer's
// PPD as a job for that printer would bring them: the job's values, the
// PPD stage, the geometry over a one-page PDF, and the write-back of the
// values read. No value written may be a number that is not finite.
#include <cups/cups.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cups_option_test_access.h"
#include "suitetest/pdf_builder.h"

namespace {

using namespace proofsheet;

struct Fixture {
  std::filesystem::path pdf;
  platform::ppd::File ppd;
  Fixture() {
    // No scheduler: every queue the input names is unknown.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kelvo-intake-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("CUPS_SERVER", (folder / "no-scheduler.sock").c_str(), 1);
    ::setenv("KELVO_ROOT", folder.c_str(), 1);
    pdf = folder / "job.pdf";
    suitetest::PdfBuilder().page({0, 0, 595, 842}).write(pdf);
    ppd = platform::ppd::open(PROOFSHEET_FUZZ_PPD);
    if (ppd == nullptr) std::abort();
  }
};

// The keys the write-back formats from numbers: each value is a plain
// decimal number ("Custom.<W>x<H>" for the paper), never "inf" or "nan".
void requireFiniteNumbers(const ZEPPVCupsOption& settings) {
  static const char* const kNumberKeys[] = {"KLVQDocumentWidth",
                                            "KLVQDocumentHeight",
                                            "KLVQExpandRatio",
                                            "KLVQExpandRatioDesition",
                                            "KLVQScalingFactorDesition",
                                            "cupsBorderlessScalingFactor",
                                            "KLVQCorrectOutputWidthSize",
                                            "KLVQCorrectOutputHeightSize",
                                            "KLVQDocumentMgnTop",
                                            "KLVQDocumentMgnBtm",
                                            "KLVQDocumentMgnLeft",
                                            "KLVQDocumentMgnRight",
                                            "media"};
  for (const char* key : kNumberKeys) {
    const platform::Value* value = settings.printSettings().values().find(key);
    if (value == nullptr) continue;
    std::string text = value->stringValue();
    if (text.rfind("Custom.", 0) == 0) text = text.substr(7);
    if (text.empty() || text.find_first_not_of("0123456789.-x") != std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  const std::string optionString(reinterpret_cast<const char*>(data), size);

  ZEPPVCupsOption refused;
  if (!refused.cupsOptionToPrintSettings(optionString).empty()) std::abort();

  JobOptionDictionary options;
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(optionString.c_str(), 0, &parsed);
  for (int i = 0; i < count; ++i) options[parsed[i].name] = parsed[i].value;
  cupsFreeOptions(count, parsed);

  ZEPPVCupsOption job;
  ZEPPVCupsOption::TestAccess::setDefaultValues(job, fixture.ppd.get());
  job.centerCheck(options);
  job.rotateCheck(options);
  job.noTBSpaceCheck(options);
  job.initializeWithOptions(options, fixture.pdf);
  ZEPPVCupsOption::TestAccess::runPPDStage(job, options, fixture.ppd.get());

  // What the window writes back after reading the job.
  const double factor = job.calculateBorderlessScalingFactor({0, 0, 842, 595}, {10, 10, 10, 10});
  job.setCupsBorderlessScalingFactor(factor);
  job.setDocumentWidth(job.getDocumentWidth() * 1e308);
  job.setDocumentHeight(job.getDocumentHeight());
  job.setExpandRatio(job.getExpandRatio() / job.getDocumentPaperSize());
  job.setExpandRatioDesition(factor * 1e300);
  job.setScalingFactorDesition(job.getHamidashiryouTop());
  job.setCustomPaper(job.documentPaperRect().width(), job.documentPaperRect().height());
  job.setCorrectOutputSize(job.getDocumentDstMgnLeft(), job.getDocumentDstMgnTop());
  job.setDstSheetMgn({job.getDocumentMgnTop(), job.getDocumentMgnLeft(), job.getDocumentMgnBtm(),
                      job.getDocumentMgnRight()});
  job.setDocumentMgn();
  job.isRotatePage90DegSupported(0, job.getDocumentWidth());
  job.paperWidthEqualToRollWidth(job.documentPaperSizeId(), job.getRollPaperWidth(), 2);
  job.currentPaperSpec();
  requireFiniteNumbers(job);
  return 0;
}
