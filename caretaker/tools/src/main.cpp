// caretaker-info QUEUE [--lang LL] [--panel NAME]: what the printer utility
// knows of a print queue: its printer model record (or why there is none),
// the panels of its model with their menu titles and, with --panel, every
// text of that panel's localisation lists.
//
// Exit status: 0 a record, 1 no record (the reason on standard error),
// 2 wrong usage.
#include <cstdlib>
#include <variant>
#include <iostream>
#include <string>
#include <vector>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityLocalize.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "platform/core/bundle.h"
#include "platform/core/paths.h"
#include "printercore/ppd.h"

namespace {

// Prints what the printer utility knows of one print queue. The arguments become an Options value
// or an exit status; then the language and the application bundle are set up, and only after that
// is the queue looked up. A queue without a record ends with the reason on standard error.
// Otherwise the record, the model's panels and, on request, one panel's texts go to standard
// output, the texts found by walking nested dictionaries down to their entries.
constexpr const char* kApplicationBundle =
    "/Library/Printers/Kelvo/QKPrinter/Utilities/Caretaker.app";

constexpr const char* kUsage =
    "usage: caretaker-info QUEUE [--lang LL] [--panel NAME]\n"
    "\n"
    "Prints what the printer utility knows of the print queue QUEUE: its\n"
    "printer model record (model, connection, how requests reach the printer,\n"
    "simplex, media updates, CD-R support, whether the printer answers status\n"
    "requests) and the panels of its model with their menu titles. The\n"
    "connection is the PPD's KLVQDeviceURI, else the scheduler's device URI.\n"
    "\n"
    "  --lang LL      texts in the language LL (such as en or de)\n"
    "  --panel NAME   also every text of the panel NAME (such as SilentMode)\n"
    "  --help         this text\n"
    "\n"
    "Exit status: 0 the queue has a record, 1 it has none (the reason is\n"
    "printed), 2 wrong usage.\n";

// An empty string means "not given" in each field, which is why parse refuses empty option values.
struct Options {
  std::string queue;
  std::string language;
  std::string panel;
};

// Options, or the exit status to end with.
std::variant<Options, int> parse(int argc, char** argv) {
  Options options;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Arguments are taken from left to right, so help ends the run with 0 only if no wrong
    // argument comes before it.
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--lang" || arg == "--panel") {
      // The bound is tested first, so args[i + 1] is read only when it exists.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        std::cerr << "caretaker-info: " << arg << " needs a value\n" << kUsage;
        return 2;
      }
      (arg == "--lang" ? options.language : options.panel) = args[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "caretaker-info: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else if (options.queue.empty()) {
      options.queue = arg;
    } else {
      std::cerr << "caretaker-info: one queue only\n" << kUsage;
      return 2;
    }
  }
  // Also catches a queue given as "", since an empty argument leaves the field empty.
  if (options.queue.empty()) {
    std::cerr << "caretaker-info: no queue given\n" << kUsage;
    return 2;
  }
  return options;
}

void useApplicationBundle() {
  // A main bundle that is already set is kept. If the installed application cannot be opened
  // either, none is set and the program goes on without one.
  if (platform::Bundle::mainBundle()) return;
  if (auto bundle = platform::Bundle::open(platform::resolvePath(kApplicationBundle)))
    platform::Bundle::setMainBundle(*bundle);
}

const char* yesNo(bool flag) { return flag ? "yes" : "no"; }

// How the maintenance framework will send the queue's requests, in words: a
// queue of the suite's own PPD takes them as command jobs, any other queue
// is driven directly over its connection.
std::string requestPath(const caretaker::VQUtilityPrinterModel& model) {
  if (model.zep_controlType != caretaker::kPrinterControlTypeCommandFilter)
    return "by a control type the utility does not know";
  // The first half guards the dereference: a record without a queue name falls through to direct
  // control.
  if (model.zep_queName && VQUtilsIsCUPSQueue(*model.zep_queName))
    return "as command jobs through the queue";
  return "by direct control over the queue's connection";
}

void printRecord(const caretaker::VQUtilityPrinterModel& model) {
  using caretaker::VQUtilityPrinterModel;
  // Fields without a value print as an empty text, so every label appears for every record.
  // "supported" is a fixed yes because main gets here only with a record, and "interactive" is
  // worked out here from the model number, URI and PPD.
  std::cout << "queue: " << model.zep_queName.value_or("") << "\n"
            << "display name: " << model.zep_printerName.value_or("") << "\n"
            << "model name: " << model.zep_modelName.value_or("") << "\n"
            << "model number: " << model.zep_modelNumber << "\n"
            << "device URI: " << model.zep_printerURI.value_or("") << "\n"
            << "interface: " << model.zep_interfaceName.value_or("") << "\n"
            << "requests reach the printer: " << requestPath(model) << "\n"
            << "PPD: " << model.zep_ppdFilePath.value_or("") << "\n"
            << "remote: " << yesNo(model.zep_isRemote) << "\n"
            << "supported: yes\n"
            << "simplex: " << yesNo(model.zep_isSimplex) << "\n"
            << "media updates: " << yesNo(model.zep_isMediaUpdateAvailable) << "\n"
            << "interactive: "
            << yesNo(VQUtilityPrinterModel::printerIsInteractiveWithModelID(
                   model.zep_modelNumber, model.zep_printerURI, model.zep_ppdFilePath))
            << "\n"
            << "CD-R support: " << caretaker::zepCDRInfoWithPrinterModel(model) << "\n";
}

// Every entry (a node with "LocalizeKey") below node, with its key path and
// its text or texts for the model.
void printEntries(const caretaker::VQUtilityLocalize& texts, const platform::Dictionary& node,
                  std::vector<std::string>& path) {
  // An entry ends the descent: dictionaries inside it are not searched for further entries.
  if (node.contains("LocalizeKey")) {
    std::string name;
    // Joins the keys for display, so the path SilentMode, Title would print as "SilentMode /
    // Title".
    for (const auto& key : path) name += (name.empty() ? "" : " / ") + key;
    // Tries one text, then a list, then a dictionary of names. An empty text or list counts as not
    // found and passes to the next form; if none fits, nothing is printed.
    if (auto text = texts.localizeStringWithKeyArray(path); text && !text->empty()) {
      std::cout << "  " << name << ": " << *text << "\n";
    } else if (auto list = texts.localizeStringArrayWithKeyArray(path); list && !list->empty()) {
      for (std::size_t i = 0; i < list->size(); ++i)
        std::cout << "  " << name << " [" << i << "]: " << (*list)[i] << "\n";
    } else if (auto names = texts.localizeStringDicWithKeyArray(path)) {
      for (const auto& [key, value] : *names)
        std::cout << "  " << name << " {" << key << "}: " << value.stringValue() << "\n";
    }
    return;
  }
  for (const auto& [key, value] : node) {
    // Plain values beside the nested dictionaries hold no entries and are passed over.
    if (!value.isDictionary()) continue;
    // All levels share one path vector, so each push needs its pop, or the next sibling would be
    // looked up under the wrong keys.
    path.push_back(key);
    printEntries(texts, *value.asDictionary(), path);
    path.pop_back();
  }
}

// Texts can come from two places: the panel's entry in the shared list, and a list of the panel's
// own, for SilentMode "ZEPLocalizeSilentModeInfo". Either may be missing; with neither, only the
// heading is printed.
void printPanelTexts(std::int64_t modelID, const std::string& panel) {
  std::cout << "texts of " << panel << ":\n";
  const caretaker::VQUtilityLocalize shared(modelID);
  if (shared.information()) {
    if (const auto* entry = shared.information()->find(panel); entry && entry->isDictionary()) {
      // Lookups in the shared list start at its root, so the path must begin with the panel's
      // name. The panel's own list below starts with an empty path.
      std::vector<std::string> path{panel};
      printEntries(shared, *entry->asDictionary(), path);
    }
  }
  const caretaker::VQUtilityLocalize own(modelID, "ZEPLocalize" + panel + "Info");
  if (own.information()) {
    std::vector<std::string> path;
    printEntries(own, *own.information(), path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = parse(argc, argv);
  // get_if gives null when parse returned Options, so only a status, including the 0 of help, ends
  // the program here.
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const Options& options = std::get<Options>(parsed);
  // The texts' language: the platform reads the user's languages from LANGUAGE.
  if (!options.language.empty()) setenv("LANGUAGE", options.language.c_str(), 1);
  // LANGUAGE is set before this, so the bundle and all texts loaded from here on see the chosen
  // language.
  useApplicationBundle();

  const auto lookup = caretaker::printerModelWithQueName(options.queue);
  if (!lookup.model) {
    std::cerr << "caretaker-info: no printer model record for " << options.queue << ": "
              << lookup.reason << "\n";
    // Nothing has gone to standard output by now, so a caller sees either a full record or none.
    return 1;
  }
  printRecord(*lookup.model);

  const caretaker::VQPrinterInformation information(*lookup.model);
  const caretaker::VQUtilityLocalize texts(information.modelID());
  std::cout << "panels:\n";
  // A model without a panel list leaves just the heading. Items that are not strings are skipped,
  // and a panel without a menu title prints with an empty one.
  if (const auto* panels = information.supportPanels())
    for (const auto& panel : *panels)
      if (const auto* name = panel.asString())
        std::cout << "  " << *name << ": " << texts.menuTitle(*name).value_or("") << "\n";
  // The name is not checked against the panels above, and the status stays 0 even if no text is
  // found for it.
  if (!options.panel.empty()) printPanelTexts(information.modelID(), options.panel);
  return 0;
}
