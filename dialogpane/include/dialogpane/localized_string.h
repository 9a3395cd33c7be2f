// ZEPLocalizedString2: the display text of a text reference (a PPD keyword
// or table key and a number) for the queue's model, through the localized
// strings framework and the queue's PPD. Every label, menu item and message
// of the panels is such a reference; a reference that resolves to nothing
// answers nullopt and the panel shows an empty label.
//
// Messages 9, 10 and 16 of "KLVQPDEMessage" are formats; they are filled
// with fillTextFormat (text_format.h), never as printf formats.
#pragma once

struct VQPPDLookupCache;

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bundle.h"
#include "platform/printing/cups_ppd.h"

class ZEPLocalizedString2 {
 public:
  // Keeps the bundle and the printer ID, opens the PPD at ppdPath (a PPD
  // that cannot be opened leaves the look-ups without its translations) and
  // finds the strings framework (without it every look-up answers nullopt).
  static std::shared_ptr<ZEPLocalizedString2> initWithPDEBundle(
      std::shared_ptr<const platform::Bundle> pdeBundle, std::int16_t modelID, const char* ppdPath,
      std::string printerID);

  std::optional<std::string> localizeForKey(std::string_view key, std::int16_t value) const;
  // The same with ppd in place of the object's own; "PageSize" gets no
  // special path.
  std::optional<std::string> localizeForKey(std::string_view key, std::int16_t value,
                                            ppd_file_t* ppd) const;
  // A paper size's name from the model's own tables (not the queue's).
  std::optional<std::string> paperSizeForClearPrintList(std::int32_t paperID) const;
  // A plain key of the framework's strings, with the numbered variants of
  // localizeType.
  std::optional<std::string> localizeForKey(std::string_view key) const;
  void setLocalizeType(std::int16_t type) { localizeType_ = type; }
  ~ZEPLocalizedString2();
  std::int16_t localizeType() const { return localizeType_; }

 private:
  ZEPLocalizedString2() = default;
  // The PPD and framework look-up, nullopt when it resolves to nothing.
  std::optional<std::string> lookUp(std::string_view key, std::int16_t value, ppd_file_t* ppd) const;
  std::optional<std::string> resolved(std::string text, std::string_view key,
                                      std::int16_t value) const;

  std::int16_t localizeType_ = 0x0501;
  std::int16_t modelID_ = 0;
  std::shared_ptr<const platform::Bundle> fwBundle_;
  std::shared_ptr<const platform::Bundle> pdeBundle_;
  platform::ppd::File ppd_;
  std::string printerID_;
  // What the strings framework prepares for each look-up of the object's
  // own PPD, kept for the object's life: the model-type databases (loaded
  // once, so the panel's many look-ups parse them once) and the PPD's
  // translations (applied once).
  std::unique_ptr<VQPPDLookupCache> lookups_;
};
