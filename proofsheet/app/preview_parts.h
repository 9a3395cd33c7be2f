// The parts of a preview document that the preview's window builds: the
// window controller (proofsheet/window/window_controller.h). The layout
// model (ZEPPVData) is proofsheet_layout's.
#pragma once

#include "proofsheet/layout/ZEPPVData.h"
#include "proofsheet/window/window_controller.h"
