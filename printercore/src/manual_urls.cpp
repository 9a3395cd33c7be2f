// Online manual and ink-information addresses.
#include "printercore/manual_urls.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "platform/core/preferences.h"
#include "printercore/model.h"
#include "printercore/ppd.h"
#include "printercore/settings.h"
#include "printercore/status.h"
#include "printercore/utils.h"
#include "text.h"

namespace {

// The page goes into the CTN pair without another pass through encoded(), which would turn the %
// of %2F into %25. New rows must therefore be written with their slashes and # already encoded.
struct Page {
  const char* key;
  const char* page;  // percent-encoded as it stands
};

// Topics of the models below 457.
constexpr Page kOlderTopics[] = {
    {"PDG_QUA_MED", "PPG%2FDg-quality.html"},
    {"PDG_HAGAKI", "PPG%2FDg-quality.html%23quality_01"},
    {"PDG_ENVELOP", "PPG%2Fdg-c_envelope.html"},
    {"PDG_COLOR_OP", "PPG%2FDg-color.html"},
    {"PDG_CLEAR", "PPG%2FDg-clear_corting.html"},
    {"PDG_EFFECTS", "PPG%2FDg-toppage.html"},
    {"PDG_BORDERLESS", "PPG%2FDg-borderless.html"},
    {"PDG_DUP_MAR", "PPG%2FDg-duplex.html"},
    {"PDG_MAINTENANCE", "PPG%2FDg-toppage_utility.html"},
    {"PDG_INITIAL", "PPG%2FMh-1091.html"},
    {"PDG_INITIAL_SYSTEM", "PPG%2FMh-1093.html"},
    {"PDG_FROD_7SEG_UI", "PPG%2FDg-alignment_ss.html"},
    {"PDG_FROD_NOLCD", "PPG%2FDg-alignment_ssl.html"},
    {"PDG_FROD_SMART_UI", "PPG%2FDg-alignment_smart.html"},
    {"PDG_FROD_JOG_UI", "PPG%2FDg-alignment_jog.html"},
    {"PDG_FROD_MODE_UI", "PPG%2FDg-alignment_mode.html"},
    {"PDG_FROD_MODE_UI2", "PPG%2FDg-alignment_mode2.html"},
    {"PDG_FROD_MODE_UI3", "PPG%2FDg-alignment_mode3.html"},
    {"PDG_FROD_MODE_UI4", "PPG%2FDg-alignment_mode4.html"},
    {"PDG_FROD_FULL_DOT_UI", "PPG%2FDg-alignment_fd.html"},
    {"PDG_FROD_FULL_DOT_UI2", "PPG%2FDg-alignment_fd2.html"},
    {"PDG_FROD_FROMDRV", "PPG%2FDg-alignment_fromdriver.html"},
};

// Topics of the models from 457 on.
constexpr Page kNewerTopics[] = {
    {"PDG_QUA_MED", "PPG%2Fdg-quality.html"},
    {"PDG_HAGAKI", "PPG%2Fdg-quality.html%23quality_01"},
    {"PDG_ENVELOP", "PPG%2Fdg-c_envelope.html"},
    {"PDG_COLOR_OP", "PPG%2Fdg-color.html"},
    {"PDG_CLEAR", "PPG%2Fdg-clearcoating.html"},
    {"PDG_EFFECTS", "PPG%2Fdg-pagesetup.html%23popupmenu"},
    {"PDG_BORDERLESS", "PPG%2Fdg-borderless.html"},
    {"PDG_DUP_MAR", "PPG%2Fdg-duplex.html"},
    {"PDG_PAPER", "PPG%2Fdg-paper_detailed_settings.html"},
    {"PDG_PAGE_EFFECT", "PPG%2Fdg-page_processing.html"},
    {"PDG_MAINTENANCE", "PPG%2Fdg-maintenance.html"},
    {"PDG_INITIAL", "PPG%2Fdg-c_cleaning.html"},
    {"PDG_INITIAL_SYSTEM", "PPG%2Fdg-c_cleaning.html"},
    {"PDG_FROD_FROMPRINTER", "BG%2Fbg-pd_alignment.html"},
    {"PDG_FROD_FROMPRINTER2", "UG%2FUG-pd_alignment.html"},
    {"PDG_FROD_FROMDRV", "PPG%2Fdg-c_alignment_auto.html"},
    {"PDG_UPDATE_MEDIA1", "PPG%2Fdg-update_media_info.html"},
    {"PDG_UPDATE_MEDIA2", "PPG%2Fdg-update_media_info_02.html"},
    {"PDG_REMAIN_INK", "PPG%2Fdg-c_remaining_ink_notification.html"},
    {"PDG_CLEANING_CHECK1", "PPG%2Fdg-c_cleaning.html%23check1"},
    {"PDG_CLEANING_CHECK2", "PPG%2Fdg-c_cleaning.html%23check2"},
    {"PDG_CLEANING_CHECK3", "PPG%2Fdg-c_cleaning.html%23check3"},
    {"PDG_NOZZLE_CHECK", "PPG%2Fdg-c_nozzle.html%23check"},
    {"PDG_ADDSETTINGS", "PPG%2Fdg-additional_settings.html"},
    {"PDG_FITROLLPAPER", "PPG%2Fdg-c_fit_roll_paperwidth.html"},
    {"PDG_CUSTOMPAPERSIZE", "PPG%2Fdg-c_setting_custom_papersize.html"},
    {"PDG_FLUORESCENCESPOT", "PPG%2Fdg-c_poster_color.html"},
};

// Used only by the old ink information address. There is no default row, so an unlisted region
// gives no address.
constexpr Page kInkRegions[] = {
    {"PDG_INK_JP", "PPG%2FIh-30001.html"},
    {"PDG_INK_OTH", "PPG%2FIh-30002.html"},
    {"PDG_INK_NORTHAMERICA", "PPG%2FIh-30008.html"},
    {"PDG_INK_LATINAMERICA", "PPG%2FIh-30009.html"},
    {"PDG_INK_BUANDOCEANIA", "PPG%2FIh-30011.html"},
    {"PDG_INK_RGEB", "PPG%2FIh-30010.html"},
    {"PDG_INK_ASIA", "PPG%2FIh-30003.html"},
    {"PDG_INK_PAM", "PPG%2FIh-30004.html"},
    {"PDG_INK_EU", "PPG%2FIh-30005.html"},
    {"PDG_INK_CHINA", "PPG%2FIh-30007.html"},
};

// Model 457 itself counts as newer. The limit picks the topic table and also decides whether DEV
// carries the model name or the fixed "Printer01".
constexpr std::int16_t kFirstNewerModel = 457;
// From this model on CTV is "CO" instead of "1.0"; this is independent of the topic table, so
// models 457 to 664 use the newer pages with "1.0".
constexpr std::int16_t kFirstCOModel = 665;

// The page of a key; when a key occurs twice the last row wins.
const char* findPage(std::span<const Page> table, std::string_view key) {
  // Stays null when no row matches, which the callers turn into an empty optional.
  const char* found = nullptr;
  for (const Page& row : table) {
    if (printercore::equalsIgnoringCase(row.key, key)) found = row.page;
  }
  return found;
}

// A host name with an optional port, and nothing that could end the
// authority or start a path, query or user part of the address.
bool isHostName(std::string_view text) {
  // 253 characters is the longest DNS name in text form; an optional port counts towards it here.
  if (text.empty() || text.size() > 253) return false;
  const std::size_t colon = text.find(':');
  // Without a colon the position is npos and substr() takes the whole text as the host.
  const std::string_view host = text.substr(0, colon);
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  // Explicit ASCII ranges keep the test independent of the locale and shut out the bytes of
  // non-ASCII characters.
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
  };
  if (!std::all_of(host.begin(), host.end(), allowed)) return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = text.substr(colon + 1);
  // A colon must be followed by one to five digits. Only the first colon splits, so in "name:80:1"
  // the port is "80:1" and is refused, as is the empty port of "name:".
  return !port.empty() && port.size() <= 5 &&
         port.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string encoded(std::string_view text) {
  std::string out;
  ZEPUtilsAddingPercentEncoding(text, &out);
  return out;
}

// The query pairs in order; values are given in their final (encoded) form.
class Address {
 public:
  // The first pair brings in the scheme, host and path; later ones are joined with "&". The host
  // preference is thus read once per address. Adding FNC=PD_INK and then DEV=x ends the text in
  // "?FNC=PD_INK&DEV=x".
  Address& add(std::string_view key, std::string_view value) {
    text_ += text_.empty() ? "https://" + ZEPUtilsManualRedirectHost() + "/go2.cgi?" : "&";
    text_ += key;
    text_ += '=';
    text_ += value;
    return *this;
  }
  // Returns a copy, so it can be called at the end of a chain on a temporary Address.
  std::string text() const { return text_; }

 private:
  std::string text_;
};

// Both strings are ready for Address::add(); encoding them again would change any percent signs in
// them.
struct PPDValues {
  std::string sfv;  // encoded
  std::string pdr;  // encoded
};

// SFV and PDR of a queue's PPD; none when the PPD or a three-part FileVersion
// is missing.
std::optional<PPDValues> readPPDValues(std::string_view printerID) {
  if (printerID.empty()) return std::nullopt;
  const auto path = VQUtilsCreatePPDPathWithPrinterID(printerID);
  if (!path) return std::nullopt;
  const platform::ppd::File ppd = platform::ppd::open(path->c_str());
  if (!ppd) return std::nullopt;
  const char* fileVersion = nullptr;
  if (!VQUtilsGetCharPtrValueSettingsWithPPD(ppd.get(), "FileVersion", &fileVersion))
    return std::nullopt;
  std::string_view rest = fileVersion;
  std::string version;
  int parts = 0;
  while (true) {
    const std::size_t dot = rest.find('.');
    if (parts < 3) {
      if (parts > 0) version += '.';
      version += rest.substr(0, dot);
    }
    ++parts;
    // Has to leave before remove_prefix(): npos + 1 wraps to 0, which would remove nothing and
    // repeat the last part forever.
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  if (parts <= 2) return std::nullopt;
  long pdrValue = 0;
  // Kept when the PPD has no KLVQDEVPDRInfo value; unlike FileVersion, that entry is optional.
  std::string pdr = "0";
  if (VQUtilsGetLongValueSettingsWithPPD(ppd.get(), "KLVQDEVPDRInfo", &pdrValue)) {
    char hex[16];
    // Uppercase hexadecimal without a prefix: 4660 becomes "1234". The value is narrowed to
    // unsigned, whose eight digits at most fit the buffer with the terminating zero.
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(pdrValue));
    pdr = hex;
  }
  return PPDValues{encoded(version), encoded(pdr)};
}

}  // namespace

std::optional<std::string> ZEPUtilsCreateWebManualURLString(std::int16_t modelID,
                                                            std::string_view topic,
                                                            std::string_view printerID,
                                                            std::string_view language) {
  const bool newer = modelID >= kFirstNewerModel;
  // Looked up before the PPD is opened, so an unknown topic costs no file access. A topic found
  // only in the other table counts as unknown: PDG_PAPER gives no address for model 456.
  const char* page = newer ? findPage(kNewerTopics, topic) : findPage(kOlderTopics, topic);
  if (page == nullptr) return std::nullopt;
  // Required for older models as well, although their DEV pair does not use the name.
  const auto modelName = QKUtilsCreateDeviceIDWithModelID(modelID);
  if (!modelName) return std::nullopt;
  const auto values = readPPDValues(printerID);
  if (!values) return std::nullopt;
  // These two topics use a different FNC and leave out OSV. Only the newer table lists them, so an
  // older model asking for either has already returned.
  const bool fromPrinter =
      newer && (printercore::equalsIgnoringCase(topic, "PDG_FROD_FROMPRINTER") ||
                printercore::equalsIgnoringCase(topic, "PDG_FROD_FROMPRINTER2"));
  Address address;
  address.add("FNC", fromPrinter ? "PD_HELP_DE" : "PD_HELP");
  if (!fromPrinter) address.add("OSV", "M");
  // Model 400 sends "Printer01" with CTV "1.0", model 500 its encoded name with "1.0", and model
  // 700 its encoded name with "CO".
  address.add("DEV", newer ? encoded(*modelName) : "Printer01")
      .add("TYP", "CUPS")
      .add("SFV", values->sfv)
      .add("CTV", modelID < kFirstCOModel ? "1.0" : "CO")
      .add("LNG", encoded(language))
      .add("CTN", page)
      .add("PDR", values->pdr);
  return address.text();
}

// Needs no printer queue: the address is built from the model name, the language and the ink
// number alone, without SFV or PDR.
std::optional<std::string> ZEPUtilsCreateWebManualInkInfoURLString(std::int16_t modelID,
                                                                   std::string_view hrInfo,
                                                                   std::string_view language) {
  const auto modelName = QKUtilsCreateDeviceIDWithModelID(modelID);
  if (!modelName) return std::nullopt;
  const auto value = static_cast<std::uint32_t>(printercore::parseLeadingLong(hrInfo));
  std::string hri;
  // Unpacks the number into up to four characters, highest byte first, skipping zero bytes. 16963
  // is 0x00004243, so the two leading bytes drop out and the result is "BC".
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((value >> shift) & 0xFF);
    if (c != 0) hri += c;
  }
  // A value of 0 has no nonzero byte; the pair then carries the digit 0 instead of an empty value.
  if (hri.empty()) hri = "0";
  return Address()
      .add("FNC", "PD_INK")
      .add("DEV", encoded(*modelName))
      .add("LNG", encoded(language))
      .add("HRI", encoded(hri))
      .text();
}

std::optional<std::string> ZEPUtilsCreateWebManualOldInkInfoURLString(std::string_view region,
                                                                      std::string_view printerID,
                                                                      std::string_view language) {
  const auto values = readPPDValues(printerID);
  if (!values) return std::nullopt;
  const char* page = findPage(kInkRegions, region);
  if (page == nullptr) return std::nullopt;
  // The same pairs in the same order as the manual address of a model below 457, with the page
  // taken from the region instead of the topic.
  return Address()
      .add("FNC", "PD_HELP")
      .add("OSV", "M")
      .add("DEV", "Printer01")
      .add("TYP", "CUPS")
      .add("SFV", values->sfv)
      .add("CTV", "1.0")
      .add("LNG", encoded(language))
      .add("CTN", page)
      .add("PDR", values->pdr)
      .text();
}

std::string ZEPUtilsManualRedirectHost() {
  const platform::Value configured = platform::Preferences::copyValue(
      kZEPManualRedirectHostKey, kQKPrinterUtilityAppID, platform::PreferenceUser::Any,
      platform::PreferenceHost::Any);
  // The preference counts only if it is a string that passes isHostName(), because Address puts it
  // directly after the scheme. Anything else, such as a value containing a slash, falls back to
  // the built-in host. The string belongs to configured, so it is returned as a copy.
  if (const std::string* host = configured.asString(); host != nullptr && isHostName(*host))
    return *host;
  return std::string(kZEPManualRedirectHost);
}
