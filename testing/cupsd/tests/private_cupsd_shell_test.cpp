// The shell form of the private scheduler, as scripts/demo and shell-driven
// tests use it.
#include <gtest/gtest.h>

#include <filesystem>

#include "held_port.h"
#include "suitetest/process.h"

namespace {

namespace fs = std::filesystem;
using suitetest::runProcess;

// Drives the private scheduler's shell helper as a caller would, once by sourcing it into a bash
// script and otherwise by running it as a command. The tests judge it by exit status, printed text
// and what is left on disk. In the command form nothing but the printed settings and the root
// folder links one call to the next, so the order is start, env, stop.
const std::string kScript = PRIVATE_CUPSD_SCRIPT;
const std::string kFiltersFolder = KELVO_TEST_FILTERS_DIR;

TEST(PrivateCupsdShell, SourcedFunctionsRunACommandJobAndCleanUp) {
  // The first port to try is held by another program: the helper must not
  // take the running cupsd for ready and must go on to another port.
  suitetesttest::HeldPort taken;
  ASSERT_GT(taken.port(), 0);
  // One script: start, queue, job, state, stop; prints what the test checks.
  const std::string script =
      "set -e\n"
      "source \"$1\"\n"
      "private_cupsd_start --port\n"
      "trap private_cupsd_stop EXIT\n"
      "root=$PRIVATE_CUPSD_ROOT\n"
      "echo \"root=$root\"\n"
      "read -r low high </proc/sys/net/ipv4/ip_local_port_range\n"
      "echo \"port=$PRIVATE_CUPSD_PORT\"\n"
      "if [ \"$PRIVATE_CUPSD_PORT\" -lt \"$low\" ] || [ \"$PRIVATE_CUPSD_PORT\" -gt \"$high\" ]; "
      "then echo 'outside the ephemeral range'; fi\n"
      "private_cupsd_install_filter \"$2\"\n"
      "private_cupsd_add_queue q \"$3/kelvo-test-command.ppd\" file:///dev/null\n"
      "printf '#CUPS-COMMAND\\nSTATE: +org.kelvo-test-shell\\n' >\"$root/cmd\"\n"
      "id=$(lp -d q -o document-format=application/vnd.cups-command \"$root/cmd\" | sed -n "
      "'s/.*q-\\([0-9]*\\).*/\\1/p')\n"
      "for i in $(seq 400); do lpstat -W completed -o q | grep -q \"q-$id \" && break; sleep 0.05; "
      "done\n"
      "lpstat -h \"127.0.0.1:$PRIVATE_CUPSD_PORT\" -l -p q\n"
      "private_cupsd_stop\n"
      "[ -e \"$root\" ] && echo 'folder left'\n"
      "echo \"server=${CUPS_SERVER-unset}\"\n";
  suitetest::ProcessOptions options;
  // The kernel picked the held port, and it stays taken until `taken` goes out of scope after the
  // run.
  options.environment["PRIVATE_CUPSD_PORTS"] = std::to_string(taken.port());
  // With `-c`, bash takes "test" as $0, so the helper is $1, the filter $2 and the PPD folder $3.
  auto r = runProcess(
      {"bash", "-c", script, "test", kScript, KELVO_TEST_COMMAND_FILTER, kFiltersFolder}, options);
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("outside the ephemeral range"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("port=" + std::to_string(taken.port()) + "\n"), std::string::npos) << r.out;
  // This reason comes from the STATE line in the command file, the next from the filter's own last
  // line, so together they show it ran to its end.
  EXPECT_NE(r.out.find("org.kelvo-test-shell"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.out.find("org.kelvo-test-done"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("folder left"), std::string::npos);
  // `${CUPS_SERVER-unset}` gives "unset" only for a variable that does not exist; an empty one
  // would print "server=".
  EXPECT_NE(r.out.find("server=unset"), std::string::npos);
}

TEST(PrivateCupsdShell, CommandFormLeavesTheSchedulerToTheCallerUntilStop) {
  auto start = runProcess({kScript, "start"});
  ASSERT_EQ(start.exitStatus, 0) << start.err;
  // What start prints is shell code, so it is put before the commands and sets the variables they
  // use.
  auto env = runProcess({"bash", "-c", start.out + "echo \"$PRIVATE_CUPSD_ROOT\"; lpstat -r"});
  ASSERT_EQ(env.exitStatus, 0) << env.err;
  // The root is echoed before lpstat runs, so it is the first line.
  const std::string root = env.out.substr(0, env.out.find('\n'));
  EXPECT_NE(env.out.find("scheduler is running"), std::string::npos) << env.out;

  auto again = runProcess({kScript, "env", root});
  EXPECT_EQ(again.out, start.out);

  auto stop = runProcess({kScript, "stop", root});
  EXPECT_EQ(stop.exitStatus, 0) << stop.err;
  EXPECT_FALSE(fs::exists(root));
}

TEST(PrivateCupsdShell, StopRefusesFoldersItDidNotMake) {
  for (const char* folder : {"/", "/tmp", "/tmp/kelvo-cupsd-sh.none", "/etc/cups"}) {
    auto r = runProcess({kScript, "stop", folder});
    EXPECT_NE(r.exitStatus, 0) << folder;
  }
  // A nonzero exit alone would not show that the folder was left in place.
  EXPECT_TRUE(fs::exists("/tmp"));
}

}  // namespace
