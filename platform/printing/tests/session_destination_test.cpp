// The print session's destination: the printer until set, a PDF-workflow
// item or a file only with a file URL of a path, and the file URLs both ways.
#include <gtest/gtest.h>

#include "platform/printing/print_session.h"
#include "platform/printing/print_settings.h"

namespace {

using namespace platform;

// One session and one settings object run through the whole first test, so each step starts from
// the destination the step before it left. The order is the untouched printer default, a table of
// refused destinations, a PDF-workflow item, the printer again, and last a file. Each accepted
// destination is read back through the type and location getters. The second test needs no
// session: it checks that a path turned into a file URL and back comes out unchanged.
TEST(SessionDestination, ThePrinterUntilAWorkflowItemWithAFileURLIsSet) {
  PrintSession session;
  PrintSettings settings;
  int type = 0;
  std::optional<std::string> location;
  ASSERT_EQ(PMSessionGetDestinationType(session, &settings, &type), kPMNoError);
  EXPECT_EQ(type, kPMDestinationPrinter);
  EXPECT_EQ(PMSessionCopyDestinationLocation(session, &settings, &location), kPMKeyNotFound);
  EXPECT_EQ(PMSessionGetDestinationType(session, nullptr, &type), kPMInvalidParameter);

  struct Case {
    int type;
    std::optional<std::string_view> location;
    PMStatus status;
  };
  // Each row breaks one rule: no location, a scheme other than file, a host before the path, an
  // escape cut short (%2 lacks its second digit), or %00, which decodes to a NUL byte inside the
  // path. The last row has a well-formed URL, so only its type can be the reason for the refusal.
  const Case refused[] = {
      {kPMDestinationProcessPDF, std::nullopt, kPMInvalidParameter},
      {kPMDestinationProcessPDF, "http://example.com/item", kPMInvalidParameter},
      {kPMDestinationProcessPDF, "file://host/item", kPMInvalidParameter},
      {kPMDestinationProcessPDF, "file:///bad%2", kPMInvalidParameter},
      {kPMDestinationProcessPDF, "file:///nul%00byte", kPMInvalidParameter},
      {kPMDestinationFile, std::nullopt, kPMInvalidParameter},
      {kPMDestinationFile, "http://example.com/plan.pdf", kPMInvalidParameter},
      {3, "file:///item", kPMInvalidParameter},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(PMSessionSetDestination(session, &settings, c.type, "application/pdf", c.location),
              c.status)
        << c.location.value_or("(none)");
    PMSessionGetDestinationType(session, &settings, &type);
    EXPECT_EQ(type, kPMDestinationPrinter) << "a refused destination changes nothing";
  }

  const std::string item = fileURLWithPath("/Library/PDF Services/Kelvo lumaTRAVE Preview");
  EXPECT_EQ(item, "file:///Library/PDF%20Services/Kelvo%20lumaTRAVE%20Preview");
  ASSERT_EQ(PMSessionSetDestination(session, &settings, kPMDestinationProcessPDF, "application/pdf",
                                    item),
            kPMNoError);
  PMSessionGetDestinationType(session, &settings, &type);
  EXPECT_EQ(type, kPMDestinationProcessPDF);
  ASSERT_EQ(PMSessionCopyDestinationLocation(session, &settings, &location), kPMNoError);
  // The location comes back still percent-encoded, exactly as it was set; the two helpers below do
  // the decoding.
  EXPECT_EQ(location, item);
  EXPECT_EQ(session.destinationMIMEType(), "application/pdf");
  EXPECT_EQ(lastPathComponentOfURL(*location), "Kelvo lumaTRAVE Preview");
  EXPECT_EQ(pathOfFileURL(*location), "/Library/PDF Services/Kelvo lumaTRAVE Preview");
  // Back to the printer: no location any more.
  ASSERT_EQ(PMSessionSetDestination(session, &settings, kPMDestinationPrinter, "", std::nullopt),
            kPMNoError);
  EXPECT_EQ(PMSessionCopyDestinationLocation(session, &settings, &location), kPMKeyNotFound);
  // "Save as PDF": a file, named by its URL.
  const std::string file = fileURLWithPath("/home/user/Documents/Floor plan.pdf");
  ASSERT_EQ(PMSessionSetDestination(session, &settings, kPMDestinationFile, "application/pdf", file),
            kPMNoError);
  PMSessionGetDestinationType(session, &settings, &type);
  EXPECT_EQ(type, kPMDestinationFile);
  ASSERT_EQ(PMSessionCopyDestinationLocation(session, &settings, &location), kPMNoError);
  EXPECT_EQ(pathOfFileURL(*location), "/home/user/Documents/Floor plan.pdf");
}

TEST(SessionDestination, FileURLsKeepEveryCharacterOfThePath) {
  // A literal percent must survive decoding, so "c%d" may not be read as an escape; a bare ? or #
  // would end the path and begin a query or fragment.
  for (const char* path : {"/a b/c%d", "/Ünïcode/ü", "/x/y/", "/q?r#s"}) {
    const auto url = fileURLWithPath(path);
    EXPECT_EQ(url.find_first_of(" ?#"), std::string::npos) << url;
    EXPECT_EQ(pathOfFileURL(url), path) << url;
  }
  // A trailing slash does not yield an empty last component.
  EXPECT_EQ(lastPathComponentOfURL("file:///x/y/"), "y");
}

}  // namespace
