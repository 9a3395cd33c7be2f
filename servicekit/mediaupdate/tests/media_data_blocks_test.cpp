// The media data blocks, the POP time line and the relation lines written
// from the container's data.
#include <gtest/gtest.h>

#include "media_update_test_support.h"

namespace mediaupdatetest {
namespace {

using namespace servicekit;

// Covers the PPD text written after media data were fetched: the data blocks, the lines relating
// media IDs and the POP time. Blocks are first gathered from the container or the queue's PPD,
// then written as one run, and the relation lines are placed behind that run. Tests that need a
// queue or saved files use this fixture; the pure text writers use a manager created directly by
// name and model. The writers edit the string in place, and where a test makes one refuse its
// input, the text must stay as it was.
class MediaUpdateDataBlocks : public MediaUpdateTest {};

TEST_F(MediaUpdateDataBlocks, BlocksComeFromTheContainerForFetchedMediaAndFromThePPDForOthers) {
  const std::string ppd = queueSetupPPD();
  addQueue("q611", ppd);
  const auto manager = this->manager("q611");
  // Just the canvas data are put in the container, which leaves the PPD as the source of the
  // glossy block.
  saveFetched(*manager, {kCanvasTOLMID});
  const platform::Array media = {
      mediaEntry(kGlossyTOLMID, 50, 50, false), mediaEntry(kCanvasTOLMID, kCanvasID32, kCanvasID16, true),
      // Fetched but without data in either folder: left out.
      mediaEntry("custom-media-type-kelvo-00000000-0000-0000-0000-0000000000ff", 77, 77, true)};
  const auto blocks = manager->base64HostMediaInfoArrayWithMediaArray(
      &media, *manager->temporaryContainerPath(), *manager->defaultMediaResourcePath(), nullptr,
      nullptr);
  ASSERT_TRUE(blocks);
  // Three media went in; the one without data is skipped and doesn't make the call fail.
  ASSERT_EQ(blocks->size(), 2u);
  // The glossy block as the PPD has it: from its key to its empty value.
  const std::size_t start = ppd.find("*KLVQMDX0000000050");
  // The first empty value after the key closes the block, and adding 2 keeps its two quotation
  // marks while leaving out the line end.
  const std::size_t end = ppd.find("\"\"", start) + 2;
  EXPECT_EQ((*blocks)[0], ppd.substr(start, end - start));
  // The canvas block is named by its 32-bit ID in ten digits.
  EXPECT_TRUE((*blocks)[1].starts_with("*KLVQMDX001892476600: \"")) << (*blocks)[1].substr(0, 40);
}

TEST(MediaUpdateBlockWriters, MDXRunsArePutTogetherWithABlankLineBetweenBlocks) {
  const auto manager = ZEPMediaUpdateManager::initWithQueName("q", kModel611);
  const std::string before =
      "*A: 1\n*KLVQMDX000000000100: \"x\"\n*KLVQMDX000000000101: \"\"\n*B: 2\n";
  // The first block has no line end and the second has one; the writer must accept both and still
  // produce exactly one blank line between them and none after the last.
  const std::vector<std::string> blocks = {
      "*KLVQMDX000000000200: \"y\"\n*KLVQMDX000000000201: \"\"", "*KLVQMDX000000000300: \"\"\n"};
  std::string text = before;
  ASSERT_TRUE(manager->writeMDX64WithMDX64Array(&blocks, &text));
  EXPECT_EQ(text,
            "*A: 1\n*KLVQMDX000000000200: \"y\"\n*KLVQMDX000000000201: \"\"\n\n"
            "*KLVQMDX000000000300: \"\"\n*B: 2\n");
  const std::vector<std::string> noBlocks;
  text = before;
  // An empty list is a valid request: the old run is removed and nothing takes its place.
  ASSERT_TRUE(manager->writeMDX64WithMDX64Array(&noBlocks, &text));
  EXPECT_EQ(text, "*A: 1\n*B: 2\n");
  // Blocks separated by another keyword line: nothing is written.
  const std::string interrupted =
      "*KLVQMDX000000000100: \"\"\n*Other: 1\n*KLVQMDX000000000200: \"\"\n";
  text = interrupted;
  // Replacing everything from the first to the last MDX line would take the *Other line with it,
  // so the call fails and leaves the text alone.
  EXPECT_FALSE(manager->writeMDX64WithMDX64Array(&blocks, &text));
  EXPECT_EQ(text, interrupted);
}

TEST(MediaUpdateBlockWriters, RelationLinesReplaceBothKindsOrFollowTheLastMDXLine) {
  const auto manager = ZEPMediaUpdateManager::initWithQueName("q", kModel611);
  const platform::Array media = {mediaEntry(kCanvasTOLMID, kCanvasID32, kCanvasID16, true),
                                 mediaEntry(kPlainTOLMID, 0, 0, false)};
  // TOLM lines lead from the 32-bit ID to the TOLM ID, TOLM2 lines from the 16-bit ID to the
  // 32-bit one. For the canvas that is 1000 to 18924766 to its TOLM ID.
  const std::string lines =
      "*KLVQMediaTypeTOLM 18924766: \"custom-media-type-kelvo-0e0e0e0e-0000-4001-8000-00000000c0de\"\n"
      "*KLVQMediaTypeTOLM 0: \"custom-media-type-kelvo-00000000-0000-0000-0000-000000000044\"\n"
      "*KLVQMediaTypeTOLM2 1000: \"18924766\"\n*KLVQMediaTypeTOLM2 0: \"0\"\n";
  std::string text =
      "*KLVQMDX000000000000: \"\"\n*KLVQMediaTypeTOLM 5: \"old\"\n*KLVQMediaTypeTOLM2 5: \"5\"\n"
      "\n*KLVQDeviceURI: \"\"\n";
  ASSERT_TRUE(manager->writeRelationBetweenHashAndTolmIDWithMediaArray(&media, &text));
  // The old TOLM and TOLM2 lines go as one block (the blank line after them
  // stays); the TOLM2 lines follow the line of the last TOLM line, which
  // takes the blank line with it.
  const std::string tolm = lines.substr(0, lines.find("*KLVQMediaTypeTOLM2"));
  const std::string tolm2 = lines.substr(tolm.size());
  EXPECT_EQ(text, "*KLVQMDX000000000000: \"\"\n" + tolm + "\n" + tolm2 + "*KLVQDeviceURI: \"\"\n");

  // With no relation lines to replace, both kinds go in directly after the last MDX line, without
  // a blank line between them.
  text = "*KLVQMDX000000000000: \"\"\n*KLVQDeviceURI: \"\"\n";
  ASSERT_TRUE(manager->writeRelationBetweenHashAndTolmIDWithMediaArray(&media, &text));
  EXPECT_EQ(text, "*KLVQMDX000000000000: \"\"\n" + lines + "*KLVQDeviceURI: \"\"\n");

  const platform::Array none;
  text = "*A\n";
  // Having no media counts as success even though this text has no MDX line to insert after.
  EXPECT_TRUE(manager->writeRelationBetweenHashAndTolmIDWithMediaArray(&none, &text));
  EXPECT_EQ(text, "*A\n");
}

TEST(MediaUpdateBlockWriters, ATOLMIDThatCouldLeaveItsQuotedValueIsRefused) {
  const auto manager = ZEPMediaUpdateManager::initWithQueName("q", kModel611);
  const std::string before = "*KLVQMDX000000000000: \"\"\n*KLVQMediaTypeTOLM 0: \"x\"\n";
  const std::string prefix = "custom-media-type-kelvo-";
  const struct {
    std::string tolmID;
    // The prefix is 24 bytes long, so 40 more reach the limit of 64 and 41 exceed it. The other
    // refused IDs hold a quotation mark, a control character or a non-ASCII byte; a quotation mark
    // followed by a line break would end the value and start a keyword line of its own.
    bool written;
  } cases[] = {{prefix + std::string(40, 'a'), true},  // 64 bytes
               {prefix + std::string(41, 'a'), false},  // 65 bytes
               {prefix + "a\"\n*cupsFilter: \"x", false},
               {prefix + "a\nb", false},
               {prefix + "a\tb", false},
               {prefix + "caf\xC3\xA9", false}};
  for (const auto& c : cases) {
    const platform::Array media = {mediaEntry(c.tolmID, 7, 7, true)};
    std::string text = before;
    EXPECT_EQ(manager->writeRelationBetweenHashAndTolmIDWithMediaArray(&media, &text), c.written)
        << c.tolmID;
    if (!c.written) {
      // A refusal must also keep the old TOLM line, so the ID has to be checked before that line
      // is removed.
      EXPECT_EQ(text, before) << c.tolmID;
    }
  }
}

TEST(MediaUpdateBlockWriters, The16BitIDOfA32BitIDComesFromTheFirstMatchingLine) {
  const auto manager = ZEPMediaUpdateManager::initWithQueName("q", kModel611);
  const struct {
    const char* lines;
    std::uint32_t id32;
    // -1 stands for no match, as with an unclosed value or a TOLM line in place of TOLM2. IDs are
    // read as signed, hence the -2 case, while the 32-bit value needs the full unsigned range up
    // to 4294967295. If two lines match, the first decides: 7, not 8.
    long expected;
  } cases[] = {
      {"*KLVQMediaTypeTOLM2 1000: \"18924766\"\n", 18924766, 1000},
      {"*KLVQMediaTypeTOLM2 7: \"9\"\n*KLVQMediaTypeTOLM2 8: \"9\"\n", 9, 7},
      {"*KLVQMediaTypeTOLM2 1000: \"18924766\n", 18924766, -1},  // one quotation mark
      {"*KLVQMediaTypeTOLM 1000: \"18924766\"\n", 18924766, -1},
      {"*KLVQMediaTypeTOLM2 -2: \"4294967295\"\n", 4294967295u, -2},
  };
  for (const auto& c : cases) {
    const std::string text = c.lines;
    EXPECT_EQ(manager->zepMediaID16WithMediaID32(c.id32, &text), c.expected) << c.lines;
  }
}

TEST_F(MediaUpdateDataBlocks, ThePOPTimeLineFollowsTheConversionNameOrReplacesItself) {
  addQueue("q611", "*PPD-Adobe: \"4.3\"\n");
  const auto manager = this->manager("q611");
  std::string text = "*KLVQConvName: \"\"\n*Next: 1\n";
  EXPECT_FALSE(manager->writePopDBTimeWithPPDString(&text)) << "no header in the container yet";
  // An empty media list still saves the POP header, and that is all the time line needs.
  saveFetched(*manager, {});
  ASSERT_TRUE(manager->writePopDBTimeWithPPDString(&text));
  EXPECT_EQ(text, "*KLVQConvName: \"\"\n*KLVQPrinterPOPDBTime: 20240615090000\n*Next: 1\n");
  // There is no conversion name line here, so success depends on the existing time line being
  // replaced where it stands.
  text = "*KLVQPrinterPOPDBTime: 1\n*Next: 1\n";
  ASSERT_TRUE(manager->writePopDBTimeWithPPDString(&text));
  EXPECT_EQ(text, "*KLVQPrinterPOPDBTime: 20240615090000\n*Next: 1\n");
}

}  // namespace
}  // namespace mediaupdatetest
