// MediaInformationController: the "MediaInformation" panel. A list of the
// printer's paper feeders and, for the feeder selected, the media loaded
// in it: its size (sheet feeders) or width (roll feeders), its type and
// the remaining amount, as the printer's status reports them. Showing the
// panel and its Update button ask the printer for a fresh status.
#pragma once

#include <memory>

#include "caretaker/settings/MediaPanel.h"
#include "caretaker/settings/media_information_fields.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/tool_tip_owner.h"

namespace caretaker {

class MediaInformationController : public MediaPanel<VQUtilityViewInformation>,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate,
                                   public platform::ui::ToolTipOwner {
 public:
  // The status request for the media parameters.
  static constexpr std::int32_t kMediaParametersRequest = 32;

  MediaInformationController(std::shared_ptr<VQUtilityInformation> viewInfo,
                             std::shared_ptr<VQPrinterInformation> printerInfo,
                             std::shared_ptr<VQUtilityLocalize> localize, View* mainView);
  ~MediaInformationController() override;

  // ---- Hooks.
  void setupView() override;
  void update(const platform::Notification& notification) override;

  // ---- The Update button.
  void zepUpdateButtonDidClicked();

  // ---- The list.
  long numberOfRowsInTableView(platform::ui::TableView& table) override;
  platform::Value objectValueForTableColumn(platform::ui::TableView& table,
                                            const platform::ui::TableColumn& column,
                                            long row) override;
  std::shared_ptr<View> viewForTableColumn(platform::ui::TableView& table,
                                           const platform::ui::TableColumn& column,
                                           long row) override;
  void selectionDidChange(platform::ui::TableView& table) override;

  // ---- Tool tips of the value fields: the full value.
  std::string stringForToolTip(View& view, long tag, platform::ui::Point point,
                               const platform::Value& userData) override;

  // ---- Controls (owned by the function view).
  const platform::Value& zep_mediaInfoArray() const { return mediaInfoArray_; }
  platform::ui::TableView* zep_mediaTableView() const { return tableView_.get(); }
  platform::ui::ScrollView* zep_scrollView() const { return scrollView_.get(); }
  platform::ui::Box* zep_mediaBoxView() const { return boxView_.get(); }
  Button* zep_applyButton() const { return applyButton_; }
  TextField* zep_mediaSizeLabelField() const { return sizeLabel_.get(); }
  TextField* zep_mediaWidthLabelField() const { return widthLabel_.get(); }
  TextField* zep_mediaTypeLabelField() const { return typeLabel_.get(); }
  TextField* zep_mediaRemainLabelField() const { return remainLabel_.get(); }
  TextField* zep_mediaSizeField() const { return sizeField_.get(); }
  TextField* zep_mediaTypeField() const { return typeField_.get(); }
  TextField* zep_mediaRemainField() const { return remainField_.get(); }


 private:
  std::string text(std::initializer_list<const char*> path) const;
  void zepCreateUI();
  void zepPrepareTableView();
  void zepPrepareBoxWithScrollView();
  double zepCreateMediaInfoLabelWithViewheight();
  void zepAddButton();
  void zepUpdateUI();
  void zepUpdateMediaField();

  platform::Value mediaInfoArray_;
  std::shared_ptr<platform::ui::TableView> tableView_;
  std::shared_ptr<platform::ui::ScrollView> scrollView_;
  std::shared_ptr<platform::ui::Box> boxView_;
  Button* applyButton_ = nullptr;
  std::shared_ptr<TextField> sizeLabel_, widthLabel_, typeLabel_, remainLabel_;
  std::shared_ptr<TextField> sizeField_, typeField_, remainField_;
};

}  // namespace caretaker
