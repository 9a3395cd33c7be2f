// ZEPExtPaperSize: the caller's custom paper of item 119 (the shared value
// object of shared/ext_paper_size.h under this library's name).
#pragma once

#include <memory>

#include "shared/ext_paper_size.h"

class ZEPExtPaperSize final : public optionhub::ExtPaperSize {
 public:
  // An independent copy of all four values.
  std::shared_ptr<ZEPExtPaperSize> copyWithZone() const {
    return std::make_shared<ZEPExtPaperSize>(*this);
  }
};
