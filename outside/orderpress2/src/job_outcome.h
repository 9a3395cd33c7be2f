// How the command filter tells the utility that its job failed.
//
// The filter exits 0 whatever happens (command_filter.h), so the scheduler
// completes the job either way. The utility, following the job at the
// scheduler, takes a completed job for done unless the queue carries the
// reason a printer sets when it cancels a job,
// <vendor>.vqprinter.cancel.job<ID>, for that job. A refused or failed
// request therefore sets that reason for the filter's own job, and removes
// the ones earlier jobs left, so that only the latest stands. The reason
// stays when the filter ends: the utility's last look at the job reads the
// completed state and the reasons together, and the next job's status start
// clears the printer manager's reasons.
#pragma once

#include <cstdint>

namespace orderpress2 {

// Writes the "STATE:" lines on standard error; the queue's reasons are
// read from the scheduler (the PRINTER variable names the queue).
void markJobFailed(std::int32_t jobID);

}  // namespace orderpress2
