// The CUPS ticket's settings side: PPD options, custom keys, print-settings
// values and the job's system values.
#include "printmodel/cups_ticket.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/printing/print_settings_values.h"
#include "printercore/ppd.h"

namespace {

using printmodel::Number;

// Custom keys whose values are unsigned 32-bit numbers.
bool isUnsigned32Key(std::string_view key) {
  // These values would not survive the 16-bit path the other keys take: 70000 cut to 16 bits would
  // become 4464. Writing and both ways of reading must agree on this list.
  return key == "KLVQMediaType" || key == "KLVQCustomRollWidth";
}

// Custom keys whose values are lengths written with ten decimals.
bool isDoubleKey(std::string_view key) {
  // Used when writing only. The array's size is spelled out, so a key added to the list needs the
  // 17 raised with it, or the code does not compile.
  static constexpr std::array<std::string_view, 17> keys = {"KLVQDocumentHeight",
                                                            "KLVQDocumentWidth",
                                                            "KLVQDocumentMgnTop",
                                                            "KLVQDocumentMgnBtm",
                                                            "KLVQDocumentMgnLeft",
                                                            "KLVQDocumentMgnRight",
                                                            "KLVQDstSheetMgnTop",
                                                            "KLVQDstSheetMgnBtm",
                                                            "KLVQDstSheetMgnLeft",
                                                            "KLVQDstSheetMgnRight",
                                                            "KLVQAmountOfExtensionTop",
                                                            "KLVQAmountOfExtensionBtm",
                                                            "KLVQAmountOfExtensionLeft",
                                                            "KLVQAmountOfExtensionRight",
                                                            "KLVQCorrectOutputHeightSize",
                                                            "KLVQCorrectOutputWidthSize",
                                                            "KLVQExpandRatio"};
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Keys read back as doubles (nil when missing).
bool isDoubleReadKey(std::string_view key) {
  // All six are also in the list of keys written as doubles. Only vqCustomSettingForKey asks this.
  return key == "KLVQCorrectOutputHeightSize" || key == "KLVQCorrectOutputWidthSize" ||
         key == "KLVQDstSheetMgnTop" || key == "KLVQDstSheetMgnBtm" ||
         key == "KLVQDstSheetMgnRight" || key == "KLVQDstSheetMgnLeft";
}

constexpr const char* kBorderlessScalingFactorKey = "cupsBorderlessScalingFactor";

// Keys whose stored object is answered as it is (NO when missing).
bool isStoredObjectKey(std::string_view key) {
  // For these keys the text conversions are skipped, so the caller receives the object with the
  // type it was stored with.
  return key == "KLVQOpenDialogFromFL" || key == "PaperInfoIsSuggested";
}

// The view points into the string held by value, so value must outlive it. Callers keep the stored
// value in a local for that reason; passing a temporary would leave the view dangling. A value
// that is not a string gives nullopt, just as a null one does.
std::optional<std::string_view> stringOf(const platform::Value& value) {
  if (const std::string* s = value.asString()) return std::string_view(*s);
  return std::nullopt;
}

}  // namespace

std::shared_ptr<ZEPCupsCommonTicket2> ZEPCupsCommonTicket2::initWithCallback(
    std::shared_ptr<const platform::ZEPPDEPluginCallback> callback) {
  // The callback is copied, not moved, because the printer is asked from it below. This call also
  // handles a null callback, so the test of ticket protects that later use.
  auto ticket = initWithCallback(callback, nullptr);
  if (ticket == nullptr) return nullptr;
  // The capabilities are built last because they need the ticket's own print info. Without a
  // printer, a printer ID or a PPD path the ticket is still returned, with null capabilities, so
  // users of printCapabilities_ must test it.
  if (auto printer = callback->PMPrinter(); printer != nullptr && printer->printerID()) {
    if (auto path = VQUtilsCreatePPDPathWithPrinterID(*printer->printerID())) {
      ticket->printCapabilities_ =
          ZEPPrintCapabilities2::initWithZEPPrintInfo(ticket->printInfo_, path->c_str());
    }
  }
  return ticket;
}

std::shared_ptr<ZEPCupsCommonTicket2> ZEPCupsCommonTicket2::initWithCallback(
    std::shared_ptr<const platform::ZEPPDEPluginCallback> callback,
    std::shared_ptr<ZEPPrintCapabilities2> printCapabilities) {
  // Refusing a null callback here is what lets the other methods use pdePluginCallbackObject_
  // without testing it.
  if (callback == nullptr) return nullptr;
  std::shared_ptr<ZEPCupsCommonTicket2> ticket(new ZEPCupsCommonTicket2());
  ticket->pdePluginCallbackObject_ = std::move(callback);
  // Built from the member, since the parameter has just been moved from. Swapping these two lines
  // would still work only if the parameter were used instead.
  ticket->printInfo_ = ZEPPrintInfo_LSfw2::initWithCallback(ticket->pdePluginCallbackObject_);
  ticket->printCapabilities_ = std::move(printCapabilities);
  return ticket;
}

// Null stands for three cases the caller cannot tell apart: no print settings, a failed read and a
// key that is not there. Each caller chooses its own substitute.
platform::Value ZEPCupsCommonTicket2::readNonPPDSettingsFromPrintSettingsForKey(
    std::string_view key) const {
  auto settings = pdePluginCallbackObject_->printSettings();
  if (settings == nullptr) return {};
  platform::Value value;
  if (platform::PMPrintSettingsGetValue(*settings, key, &value) != platform::kPMNoError) return {};
  return value;
}

void ZEPCupsCommonTicket2::writeNonPPDSettingsToPrintSettings(const platform::Value& value,
                                                              std::string_view key) {
  auto settings = pdePluginCallbackObject_->printSettings();
  // A null value is skipped, not stored, so this method cannot clear a key. Removing one takes
  // PMPrintSettingsRemoveValue, as setCupsBorderlessScalingFactor does.
  if (settings == nullptr || value.isNull()) return;
  (void)platform::PMPrintSettingsSetValue(*settings, key, value);
}

// Turns a number into the text stored for a custom key. The key decides the format: unsigned
// 32-bit, double, or 16-bit for all the rest. Nullopt means that there is nothing to write, and
// both callers then return false without touching the job.
std::optional<std::string> ZEPCupsCommonTicket2::customValueString(const Number& value,
                                                                   std::string_view key) const {
  if (value.isNull()) return std::nullopt;
  std::string text;
  bool made = false;
  if (isUnsigned32Key(key)) {
    // The cast keeps the low 32 bits, so a media ID held as a negative int is written as its
    // unsigned form: -1 becomes 4294967295.
    made =
        VQUtilsCreatePPDCFValueFromVQLongValue(static_cast<std::uint32_t>(value.intValue()), &text);
  } else if (isDoubleKey(key)) {
    made = VQUtilsCreatePPDCFValueFromVQDoubleValue(value.doubleValue(), &text);
  } else {
    // Numbers for the remaining keys are cut to 16 bits first. The PPD file goes along with the
    // value for the conversion.
    made = VQUtilsCreatePPDCFValueFromVQShortValue(pdePluginCallbackObject_->ppdFile(),
                                                   printmodel::shortValue(value), &text);
  }
  // A conversion that reports success but yields no text counts as a failure, so an empty choice
  // is not written.
  if (!made || text.empty()) return std::nullopt;
  return text;
}

bool ZEPCupsCommonTicket2::setVQSetting(const Number& value, std::string_view key) {
  std::optional<std::string> choice;
  // Boolean options do not go through the converter here. 1 becomes "False" and 2 becomes "True";
  // null counts as 0, and like any other number it yields no choice.
  if (ZEPTicketConverter2::isBooleanKey(key)) {
    const std::int64_t n = value.isNull() ? 0 : value.intValue();
    if (n == 1) choice = "False";
    if (n == 2) choice = "True";
  } else {
    choice = tkConverter_.choiceStringForKey(key, value);
  }
  // Without a choice nothing reaches the host, and the option keeps what it had. Otherwise the
  // result is the host's own answer.
  if (!choice) return false;
  return changePPDOption(key, *choice);
}

// Decides whether an earlier write of the same choice can be taken as still in force, so that
// changePPDOption need not call the host again. Any doubt gives false, which costs no more than a
// repeated write.
bool ZEPCupsCommonTicket2::writeStillStands(const KeptPPDOptionWrite& kept, std::string_view key,
                                            std::string_view choice) const {
  // Generation 0 marks a record made while there were no print settings; it proves nothing.
  if (kept.settingsGeneration == 0 || kept.choice != choice) return false;
  const auto settings = pdePluginCallbackObject_->printSettings();
  if (settings == nullptr) return false;
  // Equal generations mean the settings have not changed since the write, so the value need not be
  // looked at.
  if (kept.settingsGeneration == settings->generation()) return true;
  // The settings have changed since, perhaps through another key. What must be checked now depends
  // on where the choice lives: in the settings alone, or in the PPD's marks as well.
  switch (kept.kind) {
    case KeptPPDOptionWrite::Kind::SettingsOnly:
      break;
    case KeptPPDOptionWrite::Kind::ListedChoice:
      // A listed choice also shows in the PPD's marks, and comparing the settings' text would not
      // reveal a change there. The marks' generation must therefore match too.
      if (kept.marksGeneration != settings->relatedGeneration()) return false;
      break;
    case KeptPPDOptionWrite::Kind::Other:
      return false;
  }
  // The last test for the two remaining kinds: the settings must still hold this very text. A
  // write at generation 5 still stands at generation 7 if only other keys changed in between.
  const platform::Value* now = settings->values().find(key);
  const std::string* text = now != nullptr ? now->asString() : nullptr;
  return text != nullptr && *text == choice;
}

ZEPCupsCommonTicket2::KeptPPDOptionWrite::Kind ZEPCupsCommonTicket2::writeKind(
    std::string_view key, std::string_view choice, bool taken) const {
  // An option the PPD lacks, or the lack of a PPD, gives SettingsOnly whatever the host answered.
  // For a known option both are needed: the host took the choice and the PPD lists it. Otherwise
  // the kind is Other, which stands only while the generation is unchanged.
  ppd_file_t* ppd = pdePluginCallbackObject_->ppdFile();
  ppd_option_t* option = ppd != nullptr ? ppdOption(ppd, std::string(key)) : nullptr;
  if (option == nullptr) return KeptPPDOptionWrite::Kind::SettingsOnly;
  if (taken && platform::ppd::findChoice(option, std::string(choice).c_str()) != nullptr)
    return KeptPPDOptionWrite::Kind::ListedChoice;
  return KeptPPDOptionWrite::Kind::Other;
}

bool ZEPCupsCommonTicket2::changePPDOption(std::string_view key, std::string_view choice) {
  auto kept = ppdOptionWrites_.find(key);
  // Returns the host's answer from the earlier write, so a refused choice is reported as refused
  // again without a new call.
  if (kept != ppdOptionWrites_.end() && writeStillStands(kept->second, key, choice))
    return kept->second.taken;
  const bool taken = pdePluginCallbackObject_->willChangePPDOptionKeyValue(key, choice);
  if (kept == ppdOptionWrites_.end())
    kept = ppdOptionWrites_.emplace(std::string(key), KeptPPDOptionWrite{}).first;
  KeptPPDOptionWrite& write = kept->second;
  // The generations are read after the host call, because the write itself may advance them. Taken
  // before it, the record would look outdated at the next check and the saving would be lost.
  const auto settings = pdePluginCallbackObject_->printSettings();
  write.settingsGeneration = settings != nullptr ? settings->generation() : 0;
  write.marksGeneration = settings != nullptr ? settings->relatedGeneration() : 0;
  write.choice.assign(choice);
  write.taken = taken;
  write.kind = writeKind(key, choice, taken);
  return taken;
}

// Finds an option by keyword and remembers the result, including null for a keyword the PPD lacks,
// so that a failed search is not repeated either. Both callers test ppd for null first.
ppd_option_t* ZEPCupsCommonTicket2::ppdOption(ppd_file_t* ppd, const std::string& keyword) const {
  if (ppd != ppdOfOptionCache_) {
    // The remembered pointers belong to the previous PPD and must not be handed out for another
    // one.
    ppdOptionByKeyword_.clear();
    ppdOfOptionCache_ = ppd;
  }
  if (auto known = ppdOptionByKeyword_.find(keyword); known != ppdOptionByKeyword_.end())
    return known->second;
  ppd_option_t* option = platform::ppd::findOption(ppd, keyword.c_str());
  ppdOptionByKeyword_.emplace(keyword, option);
  return option;
}

// Looks in three places: the print settings for an option the PPD lacks, the marked choice for one
// it has, and the model's default when nothing is marked.
Number ZEPCupsCommonTicket2::vqSettingForKey(std::string_view key) const {
  const std::string keyword(key);
  ppd_file_t* ppd = pdePluginCallbackObject_->ppdFile();
  ppd_option_t* option = ppd != nullptr ? ppdOption(ppd, keyword) : nullptr;
  // The host keeps the choice of an option the PPD lacks in the print
  // settings only (the PPD has nothing to mark): read it back from there, or
  // a value set through the host would come back as the model's default.
  // (Such an option has no PPD default either.)
  if (ppd != nullptr && option == nullptr) {
    // These keys are answered with the stored object or false; the other missing options give null
    // if no number can be read.
    if (isStoredObjectKey(key)) return vqCustomSettingForPPDOptionKey(key);
    return printSettingsNumberForKey(key);
  }
  // The option's marked choice (marking keeps at most one choice of a
  // pick-one option marked).
  const ppd_choice_t* marked = nullptr;
  // Testing option in the loop condition also covers a missing PPD: the loop does not run, marked
  // stays null and the default below answers.
  for (int i = 0; option != nullptr && i < option->num_choices && marked == nullptr; ++i)
    if (option->choices[i].marked) marked = &option->choices[i];
  if (marked == nullptr) return printInfo_ ? printInfo_->defChoiceForKey(key) : Number();
  return tkConverter_.choiceNumberForKey(key, std::string_view(marked->choice));
}

// The host's answer is dropped on purpose here: true means that the value could be written as
// text, not that the host took it. setVQSetting, by contrast, passes the host's answer on.
bool ZEPCupsCommonTicket2::setVQCustomSetting(const Number& value, std::string_view key) {
  auto text = customValueString(value, key);
  if (!text) return false;
  (void)changePPDOption(key, *text);
  return true;
}

// Same text as setVQCustomSetting, but stored straight in the print settings. The host is not
// told, and no kept write is consulted or recorded.
bool ZEPCupsCommonTicket2::setVQCustomPMPrintSetting(const Number& value, std::string_view key) {
  auto text = customValueString(value, key);
  if (!text) return false;
  writeNonPPDSettingsToPrintSettings(platform::Value(*text), key);
  return true;
}

// Calls the host directly because the value may be absent, while changePPDOption needs a definite
// choice to compare and keep. Each call therefore reaches the host, even with an unchanged value.
bool ZEPCupsCommonTicket2::setVQCustomStringSetting(std::optional<std::string_view> value,
                                                    std::string_view key) {
  (void)pdePluginCallbackObject_->willChangePPDOptionKeyValue(key, value);
  return true;
}

bool ZEPCupsCommonTicket2::setVQCustomStringPMPrintSetting(std::optional<std::string_view> value,
                                                           std::string_view key) {
  // An absent value leaves the stored one in place; it does not remove it.
  if (value) writeNonPPDSettingsToPrintSettings(platform::Value(*value), key);
  return true;
}

// What a missing or unreadable value gives depends on the key: false for stored objects, 0 for
// 32-bit and 16-bit numbers, null for doubles. Use printSettingsNumberForKey where a missing
// number must be told from 0.
Number ZEPCupsCommonTicket2::vqCustomSettingForKey(std::string_view key) const {
  const platform::Value stored = readNonPPDSettingsFromPrintSettingsForKey(key);
  if (isStoredObjectKey(key)) return stored.isNull() ? Number(false) : stored;
  // The text is a view into stored, which has to stay alive until the conversions below are done.
  const auto text = stringOf(stored);
  if (isUnsigned32Key(key)) {
    std::uint32_t n = 0;
    if (!VQUtilsGetVQLongValueWithPPDCFValue(text, &n)) return Number(long{0});
    return Number(n);
  }
  if (isDoubleReadKey(key)) {
    double d = 0;
    // A length has no neutral number to stand in for it, so the caller gets null and can tell it
    // from a real 0.
    if (!VQUtilsGetVQDoubleValueWithPPDCFValue(text, &d)) return {};
    return Number(d);
  }
  std::int16_t s = 0;
  if (!VQUtilsGetVQShortValueWithPPDCFValue(pdePluginCallbackObject_->ppdFile(), text, &s)) {
    return Number(std::int16_t{0});
  }
  return Number(s);
}

// The stamp for the kept answers. 0 stands for "no print settings" and is not accepted as proof
// that a value is unchanged.
std::uint64_t ZEPCupsCommonTicket2::settingsGeneration() const {
  const auto settings = pdePluginCallbackObject_->printSettings();
  return settings != nullptr ? settings->generation() : 0;
}

// Compares this one key's present value with what was found when the answer was kept. It lets an
// answer survive changes to other keys.
bool ZEPCupsCommonTicket2::readTheSameValue(const KeptPPDOptionAnswer& kept,
                                            std::string_view key) const {
  const auto settings = pdePluginCallbackObject_->printSettings();
  if (settings == nullptr || kept.settingsGeneration == 0) return false;
  const platform::Value* now = settings->values().find(key);
  // A key missing now matches only if it was missing then, so an answer that came from the default
  // stays good until the key appears.
  if (now == nullptr) return kept.readMissing;
  const std::string* text = now->asString();
  // Only text can be compared. A stored value of another type gives false, and the answer is
  // worked out afresh.
  return text != nullptr && kept.readText && *kept.readText == *text;
}

// Answers from the print settings first and from the printer's default second, and keeps the
// result per key. The shortcuts go from cheap to dear: same generation, then same stored value,
// then a full read.
Number ZEPCupsCommonTicket2::vqCustomSettingForPPDOptionKey(std::string_view key) const {
  const std::uint64_t generation = settingsGeneration();
  auto kept = ppdOptionAnswers_.find(key);
  if (kept != ppdOptionAnswers_.end() && kept->second.settingsGeneration == generation)
    return kept->second.value;
  if (kept != ppdOptionAnswers_.end() && generation != 0 && readTheSameValue(kept->second, key)) {
    // The answer is stamped with the present generation, so the next read takes the first shortcut
    // and skips the comparison.
    kept->second.settingsGeneration = generation;
    return kept->second.value;
  }
  Number answer;
  if (isStoredObjectKey(key)) {
    const platform::Value stored = readNonPPDSettingsFromPrintSettingsForKey(key);
    answer = stored.isNull() ? Number(false) : stored;
  } else if (Number stored = printSettingsNumberForKey(key); !stored.isNull()) {
    // Reached only when the print settings gave a number; a null one falls through to the default.
    answer = std::move(stored);
  } else if (printInfo_) {
    answer = printInfo_->defChoiceForKey(key);
  }
  if (kept == ppdOptionAnswers_.end())
    kept = ppdOptionAnswers_.emplace(std::string(key), KeptPPDOptionAnswer{}).first;
  // Replaces the whole record, so no text from an earlier read remains. Whether the key was
  // missing and which text it had are filled in below.
  kept->second = KeptPPDOptionAnswer{generation, answer, std::nullopt, false};
  if (const auto settings = pdePluginCallbackObject_->printSettings()) {
    const platform::Value* read = settings->values().find(key);
    kept->second.readMissing = read == nullptr;
    // Text is kept only for string values. For other types readText stays empty, which makes
    // readTheSameValue answer false.
    if (read != nullptr && read->asString() != nullptr) kept->second.readText = *read->asString();
  }
  return answer;
}

// Reads a number from the job's print settings and gives null when none can be read. That null is
// what lets vqCustomSettingForPPDOptionKey go on to the default, where a 0 would pass for a real
// value.
Number ZEPCupsCommonTicket2::printSettingsNumberForKey(std::string_view key) const {
  const platform::Value stored = readNonPPDSettingsFromPrintSettingsForKey(key);
  const auto text = stringOf(stored);
  // A Boolean option's choice is kept as its keyword, as setVQSetting
  // writes it: "True" and "False" are the numbers 2 and 1, not a number
  // without digits (0, which no write accepts: the job's choice would be
  // lost at the next write).
  if (text && ZEPTicketConverter2::isBooleanKey(key) && (*text == "True" || *text == "False"))
    return tkConverter_.choiceNumberForKey(key, *text);
  if (isUnsigned32Key(key)) {
    std::uint32_t n = 0;
    if (VQUtilsGetVQLongValueWithPPDCFValue(text, &n)) return Number(n);
  } else {
    std::int16_t s = 0;
    if (VQUtilsGetVQShortValueWithPPDCFValue(pdePluginCallbackObject_->ppdFile(), text, &s)) {
      return Number(s);
    }
  }
  return {};
}

// Hands back the stored value without conversion, so it may be null or something other than text.
// The caller has to check, as the categorized ticket does with asString.
platform::Value ZEPCupsCommonTicket2::vqCustomStringSettingForKey(std::string_view key) const {
  return readNonPPDSettingsFromPrintSettingsForKey(key);
}

void ZEPCupsCommonTicket2::setResolutionHV(const Number& horizontal, const Number& vertical) {
  auto resolution = tkConverter_.resolutionString(horizontal, vertical);
  // If the two numbers make no resolution text, neither the option nor the roll keys are written,
  // so the three do not drift apart.
  if (!resolution) return;
  (void)changePPDOption("Resolution", *resolution);
  // Models with roll output also get the two numbers under keys of their own. The null test is
  // needed because a ticket may have been made without capabilities.
  if (printCapabilities_ != nullptr && printCapabilities_->isOutputTypeRollSupported()) {
    setVQCustomSetting(horizontal, "KLVQPrinterResolutionH");
    setVQCustomSetting(vertical, "KLVQPrinterResolutionV");
  }
}

void ZEPCupsCommonTicket2::setCupsBorderlessScalingFactor(const Number& factor) {
  // The dialog and the filter multiply by the factor: one that is not
  // positive (or none) is never written, and the factor of an earlier
  // setting goes, since the factor is set up again on every update.
  const double value = factor.doubleValue();
  // The finite test is needed besides the sign test: NaN compares false with "<= 0", and infinity
  // is positive, so both would otherwise be stored.
  if (factor.isNull() || !std::isfinite(value) || value <= 0) {
    if (auto settings = pdePluginCallbackObject_->printSettings()) {
      (void)platform::PMPrintSettingsRemoveValue(*settings, kBorderlessScalingFactorKey);
    }
    return;
  }
  // The factor is stored as text, not as a number.
  writeNonPPDSettingsToPrintSettings(platform::Value(factor.stringValue()),
                                     kBorderlessScalingFactorKey);
}

// A job without the key counts as using vendor matching, so the result holds a string in every
// case despite its optional type.
std::optional<std::string> ZEPCupsCommonTicket2::colorMatchingMode() const {
  const platform::Value mode = readNonPPDSettingsFromPrintSettingsForKey("AP_ColorMatchingMode");
  if (mode.isNull()) return std::string("AP_VendorColorMatching");
  return mode.stringValue();
}

std::optional<std::string> ZEPCupsCommonTicket2::profileDictionaryStr() const {
  const platform::Value text =
      readNonPPDSettingsFromPrintSettingsForKey("PMCustomProfileDictionaryStr");
  // Here a missing value stays missing, since no default profile could take its place.
  if (text.isNull()) return std::nullopt;
  return text.stringValue();
}

bool ZEPCupsCommonTicket2::isMirrorMode() const {
  const platform::Value mirror = readNonPPDSettingsFromPrintSettingsForKey("mirror");
  // Only the exact text "true" switches mirroring on. "True", or a value stored with another type,
  // gives false.
  return mirror.isString() && *mirror.asString() == "true";
}

Number ZEPCupsCommonTicket2::pageToPaperMappingType() const {
  const platform::Value type =
      readNonPPDSettingsFromPrintSettingsForKey("com.apple.print.PageToPaperMappingType");
  // A missing mapping type counts as 1. A stored one is passed on with the type it has.
  return type.isNull() ? Number(std::int16_t{1}) : type;
}

Number ZEPCupsCommonTicket2::paperInfoIsSuggested() const {
  const platform::Value suggested =
      readNonPPDSettingsFromPrintSettingsForKey("PaperInfoIsSuggested");
  return suggested.isNull() ? Number(false) : suggested;
}

std::optional<std::string> ZEPCupsCommonTicket2::defaultDocumentTitle() const {
  auto settings = pdePluginCallbackObject_->printSettings();
  std::string name;
  if (settings == nullptr ||
      platform::PMPrintSettingsGetJobName(*settings, &name) != platform::kPMNoError) {
    // Failure gives an empty title rather than nullopt, so the caller can use the result without a
    // test.
    return std::string();
  }
  return name;
}

Number ZEPCupsCommonTicket2::orientation() const {
  auto pageFormat = pdePluginCallbackObject_->pageFormat();
  // Two failures are kept apart: 65535 when there is no page format at all, null when there is one
  // but its orientation cannot be read.
  if (pageFormat == nullptr) return Number(std::uint16_t{65535});
  platform::PMOrientation orientation{};
  if (platform::PMGetOrientation(*pageFormat, &orientation) != platform::kPMNoError) return {};
  return Number(static_cast<std::uint16_t>(orientation));
}

Number ZEPCupsCommonTicket2::systemDuplex() const {
  auto settings = pdePluginCallbackObject_->printSettings();
  if (settings == nullptr) return Number(std::uint32_t{0});
  platform::PMDuplexMode mode{};
  const platform::PMStatus status = platform::PMGetDuplex(*settings, &mode);
  // A missing key is no error: the job has no duplex wish, which means one-sided. Other failures
  // give null, and a job without print settings gives 0.
  if (status == platform::kPMKeyNotFound) return Number(std::uint32_t{platform::kPMDuplexNone});
  if (status != platform::kPMNoError) return {};
  return Number(static_cast<std::uint32_t>(mode));
}

// Shortens a UTF-8 string to at most maxBytes bytes. A limit of 0 means no limit, and an absent
// string stays absent.
std::optional<std::string> ZEPCupsCommonTicket2::correctedStringWithByte(
    std::optional<std::string_view> string, unsigned maxBytes) const {
  if (!string) return std::nullopt;
  // Past this test the string is longer than maxBytes, so the byte at index maxBytes exists and
  // may be examined below.
  if (maxBytes == 0 || string->size() <= maxBytes) return std::string(*string);
  // The longest run of whole UTF-8 characters that fits: step back over
  // continuation bytes (10xxxxxx) so no character is split.
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>((*string)[end]) & 0xC0) == 0x80) --end;
  // For "aé", bytes 61 C3 A9, and a limit of 2, the byte at index 2 is a continuation byte, so end
  // steps back to 1. There C3 starts a character, and the result is "a".
  return std::string(string->substr(0, end));
}
