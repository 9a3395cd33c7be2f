// A GoogleTest fixture with a private scheduler that has the options-capture
// filter installed: a test adds a queue whose PPD sends jobs through the
// filter (optionsCaptureVariant) and reads capture_->options() after its
// job.
//
//   class Queues : public suitetest::OptionsCaptureTest {
//     void SetUp() override {
//       OptionsCaptureTest::SetUp();
//       if (HasFatalFailure()) return;
//       ASSERT_TRUE(cupsd_->addQueue("q", capturingPpd, "file:///dev/null"));
//     }
//   };
#pragma once

#include <optional>
#include <utility>

#include "suitetest/options_capture.h"
#include "suitetest/private_cupsd_fixture.h"

namespace suitetest {

class OptionsCaptureTest : public PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    auto capture = OptionsCapture::install(*cupsd_);
    ASSERT_TRUE(capture.ok()) << capture.message();
    capture_.emplace(std::move(capture).value());
  }

  std::optional<OptionsCapture> capture_;
};

}  // namespace suitetest
