// The backend child-process transport: the backend's command line, and (in
// forked children) running a test backend on the process's descriptors
// 1, 3 and 4 and giving them back.
#include <cups/cups.h>
#include <cups/sidechannel.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <printerio/TZEPIOBackendUT.h>
#include <signal.h>
#include <suitetest/event_wait.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forked_child.h"

namespace printerio {
namespace {

namespace fs = std::filesystem;
using test::RunInForkedChild;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CupsBackendChild, ArgumentZeroShowsNoUserInformation) {
  struct Case {
    std::string uri, shown;
  } cases[] = {
      {"usb://Kelvo/Model?serial=1", "usb://Kelvo/Model?serial=1"},
      {"ipp://ana:secret@printer:631/ipp/print", "ipp://printer:631/ipp/print"},
      {"socket://user@10.0.0.2:9100", "socket://10.0.0.2:9100"},
      {"ipp://printer/path@not-user-info", "ipp://printer/path@not-user-info"},
      {"socket://" + std::string(200, 'h'), "socket://" + std::string(118, 'h')},
  };
  for (const Case& c : cases) EXPECT_EQ(TZEPIOBackendUT::PublicDeviceURI(c.uri), c.shown) << c.uri;
}

TEST(CupsBackendChild, TheUserNameSurvivesTheOptionsParser) {
  for (const std::string user : {"ana", "Ana Lee", "o'brien", "say \"hi\"", "back\\slash"}) {
    const auto arguments = TZEPIOBackendUT::BackendArguments("usb://x", &user, nullptr, 0);
    cups_option_t* options = nullptr;
    const int count = cupsParseOptions(arguments[5].c_str(), 0, &options);
    EXPECT_EQ(count, 2) << arguments[5];
    const char* owner = cupsGetOption("com.apple.print.JobInfo.PMJobOwner", count, options);
    EXPECT_STREQ(owner, user.c_str()) << arguments[5];
    EXPECT_STREQ(cupsGetOption("ZEPQueuingMode", count, options), "0");
    cupsFreeOptions(count, options);
  }
}

TEST(CupsBackendChild, ArgumentsFollowTheBackendConvention) {
  const auto plain =
      TZEPIOBackendUT::BackendArguments("usb://Maker/Model?serial=1", nullptr, nullptr, 0);
  EXPECT_EQ(plain, (std::vector<std::string>{"usb://Maker/Model?serial=1", "1", "", "", "1",
                                             "ZEPQueuingMode=0"}));
  const std::string longUser(300, 'u'), document = "Report";
  const auto cut = TZEPIOBackendUT::BackendArguments("usb://x", &longUser, &document, 1);
  EXPECT_EQ(cut[2], "");  // 300 bytes do not fit in 192
  EXPECT_EQ(cut[3], "Report");
  EXPECT_EQ(cut[5], "");  // nor does the options text in 240
  const auto other = TZEPIOBackendUT::BackendArguments("usb://x", nullptr, nullptr, 7);
  EXPECT_EQ(other[5], "");  // no queuing option for other modes
}

// A private CUPS program folder whose backends are the test backend.
class BackendChildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kelvo-backend-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "backend");
    fs::create_directories(root_ / "record");
    for (const char* scheme : {"usb", "kelvovqnetwork"}) {
      fs::create_symlink(PRINTERIO_TEST_BACKEND, root_ / "backend" / scheme);
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  // Points this (forked) process at the folder.
  void UseFolder(const char* mode = "normal") {
    ::setenv("CUPS_SERVERBIN", root_.c_str(), 1);
    ::setenv("KELVO_TEST_BACKEND_DIR", (root_ / "record").c_str(), 1);
    ::setenv("KELVO_TEST_BACKEND_MODE", mode, 1);
  }
  fs::path Record(const char* name) const { return root_ / "record" / name; }

  fs::path root_;
};

// Puts /dev/null on descriptors 3 and 4 where they are free, so that a
// descriptor of the test's own (a folder watch) cannot take a number the
// transport hands to the backend's channels.
void HoldChannelNumbers() {
  const int opened = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const int null = ::fcntl(opened, F_DUPFD_CLOEXEC, 5);
  ::close(opened);
  for (int fd : {3, 4})
    if (::fcntl(fd, F_GETFD) < 0) ::dup2(null, fd);
  ::close(null);
}

struct stat StatOf(int fd) {
  struct stat info {};
  ::fstat(fd, &info);
  return info;
}

TEST_F(BackendChildTest, RunsTheBackendAsAFilterWouldSeeIt) {
  RunInForkedChild([&] {
    UseFolder();
    const struct stat before = StatOf(1);
    const std::string uri = "usb://ana:secret@Kelvo/Model?serial=1";
    auto io = ZEPIOMake<TZEPIOBackendUT>(platform::Value(uri));
    const std::string user = "Ana \"L\"", document = "Doc";
    ASSERT_EQ(io->InitializeWithParams(nullptr, &user, &document, 0), kZEPIONoErr);
    ASSERT_EQ(io->Open(), kZEPIONoErr);

    char status[64];
    std::uint64_t length = sizeof status;
    EXPECT_EQ(io->Read(status, &length, nullptr), kZEPIONoErr);  // the back channel
    EXPECT_EQ(std::string(status, length), std::string("\0\x08STS:0;", 8));
    platform::Value id;
    EXPECT_EQ(io->GetAttribute(kUSBIOMGetDeviceID, &id), kZEPIONoErr);  // the side channel
    EXPECT_EQ(id, platform::Value("MFG:Kelvo;MDL:Test Backend;"));

    std::string sent;
    for (int i = 0; i < 100; ++i) sent += "block " + std::to_string(i) + std::string(1000, 'x');
    for (std::size_t at = 0; at < sent.size();) {
      std::uint64_t piece = sent.size() - at;
      ASSERT_EQ(io->Write(sent.data() + at, &piece, 0), kZEPIONoErr);
      at += piece;
    }
    EXPECT_EQ(io->SetAttribute(kUSBBackendDrainOutput, nullptr), kZEPIONoErr);
    EXPECT_EQ(io->Close(0), kZEPIONoErr);
    EXPECT_EQ(io->Terminate(), kZEPIONoErr);

    EXPECT_EQ(ReadFile(Record("data")), sent);
    const auto args = Lines(ReadFile(Record("args")));
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(args[0], "usb://Kelvo/Model?serial=1");  // no password on the command line
    EXPECT_EQ(args[2], user);
    EXPECT_EQ(args[3], document);
    EXPECT_EQ(ReadFile(Record("device_uri")), uri);
    EXPECT_EQ(Lines(ReadFile(Record("fds"))), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(::getenv("DEVICE_URI"), nullptr);  // never set in this process

    const struct stat after = StatOf(1);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_dev, before.st_dev);
  });
}

// A process may start with descriptor 3 or 4 free (a program run without
// them): the transport's own descriptors must not take those numbers, which
// the backend's back and side channels get. Otherwise a channel replaces
// one of them: the status waiting on the back channel is swallowed or every
// write gives up, and an abort writes into the side channel.
TEST_F(BackendChildTest, ChannelsTakeDescriptorsThreeAndFourWhenTheyAreFree) {
  const struct Case {
    const char* name;
    std::vector<int> free;
  } cases[] = {{"3 free", {3}}, {"4 free", {4}}, {"3 and 4 free", {3, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Record("ready"));
    fs::remove(Record("sidechannel"));
    RunInForkedChild([&] {
      UseFolder();
      // The test's own watch must not take 3 or 4 either: both are held
      // while it is made, then the case's are freed.
      HoldChannelNumbers();
      suitetest::FolderWatch record(root_ / "record");
      for (int fd : c.free) ::close(fd);
      auto io = ZEPIOMake<TZEPIOBackendUT>(platform::Value("usb://Kelvo/Model?serial=1"));
      ASSERT_EQ(io->Initialize(), kZEPIONoErr);
      // The backend has written its status packet once it says it is ready.
      ASSERT_TRUE(suitetest::waitUntil([&] { return fs::exists(Record("ready")); }, record,
                                       suitetest::deadlineIn(std::chrono::seconds(20))));
      ASSERT_EQ(io->Open(), kZEPIONoErr);
      char status[64];
      std::uint64_t length = sizeof status;
      EXPECT_EQ(io->Read(status, &length, nullptr), kZEPIONoErr);
      EXPECT_EQ(std::string(status, length), std::string("\0\x08STS:0;", 8));

      // A MiB, sixteen times what the pipe holds: the backend reads while we write.
      std::string sent;
      for (int i = 0; sent.size() < (1u << 20); ++i) sent += std::to_string(i) + ',';
      for (std::size_t at = 0; at < sent.size();) {
        std::uint64_t piece = sent.size() - at;
        ASSERT_EQ(io->Write(sent.data() + at, &piece, 0), kZEPIONoErr) << "at byte " << at;
        ASSERT_GT(piece, 0u);
        at += piece;
      }
      EXPECT_EQ(io->SetAttribute(kUSBBackendDrainOutput, nullptr), kZEPIONoErr);
      EXPECT_EQ(io->Close(0), kZEPIONoErr);
      EXPECT_EQ(io->Terminate(), kZEPIONoErr);

      EXPECT_EQ(ReadFile(Record("data")), sent);
      // The drain was the only request the side channel carried.
      EXPECT_EQ(Lines(ReadFile(Record("sidechannel"))),
                std::vector<std::string>{std::to_string(CUPS_SC_CMD_DRAIN_OUTPUT)});
      for (int fd : c.free) EXPECT_LT(::fcntl(fd, F_GETFD), 0) << fd << " is free again";
    });
  }
}

// Once the backend has gone, writing its side channel or data pipe raises
// SIGPIPE, whose default action would end this process. The requests fail
// as any that cannot be sent: they count as timed out (a reset answers that
// status, a device-ID request no value and 0), and a write answers EPIPE,
// which later requests repeat. No SIGPIPE is left behind.
TEST_F(BackendChildTest, ABackendThatHasGoneDoesNotEndTheProcess) {
  RunInForkedChild([&] {
    UseFolder("gone");
    ::signal(SIGPIPE, SIG_DFL);
    auto io = ZEPIOMake<TZEPIOBackendUT>(platform::Value("usb://Kelvo/Model?serial=NOPE"));
    ASSERT_EQ(io->Initialize(), kZEPIONoErr);
    ASSERT_EQ(io->Open(), kZEPIONoErr);
    const suitetest::ProcessEndWatch backend(io->BackendProcessID());
    ASSERT_TRUE(backend.waitForEnd(suitetest::deadlineIn(std::chrono::seconds(20))));

    platform::Value id;
    EXPECT_EQ(io->GetAttribute(kUSBIOMGetDeviceID, &id), kZEPIONoErr);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(io->SetAttribute(kUSBIOMSoftReset, nullptr), CUPS_SC_STATUS_TIMEOUT);
    std::uint64_t length = 4;
    EXPECT_EQ(io->Write("data", &length, 0), EPIPE);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(io->SetAttribute(kUSBIOMSoftReset, nullptr), EPIPE);

    sigset_t pending, blocked;
    ASSERT_EQ(::sigpending(&pending), 0);
    EXPECT_EQ(::sigismember(&pending, SIGPIPE), 0) << "a SIGPIPE is left pending";
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, nullptr, &blocked), 0);
    EXPECT_EQ(::sigismember(&blocked, SIGPIPE), 0) << "SIGPIPE stays blocked";
    EXPECT_EQ(io->Terminate(), kZEPIONoErr);
  });
}

// The descriptor helpers of the backend's start and end.
TEST_F(BackendChildTest, DescriptorHelpersWorkWithinTheProcesssOwnLimit) {
  RunInForkedChild([&] {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    limit.rlim_cur = 300;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    int maximum = 0;
    EXPECT_EQ(TZEPIOBackendUT::getMaxOpenFiles(&maximum), kZEPIONoErr);
    EXPECT_EQ(maximum, 300);

    // From the first descriptor up, and nothing below it.
    for (int fd : {140, 160, 299}) ASSERT_EQ(::dup2(STDERR_FILENO, fd), fd);
    TZEPIOBackendUT::closeAllFiles(150);
    EXPECT_GE(::fcntl(140, F_GETFD), 0);
    EXPECT_LT(::fcntl(160, F_GETFD), 0);
    EXPECT_LT(::fcntl(299, F_GETFD), 0);

    int fd = 140;
    TZEPIOBackendUT::safeClose(&fd);
    EXPECT_EQ(fd, -1);
    EXPECT_LT(::fcntl(140, F_GETFD), 0);
    TZEPIOBackendUT::safeClose(&fd);  // -1 stays -1, and nothing else closes
    EXPECT_GE(::fcntl(STDERR_FILENO, F_GETFD), 0);
  });
}

// waitFinishIO closes the given descriptors, so the backend sees the end of
// its input, and waits for the backend: for it alone, never for another
// child of the host.
TEST_F(BackendChildTest, WaitFinishIOWaitsForTheBackendAlone) {
  RunInForkedChild([&] {
    UseFolder();
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    for (int& end : hold) {  // above 4, which the transport takes over
      const int moved = ::fcntl(end, F_DUPFD_CLOEXEC, 5);
      ::close(end);
      end = moved;
    }
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {  // the host's own child: runs until its pipe closes
      ::close(hold[1]);
      char byte;
      while (::read(hold[0], &byte, 1) > 0) {
      }
      ::_exit(7);
    }
    ::close(hold[0]);

    auto io = ZEPIOMake<TZEPIOBackendUT>(platform::Value("usb://Kelvo/Model?serial=1"));
    HoldChannelNumbers();
    suitetest::FolderWatch record(root_ / "record");
    ASSERT_EQ(io->Initialize(), kZEPIONoErr);
    // Once ready, the backend has written its status and only reads.
    ASSERT_TRUE(suitetest::waitUntil([&] { return fs::exists(Record("ready")); }, record,
                                     suitetest::deadlineIn(std::chrono::seconds(20))));
    int descriptors[5] = {-1, STDOUT_FILENO, -1, 3, 4};
    EXPECT_EQ(io->waitFinishIO(descriptors), kZEPIONoErr);
    for (int fd : descriptors) EXPECT_EQ(fd, -1);
    EXPECT_TRUE(fs::exists(Record("done"))) << "the backend saw the end of its input";
    EXPECT_EQ(io->BackendProcessID(), 0);

    int status = 0;
    EXPECT_EQ(::waitpid(other, &status, WNOHANG), 0) << "the other child was reaped";
    ::close(hold[1]);
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
    EXPECT_EQ(io->Terminate(), kZEPIONoErr);
  });
}

TEST_F(BackendChildTest, OneTransportHoldsTheDescriptorsAtATime) {
  RunInForkedChild([&] {
    UseFolder();
    auto first = ZEPIOMake<TZEPIOBackendUT>(platform::Value("usb://Kelvo/A"));
    auto second = ZEPIOMake<TZEPIOBackendUT>(platform::Value("usb://Kelvo/B"));
    ASSERT_EQ(first->Initialize(), kZEPIONoErr);
    EXPECT_EQ(second->Initialize(), EBUSY);
    EXPECT_EQ(first->Terminate(), kZEPIONoErr);
    EXPECT_EQ(second->Initialize(), kZEPIONoErr);
    EXPECT_EQ(second->Terminate(), kZEPIONoErr);
  });
}

TEST_F(BackendChildTest, AFailedStartLeavesStandardOutputAloneAndRefusesWrites) {
  RunInForkedChild([&] {
    UseFolder();
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    ::dup2(out[1], 1);
    struct Case {
      const char* uri;
      ZEPIOStatus status;
    } cases[] = {{"missing://printer", ENOENT}, {"../../bin/sh:x", EINVAL}};
    for (const Case& c : cases) {
      auto io = ZEPIOMake<TZEPIOBackendUT>(platform::Value(c.uri));
      EXPECT_EQ(io->InitializeWithParams(nullptr, nullptr, nullptr, 0), c.status) << c.uri;
      std::uint64_t length = 5;
      EXPECT_EQ(io->Write("leak!", &length, 0), ENXIO) << c.uri;
      EXPECT_EQ(length, 0u);
      EXPECT_EQ(io->Terminate(), kZEPIONoErr);
    }
    int held = -1;
    ASSERT_EQ(::ioctl(out[0], FIONREAD, &held), 0);
    EXPECT_EQ(held, 0);  // nothing reached the real standard output
  });
}

TEST_F(BackendChildTest, ABackendThatIgnoresTerminationIsKilled) {
  RunInForkedChild([&] {
    UseFolder("stubborn");
    auto io = ZEPIOMake<TZEPIOBackendUT>(platform::Value("usb://Kelvo/Stuck"));
    io->SetKillGrace(std::chrono::milliseconds(100));
    ASSERT_EQ(io->Initialize(), kZEPIONoErr);
    const pid_t backend = io->BackendProcessID();
    ASSERT_GT(backend, 0);
    EXPECT_EQ(io->Terminate(), kZEPIONoErr);
    EXPECT_NE(::kill(backend, 0), 0);  // gone, and reaped
    EXPECT_EQ(errno, ESRCH);
  });
}

}  // namespace
}  // namespace printerio
