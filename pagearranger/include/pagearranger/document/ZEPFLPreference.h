// The preferences window the layout document opens and reads its values
// from (pagearranger/preferences/ZEPFLPreference.h).
#pragma once

#include "pagearranger/preferences/ZEPFLPreference.h"
