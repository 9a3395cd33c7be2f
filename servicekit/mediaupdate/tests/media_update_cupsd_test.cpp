// End to end under a private scheduler: a queue for model 611 set up by the
// queue setup tool's driver program (generated mode, the installed data's
// older media database) is updated from the simulated printer's newer
// database (the matte media changed, a canvas added) straight through the
// media update manager, which reads the queue's PPD from the scheduler. The
// test plays the privileged helper service: it stores the fetched profiles
// and saves the PPD with lpadmin. The scheduler's copy then opens with
// libcups, passes cupstestppd and offers the canvas; a second update
// fetches nothing; a correction after a profile went missing passes
// cupstestppd again.
//
// What is not here yet: the media flows of the maintenance framework that
// fetch the printer's data through the utility control plug-in (the data
// are read from the files the simulated printer serves) and the helper
// service itself.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "media_update_test_support.h"
#include "platform/printing/cups_ppd.h"
#include "platform/printing/printers.h"
#include "printercore/ppdx.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/suite_install.h"
#include "suitetest/temp_root.h"

namespace mediaupdatetest {
namespace {

using namespace servicekit;

constexpr const char* kQueue = "kelvo611";
constexpr const char* kInstalledTool =
    "QKPrinter/Utilities/Queuesetup.app/Contents/Linux/Queuesetup";

class MediaUpdateUnderCupsd : public ::testing::Test {
 protected:
  void SetUp() override {
    auto install = suitetest::SuiteInstall::stage();
    ASSERT_TRUE(install.ok()) << install.message();
    install_ = std::move(*install);
    suitetest::PrivateCupsdOptions options;
    options.environment = install_->environment();
    options.environment["KELVO_QUEUESETUP"] = (install_->folder() / kInstalledTool).string();
    auto cupsd = suitetest::PrivateCupsd::start(options);
    ASSERT_TRUE(cupsd.ok()) << cupsd.message();
    cupsd_ = std::move(*cupsd);
    ASSERT_TRUE(cupsd_->installDriver(MEDIAUPDATE_QUEUESETUP_DRIVER, "kelvo-queuesetup").ok());
    // The PPD names the filters by their bare names; cupstestppd wants them.
    for (const char* filter : {"Dotpress2S", "Orderpress2"})
      ASSERT_TRUE(cupsd_->installFilter("/bin/true", filter).ok()) << filter;
    const auto added = suitetest::runProcess(
        {"lpadmin", "-p", kQueue, "-E", "-v", "file:///dev/null", "-m", "kelvo-queuesetup:///611"});
    ASSERT_EQ(added.exitStatus, 0) << added.err << cupsd_->errorLogText();

    // This process works as the utility does: the same installed data, a
    // root of its own for its container files.
    root_ = std::make_unique<suitetest::TempRoot>("servicekit-cupsd");
    installVariable_ = std::make_unique<suitetest::ScopedEnvironment>("KELVO_INSTALL_DIR",
                                                                      install_->folder().string());
    manager_ = ZEPMediaUpdateManager::initWithQueName(kQueue, kModel611);
  }

  // The scheduler's copy of the queue's PPD, fetched with libcups.
  std::string schedulersPPD() {
    auto path = platform::copyPrinterPPDPath(kQueue);
    EXPECT_TRUE(path.ok()) << path.message();
    return path.ok() ? fileText(*path) : std::string();
  }

  // What the helper service does: the profiles stored, the PPD saved.
  void save(const platform::Dictionary& saveDictionary) {
    storeFetchedProfiles(saveDictionary);
    savePPD(*saveDictionary.get(kSaveDictionaryPPD).asData());
  }
  void savePPD(const platform::Data& ppd) {
    const fs::path file = root_->path() / "saved.ppd";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(ppd.data()), static_cast<std::streamsize>(ppd.size()));
    const auto saved = suitetest::runProcess({"lpadmin", "-p", kQueue, "-P", file.string()});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err << cupsd_->errorLogText();
  }

  // The scheduler's copy opens with libcups and has no cupstestppd FAIL
  // with the scheduler's programs folder.
  void expectCupsAccepts() {
    auto path = platform::copyPrinterPPDPath(kQueue);
    ASSERT_TRUE(path.ok()) << path.message();
    EXPECT_TRUE(platform::ppd::open(path->c_str()))
        << platform::ppd::errorString(platform::ppd::lastError(nullptr));
    const auto check = cupsd_->checkPPD(*path);
    EXPECT_EQ(check.out.find("**FAIL**"), std::string::npos) << check.out;
    EXPECT_EQ(check.exitStatus, 0) << check.out;
  }

  std::unique_ptr<suitetest::SuiteInstall> install_;
  std::unique_ptr<suitetest::PrivateCupsd> cupsd_;
  std::unique_ptr<suitetest::TempRoot> root_;
  std::unique_ptr<suitetest::ScopedEnvironment> installVariable_;
  std::shared_ptr<ZEPMediaUpdateManager> manager_;
};

TEST_F(MediaUpdateUnderCupsd, AnUpdateAQuietSecondUpdateAndACorrection) {
  // IsSupportLocalizedENMedia clear: the "en" lines the tool wrote stay.
  const MediaUpdateOptions options{.isSupportPreset = true};
  const Update first = playMediaUpdate(*manager_, options);
  ASSERT_EQ(first.edit.failureCode, kMediaUpdateDone);
  ASSERT_TRUE(first.edit.saveDictionary);
  ASSERT_NO_FATAL_FAILURE(save(*first.edit.saveDictionary));
  expectCupsAccepts();

  auto path = platform::copyPrinterPPDPath(kQueue);
  ASSERT_TRUE(path.ok());
  const std::string updated = fileText(*path);
  EXPECT_NE(updated.find("*KLVQMediaType 18924766/Kelvo Canvas: \"\"\n"), std::string::npos);
  EXPECT_EQ(localizedChoiceText(*path, "fr_FR.UTF-8", "KLVQMediaType", "18924766"), "Toile Kelvo");
  EXPECT_EQ(localizedChoiceText(*path, "C", "KLVQMediaType", "18924766"), "Kelvo Canvas");
  // The printer's database: its header, its date, the canvas's data and
  // relation lines, and the folder number of the profiles.
  platform::ppd::File ppd = platform::ppd::open(path->c_str());
  ASSERT_TRUE(ppd);
  std::optional<platform::Data> header, canvas;
  ASSERT_EQ(ZEPUtilsCreateXMLDataFromPPD(ppd.get(), false, &header, "KLVQPOP", nullptr), 0);
  EXPECT_EQ(*header, downloadedHeader());
  ASSERT_EQ(ZEPUtilsCreateXMLDataFromPPD(ppd.get(), true, &canvas, "KLVQMDX", kCanvasTOLMID), 0);
  EXPECT_EQ(*canvas, fileBytes(printerDatabase() / "0e0e0e0e-0000-4001-8000-00000000c0de.mdx"));
  for (const char* line : {"*KLVQPrinterPOPDBTime: 20240615090000\n",
                           "*KLVQMediaTypeTOLM2 1000: \"18924766\"\n", "*KLVQMediaUpdateID: 1\n"})
    EXPECT_NE(updated.find(line), std::string::npos) << line;
  // The fetched profiles' lines name the folder the helper stored them in.
  const std::string folder =
      first.edit.saveDictionary->get(kSaveDictionaryCustomICCDir).stringValue();
  EXPECT_EQ(folder,
            (install_->folder() / "QKPrinter/Resources/ICCProfiles/KLV-S1000_Pro1").string());
  for (const char* name : {"Sample611_Canvas.icc", "Sample611_Matte.icc"}) {
    const std::string file = folder + "/" + name;
    EXPECT_NE(updated.find("./" + std::string(name) + ": \"" + file + "\"\n"), std::string::npos)
        << name;
    EXPECT_EQ(fileBytes(file), fileBytes(printerDatabase() / "icc" / name)) << name;
  }

  // A second update: nothing to fetch, the same media, blocks and profiles.
  const Update second = playMediaUpdate(*manager_, options);
  for (const platform::Value& entry : second.mediaList)
    EXPECT_FALSE(entry.asDictionary()->contains(kMediaUpdateOrder))
        << entry[kMediaUpdateTOLMID].stringValue();
  ASSERT_TRUE(second.edit.saveDictionary);
  ASSERT_NO_FATAL_FAILURE(save(*second.edit.saveDictionary));
  const std::string again = schedulersPPD();
  for (std::string_view prefix : {"*KLVQMediaType", "*fr.KLVQMediaType", "*KLVQMDX", "*KLVQPOP",
                                  "*KLVQMediaTypeTOLM", "*cupsICCProfile", "*KLVQProfileID"})
    EXPECT_EQ(linesStartingWith(again, prefix), linesStartingWith(updated, prefix)) << prefix;

  // A correction: the canvas's profile is gone, the matte's left the custom
  // folder but the model's profile folder has one.
  fs::remove(fs::path(folder) / "Sample611_Canvas.icc");
  fs::remove(fs::path(folder) / "Sample611_Matte.icc");
  const platform::Dictionary question = correctMediaDictionary(*manager_);
  EXPECT_EQ(question.get(kCorrectionICCOrderNumber).intValue(), 0);
  std::map<std::string, std::int64_t> orders;
  for (const platform::Value& entry : *question.get(kCorrectionICCOrderArray).asArray())
    orders[entry[kICCOrderName].stringValue()] = entry[kICCOrderOrder].intValue();
  EXPECT_EQ(orders["Sample611_Canvas.icc"], kICCOrderRemoved);
  EXPECT_EQ(orders["Sample611_Matte.icc"], kICCOrderMoved);
  const auto corrected = manager_->ppdWithICCOrderArray(
      question.get(kCorrectionICCOrderArray).asArray(), true, false, false);
  ASSERT_TRUE(corrected);
  ASSERT_NO_FATAL_FAILURE(savePPD(*corrected));
  expectCupsAccepts();
  const std::string correctedText = schedulersPPD();
  EXPECT_EQ(correctedText.find("*KLVQMediaType 18924766/"), std::string::npos);
  EXPECT_EQ(correctedText.find("*fr.KLVQMediaType 18924766/"), std::string::npos);
  EXPECT_EQ(correctedText.find("Sample611_Canvas.icc"), std::string::npos);
  const std::string moved = (install_->folder() /
                             "QKPrinter/Resources/ICCProfiles/KLVS1000Pro.kelvoicc/Contents/"
                             "Resources/Sample611_Matte.icc")
                                .string();
  EXPECT_NE(correctedText.find("./Sample611_Matte.icc: \"" + moved + "\"\n"), std::string::npos);
  EXPECT_NE(correctedText.find("*DefaultKLVQMediaType: 200\n"), std::string::npos);
}

}  // namespace
}  // namespace mediaupdatetest
