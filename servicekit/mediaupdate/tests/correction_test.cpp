// The media correction: the ICC order list, the renumbered profile lines,
// and a correction of a PPD written by a media update.
#include <gtest/gtest.h>

#include <fstream>

#include "media_update_test_support.h"

namespace mediaupdatetest {
namespace {

using namespace servicekit;

platform::Value orderEntry(const std::string& name, std::optional<int> order,
                           const std::string& path,
                           std::optional<std::string> convertPath = std::nullopt) {
  platform::Dictionary entry;
  entry.set(kICCOrderPath, path);
  entry.set(kICCOrderName, name);
  if (order) entry.set(kICCOrderOrder, *order);
  if (convertPath) entry.set(kICCOrderConvertPath, *convertPath);
  return entry;
}

class MediaUpdateCorrection : public MediaUpdateTest {
 protected:
  fs::path modelProfiles() {
    return install() / "QKPrinter/Resources/ICCProfiles/KLVS1000Pro.kelvoicc/Contents/Resources";
  }
};

TEST_F(MediaUpdateCorrection, EachProfileLineIsFoundInPlaceMovedOrRemoved) {
  addQueue("q", "*PPD-Adobe: \"4.3\"\n");
  const auto manager = this->manager("q");
  const fs::path here = root() / "profiles/Here.icc";
  fs::create_directories(here.parent_path());
  std::ofstream(here) << "icc";
  const std::string gone = (root() / "gone").string();
  const std::string text =
      "*cupsICCProfile RGB16.1./Here.icc: \"" + here.string() + "\"\n"
      "*cupsICCProfile RGB16.2./Std.icc: "
      "\"/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles/KelvoVQPrinterProfile2005.icc\"\n"
      "*cupsICCProfile RGB16.3./Matte.icc: \"" + gone + "/Sample611_Matte.icc\"\n"
      "*cupsICCProfile RGB16.4./Nowhere.icc: \"" + gone + "/Nowhere.ICM\"\n"
      "*cupsICCProfile RGB16.5./Notes: \"" + gone + "/notes.txt\"\n"
      "*cupsICCProfile RGB16.6./Broken: \"" + gone + "/broken.icc\n";
  const auto order = manager->iccOrderArrayWithPPDString(&text);
  ASSERT_TRUE(order);
  // The /Library path is mapped to the installed data, where the file is;
  // the matte profile is in the model's profile folder; the text file and
  // the line with one quotation mark are not listed.
  const platform::Array expected = {
      orderEntry("Here.icc", kICCOrderExists, here.string()),
      orderEntry("KelvoVQPrinterProfile2005.icc", kICCOrderExists,
                 "/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles/KelvoVQPrinterProfile2005.icc"),
      orderEntry("Sample611_Matte.icc", kICCOrderMoved, gone + "/Sample611_Matte.icc",
                 (modelProfiles() / "Sample611_Matte.icc").string()),
      orderEntry("Nowhere.ICM", kICCOrderRemoved, gone + "/Nowhere.ICM")};
  EXPECT_EQ(*order, expected);
  EXPECT_EQ(ZEPMediaUpdateManager::removeICCNameArrayWithICCOrderArray(&*order),
            std::vector<std::string>{"Nowhere.ICM"});
}

TEST_F(MediaUpdateCorrection, RemovedProfilesGiveUpTheirPositions) {
  addQueue("q", "*PPD-Adobe: \"4.3\"\n");
  const auto manager = this->manager("q");
  // X has no Order: it keeps its position but gets no line.
  const platform::Array order = {orderEntry("A.icc", 0, "/p/A.icc"), orderEntry("B.icc", 1, "/p/B.icc"),
                                 orderEntry("C.icc", 2, "/p/C.icc", "/m/C.icc"),
                                 orderEntry("X.icc", std::nullopt, "/p/X.icc"),
                                 orderEntry("D.icc", 0, "/p/D.icc")};
  const std::string text = "*DefaultColorModel: RGB16\n";
  EXPECT_EQ(manager->zepEditedCupsICCProfileStringWithICCOrderArray(&order, &text),
            "*cupsICCProfile RGB16.1./A.icc: \"/p/A.icc\"\n"
            "*cupsICCProfile RGB16.2./C.icc: \"/m/C.icc\"\n"
            "*cupsICCProfile RGB16.4./D.icc: \"/p/D.icc\"\n");
  EXPECT_EQ(manager->zepEditedKLVQProfileIDStringWithICCOrderArray(&order, &text),
            "*KLVQProfileID 1/A.icc: \"\"\n*KLVQProfileID 2/C.icc: \"\"\n*KLVQProfileID 4/D.icc: \"\"\n");
  EXPECT_EQ(manager->zepEditedLocalizedKLVQProfileIDStringWithICCOrderArray(&order, "fr", &text),
            "*fr.KLVQProfileID 1/A.icc: \"\"\n*fr.KLVQProfileID 2/C.icc: \"\"\n"
            "*fr.KLVQProfileID 4/D.icc: \"\"\n");
}

class MediaUpdateCorrectionOfAnUpdate : public MediaUpdateCorrection {
 protected:
  // The queue setup tool's PPD updated from the printer, saved as the helper
  // saves it: the PPD and the fetched profiles in the custom folder. Two
  // constraint lines name the fine-art media, one the postcard.
  void SetUp() override {
    MediaUpdateCorrection::SetUp();
    queuePPD_ = addQueue("q611", queueSetupPPD());
    manager_ = manager("q611");
    const Update update = runUpdate(*manager_, MediaUpdateOptions{.isSupportPreset = true});
    ASSERT_TRUE(update.edit.saveDictionary);
    const platform::Data& ppd = *update.edit.saveDictionary->get(kSaveDictionaryPPD).asData();
    std::string text(ppd.begin(), ppd.end());
    text.insert(text.find("*APPrinterPreset"),
                "*UIConstraints: *PageSize A4 *KLVQMediaType 42\n"
                "*UIConstraints: *KLVQMediaType 42 *Duplex\n"
                "*UIConstraints: *PageSize A4 *KLVQMediaType 16\n\n");
    std::ofstream(queuePPD_, std::ios::binary | std::ios::trunc) << text;
    updated_ = text;
    customFolder_ = update.edit.saveDictionary->get(kSaveDictionaryCustomICCDir).stringValue();
    storeFetchedProfiles(*update.edit.saveDictionary);
  }

  std::string corrected(const platform::Array& order) {
    const auto data = manager_->ppdWithICCOrderArray(&order, true, false, false);
    EXPECT_TRUE(data);
    return data ? std::string(data->begin(), data->end()) : std::string();
  }

  fs::path queuePPD_;
  std::string updated_;
  std::string customFolder_;
  std::shared_ptr<ZEPMediaUpdateManager> manager_;
};

TEST_F(MediaUpdateCorrectionOfAnUpdate, WithEveryProfileInPlaceNothingChanges) {
  const platform::Dictionary question = correctMediaDictionary(*manager_);
  EXPECT_EQ(question.get(kCorrectionICCOrderNumber).intValue(), 0);
  const platform::Array& order = *question.get(kCorrectionICCOrderArray).asArray();
  ASSERT_EQ(order.size(), 7u);
  for (const platform::Value& entry : order)
    EXPECT_EQ(entry[kICCOrderOrder].intValue(), kICCOrderExists) << entry[kICCOrderPath].stringValue();
  EXPECT_EQ(corrected(order), updated_);
}

TEST_F(MediaUpdateCorrectionOfAnUpdate, ARemovedProfileTakesItsMediaAlongAndAMovedOneItsNewPath) {
  // The fine-art profile (position 6) is gone; the matte profile left the
  // custom folder but the model's profile folder has one.
  fs::remove(modelProfiles() / "Sample611_FineArt.icc");
  fs::remove(fs::path(customFolder_) / "Sample611_Matte.icc");
  const platform::Dictionary question = correctMediaDictionary(*manager_);
  EXPECT_EQ(question.get(kCorrectionICCOrderNumber).intValue(), 0) << "media remain";
  const platform::Array& order = *question.get(kCorrectionICCOrderArray).asArray();
  std::map<std::string, std::int64_t> orders;
  for (const platform::Value& entry : order)
    orders[entry[kICCOrderName].stringValue()] = entry[kICCOrderOrder].intValue();
  EXPECT_EQ(orders["Sample611_FineArt.icc"], kICCOrderRemoved);
  EXPECT_EQ(orders["Sample611_Matte.icc"], kICCOrderMoved);
  EXPECT_EQ(orders["Sample611_Canvas.icc"], kICCOrderExists);

  const std::string text = corrected(order);
  // The fine-art media leaves the choices and the localized names; the
  // others and the default stay.
  EXPECT_EQ(linesStartingWith(text, "*KLVQMediaType "),
            (std::vector<std::string>{
                "*KLVQMediaType 200/Printer Setting: \"\"", "*KLVQMediaType 0/Plain Paper: \"\"",
                "*KLVQMediaType 50/Sample Glossy Roll: \"\"", "*KLVQMediaType 51/Matte Paper: \"\"",
                "*KLVQMediaType 16/Postcard: \"\"", "*KLVQMediaType 18924766/Kelvo Canvas: \"\""}));
  EXPECT_EQ(text.find("*fr.KLVQMediaType 42/"), std::string::npos);
  EXPECT_NE(text.find("*fr.KLVQMediaType 18924766/Toile Kelvo: \"\"\n"), std::string::npos);
  EXPECT_NE(text.find("*DefaultKLVQMediaType: 200\n"), std::string::npos);
  // The profiles after the removed one move up a position; the matte
  // profile names its new path.
  const std::string kelvoicc = modelProfiles().string();
  const std::string standard =
      (install() / "QKPrinter/Resources/ICCProfiles/KelvoVQPrinterProfile2005.icc").string();
  EXPECT_EQ(linesStartingWith(text, "*cupsICCProfile "),
            (std::vector<std::string>{
                "*cupsICCProfile RGB16.1./KelvoVQPrinterProfile2005.icc: \"" + standard + "\"",
                "*cupsICCProfile RGB16.2./Sample611_Plain.icc: \"" + kelvoicc + "/Sample611_Plain.icc\"",
                "*cupsICCProfile RGB16.3./Sample611_Glossy.icc: \"" + kelvoicc + "/Sample611_Glossy.icc\"",
                "*cupsICCProfile RGB16.4./Sample611_Generic.icc: \"" + kelvoicc + "/Sample611_Generic.icc\"",
                "*cupsICCProfile RGB16.5./Sample611_Matte.icc: \"" + kelvoicc + "/Sample611_Matte.icc\"",
                "*cupsICCProfile RGB16.6./Sample611_Canvas.icc: \"" + customFolder_ + "/Sample611_Canvas.icc\""}));
  EXPECT_EQ(linesStartingWith(text, "*KLVQProfileID ").back(), "*KLVQProfileID 6/Sample611_Canvas.icc: \"\"");
  EXPECT_EQ(linesStartingWith(text, "*fr.KLVQProfileID ").size(), 6u);
  // The constraints of the fine-art media go, the postcard's stays.
  EXPECT_EQ(linesStartingWith(text, "*UIConstraints"),
            std::vector<std::string>{"*UIConstraints: *PageSize A4 *KLVQMediaType 16"});
  // The relation lines and the data blocks are not touched.
  EXPECT_EQ(linesStartingWith(text, "*KLVQMediaTypeTOLM"), linesStartingWith(updated_, "*KLVQMediaTypeTOLM"));
  EXPECT_EQ(linesStartingWith(text, "*KLVQMDX"), linesStartingWith(updated_, "*KLVQMDX"));
}

TEST_F(MediaUpdateCorrectionOfAnUpdate, WhenNoMediaWouldRemainTheQuestionSaysSo) {
  for (const auto& entry : fs::directory_iterator(modelProfiles())) fs::remove(entry.path());
  fs::remove_all(customFolder_);
  fs::remove(install() / "QKPrinter/Resources/ICCProfiles/KelvoVQPrinterProfile2005.icc");
  const platform::Dictionary question = correctMediaDictionary(*manager_);
  EXPECT_EQ(question.get(kCorrectionICCOrderNumber).intValue(), 1);
  // Corrected anyway, the choices stay: the correction expects a media.
  const std::string text = corrected(*question.get(kCorrectionICCOrderArray).asArray());
  EXPECT_EQ(linesStartingWith(text, "*KLVQMediaType "), linesStartingWith(updated_, "*KLVQMediaType "));
}

}  // namespace
}  // namespace mediaupdatetest
