// ZEPLocalizedString2: text references through the strings framework.
#include "dialogpane/localized_string.h"

#include <mutex>
#include <utility>

#include "dialogpane/text_format.h"
#include "phrasebook/phrasebook.h"
#include "platform/core/paths.h"

namespace {

// The framework's bundle: by identifier among the opened bundles, else at
// its installed place.
std::shared_ptr<const platform::Bundle> stringsFramework() {
  // A bundle found by its identifier is taken as it is; the fixed path below is tried when this
  // lookup is not ok.
  if (auto bundle = platform::Bundle::withIdentifier(kPhrasebookBundleIdentifier); bundle.ok())
    return std::move(bundle).value();
  auto bundle = platform::Bundle::open(
      platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Frameworks/Phrasebook2.framework"));
  // A bundle opened from the path counts only if it carries the expected identifier. Null then
  // means no framework, and the lookups below answer nullopt for it.
  if (!bundle.ok() || (*bundle)->identifier() != kPhrasebookBundleIdentifier) return nullptr;
  return std::move(bundle).value();
}

// The model-type databases of the dialog opened last, kept while the
// extension is loaded: the strings framework shares a reading while someone
// holds it (and reads a changed file again), so the next dialog of the same
// model does not parse them again.
void keepForTheNextDialog(const VQModelTypeInfoDB& databases) {
  static std::mutex mutex;
  static auto* kept = new VQModelTypeInfoDB;  // lives until exit
  // The copy replaces the databases kept before it, so one model's databases are held at a time.
  std::lock_guard lock(mutex);
  *kept = databases;
}

// Models whose messages 9 and 10 are shown unfilled.
bool showsMessagesUnfilled(std::int16_t modelID) {
  // Five single IDs and the open range from 378 up: 354 and 400 are shown unfilled, 355 and 377
  // are filled.
  return modelID == 281 || modelID == 282 || modelID == 352 || modelID == 353 || modelID == 354 ||
         modelID >= 378;
}

}  // namespace

namespace dialogpane {

std::shared_ptr<PPDTextSource> PPDTextSource::open(const char* ppdPath, std::int16_t modelID) {
  return fromKeptFile(VQ_OpenKeptPPDTextFile(ppdPath, modelID), modelID);
}

std::shared_ptr<PPDTextSource> PPDTextSource::fromKeptFile(std::shared_ptr<VQPPDTextFile> file,
                                                           std::int16_t modelID) {
  // The source's texts depend on what the kept file does (the file as it
  // is now, the model, the language): the same kept file, the same source.
  static std::mutex mutex;
  static auto* kept = new std::shared_ptr<PPDTextSource>;  // until exit
  {
    // The lock covers the comparison alone; it is let go before the databases load and taken again
    // further down to store the new source.
    std::lock_guard lock(mutex);
    // The match is by pointer to the kept file, not by its contents. A file without a PPD does not
    // get here, and such a source is not stored below either.
    if (file->ppd != nullptr && *kept != nullptr && (*kept)->file_ == file) return *kept;
  }
  std::shared_ptr<PPDTextSource> source(new PPDTextSource());
  source->modelID_ = modelID;
  source->file_ = std::move(file);
  // The file was moved into the source on the line above, so from here on it is reached through
  // source->file_ and not through the parameter.
  VQPPDLookupCache& lookups = source->file_->lookups;
  // The databases and their load status live in the file's lookup cache, not in the source, so a
  // second source over the same file can skip the loading.
  if (!lookups.loadStatus)
    lookups.loadStatus = vq_loadModelTypeInfoDBWithModelID(modelID, &lookups.databases);
  keepForTheNextDialog(lookups.databases);
  // A source without a PPD leaves the one kept earlier in place, so a dialog on that earlier file
  // can still get it back.
  if (source->file_->ppd != nullptr) {
    std::lock_guard lock(mutex);
    *kept = source;
  }
  return source;
}

PPDTextSource::~PPDTextSource() = default;

}  // namespace dialogpane

std::shared_ptr<ZEPLocalizedString2> ZEPLocalizedString2::initWithPDEBundle(
    std::shared_ptr<const platform::Bundle> pdeBundle, std::int16_t modelID, const char* ppdPath,
    std::string printerID) {
  return initWithPDEBundle(std::move(pdeBundle), modelID,
                           dialogpane::PPDTextSource::open(ppdPath, modelID), std::move(printerID));
}

// Both branches below leave source_ set, as fromKeptFile() does not answer null; ppd() and
// lookups() depend on this, since they dereference it unchecked. fwBundle_ may be null, and then
// the lookups answer nullopt.
std::shared_ptr<ZEPLocalizedString2> ZEPLocalizedString2::initWithPDEBundle(
    std::shared_ptr<const platform::Bundle> pdeBundle, std::int16_t modelID,
    std::shared_ptr<dialogpane::PPDTextSource> ppdTexts, std::string printerID) {
  std::shared_ptr<ZEPLocalizedString2> texts(new ZEPLocalizedString2());
  texts->pdeBundle_ = std::move(pdeBundle);
  texts->modelID_ = modelID;
  texts->printerID_ = std::move(printerID);
  // Another model's databases would answer another model's texts.
  texts->source_ = ppdTexts != nullptr && ppdTexts->modelID() == modelID
                       ? std::move(ppdTexts)
                       : dialogpane::PPDTextSource::open(nullptr, modelID);
  texts->fwBundle_ = stringsFramework();
  return texts;
}

// The pointer is borrowed from the source's file and may be null; it must not be kept beyond the
// source.
ppd_file_t* ZEPLocalizedString2::ppd() const { return source_->file_->ppd.get(); }

VQPPDLookupCache& ZEPLocalizedString2::lookups() const { return source_->file_->lookups; }

ZEPLocalizedString2::~ZEPLocalizedString2() = default;

// Passes text through unless the framework judges it unresolved for this key and value, so that
// callers see nullopt and not a placeholder.
std::optional<std::string> ZEPLocalizedString2::resolved(std::string text, std::string_view key,
                                                         std::int16_t value) const {
  // The null test has to come first, because the same condition dereferences the framework.
  if (fwBundle_ == nullptr || VQ_IsUnresolvedText(*fwBundle_, lookups(), key, value, text))
    return std::nullopt;
  return text;
}

std::optional<std::string> ZEPLocalizedString2::lookUp(std::string_view key, std::int16_t value,
                                                       ppd_file_t* ppd) const {
  if (fwBundle_ == nullptr) return std::nullopt;
  // Does the lookup without the kept answers. Nullopt covers two cases: the framework has no text,
  // or it has one that resolved() turns down.
  const auto workOut = [&]() -> std::optional<std::string> {
    auto text = VQ_CopyLocalizedStringFromPPD(*fwBundle_, modelID_, key, value, ppd, lookups());
    if (!text) return std::nullopt;
    return resolved(std::move(*text), key, value);
  };
  // Another PPD than the source's own is asked afresh.
  if (ppd != this->ppd()) return workOut();
  // The answers belong to the source, so the text objects of several panels built on one source
  // share them. The PPD is not part of the map key, which is why another PPD was sent off above.
  auto& kept = source_->keptTexts_;
  const platform::OSVersion systemVersion = platform::osVersion();
  // Another framework bundle or system version can give other texts, so a change of either drops
  // all answers and not just the one asked for.
  if (kept.framework != fwBundle_ || kept.systemVersion != systemVersion)
    kept = {fwBundle_, systemVersion, {}};
  // The entry is made before its text is worked out, so a failed lookup is remembered too: its
  // nullopt is answered again without asking the framework until the answers are dropped.
  auto [answer, isNew] = kept.answers.try_emplace({std::string(key), value});
  if (isNew) answer->second = workOut();
  return answer->second;
}

// Message texts may have gaps that are filled with other texts, looked up with the same PPD; other
// keys go straight to lookUp(). A gap whose text is missing is filled with an empty string, while
// a missing message gives nullopt.
std::optional<std::string> ZEPLocalizedString2::localizeForKey(std::string_view key,
                                                               std::int16_t value,
                                                               ppd_file_t* ppd) const {
  if (key == "KLVQPDEMessage") {
    auto message = lookUp(key, value, ppd);
    if (!message) return std::nullopt;
    if (value == 9 || value == 10) {
      if (showsMessagesUnfilled(modelID_)) return message;
      return dialogpane::fillTextFormat(*message, {lookUp("KLVQPDETitle", 13, ppd).value_or(""),
                                                   lookUp("KLVQMediaSupply", 7, ppd).value_or("")});
    }
    // Message 16 has one gap and is filled for every model; showsMessagesUnfilled() is not asked
    // here.
    if (value == 16)
      return dialogpane::fillTextFormat(*message, {lookUp("KLVQPDETitle", 56, ppd).value_or("")});
    return message;
  }
  return lookUp(key, value, ppd);
}

std::optional<std::string> ZEPLocalizedString2::localizeForKey(std::string_view key,
                                                               std::int16_t value) const {
  // Paper sizes are looked up by printer ID, not in the PPD, and bypass the kept answers. This
  // holds for this overload only: the one taking a PPD treats PageSize like other keys.
  if (key == "PageSize") {
    if (fwBundle_ == nullptr) return std::nullopt;
    return resolved(
        VQ_CopyLocalizedStringWithPrinterID(*fwBundle_, modelID_, key, value, printerID_), key,
        value);
  }
  return localizeForKey(key, value, ppd());
}

std::optional<std::string> ZEPLocalizedString2::paperSizeForClearPrintList(
    std::int32_t paperID) const {
  if (fwBundle_ == nullptr) return std::nullopt;
  const auto value = static_cast<std::int16_t>(paperID);
  // No printer ID is passed, even when this object holds one; that is the difference from the
  // PageSize lookup above.
  return resolved(
      VQ_CopyLocalizedStringWithPrinterID(*fwBundle_, modelID_, "PageSize", value, std::nullopt),
      "PageSize", value);
}

std::optional<std::string> ZEPLocalizedString2::localizeForKey(std::string_view key) const {
  if (fwBundle_ == nullptr) return std::nullopt;
  std::string text =
      UTL_CFBundleCopyLocalizedString(*fwBundle_, key, static_cast<std::uint16_t>(localizeType_));
  // A bundle lookup hands back the key itself when it has no entry, so a text equal to its key
  // counts as missing, as an empty one does.
  if (text.empty() || text == key) return std::nullopt;
  return text;
}
