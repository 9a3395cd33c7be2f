// The media panels of the utility's main window ("MediaSetting",
// "MediaInformation"), registered with the view creator.
#pragma once

namespace caretaker {

// Registers the media panels' view makers; the program calls it once.
void registerMediaViews();

}  // namespace caretaker
