// A media update on bad input ends with the result code of the step that
// failed and nothing to save: a PPD that is not UTF-8, lacks a part the
// update rewrites or has its data blocks interrupted, a header Mediadex
// refuses, media without data, and printer texts that could inject PPD
// lines or leave their folder.
#include <gtest/gtest.h>

#include <fstream>

#include "media_update_test_support.h"
#include "scripted_accessor.h"

namespace mediaupdatetest {
namespace {

using namespace servicekit;

class MediaUpdateBadInput : public MediaUpdateTest {
 protected:
  void SetUp() override {
    MediaUpdateTest::SetUp();
    ppd_ = queueSetupPPD();
  }

  // The update of a queue whose PPD is the tool's changed by change.
  MediaUpdateEdit update(const std::function<void(std::string*)>& change,
                         const Alteration& alter = {},
                         const std::optional<platform::Data>& header = std::nullopt,
                         const std::string& makeAndModel = kMakeAndModel611) {
    std::string text = ppd_;
    if (change) change(&text);
    const fs::path path = addQueue("q611", text, makeAndModel);
    const Update result = runUpdate(*manager("q611"), MediaUpdateOptions{}, alter, header);
    // The manager never writes the queue's PPD.
    EXPECT_EQ(fileText(path), text);
    return result.edit;
  }

  static void expectFailure(const MediaUpdateEdit& edit, std::uint32_t code, const char* name) {
    EXPECT_TRUE(edit.completed) << name;
    EXPECT_EQ(edit.failureCode, code) << name;
    EXPECT_FALSE(edit.saveDictionary) << name;
  }

  // Removes every line that starts with prefix.
  static std::function<void(std::string*)> withoutLines(std::string prefix) {
    return [prefix](std::string* text) {
      std::string kept;
      std::size_t start = 0;
      while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        end = end == std::string::npos ? text->size() : end + 1;
        if (text->compare(start, prefix.size(), prefix) != 0) kept += text->substr(start, end - start);
        start = end;
      }
      *text = kept;
    };
  }

  std::string ppd_;
};

TEST_F(MediaUpdateBadInput, APPDTheUpdateCannotEditEndsTheUpdate) {
  const struct {
    const char* name;
    std::function<void(std::string*)> change;
    std::uint32_t code;
  } cases[] = {
      {"not UTF-8",
       [](std::string* t) { t->insert(t->find("*FormatVersion"), "*Note: \"caf\xE9\"\n"); }, 4},
      {"no default media-type line", withoutLines("*DefaultKLVQMediaType:"), 4},
      {"no colour profile lines", withoutLines("*cupsICCProfile "), 4},
      {"no French media names", withoutLines("*fr.KLVQMediaType "), 4},
      {"MDX blocks interrupted",
       [](std::string* t) { t->insert(t->find("*KLVQMDX0000000050"), "*Other: 1\n"); }, 4},
      // Without its header block or its media choices the PPD has no media
      // list to compare with: nothing to edit.
      {"no POP block", withoutLines("*KLVQPOP"), 128},
      {"no media-type choices", withoutLines("*KLVQMediaType "), 128},
  };
  for (const auto& c : cases) expectFailure(update(c.change), c.code, c.name);
}

TEST_F(MediaUpdateBadInput, AHeaderMediadexRefusesGivesNoMediaToUpdate) {
  const std::string garbage = "<?xml version=\"1.0\"?><cmd>not a header</cmd>";
  expectFailure(update({}, {}, platform::Data(garbage.begin(), garbage.end())), 128, "garbage");
  const platform::Array onlyWithoutData = {
      mediaEntry("custom-media-type-kelvo-00000000-0000-0000-0000-0000000000ff", 77, 77, true)};
  addQueue("q611", ppd_);
  expectFailure(editPPDWithMediaArray(*manager("q611"), &onlyWithoutData, {}, nullptr), 128,
                "a media without data");
  expectFailure(editPPDWithMediaArray(*manager("q611"), nullptr, {}, nullptr), 128, "no list");
}

TEST_F(MediaUpdateBadInput, AMediaNameThatCouldInjectALineEndsTheUpdate) {
  const auto injecting = [](const std::string& tolmID, platform::Data*, platform::Data* mdn) {
    if (tolmID != kCanvasTOLMID) return;
    std::string text(mdn->begin(), mdn->end());
    const std::string french = "<string>Toile Kelvo</string>";
    text.replace(text.find(french), french.size(),
                 "<string>Toile\"\n*cupsFilter: \"application/vnd.cups-raster 0 evil</string>");
    *mdn = platform::Data(text.begin(), text.end());
  };
  expectFailure(update({}, injecting), 4, "a French name with a quotation mark and a line end");
}

TEST_F(MediaUpdateBadInput, ATOLMIDThatCouldLeaveItsQuotedValueEndsTheUpdate) {
  addQueue("q611", ppd_);
  const auto manager = this->manager("q611");
  saveFetched(*manager, {});
  ASSERT_TRUE(manager->saveBase64MDXFiles());
  // Its short ID is a usable file name (the data is found), the TOLM ID is
  // not a usable quoted value.
  const platform::Array media = {
      mediaEntry(kPlainTOLMID, 0, 0, false),
      mediaEntry(std::string("\"") + kGlossyTOLMID, 50, 50, false)};
  expectFailure(editPPDWithMediaArray(*manager, &media, {}, nullptr), 4, "TOLM ID");
}

TEST_F(MediaUpdateBadInput, AProfileNameOrFolderNameThatCouldLeaveItsFolderEndsTheUpdate) {
  addQueue("q611", ppd_);
  auto manager = this->manager("q611");
  MediaUpdateAccessorMakers makers = MediaUpdateAccessorMakers::factories();
  makers.capabilityForFiles = [](std::int16_t, const char**, unsigned long) {
    auto accessor = std::make_unique<ScriptedAccessor>();
    accessor->profiles = {"KelvoVQPrinterProfile2005.icc", "../../evil.icc"};
    return accessor;
  };
  manager->setAccessorMakers(makers);
  const platform::Data header = downloadedHeader();
  platform::Array media = mediaUpdateListWithPopHeader(*manager, &header);
  for (platform::Value& entry : media) entry.asDictionary()->erase(kMediaUpdateOrder);
  expectFailure(editPPDWithMediaArray(*manager, &media, {}, nullptr), 4, "profile name");

  expectFailure(update({}, {}, std::nullopt, "Kelvo ../../evil"), 4, "folder name");
}

TEST_F(MediaUpdateBadInput, ACancelledJobStopsTheEditWithoutAResult) {
  struct Cancelled : ZEPMediaUpdateReceiver {
    bool zep_jobCanceled() const override { return true; }
  } receiver;
  addQueue("q611", ppd_);
  const auto manager = this->manager("q611");
  const platform::Data header = downloadedHeader();
  const platform::Array media = mediaUpdateListWithPopHeader(*manager, &header);
  const MediaUpdateEdit edit = editPPDWithMediaArray(*manager, &media, {}, &receiver);
  EXPECT_FALSE(edit.completed);
  EXPECT_FALSE(edit.saveDictionary);
}

}  // namespace
}  // namespace mediaupdatetest
