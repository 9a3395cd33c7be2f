// The hand-over paths of the preview application: what each delivers, the
// packed system version, and which spooled PDFs the preview may take (it
// deletes what it takes).
#include "handover.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using proofsheet::JobHandOver;

// Reading the packed value: the major version's decimal digits become hex digits, and minor and
// patch take one hex digit each. So 10.15.7 gives 0x10, then 0xF for 15, then 7: 0x10F7.
TEST(ProofsheetHandOver, PacksTheSystemVersion) {
  struct Case {
    platform::OSVersion version;
    std::uint32_t packed;
  };
  const Case cases[] = {
      {{11, 0, 0}, 0x1100}, {{10, 15, 7}, 0x10F7}, {{10, 6, 8}, 0x1068}, {{12, 3, 1}, 0x1231}};
  for (const Case& c : cases)
    EXPECT_EQ(proofsheet::packOSVersion(c.version), c.packed) << c.version.toString();
  // Packed versions are compared as plain integers, so the last release before the notification
  // hand-over must sort below the threshold: 0x10F7 is less than the packed form of 11.0.0,
  // 0x1100.
  EXPECT_LT(proofsheet::packOSVersion({10, 15, 7}), proofsheet::kNotificationHandOverVersion);
}

// The first line, the job folder, is skipped and does not appear in the result. An object with
// three lines has no PDF path and yields no job, while empty name and options lines are accepted
// as empty texts.
TEST(ProofsheetHandOver, ANotificationObjectGivesItsSecondToFourthLines) {
  struct Case {
    std::string object;
    std::optional<JobHandOver> job;
  };
  const Case cases[] = {
      {"/spool/job-1\nReport\nPageSize=A4 copies=2\n/spool/job-1/document.pdf",
       JobHandOver{"Report", "PageSize=A4 copies=2", "/spool/job-1/document.pdf"}},
      // Lines after the fourth are not read; empty lines are lines.
      {"\n\n\n/p.pdf\nmore", JobHandOver{"", "", "/p.pdf"}},
      {"/spool/job-1\nReport\nPageSize=A4", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(proofsheet::handOverFromNotificationObject(c.object), c.job) << c.object;
}

TEST(ProofsheetHandOver, AGetURLEventNeedsAllThreeTextParameters) {
  using platform::EventDescriptor;
  // Event class and event ID carry the same code here, so a test for another event has to change
  // those fields, as otherEvent does below.
  const auto event = [](std::map<platform::FourCharCode, EventDescriptor> params) {
    return platform::AppEvent{proofsheet::kGetURLEvent, proofsheet::kGetURLEvent,
                              std::move(params)};
  };
  const platform::AppEvent complete =
      event({{proofsheet::kDocumentNameKeyword, EventDescriptor::text("Report")},
             {proofsheet::kOptionsKeyword, EventDescriptor::text("copies=1")},
             {proofsheet::kPdfPathKeyword, EventDescriptor::text("/p.pdf")}});
  // The parentheses around the braced value are needed: without them the preprocessor would split
  // it at its commas into extra macro arguments.
  EXPECT_EQ(proofsheet::handOverFromEvent(complete), (JobHandOver{"Report", "copies=1", "/p.pdf"}));

  // Three copies, each broken in one way: a parameter is absent, a parameter is present but holds
  // a number instead of text, and a full set of parameters arrives under a different event class
  // and ID.
  platform::AppEvent noOptions = complete;
  noOptions.params.erase(proofsheet::kOptionsKeyword);
  platform::AppEvent numberAsPath = complete;
  numberAsPath.params[proofsheet::kPdfPathKeyword] = EventDescriptor::int32(7);
  platform::AppEvent otherEvent = complete;
  otherEvent.eventClass = platform::fourCharCode("aevt");
  otherEvent.eventID = platform::fourCharCode("oapp");
  for (const auto& incomplete : {noOptions, numberAsPath, otherEvent})
    EXPECT_FALSE(proofsheet::handOverFromEvent(incomplete));
}

TEST(ProofsheetHandOver, ArgumentsMustBeExactlyFive) {
  // Layout of the arguments: program name, job folder, document name, options, PDF path. The first
  // two are left out of the hand-over, as the folder line is for a notification object.
  const std::vector<std::string> five{"Proofsheet", "/spool/job-1", "Report", "copies=1", "/p.pdf"};
  EXPECT_EQ(proofsheet::handOverFromArguments(five), (JobHandOver{"Report", "copies=1", "/p.pdf"}));
  std::vector<std::string> four(five.begin(), five.end() - 1);
  std::vector<std::string> six = five;
  six.push_back("extra");
  EXPECT_FALSE(proofsheet::handOverFromArguments(four));
  EXPECT_FALSE(proofsheet::handOverFromArguments(six));
}

TEST(ProofsheetHandOver, ThePreviewNotificationCarriesExactlyThreeTexts) {
  const JobHandOver job{"Report", "copies=1", "/p.pdf"};
  platform::Dictionary info = proofsheet::previewUserInfo(job);
  EXPECT_EQ(proofsheet::handOverFromPreviewUserInfo(info), job);
  // Three ways to miss the exact shape: a fourth entry beside three good ones, a name that is a
  // number, and a missing path. An empty options text is not the reason the last one fails.
  platform::Dictionary four = info;
  four.set("extra", platform::Value("x"));
  platform::Dictionary numberName = info;
  numberName.set("docName", platform::Value(3));
  platform::Dictionary two{{"docName", platform::Value("a")}, {"options", platform::Value("")}};
  for (const auto& bad : {four, numberName, two})
    EXPECT_FALSE(proofsheet::handOverFromPreviewUserInfo(bad));
}

// The preview deletes the PDF it takes, with its folder: only a file the
// item spooled for this user qualifies.
class ProofsheetSpoolCheck : public ::testing::Test {
 protected:
  // Members are built before this body runs, so root_ already exists when the spool folder is
  // asked for. The temporary stream closes at the end of its statement, which puts the PDF's bytes
  // on disk before a test looks at it.
  ProofsheetSpoolCheck() {
    spool_ = proofsheet::previewSpoolFolder();
    fs::create_directories(spool_ / "job-1");
    pdf_ = spool_ / "job-1" / "document.pdf";
    std::ofstream(pdf_) << "%PDF-1.4\n";
  }
  suitetest::TempRoot root_;
  fs::path spool_;
  fs::path pdf_;
};

TEST_F(ProofsheetSpoolCheck, TakesOnlyARegularFileOfTheUserDirectlyInAJobFolder) {
  const fs::path home = root_.makeDirectory("home/Documents");
  std::ofstream(home / "thesis.pdf") << "%PDF-1.4\n";
  std::ofstream(spool_ / "loose.pdf") << "%PDF-1.4\n";
  fs::create_directories(spool_ / "job-1" / "deeper");
  std::ofstream(spool_ / "job-1" / "deeper" / "document.pdf") << "%PDF-1.4\n";
  fs::create_symlink(home / "thesis.pdf", spool_ / "job-1" / "link.pdf");
  // Seen as text, job-2/thesis.pdf lies directly in a job folder, but the folder is a link that
  // leads out of the spool.
  fs::create_directory_symlink(home, spool_ / "job-2");
  std::ofstream(spool_ / "job-1" / "foreign.pdf") << "%PDF-1.4\n";
  // Giving a file to another user normally needs root rights. The ASSERT stops the test here if
  // that fails, since foreign.pdf would otherwise still belong to the current user and its case
  // would mean nothing.
  ASSERT_EQ(::chown((spool_ / "job-1" / "foreign.pdf").c_str(), 65534, 65534), 0);
  fs::create_directories(home / "linked");
  // The opposite direction to job-2: a path that starts outside the spool and resolves into it,
  // which is accepted.
  fs::create_directory_symlink(spool_ / "job-1", home / "linked" / "job");

  // On success the answer is the canonical path and not the text passed in, so three differently
  // spelled inputs below all expect pdf_.
  struct Case {
    fs::path path;
    std::optional<fs::path> accepted;
  };
  const Case cases[] = {
      {pdf_, pdf_},
      // Judged on the canonical path: these name the same file.
      {spool_ / "job-1" / ".." / "job-1" / "document.pdf", pdf_},
      {home / "linked" / "job" / "document.pdf", pdf_},
      {home / "thesis.pdf", std::nullopt},                              // outside the spool
      {spool_ / "loose.pdf", std::nullopt},                             // not in a job folder
      {spool_ / "job-1" / "deeper" / "document.pdf", std::nullopt},     // too deep
      {spool_ / "job-1" / "link.pdf", std::nullopt},                    // a link
      {spool_ / "job-2" / "thesis.pdf", std::nullopt},                  // a linked job folder
      {spool_ / "job-1" / "foreign.pdf", std::nullopt},                 // another user's
      {spool_ / "job-1", std::nullopt},                                 // a folder
      {spool_ / "job-1" / "missing.pdf", std::nullopt},
      {"document.pdf", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(proofsheet::acceptedSpoolPdf(c.path.string()), c.accepted) << c.path;
}

TEST_F(ProofsheetSpoolCheck, RemovingAJobTakesItsFolderAndNothingElse) {
  std::ofstream(spool_ / "job-1" / "job.plist") << "<plist/>";
  fs::create_directories(spool_ / "job-3");
  // The call is given the PDF and removes its parent folder, including job.plist beside it. The
  // neighbouring job-3 and the spool folder itself must survive.
  proofsheet::removeSpooledJob(pdf_);
  EXPECT_FALSE(fs::exists(spool_ / "job-1"));
  EXPECT_TRUE(fs::exists(spool_ / "job-3"));
  EXPECT_TRUE(fs::exists(spool_));
}

TEST(ProofsheetHandOver, TheApplicationStartsAt11UnlessTheEnvironmentNamesAVersion) {
  struct Case {
    std::optional<std::string> environment;
    platform::OSVersion expected;
  };
  const Case cases[] = {{std::nullopt, {11, 0, 0}},
                        {"10.15.0", {10, 15, 0}},
                        {"12.1", {12, 1, 0}},
                        {"not a version", {11, 0, 0}}};
  for (const Case& c : cases) {
    // Order matters: the variable is set first, then the remembered version is dropped, and then
    // the application's default is applied. A short "12.1" is completed to 12.1.0, and text that
    // is no version falls back to 11.0.0.
    suitetest::ScopedEnvironment version(platform::kOSVersionEnvironmentVariable, c.environment);
    platform::resetOSVersion();
    proofsheet::useApplicationDefaultOSVersion();
    EXPECT_EQ(platform::osVersion(), c.expected) << c.environment.value_or("(unset)");
  }
  // The version is shared by the whole process, so it is reset again once the last round's
  // variable has gone out of scope.
  platform::resetOSVersion();
}

}  // namespace
