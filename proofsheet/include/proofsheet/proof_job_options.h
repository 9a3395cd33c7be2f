// The proof image's placement values read from a job's settings.
#pragma once

#include "proofsheet/proof_page_placement.h"

namespace proofsheet {

class ZEPPVCupsOption;

// The scaling factor, expansion ratio, margins, modes and paper facts of the
// job as the proof image places its pages.
ProofJobOptions proofJobOptionsOf(const ZEPPVCupsOption& job);

}  // namespace proofsheet
