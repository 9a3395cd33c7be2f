// ZEPFLZoom: the layout window's zoom dialog, a small modal panel that takes
// a zoom percentage between 10 and 400 (its presets 10, 25, 50, 75, 100,
// 150, 200 and 400). It is the page kit's zoom panel (ZEPPVZoom
// for a job without fluorescent spot colours, its nib "Zoom" registered in
// the application's nib table) titled from this application's strings, and
// runs modally through the application's presenter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pagekit/number_combo_box.h"
#include "pagekit/zoom_panel.h"

namespace pagearranger::windows {

// The zoom boxes' number combo box.
using ZoomComboBox = pagekit::ZEPPVNumberComboBox;

inline constexpr float kMinimumZoom = 10;
inline constexpr float kMaximumZoom = 400;

// The presets of every zoom box, each shown through the text of
// "SCALING_FORMAT_STR".
const std::vector<std::string>& zoomPresets();
void fillZoomPresets(ZoomComboBox& box);

class ZEPFLZoom {
 public:
  // Loads the panel; no percentage confirmed yet (scale 0).
  ZEPFLZoom();
  bool isLoaded() const { return panel_.isLoaded(); }
  // Runs the panel showing the current percentage; true when the user
  // confirmed one (OK: the typed text without its first "%" as a number).
  bool show(float current) { return panel_.show(current); }
  float scale() const { return panel_.scale(); }

 private:
  pagekit::ZEPPVZoom panel_;
};

// Registers the zoom panel's nib in the table; once per table.
void registerLayoutZoomNib(const std::string& table);

}  // namespace pagearranger::windows
