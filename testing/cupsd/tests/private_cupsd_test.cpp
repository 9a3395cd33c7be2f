#include "suitetest/private_cupsd.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "held_port.h"
#include "suitetest/event_wait.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"

namespace {

namespace fs = std::filesystem;
using suitetest::PrivateCupsd;
using suitetest::PrivateCupsdOptions;

const fs::path kFilters = KELVO_TEST_FILTERS_DIR;
const fs::path kCommandPpd = kFilters / "kelvo-test-command.ppd";

std::unique_ptr<PrivateCupsd> startOrFail(const PrivateCupsdOptions& options = {}) {
  auto started = PrivateCupsd::start(options);
  EXPECT_TRUE(started.ok()) << started.message();
  return started.ok() ? std::move(started.value()) : nullptr;
}

// Whether a port lies outside the kernel's range for outgoing connections.
bool outsideEphemeralRange(int port) {
  std::istringstream range(suitetest::readTextFile("/proc/sys/net/ipv4/ip_local_port_range"));
  int low = 0, high = 0;
  range >> low >> high;
  return port < low || port > high;
}

bool contains(const std::vector<std::string>& values, std::string_view wanted) {
  return std::find(values.begin(), values.end(), wanted) != values.end();
}

// Whether any process of the group still exists (zombies included: they
// would be ours to reap, and a left-over group is what we check for).
bool groupExists(pid_t group) { return kill(-group, 0) == 0; }

// A queue on the test command filter and the capture backend, whose output
// lands in <output>/captured.
class CommandQueue : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cupsd_->installFilter(KELVO_TEST_COMMAND_FILTER).ok());
    ASSERT_TRUE(cupsd_->installBackend(kFilters / "capture-backend", "kelvo-capture").ok());
    captured_ = cupsd_->outputDirectory() / "captured";
    auto added = cupsd_->addQueue("cmd", kCommandPpd, "kelvo-capture:" + captured_.string());
    ASSERT_TRUE(added.ok()) << added.message();
  }

  fs::path captured_;
};

TEST_F(CommandQueue, CommandJobRunsTheFilterAndItsStatusLinesReachTheQueue) {
  const std::string commands =
      "STATE: +org.kelvo-test-cleaning\n"
      "ATTR: marker-names=Black,Cyan marker-levels=10,20\n"
      "PPD: TestKey=TestValue DefaultTestMode=Fast\n"
      "Clean\n";
  auto job = cupsd_->submitCommandJob("cmd", commands);
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED});
  ASSERT_TRUE(state.ok()) << state.message() << "\n" << cupsd_->errorLogText();

  auto reasons = cupsd_->printerStateReasons("cmd");
  ASSERT_TRUE(reasons.ok()) << reasons.message();
  for (const char* reason :
       {"org.kelvo-test-done", "org.kelvo-test-cleaning", "org.kelvo-test-captured"}) {
    EXPECT_TRUE(contains(*reasons, reason)) << reason;
  }

  auto printer = cupsd_->printerAttributes("cmd");
  ASSERT_TRUE(printer.ok());
  EXPECT_EQ((*printer)["marker-levels"], (std::vector<std::string>{"10", "20"}));
  EXPECT_EQ((*printer)["printer-state"], (std::vector<std::string>{"idle"}));

  auto jobInfo = cupsd_->jobAttributes(*job);
  ASSERT_TRUE(jobInfo.ok());
  EXPECT_EQ((*jobInfo)["job-state"], (std::vector<std::string>{"completed"}));

  // The filter's output reached the backend unchanged.
  EXPECT_EQ(suitetest::readTextFile(captured_), "#CUPS-COMMAND\n" + commands);
  // "PPD:" lines change the stored copy of the queue's PPD.
  std::string ppd = suitetest::readTextFile(cupsd_->storedPpdPath("cmd"));
  EXPECT_NE(ppd.find("*TestKey: TestValue"), std::string::npos);
  EXPECT_NE(ppd.find("*DefaultTestMode: Fast"), std::string::npos);
}

TEST_F(CommandQueue, FailingFilterStopsTheJobAndWaitingSaysSoAtOnce) {
  auto job = cupsd_->submitCommandJob("cmd", "Exit 3\n");
  ASSERT_TRUE(job.ok()) << job.message();
  auto state = cupsd_->waitForJobState(*job, {IPP_JSTATE_COMPLETED}, std::chrono::minutes(5));
  ASSERT_FALSE(state.ok());
  EXPECT_NE(state.message().find("processing-stopped"), std::string::npos) << state.message();
  // The job stays active; stopping the scheduler must still work (TearDown).
}

TEST_F(CommandQueue, TestPpdPassesTheStrictCheckWithItsFilterInstalled) {
  // With the filter installed, the PPD passes the strict check, filters included.
  auto r = suitetest::runProcess(
      {"cupstestppd", "-R", cupsd_->serverBinRoot().string(), kCommandPpd.string()});
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
}

TEST(PrivateCupsd, StopEndsTheSchedulerAndHangingFiltersAndRemovesItsFolder) {
  auto cupsd = startOrFail();
  ASSERT_TRUE(cupsd);
  // A filter that ignores SIGTERM and never ends, and says who it is.
  const fs::path hanging = cupsd->root() / "hanging-filter";
  const fs::path pidFile = cupsd->outputDirectory() / "filter.pid";
  suitetest::writeTextFile(
      hanging, "#!/bin/sh\ntrap '' TERM\necho $$ >" + pidFile.string() + "\nexec sleep 300\n",
      0755);
  ASSERT_TRUE(cupsd->installFilter(hanging, "kelvo-test-command-filter").ok());
  ASSERT_TRUE(cupsd->addQueue("q", kCommandPpd, "file:///dev/null").ok());
  auto job = cupsd->submitCommandJob("q", "Clean");
  ASSERT_TRUE(job.ok()) << job.message();
  ASSERT_TRUE(cupsd->waitForJobState(*job, {IPP_JSTATE_PROCESSING}).ok());
  pid_t filterPid = 0;
  suitetest::FolderWatch output(cupsd->outputDirectory());
  suitetest::waitUntil(
      [&] { return (filterPid = std::atoi(suitetest::readTextFile(pidFile).c_str())) > 0; }, output,
      suitetest::deadlineIn(std::chrono::seconds(30)));
  ASSERT_GT(filterPid, 0);

  const pid_t pid = cupsd->pid();
  const fs::path root = cupsd->root();
  // cupsd kills the filter as it shuts down; the kill may still be on its
  // way when cupsd has exited.
  const suitetest::ProcessEndWatch filterEnd(filterPid);
  EXPECT_TRUE(cupsd->stop().ok());
  EXPECT_FALSE(cupsd->running());
  EXPECT_FALSE(groupExists(pid));
  EXPECT_TRUE(filterEnd.waitForEnd(suitetest::deadlineIn(std::chrono::seconds(10))))
      << "filter " << filterPid << " survived the scheduler";
  cupsd.reset();
  EXPECT_FALSE(fs::exists(root));
}

TEST(PrivateCupsd, WatchdogStopsTheSchedulerWhenTheTestProcessDies) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The "test process": starts a scheduler, reports its PID and dies
    // without running any destructor, as a crash would.
    close(fds[0]);
    auto started = PrivateCupsd::start();
    pid_t pid = started.ok() ? (*started)->pid() : -1;
    std::string root = started.ok() ? (*started)->root().string() : "";
    [[maybe_unused]] ssize_t n = write(fds[1], &pid, sizeof pid);
    n = write(fds[1], root.data(), root.size());
    _exit(0);
  }
  close(fds[1]);
  pid_t cupsdPid = -1;
  ASSERT_EQ(read(fds[0], &cupsdPid, sizeof cupsdPid), static_cast<ssize_t>(sizeof cupsdPid));
  char rootText[256] = {};
  ASSERT_GT(read(fds[0], rootText, sizeof rootText - 1), 0);
  close(fds[0]);
  waitpid(child, nullptr, 0);
  ASSERT_GT(cupsdPid, 0);

  // The orphaned scheduler is reparented; whoever reaps it, it must be gone
  // (or a zombie) soon, and its folder removed. The bound is generous: the
  // test checks that it happens, not how fast.
  suitetest::FolderWatch folder(rootText);  // before the look, so no removal goes unseen
  const suitetest::ProcessEndWatch cupsdEnd(cupsdPid);
  EXPECT_TRUE(cupsdEnd.waitForEnd(suitetest::deadlineIn(std::chrono::seconds(30))))
      << "cupsd " << cupsdPid << " outlived its test process";
  if (!cupsdEnd.ended()) kill(-cupsdPid, SIGKILL);
  EXPECT_TRUE(suitetest::waitUntil([&] { return !fs::exists(rootText); }, folder,
                                   suitetest::deadlineIn(std::chrono::seconds(30))));
}

TEST(PrivateCupsd, InstancesRunSideBySideWithoutSharingAnything) {
  // The first port each tries is held by another program: cupsd would run
  // on without it, so each must notice and take another.
  suitetesttest::HeldPort taken;
  ASSERT_GT(taken.port(), 0);
  PrivateCupsdOptions withPort;
  withPort.loopbackPort = true;
  withPort.pointClientsHere = false;
  withPort.portsToTryFirst = {taken.port()};
  auto a = startOrFail(withPort);
  auto b = startOrFail(withPort);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->root(), b->root());
  EXPECT_NE(a->port(), b->port());
  for (int port : {a->port(), b->port()}) {
    EXPECT_GT(port, 0);
    EXPECT_NE(port, taken.port());
    EXPECT_TRUE(outsideEphemeralRange(port)) << port;
  }

  ASSERT_TRUE(a->addQueue("only_a", kCommandPpd, "file:///dev/null").ok());
  EXPECT_TRUE(a->printerAttributes("only_a").ok());
  EXPECT_FALSE(b->printerAttributes("only_a").ok());

  // The loopback port answers command-line clients as the socket does.
  auto lpstat = suitetest::runProcess(
      {"lpstat", "-h", "127.0.0.1:" + std::to_string(a->port()), "-v", "only_a"});
  EXPECT_EQ(lpstat.exitStatus, 0) << lpstat.err;
  EXPECT_NE(lpstat.out.find("device for only_a:"), std::string::npos) << lpstat.out;
}

TEST(PrivateCupsd, PointsClientsOfThisProcessAndItsChildrenAtItself) {
  auto cupsd = startOrFail();
  ASSERT_TRUE(cupsd);
  ASSERT_TRUE(cupsd->addQueue("here", kCommandPpd, "file:///dev/null").ok());
  EXPECT_EQ(cupsd->clientEnvironment().at("CUPS_SERVER"), cupsd->socketPath().string());
  auto lpstat = suitetest::runProcess({"lpstat", "-v", "here"});  // CUPS_SERVER, inherited
  EXPECT_EQ(lpstat.exitStatus, 0) << lpstat.err;
  EXPECT_STREQ(cupsServer(), cupsd->socketPath().c_str());
}

TEST(PrivateCupsd, AQueueMarkedRemoteIsAnotherComputersQueueAfterTheRestart) {
  auto cupsd = startOrFail();
  ASSERT_TRUE(cupsd);
  for (const char* queue : {"local", "shared"})
    ASSERT_TRUE(cupsd->addQueue(queue, kCommandPpd, "file:///dev/null").ok());
  const auto marked = cupsd->markQueueRemote("shared");
  ASSERT_TRUE(marked.ok()) << marked.message() << cupsd->errorLogText();
  EXPECT_TRUE(cupsd->running());
  for (const auto& [queue, remote] : {std::pair{"local", false}, std::pair{"shared", true}}) {
    auto attributes = cupsd->printerAttributes(queue);
    ASSERT_TRUE(attributes.ok()) << queue << ": " << attributes.message();
    ASSERT_EQ((*attributes)["printer-type"].size(), 1u) << queue;
    const unsigned long type = std::stoul((*attributes)["printer-type"].front());
    EXPECT_EQ((type & CUPS_PRINTER_REMOTE) != 0, remote) << queue << " type " << type;
  }
  // A queue the scheduler never saved is named; the scheduler runs on.
  const auto unknown = cupsd->markQueueRemote("nowhere");
  EXPECT_FALSE(unknown.ok());
  EXPECT_NE(unknown.message().find("nowhere"), std::string::npos) << unknown.message();
  EXPECT_TRUE(cupsd->running());
  EXPECT_TRUE(cupsd->printerAttributes("local").ok());
}

TEST(PrivateCupsd, NamesThatWouldEscapeTheirFolderAreRefused) {
  auto cupsd = startOrFail();
  ASSERT_TRUE(cupsd);
  const fs::path program = kFilters / "capture-backend";
  for (const char* name : {"../escape", "a/b", ".hidden", "-opt", ""}) {
    if (*name) {
      EXPECT_FALSE(cupsd->installFilter(program, name).ok()) << name;
    }
    EXPECT_FALSE(cupsd->installBackend(program, *name ? name : "a b").ok()) << name;
    EXPECT_FALSE(cupsd->addQueue(name, kCommandPpd, "file:///dev/null").ok()) << name;
    EXPECT_TRUE(cupsd->storedPpdPath(name).empty()) << name;
  }
  EXPECT_FALSE(fs::exists(cupsd->root() / "root/usr/lib/escape"));
}

}  // namespace

namespace {

// One job of `user` (a held Create-Job, so it stays) carrying the PIN of
// PIN printing; the user is claimed through peer credentials, which root
// may give for any user.
int createJobWithPIN(PrivateCupsd& cupsd, const char* user, const char* pin) {
  http_t* http = httpConnect2(cupsd.socketPath().c_str(), 631, nullptr, AF_UNSPEC,
                              HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
  if (http == nullptr) return 0;
  httpSetAuthString(http, "PeerCred", user);
  ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               "ipp://localhost/printers/q");
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user);
  ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
  ippAddString(request, IPP_TAG_JOB, IPP_TAG_NAME, "KLVQPINPrintingValue", nullptr, pin);
  ipp_t* response = cupsDoRequest(http, request, "/printers/q");
  const int id = response != nullptr
                     ? ippGetInteger(ippFindAttribute(response, "job-id", IPP_TAG_INTEGER), 0)
                     : 0;
  ippDelete(response);
  httpClose(http);
  return id;
}

// The job's PIN as `user` reads it (empty when it is withheld).
std::string pinAsSeenBy(PrivateCupsd& cupsd, int job, const char* user) {
  http_t* http = httpConnect2(cupsd.socketPath().c_str(), 631, nullptr, AF_UNSPEC,
                              HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
  if (http == nullptr) return "<no connection>";
  httpSetAuthString(http, "PeerCred", user);
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               "ipp://localhost/printers/q");
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user);
  ipp_t* response = cupsDoRequest(http, request, "/jobs/");
  std::string pin;
  if (ipp_attribute_t* attr = ippFindAttribute(response, "KLVQPINPrintingValue", IPP_TAG_ZERO))
    pin = ippGetString(attr, 0, nullptr) != nullptr ? ippGetString(attr, 0, nullptr) : "";
  ippDelete(response);
  httpClose(http);
  return pin;
}

TEST(PrivateCupsdPrivacy, ThePINIsTheOwnersOnlyWhenKeptPrivate) {
  struct Case {
    bool keepPINPrivate;
    const char* ownerSees;
    const char* otherSees;
  };
  // "daemon" owns the job, "nobody" is another local user.
  const Case cases[] = {{true, "1234", ""}, {false, "1234", "1234"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keepPINPrivate ? "kept private" : "public");
    PrivateCupsdOptions options;
    options.keepPINPrivate = c.keepPINPrivate;
    auto cupsd = startOrFail(options);
    ASSERT_TRUE(cupsd);
    ASSERT_TRUE(cupsd->addQueue("q", kCommandPpd, "file:///dev/null").ok());
    const int job = createJobWithPIN(*cupsd, "daemon", "1234");
    ASSERT_GT(job, 0) << cupsLastErrorString();
    EXPECT_EQ(pinAsSeenBy(*cupsd, job, "daemon"), c.ownerSees);
    EXPECT_EQ(pinAsSeenBy(*cupsd, job, "nobody"), c.otherSees);
  }
}

}  // namespace
