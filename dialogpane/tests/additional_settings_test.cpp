// The additional settings panel on the roll model 650 with a hard disk:
// output methods 1 (print) and 2 (store in a job box), job boxes 1 to 29,
// printing after reception and PIN printing.
#include <gtest/gtest.h>

#include "dialogpane/additional_settings_pde.h"
#include "platform/printing/print_session.h"
#include "platform/ui/application.h"
#include "platform/ui/dump.h"
#include "platform/ui/testing.h"
#include "skeleton_fixture.h"

namespace {

using namespace platform::ui;
using dialogpanetest::number;
using dialogpanetest::SkeletonPanel;
using platform::Value;

class AdditionalSettingsPanel : public SkeletonPanel {
 protected:
  std::shared_ptr<AdditionalSettingsPDE> shown650() {
    auto panel = panelOf<AdditionalSettingsPDE>("650");
    if (panel != nullptr) show(*panel);
    return panel;
  }
  static std::string storedString(const AdditionalSettingsPDE& panel, const char* key) {
    const Value value = panel.currentSettings()->stringValueForKey(key);
    return value.asString() != nullptr ? *value.asString() : "<none>";
  }
};

TEST_F(AdditionalSettingsPanel, LastPanelOf650WithThePINNib) {
  const auto names = classNames(openModel("650"));
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "AdditionalSettingsPDE");
  EXPECT_EQ(std::count(names.begin(), names.end(), "AdditionalSettingsPDE"), 1);
  auto panel = shown650();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->panelName(), "Additional Settings");
  EXPECT_EQ(panel->panelKind(), "org.kelvo.vq.print.pde.AdditionalSettingsKind");
  EXPECT_EQ(panel->supportedPPDOptionKeys().front(), "KLVQAmountOfExtension");
  EXPECT_EQ(panel->supportedPPDOptionKeys().back(), "KLVQPINPrintingValue");
  const auto& o = panel->outlets();
  ASSERT_NE(o.pinTextField, nullptr);  // "AdditionalSettingsA"
  EXPECT_EQ(o.pinTextField->className(), "SecureTextField");
  EXPECT_EQ(o.pinRange->stringValue(), "(0 to 7 digits)");
  EXPECT_EQ(o.outputMethodRadioButton->cellAtRow(0, 0)->representedObject(), number(1));
  EXPECT_EQ(o.outputMethodRadioButton->cellAtRow(1, 0)->representedObject(), number(2));
  EXPECT_EQ(o.boxNumberPopup->numberOfItems(), 29);
}

TEST_F(AdditionalSettingsPanel, TheOutputMethodDecidesWhatIsUsable) {
  auto panel = shown650();
  ASSERT_NE(panel, nullptr);
  const auto& o = panel->outlets();
  // Printing: after reception and PIN printing; no title, no box; the PIN
  // field only with PIN printing on.
  ASSERT_EQ(panel->currentSettings()->valueForKey("KLVQOutputMethod"), number(1));
  EXPECT_TRUE(o.printAfterReceptionCheckbox->isEnabled());
  EXPECT_TRUE(o.pinPrintingCheckbox->isEnabled());
  EXPECT_FALSE(o.documentTitleTextField->isEnabled());
  EXPECT_FALSE(o.boxNumberPopup->isEnabled());
  EXPECT_FALSE(o.pinTextField->isEnabled());
  ASSERT_TRUE(click(*o.pinPrintingCheckbox));
  EXPECT_EQ(jobValue("KLVQPINPrinting"), Value("True"));  // a Boolean option
  EXPECT_TRUE(o.pinTextField->isEnabled());
  ASSERT_TRUE(click(*o.printAfterReceptionCheckbox));
  EXPECT_EQ(jobValue("KLVQPrintAfterReception"), Value("2"));
  EXPECT_EQ(jobValue("KLVQPrintAfterReceptionChkBox"), Value("1"));
  EXPECT_EQ(orderOf(panel->summaryInfo()),
            (std::vector<std::string>{"Output Method", "Print After Reception", "PIN Printing"}));

  // Storing on the disk: title and box instead.
  ASSERT_TRUE(click(*o.outputMethodRadioButton, 1, 0));
  EXPECT_EQ(jobValue("KLVQOutputMethod"), Value("2"));
  EXPECT_TRUE(o.documentTitleTextField->isEnabled());
  EXPECT_TRUE(o.boxNumberPopup->isEnabled());
  EXPECT_FALSE(o.printAfterReceptionCheckbox->isEnabled());
  EXPECT_FALSE(o.pinPrintingCheckbox->isEnabled());
  EXPECT_FALSE(o.pinTextField->isEnabled());
  ASSERT_TRUE(select(*o.boxNumberPopup, number(7)));
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQJobBoxNumber"), number(7));
  ASSERT_TRUE(o.documentTitleTextField->typeReplacing("Plan"));
  // The title's line shows the title itself.
  const auto summary = panel->summaryInfo();
  EXPECT_EQ(orderOf(summary),
            (std::vector<std::string>{"Output Method", "Document Title", "Job Box"}));
  EXPECT_EQ(summary.get("Output Method"), Value("Save to Box"));
  EXPECT_EQ(summary.get("Document Title"), Value("Plan"));
}

TEST_F(AdditionalSettingsPanel, DocumentTitleIsCutTo255BytesOnACharacterBoundary) {
  auto panel = shown650();
  ASSERT_NE(panel, nullptr);
  auto& field = *panel->outlets().documentTitleTextField;
  panel->currentSettings()->setValue(number(2), "KLVQOutputMethod");
  panel->updateUI();
  struct Case {
    std::string typed;
    std::string kept;
  };
  // 300 ASCII letters keep 255; 254 letters and "é" (2 bytes, would end at
  // byte 256) lose the "é" whole.
  const Case cases[] = {
      {std::string(300, 'a'), std::string(255, 'a')},
      {std::string(254, 'b') + "\xC3\xA9", std::string(254, 'b')},
      {"Plan \xC3\xA9t\xC3\xA9", "Plan \xC3\xA9t\xC3\xA9"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(field.typeReplacing(c.typed));
    EXPECT_EQ(field.stringValue(), c.kept);
    EXPECT_EQ(storedString(*panel, "KLVQDocumentTitle"), c.kept);
  }
}

TEST_F(AdditionalSettingsPanel, PINIsUpToSevenDigitsAndNeverDumped) {
  auto panel = shown650();
  ASSERT_NE(panel, nullptr);
  const auto& o = panel->outlets();
  ASSERT_TRUE(click(*o.pinPrintingCheckbox));
  auto& pin = *o.pinTextField;
  struct Case {
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"12a", "12"},            // a letter is undone
      {"12345678", "1234567"},  // so is an eighth digit
      {"", ""},                 // an empty PIN is allowed
      {"0042", "0042"},
  };
  for (const Case& c : cases) {
    pin.typeReplacing(c.typed);
    if (std::string(c.typed).empty()) panel->controlTextShouldEndEditing(pin);
    EXPECT_EQ(pin.stringValue(), c.kept) << c.typed;
    EXPECT_EQ(storedString(*panel, "KLVQPINPrintingValue"), c.kept) << c.typed;
  }
  const std::string dump = dumpText(*panel->panelView());
  EXPECT_EQ(dump.find("0042"), std::string::npos);

  // At print time the job gets the title and the PIN.
  ASSERT_TRUE(panel->shouldPrint());
  EXPECT_TRUE(panel->shouldPrintFinished());
  EXPECT_EQ(jobValue("KLVQPINPrintingValue"), Value("0042"));
}

TEST_F(AdditionalSettingsPanel, ShouldPrintWritesTheDestinationSheetsPaperAndKind) {
  // A4 on 650 is a roll paper (650 has no cut-sheet sizes): kind 0.
  auto panel = shown650();
  ASSERT_NE(panel, nullptr);
  usePaper("A4");
  ASSERT_TRUE(panel->shouldPrint());
  EXPECT_EQ(jobValue("KLVQDstSheetMarginType"), Value("0"));
  EXPECT_EQ(jobValue("KLVQNotPrintBtmMgnForFL"), Value("1"));
  EXPECT_EQ(jobValue("KLVQDstSheetOriginalPaperID"),
            Value(std::to_string(panel->ticket()->paperID().intValue())));
}

TEST_F(AdditionalSettingsPanel, OnARollPrinterShouldPrintRoutesTheJobAndWritesTheTexts) {
  // 650 prints on rolls: the panel routes the job as the page processing
  // panel does on a roll printer without a hard disk, then writes the title
  // and the PIN.
  struct Case {
    int preview;
    int destination;
    const char* startupPV;
    bool startupFL;   // the roll-fit preparation ran
    bool extensions;  // the preview application's extension amounts
  };
  const Case cases[] = {
      {0, platform::kPMDestinationPrinter, "1", true, false},
      {1, platform::kPMDestinationProcessPDF, "2", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preview);
    auto panel = shown650();
    ASSERT_NE(panel, nullptr);
    const auto& o = panel->outlets();
    ASSERT_TRUE(click(*o.pinPrintingCheckbox));
    ASSERT_TRUE(o.pinTextField->typeReplacing("4711"));
    panel->currentSettings()->setValue(number(c.preview), "KLVQPrintPreviewChkBox");
    ASSERT_TRUE(panel->shouldPrint());
    EXPECT_EQ(host_->printSession()->destinationType(), c.destination);
    EXPECT_EQ(jobValue("KLVQStartupPV"), Value(c.startupPV));
    EXPECT_EQ(jobValue("KLVQStartupFL").has_value(), c.startupFL);
    EXPECT_EQ(jobValue("KLVQAmountOfExtensionTop").has_value(), c.extensions);
    EXPECT_EQ(jobValue("KLVQPrintFromPrintDialog"), Value("1"));
    EXPECT_EQ(jobValue("KLVQPINPrintingValue"), Value("4711"));
  }
}

TEST_F(AdditionalSettingsPanel, WithoutRollOutputShouldPrintWritesNothingOfItsOwn) {
  // A cut-sheet printer (352) with a hard disk: nothing after the ticket
  // update (whose job settings carry the stored title and PIN), so no
  // routing and no roll settings.
  suitetest::PPDVariant variant;
  variant.append = suitetest::pickOneOption("KLVQOutputMethod", {1, 2}, 1);
  auto panel = panelOf<AdditionalSettingsPDE>("352", variant);
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->printCapabilities()->isOutputTypeRollSupported());
  show(*panel);
  panel->currentSettings()->setValue(number(1), "KLVQPrintPreviewChkBox");
  ASSERT_TRUE(panel->shouldPrint());
  EXPECT_TRUE(panel->shouldPrintFinished());
  EXPECT_EQ(host_->printSession()->destinationType(), platform::kPMDestinationPrinter);
  for (const char* key : {"KLVQStartupPV", "KLVQPrintFromPrintDialog", "KLVQDstSheetMarginType",
                          "KLVQNotPrintBtmMgnForFL"})
    EXPECT_FALSE(jobValue(key)) << key;
}

TEST_F(AdditionalSettingsPanel, BeforeItWasShownShouldPrintWritesTheStoredTexts) {
  auto panel = panelOf<AdditionalSettingsPDE>("650");
  ASSERT_NE(panel, nullptr);
  panel->currentSettings()->setStringValue(Value("Stored title"), "KLVQDocumentTitle");
  ASSERT_TRUE(panel->shouldPrint());
  EXPECT_EQ(jobValue("KLVQDocumentTitle"), Value("Stored title"));
}

TEST_F(AdditionalSettingsPanel, RightToLeftMirrorsTheControlsAndTheMethodsLabel) {
  // 650 takes the PIN nib, whose output method label stands above the
  // choices: aligned with the reading direction's start.
  struct Case {
    LayoutDirection direction;
    TextAlignment methodLabel, labels, fields;
    CellImagePosition image;
  };
  const Case cases[] = {
      {LayoutDirection::LeftToRight, TextAlignment::Left, TextAlignment::Right, TextAlignment::Left,
       CellImagePosition::ImageLeft},
      {LayoutDirection::RightToLeft, TextAlignment::Right, TextAlignment::Left,
       TextAlignment::Right, CellImagePosition::ImageRight},
  };
  for (const Case& c : cases) {
    Application::shared().setUserInterfaceLayoutDirection(c.direction);
    auto panel = shown650();
    ASSERT_NE(panel, nullptr);
    const auto& o = panel->outlets();
    EXPECT_EQ(o.outputMethodTitle->alignment(), c.methodLabel);
    for (ZEPTextField2* label : {o.documentTitle, o.boxNumberTitle, o.pinTitle})
      EXPECT_EQ(label->alignment(), c.labels);
    EXPECT_EQ(o.documentTitleTextField->alignment(), c.fields);
    EXPECT_EQ(o.pinTextField->alignment(), c.fields);
    for (const auto& cell : o.outputMethodRadioButton->cells())
      EXPECT_EQ(cell->imagePosition(), c.image);
    for (Button* box : {o.printAfterReceptionCheckbox, o.pinPrintingCheckbox})
      EXPECT_EQ(box->imagePosition(), c.image);
    EXPECT_EQ(o.boxNumberPopup->cell().userInterfaceLayoutDirection(), c.direction);
  }
}

}  // namespace
