// The extension's panels over the sample models' PPDs (or variants of them),
// opened as process-local printers with the source tree's installed data.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogpane/panel_factory.h"
#include "dialogpane/quality_media_pde.h"
#include "platform/core/paths.h"
#include "platform/core/system.h"
#include "platform/printing/dialog_host.h"
#include "platform/ui/application.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace dialogpanetest {

// The build passes both paths in as macros, so a target that includes this header has to define
// them.
inline const std::filesystem::path kFixtures = DIALOGPANE_FIXTURE_PPD_DIR;
inline const std::filesystem::path kInstalledData = DIALOGPANE_INSTALL_DIR;

// The members are built from top to bottom and destroyed in reverse: the temporary root and the
// install directory variable exist before the plug-in is made, and the panel goes before the
// plug-in, the host and the directory its PPD was written to.
class Panel : public ::testing::Test {
 protected:
  // The application object is shared by the whole process, so it is reset before a test as well as
  // after it; what ran earlier leaves no state behind.
  void SetUp() override { platform::ui::Application::shared().reset(); }
  void TearDown() override {
    platform::ui::Application::shared().reset();
    platform::resetOSVersion();
  }

  // The extension's panels for a PPD (a fixture, or a variant of one written
  // under `name`, the fixture's name unless given).
  std::vector<std::shared_ptr<platform::PDEPanel>> open(const std::string& fixture,
                                                        const suitetest::PPDVariant& variant = {},
                                                        const std::string& name = {}) {
    // The name changes just the file name the PPD is written under; its content still comes from
    // the fixture and the variant.
    const auto ppd =
        suitetest::writePPDVariant(root_.path(), name.empty() ? fixture : name, fixture, variant);
    auto host = platform::PrintDialogHost::openLocalPPDFile(ppd);
    EXPECT_TRUE(host.ok()) << host.message();
    // The fixture keeps the host for the rest of the test; a second open() replaces it.
    host_ = std::move(host).value();
    auto panels = plugIn_.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, host_);
    // A plug-in that answers no list gives an empty one here, so callers handle a single case.
    return panels.value_or(std::vector<std::shared_ptr<platform::PDEPanel>>{});
  }
  // The quality/media panel with its view loaded, shown once.
  QualityMediaPDE2& qualityMedia(const std::string& fixture,
                                 const suitetest::PPDVariant& variant = {},
                                 const std::string& name = {}) {
    auto panels = open(fixture, variant, name);
    EXPECT_FALSE(panels.empty());
    // Just the front panel is tried, so a quality/media panel further down the list counts as
    // missing.
    panel_ = panels.empty() ? nullptr : std::dynamic_pointer_cast<QualityMediaPDE2>(panels.front());
    EXPECT_NE(panel_, nullptr);
    // An EXPECT failure lets the function run on, and a reference cannot be returned from a null
    // pointer, so the test ends here by exception.
    if (panel_ == nullptr) throw std::runtime_error("no quality/media panel for " + fixture);
    EXPECT_NE(panel_->panelView(), nullptr);
    panel_->willShow();
    // The reference holds as long as panel_ does: until the next call of qualityMedia() or the end
    // of the test.
    return *panel_;
  }
  static std::string verticalFormat(const platform::ui::View& view) {
    // Searching backwards from position 0 can match at the very start alone: "V:|-8-[a]" is taken,
    // "H:|-8-[a]" is not. The first match wins, and a view without one gives an empty string.
    for (const auto& c : view.constraints())
      if (c.source.rfind("V:|", 0) == 0) return c.source;
    return {};
  }

  suitetest::TempRoot root_;
  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        kInstalledData.string()};
  std::shared_ptr<platform::PrintDialogHost> host_;
  PDEPlugIn2 plugIn_;
  std::shared_ptr<QualityMediaPDE2> panel_;
};

}  // namespace dialogpanetest
