// Printer model records of real queues under a private scheduler, against
// the simulated model 611 (sim_queues.h).
#include <gtest/gtest.h>

#include <algorithm>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPPDManager.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/windows/printer_select_rules.h"
#include "platform/printing/printers.h"
#include "printercore/manual_urls.h"
#include "servicekit_test/maintenance_chain.h"
#include "sim_queues.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {

using caretaker::printerModelWithQueName;
using caretaker::VQUtilityPrinterModel;

using caretakertest::kDriver611;
using caretakertest::kQueueMode611;
using caretakertest::kRaw352;

class QueueRecords : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new suitetest::TempRoot("caretaker-queues");
    chain_ = new suitetest::SimPrinterQueue();
    ASSERT_NO_FATAL_FAILURE(
        caretakertest::startSchedulerWithQueues(*chain_, CARETAKER_SIM_SCENARIO_611, root_->path()));
  }
  static void TearDownTestSuite() {
    delete chain_;
    delete root_;
  }
  void SetUp() override { caretakertest::useInstalledBundle(); }

  static suitetest::TempRoot* root_;
  static suitetest::SimPrinterQueue* chain_;
};
suitetest::TempRoot* QueueRecords::root_ = nullptr;
suitetest::SimPrinterQueue* QueueRecords::chain_ = nullptr;

TEST_F(QueueRecords, AQueueModeQueueOverUsbIsSupportedNotSimplexWithMediaUpdates) {
  const auto lookup = printerModelWithQueName(kQueueMode611);
  ASSERT_TRUE(lookup.model.has_value()) << lookup.reason << "\n" << chain_->diagnostics();
  const VQUtilityPrinterModel& model = *lookup.model;
  EXPECT_EQ(model.zep_queName, kQueueMode611);
  EXPECT_EQ(model.zep_modelName, "KLV-S1000 Pro");
  EXPECT_EQ(model.zep_modelNumber, 611);
  EXPECT_EQ(model.zep_interfaceName, "usb");
  EXPECT_EQ(model.zep_controlType, "PrinterControlTypeCommandFilter");
  EXPECT_TRUE(model.zep_ppdFilePath.has_value());
  EXPECT_FALSE(model.zep_isRemote);
  EXPECT_FALSE(model.zep_isSimplex);
  EXPECT_TRUE(model.zep_isMediaUpdateAvailable);
  EXPECT_TRUE(VQUtilityPrinterModel::printerIsInteractiveWithModelID(
      model.zep_modelNumber, model.zep_printerURI, model.zep_ppdFilePath));
  // The queue's PPD has no CD-R value: 1 from system 10.7 on.
  EXPECT_EQ(caretaker::zepCDRInfoWithPrinterModel(model), 1);
  EXPECT_EQ(caretaker::zepCDRInfoWithPrinterModel(std::nullopt), 0);

  const caretaker::VQPrinterInformation information(model);
  EXPECT_EQ(information.modelID(), 611);
  EXPECT_TRUE(information.isSupportFunction("SilentMode"));
}

TEST_F(QueueRecords, ASocketQueueToTheRawPortIsSimplex) {
  const auto lookup = printerModelWithQueName(kRaw352);
  ASSERT_TRUE(lookup.model.has_value()) << lookup.reason;
  const VQUtilityPrinterModel& model = *lookup.model;
  EXPECT_EQ(model.zep_modelNumber, 352);
  EXPECT_EQ(model.zep_interfaceName, "socket");
  EXPECT_TRUE(model.zep_isSimplex);
  EXPECT_FALSE(model.zep_isMediaUpdateAvailable);
  EXPECT_FALSE(VQUtilityPrinterModel::printerIsInteractiveWithModelID(
      model.zep_modelNumber, model.zep_printerURI, model.zep_ppdFilePath));
  {
    // A CD-R value of -1 reads as 1 from the PPD (10.7 on); before 10.7 the
    // model's stored value is asked, and none gives 1.
    suitetest::ScopedEnvironment version("KELVO_OS_VERSION", "10.7.0");
    EXPECT_EQ(caretaker::zepCDRInfoWithPrinterModel(model), 1);
  }
  {
    suitetest::ScopedEnvironment version("KELVO_OS_VERSION", "10.6.8");
    EXPECT_EQ(caretaker::zepCDRInfoWithPrinterModel(model), 1);
  }
}

// "lpadmin -m kelvo-queuesetup:///611" stores a PPD whose KLVQDeviceURI is
// empty: the record takes the scheduler's device URI, and the connection
// rules judge that one (usb: not simplex, media updates).
TEST_F(QueueRecords, AQueueMadeByTheDriverTakesItsDeviceURIFromTheScheduler) {
  const auto lookup = printerModelWithQueName(kDriver611);
  ASSERT_TRUE(lookup.model.has_value()) << lookup.reason << "\n" << chain_->diagnostics();
  const VQUtilityPrinterModel& model = *lookup.model;
  ASSERT_TRUE(model.zep_ppdFilePath.has_value());
  EXPECT_EQ(caretaker::VQUtilityPPDManager::stringValueWithPPDKey("KLVQDeviceURI",
                                                                  *model.zep_ppdFilePath),
            "");
  EXPECT_EQ(model.zep_printerURI, chain_->printer().deviceURI("usb"));
  EXPECT_EQ(model.zep_interfaceName, "usb");
  EXPECT_EQ(model.zep_modelNumber, 611);
  EXPECT_FALSE(model.zep_isSimplex);
  EXPECT_TRUE(model.zep_isMediaUpdateAvailable);
  EXPECT_FALSE(printerModelWithQueName("no-such-queue").model.has_value());
}

// A URI in the PPD still wins over the scheduler's: here the PPD names the
// printer over usb while the scheduler reaches it over socket.
TEST_F(QueueRecords, ADeviceURIInThePPDWinsOverTheSchedulers) {
  constexpr const char* kQueue = "ppdnames611";
  const std::string usb = chain_->printer().deviceURI("usb");
  const auto ppd = root_->path() / "ppdnames611.ppd";
  suitetest::writeTextFile(
      ppd, suitetest::applyPPDVariant(
               suitetest::readTextFile(chain_->cupsd().storedPpdPath(kQueueMode611)),
               {{{"KLVQDeviceURI", ": \"" + usb + "\""}}}));
  ASSERT_NO_FATAL_FAILURE(chain_->addPrinterQueue(kQueue, ppd, "socket"));
  const auto lookup = printerModelWithQueName(kQueue);
  ASSERT_TRUE(lookup.model.has_value()) << lookup.reason;
  EXPECT_EQ(lookup.model->zep_printerURI, usb);
  EXPECT_EQ(lookup.model->zep_interfaceName, "usb");
}

// The printer list's queue check compares the URI the record was built
// from with the one found the same way now: a driver queue passes while its
// connection stays, and fails once the scheduler's URI has changed.
TEST_F(QueueRecords, TheQueueCheckOfADriverQueueFollowsTheSchedulersDeviceURI) {
  constexpr const char* kQueue = "recheck611";
  ASSERT_NO_FATAL_FAILURE(chain_->addDriverQueue(kQueue, 611));
  const auto lookup = printerModelWithQueName(kQueue);
  ASSERT_TRUE(lookup.model.has_value()) << lookup.reason;
  auto printers = platform::copyPrinterList();
  ASSERT_TRUE(printers.ok()) << printers.message();
  EXPECT_TRUE(caretaker::checkPrinterQueWithPrinterModel(*lookup.model, *printers));

  const auto moved = suitetest::runProcess(
      {"lpadmin", "-p", kQueue, "-v", chain_->printer().deviceURI("socket")});
  ASSERT_EQ(moved.exitStatus, 0) << moved.err;
  printers = platform::copyPrinterList();
  ASSERT_TRUE(printers.ok()) << printers.message();
  EXPECT_FALSE(caretaker::checkPrinterQueWithPrinterModel(*lookup.model, *printers));
}

// Every help anchor of the installed lists is a topic the manual addresses
// know, for the model's own queue PPD (the older topics for model 352).
TEST_F(QueueRecords, EveryHelpAnchorIsAKnownManualTopic) {
  const std::pair<std::int64_t, const char*> models[] = {
      {611, kQueueMode611}, {650, kQueueMode611}, {462, kQueueMode611}, {352, kRaw352}};
  for (const auto& [number, queue] : models) {
    VQUtilityPrinterModel record;
    record.zep_modelNumber = number;
    const caretaker::VQPrinterInformation information(record);
    ASSERT_TRUE(information.information().has_value()) << number;
    const auto* help = information.information()->get("ZEPUtilityHelp").asDictionary();
    ASSERT_NE(help, nullptr) << number;
    for (const auto& [key, anchor] : *help) {
      if (key == "BundleName") continue;
      ASSERT_TRUE(anchor.isString()) << number << " " << key;
      EXPECT_TRUE(ZEPUtilsCreateWebManualURLString(static_cast<std::int16_t>(number),
                                                   *anchor.asString(), queue, "en")
                      .has_value())
          << number << " " << key << " " << *anchor.asString();
    }
  }
}

// caretaker-info on the three queues, with the application bundle where an
// installed suite keeps it.
TEST_F(QueueRecords, TheInfoToolPrintsRecordsPanelsAndTextsOrWhyThereIsNone) {
  const auto install = root_->makeDirectory("install-for-tool/QKPrinter/Utilities");
  std::error_code error;
  std::filesystem::create_directory_symlink(CARETAKER_BUNDLE_DIR, install / "Caretaker.app", error);
  suitetest::ProcessOptions options;
  for (const auto& [name, value] : chain_->childEnvironment()) options.environment[name] = value;
  options.environment["KELVO_INSTALL_DIR"] = (root_->path() / "install-for-tool").string();
  auto run = [&options](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), CARETAKER_INFO);
    return suitetest::runProcess(arguments, options);
  };

  const auto queueMode = run({kQueueMode611, "--lang", "de", "--panel", "Cleaning"});
  EXPECT_EQ(queueMode.exitStatus, 0) << queueMode.err;
  for (const char* line : {"model number: 611", "simplex: no", "media updates: yes",
                           "interactive: yes", "CD-R support: 1", "  SilentMode: Leisemodus",
                           "texts of Cleaning:", "  Cleaning / MenuItem: Reinigung"})
    EXPECT_NE(queueMode.out.find(line), std::string::npos) << line << "\n" << queueMode.out;

  const auto raw = run({kRaw352});
  EXPECT_EQ(raw.exitStatus, 0) << raw.err;
  EXPECT_NE(raw.out.find("simplex: yes"), std::string::npos) << raw.out;
  EXPECT_NE(raw.out.find("  InkCartridge: Ink Cartridge"), std::string::npos) << raw.out;

  // The driver's queue: the scheduler's URI, and plain words for the path.
  const auto driver = run({kDriver611});
  EXPECT_EQ(driver.exitStatus, 0) << driver.err;
  for (const std::string& line :
       {"device URI: " + chain_->printer().deviceURI("usb"), std::string("interface: usb"),
        std::string("requests reach the printer: as command jobs through the queue")})
    EXPECT_NE(driver.out.find(line + "\n"), std::string::npos) << line << "\n" << driver.out;
  EXPECT_EQ(driver.out.find("PrinterControlType"), std::string::npos) << driver.out;

  for (const std::vector<std::string>& usage :
       {std::vector<std::string>{}, {kRaw352, "--panel"}, {kRaw352, "--colour"},
        {kRaw352, kQueueMode611}})
    EXPECT_EQ(run(usage).exitStatus, 2);
  const auto help = run({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("usage: caretaker-info QUEUE"), std::string::npos);
}

// A model list cut short (its first 500 bytes): caretaker-info names the
// file that exists but cannot be read, rather than saying there is none.
TEST_F(QueueRecords, AModelListCutShortIsNamedAsUnreadable) {
  const auto install = root_->makeDirectory("damaged-install/QKPrinter/Utilities");
  const auto bundle = install / "Caretaker.app";
  std::filesystem::copy(CARETAKER_BUNDLE_DIR, bundle, std::filesystem::copy_options::recursive);
  const auto list = bundle / "Contents/Resources/611ZEPPrinterInfo.plist";
  suitetest::writeTextFile(list, suitetest::readTextFile(list).substr(0, 500));
  suitetest::ProcessOptions options;
  for (const auto& [name, value] : chain_->childEnvironment()) options.environment[name] = value;
  options.environment["KELVO_INSTALL_DIR"] = (root_->path() / "damaged-install").string();
  const auto info = suitetest::runProcess({CARETAKER_INFO, kQueueMode611}, options);
  EXPECT_EQ(info.exitStatus, 1) << info.out;
  EXPECT_NE(info.err.find("the model list " + list.string() + " cannot be read"),
            std::string::npos)
      << info.err;
  EXPECT_EQ(info.err.find("no model list"), std::string::npos) << info.err;
}

// A queue whose PPD names no model the suite knows: caretaker-info says
// what the PPD names, or which model-name lines it lacks, rather than
// "model 0". Both PPDs are the queue-mode 611 PPD: without its model-name
// lines (the scheduler then calls the queue "Bad PPD File"), and with its
// model renamed to one the model table lacks.
TEST_F(QueueRecords, AQueueOfAnUnknownModelIsNamedByWhatItsPPDSays) {
  const std::string stored = suitetest::readTextFile(chain_->cupsd().storedPpdPath(kQueueMode611));
  const struct {
    const char* queue;
    suitetest::PPDVariant variant;
    const char* reason;
  } cases[] = {
      {"nomodelname",
       {{{"ModelName", std::nullopt},
         {"NickName", std::nullopt},
         {"ShortNickName", std::nullopt},
         {"Product", std::nullopt}}},
       "the queue's PPD names no model: it has neither *NickName nor *ModelName (the "
       "scheduler calls it \"Bad PPD File\")"},
      {"unknownmodel",
       {{{"ModelName", ": \"Kelvo KLV-Q9999\""},
         {"NickName", ": \"Kelvo KLV-Q9999\""},
         {"ShortNickName", ": \"KLV-Q9999\""},
         {"Product", ": \"(Kelvo KLV-Q9999)\""}}},
       "the queue's PPD names the model \"KLV-Q9999\" (make and model \"Kelvo KLV-Q9999\"), "
       "which is not in the suite's model table"},
  };
  suitetest::ProcessOptions options;
  for (const auto& [name, value] : chain_->childEnvironment()) options.environment[name] = value;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.queue);
    const auto ppd = root_->path() / (std::string(c.queue) + ".ppd");
    suitetest::writeTextFile(ppd, suitetest::applyPPDVariant(stored, c.variant));
    ASSERT_NO_FATAL_FAILURE(chain_->addPrinterQueue(c.queue, ppd, "usb"));
    EXPECT_EQ(printerModelWithQueName(c.queue).reason, c.reason);
    const auto info = suitetest::runProcess({CARETAKER_INFO, c.queue}, options);
    EXPECT_EQ(info.exitStatus, 1) << info.out;
    EXPECT_NE(info.err.find(c.reason), std::string::npos) << info.err;
    EXPECT_EQ(info.err.find("model 0"), std::string::npos) << info.err;
  }
}

TEST(PrinterRecord, SchedulerTextsWithControlBytesOrInvalidUtf8GiveNoRecord) {
  caretakertest::useInstalledBundle();
  EXPECT_FALSE(caretaker::printerModelWithSelectedPrinter(std::nullopt).has_value());
  for (const char* makeAndModel : {"Kelvo KLV-S1000\x01 Pro", "Kelvo KLV-S1000 \xff"}) {
    platform::PrinterDescription printer;
    printer.id = "queue";
    printer.makeAndModel = makeAndModel;
    EXPECT_FALSE(caretaker::printerModelWithSelectedPrinter(printer).has_value());
  }
}

}  // namespace
