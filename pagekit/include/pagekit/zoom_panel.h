// ZEPPVZoom: the small modal panel that takes a zoom ratio, and the zoom
// presets and upper limit of a job, which depend on fluorescent spot
// colours and the job's resolution:
//
//   job                                          presets (percent)            limit
//   no fluorescent spot colours                  10 25 50 75 100 150 200 400   400
//   spot colours, resolution "600x600dpi"        ... and 800                   833
//   spot colours, any other resolution           10 ... 400                    416
//
// (833 and 416 are 600/72 and 300/72 as percentages, truncated; resolutions
// compare without regard to case.) The lower limit is always 10.
//
// The panel comes from the nib "Zoom" of the application's nib table
// (registerZoomNib), and runs modally through the application's presenter.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pagekit/number_combo_box.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace pagekit {

class ZEPPVZoom : public platform::ui::Responder {
 public:
  // Loads the nib; on success no ratio is confirmed yet (scale 0).
  ZEPPVZoom();
  ZEPPVZoom(std::string resolution, bool isFluorescenceSpotColor);
  std::string className() const override { return "ZEPPVZoom"; }
  // Whether the nib loaded.
  bool isLoaded() const { return panel != nullptr; }

  // Runs the panel modally showing the current ratio (unclamped); true when
  // the user confirmed a ratio (scale()).
  bool show(float currentRatio);
  float scale() const { return scale_; }
  // The buttons' actions.
  void ok(platform::ui::Object* sender);
  void cancel(platform::ui::Object* sender);

  static std::vector<std::string> zoomItemsWithResolution(std::string_view resolution,
                                                          bool isFluorescenceSpotColor);
  static float zoomMaxRatioWithResolution(std::string_view resolution,
                                          bool isFluorescenceSpotColor);
  static constexpr float kMinimumRatio = 10;

  // Titles, presets, range text and right-to-left alignment.
  void awakeFromNib() override;

  // Outlets (the nib's).
  std::shared_ptr<platform::ui::Window> panel;
  ZEPPVNumberComboBox* zoomComboBox = nullptr;
  platform::ui::TextField* scalingLabel_ = nullptr;
  platform::ui::TextField* scalingRange_ = nullptr;
  platform::ui::Button* cancel_ = nullptr;
  platform::ui::Button* ok_ = nullptr;

 private:
  void load();
  float maximumRatio() const;

  bool redrawFlg_ = false;
  float scale_ = 0;
  bool isFluorescenceSpotColor_ = false;
  std::string resolution_;
};

// Registers the nib "Zoom" in the table (the application's bundle
// identifier); once per table.
void registerZoomNib(const std::string& table);

}  // namespace pagekit
