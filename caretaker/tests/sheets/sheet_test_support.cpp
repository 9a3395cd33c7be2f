/*
 * Makes the installed application bundle the main bundle before each sheet test.
 */
#include "sheet_test_support.h"

#include "../test_bundle.h"

namespace caretakertest {

void SheetTest::SetUp() { useInstalledBundle(); }

}  // namespace caretakertest
