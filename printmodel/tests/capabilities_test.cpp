// The capability model over the printer information of a PPD and a
// scripted accessor: construction and ownership, PPD and accessor values,
// support and type queries, the per-model device information.
#include <gtest/gtest.h>

#include "suitetest/model_accessors.h"
#include "suitetest/ppd_variants.h"
#include "printmodel/print_capabilities.h"
#include "suitetest/temp_root.h"

namespace {

using printmodel::Number;
using printmodel::NumberList;
using printmodeltest::AccessorScript;
using suitetest::PPDVariant;
using printmodeltest::shorts;

// Checks the capability model against a scripted accessor and a PPD written for the test, so that
// an expected value can be traced to a line of the script or of the PPD. A fixture test fills
// script_ and describes a PPD variant; model() writes the file and builds the model through
// makers(), whose factories return fakes bound to that same script. As the script is shared,
// changes made to it after construction still reach a live accessor, and its accessorsAlive count
// shows when accessors are released. The closing device-information test needs no fixture and
// calls a free function directly.
class Capabilities : public ::testing::Test {
 protected:
  // The lambdas capture the fixture and read makeCommon_ and makeHeader_ when they are called, not
  // when they are made. A test can therefore flip a flag between two constructions, or before an
  // update of a model that is already built.
  ZEPPrintCapabilities2::AccessorMakers makers() {
    ZEPPrintCapabilities2::AccessorMakers m;
    m.common = [this](std::int16_t modelID, ppd_file_t* ppd,
                      const accessors::SharedMediaDatabase&) {
      // The call is recorded before makeCommon_ is consulted, so a factory call that ends in null
      // leaves its entry as well. The PPD is reduced to whether it was null, which stays
      // meaningful after the handle has been closed.
      askedModelIDs_.push_back(modelID);
      askedWithPPD_.push_back(ppd != nullptr);
      return makeCommon_ ? std::make_unique<printmodeltest::FakeCommonAccessor>(script_) : nullptr;
    };
    m.header = [this](ppd_file_t*, const accessors::SharedMediaDatabase&) {
      return makeHeader_ ? std::make_unique<printmodeltest::FakePOPHeaderAccessor>() : nullptr;
    };
    return m;
  }

  std::filesystem::path ppd(const PPDVariant& variant = {},
                            const std::string& fixture = "kelvo-klv-p1000.ppd") {
    // The counter gives each call a file name of its own (v0.ppd, v1.ppd and so on), so a second
    // variant in the same test does not overwrite a file made earlier.
    return suitetest::writePPDVariant(root_.path(), "v" + std::to_string(n_++) + ".ppd",
                                           fixture, variant);
  }

  // The model over the scripted accessors, without print settings; null
  // when it cannot be made.
  std::shared_ptr<ZEPPrintCapabilities2> model(const PPDVariant& variant = {},
                                               const std::string& fixture = "kelvo-klv-p1000.ppd") {
    // The null last argument is the print settings. Tests that need some call setPrintSettings
    // afterwards, which lets them compare the answers before and after.
    return printmodeltest::modelForPPD(ppd(variant, fixture), makers(), nullptr);
  }

  suitetest::TempRoot root_;
  int n_ = 0;
  // Shared with the fake common accessors. It holds the answers they give, keyed by item number,
  // and the count of accessors alive.
  std::shared_ptr<AccessorScript> script_ = std::make_shared<AccessorScript>();
  // Setting either flag to false makes its factory return null, which stands for an accessor that
  // cannot be created.
  bool makeCommon_ = true;
  bool makeHeader_ = true;
  // One entry per call of the common factory, in call order. Comparing the whole vector also
  // checks how often the factory was asked.
  std::vector<std::int16_t> askedModelIDs_;
  std::vector<bool> askedWithPPD_;
};

TEST_F(Capabilities, ConstructionNeedsBothAccessorsAndAPaperRecord) {
  auto made = model();
  ASSERT_NE(made, nullptr);
  // The default fixture is model 462, and the single entry shows that one construction asks the
  // common factory once.
  EXPECT_EQ(askedModelIDs_, (std::vector<std::int16_t>{462}));
  // The addresses are compared, so the model must hand out the accessor's own record and not a
  // copy of it.
  EXPECT_EQ(made->lpqkPAPERSIZE(), &script_->paper);
  EXPECT_EQ(script_->accessorsAlive, 1);
  made.reset();
  EXPECT_EQ(script_->accessorsAlive, 0);  // the model deletes its accessor

  // The three requirements are withdrawn one at a time, each restored before the next, so that a
  // null result has a single cause.
  makeHeader_ = false;
  EXPECT_EQ(model(), nullptr);
  makeHeader_ = true;
  makeCommon_ = false;
  EXPECT_EQ(model(), nullptr);
  makeCommon_ = true;
  // In this case the factory does return an accessor and the model gives up only afterwards. The
  // count of zero below shows that the accessor of the failed construction is released too.
  script_->givesPaperRecord = false;
  EXPECT_EQ(model(), nullptr);
  EXPECT_EQ(script_->accessorsAlive, 0);
}

TEST_F(Capabilities, APPDThatDoesNotOpenReachesTheFactoriesAsNull) {
  const auto path = ppd();
  // The printer information comes from a readable PPD while the path handed to the model names a
  // file that does not exist. This separates a failure to open the PPD from a failure to get
  // printer information.
  auto host = platform::PrintDialogHost::openPPDFile(path);
  ASSERT_TRUE(host.ok());
  auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
  auto made = ZEPPrintCapabilities2::initWithZEPPrintInfo(
      info, (root_.path() / "missing.ppd").c_str(), makers());
  ASSERT_NE(made, nullptr);
  // The factory is still called once, with a null PPD, and the model is built all the same. Code
  // that uses ppd() must therefore expect null even from a model that was constructed
  // successfully.
  EXPECT_EQ(askedWithPPD_, (std::vector<bool>{false}));
  EXPECT_EQ(made->ppd(), nullptr);
}

TEST_F(Capabilities, UpdatingTheAccessorTakesOwnershipOfTheNewPPD) {
  auto made = model();
  ASSERT_NE(made, nullptr);
  for (int round = 0; round < 3; ++round) {  // each old PPD is closed (the leak checker sees it)
    platform::ppd::File next = platform::ppd::open(ppd().c_str());
    // The raw pointer is taken before the move, because next no longer holds the PPD afterwards.
    ppd_file_t* raw = next.get();
    EXPECT_TRUE(made->updateCommonAccessor(std::move(next)));
    EXPECT_EQ(made->ppd(), raw);
    // The count stays at one over the three rounds, so each update releases the accessor it
    // replaces.
    EXPECT_EQ(script_->accessorsAlive, 1);
  }
  script_->givesPaperRecord = false;
  EXPECT_FALSE(made->updateCommonAccessor(platform::ppd::open(ppd().c_str())));
  makeCommon_ = false;
  EXPECT_FALSE(made->updateCommonAccessor(platform::ppd::open(ppd().c_str())));
  // The model itself still exists here. After the failed updates it has no accessor left, neither
  // the new one nor the one it had before, so a false result does not mean that the old state was
  // kept.
  EXPECT_EQ(script_->accessorsAlive, 0);
}

// The device-mode libraries' construction: the PPD stays its holder's.
// Releasing the model (or moving it to another PPD) closes nothing: the
// holder's PPD is still read afterwards, and the sanitizers would report a
// close of it (a double free at the holder's own close) or a leak.
TEST_F(Capabilities, AModelOverAPPDHeldElsewhereLeavesItOpen) {
  const auto path = ppd();
  platform::ppd::File held = platform::ppd::open(path.c_str());
  ASSERT_NE(held, nullptr);
  auto host = platform::PrintDialogHost::openPPDFile(path);
  ASSERT_TRUE(host.ok());
  auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
  // The model gets a bare pointer while held keeps ownership, so held has to outlive the model's
  // use of it.
  auto made = ZEPPrintCapabilities2::initWithZEPPrintInfoAndOpenPPD(info, held.get(), makers());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ppd(), held.get());
  EXPECT_EQ(askedWithPPD_, (std::vector<bool>{true}));

  // From a PPD of its own to the held one and back: its own is closed once.
  EXPECT_TRUE(made->updateCommonAccessor(platform::ppd::open(path.c_str())));
  // The argument type decides who owns the PPD: the line above moves in a File, which the model
  // must close, and this one passes a plain pointer, which it must not. Going through both in turn
  // checks that the ownership is updated together with the pointer.
  EXPECT_TRUE(made->updateCommonAccessor(held.get()));
  EXPECT_EQ(made->ppd(), held.get());
  EXPECT_EQ(script_->accessorsAlive, 1);
  made.reset();
  EXPECT_EQ(script_->accessorsAlive, 0);
  // Looking up an option reads the PPD's own memory after the model is gone, which the sanitizers
  // would report if the model had closed it.
  EXPECT_NE(platform::ppd::findOption(held.get(), "KLVQMediaType"), nullptr)
      << "the held PPD is still open and usable";

  script_->givesPaperRecord = false;
  EXPECT_EQ(ZEPPrintCapabilities2::initWithZEPPrintInfoAndOpenPPD(info, held.get(), makers()),
            nullptr);
  EXPECT_EQ(ZEPPrintCapabilities2::initWithZEPPrintInfoAndOpenPPD(nullptr, held.get(), makers()),
            nullptr);
}

TEST_F(Capabilities, PPDDefaultsAndChoicesWithTheirFallbacks) {
  PPDVariant variant;
  variant.append =
      "*OpenUI *Duplex/Two-Sided: PickOne\n*DefaultDuplex: None\n*Duplex None/Off: \"\"\n"
      "*Duplex DuplexNoTumble/Long Edge: \"\"\n*CloseUI: *Duplex\n";
  // The scripted lists are keyed by item number: 5 answers for KLVQMediaSupply and 38 for
  // KLVQDuplexPrinting.
  script_->values[5] = {7, 28};
  script_->values[38] = {1, 2};
  script_->defaults[38] = 2;
  auto made = model(variant);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->defValueForKey("PageSize"), Number(std::int16_t{13}));  // na-letter
  EXPECT_EQ(made->defValuesForKey("PageSize"), shorts({3, 13}));  // "Custom" has no paper record
  EXPECT_TRUE(made->defValueForKey("Duplex").isNull());           // even with a Duplex option
  EXPECT_EQ(made->defValuesForKey("Duplex"), std::nullopt);
  // The system option is answered as the PPD's choice name, a string, whereas the queries by key
  // give numbers and treat Duplex as having none.
  EXPECT_EQ(made->defValueForSystemDuplex(), "None");
  EXPECT_EQ(made->defValueForKey("KLVQMediaSupply"), Number(std::int16_t{7}));
  EXPECT_EQ(made->defValuesForKey("KLVQMediaSupply"), shorts({7, 28}));  // the accessor's
  // This default is the 2 scripted for item 38, and the list below is the scripted {1, 2}.
  EXPECT_EQ(made->defValueForKey("KLVQDuplexPrinting"), Number(std::int16_t{2}));
  EXPECT_EQ(made->defValuesForKey("KLVQDuplexPrinting"), shorts({1, 2}));
  EXPECT_EQ(made->defValueForKey("KLVQDuplexPrintArea"), Number(std::int16_t{1}));
  EXPECT_EQ(made->defValuesForKey("KLVQAutoDuplexCheckBox"), shorts({0, 1}));
  // An unknown key gives a null Number as its default but nullopt as its list, so callers have to
  // test the two results differently.
  EXPECT_TRUE(made->defValueForKey("KLVQNoSuchKey").isNull());
  EXPECT_EQ(made->defValuesForKey("KLVQNoSuchKey"), std::nullopt);
}

TEST_F(Capabilities, PaperListWithOnlyBorderlessOrOversizeNamesIsNone) {
  PPDVariant variant;
  // A keyword set to nullopt is dropped from the fixture. The page size and the tables that go
  // with it all go, so that the option appended below is the only source of papers.
  variant.lines["DefaultPageSize"] = std::nullopt;
  variant.lines["PageSize"] = std::nullopt;
  variant.lines["PageRegion"] = std::nullopt;
  variant.lines["DefaultPageRegion"] = std::nullopt;
  variant.lines["ImageableArea"] = std::nullopt;
  variant.lines["DefaultImageableArea"] = std::nullopt;
  variant.lines["PaperDimension"] = std::nullopt;
  variant.lines["DefaultPaperDimension"] = std::nullopt;
  variant.lines["CustomPageSize"] = std::nullopt;
  variant.lines["ParamCustomPageSize"] = std::nullopt;
  // Each of the four names carries a marker (.FullBleed, DMSIZE_MINUS_, .Sheet or _OVERSIZE) that
  // keeps it out of the ordinary paper list. With none left the answer is nullopt, not an empty
  // list.
  variant.append =
      "*OpenUI *PageSize/Paper: PickOne\n*DefaultPageSize: DMSIZE_MINUS_A4\n"
      "*PageSize iso-a4.FullBleed/A4 Borderless: \"\"\n*PageSize DMSIZE_MINUS_A4/A4 Minus: \"\"\n"
      "*PageSize iso-a4.Sheet/A4 Sheet: \"\"\n*PageSize iso-a4_OVERSIZE/A4 Over: \"\"\n"
      "*CloseUI: *PageSize\n";
  auto made = model(variant);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->defValuesForKey("PageSize"), std::nullopt);
  // The default is looked up among the borderless papers.
  EXPECT_FALSE(made->defValueForKey("PageSize").isNull());
}

TEST_F(Capabilities, MediaIDsAreWidenedThroughThePPDsMapping) {
  script_->values[1] = {0, 1, 3, 9};
  script_->values[68] = {1};
  script_->values[10] = {3, 13};
  script_->defaults[67] = 3;
  script_->defaults[1] = 1;
  auto made = model({}, "kelvo-klv-t1000-pro.ppd");  // maps 1 -> 16, 3 -> 16819201
  ASSERT_NE(made, nullptr);
  // The accessor's 16-bit IDs 0, 1, 3, 9 become 0, 16, 16819201, 9: the two mapped IDs are
  // widened, the others keep their value, and the order stays the accessor's.
  EXPECT_EQ(made->getAvailableValues(1),
            (std::vector<Number>{Number(0u), Number(16u), Number(16819201u), Number(9u)}));
  EXPECT_EQ(made->mediaTypesAvailableForBlackAdjustment(), (std::vector<Number>{Number(16u)}));
  // Item 10 holds paper sizes, not media. Its 3 must stay 3 although the mapping has an entry for
  // a media ID 3, so widening depends on the item asked for.
  EXPECT_EQ(made->getAvailableValues(10), shorts({3, 13}));
  EXPECT_EQ(made->defMediaTypeAvailableForBorderless(), Number(16819201u));
  EXPECT_EQ(made->getDefaultValue(1), Number(16u));
  EXPECT_EQ(made->getAvailableValues(99), std::nullopt);  // the accessor fails
  EXPECT_TRUE(made->getDefaultValue(99).isNull());

  EXPECT_EQ(made->convertMediaIDFrom32bitTo16bit(16819201u), 3);
  // Without a mapping entry only the low 16 bits remain, so 0x00120034 gives 0x0034.
  EXPECT_EQ(made->convertMediaIDFrom32bitTo16bit(0x00120034u), 0x34);  // unmapped: cut
  EXPECT_EQ(made->current16bitMediaType(), 0);                         // unset: the PPD default, 0
  auto settings = std::make_shared<ZEPPrintSettings2>();
  settings->setMediaType(16u);
  made->setPrintSettings(settings);
  // The reverse direction: the setting 16 is looked up in the mapping and gives the accessor's ID
  // 1.
  EXPECT_EQ(made->current16bitMediaType(), 1);
}

TEST_F(Capabilities, MediaTypeIsZeroWithoutAMediaTypeOption) {
  PPDVariant variant;
  // All the lines of the option go, from its opening to its close, so that the PPD stays well
  // formed without it.
  variant.lines["OpenUI *KLVQMediaType/Media"] = std::nullopt;
  variant.lines["DefaultKLVQMediaType"] = std::nullopt;
  variant.lines["KLVQMediaType"] = std::nullopt;
  variant.lines["CloseUI: *KLVQMediaType"] = std::nullopt;
  auto made = model(variant);
  ASSERT_NE(made, nullptr);
  // Confirms first that the option is really gone; otherwise the zero below could be the PPD's own
  // default.
  ASSERT_EQ(made->defValuesForKey("KLVQMediaType"), std::nullopt);
  EXPECT_EQ(made->current16bitMediaType(), 0);
}

TEST_F(Capabilities, SupportQueriesFromTheAccessorsLists) {
  // A row gives the accessor's lists by item number and a pointer to the query under test, so one
  // loop can cover queries that share a signature.
  struct Case {
    const char* what;
    std::map<std::int16_t, std::vector<std::int16_t>> values;
    bool (ZEPPrintCapabilities2::*query)() const;
    bool expected;
  };
  // The value 30 acts as none: at the head of list 111, or last in list 73, it makes the answer
  // false. Position matters as well, since {30, 7} is false although a usable code follows, and
  // {3, 0} fails the pattern query on its last element.
  const Case cases[] = {
      {"roll: first of 111 not none",
       {{111, {7}}},
       &ZEPPrintCapabilities2::isOutputTypeRollSupported,
       true},
      {"roll: [30, 7] reads the first only",
       {{111, {30, 7}}},
       &ZEPPrintCapabilities2::isOutputTypeRollSupported,
       false},
      {"roll: no list", {}, &ZEPPrintCapabilities2::isOutputTypeRollSupported, false},
      {"cut sheet", {{110, {70}}}, &ZEPPrintCapabilities2::isOutputTypeCutSupported, true},
      {"auto duplex", {{38, {1, 2}}}, &ZEPPrintCapabilities2::isAutoDuplexSupported, true},
      {"no auto duplex", {{38, {1}}}, &ZEPPrintCapabilities2::isAutoDuplexSupported, false},
      {"disc tray", {{5, {7, 26}}}, &ZEPPrintCapabilities2::isCDRPrintSupported, true},
      {"series needs 74 and 7",
       {{5, {74, 7}}},
       &ZEPPrintCapabilities2::isProductTypeNimbraSeries,
       true},
      {"series without 7", {{5, {74}}}, &ZEPPrintCapabilities2::isProductTypeNimbraSeries, false},
      {"custom roll width",
       {{107, {3, 256}}},
       &ZEPPrintCapabilities2::isCustomRollPaperWidthSupported,
       true},
      {"post card address",
       {{73, {5}}},
       &ZEPPrintCapabilities2::isAppPostCardAddressMediaSupported,
       true},
      {"post card address none",
       {{73, {5, 30}}},
       &ZEPPrintCapabilities2::isAppPostCardAddressMediaSupported,
       false},
      {"pattern print: last of 70",
       {{70, {3, 0}}},
       &ZEPPrintCapabilities2::isPatternPrintSupported,
       false},
      {"special ink type", {{78, {0, 4}}}, &ZEPPrintCapabilities2::isSpecialInkTypeSupported, true},
      {"loyal customer, SNMP type 0",
       {{76, {1}}},
       &ZEPPrintCapabilities2::isLoyalCustomerSupported,
       true},
  };
  for (const auto& c : cases) {
    // The whole map is replaced, so no list from an earlier row can influence the next one.
    script_->values = c.values;
    auto made = model();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(((*made).*c.query)(), c.expected) << c.what;
  }
}

TEST_F(Capabilities, CurrentSupplyQueriesReadTheSettings) {
  // Item 111 lists the roll supplies and item 110 the cut-sheet ones. Supply 73 from the settings
  // is only in the first, so the two queries give opposite answers.
  script_->values[111] = {72, 73};
  script_->values[110] = {70};
  auto made = model();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->isCurrentMediaSupplyRollSupported());  // no settings: supply 0
  auto settings = std::make_shared<ZEPPrintSettings2>();
  settings->setMediaSupply(73);
  made->setPrintSettings(settings);
  EXPECT_TRUE(made->isCurrentMediaSupplyRollSupported());
  EXPECT_FALSE(made->isCurrentMediaSupplyCutPaperSupported());
  // An explicit argument replaces the supply in the settings: 70 is in list 110 although the
  // current supply is still 73.
  EXPECT_TRUE(made->isCurrentMediaSupplyCutPaperSupported(70));
  // A null argument is not the same as no argument. It gives false and does not fall back to the
  // current supply 73, which would give true.
  EXPECT_FALSE(made->isCurrentMediaSupplyRollSupported(Number()));
}

TEST_F(Capabilities, SupportQueriesFromThePPD) {
  // The options differ in their number of choices on purpose: KLVQPrintPreview has a single one,
  // while KLVQMarginType, KLVQMediaSense and KLVQHeadHeight have two each.
  const std::string options =
      "*OpenUI *KLVQMarginType/Margin: PickOne\n*DefaultKLVQMarginType: 0\n"
      "*KLVQMarginType 0/Standard: \"\"\n*KLVQMarginType 1/Borderless: \"\"\n*CloseUI: "
      "*KLVQMarginType\n"
      "*OpenUI *KLVQMediaSense/Sense: PickOne\n*DefaultKLVQMediaSense: 1\n"
      "*KLVQMediaSense 1/On: \"\"\n*KLVQMediaSense 2/Auto: \"\"\n*CloseUI: *KLVQMediaSense\n"
      "*OpenUI *KLVQPrintPreview/Preview: PickOne\n*DefaultKLVQPrintPreview: 1\n"
      "*KLVQPrintPreview 1/Off: \"\"\n*CloseUI: *KLVQPrintPreview\n"
      "*OpenUI *KLVQHeadHeight/Head: PickOne\n*DefaultKLVQHeadHeight: 0\n"
      "*KLVQHeadHeight 0/Auto: \"\"\n*KLVQHeadHeight 1/High: \"\"\n*CloseUI: *KLVQHeadHeight\n"
      "*OpenUI *KLVQColorAdjustMode/Adjust: PickOne\n*DefaultKLVQColorAdjustMode: 2\n"
      "*KLVQColorAdjustMode 2/Two: \"\"\n*CloseUI: *KLVQColorAdjustMode\n"
      "*OpenUI *KLVQPreviewSampleType/Sample: PickOne\n*DefaultKLVQPreviewSampleType: 1\n"
      "*KLVQPreviewSampleType 1/One: \"\"\n*CloseUI: *KLVQPreviewSampleType\n";
  PPDVariant variant;
  variant.append = options;
  auto made = model(variant);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isBorderlessSupported());
  EXPECT_TRUE(made->isMediaSenseSupported());
  EXPECT_FALSE(made->isPrintPreviewSupported());  // one choice is no choice
  EXPECT_TRUE(made->isPaperDetailsSupported());
  EXPECT_TRUE(made->isContrastSupported());
  EXPECT_FALSE(made->isBalanceKSupported());
  EXPECT_FALSE(made->isHalfToneSupported());
  EXPECT_EQ(made->changeSettingType(), Number(1));
  EXPECT_EQ(made->pdeDuplexPrintingUIType(), Number(1));  // no KLVQDuplexPrinting: system duplex
  EXPECT_EQ(made->pdePrintQualityUIType(), Number(1));  // 462's PPD has KLVQPrintMode2
  EXPECT_EQ(made->pdeMonochromeUIType(), Number(0));
  EXPECT_TRUE(made->isPageProcessingSupported());  // model 462
  EXPECT_TRUE(made->isMatchingMethodAtQMPanelSupported());

  // This sense option also has two choices, 1 and 10, yet the answer is false where {1, 2} gave
  // true. The number of choices alone does not decide it.
  PPDVariant sense10;
  sense10.append =
      "*OpenUI *KLVQMediaSense/Sense: PickOne\n*DefaultKLVQMediaSense: 1\n"
      "*KLVQMediaSense 1/On: \"\"\n*KLVQMediaSense 10/None: \"\"\n*CloseUI: *KLVQMediaSense\n";
  auto other = model(sense10);
  EXPECT_FALSE(other->isMediaSenseSupported());
  EXPECT_FALSE(other->isBorderlessSupported());
  EXPECT_EQ(other->changeSettingType(), Number(0));
}

TEST_F(Capabilities, SupplyFromThePrintersInputBin) {
  // The pairs run from supply to input bin and the query goes the other way: bin 5 gives supply
  // 28, and bin 9, which no pair names, gives null.
  script_->supplyInputBins = {{7, 3}, {28, 5}};
  auto made = model();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->mediaSupplyFromTolmInputBin(5), Number(std::int16_t{28}));
  EXPECT_TRUE(made->mediaSupplyFromTolmInputBin(9).isNull());
  EXPECT_EQ(made->availableCassetteType(), Number(std::int16_t{28}));  // 7 is no cassette
}

TEST(CommonDeviceInfo, ListedModelsAndTheirFallbackFlag) {
  struct Case {
    std::int16_t model;
    int status;
    std::int16_t flag;
  };
  // Unlisted models are expected to return -1201; the flag in those rows is not compared.
  const Case cases[] = {{217, 0, 1}, {252, 0, 1},     {73, 0, 0},     {352, 0, 0},
                        {363, 0, 0}, {219, -1201, 0}, {72, -1201, 0}, {611, -1201, 0}};
  for (const auto& c : cases) {
    // Both fields start at -5, a value that no row expects, so that a write on the failure path
    // would show.
    CDICommonDeviceInfo info{-5, -5};
    EXPECT_EQ(CDIGetCommonDeviceInfoWithModelID(c.model, &info), c.status) << c.model;
    if (c.status == 0) {
      EXPECT_EQ(info.modelID, c.model);
      EXPECT_EQ(info.autoDuplexFallback, c.flag) << c.model;
    } else {
      EXPECT_EQ(info.modelID, -5);  // untouched
    }
    // The null pointer is reported before the model is looked up: unlisted models such as 219 give
    // -1200 here too, not -1201.
    EXPECT_EQ(CDIGetCommonDeviceInfoWithModelID(c.model, nullptr), -1200);
  }
}

}  // namespace
