// The ICC profile download panel, headless: the download address, the PDR
// value from the queue's PPD, the information sheet (its text filled,
// never read as a printf format) and the skip choice per application
// version.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "caretaker/GuidanceSheetController.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "printer_settings/ICCProfileDLViewController.h"
#include "printer_settings/register_views.h"
#include "printercore/settings.h"
#include "settings_test_support.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {
namespace icc_profile_view {

using caretaker::settings::ICCProfileDLViewController;
using caretaker::settings::iccProfileDownloadURL;
using printersettingstest::printerOfModel;
using printersettingstest::writePPD;

// Reads the file to its end through the stream buffer, so white space and line ends are kept,
// which the strings file needs when an entry is appended to it. A file that can't be opened gives
// an empty string.
std::string installedResource(const std::string& name) {
  std::ifstream in(std::string(CARETAKER_BUNDLE_DIR) + "/Contents/Resources/" + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Calls the address function directly, without a panel or a PPD. The caller gives only the host;
// the scheme, path and query are built inside.
TEST(ICCProfileAddress, QueryValues) {
  struct Case {
    std::int32_t pdr;
    const char* model;
    const char* query;
  };
  // The PDR value is written as upper-case hex without padding: 255 gives FF and 1 gives 1. The
  // 32-bit -1 is widened with its sign to 64 bits first, hence sixteen Fs. Each space in the model
  // name becomes one plus, so two spaces give two.
  const Case cases[] = {
      {255, "KLV-S1000 Pro", "FNC=ICCP&OSV=M10.15.0&RES=FF&KLM_SEP=0&mdl=KLV-S1000+Pro"},
      {-1, "KLV-S1000", "FNC=ICCP&OSV=M10.15.0&RES=FFFFFFFFFFFFFFFF&KLM_SEP=0&mdl=KLV-S1000"},
      {1, "KLV  T1000 Pro", "FNC=ICCP&OSV=M10.15.0&RES=1&KLM_SEP=0&mdl=KLV++T1000+Pro"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(iccProfileDownloadURL("redirect.example", {10, 15, 0}, c.pdr, c.model),
              std::string("https://redirect.example/go.cgi?") + c.query)
        << c.pdr;
}

class ICCProfileView : public ::testing::Test {
 protected:
  void SetUp() override {
    caretakertest::useInstalledBundle();
    platform::ui::Application::shared().reset();
    platform::ui::Application::shared().setHeadless(true);
    caretaker::registerPrinterSettingViews();
  }
  void TearDown() override { platform::ui::Application::shared().reset(); }

  // Builds the panel through the creator as the application would, then attaches the window. A
  // failed cast skips the window and returns null, which the tests assert on.
  std::shared_ptr<ICCProfileDLViewController> panelOf(
      std::shared_ptr<caretaker::VQPrinterInformation> printer) {
    auto view = std::dynamic_pointer_cast<ICCProfileDLViewController>(
        caretaker::VQUtilityViewCreator::viewControllerWithPanel(
            "ICCProfileDL",
            caretaker::VQUtilityViewCreator::viewInformationWithPanel("ICCProfileDL", ""), printer,
            nullptr,
            caretaker::VQUtilityViewCreator::localizeInformationWithPanel("ICCProfileDL", 611),
            mainView_.get()));
    if (view) view->setZep_window(window_.get());
    return view;
  }
  // Writes the given lines into a PPD under root_ and points the record at it, so a test chooses
  // the stored PDR value by the text it passes. Empty text means that the keyword is absent.
  std::shared_ptr<caretaker::VQPrinterInformation> printer(const std::string& ppdLines) {
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelNumber = 611;
    record.zep_modelName = "KLV-S1000 Pro";
    record.zep_queName = "q611";
    record.zep_printerURI = "usb://Kelvo/S1000?serial=1";
    record.zep_ppdFilePath = writePPD(root_.path(), ppdLines).string();
    return std::make_shared<caretaker::VQPrinterInformation>(record);
  }
  // Returned by reference, so each call sees the current list. Addresses add up within one test,
  // which is why the sheet test counts 1, 2 and 3.
  const std::vector<std::string>& opened() {
    return platform::ui::Application::shared().openedURLs();
  }

  std::shared_ptr<platform::ui::View> mainView_ =
      platform::ui::View::make(platform::ui::makeRect(0, 0, 520, 300));
  // The panel gets the window as a raw pointer, so the fixture has to keep it alive.
  std::shared_ptr<platform::ui::Window> window_ =
      std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
  suitetest::TempRoot root_{"icc-view"};
};

TEST_F(ICCProfileView, ThePDRValueOfThePPD) {
  struct Case {
    const char* lines;
    std::optional<std::string> res;
  };
  // A missing keyword and a stored 0 differ: the first falls back to 1 and still gives an address,
  // the second gives no address at all.
  const Case cases[] = {{"*KLVQDEVPDRInfo: 255\n", "FF"},
                        {"", "1"},  // none stored: 1
                        {"*KLVQDEVPDRInfo: 0\n", std::nullopt}};
  for (const Case& c : cases) {
    auto view = panelOf(printer(c.lines));
    ASSERT_NE(view, nullptr);
    const auto url = view->iccProfileDLSiteURL();
    if (!c.res) {
      EXPECT_EQ(url, std::nullopt) << c.lines;
      continue;
    }
    ASSERT_TRUE(url) << c.lines;
    // The ampersands on both sides make the match exact: a search for "&RES=1&" does not accept
    // "&RES=1F&".
    EXPECT_NE(url->find("&RES=" + *c.res + "&"), std::string::npos) << *url;
    EXPECT_NE(url->find("&mdl=KLV-S1000+Pro"), std::string::npos) << *url;
  }
}

TEST_F(ICCProfileView, TheSheetOnceThenThePageAtOnceUntilTheVersionChanges) {
  auto view = panelOf(printer("*KLVQDEVPDRInfo: 255\n"));
  ASSERT_NE(view, nullptr);
  // The row is looked up by identifier and comes back as a plain view, so the cast also checks
  // that it is a button.
  auto* row = dynamic_cast<platform::ui::Button*>(
      view->zep_functionView()->viewWithIdentifier("ICCProfileDL"));
  ASSERT_NE(row, nullptr);

  // Cancel opens nothing.
  row->performClick();
  ASSERT_NE(view->zep_guidanceSheet(), nullptr);
  EXPECT_EQ(view->zep_guidanceSheet()->zep_informativeString(),
            "Click Open Page to open the download page in your web browser. After Open Page, "
            "choose the profiles for your media.");
  view->zep_guidanceSheet()->closeSheetWithCancel();
  EXPECT_TRUE(opened().empty());

  // OK without the box: the page, nothing stored.
  row->performClick();
  view->zep_guidanceSheet()->closeSheetWithOK();
  ASSERT_EQ(opened().size(), 1u);
  // The page opens on OK either way; only the box decides whether the choice is kept, so the next
  // press must show the sheet again.
  EXPECT_FALSE(view->checkBoxShowOnceValueFromContainer());

  // OK with the box: stored for this version; the next press skips the sheet.
  row->performClick();
  auto sheet = view->zep_guidanceSheet();
  ASSERT_NE(sheet, nullptr);
  auto* box = dynamic_cast<platform::ui::Button*>(sheet->zep_controlsDictionary().at("CheckBox").get());
  ASSERT_NE(box, nullptr);
  // Ticked before OK, since the choice is stored when the sheet ends. Ticking alone stores nothing
  // that this test relies on.
  box->setState(1);
  sheet->closeSheetWithOK();
  EXPECT_EQ(opened().size(), 2u);
  EXPECT_TRUE(view->checkBoxShowOnceValueFromContainer());
  row->performClick();
  // The sheet member must be null here, so a press that goes straight to the page may not leave
  // the earlier, closed sheet in place.
  EXPECT_EQ(view->zep_guidanceSheet(), nullptr);
  EXPECT_EQ(opened().size(), 3u);

  // Stored for another version only: the sheet again.
  VQUtilsSetUtilityCurrentUserSettingsWithVersion(611, "1.0.0", "ICC", platform::Value("0"));
  // The choice kept under 1.0.0 has just been overwritten with 0, and 0.9.0 now holds a 1. The
  // sheet's return shows that the entry of the other version does not count.
  VQUtilsSetUtilityCurrentUserSettingsWithVersion(611, "0.9.0", "ICC", platform::Value("1"));
  row->performClick();
  EXPECT_NE(view->zep_guidanceSheet(), nullptr);
}

TEST_F(ICCProfileView, TheSheetTextIsFilledNeverFormatted) {
  // A translation with printf sequences besides its two object places.
  std::string strings = installedResource("English.lproj/Localizable.strings");
  strings += "\"ZEPICCGuideExtra\" = \"%d%s%n: click %@, then %2$@; 100%% sure\";\n";
  // The scratch bundle is given the model's list and both of the panel's own lists besides the
  // changed strings, because the panel is built from them.
  caretakertest::ScratchBundle bundle(
      {{"611ZEPPrinterInfo.plist", installedResource("611ZEPPrinterInfo.plist")},
       {"ZEPICCProfileDLInfo.plist", installedResource("ZEPICCProfileDLInfo.plist")},
       {"ZEPLocalizeICCProfileDLInfo.plist", installedResource("ZEPLocalizeICCProfileDLInfo.plist")},
       {"English.lproj/Localizable.strings", strings}});
  suitetest::ScopedEnvironment language("LANGUAGE", "en");
  auto view = panelOf(printer(""));
  ASSERT_NE(view, nullptr);
  view->zepShowIccProfileDLSheet();
  ASSERT_NE(view->zep_guidanceSheet(), nullptr);
  // Only the object places and the doubled percent sign are replaced: %@ takes the first button
  // title, %2$@ the second, and %% becomes %. The sequences %d, %s and %n have no argument behind
  // them and must come through as plain text.
  EXPECT_EQ(view->zep_guidanceSheet()->zep_informativeString(),
            "%d%s%n: click Open Page, then Open Page; 100% sure");
}

}  // namespace icc_profile_view
}  // namespace
