// The transports the factory makes: the CUPS pipeline and backend
// transports, the I/O-module transport, the hybrids and the
// management-protocol transport inside them.
#pragma once

#include <printerio/TZEPIOBackend.h>
#include <printerio/TZEPIOBackendUT.h>
#include <printerio/TZEPIOFactory.h>
#include <printerio/TZEPIOGenericIO.h>
#include <printerio/TZEPIOIOHybrid.h>
#include <printerio/TZEPIOIOModuleUT.h>
#include <printerio/TZEPIOKLMPU.h>
