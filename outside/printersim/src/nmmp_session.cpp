/*
 * Answers framed requests on one of three channels and gets the content from the host. take gives
 * the bytes to reader_, handles the frames that come out by channel and returns the answer frames.
 * A request may be spread over several calls, so request_ gathers it. On the device ID and request
 * channels one answer sets finished_, after which take ignores its input, while the data channel
 * goes on serving polls.
 */
#include "nmmp_session.h"

#include <algorithm>

namespace printersim {

std::optional<NmmpSession::Channel> NmmpSession::channelOfPath(std::string_view path) {
  if (path == "/kelvo/vq/command1/port1") return Channel::DeviceID;
  if (path == "/kelvo/vq/command2/port1") return Channel::Request;
  if (path == "/kelvo/vq/command2/port2") return Channel::Data;
  return std::nullopt;
}

// A piece count below 1 becomes 1, as take divides by it.
NmmpSession::NmmpSession(Channel channel, Host& host, int deviceIDPieces)
    : channel_(channel), host_(host), pieces_(std::max(1, deviceIDPieces)) {}

// piece must be at least 1, or a text that is not empty would never be used up. 10000 bytes in
// pieces of 4096 give 4096, 4096 and 1808; the loop tests at its end, so an empty text still gives
// one frame.
std::string framesOf(std::string_view text, std::size_t piece) {
  std::string out;
  std::size_t at = 0;
  do {
    const std::size_t size = std::min(piece, text.size() - at);
    const bool last = at + size >= text.size();
    out += simwire::encodeFrame({static_cast<std::uint8_t>(last ? 0 : simwire::kFrameMore),
                                 std::string(text.substr(at, size))});
    at += size;
  } while (at < text.size());
  return out;
}

std::string mergeAnswers(const std::string& document, const std::vector<std::string>& extra) {
  // The last closing tag marks the place to insert; a document without one is returned unchanged.
  const std::size_t close = document.rfind("</cmd>");
  if (close == std::string::npos || extra.empty()) return document;
  std::string merged = document.substr(0, close);
  for (const std::string& other : extra) {
    const std::size_t first = other.find("<tolm:contents>");
    const std::size_t last = other.rfind("</cmd>");
    if (first == std::string::npos || last == std::string::npos || last < first) continue;
    merged += other.substr(first, last - first);
  }
  return merged + document.substr(close);
}

std::string NmmpSession::take(std::string_view bytes) {
  std::string out;
  if (finished_) return out;
  for (const simwire::Frame& frame : reader_.feed(bytes)) {
    const bool poll = frame.flags & simwire::kFramePoll;
    switch (channel_) {
      case Channel::DeviceID:
        if (!poll) break;
        {
          const std::string id = host_.deviceID();
          // Rounds up: an ID of 100 bytes in 3 pieces gives 34, 34 and 32. A short ID can need
          // fewer frames than asked for: 4 bytes in 3 pieces give 2 and 2.
          const std::size_t piece = std::max<std::size_t>(1, (id.size() + pieces_ - 1) / pieces_);
          out += framesOf(id, piece);
        }
        finished_ = true;
        return out;
      case Channel::Request:
        if (poll) break;
        request_ += frame.payload;
        if (request_.size() > kMaxRequest) {
          finished_ = true;
          return out;
        }
        if (frame.flags & simwire::kFrameMore) break;
        {
          std::vector<std::string> answers = host_.runRequest(request_);
          request_.clear();
          std::string document;
          if (!answers.empty()) {
            answers.erase(answers.begin() + 1, answers.end());
            document = answers.front();
            // The answers of the data channel ride along with a GetStatus.
            if (document.find("<tolm:operation>GetStatus</tolm:operation>") != std::string::npos)
              document = mergeAnswers(document, host_.takeQueuedAnswers());
          }
          out += framesOf(document, kAnswerPiece);
        }
        finished_ = true;
        return out;
      case Channel::Data:
        if (!poll) {
          host_.feedData(frame.payload);
          break;
        }
        {
          const std::vector<std::string> queued = host_.takeQueuedAnswers();
          if (queued.empty()) out += simwire::encodeFrame({0, ""});
          for (std::size_t i = 0; i < queued.size(); ++i) {
            const bool last = i + 1 == queued.size();
            out += simwire::encodeFrame(
                {static_cast<std::uint8_t>(last ? 0 : simwire::kFrameMore), queued[i]});
          }
        }
        break;
    }
  }
  // Checked after the loop, so the answers to frames already read still go out.
  if (reader_.broken()) finished_ = true;
  return out;
}

}  // namespace printersim
