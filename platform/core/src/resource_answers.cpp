// Kept answers of resource look-ups (resource_answers.h).
#include "resource_answers.h"

#include <ctime>
#include <mutex>
#include <unordered_map>

#include "platform/core/file_stamp.h"

namespace platform::resource_answers {
namespace {

// A folder changed this recently may change again unseen within the same
// tick of the file system's clock (coarse: up to some milliseconds).
constexpr long long kSettledSeconds = 2;

// Paths with their stamps, each path once.
using Stamped = std::vector<std::pair<std::filesystem::path, FileStamp>>;

struct KeptAnswer {
  std::optional<std::filesystem::path> path;
  Stamped stamped;  // what stands for the searched folders, before the search
  std::uint64_t confirmedInRound = 0;
};

struct Answers {
  std::mutex mutex;
  std::unordered_map<std::string, KeptAnswer> kept;
  // 0: no round was ever begun, so every use confirms its answer.
  std::uint64_t round = 0;
  // The stamps read in the current round, each path once: the answers of one
  // bundle share its few folders, so a round asks the file system once per
  // folder, not once per answer. Emptied when a round begins.
  std::unordered_map<std::string, FileStamp> stampsThisRound;
};

Answers& answers() {
  static auto* instance = new Answers;  // lives until exit
  return *instance;
}

// What stands for a folder's state: the folder itself when it exists, else
// its nearest existing ancestor (making the folder adds an entry there).
// Absent localization folders thus share their Resources folder's stamp.
void stampFolder(const std::filesystem::path& folder, Stamped& stamped) {
  std::filesystem::path at = folder;
  FileStamp stamp = fileStampOf(at.string());
  while (!stamp.exists && at.has_relative_path() && at.has_parent_path()) {
    at = at.parent_path();
    stamp = fileStampOf(at.string());
  }
  for (const auto& [path, known] : stamped) {
    if (path == at) return;
  }
  stamped.emplace_back(std::move(at), stamp);
}

// Whether every stamp is old enough to be trusted.
bool settled(const Stamped& stamped) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  for (const auto& [path, stamp] : stamped) {
    if (stamp.exists && stamp.modifiedSeconds >= now.tv_sec - kSettledSeconds) return false;
  }
  return true;
}

// Whether the stamped paths are as they were. Within a round each path is
// read once (all.mutex held); before the first round, every time.
bool unchanged(Answers& all, const Stamped& stamped) {
  for (const auto& [path, stamp] : stamped) {
    if (all.round == 0) {
      if (fileStampOf(path.string()) != stamp) return false;
      continue;
    }
    auto [seen, isNew] = all.stampsThisRound.try_emplace(path.string());
    if (isNew) seen->second = fileStampOf(path.string());
    if (seen->second != stamp) return false;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> answer(
    const std::string& key, const std::function<Folders()>& foldersToSearch,
    const std::function<std::optional<std::filesystem::path>(const Folders&)>& findIn) {
  Answers& all = answers();
  {
    std::lock_guard lock(all.mutex);
    if (auto found = all.kept.find(key); found != all.kept.end()) {
      KeptAnswer& kept = found->second;
      if (all.round != 0 && kept.confirmedInRound == all.round) return kept.path;
      if (unchanged(all, kept.stamped)) {
        kept.confirmedInRound = all.round;
        return kept.path;
      }
      all.kept.erase(found);
    }
  }
  // Stamped before the search: a change made during it shows as another state.
  const Folders folders = foldersToSearch();
  Stamped stamped;
  for (const auto& folder : folders) stampFolder(folder, stamped);
  std::optional<std::filesystem::path> path = findIn(folders);
  if (!settled(stamped)) return path;
  std::lock_guard lock(all.mutex);
  all.kept[key] = KeptAnswer{path, std::move(stamped), all.round};
  return path;
}

void beginCheckRound() {
  Answers& all = answers();
  std::lock_guard lock(all.mutex);
  ++all.round;
  all.stampsThisRound.clear();
}

}  // namespace platform::resource_answers
