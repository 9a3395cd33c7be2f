// The proof image's placement values and bitmap template read from a job's
// settings.
#pragma once

#include <memory>

#include "proofsheet/proof_page_placement.h"

namespace proofsheet {

class ZEPPVCupsOption;
class ZEPPVProofImage;

// The scaling factor, expansion ratio, margins, modes and paper facts of the
// job as the proof image places its pages.
ProofJobOptions proofJobOptionsOf(const ZEPPVCupsOption& job);

// The template of the job's page bitmaps (the document's imageProperty):
// the job's profile path as the output profile (KLVQProfilePath, only ever
// read), its colour-matching mode, and the whole numbers of its monochrome,
// tone, balance, contrast and brightness texts (a text the job lacks is no
// adjustment).
std::unique_ptr<ZEPPVProofImage> proofTemplateOfJob(const ZEPPVCupsOption& job);

}  // namespace proofsheet
