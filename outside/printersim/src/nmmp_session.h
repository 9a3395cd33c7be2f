// One management-protocol connection to the simulated printer, after its
// hello: the frames the client sends and the frames the printer answers.
//
//   command1/port1 (device ID)  a poll is answered with the device ID in
//                               `pieces` frames (all but the last flagged
//                               "more"); then the printer closes.
//   command2/port1 (requests)   data frames up to one without "more" form one
//                               XML command; the answer documents go back
//                               in frames of at most kAnswerPiece bytes;
//                               then the printer closes.
//   command2/port2 (data)       data frames feed the printer's input; a poll
//                               is answered with the answers queued for the
//                               management link (one frame each, all but the
//                               last flagged "more") or one empty frame.
//
// It knows nothing of sockets or of the printer model: the host does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simwire/frames.h"

namespace printersim {

class NmmpSession {
 public:
  enum class Channel { DeviceID, Request, Data };
  static constexpr std::size_t kAnswerPiece = 4096;
  // A request larger than this is refused and the connection closed.
  static constexpr std::size_t kMaxRequest = 1 << 20;

  struct Host {
    virtual ~Host() = default;
    virtual std::string deviceID() = 0;
    // Runs one request document; the answer documents.
    virtual std::vector<std::string> runRequest(const std::string& document) = 0;
    // Print-data channel bytes, in order.
    virtual void feedData(std::string_view bytes) = 0;
    // The answers queued for the management link, each delivered once.
    virtual std::vector<std::string> takeQueuedAnswers() = 0;
  };

  static std::optional<Channel> channelOfPath(std::string_view path);

  NmmpSession(Channel channel, Host& host, int deviceIDPieces);

  // Takes bytes from the client; returns the bytes to send back.
  std::string take(std::string_view bytes);
  // The printer closes the connection once what take returned is sent.
  bool finished() const { return finished_; }

 private:
  Channel channel_;
  Host& host_;
  int pieces_;
  simwire::FrameReader reader_;
  std::string request_;
  bool finished_ = false;
};

// Frames of one text cut into pieces of at most `piece` bytes (at least
// one frame; all but the last flagged "more").
std::string framesOf(std::string_view text, std::size_t piece);

// Puts the <tolm:contents> elements of `extra` answer documents into
// `document` before its closing </cmd>.
std::string mergeAnswers(const std::string& document, const std::vector<std::string>& extra);

}  // namespace printersim
