// kelvo-pdf-draw: the graphics library's drawing process. The library starts
// it for a document, hands it the PDF's bytes and a socket, and asks it for
// pictures of pages (src/drawing_process.h says why drawing happens in a
// process of its own). It is no program for a person to run.
//
//   kelvo-pdf-draw --serve BUDGET-MS MEMORY-BYTES LIMIT...
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "drawing_protocol.h"
#include "platform/core/address_sanitizer.h"
#include "platform/graphics/pdf_document.h"

namespace {


using namespace platform;
using namespace platform::graphics_detail;

constexpr const char* kUsage =
    "usage: kelvo-pdf-draw --serve BUDGET-MS MEMORY-BYTES LIMIT...\n"
    "The graphics library's drawing process: it draws the pages of the PDF on\n"
    "descriptor 3 that the library asks for on the socket on descriptor 4,\n"
    "within the memory given and each drawing within the budget's processor\n"
    "time. The library starts it; it is not run by hand.\n";

bool readFully(int fd, void* into, std::size_t length) {
  auto* at = static_cast<char*>(into);
  while (length > 0) {
    const ssize_t got = ::read(fd, at, length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    length -= static_cast<std::size_t>(got);
  }
  return true;
}

bool reply(bool ok, const void* payload, std::size_t length) {
  const DrawingReplyHeader header{ok ? 1u : 0u, length};
  return sendFully(kDrawingSocketFd, &header, sizeof header) &&
         sendFully(kDrawingSocketFd, payload, length);
}

bool replyFailure(const std::string& message) {
  return reply(false, message.data(), message.size());
}

// The PDF's bytes from the memory file.
PdfDocument::Bytes readDocument() {
  struct stat status {};
  if (::fstat(kDrawingBytesFd, &status) != 0 || status.st_size < 0) return nullptr;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(kDrawingBytesFd, bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return nullptr;
    done += static_cast<std::size_t>(got);
  }
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// Each drawing may use the budget in processor time on top of what the
// process used so far; past it the kernel ends the process (SIGXCPU).
void limitProcessorTime(long long budgetMilliseconds) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const long long used = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec;
  const rlim_t soft = static_cast<rlim_t>(used + budgetMilliseconds / 1000 + 2);
  rlimit cpu{soft, RLIM_INFINITY};
  ::setrlimit(RLIMIT_CPU, &cpu);
}

long long number(const char* text, bool& ok) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 0) ok = false;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (argc < 4 || std::string_view(argv[1]) != "--serve") {
    std::cerr << kUsage;
    return 2;
  }
  bool ok = true;
  const long long budget = number(argv[2], ok);
  const long long memory = number(argv[3], ok);
  auto limits = limitsFromArguments(std::vector<std::string>(argv + 4, argv + argc));
  if (!ok || !limits) {
    std::cerr << "kelvo-pdf-draw: "
              << (limits ? std::string("the budget and memory are whole numbers")
                         : limits.message())
              << "\n"
              << kUsage;
    return 2;
  }
  struct stat socketStatus {};
  if (::fstat(kDrawingSocketFd, &socketStatus) != 0 || !S_ISSOCK(socketStatus.st_mode)) {
    std::cerr << "kelvo-pdf-draw: descriptor 4 is no socket: the graphics library starts this "
                 "program\n";
    return 2;
  }
  // Leaves no core file when it is ended. It ends with the process that
  // asked for the drawings when the socket closes (no parent-death signal:
  // that follows the thread that started the process, and a document
  // outlives the thread that first drew with it); a drawing under way
  // then still ends within its processor time.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  // AddressSanitizer reserves terabytes of address space for its shadow
  // memory before main, so a build with it cannot run under an address
  // space limit: there the processor time alone bounds a drawing.
  if (!platform::kUnderAddressSanitizer) {
    const rlimit addressSpace{static_cast<rlim_t>(memory), static_cast<rlim_t>(memory)};
    ::setrlimit(RLIMIT_AS, &addressSpace);
  }
  limitProcessorTime(budget);

  std::optional<PdfDocument> document;
  try {
    PdfDocument::Bytes bytes = readDocument();
    if (!bytes) {
      replyFailure("the drawing process could not read the PDF");
      return 1;
    }
    auto opened = PdfDocument::open(std::move(bytes), limits.value());
    if (!opened) {
      replyFailure(opened.message());
      return 1;
    }
    document.emplace(std::move(opened).value());
  } catch (const std::bad_alloc&) {
    replyFailure("opening the PDF needs more than the limit of " + std::to_string(memory) +
                 " bytes of drawing memory");
    return 1;
  }
  if (!reply(true, nullptr, 0)) return 1;

  DrawingRequest request;
  while (readFully(kDrawingSocketFd, &request, sizeof request)) {
    limitProcessorTime(budget);
    const std::string page = "page " + std::to_string(request.page + 1);
    try {
      if (request.page < 0 || request.page >= document->pageCount()) {
        if (!replyFailure("no " + page)) return 1;
        continue;
      }
      auto bitmap = document->render(request.page, renderRequestOf(request));
      const bool sent = bitmap ? reply(true, bitmap->pixels().bytes().data(),
                                       bitmap->pixels().bytes().size())
                               : replyFailure(bitmap.message());
      if (!sent) return 1;
    } catch (const std::bad_alloc&) {
      if (!replyFailure(page + " needs more than the limit of " + std::to_string(memory) +
                        " bytes of drawing memory"))
        return 1;
    }
  }
  return 0;
}
