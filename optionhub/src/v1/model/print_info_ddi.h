// ZEPPrintInfo_ddi: the abstract printer information the older interface's
// capability model asks about the queue. It is the same abstract class as
// the newer interface's (every operation answers none unless a subclass
// answers it); the device-mode library's concrete class derives from the
// shared printer information.
#pragma once

#include "printmodel/print_info_base.h"

using ZEPPrintInfo_ddi = ZEPPrintInfo2;
