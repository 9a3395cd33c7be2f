// The folder of a media update's profiles: its number (kept in the PPD as
// "*KLVQMediaUpdateID", else the lowest number no other queue of the model
// uses) and its name (the queue's model name and the number).
#include <algorithm>
#include <filesystem>
#include <set>

#include "icc_lines.h"
#include "ppd_keywords.h"
#include "platform/core/paths.h"
#include "ppd_line_rules.h"
#include "printercore/model.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "text_search.h"

namespace servicekit {

namespace {

constexpr std::string_view kMaker = "Kelvo ";

}  // namespace

unsigned long ZEPMediaUpdateManager::iccDirectoryIDWithPPDString(const std::string* text) const {
  if (text == nullptr) return 1;
  long kept = 0;
  if (zepGetIntegerValueWithPPDString(text, keywords::kMediaUpdateID, &kept))
    return static_cast<unsigned long>(kept);
  const auto scheduler = mediaUpdateScheduler();
  const auto queues = scheduler->queues();
  if (!queues) return 1;
  // The numbers other queues of the same model keep (compared as unsigned
  // 16-bit numbers). Two updates of such queues running at once can still
  // choose the same number: nothing is locked.
  std::set<std::uint16_t> taken;
  for (const MediaUpdateQueue& queue : *queues) {
    const std::size_t at = queue.makeAndModel.find(kMaker);
    if (at == std::string::npos) continue;
    const std::string model = queue.makeAndModel.substr(at + kMaker.size());
    if (QKUtilsGetModelIDWithDeviceID(model) != zep_modelID()) continue;
    const auto other = zepPPDStringWithQueName(queue.name);
    long number = 0;
    if (other && zepGetIntegerValueWithPPDString(&*other, keywords::kMediaUpdateID, &number))
      taken.insert(static_cast<std::uint16_t>(number));
  }
  unsigned long candidate = 1;
  while (candidate <= 0xFFFF && taken.contains(static_cast<std::uint16_t>(candidate))) ++candidate;
  return candidate;
}

std::optional<std::string> ZEPMediaUpdateManager::iccDirectoryNameWithPPDString(
    const std::string* text) const {
  const unsigned long number = iccDirectoryIDWithPPDString(text);
  const auto queue = zep_queName();
  if (!queue) return std::nullopt;
  auto model = mediaUpdateScheduler()->makeAndModel(*queue);
  if (!model) return std::nullopt;
  if (const std::size_t at = model->find(kMaker); at != std::string::npos)
    model->erase(at, kMaker.size());
  std::replace(model->begin(), model->end(), ' ', '_');
  std::string name = *model + std::to_string(number);
  // The name becomes a folder that the helper service writes into as root,
  // and stands in the quoted profile paths: one that could leave the ICC
  // folder or end the value is refused.
  if (!rules::isSafePathComponent(name)) return std::nullopt;
  return name;
}

std::optional<std::string> ZEPMediaUpdateManager::customICCDirectoryWithPPDString(
    const std::string* text) const {
  const auto name = iccDirectoryNameWithPPDString(text);
  if (!name) return std::nullopt;
  const std::filesystem::path base = platform::resolvePath(icc::kICCProfilesFolder);
  if (base.empty()) return std::nullopt;
  return (base / *name).string();
}

}  // namespace servicekit
