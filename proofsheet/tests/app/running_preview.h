// Ending a Proofsheet that a test's hand-over started: it is asked to quit
// (it confirms by itself) and waited for until its event socket goes.
#pragma once

#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/ipc/application_events.h"
#include "suitetest/event_wait.h"

namespace proofsheettest {

inline constexpr const char* kPreviewBundleID = SUITE_VENDOR_PREFIX ".Proofsheet";

// The event socket of the preview of the user whose runtime folder is runtime.
inline std::filesystem::path previewEventSocket(const std::filesystem::path& runtime) {
  return runtime / (std::string(kPreviewBundleID) + ".events");
}

inline void quitRunningPreview(const std::filesystem::path& runtime) {
  using namespace std::chrono_literals;
  if (!platform::ApplicationEvents::isRunning(kPreviewBundleID)) return;
  suitetest::FolderWatch watch(runtime);
  platform::ApplicationEvents::send(
      kPreviewBundleID, {platform::fourCharCode("aevt"), platform::fourCharCode("quit"), {}}, 10s);
  EXPECT_TRUE(
      suitetest::waitUntil([&] { return !std::filesystem::exists(previewEventSocket(runtime)); },
                           watch, suitetest::deadlineIn(30s)));
}

}  // namespace proofsheettest
