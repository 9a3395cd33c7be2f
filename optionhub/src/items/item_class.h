// The item base class of this library and its collective request, over
// Printmodel's capability model, this library's job ticket and custom paper
// (the shared templates of shared/item_base.h and shared/collective.h).
#pragma once

#include "engine/ddi2_names.h"
#include "printinfo/ext_paper_size.h"
#include "shared/collective.h"
#include "shared/item_base.h"
#include "shared/item_helpers.h"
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

// The base of the items that offer only the operations they override (every
// other one reports "not supported", size and count included).
using OfferedOnlyItem2 = optionhub::OfferedOnlyItem<ExtDDIItemClass2>;

// What OnGetItem: answers in this library.
using ItemAnswer2 = optionhub::ItemAnswer<ZEPExtPaperSize2>;
