// The stand-in survey plug-in.
//
// The survey is active when the machine's survey setting says so: the key
// "Participate" (a Boolean) of the any-user preference domain
// "org.kelvo.Tallyworks". Each record handed over must be well-formed XML;
// it is kept as "<name>.xml" in "<state>/Tallyworks/Inbox" (0640), replacing
// an earlier record of that name. A record that is not well-formed, a name
// that is not a plain file name, or a record that cannot be written is
// refused.
#include <libxml/parser.h>

#include <string>
#include <string_view>

#include "platform/core/file_io.h"
#include "platform/core/paths.h"
#include "platform/core/plugin_export.h"
#include "platform/core/preferences.h"
#include "printercore/survey_plugin.h"

namespace {

constexpr std::string_view kSettingsDomain = "org.kelvo.Tallyworks";
constexpr std::string_view kInboxFolder = "/Library/Caches/Kelvo/Tallyworks/Inbox";

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 250) return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

bool isWellFormedXML(std::string_view text) {
  xmlDocPtr document =
      xmlReadMemory(text.data(), static_cast<int>(text.size()), "record.xml", "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (document == nullptr) return false;
  xmlFreeDoc(document);
  return true;
}

}  // namespace

class Tallylib final : public TallylibInterface {
 public:
  bool isSupported(int kind) override {
    if (kind != 1) return false;
    return platform::Preferences::copyValue("Participate", kSettingsDomain,
                                            platform::PreferenceUser::Any,
                                            platform::PreferenceHost::Any)
        .boolValue();
  }

  bool writeAppInfoWithContents(const char* contents, const char* name, int option) override {
    if (contents == nullptr || name == nullptr || option != 1 || !isPlainFileName(name))
      return false;
    const std::string_view text(contents);
    if (!isWellFormedXML(text)) return false;
    const std::filesystem::path inbox = platform::resolvePath(kInboxFolder);
    if (inbox.empty() || !platform::createDirectories(inbox, 0750)) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return platform::writeFileAtomically(inbox / (std::string(name) + ".xml"), {bytes, text.size()},
                                         0640)
        .ok();
  }
};

KELVO_PLUGIN_PRINCIPAL_CLASS(Tallylib, TallylibInterface)
