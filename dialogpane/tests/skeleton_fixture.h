// The panels of the skeleton over the sample models' generated queue PPDs
// (the reviewed output of the queue setup tool): 352 is a cut-sheet model
// with borderless sizes, 611 and 650 are roll models with fluorescent spot
// colours.
#pragma once

#include <fstream>
#include <sstream>

#include "dialogpane/panel_skeleton.h"
#include "suitetest/panel_fixture.h"
#include "platform/core/notification_center.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/page_format.h"
#include "platform/printing/print_settings_values.h"
#include "platform/ui/control.h"

namespace dialogpanetest {

// A setting's number as the panels store it (signed 16-bit).
inline platform::Value number(int value) {
  return platform::Value(static_cast<std::int16_t>(value));
}

inline const std::filesystem::path kGeneratedPPDs = DIALOGPANE_GENERATED_PPD_DIR;

// A layout direction with where it puts the buttons' images and how it
// aligns the labels before the controls.
struct MirroredLayout {
  platform::ui::LayoutDirection direction = platform::ui::LayoutDirection::LeftToRight;
  platform::ui::CellImagePosition image = platform::ui::CellImagePosition::ImageLeft;
  platform::ui::TextAlignment labels = platform::ui::TextAlignment::Right;
};
inline constexpr MirroredLayout kBothLayoutDirections[] = {
    {platform::ui::LayoutDirection::LeftToRight, platform::ui::CellImagePosition::ImageLeft,
     platform::ui::TextAlignment::Right},
    {platform::ui::LayoutDirection::RightToLeft, platform::ui::CellImagePosition::ImageRight,
     platform::ui::TextAlignment::Left},
};

class SkeletonPanel : public Panel {
 protected:
  // The panels of the model's queue PPD, changed by variant.
  std::vector<std::shared_ptr<platform::PDEPanel>> openModel(
      const std::string& modelID, const suitetest::PPDVariant& variant = {}) {
    std::ifstream in(kGeneratedPPDs / (modelID + "-queue.ppd"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto ppd = root_.path() / ("KLVQ" + modelID + ".ppd");
    std::ofstream(ppd, std::ios::binary) << suitetest::applyPPDVariant(text.str(), variant);
    auto host = platform::PrintDialogHost::openLocalPPDFile(ppd);
    EXPECT_TRUE(host.ok()) << host.message();
    host_ = std::move(host).value();
    return plugIn_.PDEPanelsForType(platform::kPrintDialogTypeIdentifier, host_)
        .value_or(std::vector<std::shared_ptr<platform::PDEPanel>>{});
  }
  // The panel of class P among the model's panels (null when not made).
  template <class P>
  std::shared_ptr<P> panelOf(const std::string& modelID,
                             const suitetest::PPDVariant& variant = {}) {
    for (const auto& panel : openModel(modelID, variant))
      if (auto found = std::dynamic_pointer_cast<P>(panel)) return found;
    return nullptr;
  }
  static std::vector<std::string> classNames(
      const std::vector<std::shared_ptr<platform::PDEPanel>>& panels) {
    std::vector<std::string> names;
    for (const auto& panel : panels)
      if (auto* object = dynamic_cast<platform::ui::Object*>(panel.get()))
        names.push_back(object->className());
    return names;
  }
  // The paper of the page format, as the print dialog sets it.
  void usePaper(const char* ppdName) {
    platform::PMPaper paper;
    ASSERT_EQ(platform::PMPaperCreateWithPPDPaperName(host_->ppdFile(), ppdName, &paper),
              platform::kPMNoError);
    host_->setPageFormat(platform::PMCreatePageFormatWithPMPaper(paper));
  }
  // The destination sheet of scaling to fit (mapping type 2, not suggested),
  // as the print dialog sets it before it posts the destination-paper
  // change: the paper the skeleton's margin-type sync looks at.
  void useDestinationPaper(const char* ppdName) {
    setPrintSetting(platform::kPMPageToPaperMappingTypeKey, platform::Value(std::int32_t{2}));
    setPrintSetting(platform::kPMPaperInfoIsSuggestedKey, platform::Value(false));
    setPrintSetting(platform::kPMPageToPaperMappingMediaNameKey, platform::Value(ppdName));
  }
  void setPrintSetting(const char* key, const platform::Value& value) {
    ASSERT_EQ(platform::PMPrintSettingsSetValue(*host_->printSettings(), key, value),
              platform::kPMNoError);
  }
  std::optional<platform::Value> jobValue(const std::string& key) const {
    auto value = host_->printSettings()->getValue(key);
    return value.ok() ? *value : std::nullopt;
  }
  static void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }
  // The panel with its view loaded and shown.
  template <class P>
  void show(P& panel) {
    ASSERT_NE(panel.panelView(), nullptr);
    panel.willShow();
  }
  static std::vector<std::string> orderOf(const platform::Dictionary& summary) {
    std::vector<std::string> names;
    if (const auto* order = summary.get("Summary Display Order").asArray())
      for (const auto& name : *order)
        names.push_back(name.asString() != nullptr ? *name.asString() : std::string());
    return names;
  }
};

}  // namespace dialogpanetest
