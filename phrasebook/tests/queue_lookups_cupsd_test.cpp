// Look-ups through a print queue of a private scheduler: its papers and its
// PPD's translations.
#include <gtest/gtest.h>

#include "phrasebook/phrasebook.h"
#include "phrasebook_internal.h"
#include "phrasebook_test_support.h"
#include "suitetest/private_cupsd_fixture.h"

namespace {

using namespace phrasebooktest;

class QueueLookups : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        cupsd_->addQueue("klv_s1000", kFixtures / "klv-s1000-pro-fr.ppd", "file:///dev/null"));
    bundle_ = phrasebook::ownBundle();
    ASSERT_NE(bundle_, nullptr);
  }
  InstalledRoot installed_;
  ScopedEnv lcAll_{"LC_ALL", std::nullopt};
  ScopedEnv language_{"LANGUAGE", "en"};
  ScopedEnv lang_{"LANG", "fr_FR.UTF-8"};
  std::shared_ptr<const platform::Bundle> bundle_;
};

TEST_F(QueueLookups, PaperNamesComeFromTheQueuesPapers) {
  EXPECT_EQ(createPaperSizeLocalizedNameFromPMPaper(true, "klv_s1000", 3), "A4 (fr)");
  EXPECT_EQ(createPaperSizeLocalizedNameFromPMPaper(true, "klv_s1000", 13), "Lettre US");
  EXPECT_EQ(createPaperSizeLocalizedNameFromPMPaper(true, "klv_s1000", 5),
            std::nullopt);  // no A3 paper
  EXPECT_EQ(createPaperSizeLocalizedNameFromPMPaper(true, "klv_s1000", 9),
            std::nullopt);  // no system name
  EXPECT_EQ(createPaperSizeLocalizedNameFromPMPaper(false, "klv_s1000", 3), std::nullopt);
  EXPECT_EQ(createPaperSizeLocalizedNameFromPMPaper(true, "no_such_queue", 3), std::nullopt);
}

TEST_F(QueueLookups, QueueLookupAndItsFallbacks) {
  EXPECT_EQ(VQ_CopyLocalizedStringWithPrinterID(*bundle_, 611, "PageSize", 13, "klv_s1000"),
            "Lettre US");
  EXPECT_EQ(VQ_CopyLocalizedStringWithPrinterID(*bundle_, 611, "KLVQMediaType", 2, "klv_s1000"),
            "Papier brillant en rouleau");
  // What the queue cannot name goes to the model look-up.
  EXPECT_EQ(VQ_CopyLocalizedStringWithPrinterID(*bundle_, 611, "KLVQGrayScale", 1, "klv_s1000"),
            "Grayscale");
  EXPECT_EQ(
      VQ_CopyLocalizedStringWithPrinterID(*bundle_, 611, "KLVQPrintQuality", 10, "no_such_queue"),
      "High (Roll)");
  EXPECT_EQ(
      VQ_CopyLocalizedStringWithPrinterID(*bundle_, 611, "KLVQPrintQuality", 10, std::nullopt),
      "High (Roll)");
  EXPECT_EQ(VQ_CopyLocalizedStringWithPrinterIDForLocalization(*bundle_, 611, "KLVQGrayScale", 0,
                                                               "klv_s1000", "de"),
            "GS_Color");  // the localization look-up hands back the generic key
  EXPECT_EQ(VQ_CopyLocalizedStringWithPrinterIDForLocalization(*bundle_, 611, "PageSize", 3,
                                                               "klv_s1000", "de"),
            "A4 (fr)");

  platform::setOSVersion({10, 4, 0});  // before 10.5: papers are not named, PPDs not read
  // The model look-up names paper sizes through the generic database.
  EXPECT_EQ(VQ_CopyLocalizedStringWithPrinterID(*bundle_, 611, "PageSize", 13, "klv_s1000"),
            "Letter");
  EXPECT_EQ(VQ_CopyLocalizedStringWithPrinterID(*bundle_, 611, "KLVQMediaType", 2, "klv_s1000"),
            "Media Type");
}

TEST_F(QueueLookups, ContextWithAPrinter) {
  VQPDELSContextRef context;
  ASSERT_EQ(VQPDELSCreate(&context), 0);
  ASSERT_EQ(VQPDELSInitialize(context.get(), 611, "klv_s1000"), 0);
  VQPDELSLoadLocalizableStrings(context.get());
  EXPECT_EQ(VQPDELSCopyLocalizedString(context.get(), "pagesize", 3), "A4 (fr)");
  EXPECT_EQ(VQPDELSCopyLocalizedString(context.get(), "PageSize", 5),
            "A3");  // no A3 in the queue: the stand-alone look-up
  EXPECT_EQ(VQPDELSCopyLocalizedString(context.get(), "KLVQPrintQuality", 10), "High (Roll)");

  platform::setOSVersion({10, 4, 0});  // falls through to the stand-alone look-up
  EXPECT_EQ(VQPDELSCopyLocalizedString(context.get(), "PageSize", 3), "A4");
  VQPDELSRelease(context);
  EXPECT_EQ(context, nullptr);
}

}  // namespace
