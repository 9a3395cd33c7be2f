// A GoogleTest fixture whose every test gets its own private scheduler,
// started before the test and pointed at by this process's CUPS clients.
//
//   class Queues : public suitetest::PrivateCupsdTest {
//     void SetUp() override {
//       PrivateCupsdTest::SetUp();
//       if (HasFatalFailure()) return;
//       ASSERT_TRUE(cupsd_->addQueue("q", ppd, "file:///dev/null"));
//     }
//   };
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "suitetest/private_cupsd.h"

namespace suitetest {

class PrivateCupsdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = PrivateCupsd::start();
    ASSERT_TRUE(started.ok()) << started.message();
    cupsd_ = std::move(started).value();
  }

  std::unique_ptr<PrivateCupsd> cupsd_;
};

}  // namespace suitetest
