// Command jobs through a private scheduler for both command formats: model
// 405 takes framed text (the bytes its printer receives are compared with
// the framed-text creator's golden output, and the printer carries them
// out as it does the XML commands), model 352 takes XML documents
// and sleeps before its first job. Each model gets a nozzle check, a
// cleaning and the silent-mode setting; each job completes and the
// printer's state comes back as the queue's vendor reasons, marker
// attributes and keywords of its PPD. Real time, so labelled slow.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "command_chain.h"

namespace orderpress2 {
namespace {

using namespace std::chrono_literals;

// One job per command, as the utility sends them.
constexpr const char* kNozzleCheck = "ZEPUtilityNozzleCheck\n";
constexpr const char* kCleaning =
    "ZEPUtilityCleaning ZEPUtilityCleaningGroupType=ZEPUtilityCleaning_All\n";
constexpr const char* kSilentOn =
    "ZEPUtilitySetSilentMode ZEPUtilitySetSilentSetting=1 ZEPUtilitySavePPDKeywords=1\n";

// The golden output of the framed-text creator: "== <command>" lines, each
// followed by "bytes: <hex>", "text: <text with \n for line feeds>" or
// "nothing"; the command's bytes by its name.
std::map<std::string, std::string> readGolden(const std::filesystem::path& file) {
  std::map<std::string, std::string> commands;
  std::istringstream in(suitetest::readTextFile(file));
  std::string name;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("== ")) {
      name = line.substr(3);
    } else if (line.starts_with("bytes: ")) {
      std::istringstream hex(line.substr(7));
      std::string bytes;
      for (unsigned byte; hex >> std::hex >> byte;) bytes += static_cast<char>(byte);
      commands[name] = bytes;
    } else if (line.starts_with("text: ")) {
      std::string text = line.substr(6);
      for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
      commands[name] = text;
    }
  }
  return commands;
}

class CommandFormatsUnderCupsd : public CommandChain {
 protected:
  // Runs the three commands, each in a job of its own, each submitted as
  // soon as the one before has completed, while the printer still reports
  // that one as done.
  void runCommandJobs() {
    for (const char* commands : {kNozzleCheck, kCleaning, kSilentOn}) {
      ASSERT_TRUE(printer_->mark().ok());
      auto job = cupsd_->submitCommandJob(kQueue, commands);
      ASSERT_TRUE(job.ok()) << job.message();
      jobID_ = *job;
      auto state = cupsd_->waitForJobState(jobID_, {IPP_JSTATE_COMPLETED}, 90s);
      ASSERT_TRUE(state.ok()) << commands << state.message() << "\n"
                              << cupsd_->errorLogText() << printerEvents();
    }
  }

  // The printer's own log, for a job that did not end.
  std::string printerEvents() const {
    std::string all = "printer events:\n";
    for (const std::string& event : printer_->events()) all += event + "\n";
    return all;
  }

  // Whether the printer logged an event that holds text.
  bool printerLogged(const char* text) const {
    const std::vector<std::string> events = printer_->events();
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
  }

  // What the printer received from the backend's link.
  std::string backendLinkInput() const {
    std::string input;
    for (const std::string& event : printer_->events()) {
      if (event.find("ev=link-open") == std::string::npos) continue;
      const auto at = event.find(" link=");
      if (at != std::string::npos) input += printer_->linkInput(std::atoi(event.c_str() + at + 6));
    }
    return input;
  }

  // The queue's state after the last job: that job's ink reason, the
  // printer's ink levels as marker levels, the silent mode saved into the
  // queue's PPD, with the printer's information.
  void expectPrinterStateCameBack() {
    auto reasons = cupsd_->printerStateReasons(kQueue);
    ASSERT_TRUE(reasons.ok()) << reasons.message();
    const std::string ink =
        std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.ink.job" + std::to_string(jobID_);
    EXPECT_NE(std::find(reasons->begin(), reasons->end(), ink), reasons->end())
        << cupsd_->errorLogText();
    auto attributes = cupsd_->printerAttributes(kQueue);
    ASSERT_TRUE(attributes.ok()) << attributes.message();
    const std::vector<std::string>& levels = (*attributes)["marker-levels"];
    ASSERT_EQ(levels.size(), 5u) << cupsd_->errorLogText();  // four inks and the waste ink
    auto cyan = printer_->ctl("GET ink.C.level");
    ASSERT_TRUE(cyan.ok()) << cyan.message();
    EXPECT_EQ(*cyan, "OK " + levels[0]);
    const std::string ppd = suitetest::readTextFile(cupsd_->storedPpdPath(kQueue));
    EXPECT_NE(ppd.find("*KLVQUTILSilentMode: 2"), std::string::npos) << ppd;
    // The printer's destination from its device ID, which each job waits for.
    EXPECT_NE(ppd.find("\n*KLVQDEVPDRInfo: 3\n"), std::string::npos) << ppd;
  }

  int jobID_ = 0;
};

TEST_F(CommandFormatsUnderCupsd, FramedTextModelReceivesTheCreatorsBytes) {
  ASSERT_NO_FATAL_FAILURE(startChain(ORDERPRESS2_SIM_SCENARIO_405, ORDERPRESS2_FIXTURE_PPD_405));
  ASSERT_NO_FATAL_FAILURE(runCommandJobs());
  auto golden = readGolden(ORDERPRESS2_FRAMED_TEXT_GOLDEN);
  const std::string input = backendLinkInput();
  const std::string& start = golden["commandQKLModeStart"];
  const std::string& end = golden["commandQKLModeEnd"];
  // Each maintenance command goes in a frame of its own; a setting follows
  // the control-mode line in its frame.
  for (const char* command :
       {"commandNozzleCheck (empty request)", "commandCleaning (empty request)"}) {
    EXPECT_NE(input.find(start + golden[command] + end), std::string::npos) << command;
  }
  // The command table's text for the silent mode on.
  EXPECT_NE(input.find(start + golden["commandQKLControlMode"] + "QUIET=ON\n" + end),
            std::string::npos);
  // The printer carried the framed commands out as it does the XML ones:
  // the nozzle check and the cleaning took their time, the cleaning used
  // ink (the scenario's 80 less its regular cleaning's 2), and the queue's
  // marker levels show the new level (expectPrinterStateCameBack).
  for (const char* ended : {"ev=op-end op=TestPrint result=OK", "ev=op-end op=Cleaning result=OK"})
    EXPECT_TRUE(printerLogged(ended)) << ended;
  auto cyan = printer_->ctl("GET ink.C.level");
  ASSERT_TRUE(cyan.ok()) << cyan.message();
  EXPECT_EQ(*cyan, "OK 78");
  expectPrinterStateCameBack();
}

TEST_F(CommandFormatsUnderCupsd, XmlModelAsleepRunsEachCommand) {
  ASSERT_NO_FATAL_FAILURE(startChain(ORDERPRESS2_SIM_SCENARIO_352, ORDERPRESS2_FIXTURE_PPD_352));
  ASSERT_TRUE(printer_->ctl("POWER sleep").ok());
  ASSERT_NO_FATAL_FAILURE(runCommandJobs());
  for (const char* op : {"ev=xml op=TestPrint", "ev=xml op=Cleaning", "ev=xml op=SetConfiguration"})
    EXPECT_TRUE(printerLogged(op)) << op;
  auto silent = printer_->ctl("GET setting.J");
  ASSERT_TRUE(silent.ok()) << silent.message();
  EXPECT_EQ(*silent, "OK 1");  // on
  expectPrinterStateCameBack();
}

}  // namespace
}  // namespace orderpress2
