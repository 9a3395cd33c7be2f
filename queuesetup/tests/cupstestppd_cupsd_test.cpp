// The PPDs the tool writes pass cupstestppd with the private scheduler's
// programs folder, where cupsd finds the filters the PPDs name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "program_support.h"
#include "suitetest/private_cupsd_fixture.h"

namespace {

using namespace queuesetuptest;

class QueuesetupCupstestppd : public suitetest::PrivateCupsdTest {};

TEST_F(QueuesetupCupstestppd, GeneratedAndQueueModePPDsHaveNoFailure) {
  // The filters the PPDs name must exist in the scheduler's filter folder:
  // stand-ins of the test's own, always. The folder links every filter of
  // the machine's /usr/lib/cups/filter, and a link to an installed suite's
  // filter of the same name would last only as long as that install: its
  // removal or upgrade while the test runs took the filter away mid-test.
  for (const char* filter : {"Dotpress2S", "Orderpress2"})
    ASSERT_TRUE(cupsd_->installFilter("/bin/true", filter).ok()) << filter;
  suitetest::TempRoot root("queuesetup");
  for (const std::string& model : kSampleModels) {
    const auto& generated = generatedPPD(model);
    ASSERT_EQ(generated.exitStatus, 0) << model << ": " << generated.err;
    const auto oldPath = root.path() / "old.ppd";
    std::ofstream(oldPath, std::ios::binary) << generated.out;
    const auto queue = runQueuesetup(root, {"usb://Kelvo/x?serial=SIM1", oldPath.string()});
    ASSERT_EQ(queue.exitStatus, 0) << model << ": " << queue.err;
    for (const auto* text : {&generated.out, &queue.out}) {
      const auto path = root.path() / "checked.ppd";
      std::ofstream(path, std::ios::binary) << *text;
      suitetest::ProcessOptions options;
      options.environment["CUPS_SERVERBIN"] = cupsd_->serverBin().string();
      const auto check = suitetest::runProcess({"cupstestppd", "-v", path.string()}, options);
      std::istringstream lines(check.out);
      int failures = 0;
      for (std::string line; std::getline(lines, line);) {
        if (line.find("**FAIL**") == std::string::npos) continue;
        // Queue mode writes the media names of every language the old PPD
        // carries, for every model: no line may fail.
        ++failures;
        ADD_FAILURE() << model << ": " << line;
      }
      EXPECT_EQ(failures, 0) << model;
      if (text == &generated.out) {
        EXPECT_EQ(check.exitStatus, 0) << model << "\n" << check.out;
      }
    }
  }
}

// With an existing queue of the same printer as third argument, the media
// data, data blocks and profiles come from that queue's PPD, fetched from the
// scheduler.
TEST_F(QueuesetupCupstestppd, QueueModeWithAnExistingQueueCopiesItsPPD) {
  suitetest::TempRoot root("queuesetup");
  const auto& generated = generatedPPD("KLV-S1000 Pro");
  ASSERT_EQ(generated.exitStatus, 0) << generated.err;
  const auto oldPath = root.path() / "old.ppd";
  std::ofstream(oldPath, std::ios::binary) << generated.out;
  ASSERT_TRUE(cupsd_->addQueue("q611", oldPath, "file:///dev/null").ok());
  const auto run = runQueuesetup(root, {"usb://Kelvo/x?serial=SIM1", oldPath.string(), "q611"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* line : {"*KLVQPOP00: ", "*KLVQMediaTypeTOLM 50: ", "*cupsICCProfile RGB16.1./",
                           "*KLVQDeviceURI: \"usb://Kelvo/x?serial=SIM1\"\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  // The profiles are slotted with the profile option, inside the Other group.
  EXPECT_LT(run.out.find("*OpenGroup: Other/"), run.out.find("*cupsICCProfile RGB16.1./"));
}

}  // namespace
