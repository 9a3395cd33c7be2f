// Reading pde-host's Print report: values, control lines and the modals,
// an informative text over several lines included.
#include "suitetest/pde_host_report.h"

#include <gtest/gtest.h>

namespace {

using suitetest::ReportedModal;

// Holds one modal of each opening, "alert:" and "window:". The first has an empty informative
// text; the second has one with a blank line inside, which must survive. The "answer" and "help"
// lines have no field and follow the buttons line, so they must not end up in the informative
// text.
const std::string kReport =
    "  PopUpButton #mediaSupplyPopup frame=[148,103,268,26] title=\"Rear Tray\"\n"
    "alert: \n"
    "  message: Load the envelopes.\n"
    "  informative: \n"
    "  buttons: [OK]\n"
    "  suppression box: none\n"
    "  answer: 1000\n"
    "window: CustomAlert\n"
    "  message: Print on postcards\n"
    "  informative: First paragraph.\n"
    "\n"
    "Second paragraph.\n"
    "  buttons: [OK] [Cancel]\n"
    "  suppression box: shown\n"
    "  help: \n"
    "  picture: PostCard2_2\n"
    "  answer: 1000\n"
    "result: printed\n"
    "destination: 1\n"
    "options: KLVQMediaType=0 PageSize=A4\n";

TEST(PdeHostReport, ValuesControlsAndModalsReadBackAsWritten) {
  EXPECT_EQ(suitetest::reported(kReport, "result"), "printed");
  EXPECT_EQ(suitetest::reported(kReport, "options"), "KLVQMediaType=0 PageSize=A4");
  EXPECT_EQ(suitetest::reported(kReport, "job"), "");
  // The result starts at the head, so the indent and "PopUpButton" are left out. The space that
  // ends the head keeps a longer control name from matching.
  EXPECT_EQ(suitetest::controlLine(kReport, "#mediaSupplyPopup "),
            "#mediaSupplyPopup frame=[148,103,268,26] title=\"Rear Tray\"");
  EXPECT_EQ(suitetest::controlLine(kReport, "#noSuchControl "), "");
  // The first modal had no picture line, so that field keeps its default.
  const std::vector<ReportedModal> expected = {
      {"Load the envelopes.", "", "[OK]", false},
      {"Print on postcards", "First paragraph.\n\nSecond paragraph.", "[OK] [Cancel]", true,
       "PostCard2_2"},
  };
  EXPECT_EQ(suitetest::reportedModals(kReport), expected);
  EXPECT_TRUE(suitetest::reportedModals("result: printed\n").empty());
}

}  // namespace
