// The duplex and margin panel over the cut-sheet model 352, which has
// automatic duplex printing with the print system's duplex control, and
// over variants of its PPD: the printer's own duplex option
// (KLVQDuplexPrinting) and stapling. The unit of the staple margin follows
// the measurement locale, set per test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dialogpane/duplex_margin_pde.h"
#include "platform/printdialog/pde_interface.h"
#include "platform/printing/print_settings_values.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "skeleton_fixture.h"

namespace {

using namespace platform::ui;
using dialogpanetest::number;
using dialogpanetest::SkeletonPanel;
using platform::Value;

// The measurement locale for the panels made while it lives.
class MeasurementLocale {
 public:
  // Both variables are saved before either changes, so the destructor can bring back the caller's
  // environment. LC_ALL has to go because it overrides every single category: with LC_ALL set, the
  // value written to LC_MEASUREMENT would have no effect.
  explicit MeasurementLocale(const char* locale) {
    save("LC_ALL");
    save("LC_MEASUREMENT");
    ::unsetenv("LC_ALL");
    ::setenv("LC_MEASUREMENT", locale, 1);
  }
  // A variable that was unset before is unset again rather than set to an empty string, so the
  // next test starts from the same environment.
  ~MeasurementLocale() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  // The value is copied into a string because the pointer from getenv may no longer be valid once
  // setenv or unsetenv has run. A null pointer is kept as nullopt, which tells "unset" from "set
  // but empty".
  void save(const char* name) {
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The printer's own duplex option and the staple-margin support.
suitetest::PPDVariant ownDuplexOption() {
  suitetest::PPDVariant variant;
  // The defaults start the panel with duplex off (0), its twin off (0), print area 1 and margin 0.
  // The staple margin lists 0 as its one choice, yet the tests store 12 or 1.2 under that key, so
  // this entry does not limit the values the settings can hold.
  variant.append =
      "*OpenUI *KLVQDuplexPrinting/Automatic Duplex Printing: PickOne\n"
      "*DefaultKLVQDuplexPrinting: 0\n"
      "*KLVQDuplexPrinting 0/Off: \"\"\n"
      "*KLVQDuplexPrinting 2/On: \"\"\n"
      "*CloseUI: *KLVQDuplexPrinting\n"
      "*OpenUI *KLVQAutoDuplexCheckBox/AutoDuplexCheckBox: PickOne\n"
      "*DefaultKLVQAutoDuplexCheckBox: 0\n"
      "*KLVQAutoDuplexCheckBox 0/0: \"\"\n"
      "*KLVQAutoDuplexCheckBox 1/1: \"\"\n"
      "*CloseUI: *KLVQAutoDuplexCheckBox\n"
      "*OpenUI *KLVQDuplexPrintArea/Duplex Print Area: PickOne\n"
      "*DefaultKLVQDuplexPrintArea: 1\n"
      "*KLVQDuplexPrintArea 1/Standard: \"\"\n"
      "*KLVQDuplexPrintArea 2/Maximize: \"\"\n"
      "*CloseUI: *KLVQDuplexPrintArea\n"
      "*OpenUI *KLVQStapleMargin/Staple Margin: PickOne\n"
      "*DefaultKLVQStapleMargin: 0\n"
      "*KLVQStapleMargin 0/0: \"\"\n"
      "*CloseUI: *KLVQStapleMargin\n";
  return variant;
}

// Tests create a MeasurementLocale first and then call shown(), because the panel takes its unit
// from the locale in force when it is made. The scripted presenter stands in for the user wherever
// the panel raises an alert.
class DuplexMarginPanel : public SkeletonPanel {
 protected:
  void SetUp() override {
    SkeletonPanel::SetUp();
    Application::shared().setPresenter(script_);
  }
  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
  // Returns null when the panel could not be made, so callers assert on the result before using
  // it. Without a variant, model 352 keeps the print system's duplex control; ownDuplexOption()
  // switches it to the printer's own.
  std::shared_ptr<DuplexMarginPDE2> shown(const suitetest::PPDVariant& variant = {}) {
    auto panel = panelOf<DuplexMarginPDE2>("352", variant);
    if (panel != nullptr) show(*panel);
    return panel;
  }
  // Reads the four staple sides from top to bottom: rows 0 and 1 belong to the long edge, rows 2
  // and 3 to the short edge.
  static std::vector<bool> sideCellsEnabled(const DuplexMarginPDE2& panel) {
    std::vector<bool> enabled;
    for (int row = 0; row < 4; ++row)
      enabled.push_back(panel.outlets().stapleSideRadioButton->cellAtRow(row, 0)->isEnabled());
    return enabled;
  }
};

TEST_F(DuplexMarginPanel, TheFormFollowsTheDuplexControl) {
  // The object needs a name: an unnamed temporary would restore the environment at the end of this
  // statement, before the panel is made.
  MeasurementLocale metric("de_DE.UTF-8");
  // 352: the system's duplex control: nib without the duplex part, title 7.
  auto system = shown();
  ASSERT_NE(system, nullptr);
  ASSERT_TRUE(system->isAutoDuplexSupported());
  EXPECT_EQ(system->panelName(), "Margin");
  EXPECT_EQ(system->panelKind(), "org.kelvo.vq.print.pde.DuplexMarginKind");
  EXPECT_EQ(system->outlets().duplexCheckbox, nullptr);
  EXPECT_EQ(system->outlets().duplexMarginView->frame().size.height, 150);
  // The vector comparison checks the order of the keys as well as their presence, so reordering
  // the panel's list fails here too.
  EXPECT_EQ(
      system->supportedPPDOptionKeys(),
      (std::vector<std::string>{"KLVQDuplexPrinting", "KLVQDuplex", "KLVQAutoDuplexCheckBox",
                                "KLVQStapleSide", "KLVQStapleMargin", "KLVQDuplexPrintArea"}));

  // The printer's own option: the duplex part (90 points over the staple
  // part's 150), title 6.
  auto own = shown(ownDuplexOption());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->panelName(), "Duplex Printing & Margin");
  const auto& o = own->outlets();
  ASSERT_NE(o.duplexCheckbox, nullptr);
  EXPECT_FALSE(o.duplexSubView->isHidden());
  EXPECT_EQ(o.duplexMarginView->frame().size.height, 240);
  EXPECT_EQ(o.duplexCheckbox->title(), "Automatic Duplex Printing");
  EXPECT_EQ(o.printAreaTitle->stringValue(), "Duplex Print Area:");
  // The rows run one below the PPD values: row 0 carries 1 (Standard) and row 1 carries 2
  // (Maximize). This is why clicking row 1 in the enabling test writes 2.
  EXPECT_EQ(o.printAreaRadioButton->cellAtRow(0, 0)->representedObject(), number(1));
  EXPECT_EQ(o.printAreaRadioButton->cellAtRow(1, 0)->title(), "Maximize");
  EXPECT_EQ(o.stapleSideTitle->stringValue(), "Staple Side:");
  EXPECT_EQ(o.stapleSideRadioButton->cellAtRow(3, 0)->title(), "Short Edge (Bottom)");
  EXPECT_EQ(o.stapleMarginTitle->stringValue(), "Staple Margin:");
  EXPECT_EQ(o.stapleMarginUnit->stringValue(), "mm");
}

TEST_F(DuplexMarginPanel, WithoutAutomaticDuplexTheDuplexPartIsHidden) {
  MeasurementLocale metric("de_DE.UTF-8");
  // The roll model 611 with the printer's own duplex option but no
  // automatic duplex (made directly: its page processing panel would take
  // the stapling over in the dialog).
  std::shared_ptr<ZEPPrintCapabilities2> model;
  // The capabilities are taken from the panels of an opened model; the shared pointer keeps them
  // alive after the list of panels is gone. If no panel is a PanelSkeleton, the pointer stays null
  // and the assertion below stops the test.
  for (const auto& panel : openModel("611", ownDuplexOption()))
    if (auto skeleton = std::dynamic_pointer_cast<dialogpane::PanelSkeleton>(panel))
      model = skeleton->printCapabilities();
  // The panel gets new settings and a new ticket. The path names no PPD file, so what the panel
  // shows has to come from the capabilities passed in.
  dialogpane::PanelArguments args{host_, std::make_shared<ZEPStoreSettings2>(),
                                  ZEPCupsCommonTicket2::initWithCallback(host_), model,
                                  "/nonexistent.ppd"};
  ASSERT_NE(args.printCapabilities, nullptr);
  // Checks the premise of the test: the variant adds the duplex option, but the model itself still
  // reports no automatic duplex. Otherwise the hidden part below would prove nothing.
  ASSERT_FALSE(args.printCapabilities->isAutoDuplexSupported());
  auto panel = dialogpane::PanelSkeleton::make<DuplexMarginPDE2>(args);
  ASSERT_NE(panel, nullptr);
  show(*panel);
  const auto& o = panel->outlets();
  EXPECT_EQ(panel->panelName(), "Margin");
  EXPECT_TRUE(o.duplexSubView->isHidden());
  // The layout still contains the duplex part, so hiding it has to take its 90 points off the
  // height as well: 240 - 90 = 150, the same as the layout without that part.
  EXPECT_EQ(o.duplexMarginView->frame().size.height, 240 - 90);
  // The print area got neither values nor titles.
  EXPECT_TRUE(o.printAreaRadioButton->cellAtRow(0, 0)->representedObject().isNull());
  EXPECT_TRUE(o.printAreaRadioButton->cellAtRow(1, 0)->title().empty());
}

TEST_F(DuplexMarginPanel, TypedStapleMarginsAreClampedInTheLocalesUnit) {
  struct Case {
    const char* locale;
    const char* typed;
    const char* shown;
    double stored;
  };
  // Millimetres: 0 to 30, whole; inches: 0.0 to 1.2 (12 tenths is not
  // above 12).
  const Case cases[] = {
      {"de_DE.UTF-8", "45", "30", 30.0},  {"de_DE.UTF-8", "12", "12", 12.0},
      {"en_US.UTF-8", "1.5", "1.2", 1.2}, {"en_US.UTF-8", "1.2", "1.2", 1.2},
      {"en_US.UTF-8", "0.7", "0.7", 0.7},
  };
  // The locale is declared before the panel, so at the end of each pass the panel handle goes
  // first and the environment is restored before the next case saves it again.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
    MeasurementLocale locale(c.locale);
    auto panel = shown(ownDuplexOption());
    ASSERT_NE(panel, nullptr);
    auto& field = *panel->outlets().stapleMarginNumField;
    // The entry is clamped while it is typed, before editing ends: 45 mm becomes 30, and 1.5
    // inches is 15 tenths, above 12, so it becomes 1.2. Ending the edit must then leave the text
    // as it is.
    ASSERT_TRUE(field.typeReplacing(c.typed));
    EXPECT_EQ(field.stringValue(), c.shown);
    // Compared with float precision, because 1.2 has no exact binary form and a value that went
    // through a float differs from the double 1.2.
    EXPECT_FLOAT_EQ(panel->currentSettings()->valueForKey("KLVQStapleMargin").doubleValue(),
                    c.stored);
    ASSERT_TRUE(field.endEditing());
    EXPECT_EQ(field.stringValue(), c.shown);
    EXPECT_TRUE(panel->shouldHide());
  }
}

TEST_F(DuplexMarginPanel, FormatterAndStepperKeepTheEntryInRange) {
  MeasurementLocale inches("en_US.UTF-8");
  auto panel = shown(ownDuplexOption());
  ASSERT_NE(panel, nullptr);
  auto& o = panel->outlets();
  EXPECT_EQ(o.stapleMarginUnit->stringValue(), "inch");
  // A letter and a fourth character are refused.
  EXPECT_FALSE(o.stapleMarginNumField->typeReplacing("0.x"));
  EXPECT_FALSE(o.stapleMarginNumField->typeReplacing("0.55"));
  // An empty entry changes nothing.
  panel->currentSettings()->setValue(Value(0.5f), "KLVQStapleMargin");
  // Unlike the two entries above, the formatter accepts this one, so the check is that the stored
  // 0.5 survives it.
  ASSERT_TRUE(o.stapleMarginNumField->typeReplacing(""));
  EXPECT_FLOAT_EQ(panel->currentSettings()->valueForKey("KLVQStapleMargin").doubleValue(), 0.5);
  // The stepper goes by tenths of an inch and stops at 1.2.
  panel->willShow();
  // Thirteen steps of a tenth pass 1.2 even when counted from 0, so the last clicks meet the upper
  // stop. They must still report success there.
  for (int i = 0; i < 13; ++i) ASSERT_TRUE(o.stapleMarginStepper->clickUp());
  EXPECT_EQ(o.stapleMarginNumField->stringValue(), "1.2");
  EXPECT_FLOAT_EQ(panel->currentSettings()->valueForKey("KLVQStapleMargin").doubleValue(), 1.2);
  // One click down gives 1.1 at once, so the clicks made at the stop were not added up.
  ASSERT_TRUE(o.stapleMarginStepper->clickDown());
  EXPECT_EQ(o.stapleMarginNumField->stringValue(), "1.1");
}

TEST_F(DuplexMarginPanel, AMarginTooLargeOnLeavingWarnsAndStaysShown) {
  MeasurementLocale metric("de_DE.UTF-8");
  auto panel = shown(ownDuplexOption());
  ASSERT_NE(panel, nullptr);
  auto& o = panel->outlets();
  // A margin the field holds without its delegate hearing (e.g. set by the
  // host): 31 mm is 310 tenths, above 300.
  o.stapleMarginNumField->setStringValue("31");
  // The answer is queued first because the alert runs inside shouldHide(). A refused exit sets
  // both the field and the stored margin to 0, so the second attempt to leave succeeds without
  // another question.
  script_->expectAlert().message("The staple margin is not valid.").answer(1000);
  EXPECT_FALSE(panel->shouldHide());
  // Guards the next line, since back() on an empty history is undefined.
  ASSERT_FALSE(script_->history().empty());
  EXPECT_EQ(script_->history().back().buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(o.stapleMarginNumField->stringValue(), "0");
  EXPECT_EQ(panel->currentSettings()->valueForKey("KLVQStapleMargin").doubleValue(), 0.0);
  EXPECT_TRUE(panel->shouldHide());
}

TEST_F(DuplexMarginPanel, EnablingRulesAndSummary) {
  MeasurementLocale metric("de_DE.UTF-8");
  auto panel = shown(ownDuplexOption());
  ASSERT_NE(panel, nullptr);
  const auto& o = panel->outlets();
  auto settings = panel->currentSettings();
  // Duplex off: no print area.
  EXPECT_TRUE(o.duplexCheckbox->isEnabled());
  EXPECT_FALSE(o.printAreaRadioButton->isEnabled());
  // The duplex line appears in the summary even while duplex is off; only the print area line
  // depends on it.
  EXPECT_EQ(
      orderOf(panel->summaryInfo()),
      (std::vector<std::string>{"Automatic Duplex Printing", "Staple Side", "Staple Margin"}));
  // Ticking writes 2 and its twin 1; the print area opens.
  ASSERT_TRUE(click(*o.duplexCheckbox));
  // The job carries the choice as the string "2", while the settings hold numbers, so the two
  // checks compare different types.
  EXPECT_EQ(jobValue("KLVQDuplexPrinting"), Value("2"));
  EXPECT_EQ(settings->valueForKey("KLVQAutoDuplexCheckBox"), number(1));
  EXPECT_TRUE(o.printAreaRadioButton->isEnabled());
  ASSERT_TRUE(click(*o.printAreaRadioButton, 1, 0));
  EXPECT_EQ(jobValue("KLVQDuplexPrintArea"), Value("2"));
  // Staple side values also run one above the row: row 2 stores 3.
  ASSERT_TRUE(click(*o.stapleSideRadioButton, 2, 0));
  EXPECT_EQ(settings->valueForKey("KLVQStapleSide"), number(3));
  // The margin is written straight to the settings and the field is left alone, so "12 mm" in the
  // summary comes from the stored value, without decimals.
  settings->setValue(Value(12.0f), "KLVQStapleMargin");
  auto summary = panel->summaryInfo();
  EXPECT_EQ(orderOf(summary),
            (std::vector<std::string>{"Automatic Duplex Printing", "Duplex Print Area",
                                      "Staple Side", "Staple Margin"}));
  EXPECT_EQ(summary.get("Staple Margin"), Value("12 mm"));

  struct Case {
    const char* name;
    int marginType, supply, duplex;
    bool area, side, margin;
  };
  // Borderless printing (margin type 1) closes the print area and the staple margin, but leaves
  // the staple side open while duplex is on. The disc tray (supply 26) closes both staple controls
  // and leaves the print area open.
  const Case cases[] = {
      {"duplex with margins", 0, 0, 2, true, true, true},
      {"borderless duplex", 1, 0, 2, false, true, false},
      {"borderless single-sided", 1, 0, 0, false, false, false},
      {"disc tray", 0, 26, 2, true, false, false},
  };
  // Each case writes all three keys, so nothing carries over from the one before. The values
  // bypass the controls, so updateUI() has to run before the enabled states are read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings->setValue(number(c.marginType), "KLVQMarginType");
    settings->setValue(number(c.supply), "KLVQMediaSupply");
    settings->setValue(number(c.duplex), "KLVQDuplexPrinting");
    panel->updateUI();
    EXPECT_EQ(o.printAreaRadioButton->isEnabled(), c.area);
    EXPECT_EQ(o.stapleSideRadioButton->isEnabled(), c.side);
    EXPECT_EQ(o.stapleMarginNumField->isEnabled(), c.margin);
    EXPECT_EQ(o.stapleMarginStepper->isEnabled(), c.margin);
    const auto order = orderOf(panel->summaryInfo());
    // The count must be exactly 1 or 0, so a line listed twice fails as well as a missing one.
    EXPECT_EQ(std::count(order.begin(), order.end(), "Staple Margin"), c.margin ? 1 : 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), "Staple Side"), c.side ? 1 : 0);
  }
}

TEST_F(DuplexMarginPanel, SystemDuplexModeSplitsTheStapleSides) {
  MeasurementLocale metric("de_DE.UTF-8");
  auto panel = shown();
  ASSERT_NE(panel, nullptr);
  struct Case {
    std::uint32_t duplex;
    std::vector<bool> cells;
  };
  const Case cases[] = {
      {platform::kPMDuplexNoTumble, {true, true, false, false}},  // long edge: its sides
      {platform::kPMDuplexTumble, {false, false, true, true}},    // short edge: its sides
      {platform::kPMDuplexNone, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    // The system's duplex control changes the job's duplex mode and tells
    // the panels.
    ASSERT_EQ(platform::PMSetDuplex(*host_->printSettings(), c.duplex), platform::kPMNoError);
    // The notification has to follow the change of mode, because the panel copies the job's mode
    // into its "Duplex" setting when it is told.
    post(platform::kPMPrintDuplexChangedNotification);
    EXPECT_EQ(panel->currentSettings()->valueForKey("Duplex").intValue(),
              static_cast<std::int64_t>(c.duplex));
    EXPECT_EQ(sideCellsEnabled(*panel), c.cells) << c.duplex;
  }
  // The system's control: no duplex lines in the summary.
  const auto order = orderOf(panel->summaryInfo());
  EXPECT_EQ(std::count(order.begin(), order.end(), "Automatic Duplex Printing"), 0);
}

TEST_F(DuplexMarginPanel, RightToLeftPutsTheButtonsRightAndTheLabelsLeft) {
  MeasurementLocale metric("de_DE.UTF-8");
  for (const auto& c : dialogpanetest::kBothLayoutDirections) {
    // The direction is set before the panel is made, and each pass makes a new panel, so one built
    // for the other direction is never checked.
    Application::shared().setUserInterfaceLayoutDirection(c.direction);
    auto panel = shown(ownDuplexOption());
    ASSERT_NE(panel, nullptr);
    const auto& o = panel->outlets();
    EXPECT_EQ(o.duplexCheckbox->imagePosition(), c.image);
    for (Matrix* matrix : {o.printAreaRadioButton, o.stapleSideRadioButton})
      for (const auto& cell : matrix->cells()) EXPECT_EQ(cell->imagePosition(), c.image);
    for (ZEPTextField2* label : {o.printAreaTitle, o.stapleSideTitle, o.stapleMarginTitle})
      EXPECT_EQ(label->alignment(), c.labels);
  }
}

}  // namespace
