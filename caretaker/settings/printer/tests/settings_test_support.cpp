/*
 * Builds the input that the printer-settings tests feed to the panels: a printer information
 * object, a small PPD on disk and a nested dictionary shaped like a model list. The builders share
 * no state and need no order, except that a test with stored settings writes the PPD first and
 * hands its path to the printer. The print functions stand in the namespace of the types they
 * print, where googletest finds them by argument-dependent lookup.
 */
#include "settings_test_support.h"

#include <fstream>

#include "caretaker/VQUtilityPrinterModel.h"
#include "test_bundle.h"

namespace printersettingstest {

std::shared_ptr<caretaker::VQPrinterInformation> printerOfModel(std::int64_t modelNumber,
                                                                const std::string& queue,
                                                                const std::string& deviceURI,
                                                                const std::string& ppdPath) {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = modelNumber;
  record.zep_queName = queue;
  record.zep_printerURI = deviceURI;
  // An empty path leaves the field as the record was constructed, instead of storing an empty
  // string.
  if (!ppdPath.empty()) record.zep_ppdFilePath = ppdPath;
  return std::make_shared<caretaker::VQPrinterInformation>(record);
}

std::filesystem::path writePPD(const std::filesystem::path& folder, const std::string& lines) {
  const auto path = folder / "queue.ppd";
  // The folder must exist. The name is fixed, so a second call for the same folder replaces the
  // first PPD; the text is flushed when the stream closes on return.
  std::ofstream out(path);
  out << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageVersion: English\n"
         "*LanguageEncoding: ISOLatin1\n*Manufacturer: \"Kelvo\"\n*ModelName: \"KLV-S1000 Pro\"\n"
      << lines;
  return path;
}

platform::Dictionary customSettingList(bool acLayout, int autoPowerOffDefault,
                                       const platform::Array& supported,
                                       platform::Dictionary extraFunctions) {
  using platform::Array;
  using platform::Dictionary;
  // The AC list starts with an extra 0, which shifts the indexes: 60 minutes is index 3 there but
  // index 2 in the other layout.
  Dictionary autoPowerOff{{"Popup", acLayout ? Array{0, 15, 30, 60, 120} : Array{15, 30, 60, 120}}};
  if (!acLayout) autoPowerOff.set("Default", autoPowerOffDefault);
  const auto offers = [&](std::string_view function) {
    for (const platform::Value& entry : supported)
      if (entry.stringValue() == function) return true;
    return false;
  };
  // The model list offers what it has entries for.
  Dictionary autoPower{{"autoPowerOff", acLayout},
                       // AC layout: the pop-up index of auto power off;
                       // check boxes: the minutes pop-up's index.
                       {"Default", acLayout ? autoPowerOffDefault : 3}};
  if (offers("ZEPUtilitySetAutoPowerOff")) autoPower.set("ZEPUtilitySetAutoPowerOff", autoPowerOff);
  if (offers("ZEPUtilitySetAutoPowerOn"))
    autoPower.set("ZEPUtilitySetAutoPowerOn", Dictionary{{"Default", 1}});
  Dictionary section{{"ZEPUtilitySupportFunction", supported}, {"ZEPUtilitySetAutoPower", autoPower}};
  // The battery entry sits beside the auto-power dictionary in the section, not inside it like the
  // other two.
  if (offers("ZEPUtilitySetAutoPowerOffBattery"))
    section.set("ZEPUtilitySetAutoPowerOffBattery",
                Dictionary{{"Default", 1}, {"Popup", Array{15, 30, 60}}});
  for (auto& [key, value] : extraFunctions) section.set(key, value);
  return Dictionary{{"ID", 611}, {"CustomSetting", section}};
}

}  // namespace printersettingstest

namespace platform {
void PrintTo(const Dictionary& dictionary, std::ostream* out) {
  *out << caretakertest::plistText(Value(dictionary));
}
void PrintTo(const Value& value, std::ostream* out) { *out << caretakertest::plistText(value); }
}  // namespace platform
