// Queue-mode PPDs at their real consumers under a private scheduler: the
// PPD cupsd serves to anyone, and the PPD written with an existing queue of
// the same printer as third argument (its media data, profiles and
// translations come from that queue's PPD, which cupsd hands out).
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/file_io.h"
#include "ppd_expectations.h"
#include "program_support.h"
#include "suitetest/private_cupsd_fixture.h"

namespace {

using namespace queuesetuptest;

class QueuePPDUnderCupsd : public suitetest::PrivateCupsdTest {
 protected:
  // A queue named `queue` with the generated PPD of `model`; returns the
  // PPD's path.
  std::filesystem::path addGeneratedQueue(const suitetest::TempRoot& root, const std::string& model,
                                          const std::string& queue) {
    const auto& generated = generatedPPD(model);
    EXPECT_EQ(generated.exitStatus, 0) << generated.err;
    const auto path = root.path() / (queue + "-generated.ppd");
    std::ofstream(path, std::ios::binary) << generated.out;
    const auto added = cupsd_->addQueue(queue, path, "file:///dev/null");
    EXPECT_TRUE(added.ok()) << added.message();
    return path;
  }

  // The PPD cupsd serves for the queue (/printers/<queue>.ppd), as any
  // client of the scheduler gets it (libcups's own request for it).
  std::string servedPPD(const std::string& queue) {
    char path[1024] = "";
    time_t modified = 0;
    EXPECT_EQ(platform::ppd::fetchPrinterPPD(queue.c_str(), &modified, path, sizeof path),
              HTTP_STATUS_OK)
        << queue;
    const auto text = platform::readFile(path, 16u << 20);
    std::filesystem::remove(path);
    return text.ok() ? std::string(text->begin(), text->end()) : std::string();
  }
};

// A password in the device URI is a secret: cupsd serves a queue's PPD to
// anyone, so the PPD names the URI without it.
TEST_F(QueuePPDUnderCupsd, TheServedPPDCarriesNoPasswordOfTheDeviceURI) {
  suitetest::TempRoot root("queuesetup");
  const auto old = addGeneratedQueue(root, "KLV-S1000 Pro", "q611");
  const struct {
    const char* uri;
    const char* queue;  // third argument, or none
    const char* written;
  } cases[] = {
      {"smb://bob:hunter2@10.0.0.5/queue", nullptr, "smb://bob@10.0.0.5/queue"},
      // Given a queue, the tool asks no printer.
      {"ipp://bob:hunter2@10.0.0.5/ipp/print", "q611", "ipp://bob@10.0.0.5/ipp/print"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    std::vector<std::string> arguments = {c.uri, old.string()};
    if (c.queue != nullptr) arguments.push_back(c.queue);
    const auto run = runQueuesetup(root, arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto written = root.path() / "with-uri.ppd";
    std::ofstream(written, std::ios::binary) << run.out;
    ASSERT_TRUE(cupsd_->addQueue("qsecret", written, "file:///dev/null").ok());
    const std::string served = servedPPD("qsecret");
    EXPECT_EQ(served.find("hunter2"), std::string::npos);
    EXPECT_NE(served.find(std::string("*KLVQDeviceURI: \"") + c.written + "\"\n"),
              std::string::npos);
  }
}

// With a queue as third argument, the media names of every language come
// from that queue's PPD file: model 611's plain paper is "Papier ordinaire"
// in French (its media name file, data/mediadex/sources/model-611/...044.mdn),
// and so in the queue's generated PPD; the new PPD keeps it.
TEST_F(QueuePPDUnderCupsd, QueueModeWithAQueueKeepsItsTranslatedMediaNames) {
  suitetest::TempRoot root("queuesetup");
  const auto old = addGeneratedQueue(root, "KLV-S1000 Pro", "q611");
  const auto run = runQueuesetup(root, {"smb://server/queue", old.string(), "q611"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* translated :
       {"*fr.KLVQMediaType 0/Papier ordinaire: \"\"\n", "*en.KLVQMediaType 0/Plain Paper: \"\"\n"})
    EXPECT_NE(run.out.find(translated), std::string::npos) << translated;
}

// The third mode of every sample model: its imageable areas and its
// reviewed PPD.
TEST_F(QueuePPDUnderCupsd, EachModelWithAQueueWritesItsReviewedPPD) {
  suitetest::TempRoot root("queuesetup");
  for (const auto& [model, id] : kSampleModelIDs) {
    SCOPED_TRACE(model);
    const std::string queue = std::string("q") + id;
    const auto old = addGeneratedQueue(root, model, queue);
    const auto run = runQueuesetup(root, {"smb://server/queue", old.string(), queue});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    expectImageableAreasInsidePaper(root, run.out, std::string(id) + "-queue-with-queue");
    expectSameAsExpected(root, run.out, std::string(id) + "-queue-with-queue");
  }
}

}  // namespace
