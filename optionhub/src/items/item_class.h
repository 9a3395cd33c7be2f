// The item base class of this library and its collective request, over
// Printmodel's capability model, this library's job ticket and custom paper
// (the shared templates of shared/item_base.h and shared/collective.h).
#pragma once

#include "engine/ddi2_names.h"
#include "printinfo/ext_paper_size.h"
#include "shared/collective.h"
#include "shared/item_base.h"
#include "ticket/io_ticket.h"

class ExtDDIItemClass2 : public optionhub::ItemBase<ZEPPrintCapabilities_ddi2,
                                                    OptionhubCupsIOTicket2, ZEPExtPaperSize2> {
 protected:
  // The settings object the capability model validates (items read and
  // change the current settings through it); null without one.
  ZEPPrintSettings_ddi2* settings() const {
    return zepPrintCapabilities ? zepPrintCapabilities->printSettings().get() : nullptr;
  }
};

class ExtDDIStart2 final : public optionhub::StartRequest<ExtDDIItemClass2> {};

// An operation an item does not offer.
inline void notOffered(optionhub::StatusToken* error) {
  if (error != nullptr) *error = optionhub::token(optionhub::kRetNotSupported);
}
