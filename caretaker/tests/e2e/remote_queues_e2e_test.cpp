// The main window's functions on queues of another computer: the
// scheduler says a queue is remote (the remote bit of its printer type),
// the utility's record takes it from there, and the main window's pop-up
// leaves out the account panel while the status panels stay; on a simplex
// connection the remaining-ink setting stays too.
#include <gtest/gtest.h>

#include <algorithm>

#include "caretaker/windows/VQUtilityWindowController.h"
#include "platform/ui/application_run.h"
#include "suitetest/ppd_variants.h"
#include "utility_chain.h"

namespace caretakertest {
namespace {

using Panels = std::vector<std::string>;

bool has(const Panels& panels, const std::string& panel) {
  return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

TEST_F(UtilityEndToEnd, RemoteQueuesLoseTheAccountPanelAndKeepTheStatusPanels) {
  auto& cupsd = chain_->cupsd();
  // The model 611 queue's PPD on a queue of another computer.
  ASSERT_TRUE(cupsd
                  .addQueue("e2eremote611", cupsd.storedPpdPath(kQueue611),
                            chain_->printer().deviceURI("usb"))
                  .ok());
  // Model 352 over the real socket backend to the printer's raw port, a
  // connection that only listens (simplex), here and on another computer.
  const auto ppd352 = suitetest::writePPDVariant(
      ppdRoot_->path(), "socket352.ppd", "kelvo-klv-l6200.ppd",
      {{{"KLVQDeviceURI", ": \"" + printer352_->deviceURI("socket") + "\""}}, ""});
  for (const char* queue : {"e2esocket352", "e2eremotesocket352"})
    ASSERT_TRUE(cupsd.addQueue(queue, ppd352, printer352_->deviceURI("socket")).ok()) << queue;
  for (const char* queue : {"e2eremote611", "e2eremotesocket352"}) {
    const auto marked = cupsd.markQueueRemote(queue);
    ASSERT_TRUE(marked.ok()) << marked.message() << cupsd.errorLogText();
  }

  struct Window {
    caretaker::VQUtilityPrinterModel model;
    Panels panels;
  };
  auto open = [](const std::string& queue) {
    Window window{record(queue), {}};
    caretaker::VQUtilityWindowController controller(window.model, std::nullopt, 0, {}, {});
    window.panels = controller.popUpFunctions();
    return window;
  };
  const Window local611 = open(kQueue611);
  const Window remote611 = open("e2eremote611");
  const Window localSimplex = open("e2esocket352");
  const Window remoteSimplex = open("e2eremotesocket352");
  platform::ui::ApplicationRun::shared().reset();

  EXPECT_FALSE(local611.model.zep_isRemote);
  EXPECT_TRUE(remote611.model.zep_isRemote);
  EXPECT_FALSE(remote611.model.zep_isSimplex);
  EXPECT_TRUE(localSimplex.model.zep_isSimplex);
  EXPECT_FALSE(localSimplex.model.zep_isRemote);
  EXPECT_TRUE(remoteSimplex.model.zep_isSimplex);
  EXPECT_TRUE(remoteSimplex.model.zep_isRemote);

  // Model 611 lists the account panel; on another computer's queue it goes
  // and nothing else does: the ink and media status panels stay.
  ASSERT_TRUE(has(local611.panels, "AccountSetting")) << testing::PrintToString(local611.panels);
  Panels withoutAccount = local611.panels;
  std::erase(withoutAccount, "AccountSetting");
  EXPECT_EQ(remote611.panels, withoutAccount);
  for (const char* status : {"InkLevel", "MediaInformation"})
    EXPECT_TRUE(has(remote611.panels, status)) << status;

  // Model 352 lists the remaining-ink setting but no account panel: a
  // simplex queue keeps it, here and on another computer.
  for (const Window* simplex : {&localSimplex, &remoteSimplex})
    EXPECT_TRUE(has(simplex->panels, "RemainingInkLevelSetting"))
        << testing::PrintToString(simplex->panels);
  EXPECT_FALSE(has(remoteSimplex.panels, "AccountSetting"));
}

}  // namespace
}  // namespace caretakertest
