/*
 * Prepares what a device-mode test needs around the call it examines. PPD text from the build is
 * changed by plain string edits or a variant and written to a file, from which the private
 * scheduler makes a queue. A Job opens that queue through the C interface and passes its objects
 * to the library's exported functions; print submits the same objects and reads back what the
 * capture filter received. SetUp has to come first, since adding queues uses cupsd_ and printing
 * also uses capture_ and document_.
 */
#include "device_mode_queues.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/core/paths.h"
#include "suitetest/command_table_variants.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"

namespace optionhubtest {

namespace fs = std::filesystem;

// The map keeps each text for the program's lifetime, and a std::map never moves its entries, so a
// returned reference stays valid when other models are read later.
const std::string& toolPPD(const std::string& modelName) {
  static std::map<std::string, std::string> made;
  auto found = made.find(modelName);
  if (found != made.end()) return found->second;
  // The build wrote it (see the tests' CMakeLists.txt), named after the
  // model with its spaces as underscores.
  std::string fileName = modelName;
  std::replace(fileName.begin(), fileName.end(), ' ', '_');
  const fs::path path = fs::path(OPTIONHUB_TOOL_PPDS) / (fileName + ".ppd");
  EXPECT_TRUE(fs::exists(path)) << "no PPD of the queue setup tool for " << modelName;
  return made.emplace(modelName, suitetest::readTextFile(path)).first->second;
}

std::optional<std::string> ppdDefault(const std::string& ppd, const std::string& key) {
  // A plain search: <regex> made this small support library compile for
  // over ten processor seconds.
  const std::string start = "*Default" + key + ":";
  // The colon keeps a key from matching a longer one that begins with it.
  // "*DefaultKLVQDitherPattern: 2595" gives "2595"; a line with nothing after its colon gives "",
  // which is not the same as nullopt.
  const auto at = ppd.find(start);
  if (at == std::string::npos) return std::nullopt;
  const auto from = ppd.find_first_not_of(' ', at + start.size());
  const std::string choice =
      from == std::string::npos ? "" : ppd.substr(from, ppd.find_first_of("\r\n", from) - from);
  if (choice == "True") return "2";
  if (choice == "False") return "1";
  return choice;
}

std::string ppdChoiceText(const std::string& ppd, const std::string& key,
                          const std::string& choice) {
  // The leading newline ties the match to the start of a line, and the closing slash keeps choice
  // 2 from matching choice 25.
  const std::string start = "\n*" + key + " " + choice + "/";
  const auto at = ppd.find(start);
  if (at == std::string::npos) return "";
  const auto from = at + start.size();
  return ppd.substr(from, ppd.find(':', from) - from);
}

std::string withBorderlessA4(const std::string& ppd) {
  std::string text = ppd;
  const std::string a4 = "*PageSize A4/";
  const auto at = text.find(a4);
  EXPECT_NE(at, std::string::npos) << "the PPD has no A4";
  const auto end = text.find('\n', at) + 1;
  text.insert(end,
              "*PageSize A4.FullBleed/A4 (Borderless): \"<</PageSize[595.28 841.89]/ImagingBBox "
              "null>>setpagedevice\"\n");
  // The printable box equals the paper's dimension, so no margin is left. These lines are appended
  // as they are, which relies on the PPD text ending with a newline.
  text +=
      "*ImageableArea A4.FullBleed/A4 (Borderless): \"0 0 595.28 841.89\"\n"
      "*PaperDimension A4.FullBleed/A4 (Borderless): \"595.28 841.89\"\n";
  return text;
}

Job::Job(const std::string& queue) {
  // The printer is set before the page format is made, because the default paper is that of the
  // session's current printer.
  EXPECT_EQ(PMCreateSession(&session), kPMNoError);
  EXPECT_EQ(PMSessionSetCurrentPrinter(session, queue.c_str()), kPMNoError) << queue;
  EXPECT_EQ(PMSessionCreateDefaultPageFormat(session, &pageFormat), kPMNoError) << queue;
  EXPECT_EQ(PMCreatePrintSettings(&settings), kPMNoError);
}

// Releases what the members hold at the end, which may differ from what the constructor made:
// deviceMode hands pageFormat and settings to the library by address.
Job::~Job() {
  PMRelease(settings);
  PMRelease(pageFormat);
  PMRelease(session);
}

std::optional<std::string> Job::setting(const std::string& key) const {
  std::size_t length = 0;
  // The first call passes no buffer and only learns the text's length. Only kPMKeyNotFound becomes
  // nullopt, so an empty text stays distinct from an absent key.
  if (PMPrintSettingsCopyValueText(settings, key.c_str(), nullptr, 0, &length) == kPMKeyNotFound) {
    return std::nullopt;
  }
  std::vector<char> buffer(length + 1);
  EXPECT_EQ(
      PMPrintSettingsCopyValueText(settings, key.c_str(), buffer.data(), buffer.size(), nullptr),
      kPMNoError);
  return std::string(buffer.data());
}

void Job::set(const std::string& key, const std::optional<std::string>& value) {
  EXPECT_EQ(PMPrintSettingsSetValueText(settings, key.c_str(), value ? value->c_str() : nullptr),
            kPMNoError);
}

std::int32_t Job::deviceMode(std::uint32_t funcID, std::uint32_t itemID, void* pItem) {
  return QKDeviceMode(session, &pageFormat, &settings, funcID, itemID, pItem);
}

std::int32_t Job::deviceModeMac(std::uint32_t funcID, std::uint32_t itemID, void* pItem) {
  return QKDeviceModeMac(session, &pageFormat, &settings, funcID, itemID, pItem);
}

std::int32_t Job::get(std::uint32_t itemID, std::int32_t* value) {
  return deviceMode(QDM_FUNC_GETITEM, itemID, value);
}

std::int32_t Job::set(std::uint32_t itemID, std::int32_t value) {
  return deviceMode(QDM_FUNC_SETITEM, itemID, &value);
}

std::string Job::ppdPaperName() const {
  char name[128] = "";
  if (PMPageFormatCopyPPDPaperName(pageFormat, name, sizeof name, nullptr) != kPMNoError) return "";
  return name;
}

std::pair<double, double> Job::paperSize() const {
  double width = 0, height = 0;
  EXPECT_EQ(PMPageFormatGetPaperSize(pageFormat, &width, &height), kPMNoError);
  return {width, height};
}

suitetest::PPDVariant paperGapSource352(const fs::path& tablesFolder, bool paperGapOneAllowed) {
  suitetest::TableChanges tables;
  tables.extraSupplies = {60};
  tables.edit = [paperGapOneAllowed](platform::Value& table) {
    platform::Dictionary& supplies = *table.asDictionary()->find("Supplies")->asDictionary();
    platform::Value paperGap = supplies.get("27");
    paperGap.asDictionary()->set("Bin", platform::Value(4));
    supplies.set("60", std::move(paperGap));
    if (paperGapOneAllowed) return;
    // Table item 39 is the paper gap command.
    for (platform::Value& item : *table.asDictionary()->find("Items")->asArray()) {
      if (item["Item"].intValue() != 39) continue;
      for (platform::Value& rule : *item.asDictionary()->find("Rules")->asArray())
        rule.asDictionary()->set("Values", platform::Value(platform::Array{platform::Value(0)}));
    }
  };
  suitetest::PPDVariant variant;
  variant.lines["KLVQNameTblPath"] = suitetest::writeTables(tablesFolder, tables);
  // The value contains a newline, so the one replaced line becomes two in the PPD: the disc tray's
  // (26) and, right after it, the paper gap's (60).
  variant.lines["KLVQMediaSupply 26/Disc Tray"] = ": \"\"\n*KLVQMediaSupply 60/Paper Gap: \"\"";
  return variant;
}

std::string tablesWithMoreMedia(const fs::path& tablesFolder, const std::vector<int>& media) {
  suitetest::TableChanges tables;
  tables.extraMedia = media;
  tables.edit = [&media](platform::Value& table) {
    platform::Value& rearTray = *table.asDictionary()->find("Supplies")->asDictionary()->find("27");
    for (int medium : media) {
      rearTray.asDictionary()->find("Media")->asArray()->emplace_back(medium);
    }
  };
  return suitetest::writeTables(tablesFolder, tables);
}

void DeviceModeTest::SetUp() {
  PrivateCupsdTest::SetUp();
  // A fatal failure in the base SetUp ends only that function; without this check the next line
  // would use a scheduler that may not exist.
  if (HasFatalFailure()) return;
  auto capture = suitetest::OptionsCapture::install(*cupsd_);
  ASSERT_TRUE(capture.ok()) << capture.message();
  capture_.emplace(std::move(capture).value());
  document_ = cupsd_->root() / "document.pdf";
  suitetest::writeTextFile(document_, "%PDF-1.4\n%%EOF\n");
}

std::string DeviceModeTest::queuePPD(const std::string& modelName,
                                     const suitetest::PPDVariant& variant) {
  suitetest::PPDVariant changed = variant;
  // PDF jobs go to the capture filter; the tool's filters are not installed.
  changed.lines.emplace("cupsFilter", std::nullopt);
  // emplace leaves an existing entry alone, so a filter line that the variant sets itself is kept
  // at this step.
  changed.lines.emplace("cupsFilter2", std::nullopt);
  return suitetest::applyPPDVariant(toolPPD(modelName), suitetest::optionsCaptureVariant(changed));
}

void DeviceModeTest::addQueue(const std::string& queue, const std::string& modelName,
                              const suitetest::PPDVariant& variant, const std::string& deviceURI) {
  addQueueWithPPD(queue, queuePPD(modelName, variant), deviceURI);
}

void DeviceModeTest::addQueueWithPPD(const std::string& queue, const std::string& ppd,
                                     const std::string& deviceURI) {
  // The counter gives each PPD a file of its own (variant-0.ppd, then variant-1.ppd), so replacing
  // a queue does not overwrite the file of an earlier one.
  const fs::path path = cupsd_->root() / ("variant-" + std::to_string(variants_++) + ".ppd");
  suitetest::writeTextFile(path, ppd);
  auto added = cupsd_->addQueue(queue, path, deviceURI);
  ASSERT_TRUE(added.ok()) << added.message();
}

void DeviceModeTest::deleteQueue(const std::string& queue) {
  const auto deleted = suitetest::runProcess({"lpadmin", "-x", queue});
  ASSERT_EQ(deleted.exitStatus, 0) << deleted.err;
}

void DeviceModeTest::runInChild(const std::function<void()>& scenario) {
  // Text still buffered at the fork would exist in both processes and be printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A connection of the child's own: the parent's stays untouched.
    cupsSetServer(cupsd_->socketPath().c_str());
    // A failed ASSERT returns only from the scenario, so the failure reaches the parent as exit
    // status 1. Variables the scenario changes stay changed in the child alone. _exit runs no
    // destructors, which keeps the child from tearing down the parent's fixture, but it flushes
    // nothing either, hence the flushes before it.
    scenario();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the scenario's process failed (its failures are printed above); wait status " << status;
}

Options DeviceModeTest::print(Job& job) {
  int32_t jobID = 0;
  EXPECT_EQ(PMSessionSubmitDocument(job.session, job.settings, job.pageFormat, document_.c_str(),
                                    "application/pdf", &jobID),
            kPMNoError);
  if (jobID == 0) return {};
  // The options are read only after the job has completed, because the filter has run by then.
  auto state = cupsd_->waitForJobState(jobID, {IPP_JSTATE_COMPLETED});
  EXPECT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();
  return capture_->options();
}

}  // namespace optionhubtest
