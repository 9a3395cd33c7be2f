// The photo preset table: which media types get a photo print preset, and
// the preset's name. The queue setup tool writes its presets from these rows
// and the maintenance framework's media update rewrites them from the same
// rows, so a queue's presets do not change kind when its media are updated.
// Several media share one preset name. The row order is the order in which
// the queue setup tool writes the presets.
#pragma once

#include <array>
#include <cstdint>

namespace printercore {

struct PhotoPreset {
  std::uint32_t mediaID;  // the 32-bit media type ID
  const char* name;       // the preset's PPD name
};

inline constexpr std::array<PhotoPreset, 18> kPhotoPresets = {{
    {0, "Photo_on_Plain_Paper"},
    {62, "Photo_on_Aurelle_N"},
    {50, "Photo_on_Aurelle_2"},
    {28, "Photo_on_Brisko"},
    {42, "Photo_on_Caldwyn"},
    {22, "Photo_on_Dunmira"},
    {52, "Photo_on_Elvane2"},
    {51, "Photo_on_Fenrow"},
    {63, "Photo_on_Galtrey"},
    {67, "Photo_on_Fenrow_N"},
    {65, "Photo_on_Dunmira_N"},
    {68, "Photo_on_Dunmira"},
    {69, "Photo_on_Brisko_N"},
    {149, "Photo_on_Aurelle_A"},
    {9319, "Photo_on_Aurelle_A"},
    {163, "Photo_on_Hessary"},
    {9361, "Photo_on_Hessary"},
    {150, "Photo_on_Jorvale_A"},
}};

}  // namespace printercore
