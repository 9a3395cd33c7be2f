// Status reporting fed with whatever a printer might report: the first byte
// picks the report, the rest is a property list (or, when it is none, a
// text). Every line written must be one whole line with a known label and no
// control character, so printer text can never start a line of its own.
#include <platform/core/plist.h>
#include <printerio/TQKStatusNotification.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Standard error goes to an in-memory file only while one input runs, so
// libFuzzer's own messages (and a crash report) reach the real one.
struct StderrCapture {
  StderrCapture() : file(memfd_create("stderr", 0)), saved(dup(STDERR_FILENO)) {
    dup2(file, STDERR_FILENO);
  }
  ~StderrCapture() { close(file); }
  void restore() const {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  int file;
  int saved;
};

void CheckLines(int file) {
  const off_t size = lseek(file, 0, SEEK_END);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (size > 0 && pread(file, text.data(), text.size(), 0) != size) std::abort();
  constexpr std::string_view kLabels[] = {"STATE: ", "ATTR: ", "INFO: ", "ERROR: ", "WARNING: "};
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) std::abort();  // a line cut short
    const std::string_view line(text.data() + start, end - start);
    bool known = false;
    for (auto label : kLabels) known = known || line.starts_with(label);
    if (!known || line.size() > 1023) std::abort();
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  StderrCapture capture;
  auto parsed = platform::parsePropertyList({data + 1, size - 1}, "fuzz");
  const platform::Value value =
      parsed.ok() ? *parsed
                  : platform::Value(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  printerio::TQKStatusNotification notification;
  notification.SetQueueReasonReader([&] {
    std::vector<std::string> reasons;
    if (const auto* array = value.asArray())
      for (const auto& entry : *array) reasons.push_back(entry.stringValue());
    return reasons;
  });
  notification.Initialize(611, "fuzz", nullptr, printerio::ZEPNotificationProc);
  switch (data[0] % 8) {
    case 0:
      notification.NotifyReasonInk(value["JobID"], value["Inks"]);
      break;
    case 1:
      notification.NotifyReasonWasteInk(value, value);
      break;
    case 2:
      notification.NotifyReasonMaintenanceSettings(value["JobID"], value);
      break;
    case 3:
      notification.NotifyAttributeInk(value["Inks"], value["WasteInks"]);
      break;
    case 4:
      notification.NotifyStatuskitInfo(value);
      break;
    case 5: {
      platform::Dictionary event;
      event.set(printerio::kZEPEventCodeKey, 4000 + data[0] / 8 % 4);
      event.set(printerio::kZEPErrorTextKey, value.isString() ? value : value["Text"]);
      event.set(printerio::ZEPErrorReasonKey(), value["Reasons"]);
      printerio::ZEPNotificationProc(nullptr, event, nullptr);
      break;
    }
    case 6:
      notification.ClearRemainedStatus();
      break;
    default:
      notification.NotifyReasonRegiRequest(value, value);
      break;
  }
  capture.restore();
  CheckLines(capture.file);
  return 0;
}
