// The test-print panel's view for the utility's view creator.
#pragma once

namespace caretaker::testprint {

// Registers TestPrintViewController as the "TestPrint" panel's view; the
// program calls it once at start (tests too).
void registerTestPrintViews();

}  // namespace caretaker::testprint
