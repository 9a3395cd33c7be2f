// What the test-print tests share: a maintenance object that records each
// request and answers as the test sets it, the panel's lists built in the
// test (texts are their string-table keys, which the installed table does
// not translate), a main window, and a tiny TIFF writer for pictures of a
// chosen size.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/WindowLinks.h"
#include "caretaker/testprint/TestPrintMaintenance.h"
#include "platform/core/value.h"
#include "platform/ui/window.h"

namespace testprinttest {

class RecordingMaintenance : public caretaker::testprint::TestPrintMaintenance {
 public:
  // Each request as "name arg arg ..." ("-" for none).
  std::vector<std::string> requests;
  // Answers.
  bool printerDone = true;
  bool idValid = true;
  Text action;
  platform::Value params;
  // The history entry before the latest one.
  Text previousAction;
  platform::Value previousParams;
  platform::Value media;
  platform::Value settings;
  Text cartridge;
  bool totalAvailable = false;
  std::uint64_t total = 0;
  bool regiSupported = false;
  platform::Value regi;
  bool feederAvailable = false;

  void setJobTitle(const Text& title) override { log("title", {title}); }
  bool nozzleCheck(const Text& feeder, const Text& cartridgeType) override {
    log("nozzleCheck", {feeder, cartridgeType});
    return true;
  }
  bool nozzleCheckWithInputBin(const platform::Value& bin, const platform::Value& id) override {
    log("nozzleCheckWithInputBin", {valueText(bin), valueText(id)});
    return true;
  }
  bool feedAdjustmentWithInputBin(const platform::Value& bin, const platform::Value& id) override {
    log("feedAdjustmentWithInputBin", {valueText(bin), valueText(id)});
    return true;
  }
  bool agitation() override {
    log("agitation", {});
    return true;
  }
  void updatePrinterStatusWithRequests(std::int32_t requestSet) override {
    log("status", {std::to_string(requestSet)});
  }
  bool headAlignment(const Text& type, std::int32_t page, const Text& feeder, const Text& cart,
                     const Text& option, bool toPPD) override {
    log("headAlignment", {type, std::to_string(page), feeder, cart, option, toPPD ? "1" : "0"});
    return true;
  }
  bool setHeadAlignment(const platform::Value& values, std::int32_t page,
                        const Text& cart) override {
    log("setHeadAlignment", {valueText(values), std::to_string(page), cart});
    return true;
  }
  bool headAlignmentCheck(const Text& feeder) override {
    log("headAlignmentCheck", {feeder});
    return true;
  }
  bool pthPattern(const Text& feeder, bool toPPD) override {
    log("pthPattern", {feeder, toPPD ? "1" : "0"});
    return true;
  }
  platform::Value mediaParametersArray() override { return media; }
  platform::Value maintenanceSettings() override { return settings; }
  Text cartridgeType() override { return cartridge; }
  bool isTotalPrintNumberAvailable() override { return totalAvailable; }
  std::uint64_t totalPrintNumber() override { return total; }
  bool isPrinterDone() override { return printerDone; }
  bool isPrinterIDValid() override { return idValid; }
  bool isRegiRequestSupported() override { return regiSupported; }
  platform::Value regiRequest() override { return regi; }
  bool isFeederAvailable(const Text&, const Text&) override { return feederAvailable; }
  Text printerHistoryActionAtIndex(std::size_t index) override {
    return index == 0 ? action : index == 1 ? previousAction : std::nullopt;
  }
  platform::Value printerHistoryParamAtIndex(std::size_t index) override {
    return index == 0 ? params : index == 1 ? previousParams : platform::Value();
  }

  // The requests other than job titles.
  std::vector<std::string> sent() const;

 private:
  static Text valueText(const platform::Value& value);
  void log(const char* name, std::vector<Text> args);
};

// A localisation entry whose text is the string-table key itself.
platform::Dictionary entry(const std::string& key);
// An entry whose key is a dictionary of keys (a text dictionary).
platform::Dictionary dictionaryEntry(const platform::Dictionary& keys);

// The model list with the given TestPrint section.
std::shared_ptr<caretaker::VQPrinterInformation> printerInformation(
    const platform::Dictionary& testPrint, bool simplex, bool commandFilter,
    std::int64_t featureLevel = 20143, bool remote = false,
    std::optional<std::string> ppdPath = std::nullopt,
    std::optional<std::string> deviceURI = std::nullopt);
// The TestPrint texts every flow asks for.
std::shared_ptr<caretaker::VQUtilityLocalizeTestPrint> testPrintTexts();
std::shared_ptr<caretaker::VQUtilityTestPrintInformation> testPrintLayout();

// A grey uncompressed TIFF of the given size, as bytes.
std::string tiffOfSize(int width, int height);

// A director with fixed answers that records what the view reports.
class RecordingDirector : public caretaker::DirectorLink {
 public:
  explicit RecordingDirector(bool remoteInteractive) : remoteInteractive_(remoteInteractive) {}
  void notify(const platform::Notification* event, caretaker::ViewController&) override {
    notified.push_back(event ? std::optional(*event) : std::nullopt);
  }
  std::int32_t modelID() const override { return 611; }
  bool printerIsRemote_10_7() const override { return remoteInteractive_; }
  bool printerIsRemoteInteractive() const override { return remoteInteractive_; }
  std::vector<std::optional<platform::Notification>> notified;

 private:
  bool remoteInteractive_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  std::shared_ptr<platform::ui::Window> mainWindow =
      std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
};

}  // namespace testprinttest
