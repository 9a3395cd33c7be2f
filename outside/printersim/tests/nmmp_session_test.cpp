/*
 * Checks NmmpSession on its three channels without a server or a socket. Encoded frames go in
 * through take(), its returned bytes are split back into frames by framesIn(), and FakeHost stands
 * in for the printer, recording what the session asks of it. The device ID and request sessions
 * finish after their one exchange, while the data session stays open for further polls unless a
 * frame is too long.
 */
#include "nmmp_session.h"

#include <gtest/gtest.h>

namespace printersim {
namespace {

using simwire::Frame;

// Keeps requests and print data for the tests to inspect. Queued answers are handed over by
// exchange, so a second call gets an empty list, as with the server's own host.
struct FakeHost : NmmpSession::Host {
  std::string id = "MFG:Kelvo;MDL:KLV-SIM;";
  std::vector<std::string> requests;
  std::string data;
  std::vector<std::string> queued;
  std::string deviceID() override { return id; }
  std::vector<std::string> runRequest(const std::string& document) override {
    requests.push_back(document);
    return {"<cmd><tolm:contents><tolm:operation>GetStatus</tolm:operation></tolm:contents></cmd>"};
  }
  void feedData(std::string_view bytes) override { data += bytes; }
  std::vector<std::string> takeQueuedAnswers() override { return std::exchange(queued, {}); }
};

// Bytes left pending would mean the session had sent part of a frame.
std::vector<Frame> framesIn(const std::string& bytes) {
  simwire::FrameReader reader;
  auto frames = reader.feed(bytes);
  EXPECT_EQ(reader.pending(), 0u) << "whole frames only";
  return frames;
}

const std::string kPoll = simwire::encodeFrame({simwire::kFramePoll, ""});

TEST(NmmpSession, DeviceIDInPiecesThenClosed) {
  FakeHost host;
  NmmpSession session(NmmpSession::Channel::DeviceID, host, 3);
  const auto frames = framesIn(session.take(kPoll));
  ASSERT_EQ(frames.size(), 3u);
  std::string joined;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // With three pieces, the first two carry the More flag and the last carries 0, which tells the
    // reader that the ID is complete.
    EXPECT_EQ(frames[i].flags, i + 1 < frames.size() ? simwire::kFrameMore : 0);
    joined += frames[i].payload;
  }
  EXPECT_EQ(joined, host.id);
  EXPECT_TRUE(session.finished());
}

TEST(NmmpSession, ARequestInPiecesIsRunOnceWithTheQueuedAnswersMerged) {
  FakeHost host;
  host.queued = {
      "<cmd><tolm:contents><tolm:operation>StartJob</tolm:operation></tolm:contents></cmd>"};
  NmmpSession session(NmmpSession::Channel::Request, host, 1);
  const std::string request =
      simwire::encodeFrame({simwire::kFrameMore, "<?xml version=\"1.0\"?><cmd>"}) +
      simwire::encodeFrame({0, "</cmd>"});
  // The bytes arrive cut inside a frame header.
  EXPECT_TRUE(session.take(request.substr(0, 3)).empty());
  // The first take() got three bytes and returned nothing; the rest completes both frames, whose
  // payloads must reach the host as one document.
  const auto frames = framesIn(session.take(request.substr(3)));
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0], "<?xml version=\"1.0\"?><cmd></cmd>");
  std::string answer;
  for (const Frame& frame : frames) answer += frame.payload;
  EXPECT_NE(answer.find("GetStatus"), std::string::npos);
  EXPECT_NE(answer.find("StartJob"), std::string::npos);
  EXPECT_TRUE(host.queued.empty()) << "delivered once";
  EXPECT_TRUE(session.finished());
}

TEST(NmmpSession, TheDataChannelFeedsThePrinterAndAnswersPolls) {
  FakeHost host;
  NmmpSession session(NmmpSession::Channel::Data, host, 1);
  // Print data is not acknowledged; answers leave this channel when a poll asks for them.
  EXPECT_TRUE(session.take(simwire::encodeFrame({0, "\x1b@"})).empty());
  EXPECT_EQ(host.data, "\x1b@");
  auto frames = framesIn(session.take(kPoll));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], (Frame{0, ""})) << "nothing queued: one empty frame";
  host.queued = {"a", "b"};
  frames = framesIn(session.take(kPoll));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], (Frame{simwire::kFrameMore, "a"}));
  EXPECT_EQ(frames[1], (Frame{0, "b"}));
  EXPECT_FALSE(session.finished());
}

TEST(NmmpSession, AnOverLongFrameEndsTheConnection) {
  FakeHost host;
  NmmpSession session(NmmpSession::Channel::Data, host, 1);
  // The length of 5 keeps the closing NUL in the string. No payload follows, so the session has to
  // end on these bytes alone.
  session.take(std::string("\x7f\xff\xff\xff\x00", 5));
  EXPECT_TRUE(session.finished());
  // An unknown path gives no channel, which the server answers with NOPATH.
  EXPECT_EQ(NmmpSession::channelOfPath("/kelvo/vq/command9/port1"), std::nullopt);
}

}  // namespace
}  // namespace printersim
