/*
 * Formats report lines and delivers them to the registered sinks under one process-wide state.
 * ReportDebug and ReportDebugData ask STReportPasses first; ReportEx and ReportExV apply no filter
 * of their own. They all meet in ReportExV, which formats outside the lock and then calls the
 * sinks while holding it. A sink must therefore not report, configure, or add or remove sinks,
 * since the mutex is not recursive.
 */
#include "st/Log.h"

#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "mfc/COleDateTime.h"
#include "st/Exception.h"

namespace relayd {
namespace {

struct ReportState {
  std::mutex lock;
  STReportConfiguration configuration;
  std::map<int, STReportSink> sinks;
  int nextHandle = 1;
};

ReportState& state() {
  static ReportState instance;
  return instance;
}

// formatLine has already rejected unknown types, so the default case stands for debug alone.
char typeLetter(std::uint32_t type) {
  switch (type) {
    case kReportError:
      return 'e';
    case kReportWarning:
      return 'w';
    case kReportInfo:
      return 'i';
    default:
      return 'd';
  }
}

// Flags of 0 give no prefix at all, not empty brackets. Time and code together (1 + 8 = 9) give a
// prefix such as "[12:34:56:789 CSTCom] ".
std::string prefix(std::uint32_t code, std::uint32_t type, std::uint32_t formatFlags) {
  if (formatFlags == 0) return {};
  std::string text = "[";
  auto field = [&text](const std::string& value) {
    if (text.size() > 1) text += ' ';
    text += value;
  };
  char buffer[64];
  if (formatFlags & kReportFormatTime) {
    const COleDateTime now = COleDateTime::GetCurrentTime();
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::snprintf(buffer, sizeof buffer, "%.2d:%.2d:%.2d:%.3d", now.GetHour(), now.GetMinute(),
                  now.GetSecond(), static_cast<int>(tv.tv_usec / 1000));
    field(buffer);
  }
  if (formatFlags & kReportFormatProcess) {
    // The process serial number of the original platform: high half 0, low half the process id.
    std::snprintf(buffer, sizeof buffer, "P%.8x%.8x", 0u, static_cast<unsigned>(getpid()));
    field(buffer);
  }
  if (formatFlags & kReportFormatThread) {
    std::snprintf(buffer, sizeof buffer, "T%p", reinterpret_cast<void*>(pthread_self()));
    field(buffer);
  }
  if (formatFlags & kReportFormatCode) {
    if (code == kReportCodeCom) {
      field("CSTCom");
    } else if (code == kReportCodeSupport) {
      // The padding makes this as wide as "CSTCom" and as a numeric code such as "C00001", so the
      // columns line up.
      field("CST   ");
    } else {
      std::snprintf(buffer, sizeof buffer, "C%05X", code);
      field(buffer);
    }
  }
  if (formatFlags & kReportFormatType) field(std::string(1, typeLetter(type)));
  return text + "] ";
}

// The type must equal one of the four values; a combination such as 1 | 2 = 3 throws.
std::string formatLine(std::uint32_t code, std::uint32_t type, std::uint32_t formatFlags,
                       const char* format, va_list args) {
  if (format == nullptr) throw STException("ReportEx: no format (Log.cpp)");
  if (type != kReportError && type != kReportWarning && type != kReportInfo &&
      type != kReportDebug) {
    throw STException("ReportEx: invalid report type (Log.cpp)");
  }
  std::string line = prefix(code, type, formatFlags);
  char message[kReportLineLimit + 1];
  std::vsnprintf(message, sizeof message, format, args);
  line += message;
  // The limit covers prefix and message together: a time prefix takes 15 characters, leaving 238
  // of the 253. Cutting comes before the newline test, so a newline that was cut off is put back
  // and an existing one is not doubled.
  if (line.size() > kReportLineLimit) line.resize(kReportLineLimit);
  if (line.empty() || line.back() != '\n') line += '\n';
  return line;
}

}  // namespace

STReportConfiguration STReportConfigure(const STReportConfiguration& configuration) {
  std::lock_guard lock(state().lock);
  return std::exchange(state().configuration, configuration);
}

STReportConfiguration STReportCurrentConfiguration() {
  std::lock_guard lock(state().lock);
  return state().configuration;
}

// Handles count up from 1 and are not reused, so a stale handle cannot remove a later sink.
int STReportAddSink(STReportSink sink) {
  std::lock_guard lock(state().lock);
  const int handle = state().nextHandle++;
  state().sinks.emplace(handle, std::move(sink));
  return handle;
}

// Waits for a delivery in progress, so the sink is not called once this returns. An unknown handle
// does nothing.
void STReportRemoveSink(int handle) {
  std::lock_guard lock(state().lock);
  state().sinks.erase(handle);
}

// Under the initial configuration 0x20000 & 1 is 0, so packet-layer reports fail at the code mask;
// debug reports would also fail at the type mask, as 8 & 7 is 0. A cleared filter flag skips its
// mask, but the level test always applies.
bool STReportPasses(std::uint32_t code, std::uint32_t type, std::uint32_t level) {
  const STReportConfiguration c = STReportCurrentConfiguration();
  if ((c.filterFlags & kReportFilterCode) && (code & c.codeMask) == 0) return false;
  if ((c.filterFlags & kReportFilterType) && (type & c.typeMask) == 0) return false;
  return level <= c.maximumLevel;
}

void ReportExV(std::uint32_t code, std::uint32_t type, const STBlob* data, const char* format,
               va_list args) {
  const std::uint32_t formatFlags = STReportCurrentConfiguration().formatFlags;
  const std::string line = formatLine(code, type, formatFlags, format, args);
  const bool withData = data != nullptr && !data->IsEmpty();
  const std::string dataLine = withData ? data->ToHex() + "\n" : std::string();
  // Held over all sinks, so the line and its data line stay together when several threads report.
  std::lock_guard lock(state().lock);
  for (auto& [handle, sink] : state().sinks) {
    sink(line);
    if (withData) sink(dataLine);
  }
}

void ReportEx(std::uint32_t code, std::uint32_t type, const STBlob* data, const char* format, ...) {
  va_list args;
  va_start(args, format);
  ReportExV(code, type, data, format, args);
  va_end(args);
}

// Filtering comes first, so a dropped report costs no formatting.
void ReportDebug(std::uint32_t code, std::uint32_t level, const char* format, ...) {
  if (!STReportPasses(code, kReportDebug, level)) return;
  va_list args;
  va_start(args, format);
  ReportExV(code, kReportDebug, nullptr, format, args);
  va_end(args);
}

void ReportDebugData(std::uint32_t code, std::uint32_t level, const STBlob& data,
                     const char* format, ...) {
  if (!STReportPasses(code, kReportDebug, level)) return;
  va_list args;
  va_start(args, format);
  ReportExV(code, kReportDebug, &data, format, args);
  va_end(args);
}

std::string STReportFormatLine(std::uint32_t code, std::uint32_t type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line =
      formatLine(code, type, STReportCurrentConfiguration().formatFlags, format, args);
  va_end(args);
  return line;
}

}  // namespace relayd
