/*
 * Exercises the Unix socket helpers on real files, in a temporary folder made anew for each test
 * and removed with its contents afterwards. Results are judged by the modes and file types left on
 * disk and by the credentials reported for a live connection. Paths that must not be taken over,
 * such as a plain file or a link, have to be refused and still be there.
 */
#include "platform/ipc/unix_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

class UnixSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/ipXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(UnixSocketTest, SocketFileGetsExactlyTheRequestedMode) {
  const mode_t previous = ::umask(077);  // a strict umask must not narrow the socket
  // With umask 077 a plain bind could give 0600 at most, so 0666 shows that the mask was overcome.
  for (mode_t mode : {mode_t{0666}, mode_t{0600}}) {
    const auto path = folder_ / ("s" + std::to_string(mode));
    auto socket = listenOnUnixSocket(path, mode);
    ASSERT_TRUE(socket) << socket.message();
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, mode);
  }
  EXPECT_EQ(::umask(previous), 077);  // and the umask is restored
}

TEST_F(UnixSocketTest, OnlyAnOldSocketOfOursIsReplaced) {
  const auto path = folder_ / "svc";
  {
    // Closing a listening socket leaves its file in place, so the end of this scope produces the
    // stale socket.
    auto first = listenOnUnixSocket(path, 0600);
    ASSERT_TRUE(first);
  }
  EXPECT_TRUE(listenOnUnixSocket(path, 0600)) << "a stale socket of ours is replaced";

  const auto file = folder_ / "file";
  std::ofstream(file) << "keep me";
  EXPECT_FALSE(listenOnUnixSocket(file, 0600));
  EXPECT_TRUE(std::filesystem::exists(file));

  const auto link = folder_ / "link";
  std::filesystem::create_symlink(file, link);
  EXPECT_FALSE(listenOnUnixSocket(link, 0600));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(UnixSocketTest, OverlongPathIsRefused) {
  // The leading slash makes the path one byte longer than kMaxSocketPathBytes.
  const std::string name(kMaxSocketPathBytes, 'x');
  EXPECT_FALSE(listenOnUnixSocket("/" + name, 0600));
  EXPECT_FALSE(connectToUnixSocket("/" + name));
}

TEST_F(UnixSocketTest, PeerCredentialsNameTheConnectingProcess) {
  const auto path = folder_ / "peer";
  auto listener = listenOnUnixSocket(path, 0600);
  ASSERT_TRUE(listener);
  auto client = connectToUnixSocket(path);
  ASSERT_TRUE(client) << client.message();
  // The client's connect completes from the listen backlog, so one thread can connect first and
  // accept afterwards.
  UniqueFd server(::accept(listener->get(), nullptr, nullptr));
  auto peer = peerCredentials(server.get());
  ASSERT_TRUE(peer);
  EXPECT_EQ(peer->pid, ::getpid());
  EXPECT_EQ(peer->uid, ::geteuid());
  EXPECT_FALSE(userNameForUid(::geteuid()).empty());
}

TEST_F(UnixSocketTest, SocketFolderIsFixedToItsModeOrRefused) {
  const auto folder = folder_ / "run" / "svc";
  ASSERT_TRUE(prepareSocketFolder(folder, 0755));
  ::chmod(folder.c_str(), 0777);
  ASSERT_TRUE(prepareSocketFolder(folder, 0755));
  struct stat info {};
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  // The mask 07777 also covers the setuid, setgid and sticky bits, which must be clear.
  EXPECT_EQ(info.st_mode & 07777, 0755u);

  const auto link = folder_ / "linked";
  // The target already has the right mode, so only the link itself can be the reason for refusal.
  std::filesystem::create_directory_symlink(folder, link);
  EXPECT_FALSE(prepareSocketFolder(link, 0755));
}

}  // namespace
}  // namespace platform
