// kelvo-test-helper-call: one call to the privileged helper, for tests that
// call it as a user other than themselves (run through setpriv).
//
// Usage: kelvo-test-helper-call <socket> <function> [key=value ...]
// Sends {queueName, function, key: value ...} and prints the reply as an XML
// property list; exit 0 with a reply, 1 when the call failed.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/plist.h"
#include "platform/ipc/connection.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: kelvo-test-helper-call SOCKET FUNCTION [KEY=VALUE]...\n";
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("%sA test peer: makes one call to the privileged helper listening on SOCKET\n"
                "and prints its answer as an XML property list.\n",
                kUsage);
    return 0;
  }
  if (argc < 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  platform::Dictionary request{{"function", argv[2]}};
  for (int i = 3; i < argc; ++i) {
    const std::string field = argv[i];
    const std::size_t equals = field.find('=');
    if (equals == std::string::npos) return 2;
    request.set(field.substr(0, equals), field.substr(equals + 1));
  }
  auto connection = platform::Connection::connect(
      argv[1], [](platform::Connection&, const std::string&, const platform::Array&) {
        return platform::Result<platform::Value>::failure("no calls");
      });
  if (!connection) {
    std::fprintf(stderr, "%s\n", connection.message().c_str());
    return 1;
  }
  auto reply = (*connection)->call(argv[2], platform::Array{request}, std::chrono::seconds(30));
  if (!reply) {
    std::fprintf(stderr, "%s\n", reply.message().c_str());
    return 1;
  }
  auto text = platform::serializePropertyList(*reply, platform::PlistFormat::Xml);
  if (!text) return 1;
  std::fwrite(text->data(), 1, text->size(), stdout);
  return 0;
}
