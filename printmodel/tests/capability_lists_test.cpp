// Capability lists and defaults through a scripted accessor's menu links.
#include <gtest/gtest.h>

#include "suitetest/model_accessors.h"
#include "suitetest/ppd_variants.h"
#include "printmodel/print_capabilities.h"
#include "suitetest/temp_root.h"

namespace {

using printmodel::Number;
using printmodel::NumberList;
using printmodeltest::AccessorScript;
using suitetest::pickOneOption;
using suitetest::PPDVariant;
using printmodeltest::shorts;

// Checks how the model combines three sources, the accessor's menu links, the current print
// settings and the PPD's own choices, into the lists and defaults it offers. A test scripts the
// links as functions of a settings pack, an item that changed and an item that is required, then
// queries a model built by model(). The script and the settings are shared with that model, so
// changes made after construction affect the next query. Some queries also change the settings
// while they work, so tests compare these afterwards.
class CapabilityLists : public ::testing::Test {
 protected:
  std::shared_ptr<ZEPPrintCapabilities2> model(const std::string& options,
                                               const std::string& fixture = "kelvo-klv-p1000.ppd") {
    PPDVariant variant;
    variant.append = options;
    // Only the default fixture loses the opening line of its supply option. The settings pack test
    // relies on this: with no supply set, it expects 0 in that place.
    if (fixture == "kelvo-klv-p1000.ppd")
      variant.lines["OpenUI *KLVQMediaSupply/Paper"] = std::nullopt;
    const auto path = suitetest::writePPDVariant(
        root_.path(), "v" + std::to_string(n_++) + ".ppd", fixture, variant);
    auto made =
        printmodeltest::modelForPPD(path, printmodeltest::scriptedMakers(script_), settings_);
    // An ASSERT macro returns without a value and so cannot be used in a function that returns the
    // model. A failure is recorded here and the null pointer still goes back to the caller.
    EXPECT_NE(made, nullptr);
    return made;
  }

  suitetest::TempRoot root_;
  int n_ = 0;
  std::shared_ptr<AccessorScript> script_ = std::make_shared<AccessorScript>();
  // Starts without values, so queries fall back to the PPD or to fixed values until a test sets
  // something.
  std::shared_ptr<ZEPPrintSettings2> settings_ = std::make_shared<ZEPPrintSettings2>();
};

TEST_F(CapabilityLists, WithoutBorderlessTheListQueriesFollowTheMediaNotTheMargin) {
  // Both links give the same answer whatever they are asked, so the results cannot show which pair
  // was used. The recorded pairs checked below do that.
  script_->menuLink = [](const AccessorScript::Pack&, std::int16_t, std::int16_t) {
    return std::vector<std::int16_t>{3, 13};
  };
  script_->menuLinkDefault = [](const AccessorScript::Pack&, std::int16_t, std::int16_t) {
    return std::optional<std::int16_t>(13);
  };
  for (const bool borderless : {false, true}) {
    // Cleared in each round so that back() cannot return a pair left over from the other margin
    // option.
    script_->menuLinksAsked.clear();
    script_->defaultsAsked.clear();
    auto made = model(borderless ? pickOneOption("KLVQMarginType", {0, 1}, 0)
                                 : pickOneOption("KLVQMarginType", {0}, 0));
    EXPECT_EQ(made->paperSizesAvailableForExtDDI(), shorts({3, 13}));
    EXPECT_EQ(made->capabilityDefValueForKey("PageSize"), Number(std::int16_t{13}));
    using Pair = std::pair<std::int16_t, std::int16_t>;
    // With a borderless choice the list is asked with item 35 as the changed one, and without it
    // with item 1, the media type. The required item is 10, the paper size, in both rounds.
    EXPECT_EQ(script_->menuLinksAsked.back(), (Pair{borderless ? 35 : 1, 10}));
    EXPECT_EQ(script_->defaultsAsked.back(), (Pair{35, 10}));  // defaults keep 35
  }
}

TEST_F(CapabilityLists, DeviceModePaperSizesAreThePPDsPapersThatTheAccessorLists) {
  // The accessor of model 611 lists sizes the PPD may lack (51, 148, the
  // custom size 256); the device-mode interface offers only the PPD's
  // papers, in the PPD's order, and 51 whenever the PPD has it.
  struct Case {
    const char* what;
    std::vector<const char*> papers;  // the PPD's PageSize choices; none: A4, Letter
    std::optional<std::vector<std::int16_t>> accessor;
    NumberList offered;
  };
  const std::vector<std::int16_t> model611 = {3, 5, 7, 13, 15, 51, 55, 148, 256};
  const std::vector<const char*> letterA4Two = {"na-letter", "iso-a4", "127x178mm"};  // 13 3 51
  // Taking the third row as an example: the PPD has 13, 3, 51 and the accessor lists only 13, so 3
  // is dropped while 51 stays. In the fifth row the accessor's 5 and 256 match none of the PPD's
  // papers, and the result is nullopt, not an empty list.
  const Case cases[] = {
      {"611's accessor on a PPD with A4 and Letter", {}, model611, shorts({3, 13})},
      {"the PPD's order, not the accessor's", letterA4Two, std::vector<std::int16_t>{3, 13, 51},
       shorts({13, 3, 51})},
      {"51 stays when the accessor lacks it", letterA4Two, std::vector<std::int16_t>{13},
       shorts({13, 51})},
      {"the accessor lacks A4", {}, std::vector<std::int16_t>{13, 148}, shorts({13})},
      {"no PPD paper listed", {}, std::vector<std::int16_t>{5, 256}, std::nullopt},
      {"no accessor list", {}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script_->menuLink = [&c](const AccessorScript::Pack&, std::int16_t, std::int16_t required) {
      return required == 10 ? c.accessor : std::nullopt;  // item 10: the paper size
    };
    // The PPD is built here and not through model(), because the rows replace the PageSize lines,
    // while model() only appends options.
    PPDVariant variant;
    variant.lines["OpenUI *KLVQMediaSupply/Paper"] = std::nullopt;
    if (!c.papers.empty()) {
      // The fixture's PageSize lines give way to these, in this order.
      std::string lines;
      for (const char* name : c.papers) {
        // The first choice goes without the keyword, which the key PageSize already supplies;
        // later ones bring their own. For na-letter and iso-a4 the text is the first name, a line
        // break, then *PageSize and the second name.
        if (!lines.empty()) lines += "\n*PageSize";
        lines += std::string(" ") + name + "/" + name + ": \"\"";
      }
      variant.lines["PageSize"] = lines;
    }
    const auto path = suitetest::writePPDVariant(root_.path(), "v" + std::to_string(n_++) + ".ppd",
                                                 "kelvo-klv-p1000.ppd", variant);
    auto made =
        printmodeltest::modelForPPD(path, printmodeltest::scriptedMakers(script_), settings_);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->paperSizesAvailableForExtDDI(), c.offered);
  }
}

TEST_F(CapabilityLists, ValuesAreThePPDsChoicesInPPDOrderWithoutTheUnavailable) {
  // Listed in the reverse of the PPD's order, so the expected result can only come out right if
  // the order is taken from the PPD.
  script_->values[1] = {3, 2, 1, 0};  // 16-bit: canvas, matte, glossy, plain
  script_->menuLink = [](const AccessorScript::Pack&, std::int16_t changed, std::int16_t required) {
    EXPECT_EQ(changed, -1);
    EXPECT_EQ(required, 1);
    // Of the 16-bit values 3, 2, 1, 0 the link allows 2 and 0, which leaves 3 and 1 unavailable.
    // Widened, these are 16819201 and 16, and removing them from the choices 0, 16, 50, 16819201
    // leaves 0 and 50.
    return std::vector<std::int16_t>{2, 0};
  };
  auto made = model("", "kelvo-klv-t1000-pro.ppd");  // choices 0, 16, 50, 16819201
  EXPECT_EQ(made->capabilityValuesForKey("KLVQMediaType"),
            (std::vector<Number>{Number(0u), Number(50u)}));
  // No menu-link answer at all: every value is unavailable, so the choices stand.
  script_->menuLink = nullptr;
  script_->values.erase(1);
  EXPECT_EQ(made->capabilityValuesForKey("KLVQMediaType"),
            (std::vector<Number>{Number(0u), Number(16u), Number(50u), Number(16819201u)}));
}

TEST_F(CapabilityLists, DefaultsThroughThePairOrThePPD) {
  script_->menuLinkDefault = [](const AccessorScript::Pack& pack, std::int16_t changed,
                                std::int16_t required) -> std::optional<std::int16_t> {
    if (required == 3 && changed == 35) return 10;
    // The first pack entry is the media type. The link answers only when it holds 2, which proves
    // that the query puts the accessor's plain default into the pack before asking.
    if (required == 1) return pack[0] == 2 ? std::optional<std::int16_t>(1) : std::nullopt;
    return std::nullopt;
  };
  script_->defaults[1] = 2;  // the plain default the media-type query starts from
  script_->appFilterID = 0x1A2B;
  auto made =
      model(pickOneOption("KLVQBanner", {0, 1}, 1) + pickOneOption("KLVQPrintQuality", {5, 10}, 5),
            "kelvo-klv-t1000-pro.ppd");
  // The link's 10 wins over the PPD's default of 5, which counts only when no answer comes from
  // the accessor.
  EXPECT_EQ(made->capabilityDefValueForKey("KLVQPrintQuality"), Number(std::int16_t{10}));
  EXPECT_EQ(made->capabilityDefValueForKey("KLVQBanner"), Number(std::int16_t{1}));  // no pair
  EXPECT_EQ(made->capabilityDefValueForKey("KLVQMediaType"), Number(16u));           // 1 widened
  EXPECT_EQ(made->capabilityDefValueForKey("KLVQDitherPattern"), Number());  // no PPD option
  EXPECT_EQ(made->appFilterID(), Number(0x1A2B));
  EXPECT_EQ(script_->appFilterIDAsked, 1);  // not the menu-link default
  script_->defaults[1] = -1;                // no plain default: the PPD's
  // With -1 scripted as the plain default the media type is no longer taken from the link, and the
  // PPD's own default 0 is returned.
  EXPECT_EQ(made->capabilityDefValueForKey("KLVQMediaType"), Number(0u));
}

TEST_F(CapabilityLists, SettingsPackFallbacks) {
  std::optional<AccessorScript::Pack> seen;
  // The link is used as a probe: it copies the pack it receives, and its returned 0 is of no
  // interest to the test.
  script_->menuLinkDefault = [&](const AccessorScript::Pack& pack, std::int16_t, std::int16_t) {
    seen = pack;
    return std::optional<std::int16_t>(0);
  };
  auto made = model(pickOneOption("KLVQPrintQuality", {5, 10}, 10) +
                    pickOneOption("KLVQCartridge", {0, 1}, 1));
  made->getCapabilityValueFromCommonAccessor(35, 3);
  ASSERT_TRUE(seen);
  // media 0 (PPD), quality 10 (PPD), supply 0 (none), halftone 2600, banner 0,
  // cartridge 1 (PPD), gray 0, margin 0, special 0, duplex 0, paper 3, purpose 1, output 2.
  EXPECT_EQ(*seen, (AccessorScript::Pack{0, 10, 0, 2600, 0, 1, 0, 0, 0, 0, 3, 1, 2}));
  // The settings are changed after the model was built and take precedence at the next call:
  // quality goes from 10 to 5, halftone from 2600 to 2595 and paper from 3 to 13.
  settings_->setPrintQuality(5);
  settings_->setVQPaperSize(13);
  settings_->setHalftone(2595);
  made->getCapabilityValueFromCommonAccessor(35, 3);
  EXPECT_EQ((*seen)[1], 5);
  EXPECT_EQ((*seen)[3], 2595);
  EXPECT_EQ((*seen)[10], 13);
}

TEST_F(CapabilityLists, SupplyListByOutputTypeAndPaperSize) {
  struct Case {
    const char* what;
    std::vector<std::int16_t> supplies;
    // Absent and empty mean different things: nullopt leaves lists 110 and 111 unscripted, while
    // an empty list scripts them but allows no output type, so both roll and cut supplies are
    // dropped.
    std::optional<std::vector<std::int16_t>> outputTypes;  // nullopt: no roll printer
    NumberList expected;
  };
  const Case cases[] = {
      {"disc tray loses the roll-paper codes", {26, 3300}, std::nullopt, shorts({26})},
      {"sheet feeder keeps them", {7, 3300, 3301}, std::nullopt, shorts({7, 3300, 3301})},
      {"roll only: no cut sheet", {70, 72, 73}, std::vector<std::int16_t>{2}, shorts({72, 73})},
      {"cut only: no roll", {70, 72, 73}, std::vector<std::int16_t>{1}, shorts({70})},
      {"no output type: neither", {70, 72, 73}, std::vector<std::int16_t>{}, std::nullopt},
  };
  settings_->setVQPaperSize(3);
  for (const auto& c : cases) {
    // The script outlives the loop's models, so lists 110 and 111 from an earlier row would
    // otherwise make a later one look like a roll printer.
    script_->values.clear();
    script_->values[5] = c.supplies;
    script_->menuLink = [&](const AccessorScript::Pack&, std::int16_t, std::int16_t required) {
      return required == 5 ? std::optional(c.supplies) : std::nullopt;
    };
    script_->outputTypesByMargin.clear();
    if (c.outputTypes) {
      script_->values[111] = {72, 73};
      script_->values[110] = {70};
      script_->outputTypesByMargin[0] = *c.outputTypes;
      // Each of the three supplies takes paper 3, the current size, so in these rows the output
      // type alone decides what is dropped.
      for (std::int16_t s : {70, 72, 73}) script_->paperSizesBySupply[s] = {3, 13};
    }
    auto made = model("");
    EXPECT_EQ(made->getCapabilitiesListFromCommonAccessorForMediaSupply(), c.expected) << c.what;
  }
  // A roll supply that cannot take the current paper size is dropped too.
  script_->paperSizesBySupply[73] = {13};
  // Both output types are allowed now, so only the paper size can exclude a supply: 73 takes 13
  // but not the current 3, which leaves 70 and 72.
  script_->outputTypesByMargin[0] = {1, 2};
  auto made = model("");
  EXPECT_EQ(made->getCapabilitiesListFromCommonAccessorForMediaSupply(), shorts({70, 72}));
}

TEST_F(CapabilityLists, ClearCoatChoicesFollowTheDefault) {
  // The PPD offers the same five choices in each row and only its default differs. Default 2 keeps
  // all five, default 1 keeps 0, 1, 2, and defaults 0 and 3 keep just 0 and 1.
  const std::pair<int, NumberList> cases[] = {{1, shorts({0, 1, 2})},
                                              {0, shorts({0, 1})},
                                              {3, shorts({0, 1})},
                                              {2, shorts({0, 1, 2, 3, 10})}};
  for (const auto& [clearDefault, expected] : cases) {
    auto made = model(pickOneOption("KLVQClearCoatArea", {0, 1, 2, 3, 10}, clearDefault));
    EXPECT_EQ(made->getCapabilitiesListForClearCoat(), expected) << clearDefault;
    // The query by key has to give the same list as the direct one.
    EXPECT_EQ(made->capabilityValuesForKey("KLVQClearCoatArea"), expected) << clearDefault;
  }
}

TEST_F(CapabilityLists, CandidateListsPutTheSettingBack) {
  script_->menuLink = [](const AccessorScript::Pack& pack, std::int16_t changed,
                         std::int16_t required) -> std::optional<std::vector<std::int16_t>> {
    // The answer depends on the pack, so the model can find the borderless media only by trying
    // candidates in the settings one after another. Only media 16, which is 1 in the pack, gets a
    // list containing 1.
    if (changed == 1 && required == 35) {  // borderless only on glossy (16-bit 1)
      return pack[0] == 1 ? std::vector<std::int16_t>{0, 1} : std::vector<std::int16_t>{0};
    }
    if (changed == 3 && required == 77) {  // custom clear coat only at quality 10
      return pack[1] == 10 ? std::vector<std::int16_t>{0, 2} : std::vector<std::int16_t>{0};
    }
    // Supplies the qualities to try. Of 5, 10 and 15 only 10 gets a list containing 2 from the
    // branch above, hence the single result.
    if (changed == 1 && required == 3) return std::vector<std::int16_t>{5, 10, 15};
    return std::nullopt;
  };
  // Neither starting value is part of the expected answers, 16 and 10, so a matching candidate
  // left behind in the settings would be noticed.
  settings_->setMediaType(50u);
  settings_->setPrintQuality(5);
  auto made = model("", "kelvo-klv-t1000-pro.ppd");
  EXPECT_EQ(made->mediaTypesAvailableForBorderless(), (std::vector<Number>{Number(16u)}));
  EXPECT_EQ(made->printQualitiesForClearCoatCustom(), shorts({10}));
  EXPECT_EQ(settings_->mediaType(), Number(50u));  // put back
  EXPECT_EQ(settings_->printQuality(), Number(5));
  script_->menuLink = nullptr;
  EXPECT_EQ(made->mediaTypesAvailableForBorderless(), std::nullopt);
  // The setting must also be restored when no candidate succeeds and the query returns nullopt.
  EXPECT_EQ(settings_->mediaType(), Number(50u));
}

TEST_F(CapabilityLists, OutputBinsAreTheEjectsThatThePPDOffers) {
  settings_->setMediaSupply(72);
  script_->ejectsBySupply[72] = {3, 1, 2};
  auto made = model(pickOneOption("KLVQMediaOutput", {1, 3}, 1));
  // The accessor's ejects 3, 1, 2 are filtered by the PPD's choices 1 and 3: 2 is dropped, and the
  // accessor's order is kept, not the PPD's.
  EXPECT_EQ(made->getCapabilitiesListForOutputBin(), shorts({3, 1}));
  settings_->setMediaSupply(73);  // the accessor knows nothing of 73
  EXPECT_EQ(made->getCapabilitiesListForOutputBin(), std::nullopt);
  // The direct query has no answer for supply 73, but the query by key falls back to the PPD's
  // choices, now in the PPD's order.
  EXPECT_EQ(made->capabilityValuesForKey("KLVQMediaOutput"), shorts({1, 3}));  // the choices
}

}  // namespace
