// Systems older than 10.6 hand the utility no vendor reasons of a filter.
// There the command filter also keeps the queue's vendor reasons in the
// per-printer shared settings store (the queue's model ID and device URI),
// where the utility's command-job receiver reads them:
//
//   key                    reasons <vendor>.vqprinter.<category>...
//   "Cancel Job"           cancel
//   "Head State"           head
//   "Ink State"            ink, wasteink
//   "EID State"            eid
//   "Maintenance State"    setting, media
//   "PrintNumber State"    print
//   "AlignmentType State"  alignment
//   "Battery State"        battery
//
// and each queue-setting reason <vendor>.vqpd.<setting>... under its prefix
// <vendor>.vqpd.<setting>. A key holds an array of texts, each stored as its
// UTF-8 bytes and a closing NUL (at most 1024 bytes with it), in the order
// the reasons were set; a key without reasons is removed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orderpress2 {

using StoredStates = std::map<std::string, std::vector<std::string>>;

// The vendor reasons by the key they are stored under; other reasons are
// left out.
StoredStates storedStatesOf(const std::vector<std::string>& reasons);

// Whether the running system is one that reads the stored states.
bool systemReadsStoredStates();

// Writes the keys whose reasons changed since the last call; the first call
// also removes every key without reasons, which an earlier job may have
// left.
class StoredStateWriter {
 public:
  StoredStateWriter(std::int16_t modelID, std::string deviceURI)
      : modelID_(modelID), deviceURI_(std::move(deviceURI)) {}
  void store(const std::vector<std::string>& reasons);

 private:
  std::int16_t modelID_;
  std::string deviceURI_;
  bool first_ = true;
  StoredStates written_;
};

}  // namespace orderpress2
