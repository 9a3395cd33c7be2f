// The network backend's GET_STATE and GET_BIDI answers: whatever arrives,
// the readers stay inside the answer and hand out only valid text.
#include <printerio/ZEPIOSideChannelAnswers.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace printerio;
  std::vector<std::uint8_t> answer(data, data + size);

  platform::Value value;
  const ZEPIOStatus text = ZEPIOReadStateAnswer(answer.data(), answer.size(), true, &value);
  if (size == 1 && (text == kZEPIONoErr || !value.isNull())) std::abort();
  if (value.isString() && value.asString()->size() != size - 2) std::abort();
  ZEPIOReadStateAnswer(answer.data(), answer.size(), false, &value);
  if (size >= 2 && (!value.isData() || value.asData()->size() != size)) std::abort();

  const platform::Dictionary names = ZEPIOReadSessionRecord(answer.data(), answer.size());
  if (names.size() > 3) std::abort();
  return 0;
}
