// What the device-mode tests share: queues of the PPDs the queue setup
// tool writes for the sample models (611, a roll model on the media
// database; 352, a cut-sheet model on the command tables), variants of
// them, a private scheduler whose PDF jobs go to the options-capture
// filter, the caller's print objects made through the C interface, and
// scenarios run in a process of their own (the device-mode controller
// lives as long as its process).
#pragma once

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "optionhub/QKDeviceMode.h"
#include "suitetest/options_capture.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/scoped_environment.h"

namespace optionhubtest {

struct ItemCase;

inline constexpr const char* kRollModel = "KLV-S1000 Pro";  // model 611
inline constexpr const char* kCutSheetModel = "KLV-L6200";  // model 352

using Options = std::map<std::string, std::string>;

// The PPD the queue setup tool writes for a model name (Queuesetup -ppdgen),
// made once by the build and read once per test program.
const std::string& toolPPD(const std::string& modelName);

// The value a PPD gives an option by default ("*Default<key>: <choice>"),
// as a print option's number text: Boolean choices are 2 (True) and 1
// (False); nullopt when the PPD has none.
std::optional<std::string> ppdDefault(const std::string& ppd, const std::string& key);

// The display text a PPD gives a choice ("*<key> <choice>/<text>:"); "" when
// it has none.
std::string ppdChoiceText(const std::string& ppd, const std::string& key,
                          const std::string& choice);

// The PPD with a borderless A4 ("A4.FullBleed": the whole sheet printable)
// among its page sizes, as the tool writes one for a printer whose default
// media allows borderless printing.
std::string withBorderlessA4(const std::string& ppd);

// Model 352's PPD on changed command tables (written into tablesFolder) that
// offer the paper-gap source, supply 60: the tables add it to every list of
// paper sources (a sheet source like the rear tray, on a bin of its own) and
// the PPD lists it after the disc tray. The PPD's paper gap choices are 0
// and 1; with paperGapOneAllowed false the tables allow only 0.
suitetest::PPDVariant paperGapSource352(const std::filesystem::path& tablesFolder,
                                        bool paperGapOneAllowed = true);

// Model 352's command tables (written into tablesFolder) with more media,
// each allowed by the unconditional rule of the medium (table item 1, after
// 32) and on the rear tray: the rest of the PPD line that names them (for
// PPDVariant::lines["KLVQNameTblPath"]).
std::string tablesWithMoreMedia(const std::filesystem::path& tablesFolder,
                                const std::vector<int>& media);

// The job's print objects, made through the C interface for a queue: a
// session whose current printer is the queue, a page format of its default
// paper and empty print settings. Released when the object goes.
class Job {
 public:
  explicit Job(const std::string& queue);
  ~Job();
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  PMPrintSession session = nullptr;
  PMPageFormat pageFormat = nullptr;
  PMPrintSettings settings = nullptr;

  // The print settings' text under key; nullopt when unset.
  std::optional<std::string> setting(const std::string& key) const;
  void set(const std::string& key, const std::optional<std::string>& value);
  // QKDeviceMode and QKDeviceModeMac on these objects.
  std::int32_t deviceMode(std::uint32_t funcID, std::uint32_t itemID, void* pItem);
  std::int32_t deviceModeMac(std::uint32_t funcID, std::uint32_t itemID, void* pItem);
  // Gets and sets of one 32-bit value.
  std::int32_t get(std::uint32_t itemID, std::int32_t* value);
  std::int32_t set(std::uint32_t itemID, std::int32_t value);
  // The page format's PPD paper name ("" for a custom paper) and size.
  std::string ppdPaperName() const;
  std::pair<double, double> paperSize() const;
};

class DeviceModeTest : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override;

  // Adds (or replaces) a queue of the model's tool PPD, changed by the
  // variant; its PDF jobs go to the options-capture filter.
  void addQueue(const std::string& queue, const std::string& modelName,
                const suitetest::PPDVariant& variant = {},
                const std::string& deviceURI = "file:///dev/null");
  // The text of that queue's PPD as written.
  std::string queuePPD(const std::string& modelName, const suitetest::PPDVariant& variant);
  // Adds (or replaces) a queue with this PPD text.
  void addQueueWithPPD(const std::string& queue, const std::string& ppd,
                       const std::string& deviceURI = "file:///dev/null");
  // Deletes a queue (lpadmin -x).
  void deleteQueue(const std::string& queue);

  // Runs the scenario in a child process and expects it to end without a
  // failure (the child's failures are printed by the child). The child
  // talks to the scheduler over a connection of its own.
  void runInChild(const std::function<void()>& scenario);
  // Runs one row of an item table (item_cases.h) as a new caller would:
  // on a controller made by the row's first call, freed after the row.
  void runItemCase(const ItemCase& row);
  void runItemCalls(Job& job, const ItemCase& row);

  // Submits the job's document with its print objects and answers the
  // options the queue's filter received.
  Options print(Job& job);

  // The engine reads the installed data (strings framework, media data).
  suitetest::ScopedEnvironment installDir_{"KELVO_INSTALL_DIR", std::string(OPTIONHUB_INSTALL_DIR)};
  std::optional<suitetest::OptionsCapture> capture_;
  std::filesystem::path document_;
  int variants_ = 0;
};

}  // namespace optionhubtest
