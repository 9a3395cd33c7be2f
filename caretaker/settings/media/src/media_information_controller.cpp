// The media information panel: the feeder list, the box with the selected
// feeder's media and the Update button, built in code and laid out by
// constraints; the printer's media parameters as each status request ends.
#include <algorithm>

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/answer_of.h"
#include "caretaker/settings/MediaInformationController.h"
#include "platform/ui/application.h"
#include "platform/ui/box.h"

namespace caretaker {

namespace {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutRelation;
using platform::ui::Rect;
using Layout = VQUtilityAutoLayoutManager;

// The same string names the table column and the reusable cell view, so objectValueForTableColumn
// and viewForTableColumn both depend on it.
constexpr const char* kColumn = "Text";
constexpr double kMargin = 20;
constexpr double kBoxInset = 10;
// Counted twice in the height returned by zepCreateMediaInfoLabelWithViewheight, while the
// vertical layout string there spells the gap out as (2); change both together.
constexpr double kFieldGap = 2;
constexpr double kMinimumFieldHeight = 20;

std::shared_ptr<platform::ui::TextField> plainLabel() {
  auto label = platform::ui::TextField::labelWithString("");
  label->setAlignment(platform::ui::TextAlignment::Natural);
  return label;
}

// Drops the fraction, so 10.0 becomes "10"; std::to_string on the double itself would put
// "10.000000" into the layout string.
std::string number(double value) {
  std::string text = std::to_string(static_cast<long long>(value));
  return text;
}

}  // namespace

MediaInformationController::MediaInformationController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    View* mainView)
    : MediaPanel(std::move(viewInfo), std::move(printerInfo), std::move(localize), mainView) {
  // Runs after the MediaPanel base is complete, because building the panel already uses the
  // layout, the texts and the function view.
  zepCreateUI();
}

MediaInformationController::~MediaInformationController() {
  // The table outlives this object in the view tree only as long as the
  // window keeps it; it must not call back into a gone controller.
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
  // Tool tip rectangles name this object as their owner, so they go too. The fields are null when
  // no function view existed to build in.
  for (const auto& field : {sizeField_, typeField_, remainField_})
    if (field) field->removeAllToolTips();
}

std::string MediaInformationController::text(std::initializer_list<const char*> path) const {
  // Without a text table, or for a path it does not hold, the result is an empty string, so
  // callers can append to it directly.
  const auto* localize = zep_localizeInformation().get();
  if (localize == nullptr) return {};
  return localize->localizeStringWithKeyArray(std::vector<std::string>(path.begin(), path.end()))
      .value_or("");
}

// ---- Building.

void MediaInformationController::zepCreateUI() {
  // With no function view nothing is built and the view members stay null; zepUpdateUI and
  // zepUpdateMediaField test for that before they touch a view.
  if (zep_functionView() == nullptr) return;
  // The order matters: the box is placed from the scroll view's frame, the labels go into the box,
  // and the needed height is known only once the labels have been measured.
  zepPrepareTableView();
  zepPrepareBoxWithScrollView();
  const double needed = zepCreateMediaInfoLabelWithViewheight();
  // The box takes the height its fields need; the list as high as the box.
  Rect box = boxView_->frame();
  // Adding the difference leaves the height at exactly the needed value: a box of 200 that needs
  // 84 becomes 200 + (84 - 200) = 84.
  box.size.height += needed - box.size.height;
  boxView_->setFrame(box);
  Rect scroll = scrollView_->frame();
  scroll.size.height = box.size.height;
  scrollView_->setFrame(scroll);
  // The list fills what the scroll view shows beside its scroller: rows
  // from the top, none cut at the side.
  tableView_->setFrame(Rect{{0, 0}, scrollView_->contentSize()});
  tableView_->sizeLastColumnToFit();
  // Both frames have their final size by now; doing this before the resizing above would work from
  // the old heights.
  Layout::fixCurrentAlignmentRectWithView(scrollView_.get());
  Layout::fixCurrentAlignmentRectWithView(boxView_.get());
  zepAddButton();
}

void MediaInformationController::zepPrepareTableView() {
  const VQUtilityViewInformation* info = layout();
  // Without layout information the list starts with a zero size.
  const platform::ui::Size listSize =
      info != nullptr ? info->frameWithObjectKeyArray(std::vector<std::string>{"TableView"}).size
                      : platform::ui::Size{};
  scrollView_ = std::make_shared<platform::ui::ScrollView>(Rect{{kMargin, kMargin}, listSize});
  tableView_ = std::make_shared<platform::ui::TableView>(Rect{{0, 0}, listSize});
  tableView_->addTableColumn(platform::ui::TableColumn(kColumn, "", listSize.width));
  tableView_->setUsesAlternatingRowBackgroundColors(true);
  tableView_->setAllowsExpansionToolTips(true);
  // The table is handed this object itself and does not share its ownership, which is why the
  // destructor takes both links back.
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  scrollView_->setDocumentView(tableView_);
  scrollView_->setHasVerticalScroller(true);
  scrollView_->setHasHorizontalScroller(false);
  zep_functionView()->addSubview(scrollView_);
}

void MediaInformationController::zepPrepareBoxWithScrollView() {
  const Rect scroll = scrollView_->frame();
  // The 50 points are the 20 left of the list, the 10 between list and box, and 20 right of the
  // box. In a view 500 wide with a list of 200, the box gets 250.
  const double width = zep_functionView()->frame().width() - 50 - scroll.width();
  boxView_ = std::make_shared<platform::ui::Box>(Rect{scroll.origin, {width, scroll.height()}});
  boxView_->setTitlePosition(platform::ui::TitlePosition::NoTitle);
  boxView_->setTransparent(false);
  zep_functionView()->addSubview(boxView_);
  // List and box both hang 20 points below the top; the list is tied to the left edge and the box
  // follows it at a distance of 10, so moving the list moves the box.
  Layout::autoLayoutMarginWithItem(scrollView_.get(), LayoutAttribute::Top, LayoutRelation::Equal,
                                   kMargin);
  Layout::autoLayoutMarginWithItem(boxView_.get(), LayoutAttribute::Top, LayoutRelation::Equal,
                                   kMargin);
  Layout::autoLayoutMarginWithItem(scrollView_.get(), LayoutAttribute::Leading,
                                   LayoutRelation::Equal, kMargin);
  Layout::autoLayoutWithViewDictionary({{"scrollView", scrollView_.get()}, {"box", boxView_.get()}},
                                       "[scrollView]-(10)-[box]");
}

double MediaInformationController::zepCreateMediaInfoLabelWithViewheight() {
  sizeLabel_ = plainLabel();
  widthLabel_ = plainLabel();
  typeLabel_ = plainLabel();
  remainLabel_ = plainLabel();
  sizeLabel_->setStringValue(text({"ZEPUtilityMediaInformation", "Label", "MediaSize"}) + ":");
  widthLabel_->setStringValue(text({"ZEPUtilityMediaInformation", "Label", "MediaWidth"}) + ":");
  typeLabel_->setStringValue(text({"ZEPUtilityMediaInformation", "Label", "MediaType"}) + ":");
  remainLabel_->setStringValue(text({"ZEPUtilityMediaInformation", "Label", "MediaRemaining"}) +
                               ":");
  // All four captions take part in sizing and alignment, although the size and width captions are
  // not shown together.
  const std::shared_ptr<TextField> labels[] = {sizeLabel_, widthLabel_, typeLabel_, remainLabel_};
  for (const auto& label : labels) {
    // Each label needs its natural size here, since the field height and the search for the widest
    // label below read these frames.
    label->sizeToFit();
    boxView_->addSubview(label);
  }

  // A size label 17 points high still gives fields of 20, while one of 24 gives fields of 24.
  const double fieldHeight = std::max(sizeLabel_->frame().height(), kMinimumFieldHeight);
  sizeField_ = plainLabel();
  typeField_ = plainLabel();
  remainField_ = plainLabel();
  for (const auto& field : {sizeField_, typeField_, remainField_}) {
    // The width starts at zero because the constraints below stretch each field between its label
    // and the box's right edge; only the height set here is kept.
    field->setFrame(Rect{{0, 0}, {0, fieldHeight}});
    boxView_->addSubview(field);
  }

  // The labels share their right edge; the widest (the earlier on a tie)
  // keeps 10 points from the box's left edge.
  TextField* widest = sizeLabel_.get();
  // The strict comparison keeps the earlier label on a tie: widths of 60, 80, 80 and 50 select the
  // second, widthLabel_. Measuring from the widest label keeps the shorter ones inside the box
  // when their right edges are aligned.
  for (const auto& label : labels)
    if (label->frame().width() > widest->frame().width()) widest = label.get();
  Layout::autoLayoutMarginWithItem(widest, LayoutAttribute::Leading, LayoutRelation::Equal,
                                   kBoxInset);
  for (const auto& label : labels) {
    Layout::fixCurrentAlignmentRectWithView(label.get());
    if (label.get() != widest)
      Layout::autoLayoutSpaceWithItem(label.get(), widest, LayoutAttribute::Trailing,
                                      LayoutRelation::Equal, 0);
  }
  Layout::autoLayoutMarginWithItem(sizeLabel_.get(), LayoutAttribute::Top, LayoutRelation::Equal,
                                   kBoxInset);
  // The width caption lies on top of the size caption. mediaFields shows at most one of them,
  // depending on the feeder, and both describe the value in sizeField_.
  Layout::autoLayoutSpaceWithItem(widthLabel_.get(), sizeLabel_.get(), LayoutAttribute::Top,
                                  LayoutRelation::Equal, 0);
  // No row for widthLabel_: it shares the size row and its field.
  const std::pair<TextField*, TextField*> rows[] = {{sizeLabel_.get(), sizeField_.get()},
                                                    {typeLabel_.get(), typeField_.get()},
                                                    {remainLabel_.get(), remainField_.get()}};
  for (const auto& [label, field] : rows) {
    Layout::fixCurrentHeightWithView(field);
    Layout::autoLayoutSpaceWithItem(label, field, LayoutAttribute::CenterY, LayoutRelation::Equal,
                                    0);
    // For the inset of 10 this builds "[label]-[field(>=0)]-(10)-|", so a field may shrink to
    // nothing but cannot get a negative width.
    Layout::autoLayoutWithViewDictionary({{"label", label}, {"field", field}},
                                         "[label]-[field(>=0)]-(" + number(kBoxInset) + ")-|");
  }
  // The fields carry the vertical spacing. The size label fixes the first field through its
  // centre, each next field follows 2 points lower, and the type and remaining labels follow their
  // own fields.
  Layout::autoLayoutWithViewDictionary(
      {{"mediaSizeField", sizeField_.get()},
       {"mediaTypeField", typeField_.get()},
       {"mediaNumField", remainField_.get()}},
      "V:[mediaSizeField]-(2)-[mediaTypeField]-(2)-[mediaNumField]");

  // Three field heights plus 24 points: with fields of 20 that is 20 + 10 + 2 + 20 + 2 + 20 + 10 =
  // 84.
  return sizeField_->frame().height() + kBoxInset + kFieldGap + typeField_->frame().height() +
         kFieldGap + remainField_->frame().height() + kBoxInset;
}

void MediaInformationController::zepAddButton() {
  const VQUtilityViewInformation* info = layout();
  const Rect frame = answerOf(info, &VQUtilityViewInformation::frameWithObjectKeyArray,
                              std::vector<std::string>{"Button", "Apply"});
  auto button = Button::pushButton(text({"ZEPUtilityMediaInformation", "BtnUpdate"}), frame);
  button->setBezelStyle(platform::ui::BezelStyle::Rounded);
  button->setAction("zepUpdateButtonDidClicked:",
                    [this](platform::ui::Object*) { zepUpdateButtonDidClicked(); });
  zep_functionView()->addSubview(button);
  // A plain pointer is enough because the function view now holds the button.
  applyButton_ = button.get();
  const double buttonRow = applySettingButtonConstraintsWithApplyButton(applyButton_, nullptr,
                                                                        kMargin, kMargin);
  Rect view = zep_functionView()->frame();
  // Uses the box height that zepCreateUI has already corrected, so the button must be added last.
  // A box of 84 gives 124 plus the button row.
  view.size.height = boxView_->frame().height() + 40 + buttonRow;
  zep_functionView()->setFrame(view);
}

// ---- Showing and status.

void MediaInformationController::setupView() {
  // Draws the list as it stands, empty on first showing, and then requests the media parameters;
  // their arrival is handled in update.
  zepUpdateUI();
  functionViewFit();
  zepUpdateButtonDidClicked();
}

void MediaInformationController::zepUpdateButtonDidClicked() {
  // Only starts the request. The result is fetched in update once the printer is done, so nothing
  // on the panel changes here.
  maintenance().updatePrinterStatusWithRequests(kMediaParametersRequest);
}

void MediaInformationController::update(const platform::Notification& notification) {
  ViewController::update(notification);
  MediaMaintenance& kit = maintenance();
  // Checked before anything else: with an invalid printer the sheet about the removed queue is
  // shown and the list is left untouched.
  if (!kit.isPrinterIDValid()) {
    showRemoveQueueSheet();
    return;
  }
  // The list is taken over only when the printer is done and the request was not cancelled. While
  // a request runs, or after a cancel, the other branch empties the list, and with it the value
  // fields.
  if (kit.isPrinterDone() && !statusRequestCancelled()) {
    const auto action = kit.lastAction();
    // Another request's end leaves the list as it is.
    if (!action || *action != "ZEPUtilityUpdatePrinterStatus") return;
    mediaInfoArray_ = kit.mediaParametersArray();
  } else {
    mediaInfoArray_ = platform::Value();
  }
  zepUpdateUI();
}

void MediaInformationController::zepUpdateUI() {
  if (!tableView_) return;
  // This is -1 for an empty list and otherwise a valid row, so a filled list always has a
  // selection.
  const long row = mediaRowToSelect(mediaInfoArray_);
  // Set before the reload: an empty list must be allowed to have no selected row, while a filled
  // one must keep one.
  tableView_->setAllowsEmptySelection(row < 0);
  tableView_->reloadData();
  if (row >= 0) tableView_->selectRowIndexes(platform::ui::IndexSet{row}, false);
  // Called directly so that the fields also match the new list when no row is selected or the
  // table reports no change of selection.
  zepUpdateMediaField();
}

void MediaInformationController::zepUpdateMediaField() {
  if (!sizeField_) return;
  const MediaValueTexts texts{text({"ZEPUtilityMediaInformation", "Value", "Unknown"}),
                              text({"ZEPUtilityMediaInformation", "Value", "Present"})};
  const long selected = tableView_ ? tableView_->selectedRow() : -1;
  // Works out values and visible captions together from the list and the row; this method only
  // copies the outcome into the views.
  const MediaFields fields = mediaFields(mediaInfoArray_, selected, texts);
  sizeLabel_->setHidden(!fields.sizeLabel);
  widthLabel_->setHidden(!fields.widthLabel);
  typeLabel_->setHidden(!fields.typeLabel);
  remainLabel_->setHidden(!fields.remainingLabel);
  const std::pair<TextField*, const std::optional<std::string>*> values[] = {
      {sizeField_.get(), &fields.size},
      {typeField_.get(), &fields.type},
      {remainField_.get(), &fields.remaining}};
  for (const auto& [field, value] : values) {
    // Old tool tips go first. Otherwise they would pile up with each selection and could show the
    // text of an earlier feeder.
    field->removeAllToolTips();
    field->setStringValue(value->value_or(""));
    // A value cut short by its field shows whole in a tool tip.
    if (field->intrinsicContentSize().width > field->bounds().width())
      field->addToolTipRect(field->bounds(), this, platform::Value(field->stringValue()));
  }
}

// ---- The list.

long MediaInformationController::numberOfRowsInTableView(platform::ui::TableView&) {
  // Before the first answer, and after a cancel, the value is no array and the table gets zero
  // rows.
  const platform::Array* rows = mediaInfoArray_.asArray();
  return rows != nullptr ? static_cast<long>(rows->size()) : 0;
}

platform::Value MediaInformationController::objectValueForTableColumn(
    platform::ui::TableView&, const platform::ui::TableColumn& column, long row) {
  if (column.identifier() != kColumn) return {};
  return mediaInfoArray_[static_cast<std::size_t>(row)]["input"]["Message"];
}

std::shared_ptr<platform::ui::View> MediaInformationController::viewForTableColumn(
    platform::ui::TableView& table, const platform::ui::TableColumn& column, long row) {
  // Reuses a cell the table already has under this identifier and makes a new one only if there is
  // none or it is not a text field.
  std::shared_ptr<View> view = table.makeViewWithIdentifier(kColumn);
  auto field = std::dynamic_pointer_cast<TextField>(view);
  if (!field) {
    field = plainLabel();
    field->setFrame(Rect{{0, 0}, {100, 60}});
    field->setIdentifier(kColumn);
  }
  // The text is set on each call, even to an empty string, because a reused cell still shows the
  // row it served before.
  const platform::Value value = objectValueForTableColumn(table, column, row);
  field->setStringValue(value.isString() ? value.stringValue() : std::string());
  return field;
}

void MediaInformationController::selectionDidChange(platform::ui::TableView&) {
  // Reached when the user picks another feeder; the list itself stays, only the box is refilled.
  zepUpdateMediaField();
}

std::string MediaInformationController::stringForToolTip(View&, long, platform::ui::Point,
                                                         const platform::Value& userData) {
  // The text was attached as user data when zepUpdateMediaField added the rectangle, so it needs
  // no lookup in the list.
  return userData.isString() ? userData.stringValue() : std::string();
}

}  // namespace caretaker
