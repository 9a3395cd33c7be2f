// The management-protocol transport with the klmpu2 bundle of the build tree
// against the simulated printer's management link: the print-data channel,
// the device ID in pieces, XML requests, and the printer's faults. Pauses
// run on a manual clock that jumps to each deadline.
#include <gtest/gtest.h>
#include <platform/core/plist.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TQKStatusHandler.h>
#include <printerio/TZEPIOFactory.h>
#include <printerio/TZEPIOKLMPU.h>
#include <stdlib.h>
#include <suite/vendor.h>
#include <suitetest/event_wait.h>
#include <suitetest/sim_printer_test.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

namespace printerio {
namespace {

using namespace std::chrono_literals;

std::string Command(const std::string& operation, const std::string& params = "") {
  const std::string ns = std::string("http://") + SUITE_VENDOR_XML_HOST + "/ns/cmd/2008/07/common/";
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd xmlns:tolm=\"" + ns +
         "\"><tolm:contents><tolm:operation>" + operation +
         "</tolm:operation><tolm:param_set servicetype=\"print\">" + params +
         "</tolm:param_set></tolm:contents></cmd>";
}

class KLMPUAgainstSimulator : public suitetest::SimPrinterTest {
 protected:
  explicit KLMPUAgainstSimulator(std::filesystem::path scenario = PRINTERIO_SIM_SCENARIO)
      : SimPrinterTest(std::move(scenario), PRINTERIO_PLUGIN_INSTALL_DIR) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SimPrinterTest::SetUp());
    ASSERT_TRUE(printer_->mark().ok());
    clock_ = std::make_shared<platform::ManualClock>();
    clock_->setAutoAdvance(true);
    io_ = ZEPIOMake<TZEPIOKLMPU>(platform::Value(printer_->deviceURI("ipp")), clock_);
    ASSERT_EQ(io_->InitializeWithParams(nullptr, nullptr, nullptr, 0), kZEPIONoErr);
  }
  void TearDown() override {
    if (io_) {
      io_->Close(0);
      io_->Terminate();
    }
    SimPrinterTest::TearDown();
  }

  platform::Clock::Duration Elapsed(platform::Clock::TimePoint since) const {
    return clock_->now() - since;
  }

  int EventCount(const std::string& pattern) const {
    const auto events = printer_->events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
      return e.find(pattern) != std::string::npos;
    }));
  }

  // Reads the data channel until the printer's answer arrives. Each read
  // sends a poll and waits in the plug-in, up to 100 ms, for the answer on
  // the link, so the loop blocks on the link; the deadline only bounds a
  // printer that never answers.
  std::string ReadUntilAnswered() {
    const auto deadline = suitetest::deadlineIn(20s);
    while (std::chrono::steady_clock::now() < deadline) {
      std::string buffer(65536, '\0');
      std::uint64_t length = buffer.size();
      if (io_->Read(buffer.data(), &length, nullptr) != kZEPIONoErr) return {};
      if (length > 0) return buffer.substr(0, length);
    }
    return {};
  }

  std::shared_ptr<platform::ManualClock> clock_;
  ZEPIORef<TZEPIOKLMPU> io_;
};

// The model's scenario with the device ID sent in three frames, in a file of
// this process.
std::filesystem::path PiecesScenarioFile() {
  return std::filesystem::temp_directory_path() /
         ("printerio-pieces-" + std::to_string(::getpid()) + ".plist");
}
std::filesystem::path WritePiecesScenario() {
  const auto file = PiecesScenarioFile();
  // A missing file fails the start.
  (void)suitetest::writeScenarioCopy(PRINTERIO_SIM_SCENARIO, file, [](platform::Dictionary& root) {
    root.set("DeviceIDPieces", platform::Value(3));
  });
  return file;
}

class KLMPUWithTheDeviceIDInPieces : public KLMPUAgainstSimulator {
 protected:
  KLMPUWithTheDeviceIDInPieces() : KLMPUAgainstSimulator(WritePiecesScenario()) {}
  ~KLMPUWithTheDeviceIDInPieces() override { std::filesystem::remove(PiecesScenarioFile()); }
};

TEST_F(KLMPUAgainstSimulator, CommandsOnTheDataChannelAndTheirAnswersOnAPoll) {
  ASSERT_EQ(io_->Open(), kZEPIONoErr);
  EXPECT_EQ(io_->AddressText(), printer_->address());
  const std::string start = Command("StartJob", "<tolm:format>00000002</tolm:format>");
  std::uint64_t length = start.size();
  ASSERT_EQ(io_->Write(start.data(), &length, 0), kZEPIONoErr);
  EXPECT_EQ(length, start.size());
  ASSERT_TRUE(printer_->waitFor("ev=resp op=StartJob").ok());

  // Reads poll the channel; the answer arrives once, then nothing.
  const std::string answer = ReadUntilAnswered();
  EXPECT_NE(answer.find("<tolm:operation>StartJob</tolm:operation>"), std::string::npos) << answer;
  EXPECT_NE(answer.find("<tolm:result>OK</tolm:result>"), std::string::npos) << answer;
  std::string buffer(65536, '\0');
  length = buffer.size();
  EXPECT_EQ(io_->Read(buffer.data(), &length, nullptr), kZEPIONoErr);
  EXPECT_EQ(length, 0u);
}

TEST_F(KLMPUAgainstSimulator, AGetStatusRequestCarriesTheQueuedAnswers) {
  ASSERT_EQ(io_->Open(), kZEPIONoErr);
  const std::string start = Command("StartJob", "<tolm:format>00000002</tolm:format>");
  std::uint64_t length = start.size();
  ASSERT_EQ(io_->Write(start.data(), &length, 0), kZEPIONoErr);
  ASSERT_TRUE(printer_->waitFor("ev=resp op=StartJob").ok());

  platform::Value answer;
  ASSERT_EQ(io_->GetAttribute(kZEPIOAttrTolmGetStatusPrint, platform::Value(Command("GetStatus")),
                              &answer),
            kZEPIONoErr);
  ASSERT_TRUE(answer.isString());
  const std::string& text = *answer.asString();
  EXPECT_NE(text.find("<tolm:operation>GetStatus</tolm:operation>"), std::string::npos);
  EXPECT_NE(text.find("STS:"), std::string::npos) << "the status fields";
  EXPECT_NE(text.find("<tolm:operation>StartJob</tolm:operation>"), std::string::npos);
  // Delivered once.
  ASSERT_EQ(io_->GetAttribute(kZEPIOAttrTolmGetStatusPrint, platform::Value(Command("GetStatus")),
                              &answer),
            kZEPIONoErr);
  EXPECT_EQ(answer.asString()->find("StartJob"), std::string::npos);
  // A document with non-ASCII text goes out whole.
  const std::string named = Command("SetJobConfiguration", "<tolm:name>Größe</tolm:name>");
  ASSERT_EQ(io_->GetAttribute(kZEPIOAttrTolmGetCapabilityDevice, platform::Value(named), &answer),
            kZEPIONoErr);
  auto logged = printer_->waitFor("op=SetJobConfiguration");
  ASSERT_TRUE(logged.ok()) << logged.message();
}

TEST_F(KLMPUAgainstSimulator, RequestsWaitForAnAddress) {
  platform::Value value;
  EXPECT_EQ(io_->GetAttribute(kUSBIOMGetDeviceID, &value), kZEPIONotSupported);
  EXPECT_EQ(io_->GetAttribute(kZEPIOAttrTolmGetStatusPrint, platform::Value(Command("GetStatus")),
                              &value),
            kZEPIONotSupported);
}

TEST_F(KLMPUAgainstSimulator, ABusyPrinterIsAskedAgainEveryHalfSecondUpToABound) {
  ASSERT_EQ(io_->Open(), kZEPIONoErr);
  const std::string reset = "\x1b\x40";
  ASSERT_TRUE(printer_->ctl("FAULT nmmp -10 2").ok());
  auto before = clock_->now();
  std::uint64_t length = reset.size();
  EXPECT_EQ(io_->Write(reset.data(), &length, 0), kZEPIONoErr);
  EXPECT_EQ(Elapsed(before), 1s);
  EXPECT_TRUE(printer_->waitFor("ev=reset").ok());

  // A printer that stays busy is given up after the bound.
  io_->Close(0);
  ASSERT_EQ(io_->Open(), kZEPIONoErr);
  ASSERT_TRUE(printer_->ctl("FAULT nmmp -10 1000").ok());
  before = clock_->now();
  EXPECT_EQ(io_->Write(reset.data(), &length, 0), kKLMPUBusy);
  EXPECT_EQ(Elapsed(before), TZEPIOKLMPU::kMaxBusyRetries * TZEPIOKLMPU::kBusyPause);

  // The quit flag ends the retries at once; the next Open clears it.
  io_->Close(0);
  ASSERT_EQ(io_->Open(), kZEPIONoErr);
  EXPECT_EQ(io_->SetAttribute(kZEPIOAttrSetQuitFlag, platform::Value()), kZEPIONoErr);
  before = clock_->now();
  EXPECT_EQ(io_->Write(reset.data(), &length, 0), ECANCELED);
  EXPECT_EQ(Elapsed(before), 0s);
  ASSERT_TRUE(printer_->ctl("FAULT nmmp -10 0").ok());
  io_->Close(0);
  ASSERT_EQ(io_->Open(), kZEPIONoErr);
  EXPECT_EQ(io_->Write(reset.data(), &length, 0), kZEPIONoErr);
}

TEST_F(KLMPUAgainstSimulator, CloseEndsAWriteThatWaitsForABusyPrinter) {
  clock_->setAutoAdvance(false);  // the write's pause lasts until something ends it
  ASSERT_EQ(io_->Open(), kZEPIONoErr);
  ASSERT_TRUE(printer_->ctl("FAULT nmmp -10 1000").ok());
  auto writing = std::async(std::launch::async, [&] {
    const std::string reset = "\x1b\x40";
    std::uint64_t length = reset.size();
    return io_->Write(reset.data(), &length, 0);
  });
  // The write holds the handle once its first hello reaches the printer.
  ASSERT_TRUE(printer_->waitFor("ev=hello line=\"NMMP /kelvo/vq/command2/port2").ok());
  EXPECT_EQ(io_->Close(0), kZEPIONoErr);
  EXPECT_EQ(writing.get(), ECANCELED);
  // The next Open starts without the quit flag.
  ASSERT_TRUE(printer_->ctl("FAULT nmmp -10 0").ok());
  ASSERT_EQ(io_->Open(), kZEPIONoErr);
  const std::string reset = "\x1b\x40";
  std::uint64_t length = reset.size();
  EXPECT_EQ(io_->Write(reset.data(), &length, 0), kZEPIONoErr);
}

TEST_F(KLMPUAgainstSimulator, ADeviceIDRefusedEveryTimeEndsAfterFourAttempts4sApart) {
  ASSERT_EQ(io_->Open(), kZEPIONoErr);
  ASSERT_TRUE(printer_->ctl("FAULT nmmp -7 10").ok());
  const auto before = clock_->now();
  platform::Value id;
  EXPECT_EQ(io_->GetAttribute(kUSBIOMGetDeviceID, &id), kKLMPURetry7);
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(Elapsed(before), 12s);
  // The control line's own event names the count ("times="); each hello
  // answered with the fault adds one without it.
  EXPECT_EQ(EventCount("link=nmmp code=-7") - EventCount("times="), 4)
      << "four hellos answered with the fault";
}

// The status handler on a session over this transport, with a printer that
// answers every exchange with a passing fault: the update thread and the
// status thread sit in the exchanges' retries, 4 s apart. EndUpdate ends
// them at once: the clock never moves here, so it returns only because the
// pauses were cancelled, not waited out.
TEST_F(KLMPUAgainstSimulator, EndUpdateEndsTheExchangesInsteadOfWaitingForTheirRetries) {
  clock_->setAutoAdvance(false);
  ASSERT_TRUE(printer_->ctl("FAULT nmmp -7 1000").ok());
  // A transport of the session's own: the session sets it up.
  auto io = ZEPIOMake<TZEPIOKLMPU>(platform::Value(printer_->deviceURI("ipp")), clock_);
  auto session = ZEPIOMake<TQKPrinterIO>(clock_);
  ASSERT_EQ(session->InitWithParams(611, io.get(), nullptr, nullptr, nullptr, 0, 1, 1, 0),
            kZEPIONoErr);
  ASSERT_EQ(session->OpenBegin2(), kZEPIONoErr);
  ASSERT_TRUE(session->WaitForOpenToFinish(20s));
  std::uint8_t done = 0;
  ASSERT_EQ(session->OpenEnd2(&done), kZEPIONoErr);
  ASSERT_TRUE(session->IsOpen());

  TQKStatusHandler handler;
  handler.SetClock(clock_);
  ASSERT_EQ(handler.Initialize(printer_->deviceURI("ipp"), 611, session.get(), nullptr, nullptr,
                               nullptr),
            0);
  ASSERT_EQ(handler.StartUpdate(), 0);
  // Both threads ask for the device ID: the second fault means both are in
  // an exchange (one of them waits for the other's attribute lock).
  ASSERT_TRUE(printer_->waitFor("ev=fault link=nmmp code=-7").ok());
  auto ending = std::async(std::launch::async, [&] { return handler.EndUpdate(); });
  const bool ended = ending.wait_for(20s) == std::future_status::ready;
  EXPECT_TRUE(ended) << "EndUpdate waits for the exchanges' next attempts";
  if (!ended) {  // lets the exchanges end, so that the test can
    clock_->setAutoAdvance(true);
    clock_->advance(1h);
  }
  EXPECT_EQ(ending.get(), 0);
  EXPECT_EQ(session->Close2(0), kZEPIONoErr);
  EXPECT_EQ(session->Terminate(), kZEPIONoErr);
}

TEST_F(KLMPUWithTheDeviceIDInPieces, ThePiecesAreJoined) {
  ASSERT_EQ(io_->Open(), kZEPIONoErr);
  const auto before = clock_->now();
  platform::Value id;
  ASSERT_EQ(io_->GetAttribute(kUSBIOMGetDeviceID, &id), kZEPIONoErr);
  auto expected = printer_->ctl("DEVICEID");
  ASSERT_TRUE(expected.ok());
  std::string text;
  for (std::size_t i = 3; i + 1 < expected->size(); i += 2)
    text += static_cast<char>(std::stoi(expected->substr(i, 2), nullptr, 16));
  EXPECT_EQ(id, platform::Value(text));
  // Each further piece waits for the next second of the attempt.
  EXPECT_GE(Elapsed(before), 1s);
}

TEST_F(KLMPUAgainstSimulator, TheUtilitysHybridReachesThePrinterByItsLPDURI) {
  platform::Dictionary root{{"Printer URI", "lpd://" + printer_->address() + "/queue"}};
  ZEPIOFactoryParams params{platform::Value(*platform::serializePropertyList(
                                platform::Value(root), platform::PlistFormat::Xml)),
                            nullptr};
  const std::string system = "Tessera", client = "Utility2";
  auto hybrid = TZEPIOFactory().Create(&system, &client, &params);
  ASSERT_EQ(hybrid->InitializeWithParams(nullptr, nullptr, nullptr, 0), kZEPIONoErr);
  std::string type;
  EXPECT_EQ(hybrid->GetConnInfo(&type, nullptr), kZEPIONoErr);
  EXPECT_EQ(type, kZEPIOConnNMMP);
  ASSERT_EQ(hybrid->Open(), kZEPIONoErr);
  platform::Value id;
  EXPECT_EQ(hybrid->GetAttribute(kUSBIOMGetDeviceID, &id), kZEPIONoErr);
  EXPECT_TRUE(id.isString());
  EXPECT_EQ(hybrid->Close(0), kZEPIONoErr);
  EXPECT_EQ(hybrid->Terminate(), kZEPIONoErr);
}

}  // namespace
}  // namespace printerio
