/*
 * Carries a render request across the socket as a fixed-size struct of plain numbers, and the
 * document limits across the command line as decimal text. Each conversion has its inverse here,
 * and the two must agree on order: requestOf and renderRequestOf on the slots of the transform and
 * clip, the two limit functions through the shared eachLimit. None of the functions keeps state
 * between calls.
 */
#include "drawing_protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <type_traits>

namespace platform::graphics_detail {

DrawingRequest requestOf(int page, const RenderRequest& request) {
  DrawingRequest wire;
  wire.page = page;
  wire.width = request.width;
  wire.height = request.height;
  wire.format = static_cast<std::int32_t>(request.format);
  const AffineTransform& t = request.transform;
  const double transform[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
  std::copy(std::begin(transform), std::end(transform), wire.transform);
  // An absent clip travels as hasClip 0. The four numbers are origin and size, not two corners,
  // because renderRequestOf hands them to makeRect in that order.
  if (request.clip) {
    wire.hasClip = 1;
    wire.clip[0] = request.clip->minX();
    wire.clip[1] = request.clip->minY();
    wire.clip[2] = request.clip->width();
    wire.clip[3] = request.clip->height();
  }
  wire.antialias = request.antialias ? 1 : 0;
  wire.textAntialias = request.textAntialias ? 1 : 0;
  return wire;
}

RenderRequest renderRequestOf(const DrawingRequest& wire) {
  RenderRequest request;
  request.width = wire.width;
  request.height = wire.height;
  request.format = static_cast<PixelFormat>(wire.format);
  const double* t = wire.transform;
  request.transform = AffineTransform{t[0], t[1], t[2], t[3], t[4], t[5]};
  if (wire.hasClip != 0) {
    request.clip = geometry::makeRect(wire.clip[0], wire.clip[1], wire.clip[2], wire.clip[3]);
  }
  request.antialias = wire.antialias != 0;
  request.textAntialias = wire.textAntialias != 0;
  return request;
}

bool sendFully(int fd, const void* from, std::size_t length) {
  const auto* at = static_cast<const char*>(from);
  while (length > 0) {
    // One call may take only part of the bytes: if 60 of 100 go out, the loop resumes at byte 60
    // with 40 left.
    const ssize_t sent = ::send(fd, at, length, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    at += sent;
    length -= static_cast<std::size_t>(sent);
  }
  return true;
}

namespace {

// The limits in the order of the arguments.
template <class Visit>
void eachLimit(GraphicsLimits& limits, Visit visit) {
  visit(limits.maxDocumentBytes);
  visit(limits.maxRenderBytes);
  visit(limits.maxRenderSide);
  visit(limits.maxObjects);
  visit(limits.maxCrossReferenceSize);
  visit(limits.maxPages);
  visit(limits.maxImagePixels);
  visit(limits.maxInflatedBytesPerPage);
}

}  // namespace

std::vector<std::string> limitArguments(const GraphicsLimits& limits) {
  std::vector<std::string> arguments;
  // eachLimit takes a mutable reference so that limitsFromArguments can write through it; reading
  // needs a copy.
  GraphicsLimits copy = limits;
  eachLimit(copy, [&](auto value) { arguments.push_back(std::to_string(value)); });
  return arguments;
}

Result<GraphicsLimits> limitsFromArguments(const std::vector<std::string>& arguments) {
  GraphicsLimits limits;
  std::size_t next = 0;
  bool readable = true;
  // The visitor cannot stop eachLimit, so a failure is remembered in readable and checked after
  // the last limit.
  eachLimit(limits, [&](auto& value) {
    if (next >= arguments.size()) {
      readable = false;
      return;
    }
    const std::string& text = arguments[next++];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that is no digit: "12x" reads as 12, and
    // only the end check refuses it.
    if (error != std::errc() || end != text.data() + text.size()) readable = false;
    if constexpr (std::is_signed_v<std::remove_reference_t<decltype(value)>>) {
      if (value < 0) readable = false;
    }
  });
  // Surplus arguments are refused too: with nine, next stops at 8.
  if (!readable || next != arguments.size()) {
    return Status::failure("expected " + std::to_string(next) + " limits as whole numbers");
  }
  // The process draws within itself: it is the bound.
  limits.drawingBudget = std::chrono::milliseconds{0};
  return limits;
}

}  // namespace platform::graphics_detail
