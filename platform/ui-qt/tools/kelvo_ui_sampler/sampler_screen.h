// The sampler on the screen (Qt): each document window through the widget
// model's renderer, and a window's picture.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/ui/window.h"
#include "sampler_app.h"

namespace kelvosampler {

// Shows every document window, and each one opened later, until the
// application quits. A QApplication and a QtPlatform must exist.
int runOnScreen(SamplerApplication& application);

// Shows window, writes its picture as PNG once the window system has shown
// it, and answers the exit status (a line "screenshot FILE WxH" on
// standard output when written).
int writeScreenshot(const std::shared_ptr<platform::ui::Window>& window,
                    const std::filesystem::path& file);

}  // namespace kelvosampler
