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
struct VQPPDTextFile;
class ZEPLocalizedString2;

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bundle.h"
#include "platform/core/system.h"
#include "platform/printing/cups_ppd.h"

namespace dialogpane {

// The queue's PPD as the text look-ups read it, with what the strings
// framework prepares for them (the model's databases, the PPD's
// translations). One dialog opens it once and every panel's text lookup
// shares it: each panel would otherwise parse the whole PPD again. The
// look-ups only read it, so the source opened last is kept and the next
// dialog of the same PPD file (unchanged), model and language reuses it.
// Like the panels, it is used on the main thread only.
class PPDTextSource {
 public:
  // Opens the PPD at ppdPath, or answers the kept source of it; one that
  // cannot be opened (or no path) leaves the look-ups without its
  // translations.
  static std::shared_ptr<PPDTextSource> open(const char* ppdPath, std::int16_t modelID);
  // The same from a file VQ_OpenKeptPPDTextFile has just answered for
  // modelID (the dialog's printer information opened it a moment before),
  // so that the PPD file is not asked about again.
  static std::shared_ptr<PPDTextSource> fromKeptFile(std::shared_ptr<VQPPDTextFile> file,
                                                     std::int16_t modelID);
  ~PPDTextSource();

  std::int16_t modelID() const { return modelID_; }

 private:
  friend class ::ZEPLocalizedString2;
  PPDTextSource() = default;

  std::int16_t modelID_ = 0;
  // The PPD and, kept for the source's life, the model-type databases
  // (loaded once, so the panels' many look-ups parse them once) and the
  // PPD's translations (applied once); shared with the dialog's printer
  // information, which reads the same file.
  std::shared_ptr<VQPPDTextFile> file_;
  // The answers of the text look-ups of this PPD, by keyword and number.
  // What they are worked out of is fixed while the source lives (the PPD
  // and its translations, the databases above, the framework's tables,
  // which a bundle reads once), except the framework bundle asked and the
  // emulated system version (it decides whether the PPD's translations
  // count): the answers are forgotten when either changes. Every dialog
  // asks the same few hundred texts again.
  struct KeptTexts {
    std::shared_ptr<const platform::Bundle> framework = {};
    platform::OSVersion systemVersion = {};
    std::map<std::pair<std::string, std::int16_t>, std::optional<std::string>> answers = {};
  };
  KeptTexts keptTexts_;
};

}  // namespace dialogpane

class ZEPLocalizedString2 {
 public:
  // Keeps the bundle and the printer ID, opens the PPD at ppdPath (a PPD
  // that cannot be opened leaves the look-ups without its translations) and
  // finds the strings framework (without it every look-up answers nullopt).
  static std::shared_ptr<ZEPLocalizedString2> initWithPDEBundle(
      std::shared_ptr<const platform::Bundle> pdeBundle, std::int16_t modelID, const char* ppdPath,
      std::string printerID);
  // The same over a PPD the dialog has opened for all its panels; a source
  // of another model (or none) is not used and nothing is opened.
  static std::shared_ptr<ZEPLocalizedString2> initWithPDEBundle(
      std::shared_ptr<const platform::Bundle> pdeBundle, std::int16_t modelID,
      std::shared_ptr<dialogpane::PPDTextSource> ppdTexts, std::string printerID);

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
  std::optional<std::string> lookUp(std::string_view key, std::int16_t value,
                                    ppd_file_t* ppd) const;
  std::optional<std::string> resolved(std::string text, std::string_view key,
                                      std::int16_t value) const;

  std::int16_t localizeType_ = 0x0501;
  std::int16_t modelID_ = 0;
  std::shared_ptr<const platform::Bundle> fwBundle_;
  std::shared_ptr<const platform::Bundle> pdeBundle_;
  std::string printerID_;
  // The PPD and the look-ups' preparations, the object's own or shared with
  // the other panels of the dialog.
  std::shared_ptr<dialogpane::PPDTextSource> source_;
  ppd_file_t* ppd() const;
  VQPPDLookupCache& lookups() const;
};
