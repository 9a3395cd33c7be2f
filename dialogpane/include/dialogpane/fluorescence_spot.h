// FluorescenceSpot: which of eleven document colours are printed with
// fluorescent ink. One check box per colour (its job option
// KLVQFluorescentSpotColor<RRGGBB>, 2 on, 1 off) with a picture, a value
// label and a hex label, and buttons that switch all on or off. The panel is
// usable only while fluorescent spot colour printing itself is on (the
// quality/media panel's check box, KLVQFluorescenceSpotColor 2) and the
// print purpose shows spot colours. Everything else is the panel skeleton.
#pragma once

#include <array>
#include <cstdint>

#include "dialogpane/panel_skeleton.h"
#include "dialogpane/shared_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

class FluorescenceSpot : public dialogpane::PanelSkeleton {
 public:
  static constexpr dialogpane::PanelConstants kConstants{"FluorescenceSpot", "FluorescenceSpotKind",
                                                         431, "PDG_FLUORESCENCESPOT"};
  // One colour: its six hex digits (also its picture's name) and the
  // numbers of its two label texts.
  struct SpotColour {
    const char* hex;
    std::int16_t valueLabel;
    std::int16_t hexLabel;
  };
  // The colours in the order of the controls, the keys, the summary and the
  // all-on/all-off writes (texts 442 and 454 are not used).
  static constexpr std::array<SpotColour, 11> kColours{{{"FF00FF", 433, 445},
                                                        {"FF55FF", 434, 446},
                                                        {"FFAAFF", 435, 447},
                                                        {"FF00AA", 436, 448},
                                                        {"FF55AA", 437, 449},
                                                        {"FFAAAA", 438, 450},
                                                        {"FF0055", 439, 451},
                                                        {"FF5555", 440, 452},
                                                        {"FFAA55", 441, 453},
                                                        {"FF5500", 443, 455},
                                                        {"FFAA00", 444, 456}}};
  static std::string optionKey(const SpotColour& colour) {
    return std::string("KLVQFluorescentSpotColor") + colour.hex;
  }

  // The controls of one colour.
  struct ColourOutlets {
    platform::ui::Button* checkbox = nullptr;
    platform::ui::ImageView* icon = nullptr;
    ZEPTextField2* valueLabel = nullptr;
    ZEPTextField2* hexLabel = nullptr;
  };
  struct Outlets {
    platform::ui::View* FluorescenceSpotView = nullptr;
    std::array<ColourOutlets, 11> colours;
    platform::ui::Button* fSSelectAllButton = nullptr;
    platform::ui::Button* fSDeselectAllButton = nullptr;
  };

  std::vector<std::string> supportedPPDOptionKeys() override;
  platform::Dictionary summaryInfo() override;

  bool isFluorescentSpotEffective() const;
  // The check box action of colour `index` (requestNewfS<RRGGBB>:).
  void requestNewSpotColour(std::size_t index, Object* sender);
  void requestNewFluorescenceSelectAllButton(Object* sender) { writeAll(sender, 2); }
  void requestNewFluorescenceDeselectAllButton(Object* sender) { writeAll(sender, 1); }

  Outlets& outlets() { return o_; }
  const Outlets& outlets() const { return o_; }

 protected:
  std::string nibName() const override { return "FluorescenceSpot"; }
  platform::ui::View* rootView() const override { return o_.FluorescenceSpotView; }
  void initializePanelControls() override;
  void adjustViewDirectionAndPlaceControls() override;
  void didInitializeControls() override;
  void selectUIItems() override;
  void maskUIItems() override;

 private:
  friend class dialogpane::PanelSkeleton;
  FluorescenceSpot() : PanelSkeleton(kConstants) {}
  void setImageIcon(std::string_view name, platform::ui::ImageView* view) const;
  bool colourMatchingByApplication() const;
  void writeAll(Object* sender, std::int16_t value);

  Outlets o_;
};
