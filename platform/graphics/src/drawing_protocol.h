// What the library and its drawing process (kelvo-pdf-draw) say to each
// other over their socket, both built from this one header: the document's
// limits on the command line, then per drawing a request and a reply.
//
//   library → process   Request (fixed size)
//   process → library   ReplyHeader, then `length` bytes: the bitmap's
//                       pixels (rows top first) or the failure's message
//
// The process first answers an empty request-less reply: whether the
// document opened, with the reader's message when it did not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/graphics/graphics_limits.h"
#include "platform/graphics/pdf_document.h"

namespace platform::graphics_detail {

// The descriptors the drawing process is given: the PDF's bytes (a memory
// file) and its end of the socket.
constexpr int kDrawingBytesFd = 3;
constexpr int kDrawingSocketFd = 4;
constexpr const char* kDrawingProgram = "kelvo-pdf-draw";

struct DrawingRequest {
  std::int32_t page = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t format = 0;  // PixelFormat
  double transform[6] = {1, 0, 0, 1, 0, 0};
  double clip[4] = {0, 0, 0, 0};
  std::uint8_t hasClip = 0;
  std::uint8_t antialias = 1;
  std::uint8_t textAntialias = 1;
};

struct DrawingReplyHeader {
  std::uint32_t ok = 0;
  std::uint64_t length = 0;
};

// Sends every byte on the socket (without SIGPIPE when the other end is
// gone); false when it could not.
bool sendFully(int fd, const void* from, std::size_t length);

DrawingRequest requestOf(int page, const RenderRequest& request);
RenderRequest renderRequestOf(const DrawingRequest& request);

// The limits as the process's arguments, and back; the drawing budget and
// memory are the process's own to keep, and it draws within itself.
std::vector<std::string> limitArguments(const GraphicsLimits& limits);
Result<GraphicsLimits> limitsFromArguments(const std::vector<std::string>& arguments);

}  // namespace platform::graphics_detail
