// A media update scheduler for fuzz targets: it knows one queue, whose PPD
// is a file the target names, and nothing else reaches a real scheduler.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "servicekit/mediaupdate/media_update_seams.h"

namespace servicekit::fuzz {

inline constexpr const char* kQueue = "fuzzqueue";

class QueuePPDScheduler : public MediaUpdateScheduler {
 public:
  explicit QueuePPDScheduler(std::filesystem::path ppd) : ppd_(std::move(ppd)) {}
  std::optional<std::string> ppdPath(std::string_view queue) override {
    if (queue != kQueue) return std::nullopt;
    return ppd_.string();
  }
  std::optional<std::string> makeAndModel(std::string_view) override { return std::nullopt; }
  std::optional<std::vector<MediaUpdateQueue>> queues() override { return std::nullopt; }
  void use(std::filesystem::path ppd) { ppd_ = std::move(ppd); }

 private:
  std::filesystem::path ppd_;
};

}  // namespace servicekit::fuzz
