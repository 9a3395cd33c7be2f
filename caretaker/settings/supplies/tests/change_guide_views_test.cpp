// The change panels of the installed models: one row per function of the
// model list, and the guide each button opens (the all-colour guide for
// any tank function but black and colour; no guide for a cartridge row
// of another name).
#include <gtest/gtest.h>

#include "caretaker/GuidanceSheetPresenter.h"
#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/supplies/ChangeGuideViewControllers.h"
#include "caretaker/supplies/supply_views.h"
#include "platform/ui/application.h"
#include "suitetest/scoped_environment.h"
#include "test_bundle.h"

namespace {

using caretaker::GuidanceSheetRequest;
using caretaker::supplies::ChangeGuideViewController;
using caretaker::supplies::ChangeInkTankViewController;
using caretaker::supplies::ChangeQKCartridgeViewController;

// Stands in for the guidance sheet presenter and stores each request, so the tests can see which
// guide a button click opened without any sheet appearing. The fixture below makes it the current
// presenter, registers the supply panels and builds them by name through VQUtilityViewCreator, the
// same route the registered makers serve. A click on a function button then ends up as an entry in
// shown. showGuidance returns null, so the panel gets no sheet controller back.
class RecordingPresenter : public caretaker::GuidanceSheetPresenter {
 public:
  std::shared_ptr<caretaker::GuidanceSheetController> showGuidance(
      GuidanceSheetRequest request) override {
    shown.push_back(std::move(request));
    return nullptr;
  }
  std::vector<GuidanceSheetRequest> shown;
};

class ChangeGuideViews : public ::testing::Test {
 protected:
  // Runs before each test, so the same panel names may be registered several times in one process.
  void SetUp() override {
    caretakertest::useInstalledBundle();
    caretaker::registerSupplyViews();
    caretaker::GuidanceSheetPresenter::setCurrent(&presenter_);
  }
  // The presenter is a member of the fixture, so the current-presenter pointer is cleared before
  // that member is destroyed. The shared Application is reset too, so that its state does not
  // carry over to the next test.
  void TearDown() override {
    caretaker::GuidanceSheetPresenter::setCurrent(nullptr);
    platform::ui::Application::shared().reset();
  }
  // Takes the panel's information and texts from the creator by the same name, with the model
  // number choosing the texts. The null argument is the maintenance object. The result is null if
  // the maker yields something other than a change guide panel, which is why the tests assert on
  // it first.
  std::shared_ptr<ChangeGuideViewController> panel(const char* name, std::int64_t model) {
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelNumber = model;
    auto made = caretaker::VQUtilityViewCreator::viewControllerWithPanel(
        name, caretaker::VQUtilityViewCreator::viewInformationWithPanel(name, ""),
        std::make_shared<caretaker::VQPrinterInformation>(record), nullptr,
        caretaker::VQUtilityViewCreator::localizeInformationWithPanel(name, model), &mainView_);
    return std::dynamic_pointer_cast<ChangeGuideViewController>(made);
  }

  // Set when the fixture is constructed, hence before SetUp selects the bundle; the expected guide
  // texts are the English ones.
  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  RecordingPresenter presenter_;
  platform::ui::View mainView_{platform::ui::makeRect(0, 0, 480, 300)};
};

TEST_F(ChangeGuideViews, ModelFourSixtyTwoChangesBlackColourAndAllTanks) {
  auto tanks = panel("ChangeInkTank", 462);
  ASSERT_NE(tanks, nullptr);
  ASSERT_EQ(tanks->functionButtons().size(), 3u);
  const char* guides[] = {
      "Open the printer's front cover, push the black tank in until it clicks out, insert the "
      "new tank and close the cover.",
      "Open the printer's front cover, push the colour tank in until it clicks out, insert the "
      "new tank and close the cover.",
      "Open the printer's front cover, take out every tank, insert the new tanks and close the "
      "cover."};
  // Buttons and guides share one order: black, colour, then all tanks.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NE(tanks->functionButtons()[i]->image(), nullptr) << "the bundle's picture " << i;
    tanks->functionButtons()[i]->performClick();
    // Exactly one request per click; the assertion also guards the back() call that follows.
    ASSERT_EQ(presenter_.shown.size(), i + 1);
    const GuidanceSheetRequest& guide = presenter_.shown.back();
    EXPECT_EQ(guide.messageString, guides[i]);
    EXPECT_EQ(guide.okButtonTitle, "OK");
    EXPECT_EQ(guide.cancelButtonTitle, "Cancel");
    EXPECT_TRUE(guide.hidePrinterImage);
    EXPECT_TRUE(guide.okButtonIsDefault);
  }
}

TEST_F(ChangeGuideViews, ModelSixFiftyChangesItsCartridge) {
  auto cartridge = panel("ChangeQKCartridge", 650);
  ASSERT_NE(cartridge, nullptr);
  ASSERT_EQ(cartridge->functionButtons().size(), 1u);
  cartridge->functionButtons()[0]->performClick();
  ASSERT_EQ(presenter_.shown.size(), 1u);
  EXPECT_EQ(presenter_.shown[0].messageString,
            "Open the cartridge cover, lift the old cartridge out, insert the new one until it "
            "locks and close the cover.");
}

TEST_F(ChangeGuideViews, FunctionNamesChooseTheirGuideIgnoringCase) {
  // Whatever the case of the input, the result has the guide's own spelling. The photo tank and
  // the empty name show the fallback to the all-colour guide.
  const std::pair<const char*, const char*> tanks[] = {
      {"ZEPUtilityChangeBlackInkTank", "ZEPUtilityChangeBlackInkTank"},
      {"zeputilitychangecolorinktank", "ZEPUtilityChangeColorInkTank"},
      {"ZEPUtilityChangeAllColorInkTank", "ZEPUtilityChangeAllColorInkTank"},
      {"ZEPUtilityChangePhotoInkTank", "ZEPUtilityChangeAllColorInkTank"},
      {"", "ZEPUtilityChangeAllColorInkTank"}};
  for (const auto& [function, guide] : tanks)
    EXPECT_EQ(ChangeInkTankViewController::guideOfFunction(function), guide) << function;
  // The cartridge panel has no such fallback: an unmatched name gives an empty optional.
  EXPECT_EQ(ChangeQKCartridgeViewController::guideOfFunction("ZEPUTILITYCHANGECARTRIDGE"),
            "ZEPUtilityChangeCartridge");
  EXPECT_EQ(ChangeQKCartridgeViewController::guideOfFunction("ZEPUtilityChangeInkTank"),
            std::nullopt);
}

}  // namespace
