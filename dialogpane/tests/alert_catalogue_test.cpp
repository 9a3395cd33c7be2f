// The alert catalogue over capability models of the sample PPDs (the model
// ID set through the PPD's product) with scripted capability lists: which
// warnings show and which stay silent, their texts, buttons and answers,
// the postcard guide table, the pictures by name and the "do not show
// again" switches per model or per device URI.
#include "dialogpane/alert_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dialogpane/custom_alert.h"
#include "platform/core/bundle.h"
#include "platform/core/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"
#include "printercore/settings.h"
#include "printmodel/print_info.h"
#include "suitetest/model_accessors.h"
#include "suitetest/panel_fixture.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using namespace platform::ui;
using platform::Value;
using printmodeltest::AccessorScript;

using dialogpanetest::kInstalledData;
constexpr char kL6200DeviceURI[] =
    "dnssd://KLV-L6200._ipps._tcp.local./?uuid=6a2f0352-0000-4000-8000-000000000352";

// The sample models' products by model ID (data/models/models.txt).
std::string productOfModel(int modelID) {
  switch (modelID) {
    case 282:
      return "KLV-J9200";
    case 368:
      return "KLV-L7800";
    case 369:
      return "KLV-L7900";
    case 394:
      return "KLV-L10400";
    case 425:
      return "KLV-N3500 Studio";
    default:
      return "KLV-L6200";
  }
}

class AlertCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    Application::shared().setPresenter(script_);
  }
  void TearDown() override { Application::shared().reset(); }

  // The catalogue of model `modelID` over the L6200's PPD with the
  // scripted lists.
  ZEPAlert2& catalogue(int modelID) {
    const std::string product = productOfModel(modelID);
    suitetest::PPDVariant variant;
    variant.lines["Product"] = ": \"(Kelvo " + product + ")\"";
    variant.lines["ModelName"] = ": \"Kelvo " + product + "\"";
    variant.lines["NickName"] = ": \"Kelvo " + product + "\"";
    const auto ppd =
        suitetest::writePPDVariant(root_.path(), "model.ppd", "kelvo-klv-l6200.ppd", variant);
    capabilities_ =
        printmodeltest::modelForPPD(ppd, printmodeltest::scriptedMakers(accessor_), nullptr);
    EXPECT_NE(capabilities_, nullptr);
    // The texts of the L6200's model-type tables, whatever model the rules
    // see (the other models have no tables in the sample data).
    texts_ = ZEPLocalizedString2::initWithPDEBundle(nullptr, 352, ppd.c_str(), "");
    alert_ = ZEPAlert2::initWithPrintCapabilities(capabilities_, texts_);
    auto bundle = platform::Bundle::open(kInstalledData / "QKPrinter/PDEs/Dialogpane.bundle");
    EXPECT_TRUE(bundle.ok());
    if (bundle.ok()) alert_->setPictureBundle(std::move(bundle).value());
    return *alert_;
  }
  std::string message(int n) const {
    return texts_->localizeForKey("KLVQPDEMessage", static_cast<std::int16_t>(n)).value_or("?");
  }
  const Presentation& last() const { return script_->history().back(); }
  // Answers the picture guide that comes up with `button`, ticking its
  // check box first when asked, and notes the picture's name.
  void answerGuide(const char* button, bool tick = false) {
    script_->expectWindow("mainWindow").run([this, button, tick](Window& window) {
      auto& content = *window.contentView();
      if (auto* image = find<ImageView>(content, "imageView"); image && image->image())
        shownPicture_ = image->image()->name();
      shownMessage_ = find<TextField>(content, "messageTextField")->stringValue();
      shownInformative_ = find<TextField>(content, "informativeTextField")->stringValue();
      alternateShown_ = !find<Button>(content, "alternateButton")->isHidden();
      if (tick) {
        ASSERT_TRUE(click(*find<Button>(content, "suppressionButton")));
      }
      ASSERT_TRUE(click(*find<Button>(content, button)));
    });
  }
  static bool switchIsOn(int modelID, const char* uri, const char* key) {
    Value value;
    return VQUtilsCopyUtilityCurrentUserSettingsWithDeviceURI(static_cast<std::int16_t>(modelID),
                                                              uri, key, &value) &&
           value.stringValue() == "Yes";
  }

  suitetest::TempRoot root_;
  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        kInstalledData.string()};
  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
  std::shared_ptr<AccessorScript> accessor_ = std::make_shared<AccessorScript>();
  std::shared_ptr<ZEPPrintCapabilities2> capabilities_;
  std::shared_ptr<ZEPLocalizedString2> texts_;
  std::shared_ptr<ZEPAlert2> alert_;
  std::string shownPicture_;
  std::string shownMessage_;
  std::string shownInformative_;
  bool alternateShown_ = false;
};

TEST_F(AlertCatalogue, PostCardGuidesFollowTheTablesOfPaperMediumFeederAndOrientation) {
  struct Case {
    int model, paper, media, supply, orientation;
    std::optional<ZEPAlert2::PostCardGuide> expected;
  };
  const Case cases[] = {
      // Supply 40 is feeder kind 2 (group Z): class 0, orientation 3 -> 96;
      // set 10 (kind 2, class 0 column) with suffix 1.
      {352, 20, 7, 40, 3, ZEPAlert2::PostCardGuide{29, 96, "PostCard10_1"}},
      // Kind 0 (other supply), class 0, orientation 4 -> 90, "PostCard2_3".
      {352, 20, 7, 7, 4, ZEPAlert2::PostCardGuide{29, 90, "PostCard2_3"}},
      // Model 425 feeds supply 39 as kind 3: the shared set, class 1
      // orientation 1 -> m 2; text Y class 1 orientation 1 -> 66.
      {425, 20, 56, 39, 1, ZEPAlert2::PostCardGuide{62, 66, "PostCard_2"}},
      // Other models feed 39 as kind 1: class 2 -> set 7, suffix 2 / 2 / 1 / 1.
      {352, 20, 54, 39, 2, ZEPAlert2::PostCardGuide{63, 68, "PostCard7_2"}},
      // Return postcards (57): title 37, Z texts 101 / 102, set 12 for kind 2.
      {352, 57, 27, 40, 4, ZEPAlert2::PostCardGuide{37, 102, "PostCard12_1"}},
      // Kind 4 (supply 46), class 0, orientation 2 -> 93, set 18 suffix 3.
      {352, 20, 7, 46, 2, ZEPAlert2::PostCardGuide{29, 93, "PostCard18_3"}},
      // Not a postcard medium, another paper, an orientation outside 1 to 4.
      {352, 20, 8, 7, 1, std::nullopt},
      {352, 21, 7, 7, 1, std::nullopt},
      {352, 20, 7, 7, 5, std::nullopt},
  };
  for (const auto& c : cases) {
    accessor_ = std::make_shared<AccessorScript>();
    auto guide = catalogue(c.model).postCardGuide(c.paper, c.media, c.supply, c.orientation);
    SCOPED_TRACE(::testing::Message()
                 << "model " << c.model << " paper " << c.paper << " media " << c.media
                 << " supply " << c.supply << " orientation " << c.orientation);
    ASSERT_EQ(guide.has_value(), c.expected.has_value());
    if (!guide) continue;
    EXPECT_EQ(guide->title, c.expected->title);
    EXPECT_EQ(guide->guideText, c.expected->guideText);
    EXPECT_EQ(guide->picture, c.expected->picture);
  }
}

TEST_F(AlertCatalogue, EveryPictureAGuideCanAskForIsInTheBundle) {
  auto& alert = catalogue(352);
  std::vector<std::string> names = {
      "facedown_guide",     "NoSidewaysSizeGuide", "NoSidewaysSizeGuide2", "EnvPrint_asf",
      "EnvPrint_cassette1", "EnvPrint_cassette2",  "UpdateMediaCancel"};
  for (int model : {352, 425})
    for (int paper : {20, 57})
      for (int media : {7, 56, 27})
        for (int supply : {7, 39, 40, 43, 44, 47})
          for (int orientation = 1; orientation <= 4; ++orientation) {
            accessor_ = std::make_shared<AccessorScript>();
            if (auto guide = catalogue(model).postCardGuide(paper, media, supply, orientation))
              names.push_back(guide->picture);
          }
  auto bundle = platform::Bundle::open(kInstalledData / "QKPrinter/PDEs/Dialogpane.bundle");
  ASSERT_TRUE(bundle.ok());
  for (const auto& name : names)
    EXPECT_NE(Image::fromBundle(**bundle, name, "tiff"), nullptr) << name;
  (void)alert;
}

TEST_F(AlertCatalogue, PostCardGuideShowsItsPictureAndTextsAndItsSwitchHoldsPerModelBelow369) {
  // Model 368 without a preference type keeps the switch for the model.
  accessor_->values[73] = {56};  // postcard address media
  auto& alert = catalogue(368);
  answerGuide("alternateButton", true);
  EXPECT_EQ(alert.runAlertIfNecessary_PostCard(Value(20), Value(7), Value(40), Value(3), false),
            1001);
  EXPECT_EQ(shownPicture_, "PostCard10_1");
  // Below model 394 the guide text is followed by message 86.
  EXPECT_EQ(shownMessage_, message(29));
  EXPECT_EQ(shownInformative_, message(96) + "\n\n" + message(86));
  EXPECT_TRUE(switchIsOn(368, nullptr, "DisableGuide02"));
  // Switched off: nothing more is shown.
  EXPECT_EQ(alert.runAlertIfNecessary_PostCard(Value(20), Value(7), Value(40), Value(3), false),
            99);
  EXPECT_EQ(script_->history().size(), 1u);
}

TEST_F(AlertCatalogue, Model369KeepsTheSwitchPerDeviceURI) {
  accessor_->values[73] = {56};
  auto& alert = catalogue(369);
  EXPECT_TRUE(alert.shouldNewPreference());
  answerGuide("defaultButton", true);
  EXPECT_EQ(alert.runAlertIfNecessary_PostCard(Value(20), Value(7), Value(7), Value(1), false),
            1000);
  EXPECT_TRUE(switchIsOn(369, kL6200DeviceURI, "DisableGuide02"));
  EXPECT_FALSE(switchIsOn(369, nullptr, "DisableGuide02"));
}

TEST_F(AlertCatalogue, PostCardGuideIsSilentWithoutPostcardMediaOrArguments) {
  auto& alert = catalogue(352);
  EXPECT_EQ(alert.runAlertIfNecessary_PostCard(Value(20), Value(7), Value(40), Value(3), false),
            99);                 // no postcard address media
  accessor_->values[73] = {30};  // the first is "none"
  EXPECT_EQ(alert.runAlertIfNecessary_PostCard(Value(20), Value(7), Value(40), Value(3), false),
            99);
  accessor_->values[73] = {56};
  EXPECT_EQ(alert.runAlertIfNecessary_PostCard(Value(20), Value(7), Value(40), Value(), false), 99);
  EXPECT_EQ(alert.runAlertIfNecessary_PostCard(Value(20), Value(7), Value(40), Value(7), false),
            99);
  EXPECT_TRUE(script_->history().empty());
}

TEST_F(AlertCatalogue, NoSidewaysGuideAnswers99WhenTheCheckBoxIsTickedEvenAfterTheButton) {
  accessor_->values[88] = {51, 55};  // sizes that must not go sideways
  auto& alert = catalogue(352);
  answerGuide("defaultButton");
  EXPECT_EQ(alert.runAlertIfNecessary_NoSidewaysSize(Value(51), Value(40)), 1000);
  EXPECT_EQ(shownPicture_, "NoSidewaysSizeGuide2");
  EXPECT_EQ(shownMessage_, message(109));
  EXPECT_EQ(shownInformative_, message(108));
  EXPECT_FALSE(alternateShown_);
  answerGuide("defaultButton", true);
  EXPECT_EQ(alert.runAlertIfNecessary_NoSidewaysSize(Value(55), Value(7)), 99);
  EXPECT_EQ(shownPicture_, "NoSidewaysSizeGuide");
  // Switched off, and silent for other sizes and feeders anyway.
  EXPECT_EQ(alert.runAlertIfNecessary_NoSidewaysSize(Value(55), Value(7)), 99);
  EXPECT_EQ(alert.runAlertIfNecessary_NoSidewaysSize(Value(3), Value(40)), 99);
  EXPECT_EQ(script_->history().size(), 2u);
}

TEST_F(AlertCatalogue, PlainWarningsShowTheirTextsAndAnswerAsTheirRowsSay) {
  accessor_->values[38] = {1, 2};  // automatic two-sided printing
  auto& alert = catalogue(282);
  const PMRect a4{0, 0, 842, 595};
  struct Case {
    const char* what;
    std::function<long()> run;
    long answer;  // the scripted button
    long expected;
    int messageNumber;
    int informative;
    std::size_t buttons;
  };
  const Case cases[] = {
      // A one-button notice answers 1001 whatever was pressed.
      {"system duplex 2 with the driver's duplex 1 warns for any paper",
       [&] {
         return alert.runAlertIfNecessary_PaperNotAvailableForSystemDuplex(Value(1), Value(2), &a4);
       },
       1000, 1001, 15, 16, 1},
      {"staple margin too small", [&] { return alert.runAlert_InvalidStapleMargin(true); }, 1000,
       1000, 17, 18, 1},
      {"staple margin too large", [&] { return alert.runAlert_InvalidStapleMargin(false); }, 1000,
       1000, 17, 19, 1},
      {"grey scale on model 282 answers the button",
       [&] { return alert.runAlertIfNecessary_GrayscalePrinting(); }, 1001, 1001, 13, 76, 2},
      {"no document title", [&] { return alert.runAlert_NoDocumentTitle(); }, 1000, 1001, 313, 314,
       1},
      {"corrupt PIN", [&] { return alert.runAlert_CorruptPIN(); }, 1000, 1001, 317, 318, 1},
      {"no fluorescent colour", [&] { return alert.runAlert_FluorescenceSpotNoSelect(); }, 1000,
       1001, 411, 412, 1},
      {"disc printing from the disc tray",
       [&] { return alert.runAlertIfNecessary_CDR(Value(2), Value(26)); }, 1000, 1000, 25, 79, 1},
  };
  for (const auto& c : cases) {
    script_->expectAlert().answer(c.answer);
    EXPECT_EQ(c.run(), c.expected) << c.what;
    ASSERT_FALSE(script_->history().empty()) << c.what;
    EXPECT_EQ(last().message, message(c.messageNumber)) << c.what;
    EXPECT_EQ(last().informative, message(c.informative)) << c.what;
    EXPECT_EQ(last().buttons.size(), c.buttons) << c.what;
    EXPECT_EQ(last().buttons.front(), message(74)) << c.what;
  }
  // Silent ones.
  EXPECT_EQ(alert.runAlertIfNecessary_PaperAbrasion(), 99);
  EXPECT_EQ(alert.runAlertIfNecessary_CDR(Value(2), Value(7)), 99);
  EXPECT_EQ(alert.runAlertIfNecessary_CDR(Value(1), Value(26)), 99);
  EXPECT_EQ(alert.runAlertIfNecessary_PaperNotAvailableForAutoDuplex(Value(2), &a4), 99)
      << "no auto-duplex size list: never";
  EXPECT_EQ(alert.runAlertIfNecessary_PaperNotAvailableForSystemDuplex(Value(1), Value(1), &a4),
            99);
  EXPECT_EQ(script_->pending(), 0u);
}

TEST_F(AlertCatalogue, GrayscaleWarningIsOnlyModel282s) {
  EXPECT_EQ(catalogue(352).runAlertIfNecessary_GrayscalePrinting(), 99);
  EXPECT_TRUE(script_->history().empty());
}

TEST_F(AlertCatalogue, EnvelopeWarningFollowsTheLowerSourceListOrTheEnvelopeModels) {
  auto& alert = catalogue(352);
  // No lower-source list and not an envelope model: silent.
  EXPECT_EQ(alert.runAlertIfNecessary_Envelope(Value(46)), 99);
  accessor_->values[75] = {46, 47};
  script_->expectAlert().answer(1000);
  EXPECT_EQ(alert.runAlertIfNecessary_Envelope(Value(46)), 1000);
  EXPECT_EQ(last().message, message(11));
  EXPECT_EQ(alert.runAlertIfNecessary_Envelope(Value(48)), 99);
  EXPECT_EQ(script_->history().size(), 1u);
}

TEST_F(AlertCatalogue,
       SuppliesWithoutPaperInformationTakeEveryPaperAndCassette31StandsForItsCassette) {
  auto& alert = catalogue(352);
  PMRect rect{0, 0, 842, 595};
  // The scripted accessor has no supply information: every paper fits.
  EXPECT_TRUE(alert.isPaperSizeSupportedForMediaSupply(Value(7), &rect));
  EXPECT_TRUE(alert.isPaperIDOrCustomSizeRectSupportedForMediaSupply(Value(7), Value(3), &rect));
  // No cassette among the PPD's supplies: 31 stays 31; others map to
  // themselves.
  EXPECT_EQ(alert.cassetteMapping(Value(31)).intValue(), 31);
  EXPECT_EQ(alert.cassetteMapping(Value(7)).intValue(), 7);
  EXPECT_TRUE(alert.cassetteMapping(Value()).isNull());
}

TEST_F(AlertCatalogue, ChangeSizeWarnsOnlyWhenTheSupplyListsMediaWithoutTheChosenOne) {
  auto& alert = catalogue(352);
  // No media list for the supply, or no supply: silent.
  EXPECT_EQ(alert.runAlertIfNecessary_ChangeSize(Value(1), Value(7)), 99);
  EXPECT_EQ(alert.runAlertIfNecessary_ChangeSize(Value(1), Value()), 99);
  EXPECT_TRUE(script_->history().empty());
}

}  // namespace
