// What the printer-settings tests share: model lists of their own in a
// scratch bundle, the printer information of a model, a small PPD.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "caretaker/VQPrinterInformation.h"
#include "platform/core/value.h"

namespace printersettingstest {

// The printer information of a model number whose list is the main
// bundle's; the queue name, device URI and PPD path as given.
std::shared_ptr<caretaker::VQPrinterInformation> printerOfModel(
    std::int64_t modelNumber, const std::string& queue = "q611",
    const std::string& deviceURI = "usb://Kelvo/S1000?serial=1", const std::string& ppdPath = {});

// A PPD with the given lines after a minimal header, in folder.
std::filesystem::path writePPD(const std::filesystem::path& folder, const std::string& lines);

// The custom settings section of a model list: AC pop-up layout or not,
// the auto-power-off default, the supported functions and extra function
// entries.
platform::Dictionary customSettingList(bool acLayout, int autoPowerOffDefault,
                                       const platform::Array& supported,
                                       platform::Dictionary extraFunctions = {});

}  // namespace printersettingstest

namespace platform {
// Values in test messages as property list text.
void PrintTo(const Dictionary& dictionary, std::ostream* out);
void PrintTo(const Value& value, std::ostream* out);
}  // namespace platform
