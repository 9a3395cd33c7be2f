// The clear coat panel over model 611's queue PPD (special ink; clear-coat
// areas 1 Auto, 2 Overall, 3 Custom and 10 Off; the pattern types and sizes)
// with the form options the queue setup tool writes beside them: custom
// mode 1 "Print with Form" / 2 "Register Form", inversion 0 / 1, apply mode
// 1 / 2, each defaulting to its first choice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "clear_coat/clear_print_pde.h"
#include "dialogpane/maintenance.h"
#include "platform/core/paths.h"
#include "platform/ui/image.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "skeleton_fixture.h"
#include "suitetest/fixture_files.h"
#include "suitetest/model_accessors.h"

namespace {

using namespace platform::ui;
using dialogpanetest::number;
using dialogpanetest::SkeletonPanel;
using platform::Value;

constexpr char kFormOptions[] = R"(*OpenUI *KLVQClearCustomMode/Custom Mode: PickOne
*DefaultKLVQClearCustomMode: 1
*KLVQClearCustomMode 1/Print with Form: ""
*KLVQClearCustomMode 2/Register Form: ""
*CloseUI: *KLVQClearCustomMode
*OpenUI *KLVQClearFormInvert/Invert Form: PickOne
*DefaultKLVQClearFormInvert: 0
*KLVQClearFormInvert 0/As It Is: ""
*KLVQClearFormInvert 1/Inverted: ""
*CloseUI: *KLVQClearFormInvert
*OpenUI *KLVQClearFormApplyMode/Form Apply Mode: PickOne
*DefaultKLVQClearFormApplyMode: 1
*KLVQClearFormApplyMode 1/Every Page: ""
*KLVQClearFormApplyMode 2/First Page: ""
*CloseUI: *KLVQClearFormApplyMode
)";

// A form record as the printer's form list gives it.
Value formRecord(const std::string& name) {
  platform::Dictionary record;
  record.set("FormName", Value(name));
  record.set("PaperSize", number(1));
  record.set("Borderless", Value(false));
  record.set("Pages", number(1));
  record.set("DateModified", Value(std::string("2026-12-01")));
  return Value(std::move(record));
}

std::string imageName(const ImageView& view) {
  return view.image() != nullptr ? view.image()->name() : std::string();
}

// The maintenance object's requests, as a fake printer answers them.
struct FakePrinter : ZEPMaintenance {
  std::int32_t state = 3;
  std::int32_t jobs = 0;
  bool markers = true;
  std::vector<std::string> calls = {};

  void setJobTitle(std::optional<std::string> title) override {
    calls.push_back("title " + title.value_or("(none)"));
  }
  void setRemovesCompletedJobs(bool removes) override {
    calls.push_back(removes ? "removes completed jobs" : "keeps completed jobs");
  }
  void updatePrinterStatusWithRequests(std::int32_t requests) override {
    calls.push_back("status " + std::to_string(requests));
  }
  Value mediaParametersArray() const override { return Value(); }
  void cancelJob() override {}
  bool isMarkerAttributeExists() override { return markers; }
  std::int32_t printerState() override { return state; }
  std::int32_t jobCount() override { return jobs; }
  bool updatePPD() override {
    calls.push_back("updatePPD");
    return true;
  }
};

class ClearPrint : public SkeletonPanel {
 protected:
  void SetUp() override {
    SkeletonPanel::SetUp();
    Application::shared().setPresenter(script_);
  }
  void TearDown() override {
    dialogpane::setMaintenanceMaker(nullptr);
    SkeletonPanel::TearDown();
  }
  // The panel of model 611 with the form options, view loaded and shown.
  std::shared_ptr<ClearPrintPDE2> shown(const suitetest::PPDVariant& extra = {}) {
    suitetest::PPDVariant variant = extra;
    variant.append += kFormOptions;
    auto panel = panelOf<ClearPrintPDE2>("611", variant);
    if (panel != nullptr) show(*panel);
    return panel;
  }
  static void set(ClearPrintPDE2& panel, const char* key, int value) {
    panel.currentSettings()->setValue(number(value), key);
  }
  static std::int64_t setting(const ClearPrintPDE2& panel, const char* key) {
    return panel.currentSettings()->valueForKey(key).intValue();
  }
  std::string message(const ClearPrintPDE2& panel, int n) const {
    return panel.text("KLVQPDEMessage", static_cast<std::int16_t>(n));
  }
  // Creates the service folder, root's and closed to others unless open.
  static void makeServiceFolder(bool open) {
    const auto folder = platform::resolvePath("/Library/Caches/Kelvo/QKPrinter/MagicWords");
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms(open ? 0755 : 0700));
  }
  static void holdServiceKeys(bool held) {
    using namespace ModifierFlag;
    if (held)
      Application::shared().setCurrentEvent(Event{2, Command | Shift | Option});
    else
      Application::shared().setCurrentEvent(std::nullopt);
  }

  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
};

TEST_F(ClearPrint, ConstantsAndTheControlsFromThePPD) {
  auto panel = shown();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->panelName(), "Clear Coat");
  EXPECT_EQ(panel->panelKind(), "org.kelvo.vq.print.pde.ClearPrintKind");
  EXPECT_EQ(panel->supportedPPDOptionKeys(),
            (std::vector<std::string>{"KLVQClearCoatArea", "KLVQClearCustomMode",
                                      "KLVQClearPatternType", "KLVQClearPatternSize",
                                      "KLVQClearFormInvert", "KLVQClearFormApplyMode"}));
  const ClearPrintOutlets& o = panel->outlets();
  EXPECT_EQ(o.clearCoatAreaPopup->itemTitles(),
            (std::vector<std::string>{"Auto", "Overall", "Custom", "Off"}));
  EXPECT_EQ(o.clearCoatAreaPopup->itemAtIndex(3)->representedObject(), number(10));
  EXPECT_EQ(o.ryouikiTitle->stringValue(), "Clear Coat Area:");
  EXPECT_EQ(o.patternTitle->stringValue(), "Clear Coat Pattern:");
  EXPECT_EQ(o.applyCompTitle->stringValue(), "Form Apply Mode:");
  EXPECT_EQ(o.applyCompReverseTitle->stringValue(), "Invert Form:");
  EXPECT_EQ(o.userRadiobutton->cellAtRow(1, 0)->title(), "Register Form");
  EXPECT_EQ(o.userRadiobutton->cellAtRow(1, 0)->representedObject(), number(2));
  EXPECT_EQ(o.applyCompReverseRadio->cellAtRow(0, 1)->title(), "Inverted");
  EXPECT_EQ(o.sizePopup->itemTitles(), (std::vector<std::string>{"Small", "Medium", "Large"}));

  // The pattern pop-up: the text item "None", then pictures without titles,
  // in the PPD's order 0, 2, 3, 1, 101, 8, 108, 5, 105.
  struct Item {
    int value;
    const char* title;
    const char* picture;
  };
  const Item items[] = {{0, "None", ""},     {2, "", "check"},      {3, "", "diamond"},
                        {1, "", "circle"},   {101, "", "circle_r"}, {8, "", "tiya"},
                        {108, "", "tiya_r"}, {5, "", "cross"},      {105, "", "cross_r"}};
  ASSERT_EQ(o.patternPopup->numberOfItems(), static_cast<long>(std::size(items)));
  for (long i = 0; i < o.patternPopup->numberOfItems(); ++i) {
    const MenuItem& item = *o.patternPopup->itemAtIndex(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(item.representedObject(), number(items[i].value));
    EXPECT_EQ(item.title(), items[i].title);
    EXPECT_EQ(item.image() != nullptr ? item.image()->name() : "", items[i].picture);
  }
}

TEST_F(ClearPrint, PictureHeightAndControlsFollowAreaAndCustomMode) {
  auto panel = shown();
  ASSERT_NE(panel, nullptr);
  const ClearPrintOutlets& o = panel->outlets();
  struct Case {
    int area, inkMode, mode, invert, pattern;
    const char* picture;
    double height;
    bool radiosShown, formListShown, deleteShown, applyShown, nameShown, patternShown;
  };
  const Case cases[] = {
      // area 1 with clear coat, and with the ink mode the media left at 0
      {1, 1, 1, 0, 0, "Mac_p01", 180, false, false, false, false, false, false},
      {1, 0, 1, 0, 0, "Mac_p08", 180, false, false, false, false, false, false},
      {2, 2, 2, 1, 2, "Mac_p02", 180, false, false, false, false, false, false},
      // custom mode 1: as it is or inverted, without or with a pattern
      {3, 3, 1, 0, 0, "Mac_p03", 280, true, true, false, true, false, true},
      {3, 3, 1, 0, 2, "Mac_p06", 280, true, true, false, true, false, true},
      {3, 3, 1, 1, 0, "Mac_p04", 280, true, true, false, true, false, true},
      {3, 3, 1, 1, 105, "Mac_p05", 280, true, true, false, true, false, true},
      // custom mode 2: the name and the delete button instead
      {3, 3, 2, 1, 105, "Mac_p07", 280, true, true, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area << " mode " << c.mode << " invert "
                                    << c.invert << " pattern " << c.pattern);
    set(*panel, "KLVQClearCoatArea", c.area);
    set(*panel, "KLVQClearInkMode", c.inkMode);
    set(*panel, "KLVQClearCustomMode", c.mode);
    set(*panel, "KLVQClearFormInvert", c.invert);
    set(*panel, "KLVQClearPatternType", c.pattern);
    panel->updateUI();
    EXPECT_EQ(imageName(*o.imageView), c.picture);
    EXPECT_FALSE(o.imageView->isHidden());
    EXPECT_EQ(o.clearPrintView->frame().size.height, c.height);
    EXPECT_EQ(o.clearPrintView->frame().size.width, 500);
    EXPECT_EQ(!o.userRadiobutton->isHidden(), c.radiosShown);
    EXPECT_EQ(o.userRadiobutton->isEnabled(), c.radiosShown);
    EXPECT_EQ(!o.formTitle->isHidden(), c.formListShown);
    EXPECT_EQ(!o.formView->isHidden(), c.formListShown);
    EXPECT_EQ(!o.formDeleteButton->isHidden(), c.deleteShown);
    for (const View* view :
         {static_cast<const View*>(o.applyCompTitle), static_cast<const View*>(o.applyCompPopup),
          static_cast<const View*>(o.applyCompReverseTitle),
          static_cast<const View*>(o.applyCompReverseRadio)})
      EXPECT_EQ(!view->isHidden(), c.applyShown) << view->identifier();
    EXPECT_EQ(!o.formNameTitle->isHidden(), c.nameShown);
    EXPECT_EQ(!o.formNameField->isHidden(), c.nameShown);
    for (const View* view :
         {static_cast<const View*>(o.textureCheckbox), static_cast<const View*>(o.patternTitle),
          static_cast<const View*>(o.patternPopup),
          static_cast<const View*>(o.patternReverseCheckbox), static_cast<const View*>(o.sizeTitle),
          static_cast<const View*>(o.sizePopup)})
      EXPECT_EQ(!view->isHidden(), c.patternShown) << view->identifier();
  }
  // Area 10 has no picture or layout of its own: everything stays.
  set(*panel, "KLVQClearCoatArea", 10);
  panel->updateUI();
  EXPECT_EQ(imageName(*o.imageView), "Mac_p07");
  EXPECT_EQ(o.clearPrintView->frame().size.height, 280);
  EXPECT_EQ(o.clearCoatAreaPopup->indexOfSelectedItem(), 3);
}

TEST_F(ClearPrint, TheHostHearsOfAResizeOnlyBefore1012) {
  struct Case {
    platform::OSVersion version;
    int resizes;  // area 1 -> 3 -> 3 again -> 1
  };
  for (const Case& c : {Case{{10, 11, 6}, 2}, Case{{10, 12, 0}, 0}}) {
    SCOPED_TRACE(c.version.toString());
    platform::setOSVersion(c.version);
    auto panel = shown();
    ASSERT_NE(panel, nullptr);
    int resizes = 0;
    host_->setPanelViewResizeObserver([&resizes] { ++resizes; });
    for (int area : {3, 3, 1}) {
      set(*panel, "KLVQClearCoatArea", area);
      panel->updateUI();
    }
    EXPECT_EQ(resizes, c.resizes);
  }
}

// Model 611's command tables give no media the clear coat: after a choice
// the validation turns the clear-ink mode to 0 (and the area back to 1), and
// message 54 tells, filled with the media's and the chosen area's names.
TEST_F(ClearPrint, AMediaThatRefusesTheClearCoatIsTold) {
  auto panel = shown();
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->printCapabilities()->printQualitiesForClearCoatCustom().has_value());
  struct Case {
    int area;
    const char* message;
  };
  for (const Case& c :
       {Case{2, "Printer Setting cannot be printed with the clear coat area Overall."},
        Case{3, "Printer Setting cannot be printed with the clear coat area Custom."}}) {
    SCOPED_TRACE(c.area);
    script_->expectAlert().message(c.message).answer(1000);
    ASSERT_TRUE(select(*panel->outlets().clearCoatAreaPopup, number(c.area)));
    EXPECT_EQ(script_->pending(), 0u);
    const Presentation& shownAlert = script_->history().back();
    EXPECT_EQ(shownAlert.informative, message(*panel, 55));
    EXPECT_EQ(shownAlert.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(setting(*panel, "KLVQClearInkMode"), 0);
  }
  EXPECT_EQ(imageName(*panel->outlets().imageView), "Mac_p08");
}

TEST_F(ClearPrint, TheControlsWriteTheJobsOptions) {
  auto panel = shown();
  ASSERT_NE(panel, nullptr);
  const ClearPrintOutlets& o = panel->outlets();
  // The model's media refuse the clear coat (above): the area is set here.
  set(*panel, "KLVQClearCoatArea", 3);
  panel->updateUI();
  ASSERT_TRUE(click(*o.userRadiobutton, 1, 0));
  EXPECT_EQ(setting(*panel, "KLVQClearCustomMode"), 2);
  EXPECT_EQ(jobValue("KLVQClearCustomMode"), Value("2"));
  EXPECT_FALSE(o.formNameField->isHidden());
  ASSERT_TRUE(click(*o.userRadiobutton, 0, 0));
  EXPECT_EQ(setting(*panel, "KLVQClearCustomMode"), 1);

  // The pattern group is enabled once a pattern is chosen; the size only
  // with a pattern.
  panel->maskUIItems(true);
  ASSERT_TRUE(select(*o.patternPopup, number(8)));
  EXPECT_EQ(jobValue("KLVQClearPatternType"), Value("8"));
  EXPECT_TRUE(o.sizePopup->isEnabled());
  ASSERT_TRUE(select(*o.sizePopup, number(3)));
  EXPECT_EQ(jobValue("KLVQClearPatternSize"), Value("3"));
  ASSERT_TRUE(select(*o.patternPopup, number(0)));
  EXPECT_FALSE(o.sizePopup->isEnabled());
  EXPECT_TRUE(o.applyCompPopup->isEnabled());
  ASSERT_TRUE(select(*o.applyCompPopup, number(2)));
  EXPECT_EQ(jobValue("KLVQClearFormApplyMode"), Value("2"));
  ASSERT_TRUE(click(*o.applyCompReverseRadio, 0, 1));
  EXPECT_EQ(jobValue("KLVQClearFormInvert"), Value("1"));
  EXPECT_EQ(imageName(*o.imageView), "Mac_p04");

  // Without a selected form the group is disabled again.
  panel->maskUIItems(false);
  for (const Control* control :
       {static_cast<const Control*>(o.applyCompPopup), static_cast<const Control*>(o.patternPopup),
        static_cast<const Control*>(o.sizePopup), static_cast<const Control*>(o.textureCheckbox),
        static_cast<const Control*>(o.formDeleteButton)})
    EXPECT_FALSE(control->isEnabled()) << control->identifier();
}

TEST_F(ClearPrint, TheSummaryListsTheCustomModeButNotTheArea) {
  auto panel = shown();
  ASSERT_NE(panel, nullptr);
  struct Case {
    int area, mode;
    std::vector<std::string> order;
  };
  const Case cases[] = {{1, 1, {}}, {3, 2, {"Custom"}}, {3, 1, {"Custom"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    set(*panel, "KLVQClearCoatArea", c.area);
    set(*panel, "KLVQClearCustomMode", c.mode);
    const platform::Dictionary summary = panel->summaryInfo();
    EXPECT_EQ(orderOf(summary), c.order);
    EXPECT_EQ(summary.get("Clear Coat Area"),
              Value(c.area == 1 ? std::string("Auto") : std::string("Custom")));
    if (c.area == 3) {
      EXPECT_EQ(summary.get("Custom"),
                Value(std::string(c.mode == 1 ? "Print with Form" : "Register Form")));
    }
  }
}

// Print time in the user-defined area: without a selected form, or with a
// name that is empty, taken or one too many, the dialog stays open.
TEST_F(ClearPrint, PrintTimeRefusalsKeepTheDialogOpen) {
  auto panel = shown();
  ASSERT_NE(panel, nullptr);
  const std::string sixtyFour(64, 'n');
  // Sixty-five two-byte characters: the cut keeps 64 of them (128 bytes).
  std::string accented;
  for (int i = 0; i < 65; ++i) accented += "\xC3\xA9";
  struct Case {
    const char* what;
    int area, mode, forms;
    std::string typed;
    int message;  // 0: prints
    std::string fieldAfter;
  };
  const Case cases[] = {
      {"no forms at all", 3, 1, 0, "", 40, ""},
      {"forms, none selected", 3, 1, 2, "", 42, ""},
      {"an empty name", 3, 2, 2, "", 44, ""},
      {"only spaces", 3, 2, 2, "   \t ", 44, ""},
      {"a taken name", 3, 2, 2, "  Form 1 ", 44, "Form 1"},
      {"65 characters, the first 64 taken", 3, 2, 1, sixtyFour + "x", 44, sixtyFour},
      {"the 31st form", 3, 2, 30, "Logo", 46, "Logo"},
      {"the 30th form", 3, 2, 29, "Logo", 0, "Logo"},
      {"65 characters cut to 64", 3, 2, 2, accented, 0, accented.substr(0, 128)},
      {"another area", 1, 1, 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set(*panel, "KLVQClearCoatArea", c.area);
    set(*panel, "KLVQClearCustomMode", c.mode);
    platform::Dictionary& records = panel->plistDictionary();
    records.clear();
    for (int i = 0; i < c.forms; ++i)
      records.set("ID-" + std::to_string(i),
                  formRecord(i == 0 && c.forms == 1 ? sixtyFour : "Form " + std::to_string(i)));
    panel->outlets().formNameField->setStringValue(c.typed);
    if (c.message != 0) script_->expectAlert().message(message(*panel, c.message)).answer(1000);
    EXPECT_EQ(panel->shouldPrint(), c.message == 0);
    EXPECT_EQ(script_->pending(), 0u);
    if (c.message != 0) {
      EXPECT_EQ(script_->history().back().informative, message(*panel, c.message + 1));
      EXPECT_EQ(script_->history().back().buttons, (std::vector<std::string>{"OK"}));
    }
    if (c.mode == 2) {
      EXPECT_EQ(panel->outlets().formNameField->stringValue(), c.fieldAfter);
    }
  }
}

TEST_F(ClearPrint, TheHiddenModesNeedTheKeysAndARootOwnedClosedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "the service folder must be root's";
  auto panel = shown();
  ASSERT_NE(panel, nullptr);
  PopUpButton& area = *panel->outlets().clearCoatAreaPopup;
  struct Case {
    const char* what;
    bool keys, folder, open;
    bool hidden;
  };
  const Case cases[] = {{"keys without the folder", true, false, false, false},
                        {"keys with a folder open to others", true, true, true, false},
                        {"the folder without the keys", false, true, false, false},
                        {"keys and a closed folder", true, true, false, true}};
  const auto folder = platform::resolvePath("/Library/Caches/Kelvo/QKPrinter/MagicWords");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder);
    if (c.folder) makeServiceFolder(c.open);
    set(*panel, "KLVQClearCoatArea", 1);
    panel->updateUI();
    holdServiceKeys(c.keys);
    // Only the ordinary choice validates and tells that the media refuses.
    if (!c.hidden) script_->expectAlert().answer(1000);
    using namespace ModifierFlag;
    withModifiers(c.keys ? Command | Shift | Option : 0,
                  [&area] { ASSERT_TRUE(select(area, number(2))); });
    EXPECT_EQ(script_->pending(), 0u);
    EXPECT_EQ(panel->cleardebugFlag().has_value(), c.hidden);
    EXPECT_EQ(area.itemAtIndex(1)->attributedTitle().bold, c.hidden);
    // In custom mode 1 without a form only the hidden print mode prints.
    set(*panel, "KLVQClearCoatArea", 3);
    set(*panel, "KLVQClearCustomMode", 1);
    if (!c.hidden) script_->expectAlert().message(message(*panel, 40)).answer(1000);
    EXPECT_EQ(panel->shouldPrint(), c.hidden);
    EXPECT_FALSE(panel->clearprintdebugFlag());
    holdServiceKeys(false);
  }
  // The next ordinary choice takes the bold away.
  set(*panel, "KLVQClearCoatArea", 2);
  panel->updateUI();
  script_->expectAlert().answer(1000);
  ASSERT_TRUE(select(area, number(1)));
  EXPECT_FALSE(panel->cleardebugFlag().has_value());
  EXPECT_FALSE(area.itemAtIndex(1)->attributedTitle().bold);
  std::filesystem::remove_all(folder);
}

TEST_F(ClearPrint, OpeningAsksAnIdleOrEmptyStoppedPrinterOnly) {
  struct Case {
    std::int32_t state, jobs;
    bool markers;
    std::vector<std::string> calls;
  };
  // Job titles: text 3 for the PPD refresh, 4 for the status request. Either
  // leaves the queue's job history once completed: it goes with every
  // opening, and jobs sent later (a form deletion) stay.
  const Case cases[] = {
      {3, 2, true,
       {"removes completed jobs", "title Update Form List", "updatePPD", "keeps completed jobs"}},
      {5, 0, false,
       {"removes completed jobs", "title Update Printer Status", "status 1",
        "keeps completed jobs"}},
      {5, 1, true, {}},
      {4, 0, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.jobs << " " << c.markers);
    auto printer = std::make_shared<FakePrinter>();
    printer->state = c.state;
    printer->jobs = c.jobs;
    printer->markers = c.markers;
    dialogpane::setMaintenanceMaker([printer](const std::string&, std::int16_t model, int debug) {
      EXPECT_EQ(model, 611);
      EXPECT_EQ(debug, 0);
      return printer;
    });
    suitetest::PPDVariant variant;
    variant.append = kFormOptions;
    auto panel = panelOf<ClearPrintPDE2>("611", variant);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->maintenance(), printer);
    EXPECT_EQ(printer->calls, c.calls);
  }
  // Before 10.7 there is no maintenance object.
  platform::setOSVersion({10, 6, 8});
  auto printer = std::make_shared<FakePrinter>();
  dialogpane::setMaintenanceMaker(
      [printer](const std::string&, std::int16_t, int) { return printer; });
  auto panel = panelOf<ClearPrintPDE2>("611");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->maintenance(), nullptr);
  EXPECT_TRUE(printer->calls.empty());
}

TEST_F(ClearPrint, RightToLeftMirrorsLabelsAndPictures) {
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  auto panel = shown();
  ASSERT_NE(panel, nullptr);
  const ClearPrintOutlets& o = panel->outlets();
  EXPECT_EQ(o.ryouikiTitle->alignment(), TextAlignment::Right);
  EXPECT_EQ(o.patternTitle->alignment(), TextAlignment::Left);
  EXPECT_EQ(o.userRadiobutton->cellAtRow(1, 0)->imagePosition(), CellImagePosition::ImageRight);
  EXPECT_EQ(o.applyCompReverseRadio->cellAtRow(0, 1)->imagePosition(),
            CellImagePosition::ImageRight);
  EXPECT_EQ(o.sizePopup->cell().userInterfaceLayoutDirection(), LayoutDirection::RightToLeft);
}

// A model whose scripted command tables allow the custom clear coat only at
// print quality 10 (of 5, 10 and 15): choosing area 3 at another quality
// asks (messages 56/57) to raise it to the list's last quality. The tables
// keep any of the three qualities through the validation, and map the
// print mode's three positions to qualities 5, 10 and 15, so what the
// alert's buttons store is what the settings show afterwards.
class ClearPrintQuality : public ClearPrint {
 protected:
  std::shared_ptr<ClearPrintPDE2> scriptedPanel() {
    script()->menuLink = [](const printmodeltest::AccessorScript::Pack& pack, std::int16_t changed,
                            std::int16_t required) -> std::optional<std::vector<std::int16_t>> {
      if (changed == 3 && required == 77)
        return pack[1] == 10 ? std::vector<std::int16_t>{0, 2} : std::vector<std::int16_t>{0};
      // The model's qualities, and those the validation keeps.
      if ((changed == 1 || changed == 35 || changed == 92) && required == 3)
        return std::vector<std::int16_t>{5, 10, 15};
      return std::nullopt;
    };
    script()->menuLinkDefault = [](const printmodeltest::AccessorScript::Pack&,
                                   std::int16_t changed,
                                   std::int16_t required) -> std::optional<std::int16_t> {
      // The print mode's positions 1 Fine, 2 Standard and 3 Fast (items 29
      // to 31) stand for qualities 15, 10 and 5.
      if (changed == -1 && required >= 29 && required <= 31)
        return static_cast<std::int16_t>(5 * (32 - required));
      // The validation keeps a clear coat that is on (default 2).
      if (changed == 3 && required == 77) return std::int16_t{2};
      return std::nullopt;
    };
    suitetest::PPDVariant variant;
    variant.append = kFormOptions;
    const auto ppd = root_.path() / "KLVQ611.ppd";
    std::ofstream(ppd, std::ios::binary) << suitetest::applyPPDVariant(
        suitetest::readTextFile(dialogpanetest::kGeneratedPPDs / "611-queue.ppd"), variant);
    auto host = platform::PrintDialogHost::openLocalPPDFile(ppd);
    EXPECT_TRUE(host.ok()) << host.message();
    host_ = std::move(host).value();
    model_ = printmodeltest::modelForPPD(ppd, printmodeltest::scriptedMakers(accessor_),
                                         std::make_shared<ZEPPrintSettings2>());
    if (model_ == nullptr) return nullptr;
    dialogpane::PanelArguments arguments{host_, std::make_shared<ZEPStoreSettings2>(),
                                         ZEPCupsCommonTicket2::initWithCallback(host_), model_,
                                         ppd.c_str()};
    auto panel = ClearPrintPDE2::initWithArguments(arguments);
    if (panel != nullptr) show(*panel);
    return panel;
  }
  const std::shared_ptr<printmodeltest::AccessorScript>& script() const { return accessor_; }

  std::shared_ptr<printmodeltest::AccessorScript> accessor_ =
      std::make_shared<printmodeltest::AccessorScript>();
  std::shared_ptr<ZEPPrintCapabilities2> model_;
};

TEST_F(ClearPrintQuality, OnlyTheCustomAreaAtAnotherQualityAsks) {
  struct Case {
    int from, area, quality;
    bool asks;
  };
  const Case cases[] = {
      {1, 3, 5, true}, {1, 3, 15, true}, {1, 3, 10, false}, {3, 2, 5, false}, {2, 1, 15, false}};
  for (const Case& c : cases) {
    for (long answer : {1000L, 1001L}) {
      SCOPED_TRACE(testing::Message()
                   << c.from << " -> " << c.area << " at " << c.quality << ", answer " << answer);
      auto panel = scriptedPanel();
      ASSERT_NE(panel, nullptr);
      set(*panel, "KLVQClearCoatArea", c.from);
      // The custom print mode: the quality is the slider's (ticks 2, 3, 4
      // stand for qualities 15, 10, 5).
      set(*panel, "KLVQMediaType", 0);
      set(*panel, "KLVQPrintMode2", 5);
      set(*panel, "KLVQPQualitySlider", (25 - c.quality) / 5);
      panel->updateUI();
      const std::size_t before = script_->history().size();
      if (c.asks) script_->expectAlert().message(message(*panel, 56)).answer(answer);
      ASSERT_TRUE(select(*panel->outlets().clearCoatAreaPopup, number(c.area)));
      EXPECT_EQ(script_->pending(), 0u);
      ASSERT_EQ(script_->history().size(), before + (c.asks ? 1 : 0));
      if (c.asks) {
        EXPECT_EQ(script_->history().back().informative, message(*panel, 57));
        EXPECT_EQ(script_->history().back().buttons, (std::vector<std::string>{"OK", "Cancel"}));
      }
    }
  }
}

// OK raises the quality to 10, the allowed list's last: in the custom print
// mode 5 directly (slider tick 3; ticks 1 to 5 stand for qualities 20, 15,
// 10, 5 and 0), otherwise through the print mode, whose position 2 maps to
// quality 10; the area stays 3. Cancel puts area 1 back and leaves quality
// and print mode as they were (print mode 1 maps to quality 15). Checked in
// the store after the action and in the job's options the ticket wrote.
// (Media 0: on the scripted model's default media 200 the validation moves
// the custom print mode to the media's own.)
TEST_F(ClearPrintQuality, TheAlertsButtonsRaiseTheQualityOrPutTheAreaBack) {
  struct Case {
    const char* what;
    int printMode;
    long answer;
    int area, quality, printModeAfter;
  };
  const Case cases[] = {
      {"OK in the custom print mode", 5, 1000, 3, 10, 5},
      {"OK in print mode 1", 1, 1000, 3, 10, 2},
      {"Cancel in the custom print mode", 5, 1001, 1, 5, 5},
      {"Cancel in print mode 1", 1, 1001, 1, 15, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto panel = scriptedPanel();
    ASSERT_NE(panel, nullptr);
    set(*panel, "KLVQClearCoatArea", 1);
    set(*panel, "KLVQClearInkMode", 1);
    set(*panel, "KLVQMediaType", 0);
    set(*panel, "KLVQPQualitySlider", 4);  // quality 5
    set(*panel, "KLVQPrintMode2", c.printMode);
    panel->ticket()->updateFromCurrentSettings();
    panel->updateUI();
    script_->expectAlert().message(message(*panel, 56)).answer(c.answer);
    ASSERT_TRUE(select(*panel->outlets().clearCoatAreaPopup, number(3)));
    EXPECT_EQ(script_->pending(), 0u);
    EXPECT_EQ(setting(*panel, "KLVQClearCoatArea"), c.area);
    EXPECT_EQ(setting(*panel, "KLVQClearInkMode"), c.area);
    EXPECT_EQ(setting(*panel, "KLVQPrintQuality"), c.quality);
    EXPECT_EQ(setting(*panel, "KLVQPrintMode2"), c.printModeAfter);
    EXPECT_EQ(jobValue("KLVQClearCoatArea"), Value(std::to_string(c.area)));
    EXPECT_EQ(jobValue("KLVQPrintMode2"), Value(std::to_string(c.printModeAfter)));
    if (c.printMode == 5) {
      const int slider = c.quality == 10 ? 3 : 4;
      EXPECT_EQ(setting(*panel, "KLVQPQualitySlider"), slider);
      EXPECT_EQ(jobValue("KLVQPQualitySlider"), Value(std::to_string(slider)));
    }
    EXPECT_EQ(imageName(*panel->outlets().imageView), c.area == 3 ? "Mac_p03" : "Mac_p01");
  }
}

}  // namespace
