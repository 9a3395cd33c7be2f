// Model windows as Qt windows, their sheets as window-modal dialogs.
#include "platform/ui_qt/window_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <utility>

#include "platform/ui/application_run.h"

namespace platform::uiqt {

namespace {

// A dialog the user cannot dismiss but through the sheet's buttons: Escape
// and the title bar's close button end nothing the model did not.
class SheetDialog : public QDialog {
 public:
  using QDialog::QDialog;
  void reject() override {}
};

}  // namespace

WindowHost::WindowHost(std::shared_ptr<ui::Window> window, QWidget* parent)
    : QWidget(parent), window_(std::move(window)), modelWindowVisible_(window_->isVisible()) {
  const ui::Size size = window_->contentSize();
  setFixedSize(static_cast<int>(size.width), static_cast<int>(size.height));
  renderer_ = std::make_unique<ViewRenderer>(window_->contentView()->shared_from_this(), contentParent());
  applyModelFrame();
  ui::ViewObserver::add(this);
  syncWindowAndSheet();
  connectEvents();
}

WindowHost::~WindowHost() {
  // Qt tells of the focus leaving the window's widgets while its QWidget
  // part is destroyed, when this object is a WindowHost no more.
  disconnect(qApp, nullptr, this, nullptr);
  qApp->removeEventFilter(this);
  ui::ViewObserver::remove(this);
  sheetRenderer_.reset();
  endedSheetRenderer_.reset();
}

void WindowHost::syncNow() {
  syncWindowAndSheet();
  renderer_->syncNow();
  if (sheetRenderer_ != nullptr) sheetRenderer_->syncNow();
}

void WindowHost::syncWindowAndSheet() {
  syncScheduled_ = false;
  syncWindow();
  syncSheet();
}

// A change of the window itself (title, level, sheet) touches only the Qt
// window; the renderers follow the views' changes on their own.
void WindowHost::changed(const ui::Object& object, ui::Change) {
  if (&object != window_.get() || syncScheduled_) return;
  syncScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    if (syncScheduled_) syncWindowAndSheet();
  });
}

void WindowHost::syncWindow() {
  setWindowTitle(QString::fromStdString(window_->title()));
  const bool onTop = window_->level() > ui::WindowLevel::Normal;
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (wasVisible) show();  // changing the flags hides a shown window
  }
  applyModelFrame();
  // Miniaturized in the model: iconified by the window system; ordered
  // out: hidden; ordered front again: shown.
  const bool visible = window_->isVisible();
  if (window_->isMiniaturized()) {
    if (!isMinimized()) showMinimized();
  } else if (modelWindowVisible_ && !visible) {
    hide();
  } else if (visible && (!isVisible() || isMinimized())) {
    showNormal();
    // Brought back as the key window (Show All, a window of the Window
    // menu): active on the screen too, so that the menu bar a person
    // clicks acts on the window the model acts on.
    if (window_->isKeyWindow()) {
      raise();
      activateWindow();
    }
  }
  modelWindowVisible_ = visible;
}

void WindowHost::syncSheet() {
  ui::Window* sheet = window_->attachedSheet();
  const ui::View* content = sheet != nullptr ? sheet->contentView() : nullptr;
  if (content == shownSheetContent_) return;
  if (sheetDialog_ != nullptr) {
    endedSheetRenderer_.reset();
    if (endedSheetDialog_ != nullptr) endedSheetDialog_->deleteLater();
    sheetDialog_->hide();
    endedSheetDialog_ = std::exchange(sheetDialog_, nullptr);
    endedSheetRenderer_ = std::move(sheetRenderer_);
  }
  shownSheetContent_ = content;
  if (sheet == nullptr) return;
  sheetDialog_ = new SheetDialog(this);
  sheetDialog_->setWindowModality(Qt::WindowModal);
  sheetDialog_->setWindowTitle(QString::fromStdString(sheet->title()));
  const ui::Size size = sheet->contentSize();
  sheetDialog_->setFixedSize(static_cast<int>(size.width), static_cast<int>(size.height));
  sheetRenderer_ =
      std::make_unique<ViewRenderer>(sheet->contentView()->shared_from_this(), sheetDialog_);
  sheetDialog_->show();
}

void WindowHost::closeEvent(QCloseEvent* event) {
  ui::ApplicationRun& run = ui::ApplicationRun::shared();
  window_->performClose();
  // The model keeps its window while the application does not quit (a
  // sheet asks first, or quitting was cancelled).
  if (window_->isVisible() && !run.hasTerminated())
    event->ignore();
  else
    event->accept();
  syncWindowAndSheet();
}

}  // namespace platform::uiqt
