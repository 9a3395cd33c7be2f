// SNMP answers as a backend's side channel delivers them (object, zero
// byte, value): the reader never reads past the answer, and a value it
// accepts fits the caller's buffer with its terminating zero byte.
#include <printerio/ZEPIOSideChannelAnswers.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace printerio;
  if (size < 1) return 0;
  // The first byte picks the caller's buffer size, so values overflow it too.
  const std::uint64_t capacity = 2 + data[0];
  // The answer is copied to a buffer of its exact size, so that reading
  // past it is caught.
  std::vector<std::uint8_t> answer(data + 1, data + size);
  std::vector<char> buffer(capacity);
  std::uint64_t length = capacity;
  const ZEPIOStatus result =
      ZEPIOReadSNMPAnswer(answer.data(), answer.size(), ".1.3.6.1.4.1.32473.1.5.1.6.2.2.1.2.1.1",
                          buffer.data(), &length);
  if (result == kSNMPGotValue) {
    if (length >= capacity || buffer[length] != '\0') std::abort();
  } else if (length != capacity) {
    std::abort();  // a refused answer leaves the length alone
  }
  return 0;
}
