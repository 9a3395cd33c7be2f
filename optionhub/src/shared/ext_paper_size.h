// The caller's custom paper, as item 119 of the device-mode interface takes
// and gives it: the printing manager's paper identifier, its display name,
// and its width and height in hundredths of a millimetre (numbers; unset
// until given). Each setter stores a copy; copyWithZone makes an
// independent object.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/value.h"

namespace optionhub {

class ExtPaperSize {
 public:
  virtual ~ExtPaperSize() = default;

  const std::optional<std::string>& customPaperID() const { return customPaperID_; }
  void setCustomPaperID(std::optional<std::string> id) { customPaperID_ = std::move(id); }
  const std::optional<std::string>& customDispName() const { return customDispName_; }
  void setCustomDispName(std::optional<std::string> name) { customDispName_ = std::move(name); }
  const platform::Value& customWidth() const { return customWidth_; }
  void setCustomWidth(platform::Value width) { customWidth_ = std::move(width); }
  const platform::Value& customHeight() const { return customHeight_; }
  void setCustomHeight(platform::Value height) { customHeight_ = std::move(height); }

  // For logs: the four values by name.
  std::string description() const;

 private:
  std::optional<std::string> customPaperID_;
  std::optional<std::string> customDispName_;
  platform::Value customWidth_;
  platform::Value customHeight_;
};

}  // namespace optionhub
