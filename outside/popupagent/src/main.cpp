// popupagent: a stand-in for the popup agent of one user. It registers with
// relayd's local agent service, prints every message it is shown and answers
// questions from a script or its command line, from its saved answers, or
// not at all, as the popup client's preferences say (see kUsage).
#include <signal.h>
#include <suite/vendor.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "answer_script.h"
#include "platform/core/file_io.h"
#include "platform/ipc/unix_socket.h"
#include "popup_preferences.h"
#include "relayd/agent_client.h"
#include "saved_answers.h"

namespace {

constexpr const char kUsage[] =
    "usage: popupagent [--user NAME] [--answer TEXT] [--script FILE] [--delay SECONDS]\n"
    "                  [--socket PATH] [--register-only] [--help]\n"
    "\n"
    "  --user NAME      register as NAME (default: the user running the agent)\n"
    "  --answer TEXT    the answer to every question without a script line\n"
    "  --script FILE    answers, one line per question (answer TEXT, result N, timeout)\n"
    "  --delay SECONDS  wait this long before showing or answering anything\n"
    "  --register-only  register, print the session id and exit\n"
    "\n"
    "At each question the agent reads the popup client's preferences (the user's\n"
    "domain " SUITE_VENDOR_PREFIX ".popup over /Library/Preferences/" SUITE_VENDOR_PREFIX
    ".popup.plist over the\n"
    "defaults), as Relayconfig writes them:\n"
    "  - a question asked before is answered from the saved answers\n"
    "    (~/Library/Caches/" SUITE_VENDOR_PREFIX
    ".popup.lastanswers), which keep each answer with\n"
    "    its time; entries older than LastAnswersPurgeTime minutes are purged first\n"
    "    (0: kept for ever); timed-out questions are not saved;\n"
    "  - while ShowCostCenterNotifications is false, a cost-centre question (this\n"
    "    stand-in's rule: Answer Type 4, a choice from a list) is not shown: it is\n"
    "    answered from the saved answers, else as timed out.\n"
    "\n"
    "Registers again whenever relayd announces that it has started. Stops on\n"
    "SIGTERM or SIGINT. Exit status: 0, 1 when relayd cannot be reached, 2 usage,\n"
    "3 when the registration is refused.\n";

constexpr std::int64_t kCostCenterAnswerType = 4;

}  // namespace

// Everything the handlers need is set up before the connection is opened: script, fallback, signal
// mask and saved answers. After registration main only waits for a stop signal, and the handlers
// do the work.
int main(int argc, char** argv) {
  std::string user = platform::userNameForUid(geteuid());
  std::optional<std::string> answerText;
  std::string scriptFile;
  double delaySeconds = 0;
  std::filesystem::path socketPath = relayd::agentServiceSocketPath();
  bool registerOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that takes a value matches only when another argument follows it. A trailing
    // "--user" therefore falls through to the last branch and ends with the usage text and status
    // 2.
    if (a == "--user" && i + 1 < argc) {
      user = argv[++i];
    } else if (a == "--answer" && i + 1 < argc) {
      answerText = argv[++i];
    } else if (a == "--script" && i + 1 < argc) {
      scriptFile = argv[++i];
    } else if (a == "--delay" && i + 1 < argc) {
      delaySeconds = std::atof(argv[++i]);
    } else if (a == "--socket" && i + 1 < argc) {
      socketPath = argv[++i];
    } else if (a == "--register-only") {
      registerOnly = true;
    } else if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }

  popupagent::AnswerScript script;
  if (!scriptFile.empty()) {
    auto bytes = platform::readFile(scriptFile, 1 << 20);
    // A file that cannot be read and a script with an unknown word end up in the same result, so
    // both are reported below and exit with status 2 before relayd is contacted.
    auto parsed = bytes ? popupagent::AnswerScript::parse(std::string(bytes->begin(), bytes->end()))
                        : platform::Result<popupagent::AnswerScript>::failure(bytes.message());
    if (!parsed) {
      std::fprintf(stderr, "popupagent: %s\n", parsed.message().c_str());
      return 2;
    }
    script = std::move(parsed).value();
  }
  // Set after the script is moved in, because the move assignment also replaces the fallback; set
  // earlier, the command line's answer would be lost. Without --answer the text stays unset, so
  // such a question gets Dialog Result 1 and no Response Value.
  popupagent::Answer fallback;
  fallback.text = answerText;
  script.setFallback(fallback);

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Blocked before the client is created, since threads started later inherit the mask. A thread
  // with these signals unblocked could take SIGTERM with its default action and end the process
  // before sigwait sees it.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const auto delay = std::chrono::duration<double>(delaySeconds);
  relayd::AgentHandlers handlers;
  handlers.showNotification = [delay](const platform::Dictionary& request) {
    std::this_thread::sleep_for(delay);
    std::printf("message: %s\n", request.get("Message").stringValue().c_str());
    // Output to a pipe or file is buffered in blocks, so without the flush a program reading along
    // would see the message late.
    std::fflush(stdout);
  };
  // Declared, like the script, before the client: the question handler holds references to both,
  // and locals are destroyed in reverse order, so the client goes first.
  popupagent::SavedAnswers savedAnswers(popupagent::savedAnswersPath());
  handlers.responseForNotification =
      [delay, &script, &savedAnswers](
          const platform::Dictionary& request) -> platform::Result<platform::Dictionary> {
    std::this_thread::sleep_for(delay);
    const std::string message = request.get("Message").stringValue();
    // Read again at each question, so a changed preference takes effect without restarting the
    // agent.
    const popupagent::PopupPreferences preferences = popupagent::readPopupPreferences();
    // Saved answers come before the script, so a repeated question uses up no script line. With
    // the lines "answer A" and "answer B", asking Q1, Q1, Q2 gives A, A, B as long as the first
    // answer is still saved.
    if (auto saved = savedAnswers.lookUp(request, preferences.purgeMinutes)) {
      std::printf("question: %s -> %s (saved answer)\n", message.c_str(),
                  saved->text.value_or("(no text)").c_str());
      std::fflush(stdout);
      return popupagent::AnswerScript::reply(request, *saved);
    }
    // Reached only without a saved answer, so a known cost-centre question is still answered while
    // notifications are off. This branch takes no script line and saves nothing, so the question
    // can be shown once the preference is on again.
    if (!preferences.showCostCenterNotifications &&
        request.get("Answer Type").intValue() == kCostCenterAnswerType) {
      popupagent::Answer notShown;
      notShown.timedOut = true;
      notShown.dialogResult = 0;
      std::printf("question: %s -> (not shown: cost-centre notifications are off)\n",
                  message.c_str());
      std::fflush(stdout);
      return popupagent::AnswerScript::reply(request, notShown);
    }
    const popupagent::Answer answer = script.next();
    std::printf("question: %s -> %s\n", message.c_str(),
                answer.timedOut ? "(timed out)" : answer.text.value_or("(no text)").c_str());
    std::fflush(stdout);
    savedAnswers.save(request, answer);
    return popupagent::AnswerScript::reply(request, answer);
  };

  auto client = relayd::AgentClient::connect(user, handlers, socketPath);
  if (!client) {
    std::fprintf(stderr, "popupagent: %s\n", client.message().c_str());
    return 1;
  }
  auto session = client.value()->registerAgent();
  if (!session) {
    std::fprintf(stderr, "popupagent: registration refused: %s\n", session.message().c_str());
    return 3;
  }
  std::printf("registered %s session %lld\n", user.c_str(), static_cast<long long>(*session));
  std::fflush(stdout);
  if (registerOnly) return 0;
  // A failure here is printed but does not end the agent: the registration made above stands, and
  // it goes on waiting for a stop signal.
  if (auto observing = client.value()->reregisterOnDaemonStart(); !observing) {
    std::fprintf(stderr, "popupagent: %s\n", observing.message().c_str());
  }
  int signalNumber = 0;
  // sigwait returns 0 once it has taken one of the two signals and an error number otherwise, so
  // the loop repeats until a stop signal has arrived. Either signal leads to exit status 0.
  while (sigwait(&stopSignals, &signalNumber) != 0) {
  }
  return 0;
}
