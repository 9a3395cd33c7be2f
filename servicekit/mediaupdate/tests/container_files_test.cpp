// The container folder of a queue and the media data files in it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "media_update_test_support.h"
#include "platform/core/paths.h"
#include "suitetest/fixture_files.h"

namespace mediaupdatetest {
namespace {

using namespace servicekit;

// Checks a queue's container folder from naming to clean-up: which paths a manager builds for it,
// which media IDs it accepts for a file name, how it writes, deletes and lists files there, and
// how it fills the folder from a PPD. The expected folder is composed here separately from the
// manager, so a wrong path in the manager shows up as a mismatch. Tests prepare files under
// root(), call the manager, then look at the disk or the returned list.
class MediaUpdateContainer : public MediaUpdateTest {
 protected:
  // The path table maps ~/Library/Caches/Kelvo to the user's state folder,
  // which KELVO_ROOT moves to <root>/home/.local/state/kelvo.
  fs::path containerOf(const std::string& queue) {
    // The name is appended without any check, so a test can also build the path of something
    // beside the containers, such as "escaped.mdx".
    return root() / "home/.local/state/kelvo/QKPrinter" / queue;
  }
};

TEST_F(MediaUpdateContainer, NamesAndPathsOfTheContainerFiles) {
  const auto manager = this->manager("q611");
  EXPECT_EQ(ZEPMediaUpdateManager::popHeaderSaveName(), "PopHeader.pop");
  EXPECT_EQ(ZEPMediaUpdateManager::temporaryPPDSaveNameWithQueName("q611"), "q611.ppd");
  EXPECT_EQ(ZEPMediaUpdateManager::mediaTOLMShortIDWithTOLMID(kCanvasTOLMID),
            "0e0e0e0e-0000-4001-8000-00000000c0de");
  // A short ID is what follows the "custom-media-type-kelvo-" prefix; an ID without that prefix
  // gives an empty optional.
  EXPECT_FALSE(ZEPMediaUpdateManager::mediaTOLMShortIDWithTOLMID("plain-paper"));
  EXPECT_EQ(ZEPMediaUpdateManager::mdnSaveNameWithTOLMID(kCanvasTOLMID),
            "0e0e0e0e-0000-4001-8000-00000000c0de.mdn");
  // The trailing slash belongs to the value: the path collections checked further down carry the
  // folder in the same form.
  EXPECT_EQ(manager->temporaryContainerPath(), containerOf("q611").string() + "/");
  EXPECT_EQ(manager->popHeaderSavePath(), (containerOf("q611") / "PopHeader.pop").string());
  EXPECT_EQ(manager->temporaryPPDSavePath(), (containerOf("q611") / "q611.ppd").string());
  EXPECT_EQ(manager->zepMDXSavePathWithTOLMID(kCanvasTOLMID),
            (containerOf("q611") / "0e0e0e0e-0000-4001-8000-00000000c0de.mdx").string());
  EXPECT_EQ(manager->defaultMediaResourcePath(), installedDatabase611(install()).string() + "/");
  // Only a valid queue name has a container.
  for (const char* queue : {"a/b", "..", ".hidden", "", "a b"})
    EXPECT_FALSE(this->manager(queue)->temporaryContainerPath()) << queue;
}

TEST_F(MediaUpdateContainer, AShortIDThatCouldLeaveTheContainerGivesTheMediaNoFiles) {
  const auto manager = this->manager("q611");
  // The content is irrelevant here, since success must depend on the ID alone.
  const platform::Data bytes{'x'};
  const struct {
    std::string shortID;
    // One flag covers three calls: the file name, the MDX save and the MDN save must agree on
    // whether an ID is acceptable.
    bool usable;
  } cases[] = {{"0e0e0e0e-0000-4001-8000-00000000c0de", true},
               {"A-b_c.9", true},
               {"../escaped", false},
               {".hidden", false},
               {"a/b", false},
               {"a b", false},
               {"", false},
               {"caf\xC3\xA9", false}};
  for (const auto& c : cases) {
    // The prefix is correct in each case, so a refusal can only come from the short ID; the empty
    // one leaves the bare prefix.
    const std::string tolmID = "custom-media-type-kelvo-" + c.shortID;
    EXPECT_EQ(ZEPMediaUpdateManager::mdxSaveNameWithTOLMID(tolmID).has_value(), c.usable)
        << c.shortID;
    EXPECT_EQ(manager->saveWithMDX(&bytes, tolmID), c.usable) << c.shortID;
    EXPECT_EQ(manager->saveWithMDN(&bytes, tolmID), c.usable) << c.shortID;
  }
  // Joined to the q611 folder, "../escaped.mdx" would resolve to a file next to that folder, which
  // is the path built here.
  EXPECT_FALSE(fs::exists(containerOf("escaped.mdx")));
  EXPECT_FALSE(fs::exists(containerOf("q611").parent_path() / "escaped.mdx"));
}

TEST_F(MediaUpdateContainer, FilesAreWrittenWithoutFollowingALink) {
  const auto manager = this->manager("q611");
  const fs::path outside = root() / "outside.mdx";
  std::ofstream(outside) << "kept";
  // The folder must exist before the link can be created in it. This also creates the QKPrinter
  // folder that the "linked" entry below is placed in.
  fs::create_directories(containerOf("q611"));
  const fs::path file = containerOf("q611") / "0e0e0e0e-0000-4001-8000-00000000c0de.mdx";
  // The link has the very name that saving the canvas data uses, so the save meets it instead of
  // an ordinary file.
  fs::create_symlink(outside, file);
  const platform::Data bytes{'n', 'e', 'w'};
  ASSERT_TRUE(manager->saveWithMDX(&bytes, kCanvasTOLMID));
  // The three checks belong together: the target keeps its text, the link is gone and a regular
  // file stands in its place. Writing through the link would have put "new" into outside.mdx and
  // left the link.
  EXPECT_EQ(fileText(outside), "kept");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(fileText(file), "new");

  // A container folder that is a link is not written at all.
  const fs::path elsewhere = root() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, containerOf("linked"));
  EXPECT_FALSE(this->manager("linked")->savePopHeader(&bytes));
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(MediaUpdateContainer, OldFilesAreRemovedByTheirExtensionOnly) {
  const auto manager = this->manager("q611");
  const fs::path folder = containerOf("q611");
  fs::create_directories(folder / "sub");
  // The names cover each rule once: the three extensions that go, a match in a subfolder, another
  // extension, and an upper-case one that does not match because the comparison is case-sensitive.
  for (const char* name : {"PopHeader.pop", "a.mdx", "a.mdn", "sub/b.mdx", "keep.txt", "upper.MDX"})
    std::ofstream(folder / name) << "x";
  manager->removeOldContainerFiles();
  std::set<std::string> left;
  // Only regular files are collected, so the test leaves open whether the emptied "sub" folder
  // remains.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) left.insert(fs::relative(entry.path(), folder).string());
  EXPECT_EQ(left, (std::set<std::string>{"keep.txt", "upper.MDX"}));
}

TEST_F(MediaUpdateContainer, MediaWithoutDataAreDroppedAndTheOthersListedByFolder) {
  const auto manager = this->manager("q611");
  saveFetched(*manager, {kMatteTOLMID});
  // The matte media's data is in the container, the plain paper's only in
  // the installed folder, the canvas's nowhere.
  platform::Array media = {mediaEntry(kCanvasTOLMID, kCanvasID32, kCanvasID16, true),
                           mediaEntry(kMatteTOLMID, 51, 51, true),
                           mediaEntry(kPlainTOLMID, 0, 0, false)};
  const std::string container = *manager->temporaryContainerPath();
  const std::string installed = installedDatabase611(install()).string() + "/";
  // The collection is flat: a folder, then its file names, then the next folder and its names. The
  // POP header leads the container's group, and the canvas, found in neither folder, adds nothing.
  EXPECT_EQ(manager->pathCollectionArrayWithMediaArray(&media, "mdx"),
            (PathCollection{container, "PopHeader.pop", "00000000-0000-0000-0000-000000000129.mdx",
                            installed, "00000000-0000-0000-0000-000000000044.mdx"}));
  // The array is edited in place and keeps its order: the canvas at index 0 goes, so matte moves
  // from 1 to 0 and plain from 2 to 1.
  manager->removeRIPMediaInfoWithMediaArray(&media);
  ASSERT_EQ(media.size(), 2u);
  EXPECT_EQ(media[0][kMediaUpdateTOLMID].stringValue(), kMatteTOLMID);
  EXPECT_EQ(media[1][kMediaUpdateTOLMID].stringValue(), kPlainTOLMID);

  // Every file in the container: one group.
  platform::Array fetched = {mediaEntry(kMatteTOLMID, 51, 51, true)};
  EXPECT_EQ(manager->pathCollectionArrayWithMediaArray(&fetched, "mdn"),
            (PathCollection{container, "PopHeader.pop", "00000000-0000-0000-0000-000000000129.mdn"}));
  const platform::Array none;
  // With no media there is no collection at all, not one holding just the header.
  EXPECT_FALSE(manager->pathCollectionArrayWithMediaArray(&none, "mdx"));
}

TEST_F(MediaUpdateContainer, TheMDXDataOfThePPDIsExtractedIntoTheContainer) {
  addQueue("fixture", fileText(suitetest::sourceRoot() / "testing/fixtures/ppd/kelvo-klv-s1000-pro.ppd"));
  const auto manager = this->manager("fixture");
  ASSERT_TRUE(manager->saveBase64MDXFiles());
  // The media of the PPD's header are its choices (the printer-setting
  // media has none in the fixture); their blocks carry the installed files.
  for (const char* tolmID : {kPlainTOLMID, kGlossyTOLMID, kMatteTOLMID,
                             kFineArtTOLMID, kPostcardTOLMID}) {
    const std::string name = *ZEPMediaUpdateManager::mdxSaveNameWithTOLMID(tolmID);
    // Comparing whole files byte by byte shows that the Base64 lines of a block were joined in
    // order and decoded without loss.
    EXPECT_EQ(fileBytes(containerOf("fixture") / name), fileBytes(installedDatabase611(install()) / name))
        << name;
  }
  EXPECT_FALSE(fs::exists(containerOf("fixture") /
                          *ZEPMediaUpdateManager::mdxSaveNameWithTOLMID(kPrinterSettingTOLMID)));
  // No queue of this name was added, so there is no PPD to extract from.
  EXPECT_FALSE(this->manager("unknown")->saveBase64MDXFiles());
}

}  // namespace
}  // namespace mediaupdatetest
