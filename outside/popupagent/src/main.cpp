// popupagent: a stand-in for the popup agent of one user. It registers with
// relayd's local agent service, prints every message it is shown and answers
// questions from a script or its command line.
//
//   popupagent [--user NAME] [--answer TEXT] [--script FILE] [--delay SECONDS]
//              [--socket PATH] [--register-only]
//
//   --user NAME      register as NAME (default: the user running the agent)
//   --answer TEXT    the answer to every question without a script line
//   --script FILE    answers, one line per question (see answer_script.h)
//   --delay SECONDS  wait this long before showing or answering anything
//   --register-only  register, print the session id and exit
//
// Registers again whenever relayd announces that it has started. Stops on
// SIGTERM or SIGINT. Exit status: 0, 1 when relayd cannot be reached, 3 when
// the registration is refused.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "answer_script.h"
#include "platform/core/file_io.h"
#include "platform/ipc/unix_socket.h"
#include "relayd/agent_client.h"

int main(int argc, char** argv) {
  std::string user = platform::userNameForUid(geteuid());
  std::optional<std::string> answerText;
  std::string scriptFile;
  double delaySeconds = 0;
  std::filesystem::path socketPath = relayd::agentServiceSocketPath();
  bool registerOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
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
    } else {
      std::fprintf(
          stderr,
          "usage: popupagent [--user NAME] [--answer TEXT] [--script FILE] [--delay SECONDS] "
          "[--socket PATH] [--register-only]\n");
      return 2;
    }
  }

  popupagent::AnswerScript script;
  if (!scriptFile.empty()) {
    auto bytes = platform::readFile(scriptFile, 1 << 20);
    auto parsed = bytes ? popupagent::AnswerScript::parse(std::string(bytes->begin(), bytes->end()))
                        : platform::Result<popupagent::AnswerScript>::failure(bytes.message());
    if (!parsed) {
      std::fprintf(stderr, "popupagent: %s\n", parsed.message().c_str());
      return 2;
    }
    script = std::move(parsed).value();
  }
  popupagent::Answer fallback;
  fallback.text = answerText;
  script.setFallback(fallback);

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const auto delay = std::chrono::duration<double>(delaySeconds);
  relayd::AgentHandlers handlers;
  handlers.showNotification = [delay](const platform::Dictionary& request) {
    std::this_thread::sleep_for(delay);
    std::printf("message: %s\n", request.get("Message").stringValue().c_str());
    std::fflush(stdout);
  };
  handlers.responseForNotification =
      [delay,
       &script](const platform::Dictionary& request) -> platform::Result<platform::Dictionary> {
    std::this_thread::sleep_for(delay);
    const popupagent::Answer answer = script.next();
    std::printf("question: %s -> %s\n", request.get("Message").stringValue().c_str(),
                answer.timedOut ? "(timed out)" : answer.text.value_or("(no text)").c_str());
    std::fflush(stdout);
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
  if (auto observing = client.value()->reregisterOnDaemonStart(); !observing) {
    std::fprintf(stderr, "popupagent: %s\n", observing.message().c_str());
  }
  int signalNumber = 0;
  while (sigwait(&stopSignals, &signalNumber) != 0) {
  }
  return 0;
}
