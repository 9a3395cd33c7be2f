/*
 * Checks how preview frames are stroked and how their dash lengths follow the current transform. A
 * DrawListRecorder stands in for the screen, so the tests read back the recorded primitives,
 * antialiasing flag and transform instead of pixels. The dash is tested first as a plain function
 * of transform and frame type, then through setLineDashForPreview, which writes it into a stroke
 * or a style.
 */
#include "pagekit/frames.h"

#include <gtest/gtest.h>

namespace pagekit {
namespace {

using platform::ui::DrawListRecorder;
using platform::ui::makeRect;

TEST(Frames, AFrameIsABlackQuarterPointOutlineWithoutAntialiasing) {
  DrawListRecorder recorder;
  // The scale of 2 shows that the recorded width and path stay in the caller's units; the
  // transform is stored beside them.
  recorder.concatCTM(Transform::scale(2, 2));
  drawFrameToContext(recorder, makeRect(10, 20, 30, 40));
  // The size is asserted before the first entry is read, because indexing an empty list would be
  // undefined.
  ASSERT_EQ(1u, recorder.drawList().size());
  const auto& command = recorder.drawList()[0];
  const auto* stroke = std::get_if<platform::ui::StrokePath>(&command.primitive);
  ASSERT_NE(nullptr, stroke);
  EXPECT_EQ(0.25, stroke->width);
  EXPECT_EQ((platform::ui::RGBAColour{0, 0, 0, 1}), stroke->colour);
  EXPECT_FALSE(command.antialias);
  EXPECT_EQ(platform::ui::BezierPath::rect(makeRect(10, 20, 30, 40)), stroke->path);
  // The state is the one before: antialiasing is back on.
  recorder.fillRect({makeRect(0, 0, 1, 1), {}});
  EXPECT_TRUE(recorder.drawList()[1].antialias);
  EXPECT_EQ(Transform::scale(2, 2), recorder.drawList()[1].ctm);
}

TEST(Frames, DashPatternsKeepTheirScreenSize) {
  struct Case {
    Transform ctm;
    int frameType;
    std::optional<std::vector<double>> dash;
  };
  // Each expected length is a fixed screen length divided by the scale: 18 and 6 for dashes, 3 and
  // 3 for dots. At scale 2 dashes become 9 and 3, at scale 4 dots become 0.75. Frame types 0 and 3
  // have no pattern.
  const Case cases[] = {
      {Transform::scale(2, 2), kDashedFrame, std::vector<double>{9, 3}},
      {Transform::scale(2, 2), kDottedFrame, std::vector<double>{1.5, 1.5}},
      {Transform{}, kDashedFrame, std::vector<double>{18, 6}},
      // Turned a quarter: the second component carries the scale.
      {Transform{0, -4, 4, 0, 0, 0}, kDottedFrame, std::vector<double>{0.75, 0.75}},
      // A degenerate transform is taken as 0.00001, never divided by 0.
      {Transform{0, 0, 0, 0, 0, 0}, kDottedFrame, std::vector<double>{300000, 300000}},
      {Transform::scale(2, 2), 0, std::nullopt},
      {Transform::scale(2, 2), 3, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameType);
    const auto dash = previewDashPattern(c.ctm, c.frameType);
    ASSERT_EQ(c.dash.has_value(), dash.has_value());
    // Both sides agree on having no pattern here, so there are no lengths to compare.
    if (!dash) continue;
    ASSERT_EQ(c.dash->size(), dash->size());
    for (std::size_t i = 0; i < dash->size(); ++i) EXPECT_DOUBLE_EQ((*c.dash)[i], (*dash)[i]);
  }
}

TEST(Frames, TheDashReadsTheContextsCurrentTransform) {
  DrawListRecorder recorder;
  recorder.concatCTM(Transform::scale(2, 2));
  platform::ui::StrokePath stroke;
  // These odd starting values make it visible that type 0 touches neither dash nor phase, while a
  // dashed frame replaces the dash and resets the phase to 0.
  stroke.dash = {1, 2};
  stroke.phase = 4;
  setLineDashForPreview(recorder, 0, stroke);
  EXPECT_EQ((std::vector<double>{1, 2}), stroke.dash);
  EXPECT_EQ(4, stroke.phase);
  setLineDashForPreview(recorder, kDashedFrame, stroke);
  EXPECT_EQ((std::vector<double>{9, 3}), stroke.dash);
  EXPECT_EQ(0, stroke.phase);

  // This overload takes the transform as an argument instead of reading it from a context, and
  // must give the same 3 / 2 = 1.5.
  platform::StrokeStyle style;
  setLineDashForPreview(platform::AffineTransform{2, 0, 0, 2, 0, 0}, kDottedFrame, style);
  EXPECT_EQ((std::vector<double>{1.5, 1.5}), style.dash);
}

}  // namespace
}  // namespace pagekit
