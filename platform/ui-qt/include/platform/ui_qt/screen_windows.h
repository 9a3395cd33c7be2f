// A program's windows on the screen: each widget-model window it shows gets
// a WindowHost, kept while the program runs, and can be photographed once
// the window system has shown it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "platform/ui/window.h"
#include "platform/ui_qt/window_host.h"

namespace platform::uiqt {

class ScreenWindows {
 public:
  // Shows the window (a host made the first time), raised and active.
  void show(const std::shared_ptr<platform::ui::Window>& window);
  // Shows the window and, once the window system has shown it and the host
  // is in step with the model, writes its picture (with its sheet, if one
  // is attached, drawn over its top edge) as PNG and prints
  // "screenshot FILE WxH"; false when it was not shown in time or the file
  // cannot be written.
  bool screenshot(const std::shared_ptr<platform::ui::Window>& window,
                  const std::filesystem::path& file);
  // The same, of the sheet attached to the window when one is (what a
  // person looks at then), else of the window.
  bool screenshotOfSheetOrWindow(const std::shared_ptr<platform::ui::Window>& window,
                                 const std::filesystem::path& file);

 private:
  bool photograph(const std::shared_ptr<platform::ui::Window>& window,
                  const std::filesystem::path& file, bool sheetFirst);

  std::map<const platform::ui::Window*, std::unique_ptr<WindowHost>> hosts_;
};

}  // namespace platform::uiqt
