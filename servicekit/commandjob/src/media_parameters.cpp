// The media the printer reports in its feeders, as display data: the
// status thread turns each reported media entry ("input", "type", "size",
// "dtct", "len", "wid" texts) whose input bin is one of the queue's supplies
// into {input, type, size, dtct, len, wid} dictionaries.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "accessors/backend_choice.h"
#include "accessors/capacities.h"
#include "accessors/common_accessor_factory.h"
#include "accessors/items.h"
#include "phrasebook/phrasebook.h"
#include "platform/core/paths.h"
#include "printercore/paper.h"
#include "printercore/ppd.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/commandjob/media_lists.h"
#include "servicekit/commandjob/reason_parsers.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"

namespace servicekit {
namespace {

// Error codes of the display data.
constexpr int kMediaTypeUnknown = 1;
constexpr int kMediaTypeNone = 2;
constexpr int kLengthNoDetection = 4;
constexpr int kLengthNegative = 8;
constexpr int kPaperSizeUnknown = 16;

// The printer's units: lengths in 1/100000 m, widths in 1/100 mm.
constexpr double kLengthUnitsPerMetre = 100000.0;
constexpr double kWidthUnitsPerMillimetre = 100.0;

// The localized strings framework, at its installed place (the install
// folder in effect decides, as for the framework itself), else among the
// bundles opened already.
std::shared_ptr<const platform::Bundle> stringsFramework() {
  auto bundle = platform::Bundle::open(
      platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Frameworks/Phrasebook2.framework"));
  if (bundle.ok() && (*bundle)->identifier() == kPhrasebookBundleIdentifier)
    return std::move(bundle).value();
  auto loaded = platform::Bundle::withIdentifier(kPhrasebookBundleIdentifier);
  return loaded.ok() ? std::move(loaded).value() : nullptr;
}

bool containsCaseless(std::string_view text, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at)
    if (::strncasecmp(text.data() + at, word.data(), word.size()) == 0) return true;
  return false;
}

// A text of the framework that names something only when it is not the
// keyword itself coming back.
Text namedText(std::optional<std::string> text, std::string_view keyword) {
  if (!text || containsCaseless(*text, keyword)) return std::nullopt;
  return text;
}

// The first file ending in ".pop" (case ignored) below a folder, relative to it.
Text firstPopFile(const std::string& folder) {
  std::error_code error;
  std::vector<std::string> found;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(error) && name.size() > 4 &&
        ::strcasecmp(name.c_str() + name.size() - 4, ".pop") == 0)
      found.push_back(std::filesystem::relative(it->path(), folder, error).string());
  }
  if (found.empty()) return std::nullopt;
  std::sort(found.begin(), found.end());  // the same file on every run
  return found.front();
}

// The accessor the module type of the queue's PPD asks for. The command
// tables' reader takes only this driver's own PPDs, which name the tables;
// for a queue of another driver they are the model's own, read from the
// installed data by the model alone.
std::unique_ptr<CommonAccessor> accessorFor(std::int16_t modelID, ppd_file_t* ppd,
                                            const ZEPMediaUpdateManager& manager,
                                            CommandTablesFrom tables) {
  long moduleType = 0;
  if (!VQUtilsGetLongValueSettingsWithPPD(ppd, "KLVQParamModuleType", &moduleType)) return nullptr;
  if (moduleType == 1)
    return tables == CommandTablesFrom::InstalledModel
               ? CommonAccessorFactory::newInstance(modelID, static_cast<ppd_file_t*>(nullptr))
               : CommonAccessorFactory::newInstance(modelID, ppd);
  if (moduleType != 2) return nullptr;
  const auto folder = manager.defaultMediaResourcePath();
  if (!folder) return nullptr;
  const Text header = firstPopFile(*folder);
  if (!header) return nullptr;
  const char* files[] = {folder->c_str(), header->c_str()};
  return CommonAccessorFactory::newInstance(modelID, files, 2);
}

}  // namespace

std::string mediaMeasureText(double value, std::string_view suffix) {
  // The form looks at the decimals cut off after the second (the tiny
  // addition keeps 2.1, held as 2.0999..., at 2.10); the value shown is
  // rounded to the form's decimals.
  // Worked in doubles throughout: a value beyond a long's range (or not a
  // number) must not be converted to one.
  const double hundredths = std::trunc(value * 100.0 + (value >= 0 ? 1e-7 : -1e-7));
  const double cents = std::fabs(std::fmod(hundredths, 100.0));
  char text[400];  // the longest double in "%.2f"
  if (cents == 0)
    std::snprintf(text, sizeof text, "%.0f", std::trunc(value) + 0.0);  // + 0.0: no "-0"
  else if (std::fmod(cents, 10.0) == 0)
    std::snprintf(text, sizeof text, "%.1f", value);
  else
    std::snprintf(text, sizeof text, "%.2f", value);
  return std::string(text) + std::string(suffix);
}

platform::Value zepLocalizedMediaArrayWithMediaParamArray(std::int16_t modelID, const Text& queue,
                                                          const platform::Array& media,
                                                          CommandTablesFrom tables) {
  const auto path = ZEPMediaUpdateManager::ppdResolveLinkPathWithQueName(queue);
  const auto manager = ZEPMediaUpdateManager::initWithQueName(queue, modelID, path);
  platform::ppd::File ppd = platform::ppd::open(path ? path->c_str() : nullptr);
  if (!manager || !ppd) return {};
  auto accessor = accessorFor(modelID, ppd.get(), *manager, tables);
  const auto framework = stringsFramework();
  if (!accessor || !framework) return {};

  // A bin's kind (roll or sheet) comes from the same command tables; the
  // queue's PPD answers it otherwise.
  const bool modelTables = tables == CommandTablesFrom::InstalledModel &&
                           accessors::backendForPPD(ppd.get()) == accessors::Backend::CommandTables;
  const auto binType = [&](std::int16_t supply) {
    return modelTables ? paperTypeOfSupply(accessor.get(), supply)
                       : zepPaperTypeWithInputBinID(modelID, supply, ppd.get());
  };

  std::vector<std::int16_t> supplies(accessors::kValueListElements, 0);
  if (accessor->GetAvailableValues(accessors::kItemMediaSupply, supplies.data(), nullptr) != 0)
    return {};
  const int supplyCount = std::clamp<int>(supplies[0], 0, accessors::kValueListCapacity);

  platform::Array result;
  for (int s = 1; s <= supplyCount; ++s) {
    const std::int16_t supply = supplies[s];
    std::vector<std::int16_t> command(accessors::kValueListElements, 0);
    if (accessor->GetTOLMSupplyCmdInfo(supply, command.data()) != 0) continue;
    const std::int16_t bin = command[0];
    for (const platform::Value& reported : media) {
      const std::string input = reported["input"].stringValue();
      if (static_cast<std::int16_t>(reasons::leadingInteger(input)) != bin) continue;
      platform::Dictionary entry;

      // The feeder: named only when the framework has a text for the supply.
      if (const Text name =
              namedText(VQ_CopyLocalizedStringFromPPD(*framework, modelID, "KLVQMediaSupply",
                                                      supply, ppd.get()),
                        "KLVQMediaSupply")) {
        entry.set("input",
                  platform::Dictionary{
                      {"INPUTBINID", input},
                      {"DMSUPPLY", std::to_string(static_cast<std::uint16_t>(supply))},
                      {"Message", *name},
                      {"INPUTBINTYPE", binType(supply)}});
      }

      // The media type.
      platform::Dictionary type;
      if (const platform::Value& typeText = reported["type"]; typeText.isString()) {
        const auto mediaType =
            static_cast<std::int16_t>(reasons::leadingInteger(typeText.stringValue()));
        type.set("MediaID16", static_cast<std::uint16_t>(mediaType));
        int error = 0;
        if (mediaType == 10002) error = kMediaTypeNone;
        if (mediaType == 10000 || mediaType == 10001) error = kMediaTypeUnknown;
        const Text name = namedText(VQ_CopyLocalizedStringFromPPD(
                                        *framework, modelID, "KLVQMediaType", mediaType, ppd.get()),
                                    "KLVQMediaType");
        if (name) type.set("Message", *name);
        if (!name && error == 0) error = kMediaTypeUnknown;
        if (error != 0) type.set("Err", error);
      } else {
        type.set("Err", kMediaTypeUnknown);
      }
      entry.set("type", std::move(type));

      // The paper size, named through the queue.
      const platform::Value& sizeText = reported["size"];
      Text sizeName;
      std::uint16_t sizeID = 0;
      if (sizeText.isString()) {
        sizeID = static_cast<std::uint16_t>(reasons::leadingInteger(sizeText.stringValue()));
        sizeName = namedText(VQ_CopyLocalizedStringWithPrinterID(
                                 *framework, modelID, "PageSize", static_cast<std::int16_t>(sizeID),
                                 queue ? std::optional<std::string_view>(*queue) : std::nullopt),
                             "PageSize");
      }
      if (sizeName)
        entry.set("size", platform::Dictionary{{"MediaSizeID", sizeID}, {"Message", *sizeName}});
      else
        entry.set("size", platform::Dictionary{{"Err", kPaperSizeUnknown}});

      // Detection and the roll's remaining length.
      const platform::Value& detection = reported["dtct"];
      if (detection.isString()) entry.set("dtct", detection.stringValue());
      if (const platform::Value& length = reported["len"]; length.isString()) {
        platform::Dictionary remaining;
        if (detection.isString()) {
          const std::int64_t detected = reasons::leadingInteger(detection.stringValue());
          const std::int64_t units = reasons::leadingInteger(length.stringValue());
          if (detected <= 1)
            remaining.set("Err", kLengthNoDetection);
          else if (units < 0)
            remaining.set("Err", kLengthNegative);
          else
            remaining.set("Message",
                          mediaMeasureText(static_cast<double>(units) / kLengthUnitsPerMetre, "m"));
        }
        entry.set("len", std::move(remaining));
      }

      // The roll width: the roll's name when the width is a known roll's,
      // else the width in millimetres.
      if (const platform::Value& widthText = reported["wid"]; widthText.isString()) {
        const std::int64_t width = reasons::leadingInteger(widthText.stringValue());
        std::int16_t rollID = 0;
        Text rollName;
        if (QKRollFindWithRollWidth(width, &rollID) == 0)
          rollName = namedText(VQ_CopyLocalizedStringFromPPD(
                                   *framework, modelID, "KLVQRollPaperWidth", rollID, ppd.get()),
                               "KLVQRollPaperWidth");
        if (rollName)
          entry.set("wid", *rollName);
        else if (width > 0)
          entry.set("wid",
                    mediaMeasureText(static_cast<double>(width) / kWidthUnitsPerMillimetre, "mm"));
      }
      result.emplace_back(std::move(entry));
    }
  }
  return result;
}

platform::Value VQPrinterRequestReceiverCF2::zepLocalizedMediaArrayWithMediaParamArray(
    const platform::Array& media) {
  return servicekit::zepLocalizedMediaArrayWithMediaParamArray(zep_modelID(), printerID(), media);
}

platform::Value VQPrinterRequestReceiverCF2::supportMediaArrayWithLanguage(const Text& language) {
  return servicekit::supportMediaArrayWithLanguage(zep_modelID(), printerID(), language);
}

platform::Value VQPrinterRequestReceiverCF2::supportHeadAlignmentMediaArrayWithLanguage(
    const Text& language) {
  return servicekit::supportHeadAlignmentMediaArrayWithLanguage(zep_modelID(), printerID(),
                                                                language);
}

}  // namespace servicekit
