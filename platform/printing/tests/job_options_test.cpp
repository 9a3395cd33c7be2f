// A job's CUPS options from its print settings and page format.
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>

#include "platform/printing/job_submission.h"
#include "platform/printing/print_settings_values.h"

namespace {

using namespace platform;

// The tests fill print settings and a page format, pass them through PMJobOptions and check the
// CUPS options that come out. The options arrive as a list of name and value pairs, and optionMap
// turns that list into a map so that order does not matter. A map would silently drop a repeated
// name, so the helper compares the sizes and fails the test when they differ. A paper with a PPD
// name gives a named PageSize, and one without gives a custom size in points.
std::map<std::string, std::string> optionMap(const JobOptions& options) {
  std::map<std::string, std::string> map(options.begin(), options.end());
  EXPECT_EQ(map.size(), options.size()) << "an option name appears twice";
  return map;
}

PMPaper letter() {
  PMPaper paper;
  paper.paperID = paper.ppdPaperName = paper.name = "Letter";
  paper.width = 612;
  paper.height = 792;
  return paper;
}

TEST(JobOptions, SettingsBecomeOptionsAndSystemSettingsAreMapped) {
  PrintSettings settings;
  PMPrintSettingsSetValue(settings, "KLVQMediaType", Value("2147483649"));
  PMPrintSettingsSetValue(settings, "KLVQPINPrinting", Value("True"));
  PMPrintSettingsSetValue(settings, "cupsBorderlessScalingFactor", Value(1.02));
  PMPrintSettingsSetValue(settings, "com.apple.print.PageToPaperMappingAllowScalingUp",
                          Value(true));
  // The paper info dictionary and the job name set below have no entry in the expected map. As
  // whole maps are compared, the test fails if either one is sent as an option.
  PMPrintSettingsSetValue(settings, kPMPaperInfoTicketKey, Value(Dictionary{{"a", Value(1)}}));
  PMPrintSettingsSetJobName(settings, "Plan");
  PMSetDuplex(settings, kPMDuplexNoTumble);
  PageFormat pageFormat;
  pageFormat.paper = letter();
  pageFormat.orientation = kPMLandscape;

  const auto options = optionMap(PMJobOptions(settings, &pageFormat));
  const std::map<std::string, std::string> expected = {
      {"KLVQMediaType", "2147483649"},
      {"KLVQPINPrinting", "True"},
      {"cupsBorderlessScalingFactor", "1.02"},
      {"com.apple.print.PageToPaperMappingAllowScalingUp", "true"},
      {"sides", "two-sided-long-edge"},
      {"orientation-requested", "4"},
      {"PageSize", "Letter"},
  };
  EXPECT_EQ(options, expected);
}

// The mapped paper wins only when the mapping type is 2, it is not marked as suggested and it has
// a name. If one of these fails, the document's own paper is used.
TEST(JobOptions, PageSizeComesFromTheMappedOrTheDocumentPaper) {
  struct Case {
    const char* what;
    int mappingType;  // 0: not set
    bool suggested;
    const char* mappedName;  // null: not set
    bool customDocument;     // else Letter
    const char* pageSize;    // null: no PageSize option
  };
  const Case cases[] = {
      {"no mapping: the document's PPD paper", 0, false, nullptr, false, "Letter"},
      {"no mapping: a custom document paper in points", 0, false, nullptr, true,
       "Custom.1700.5x2000"},
      {"mapped PPD paper", 2, false, "A4", false, "A4"},
      {"mapped custom paper", 2, false, "Custom.1700.50x2000.00", false, "Custom.1700.5x2000"},
      {"a suggested mapping is not taken", 2, true, "A4", false, "Letter"},
      {"mapping type 1 is not a mapping", 1, false, "A4", false, "Letter"},
      {"mapping without a name", 2, false, nullptr, false, "Letter"},
      {"a malformed custom name goes as it is", 2, false, "Custom.12xabc", false, "Custom.12xabc"},
  };
  for (const Case& c : cases) {
    PrintSettings settings;
    if (c.mappingType != 0) {
      PMPrintSettingsSetValue(settings, kPMPageToPaperMappingTypeKey,
                              Value(std::int32_t{c.mappingType}));
    }
    PMPrintSettingsSetValue(settings, kPMPaperInfoIsSuggestedKey, Value(c.suggested));
    if (c.mappedName != nullptr) {
      PMPrintSettingsSetValue(settings, kPMPageToPaperMappingMediaNameKey, Value(c.mappedName));
    }
    PageFormat pageFormat;
    pageFormat.paper = letter();
    // Clearing the PPD name is what makes the paper custom. Its size is then written without
    // needless zeros, so 1700.5 by 2000 gives "Custom.1700.5x2000".
    if (c.customDocument) {
      pageFormat.paper->ppdPaperName.clear();
      pageFormat.paper->width = 1700.5;
      pageFormat.paper->height = 2000;
    }
    auto options = optionMap(PMJobOptions(settings, &pageFormat));
    EXPECT_EQ(options["PageSize"], c.pageSize) << c.what;
  }
  EXPECT_EQ(optionMap(PMJobOptions(PrintSettings(), nullptr)).count("PageSize"), 0u)
      << "without a page format no paper is sent";
}

TEST(JobOptions, NumbersAreWrittenInTheCLocale) {
  // setlocale returns a pointer to storage that a later call may overwrite, so the name is copied
  // before the locale is changed.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  }
  PrintSettings settings;
  PMPrintSettingsSetValue(settings, "cupsBorderlessScalingFactor", Value(1.0234));
  PageFormat pageFormat;
  pageFormat.paper = letter();
  pageFormat.paper->ppdPaperName.clear();
  // Only the width changes; the height is still 792 from letter(), hence "Custom.841.89x792"
  // below.
  pageFormat.paper->width = 841.89;
  auto options = optionMap(PMJobOptions(settings, &pageFormat));
  // The locale is put back before the checks, so the rest of the process does not go on with a
  // decimal comma.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(options["cupsBorderlessScalingFactor"], "1.0234");
  EXPECT_EQ(options["PageSize"], "Custom.841.89x792");
}

}  // namespace
