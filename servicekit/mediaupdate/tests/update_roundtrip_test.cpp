// A whole media update of the queue setup tool's PPD for model 611 against
// the simulated printer's newer database (the matte media changed, a canvas
// added), and what the suite's readers make of the PPD it writes: libcups
// opens it, each data block decodes to the printer's file, Mediadex and the
// accessors find the canvas and its profile, the relation lines give its
// 16-bit ID back, and every profile line carries the index of its position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "accessors/common_accessor_factory.h"
#include "accessors/pop_header_accessor_factory.h"
#include "media_update_test_support.h"
#include "mediadex/mediadex.h"
#include "platform/printing/cups_ppd.h"
#include "printercore/media_ids.h"
#include "printercore/ppdx.h"

namespace mediaupdatetest {
namespace {

using namespace servicekit;

class MediaUpdateRoundTrip : public MediaUpdateTest {
 protected:
  void SetUp() override {
    MediaUpdateTest::SetUp();
    queuePPD_ = addQueue("q611", queueSetupPPD());
    manager_ = manager("q611");
  }

  // The edited PPD, written where the queue's PPD is (as the helper saves it).
  std::string installPPD(const MediaUpdateEdit& edit) {
    const platform::Value& bytes = edit.saveDictionary->get(kSaveDictionaryPPD);
    const std::string text(bytes.asData()->begin(), bytes.asData()->end());
    std::ofstream(queuePPD_, std::ios::binary | std::ios::trunc) << text;
    return text;
  }

  // The lines of a text that begin with one of the prefixes, in order.
  static std::vector<std::string> linesStartingWith(const std::string& text,
                                                    std::initializer_list<std::string_view> prefixes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string_view line(text.data() + start, end - start);
      for (std::string_view prefix : prefixes)
        if (line.starts_with(prefix)) {
          lines.emplace_back(line);
          break;
        }
      start = end + 1;
    }
    return lines;
  }

  fs::path queuePPD_;
  std::shared_ptr<ZEPMediaUpdateManager> manager_;
};

TEST_F(MediaUpdateRoundTrip, TheChangedAndTheNewMediaAreFetchedAndTheReadersFindThem) {
  const MediaUpdateOptions options{.isSupportPreset = true};
  const Update update = runUpdate(*manager_, options);

  // The media list: the printer's header in its order, the printer-setting
  // media first (the header accessor adds it for model 611); only the matte
  // media (another checksum) and the canvas (not in the PPD) are fetched.
  std::vector<std::string> order;
  std::set<std::string> fetched;
  for (const platform::Value& entry : update.mediaList) {
    order.push_back(entry[kMediaUpdateTOLMID].stringValue());
    if (entry.asDictionary()->contains(kMediaUpdateOrder))
      fetched.insert(entry[kMediaUpdateTOLMID].stringValue());
  }
  EXPECT_EQ(order, (std::vector<std::string>{kPrinterSettingTOLMID, kPlainTOLMID, kGlossyTOLMID,
                                             kMatteTOLMID, kFineArtTOLMID, kPostcardTOLMID,
                                             kCanvasTOLMID}));
  EXPECT_EQ(fetched, (std::set<std::string>{kMatteTOLMID, kCanvasTOLMID}));
  EXPECT_EQ(update.mediaList.back()[kMediaUpdateMediaID32].intValue(), kCanvasID32);
  EXPECT_EQ(update.mediaList.back()[kMediaUpdateMediaID16].intValue(), kCanvasID16);

  ASSERT_TRUE(update.edit.completed);
  ASSERT_EQ(update.edit.failureCode, kMediaUpdateDone);
  ASSERT_TRUE(update.edit.saveDictionary);
  const std::string customFolder =
      (install() / "QKPrinter/Resources/ICCProfiles/KLV-S1000_Pro1").string();
  EXPECT_EQ(update.edit.saveDictionary->get(kSaveDictionaryCustomICCDir).stringValue(),
            customFolder);
  const std::string text = installPPD(update.edit);

  // libcups opens it.
  platform::ppd::File ppd = platform::ppd::open(queuePPD_.c_str());
  ASSERT_TRUE(ppd) << platform::ppd::errorString(platform::ppd::lastError(nullptr));

  // The canvas is a choice under its 32-bit ID with its English and French
  // names; its relation lines tie the IDs and the TOLM ID together.
  for (const std::string line :
       {"*KLVQMediaType 18924766/Kelvo Canvas: \"\"\n", "*fr.KLVQMediaType 18924766/Toile Kelvo: \"\"\n",
        "*KLVQMediaTypeTOLM 18924766: \"custom-media-type-kelvo-0e0e0e0e-0000-4001-8000-00000000c0de\"\n",
        "*KLVQMediaTypeTOLM2 1000: \"18924766\"\n", "*KLVQPrinterPOPDBTime: 20240615090000\n",
        "*KLVQMediaUpdateID: 1\n", "*DefaultKLVQMediaType: 200\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(manager_->zepMediaID16WithMediaID32(kCanvasID32, &text), kCanvasID16);
  EXPECT_EQ(manager_->zepMediaID16WithMediaID32(51, &text), 51);

  // Every MDX block decodes to the printer's file, the POP block to the
  // header the plug-in downloaded.
  for (const char* tolmID : {kPrinterSettingTOLMID, kPlainTOLMID, kGlossyTOLMID, kMatteTOLMID,
                             kFineArtTOLMID, kPostcardTOLMID, kCanvasTOLMID}) {
    std::optional<platform::Data> block;
    ASSERT_EQ(ZEPUtilsCreateXMLDataFromPPD(ppd.get(), true, &block, "KLVQMDX", tolmID), 0) << tolmID;
    const auto shortID = ZEPMediaUpdateManager::mediaTOLMShortIDWithTOLMID(tolmID);
    EXPECT_EQ(*block, fileBytes(printerDatabase() / (*shortID + ".mdx"))) << tolmID;
  }
  std::optional<platform::Data> header;
  ASSERT_EQ(ZEPUtilsCreateXMLDataFromPPD(ppd.get(), false, &header, "KLVQPOP", nullptr), 0);
  EXPECT_EQ(*header, downloadedHeader());

  // Mediadex and the accessors opened on the PPD list the canvas and its
  // profile.
  MDXHandle database = MDXOpenWithPPD(ppd.get());
  ASSERT_NE(database, nullptr);
  _tagMDXAvailableMedia available{};
  ASSERT_TRUE(MDXCreateAvailableMedia(database, &available, 0, 0));
  std::set<std::string> listed;
  for (std::uint64_t i = 0; i < available.count; ++i) listed.insert(available.media[i]);
  std::free(available.media);
  MDXClose(database);
  EXPECT_TRUE(listed.contains(kCanvasTOLMID));
  auto headerAccessor = POPHeaderAccessorFactory::POPHeaderAccessorInstance(ppd.get());
  ASSERT_TRUE(headerAccessor);
  std::vector<accessors::ListName> names(accessors::kTOLMListCapacity + 1);
  std::vector<std::int16_t> ids16(accessors::kTOLMListCapacity + 1);
  ASSERT_EQ(headerAccessor->GetTOLMIDList(names.data(), ids16.data()), 0);
  bool canvasListed = false;
  for (int i = 1; i <= ids16[0]; ++i)
    canvasListed = canvasListed || (std::string(names[i]) == kCanvasTOLMID && ids16[i] == kCanvasID16);
  EXPECT_TRUE(canvasListed);
  auto accessor = CommonAccessorFactory::newInstance(kModel611, ppd.get());
  ASSERT_TRUE(accessor);
  std::vector<accessors::ListName> profiles(accessors::kProfileListCapacity + 1);
  std::int16_t profileCount = 0;
  ASSERT_EQ(accessor->GetProfileInfoByMedia(kCanvasID16, profiles.data(), &profileCount), 0);
  ASSERT_EQ(profileCount, 1);
  EXPECT_STREQ(profiles[0], "Sample611_Canvas.icc");

  // Every profile line carries the profile index of its name's position in
  // the database's profile list (16-bit profiles), and names a file: the
  // fetched profiles in the custom folder, the others where they were.
  std::vector<accessors::ListName> all(accessors::kProfileListCapacity + 1);
  std::int16_t allCount = 0;
  ASSERT_EQ(accessor->GetProfileInfoList(all.data(), &allCount), 0);
  const auto profileLines = linesStartingWith(text, {"*cupsICCProfile "});
  ASSERT_EQ(profileLines.size(), static_cast<std::size_t>(allCount));
  for (int position = 1; position <= allCount; ++position) {
    const std::string name = all[position - 1];
    std::int16_t index = 0;
    ASSERT_EQ(ZEPUtilsGetSupportICCProfileIndex(position, &index, 16), 0);
    const std::string head = "*cupsICCProfile RGB16." + std::to_string(index) + "./" + name + ": \"";
    const auto line = std::find_if(profileLines.begin(), profileLines.end(),
                                   [&](const std::string& l) { return l.starts_with(head); });
    ASSERT_NE(line, profileLines.end()) << head;
    const std::string path = line->substr(head.size(), line->size() - head.size() - 1);
    if (name == "Sample611_Canvas.icc" || name == "Sample611_Matte.icc")
      EXPECT_EQ(path, customFolder + "/" + name);
    else
      EXPECT_TRUE(fs::exists(path)) << path;
  }

  // The helper is sent the fetched profiles byte for byte.
  const platform::Array& icc = *update.edit.saveDictionary->get(kSaveDictionaryICC).asArray();
  ASSERT_EQ(icc.size(), static_cast<std::size_t>(allCount));
  for (const platform::Value& entry : icc) {
    const std::string name = entry[kRequestICCName].stringValue();
    if (name == "Sample611_Canvas.icc" || name == "Sample611_Matte.icc") {
      EXPECT_EQ(entry[kRequestICCPath].stringValue(), customFolder + "/" + name);
      EXPECT_EQ(*entry[kRequestICCData].asData(), fileBytes(printerDatabase() / "icc" / name));
    } else {
      EXPECT_FALSE(entry.asDictionary()->contains(kRequestICCPath)) << name;
    }
  }

  // Photo presets for the media of the table that allow borderless
  // printing: glossy (50) and matte (51); plain paper and fine art do not.
  EXPECT_EQ(linesStartingWith(text, {"*APPrinterPreset "}).size(), 2u);
  EXPECT_NE(text.find("*APPrinterPreset Photo_on_Aurelle_2/"), std::string::npos);
  EXPECT_NE(text.find("*APPrinterPreset Photo_on_Fenrow/"), std::string::npos);
}

TEST_F(MediaUpdateRoundTrip, ASecondUpdateFetchesNothingAndKeepsWhatTheFirstWrote) {
  const MediaUpdateOptions options{.isSupportPreset = true};
  const Update first = runUpdate(*manager_, options);
  ASSERT_TRUE(first.edit.saveDictionary);
  const std::string firstText = installPPD(first.edit);

  const Update second = runUpdate(*manager_, options);
  for (const platform::Value& entry : second.mediaList)
    EXPECT_FALSE(entry.asDictionary()->contains(kMediaUpdateOrder))
        << entry[kMediaUpdateTOLMID].stringValue();
  ASSERT_TRUE(second.edit.saveDictionary);
  EXPECT_EQ(second.edit.failureCode, kMediaUpdateDone);
  const platform::Value& bytes = second.edit.saveDictionary->get(kSaveDictionaryPPD);
  const std::string secondText(bytes.asData()->begin(), bytes.asData()->end());
  const auto kept = {"*KLVQMediaType", "*fr.KLVQMediaType", "*DefaultKLVQMediaType", "*KLVQMDX",
                     "*KLVQPOP", "*KLVQMediaTypeTOLM", "*cupsICCProfile", "*KLVQProfileID",
                     "*KLVQMediaUpdateID", "*APPrinterPreset"};
  for (std::string_view prefix : kept)
    EXPECT_EQ(linesStartingWith(secondText, {prefix}), linesStartingWith(firstText, {prefix}))
        << prefix;
  // Nothing was fetched, so no profile data goes to the helper.
  for (const platform::Value& entry : *second.edit.saveDictionary->get(kSaveDictionaryICC).asArray())
    EXPECT_FALSE(entry.asDictionary()->contains(kRequestICCData));
}

}  // namespace
}  // namespace mediaupdatetest
