// What the media update manager's tests share: a temporary root with a copy
// of the installed data (the custom ICC folders are written below it), a
// scheduler of fixed answers in place of cupsd, the queue setup tool's PPD
// written in process, and the simulated printer's media database.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "servicekit/mediaupdate/media_update_keys.h"
#include "servicekit/mediaupdate/media_update_steps.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace mediaupdatetest {

namespace fs = std::filesystem;

inline constexpr std::int16_t kModel611 = 611;
inline constexpr const char* kModelName611 = "KLV-S1000 Pro";
inline constexpr const char* kMakeAndModel611 = "Kelvo KLV-S1000 Pro";

// The sample model 611's media: 32-bit and 16-bit IDs and TOLM IDs (the
// installed database plus the canvas that only the simulated printer has;
// its 32-bit ID is the hash of its keyword, its 16-bit ID the first number
// given to a media the tables do not know).
inline constexpr const char* kPrinterSettingTOLMID =
    "custom-media-type-kelvo-00000000-0000-0000-000F-000000000001";
inline constexpr const char* kPlainTOLMID =
    "custom-media-type-kelvo-00000000-0000-0000-0000-000000000044";
inline constexpr const char* kGlossyTOLMID =
    "custom-media-type-kelvo-00000000-0000-0000-0000-00000000011B";
inline constexpr const char* kMatteTOLMID =
    "custom-media-type-kelvo-00000000-0000-0000-0000-000000000129";
inline constexpr const char* kFineArtTOLMID =
    "custom-media-type-kelvo-00000000-0000-0000-0000-0000000000CC";
inline constexpr const char* kPostcardTOLMID =
    "custom-media-type-kelvo-00000000-0000-0000-0000-000000000007";
inline constexpr const char* kCanvasTOLMID =
    "custom-media-type-kelvo-0e0e0e0e-0000-4001-8000-00000000c0de";
inline constexpr std::uint32_t kCanvasID32 = 18924766;
inline constexpr std::int16_t kCanvasID16 = 1000;

// Where the sample data are.
fs::path sourceData();
// The simulated printer's media database (its header, MDX, MDN and ICC files).
fs::path printerDatabase();
// The installed media database of model 611 below an install folder.
fs::path installedDatabase611(const fs::path& install);

platform::Data fileBytes(const fs::path& path);
// The lines of a PPD text (without their line end) that start with prefix.
std::vector<std::string> linesStartingWith(const std::string& text, std::string_view prefix);
std::string fileText(const fs::path& path);
// The text of a PPD's choice after libcups localized the PPD for a locale
// ("fr_FR.UTF-8", "C"); empty when the PPD or the choice is missing.
std::string localizedChoiceText(const fs::path& ppdPath, const char* locale, const char* option,
                                const char* choice);

// A scheduler of fixed answers: queues with a make and model and a PPD file.
class FakeScheduler : public servicekit::MediaUpdateScheduler {
 public:
  struct Queue {
    std::string makeAndModel;
    fs::path ppd;
  };
  std::map<std::string, Queue> known;
  bool listFails = false;

  std::optional<std::string> ppdPath(std::string_view queue) override;
  std::optional<std::string> makeAndModel(std::string_view queue) override;
  std::optional<std::vector<servicekit::MediaUpdateQueue>> queues() override;
};

// The printer's header as the utility control plug-in downloads it: its
// answer document to GetCapability, which carries the header's file.
platform::Data downloadedHeader();

// The outcome of a media update's computing steps.
struct Update {
  platform::Array mediaList;
  servicekit::MediaUpdateEdit edit;
};
// alter, when given, may change a fetched media's files before they are
// saved.
using Alteration =
    std::function<void(const std::string& tolmID, platform::Data* mdx, platform::Data* mdn)>;
// The flow's computing steps around the plug-in's downloads: the media list
// from the downloaded header (or the one given), the printer's MDX, MDN and
// own profiles saved for each media to fetch (read from the files the
// simulated printer serves), then the PPD edit.
Update playMediaUpdate(const servicekit::ZEPMediaUpdateManager& manager,
                       const servicekit::MediaUpdateOptions& options, const Alteration& alter = {},
                       const std::optional<platform::Data>& header = std::nullopt);
// What the privileged helper service does with a save dictionary's
// profiles: each fetched profile written to its path.
void storeFetchedProfiles(const platform::Dictionary& saveDictionary);

// One media update entry as the flow makes it.
platform::Value mediaEntry(const std::string& tolmID, std::uint32_t id32, std::int16_t id16,
                           bool fetched);

// Each test's world: its own root (KELVO_ROOT), a copy of the installed data
// (KELVO_INSTALL_DIR) and the fake scheduler, restored afterwards.
class MediaUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The queue setup tool's PPD of a model, written in process (generated
  // mode) against this test's installed data.
  std::string queueSetupPPD(const std::string& modelName = kModelName611);
  // Adds a queue with that PPD text; returns the PPD file's path.
  fs::path addQueue(const std::string& queue, const std::string& ppdText,
                    const std::string& makeAndModel = kMakeAndModel611);
  std::shared_ptr<servicekit::ZEPMediaUpdateManager> manager(const std::string& queue,
                                                             std::int16_t modelID = kModel611);
  // The printer's files, saved into the queue's container as the flow saves
  // what it fetched: the header, then each named media's MDX and MDN.
  void saveFetched(const servicekit::ZEPMediaUpdateManager& manager,
                   const std::vector<std::string>& tolmIDs);

  using Update = mediaupdatetest::Update;
  using Alteration = mediaupdatetest::Alteration;
  Update runUpdate(const servicekit::ZEPMediaUpdateManager& manager,
                   const servicekit::MediaUpdateOptions& options, const Alteration& alter = {},
                   const std::optional<platform::Data>& header = std::nullopt) {
    return playMediaUpdate(manager, options, alter, header);
  }

  const fs::path& root() const { return root_->path(); }
  const fs::path& install() const { return install_; }

  std::unique_ptr<suitetest::TempRoot> root_;
  fs::path install_;
  std::unique_ptr<suitetest::ScopedEnvironment> installVariable_;
  std::shared_ptr<FakeScheduler> scheduler_;
  std::shared_ptr<servicekit::MediaUpdateScheduler> previousScheduler_;
};

}  // namespace mediaupdatetest
