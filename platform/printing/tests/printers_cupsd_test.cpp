// Printers as the scheduler describes them, against a private scheduler.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "platform/printing/cups_ppd.h"
#include "platform/printing/printers.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(PLATFORM_PRINTING_FIXTURE_PPD_DIR);

// Every test gets a scheduler with two queues, set up anew by SetUp, so a state changed or a queue
// paused in one test does not reach the next.
class Printers : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function; without this check the
    // lines below would go on to use a scheduler that may not have started.
    if (HasFatalFailure()) return;
    // Names under .invalid never resolve, so this queue can be described but its device can never
    // be reached.
    ASSERT_TRUE(cupsd_->addQueue("klv_t1000", kFixtures / "kelvo-klv-t1000-pro.ppd",
                                 "ipp://printer.invalid/ipp/print"));
    ASSERT_TRUE(
        cupsd_->addQueue("klv_p1000", kFixtures / "kelvo-klv-p1000.ppd", "file:///dev/null"));
  }

  suitetest::TempRoot root_;
};

TEST_F(Printers, DescribeTheirQueues) {
  auto printer = platform::lookupPrinter("klv_t1000");
  ASSERT_TRUE(printer.ok()) << printer.message();
  EXPECT_EQ(printer->id, "klv_t1000");
  EXPECT_EQ(printer->deviceURI, "ipp://printer.invalid/ipp/print");
  EXPECT_EQ(printer->makeAndModel, "Kelvo KLV-T1000 Pro");
  EXPECT_FALSE(printer->remote);

  auto list = platform::copyPrinterList();
  ASSERT_TRUE(list.ok()) << list.message();
  std::vector<std::string> ids;
  for (const auto& p : *list) ids.push_back(p.id);
  // The listing order is not part of what is tested, so the names are sorted before they are
  // compared.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"klv_p1000", "klv_t1000"}));

  EXPECT_FALSE(platform::lookupPrinter("no_such_queue").ok());
}

// A scheduler that cannot be reached is named with the address libcups
// tried, whether a local socket or a host and port.
TEST(PrinterList, NamesTheSchedulerItCannotReachAndItsAddress) {
  // Nothing creates a socket under this new directory, so connecting to the path must fail.
  suitetest::TempRoot root("printers");
  const std::string socket = (root.path() / "no-scheduler.sock").string();
  const struct {
    std::string server;
    std::string address;
  } cases[] = {{socket, socket}, {"127.0.0.1:1", "127.0.0.1:1"}};
  for (const auto& c : cases) {
    cupsSetServer(c.server.c_str());
    auto list = platform::copyPrinterList();
    // The server setting outlives the call, so it is put back to the default before the
    // assertions; a failing one would otherwise return with the unreachable server still set for
    // later tests.
    cupsSetServer(nullptr);
    ASSERT_FALSE(list.ok()) << c.server;
    EXPECT_NE(list.message().find("the print scheduler at " + c.address + " cannot be reached"),
              std::string::npos)
        << list.message();
  }
}

// State and acceptance are independent: pausing a printer does not stop it from taking jobs, and
// rejecting jobs does not stop the printer.
TEST_F(Printers, ReportTheSchedulersStateAndWhetherTheyTakeJobs) {
  struct Case {
    std::optional<ipp_op_t> operation;
    platform::PrinterState state;  // printer-state: idle 3, stopped 5
    bool accepting;
  };
  // The cases run in order on one queue and build on each other. Pausing gives stopped and
  // accepting, rejecting then gives stopped and refusing, resuming brings back idle but still
  // refusing, and only the last step accepts again. Reordering or dropping a row changes what the
  // later rows must expect.
  const Case cases[] = {
      {std::nullopt, platform::PrinterState::Idle, true},
      {IPP_OP_PAUSE_PRINTER, platform::PrinterState::Stopped, true},
      {IPP_OP_CUPS_REJECT_JOBS, platform::PrinterState::Stopped, false},
      {IPP_OP_RESUME_PRINTER, platform::PrinterState::Idle, false},
      {IPP_OP_CUPS_ACCEPT_JOBS, platform::PrinterState::Idle, true},
  };
  for (const auto& c : cases) {
    if (c.operation) {
      ASSERT_TRUE(cupsd_->queueOperation(*c.operation, "klv_p1000").ok());
    }
    auto printer = platform::lookupPrinter("klv_p1000");
    ASSERT_TRUE(printer.ok()) << printer.message();
    EXPECT_EQ(printer->state, c.state) << ippOpString(c.operation.value_or(IPP_OP_CUPS_NONE));
    EXPECT_EQ(printer->acceptingJobs, c.accepting)
        << ippOpString(c.operation.value_or(IPP_OP_CUPS_NONE));
    // The list must report the same state and acceptance as the lookup of the single printer.
    auto list = platform::copyPrinterList();
    ASSERT_TRUE(list.ok()) << list.message();
    const auto listed = std::find_if(list->begin(), list->end(),
                                     [](const auto& p) { return p.id == "klv_p1000"; });
    // This has to be fatal, since the end iterator must not be dereferenced below.
    ASSERT_NE(listed, list->end());
    EXPECT_EQ(listed->state, c.state);
    EXPECT_EQ(listed->acceptingJobs, c.accepting);
  }
}

TEST_F(Printers, PPDIsFetchedIntoTheUsersCache) {
  for (int round = 0; round < 2; ++round) {  // a second fetch replaces the first
    auto path = platform::copyPrinterPPDPath("klv_p1000");
    ASSERT_TRUE(path.ok()) << path.message();
    EXPECT_EQ(path->parent_path().filename(), "ppd");
    // Opening the file shows that the cached copy parses as a PPD, not merely that a path came
    // back.
    platform::ppd::File ppd = platform::ppd::open(path->c_str());
    ASSERT_NE(ppd, nullptr);
    EXPECT_EQ(ppd->model_number, 462);
  }
  EXPECT_FALSE(platform::copyPrinterPPDPath("no_such_queue").ok());
}

// When libcups can read the scheduler's own stored PPD it hands out a link to
// it; the cache still gets a regular file of its own.
TEST_F(Printers, PPDLinkedByLibcupsIsCopiedAllTheSame) {
  const std::filesystem::path stored = cupsd_->storedPpdPath("klv_p1000");
  ASSERT_TRUE(std::filesystem::exists(stored));
  // The server root is two levels above the stored PPD: its directory, then that directory's
  // parent. It is set before the thread starts so that the thread's first read finds it.
  suitetest::ScopedEnvironment serverRoot("CUPS_SERVERROOT",
                                          stored.parent_path().parent_path().string());
  // libcups reads CUPS_SERVERROOT once per thread: fetch on a new one.
  bool linked = false;
  // The result is made inside the thread, so it stays empty until then.
  std::optional<platform::Result<std::filesystem::path>> path;
  // Joining at once keeps the captured locals alive while the thread uses them and makes its
  // results visible to the checks below.
  std::thread([&] {
    char fetched[1024] = "";
    time_t modified = 0;
    if (platform::ppd::fetchPrinterPPD("klv_p1000", &modified, fetched, sizeof fetched) ==
        HTTP_STATUS_OK) {
      struct stat info {};
      // lstat looks at the link itself where stat would follow it. The unlink after it likewise
      // removes just the link and leaves the scheduler's file in place.
      linked = ::lstat(fetched, &info) == 0 && S_ISLNK(info.st_mode);
      ::unlink(fetched);
    }
    path = platform::copyPrinterPPDPath("klv_p1000");
  }).join();
  // The skip comes after the join because it returns from the function it stands in, which inside
  // the thread would be the lambda. Without a link from libcups the case under test has not
  // arisen.
  if (!linked) GTEST_SKIP() << "libcups cannot read the stored PPD here (not root?)";
  ASSERT_TRUE(path && path->ok()) << (path ? path->message() : "");
  struct stat info {};
  ASSERT_EQ(::lstat((*path)->c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  // The mask drops the file type bits and keeps the permissions, which must let the owner alone
  // read and write.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(suitetest::readTextFile(**path), suitetest::readTextFile(stored));
}

}  // namespace
