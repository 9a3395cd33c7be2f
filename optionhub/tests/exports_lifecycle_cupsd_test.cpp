// The exported functions' life cycle, each scenario in a process of its own
// (the controller lives as long as its process) against queues of the
// tool's PPDs: the first call makes the controller, later calls refresh it
// from the first call's objects, a failed engine answers 4 for good, and
// the session's printer, the queue's PPD and the queue itself are followed;
// two threads calling at once are served one call at a time.
#include <gtest/gtest.h>

#include "concurrent_calls.h"
#include "device_mode_queues.h"
#include "exports/controller.h"

namespace {

using optionhubtest::Job;
using optionhubtest::kCutSheetModel;
using optionhubtest::kRollModel;

constexpr std::int32_t kVersion = 0x10008;  // item 1: 1 in the high, 8 in the low 16 bits

class ExportsLifeCycle : public optionhubtest::DeviceModeTest {
 protected:
  void SetUp() override {
    DeviceModeTest::SetUp();
    if (HasFatalFailure()) return;
    addQueue("roll", kRollModel);
    addQueue("cut", kCutSheetModel);
  }
};

TEST_F(ExportsLifeCycle, EnablePDEFirstAnswers4AndMakesNothing) {
  runInChild([] {
    Job job("roll");
    EXPECT_EQ(QKDeviceModeEnablePDE(nullptr, 1), QDM_RET_NOTAVAILABLE);
    EXPECT_EQ(OptionhubController2::sharedOptionhubController(), nullptr);
    EXPECT_EQ(job.setting("KLVQPDEEnable"), std::nullopt);
    // Once a call made the controller, the flag goes into the first job.
    std::int32_t version = 0;
    ASSERT_EQ(job.get(QDM_ITEM_VERSION, &version), QDM_RET_OK);
    EXPECT_EQ(QKDeviceModeEnablePDE(nullptr, 0), QDM_RET_OK);
    EXPECT_EQ(job.setting("KLVQPDEEnable"), "0");
    EXPECT_EQ(QKDeviceModeEnablePDE(nullptr, 2), QDM_RET_BADPARAMETER);
    EXPECT_EQ(job.setting("KLVQPDEEnable"), "0") << "a refused flag writes nothing";
  });
}

TEST_F(ExportsLifeCycle, TerminateLeavesTheSameControllerAtWork) {
  runInChild([] {
    Job job("roll");
    std::int32_t version = 0;
    ASSERT_EQ(job.get(QDM_ITEM_VERSION, &version), QDM_RET_OK);
    EXPECT_EQ(version, kVersion);
    OptionhubController2* controller = OptionhubController2::sharedOptionhubController();
    ASSERT_NE(controller, nullptr);
    ExtDDI2* engine = controller->engine();
    EXPECT_EQ(QKDeviceModeTerminate(), QDM_RET_OK);
    version = 0;
    EXPECT_EQ(job.get(QDM_ITEM_VERSION, &version), QDM_RET_OK);
    EXPECT_EQ(version, kVersion);
    EXPECT_EQ(OptionhubController2::sharedOptionhubController(), controller);
    EXPECT_EQ(controller->engine(), engine);
  });
}

TEST_F(ExportsLifeCycle, TwoThreadsAtOnceAreServedOneCallAtATime) {
  // Model 352's plain paper (0) and photo paper (50); the tool's PPD has
  // KLVQExtDDISwitch 0, which the support test refuses (items still answer).
  runInChild([] { optionhubtest::callFromTwoThreadsAtOnce("cut", false, 0, 50); });
}

TEST_F(ExportsLifeCycle, LaterCallsWorkOnTheFirstCallsPrintObjects) {
  runInChild([] {
    Job first("roll");
    Job second("cut");  // other objects, even of another printer
    std::int32_t media = -1;
    ASSERT_EQ(first.get(QDM_ITEM_MEDIATYPE, &media), QDM_RET_OK);
    // The roll model's media 50 (its glossy roll) set through the second
    // job's objects lands in the first job.
    EXPECT_EQ(second.set(QDM_ITEM_MEDIATYPE, 50), QDM_RET_OK);
    EXPECT_EQ(first.setting("KLVQMediaType"), "50");
    EXPECT_EQ(second.setting("KLVQMediaType"), std::nullopt);
    EXPECT_EQ(second.setting("KLVQPDEEnable"), std::nullopt) << "no defaults there either";
    ASSERT_EQ(second.get(QDM_ITEM_MEDIATYPE, &media), QDM_RET_OK);
    EXPECT_EQ(media, 50);
  });
}

TEST_F(ExportsLifeCycle, AControllerWithoutAnEngineAnswers4ForGood) {
  // A queue whose PPD is not the driver's: no capability model, no engine.
  ASSERT_TRUE(cupsd_->addQueue("other", OPTIONHUB_FOREIGN_PPD, "file:///dev/null").ok());
  runInChild([] {
    Job job("other");
    std::int32_t version = 0;
    EXPECT_EQ(job.get(QDM_ITEM_VERSION, &version), QDM_RET_NOTAVAILABLE);
    EXPECT_FALSE(QKDeviceModeIsSupported(job.session, job.pageFormat, job.settings));
    EXPECT_EQ(QKDeviceModeEnablePDE(nullptr, 1), QDM_RET_NOTAVAILABLE);
    ASSERT_NE(OptionhubController2::sharedOptionhubController(), nullptr);
    EXPECT_EQ(OptionhubController2::sharedOptionhubController()->engine(), nullptr);
    // The engine is not made again, not even once the session names a
    // queue of the driver's.
    ASSERT_EQ(PMSessionSetCurrentPrinter(job.session, "roll"), kPMNoError);
    EXPECT_EQ(job.get(QDM_ITEM_VERSION, &version), QDM_RET_NOTAVAILABLE);
    EXPECT_EQ(job.deviceModeMac(QDM_FUNC_GETSIZE, QDM_MACITEM_MODELID, &version),
              QDM_RET_NOTAVAILABLE);
  });
  runInChild([] {
    // A first call without a session makes no engine either.
    PMPageFormat pageFormat = nullptr;
    PMPrintSettings settings = nullptr;
    std::int32_t version = 0;
    EXPECT_EQ(
        QKDeviceMode(nullptr, &pageFormat, &settings, QDM_FUNC_GETITEM, QDM_ITEM_VERSION, &version),
        QDM_RET_NOTAVAILABLE);
    EXPECT_EQ(QKDeviceMode(nullptr, nullptr, nullptr, QDM_FUNC_GETITEM, QDM_ITEM_VERSION, &version),
              QDM_RET_NOTAVAILABLE);
  });
}

TEST_F(ExportsLifeCycle, TheSessionsCurrentPrinterIsFollowed) {
  runInChild([] {
    Job job("roll");
    std::int32_t media = -1;
    ASSERT_EQ(job.get(QDM_ITEM_MEDIATYPE, &media), QDM_RET_OK);
    EXPECT_EQ(media, 200) << "the roll model's PPD default, its printer-setting media";
    ASSERT_EQ(PMSessionSetCurrentPrinter(job.session, "cut"), kPMNoError);
    // The job keeps its media type 200, which the cut-sheet model does not
    // offer: the cascade puts its default (0, plain paper) in its place.
    ASSERT_EQ(job.get(QDM_ITEM_MEDIATYPE, &media), QDM_RET_OK);
    EXPECT_EQ(media, 0);
    std::int32_t count = 0;
    ASSERT_EQ(job.deviceMode(QDM_FUNC_GETCOUNT, QDM_ITEM_MEDIATYPE, &count), QDM_RET_OK);
    std::vector<std::int32_t> media352(count);
    ASSERT_EQ(job.deviceMode(QDM_FUNC_ENUMITEMS, QDM_ITEM_MEDIATYPE, media352.data()), QDM_RET_OK);
    // The cut-sheet model's PPD lists the media 0, 50, 51, 28, 31 and 32.
    EXPECT_EQ(media352, (std::vector<std::int32_t>{0, 50, 51, 28, 31, 32}));
  });
}

TEST_F(ExportsLifeCycle, AReplacedPPDIsSeenAtTheNextCall) {
  runInChild([this] {
    Job job("cut");
    // The tool writes KLVQExtDDISwitch 0 for this model: not supported.
    EXPECT_FALSE(QKDeviceModeIsSupported(job.session, job.pageFormat, job.settings));
    addQueue("cut", kCutSheetModel, {{{"KLVQExtDDISwitch", ": 2"}}, ""});
    EXPECT_TRUE(QKDeviceModeIsSupported(job.session, job.pageFormat, job.settings));
  });
}

TEST_F(ExportsLifeCycle, ADeletedQueueFailsTheRefresh) {
  runInChild([this] {
    Job job("roll");
    std::int32_t version = 0;
    ASSERT_EQ(job.get(QDM_ITEM_VERSION, &version), QDM_RET_OK);
    deleteQueue("roll");
    EXPECT_EQ(job.get(QDM_ITEM_VERSION, &version), -1);
    EXPECT_EQ(job.deviceModeMac(QDM_FUNC_GETSIZE, QDM_MACITEM_MODELID, &version), -1);
    EXPECT_FALSE(QKDeviceModeIsSupported(job.session, job.pageFormat, job.settings));
    EXPECT_FALSE(QKDeviceModeIsSupportedEx(job.session, job.pageFormat, job.settings, 1));
    // It comes back, with the session's printer still naming it.
    addQueue("roll", kRollModel);
    EXPECT_EQ(job.get(QDM_ITEM_VERSION, &version), QDM_RET_OK);
  });
}

TEST_F(ExportsLifeCycle, SupportTestsReadTheSwitchAndTheApplicationTypes) {
  struct Case {
    const char* what;
    std::optional<std::string> switchLine;  // ": 1" etc.; nullopt removes it
    bool supported;
    bool supportedForType1;
  };
  // The roll model's PPD lists the application type 1; the cut-sheet
  // model's only 0.
  const Case cases[] = {
      {"the tool's PPD (switch 1)", ": 1", true, true},
      {"no switch at all", std::nullopt, true, true},
      {"switch 2", ": 2", true, true},
      {"switch 0", ": 0", false, false},
      {"switch 3", ": 3", false, false},
  };
  for (const auto& c : cases) {
    addQueue("variant", kRollModel, {{{"KLVQExtDDISwitch", c.switchLine}}, ""});
    runInChild([&] {
      Job job("variant");
      EXPECT_EQ(QKDeviceModeIsSupported(job.session, job.pageFormat, job.settings), c.supported)
          << c.what;
      EXPECT_EQ(QKDeviceModeIsSupportedEx(job.session, job.pageFormat, job.settings, 1),
                c.supportedForType1)
          << c.what;
      EXPECT_FALSE(QKDeviceModeIsSupportedEx(job.session, job.pageFormat, job.settings, 2))
          << c.what << ": only application type 1";
    });
  }
  // A PPD whose application types are 2 only: supported, but not for type 1.
  addQueue(
      "typeTwo", kRollModel,
      {{{"KLVQExtDDISupportAppType", " 2/2: \"\""}, {"DefaultKLVQExtDDISupportAppType", ": 2"}},
       ""});
  runInChild([] {
    Job job("typeTwo");
    EXPECT_TRUE(QKDeviceModeIsSupported(job.session, job.pageFormat, job.settings));
    EXPECT_FALSE(QKDeviceModeIsSupportedEx(job.session, job.pageFormat, job.settings, 1));
    EXPECT_FALSE(QKDeviceModeIsSupportedEx(job.session, job.pageFormat, job.settings, 2));
  });
}

TEST_F(ExportsLifeCycle, UnassignedCodesAndUnknownItems) {
  runInChild([] {
    Job job("roll");
    std::int32_t value = 0;
    for (std::uint32_t code : {5u, 8u, 12u, 200u}) {
      EXPECT_EQ(job.deviceMode(code, QDM_ITEM_MEDIATYPE, &value), QDM_RET_NOTSUPPORTED) << code;
    }
    // Item 2 is not in the main table: the gate refuses it.
    EXPECT_EQ(job.get(2, &value), QDM_RET_NOTSUPPORTED);
    EXPECT_EQ(job.get(141, &value), QDM_RET_NOTSUPPORTED);
    // The Mac table has no gate: an item it lacks is a bad parameter.
    EXPECT_EQ(job.deviceModeMac(QDM_FUNC_GETSIZE, 6, &value), QDM_RET_BADPARAMETER);
    for (std::uint32_t code : {5u, 8u, 11u, 12u}) {
      EXPECT_EQ(job.deviceModeMac(code, QDM_MACITEM_MODELID, &value), QDM_RET_NOTSUPPORTED) << code;
    }
    // Item 9 passes its gate on every printer and offers no operation at
    // all, size and count included; the value area stays untouched.
    for (std::uint32_t code : {0u, 1u, 2u, 3u, 4u, 6u}) {
      value = -1;
      EXPECT_EQ(job.deviceMode(code, QDM_ITEM_ILLUSTRETCH, &value), QDM_RET_NOTSUPPORTED) << code;
      EXPECT_EQ(value, -1) << code;
    }
  });
}

}  // namespace
