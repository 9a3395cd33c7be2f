// relayclient: plays the print-release server against a running relayd.
//
//   relayclient [--port N] [--secrets FILE] [--encrypt] [--session ID] message TEXT
//   relayclient [--port N] [--secrets FILE] [--encrypt] [--session ID] question TEXT [CHOICE...]
//
// Prints the daemon's reply. The secrets file is the daemon's (the default
// is the one relayd reads); port 28201 by default.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "st/Crypt.h"
#include "st/Keys.h"
#include "suitetest/relay_client.h"

namespace {

constexpr const char* kUsage =
    "usage: relayclient [--port N] [--secrets FILE] [--encrypt] [--session ID] "
    "message|question TEXT [CHOICE...]\n";

}  // namespace

// Exits with 0 after printing the help or a reply, whatever code the reply carries; with 1 when
// the secrets do not load or the conversation fails; with 2 when the words make no request.
int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::printf(
        "%sA test peer: sends relayd one message or question, as a print-release\n"
        "server does, and prints the answer.\n",
        kUsage);
    return 0;
  }
  std::uint16_t port = 28201;
  std::string secretsFile = relayd::SecretsFilePath().string();
  bool encrypt = false;
  std::uint32_t session = 0;
  std::vector<std::string> words;
  // Options may stand before, between or after the words, because what is not recognised as an
  // option is kept in order. An option with a value counts as one just when an argument follows
  // it, so a trailing --port becomes a word. For "--port 5000 message Hi" the loop leaves port
  // 5000 and the words message and Hi.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      port = static_cast<std::uint16_t>(std::atoi(argv[++i]));
    } else if (a == "--secrets" && i + 1 < argc) {
      secretsFile = argv[++i];
    } else if (a == "--session" && i + 1 < argc) {
      session = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--encrypt") {
      encrypt = true;
    } else {
      words.push_back(a);
    }
  }
  if (words.size() < 2 || (words[0] != "message" && words[0] != "question")) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  auto secrets = relayd::ProtocolSecrets::Load(secretsFile);
  if (!secrets) {
    std::fprintf(stderr, "relayclient: %s\n", secrets.message().c_str());
    return 1;
  }
  // Left empty, the conversation stays plain; --encrypt fills it with 16 random bytes made for
  // this run.
  std::optional<std::vector<std::uint8_t>> key;
  if (encrypt) {
    key = std::vector<std::uint8_t>(16);
    relayd::FillRandom(*key);
  }
  // A placeholder that one of the two branches below overwrites.
  platform::Result<suitetest::Reply> reply = platform::Result<suitetest::Reply>::failure("");
  if (words[0] == "message") {
    suitetest::MessageRequest request;
    request.message = words[1];
    request.sessionId = session;
    reply = suitetest::sendMessageTo(port, *secrets, request, key);
  } else {
    suitetest::QuestionRequest request;
    request.message = words[1];
    request.sessionId = session;
    // Choices turn the question into a list: "question Size? A4 A3" gives four words, so
    // answerType becomes 4 and listValues holds A4 and A3. Without choices answerType keeps its
    // default of 1.
    if (words.size() > 2) {
      request.answerType = 4;
      request.listValues.assign(words.begin() + 2, words.end());
    }
    reply = suitetest::sendQuestionTo(port, *secrets, request, key);
  }
  if (!reply) {
    std::fprintf(stderr, "relayclient: %s\n", reply.message().c_str());
    return 1;
  }
  std::printf("reply %s code %d", reply->verb.c_str(), reply->code);
  // readReply sets didTimeout and dialogResult together, so testing the first is enough to read
  // both.
  if (reply->didTimeout)
    std::printf(" did-timeout %u dialog-result %u", *reply->didTimeout, *reply->dialogResult);
  if (reply->responseValue) std::printf(" response \"%s\"", reply->responseValue->c_str());
  std::printf("\n");
  return 0;
}
