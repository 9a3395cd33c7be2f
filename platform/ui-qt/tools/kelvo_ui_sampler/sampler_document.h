// A document of the sampler: one opened file (or none, "Untitled") shown in
// a window of its own. The window holds the page of draw commands
// (sample_view.h) in a scroll view with rulers in millimetres, and a
// toolbar. Zooming and placing markers are edits the document's undo
// manager takes back.
//
// Actions sent to no target find their station on the walk: the window
// controller zooms ("zoomIn:", "zoomOut:", "actualSize:"), shows or hides
// the toolbar ("toggleToolbarShown:") and closes the window
// ("performClose:"); the document undoes and redoes ("undo:", "redo:").
// Each answers the validation of the items that send its actions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/result.h"
#include "platform/ui/document.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/toolbar.h"
#include "sample_view.h"

namespace kelvosampler {

// The toolbar's identifier, and so its saved configuration's key
// ("NSToolbar Configuration KelvoUISamplerToolbar").
inline constexpr const char* kToolbarIdentifier = "KelvoUISamplerToolbar";
// The unit both rulers measure in.
inline constexpr const char* kRulerUnit = "Ruler_mm";

class SamplerDocument;

class SamplerWindowController : public platform::ui::WindowController,
                                public platform::ui::ToolbarDelegate {
 public:
  explicit SamplerWindowController(SamplerDocument& document);
  std::string className() const override { return "SamplerWindowController"; }

  // The window (built on first use), shared with a renderer.
  std::shared_ptr<platform::ui::Window> sharedWindow();
  SampleView& sampleView();
  platform::ui::ScrollView& scrollView();

  // Zooms to zoom and registers the way back with the document's undo
  // manager; false (nothing registered) when the view refused the zoom.
  bool setZoomUndoably(double zoom);
  // Places a marker at point (page coordinates), undoably.
  void placeMarker(platform::ui::Point point);

  bool validateUserInterfaceItem(const platform::ui::UserInterfaceItem& item) override;
  bool validateMenuItem(platform::ui::MenuItem& item) override;

  // --- the toolbar's items ---
  std::shared_ptr<platform::ui::ToolbarItem> itemForItemIdentifier(
      platform::ui::Toolbar& toolbar, const std::string& identifier, bool willBeInserted) override;
  std::vector<std::string> defaultItemIdentifiers(platform::ui::Toolbar& toolbar) override;
  std::vector<std::string> allowedItemIdentifiers(platform::ui::Toolbar& toolbar) override;

 protected:
  void loadWindow() override;

 private:
  void removeMarker();
  SamplerDocument& document_;
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ScrollView> scrollView_;
  std::shared_ptr<SampleView> sampleView_;
};

class SamplerDocument : public platform::ui::Document {
 public:
  // An untitled document (no file).
  SamplerDocument();
  // The document of a file: a regular file this user may read. Fails with
  // a message naming the file and the reason.
  static platform::Result<std::shared_ptr<SamplerDocument>> open(const std::filesystem::path& file);

  std::string className() const override { return "SamplerDocument"; }
  void makeWindowControllers() override;
  bool validateUserInterfaceItem(const platform::ui::UserInterfaceItem& item) override;

  const std::optional<std::filesystem::path>& file() const { return file_; }
  std::uintmax_t fileSize() const { return size_; }
  // What the page shows of the document: the file's name and size.
  std::string heading() const;
  SamplerWindowController* windowController() const;

 private:
  std::optional<std::filesystem::path> file_;
  std::uintmax_t size_ = 0;
};

}  // namespace kelvosampler
