// The packet layer's report writer: filtered, prefixed lines handed to
// registered sinks.
//
// One configuration per process. With its initial values (code mask 1, type
// mask 7, maximum level 0, time prefix only) the packet layer's own debug
// reports are dropped; the daemon registers no sink, tests do.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

#include "st/Blob.h"

namespace relayd {

enum STReportType : std::uint32_t {
  kReportError = 1,
  kReportWarning = 2,
  kReportInfo = 4,
  kReportDebug = 8,
};

inline constexpr std::uint32_t kReportCodeCom = 0x20000;  // the packet layer
inline constexpr std::uint32_t kReportCodeSupport = 0x10000;

// Format flags of the line prefix.
enum STReportFormat : std::uint32_t {
  kReportFormatTime = 1,
  kReportFormatProcess = 2,
  kReportFormatThread = 4,
  kReportFormatCode = 8,
  kReportFormatType = 16,
};

// Filter flags.
enum STReportFilter : std::uint32_t {
  kReportFilterCode = 1,
  kReportFilterType = 2,
};

// The longest line (prefix and message) before its newline.
inline constexpr std::size_t kReportLineLimit = 253;

struct STReportConfiguration {
  std::uint32_t filterFlags = kReportFilterCode | kReportFilterType;
  std::uint32_t codeMask = 1;
  std::uint32_t typeMask = 7;
  std::uint32_t maximumLevel = 0;
  std::uint32_t formatFlags = kReportFormatTime;
};

using STReportSink = std::function<void(const std::string& line)>;

// Replaces the configuration (without the sinks); returns the old one.
STReportConfiguration STReportConfigure(const STReportConfiguration& configuration);
STReportConfiguration STReportCurrentConfiguration();
// Adds a sink; returns its handle for STReportRemoveSink.
int STReportAddSink(STReportSink sink);
void STReportRemoveSink(int handle);

// Whether a report with this code, type and level passes the filter.
bool STReportPasses(std::uint32_t code, std::uint32_t type, std::uint32_t level);

// Formats one report and hands it (and, when data is given and not empty,
// its hexadecimal line) to every sink. type must be 1, 2, 4 or 8.
void ReportEx(std::uint32_t code, std::uint32_t type, const STBlob* data, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void ReportExV(std::uint32_t code, std::uint32_t type, const STBlob* data, const char* format,
               va_list args);

// The debug reports of the packet layer: filtered first, then ReportEx.
void ReportDebug(std::uint32_t code, std::uint32_t level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void ReportDebugData(std::uint32_t code, std::uint32_t level, const STBlob& data,
                     const char* format, ...) __attribute__((format(printf, 4, 5)));

// The line that ReportEx would make (without sinks), for tests of the format.
std::string STReportFormatLine(std::uint32_t code, std::uint32_t type, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace relayd
