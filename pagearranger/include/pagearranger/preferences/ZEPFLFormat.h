// ZEPFLFormat: the "Formatting" dialog (nib "Formatting"), which scales
// and rotates the selected placed pages.
//
// It shows the first selected page's scale (its placed width over its PDF
// page's width, in whole percent, 25 to 400), and for one selected page
// its rotation (code 1 right, 2 left) and placed size in the user's unit.
// Several pages share the scale field; when their scales differ it starts
// empty, and OK then passes 0 to the handle scaling (which takes it as its
// smallest scale). Rotation is offered for one page only.
//
// The layout document makes a new dialog for each Formatting command and
// redraws the layout when show answers true (OK pressed).
#pragma once

#include <memory>
#include <string>

#include "pagearranger/layout/ZEPFLHandleManager.h"
#include "pagearranger/preferences/ZEPFLMultiUnitTextField.h"
#include "platform/ui/button.h"
#include "platform/ui/matrix.h"
#include "platform/ui/window.h"

namespace pagearranger {

class ZEPFLFormat : public platform::ui::Responder {
 public:
  static constexpr const char* kNibName = "Formatting";
  static constexpr long kSmallestScale = 25;
  static constexpr long kLargestScale = 400;
  // The rotation radio cells' tags.
  static constexpr long kRotateRightTag = 0;
  static constexpr long kRotateLeftTag = 1;

  // Loads the nib "Formatting" of the main nib table.
  ZEPFLFormat();
  ~ZEPFLFormat() override;
  std::string className() const override { return "ZEPFLFormat"; }
  bool isLoaded() const { return panel_ != nullptr; }

  // Titles, right-to-left alignment, the panel centred.
  void awakeFromNib() override;

  // Shows the selection of handleManager modally; true when OK was
  // pressed. With nothing selected nothing is shown and the answer is
  // false. pageSize: the layout's display size, which the pages are kept
  // on.
  bool show(ZEPFLHandleManager& handleManager, std::int32_t unitMode, Size pageSize);
  // What show does before the panel runs: the handles reset and the
  // controls set to the selection; false when there is nothing to show.
  // (A program acting as the user runs the panel in its own modal session.)
  bool prepare(ZEPFLHandleManager& handleManager, std::int32_t unitMode, Size pageSize);
  // Whether OK was pressed.
  bool redrawFlag() const { return redrawFlag_; }

  // The controls' actions.
  void rotateChange(platform::ui::Object* sender);
  void ok(platform::ui::Object* sender);
  void cancel(platform::ui::Object* sender);

  // A placed page's scale: placed width / PDF page width x 100, rounded.
  static long scaleOfPage(const ZEPFLPageData& page);

  // Outlets (the nib's).
  std::shared_ptr<platform::ui::Window> panel_;
  platform::ui::Button* rotateSwitch_ = nullptr;
  platform::ui::Matrix* rotateMatrix_ = nullptr;
  platform::ui::TextField* scaleLabel_ = nullptr;
  ZEPFLMultiUnitTextField* scaleText_ = nullptr;
  platform::ui::TextField* scaleRange_ = nullptr;
  platform::ui::TextField* objectSize_ = nullptr;
  platform::ui::TextField* heightLabel_ = nullptr;
  ZEPFLMultiUnitTextField* heightText_ = nullptr;
  platform::ui::TextField* heightUnit_ = nullptr;
  platform::ui::TextField* widthLabel_ = nullptr;
  ZEPFLMultiUnitTextField* widthText_ = nullptr;
  platform::ui::TextField* widthUnit_ = nullptr;
  platform::ui::Button* cancel_ = nullptr;
  platform::ui::Button* ok_ = nullptr;

 private:
  // The fields take the selection.
  void showSelection(std::int32_t unitMode);
  // The handles scaled, kept on the page and committed.
  void commitHandles();

  bool redrawFlag_ = false;
  ZEPFLHandleManager* handleManager_ = nullptr;  // not owned: the document's
  Size pageSize_{0, 0};
};

// Registers the nib "Formatting" in the table, once.
void registerFormattingNib(const std::string& table);

}  // namespace pagearranger
