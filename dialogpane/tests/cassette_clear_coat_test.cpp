// The quality/media panel's clear-coat checks (asked through the scripted
// presenter, raised without a question), the paper allocation default by
// locale and its record stored once per printer.
#include <gtest/gtest.h>

#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "printercore/settings.h"
#include "suitetest/command_table_variants.h"
#include "suitetest/panel_fixture.h"
#include "suitetest/scoped_environment.h"

namespace {

using dialogpanetest::Panel;
using platform::Value;
using platform::ui::ScriptedPresenter;
using suitetest::TableChanges;
using suitetest::writeTables;

Value q(int v) { return Value(static_cast<std::int16_t>(v)); }

class ClearCoat : public Panel {
 protected:
  void SetUp() override {
    Panel::SetUp();
    platform::ui::Application::shared().setPresenter(script_);
  }
  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
};

// Q the current quality, L the allowed qualities, A and C the area and
// custom mode saved before the change. "Ask" shows message t with
// informative text 53 and the buttons 74 and 7; its answer is the check's.
TEST_F(ClearCoat, EachVariantAsksOnlyWhenTheCustomAreaWouldBeLost) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd");
  const printmodel::NumberList fineOnly = std::vector<Value>{q(5), q(10)};
  struct Case {
    const char* what;
    int variant;
    printmodel::NumberList allowed;
    int quality, area, customMode;
    std::optional<int> askedWith;  // the message number, when asked
    long answer;                   // the script's answer when asked
    long expected;
  };
  const Case cases[] = {
      {"1: quality allowed", 1, fineOnly, 10, 3, 2, std::nullopt, 0, 99},
      {"1: area not 3", 1, fineOnly, 15, 1, 2, std::nullopt, 0, 99},
      {"1: custom mode not 2", 1, fineOnly, 15, 3, 1, std::nullopt, 0, 99},
      {"1: asked, kept", 1, fineOnly, 15, 3, 2, 52, 1000, 1000},
      {"1: asked, undone", 1, fineOnly, 15, 3, 2, 52, 1001, 1001},
      {"2: no list, area 3 and mode 2", 2, std::nullopt, 15, 3, 2, 51, 1001, 1001},
      {"2: no list, mode 1", 2, std::nullopt, 15, 3, 1, std::nullopt, 0, 99},
      {"2: list, quality allowed", 2, fineOnly, 5, 3, 2, std::nullopt, 0, 99},
      {"2: list, area not 3", 2, fineOnly, 15, 2, 2, std::nullopt, 0, 99},
      {"3: no list, area 3 and mode 2", 3, std::nullopt, 15, 3, 2, 52, 1000, 1000},
      {"3: no list, area 2", 3, std::nullopt, 15, 2, 2, std::nullopt, 0, 99},
      {"3: list, area not 3", 3, fineOnly, 15, 1, 2, std::nullopt, 0, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel.currentSettings()->setValue(q(c.quality), "KLVQPrintQuality");
    if (c.askedWith)
      script_->expectAlert().message(panel.text("KLVQPDEMessage", *c.askedWith)).answer(c.answer);
    const std::size_t shownBefore = script_->history().size();
    long result = 0;
    switch (c.variant) {
      case 1:
        result = panel.isClearCoatCustomAvailable(c.allowed, q(c.area), q(c.customMode));
        break;
      case 2:
        result = panel.isClearCoatCustomAvailable2(c.allowed, q(c.area), q(c.customMode));
        break;
      default:
        result = panel.isClearCoatCustomAvailable3(c.allowed, q(c.area), q(c.customMode));
    }
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(script_->history().size() - shownBefore, c.askedWith ? 1u : 0u);
    if (c.askedWith && !script_->history().empty()) {
      const auto& shown = script_->history().back();
      EXPECT_EQ(shown.informative, panel.text("KLVQPDEMessage", 53));
      EXPECT_EQ(shown.buttons, (std::vector<std::string>{panel.text("KLVQPDEMessage", 74),
                                                         panel.text("KLVQPDEMessage", 7)}));
    }
    EXPECT_EQ(script_->pending(), 0u);
  }
}

// A change that drops the quality from L with area 3 raises the quality to
// L's last entry without a question; with the custom print mode 5 the
// quality and its slider position are written directly.
TEST_F(ClearCoat, TheCustomPrintModeRaisesTheQualityToTheListsLast) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd");
  const printmodel::NumberList allowed = std::vector<Value>{q(10), q(5)};
  panel.currentSettings()->setValue(q(5), panel.printModeMappedKey());
  panel.currentSettings()->setValue(q(20), "KLVQPrintQuality");
  EXPECT_EQ(panel.isClearCoatCustomAvailable3(allowed, q(3), q(2)), 99);
  EXPECT_TRUE(script_->history().empty()) << "raised without a question";
  if (panel.currentSettings()->valueForKey(panel.printModeMappedKey()).intValue() == 5) {
    EXPECT_EQ(panel.currentSettings()->valueForKey("KLVQPrintQuality").intValue(), 5)
        << "the cascade keeps a quality the model offers";
  }
}

class PaperAllocation : public Panel {};

// 3 (A4) where the locale measures in metric units, else 13 (Letter); 13
// for every Canadian locale, metric or not.
TEST_F(PaperAllocation, TheDefaultSizeFollowsTheLocale) {
  struct Case {
    const char* locale;
    std::int16_t size;
  };
  for (const Case& c : {Case{"de_DE.UTF-8", 3}, Case{"en_US.UTF-8", 13}, Case{"fr_CA.UTF-8", 13},
                        Case{"en_CA.UTF-8", 13}, Case{"ja_JP.UTF-8", 3}}) {
    suitetest::ScopedEnvironment locale("LC_ALL", c.locale);
    EXPECT_EQ(QualityMediaPDE2::paperAllocationDefaultSize(), c.size) << c.locale;
  }
}

// Before 10.7, on a printer with the allocation supply 3300 and a device
// URI, the first opening stores {"Media": the default media, "Size": the
// locale's size}; a second opening (another locale now) changes nothing.
TEST_F(PaperAllocation, TheRecordIsStoredOncePerPrinter) {
  platform::setOSVersion({10, 6, 8});
  TableChanges tables;
  tables.extraSupplies = {3300};
  suitetest::PPDVariant variant;
  variant.lines["KLVQNameTblPath"] = writeTables(root_.path() / "tables", tables);
  const std::string uri = "usb://Kelvo/KLV-L6200?serial=ALLOC";
  variant.lines["KLVQDeviceURI"] = ": \"" + uri + "\"";
  {
    suitetest::ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
    QualityMediaPDE2& first = qualityMedia("kelvo-klv-l6200.ppd", variant, "alloc.ppd");
    EXPECT_EQ(first.paperAllocSizeDef(), 3);
  }
  const auto stored = VQUtilsCopyPaperAllocationSettingsWithDeviceURI(352, uri.c_str());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->get("Size").intValue(), 3);
  EXPECT_FALSE(stored->get("Media").isNull());

  panel_.reset();
  suitetest::ScopedEnvironment locale("LC_ALL", "en_US.UTF-8");
  QualityMediaPDE2& second = qualityMedia("kelvo-klv-l6200.ppd", variant, "alloc.ppd");
  EXPECT_EQ(second.paperAllocSizeDef(), 0) << "an existing record is kept";
  EXPECT_EQ(
      VQUtilsCopyPaperAllocationSettingsWithDeviceURI(352, uri.c_str())->get("Size").intValue(), 3);
}

// The cassette pair 41 (upper) / 42 (lower) added to model 352's tables
// with their custom-size limits (0.01 mm); the job's paper decides.
// Dots at 600 dpi, rounded up: 21000 -> 4961, 21590 -> 5100, 27940 -> 6600,
// 29700 -> 7016.
TEST_F(Panel, TheCurrentPaperGoesToTheUpperOrLowerCassette) {
  struct Limits {
    int maxWidth, maxLength;
  };
  struct Case {
    const char* what;
    Limits upper, lower;
    const char* paper;
    std::int16_t cassette;
  };
  const Case cases[] = {
      // Lower wider: the length first (7016 >= 7016), then the width.
      {"A4 fits the upper cassette", {21000, 29700}, {29700, 42000}, "iso-a4", 41},
      {"Letter is wider than the upper (5100 > 4961)",
       {21000, 29700},
       {29700, 42000},
       "na-letter",
       42},
      // Lower narrower: only the upper's length counts.
      {"A4 longer than the upper (7016 > 6600)", {21590, 27940}, {20000, 42000}, "iso-a4", 42},
      {"Letter as long as the upper", {21590, 27940}, {20000, 42000}, "na-letter", 41},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableChanges tables;
    tables.modelLists[82] = {41, 42};
    tables.edit = [&](Value& table) {
      platform::Dictionary& supplies = *table.asDictionary()->find("Supplies")->asDictionary();
      auto cassette = [&](Limits limits, int bin) {
        Value supply = supplies.get("27");
        supply.asDictionary()->set("Bin", Value(bin));
        supply.asDictionary()->set(
            "CustomSize", Value(platform::Dictionary{{"MinWidth", Value(8900)},
                                                     {"MaxWidth", Value(limits.maxWidth)},
                                                     {"MinHeight", Value(12700)},
                                                     {"MaxHeight", Value(limits.maxLength)}}));
        return supply;
      };
      supplies.set("41", cassette(c.upper, 4));
      supplies.set("42", cassette(c.lower, 5));
    };
    suitetest::PPDVariant variant;
    const std::string name = "cassette" + std::to_string(++n);
    variant.lines["KLVQNameTblPath"] = writeTables(root_.path() / (name + "-tables"), tables);
    variant.lines["DefaultPageSize"] = std::string(": ") + c.paper;  // the job's paper
    const auto ppd =
        suitetest::writePPDVariant(root_.path(), name + ".ppd", "kelvo-klv-l6200.ppd", variant);
    auto host = platform::PrintDialogHost::openLocalPPDFile(ppd);
    ASSERT_TRUE(host.ok()) << host.message();
    host_ = std::move(host).value();
    auto panels = plugIn_.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, host_);
    ASSERT_TRUE(panels && !panels->empty());
    auto panel = std::dynamic_pointer_cast<QualityMediaPDE2>(panels->front());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->upperOrLowerCassetteType(), Value(c.cassette));
  }
}

// Without the pair (model 352 as installed: item 82 lists 27 and 28, which
// are not 41 and 42) there is no answer.
TEST_F(Panel, WithoutTheCassettePairThereIsNoCassetteType) {
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd");
  EXPECT_TRUE(panel.upperOrLowerCassetteType().isNull());
}

}  // namespace

namespace {

// With the automatic cassette choice (supply 40) the hint under the paper
// source names the cassette the paper goes to; other sources show none.
TEST_F(Panel, TheHintNamesTheCassetteOnlyForTheAutomaticChoice) {
  TableChanges tables;
  tables.extraSupplies = {40};
  tables.modelLists[82] = {41, 42};
  tables.edit = [](Value& table) {
    platform::Dictionary& supplies = *table.asDictionary()->find("Supplies")->asDictionary();
    for (const char* id : {"40", "41", "42"}) {
      Value supply = supplies.get("27");
      supply.asDictionary()->set("CustomSize",
                                 Value(platform::Dictionary{{"MinWidth", Value(8900)},
                                                            {"MaxWidth", Value(21000)},
                                                            {"MinHeight", Value(12700)},
                                                            {"MaxHeight", Value(29700)}}));
      supplies.set(id, supply);
    }
  };
  suitetest::PPDVariant variant;
  variant.lines["KLVQNameTblPath"] = writeTables(root_.path() / "hint-tables", tables);
  variant.lines["KLVQMediaSupply 26/Envelope Feeder"] =
      ": \"\"\n*KLVQMediaSupply 40/Automatically Select: \"\"";
  QualityMediaPDE2& panel = qualityMedia("kelvo-klv-l6200.ppd", variant, "hint.ppd");
  ASSERT_EQ(panel.layoutVariant(), "QualityMediaB");
  ZEPTextField2* hint = panel.outlets().cassetteFeederText;
  ASSERT_NE(hint, nullptr);
  // A4 fits the upper cassette (both cassettes alike: the length, then the
  // width decide, 7016 >= 7016 and 4961 >= 4961).
  ASSERT_TRUE(platform::ui::select(*panel.outlets().mediaSupplyPopup, Value(40)));
  EXPECT_EQ(panel.currentSettings()->valueForKey("KLVQMediaSupply").intValue(), 40);
  EXPECT_EQ(hint->stringValue(), panel.text("KLVQMediaSupplyInfo", 41));
  EXPECT_FALSE(hint->stringValue().empty());
  ASSERT_TRUE(platform::ui::select(*panel.outlets().mediaSupplyPopup, Value(27)));
  EXPECT_EQ(hint->stringValue(), "");
}

}  // namespace
