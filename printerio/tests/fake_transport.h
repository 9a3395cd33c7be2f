// Printerio's tests take this transport from the shared test support of
// testing/, where the tests of the components built on Printerio find it too.
#pragma once

#include <suitetest/printerio/fake_transport.h>
