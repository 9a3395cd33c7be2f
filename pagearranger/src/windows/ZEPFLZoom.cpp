// The layout window's zoom boxes and zoom dialog (ZEPFLZoom.h).
#include "pagearranger/windows/ZEPFLZoom.h"

#include "pagearranger/windows/window_texts.h"

namespace pagearranger::windows {

// Supplies the zoom percentages offered in the combo box, building the list on first use and
// sharing it afterwards, and connects the zoom dialog to pagekit's nib.
const std::vector<std::string>& zoomPresets() {
  static const std::vector<std::string> presets =
      pagekit::ZEPPVZoom::zoomItemsWithResolution({}, false);
  return presets;
}

void fillZoomPresets(ZoomComboBox& box) {
  // Clearing first lets a repeated call refill the box without duplicates.
  box.removeAllItems();
  const std::string format = windowText("SCALING_FORMAT_STR");
  for (const std::string& preset : zoomPresets())
    box.addItem(pagekit::applyFormat(format, preset));
}

void registerLayoutZoomNib(const std::string& table) { pagekit::registerZoomNib(table); }

ZEPFLZoom::ZEPFLZoom() : panel_() {}

}  // namespace pagearranger::windows
