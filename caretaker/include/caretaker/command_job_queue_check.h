// What the PPD of a queue served by command jobs (the driver's own PPD)
// lacks for the utility: a filter for maintenance commands, without which no
// request reaches the printer, and the suite's keywords the utility reads to
// tell whether the printer's status and media can be read. A queue whose
// PPD lost them (edited by hand, copied from elsewhere) otherwise opens as
// if nothing were wrong.
#pragma once

#include <string>
#include <vector>

#include "caretaker/VQUtilityPrinterModel.h"

namespace caretaker {

// One sentence per thing the queue's PPD lacks, naming it; none for a queue
// of another driver (served by direct control), a PPD that cannot be read
// (the record's own checks report that) or one that lacks nothing.
std::vector<std::string> commandJobQueueLacks(const VQUtilityPrinterModel& model);

}  // namespace caretaker
