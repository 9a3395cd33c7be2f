// The media information panel: what a feeder's entry shows (a table of the
// entry's parts), which feeder is selected after each status, and the
// panel with scripted status answers: the list, the fields and labels, the
// tool tip of a value cut short, and the layout of the list beside the box.
#include <gtest/gtest.h>

#include "../../../tests/sheets/sheet_test_support.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/settings/MediaInformationController.h"

namespace caretakertest {
namespace {

using caretaker::MediaFields;
using caretaker::MediaInformationController;
using platform::Array;
using platform::Dictionary;
using platform::Value;

// The first text stands for a value in error, the second for media that is loaded in an unknown
// amount (a remaining error of 8).
const caretaker::MediaValueTexts kTexts{"Unknown", "Loaded"};

// Builds the "input" part of an entry. The bin type decides which measure the panel shows: 2 shows
// the size, 1 the width, and another value such as 3 neither.
Dictionary feeder(const char* name, int binType) {
  return {{"Message", name}, {"INPUTBINTYPE", binType}};
}

// The simulated model 611's two feeders, as its status reports them.
Array printer611() {
  // The two entries cover different paths. The sheet feeder's remaining error 4 shows as
  // "Unknown". The roll's size error 16 never reaches the screen, because a roll shows "wid"
  // instead of its size.
  return Array{Dictionary{{"input", feeder("Sheet Feeder", 2)},
                          {"type", Dictionary{{"MediaID16", 0}, {"Message", "Plain Paper"}}},
                          {"size", Dictionary{{"MediaSizeID", 3}, {"Message", "A4"}}},
                          {"len", Dictionary{{"Err", 4}}},
                          {"wid", "210mm"}},
               Dictionary{{"input", feeder("Upper Roll", 1)},
                          {"type", Dictionary{{"MediaID16", 50}, {"Message", "Sample Glossy Roll"}}},
                          {"size", Dictionary{{"Err", 16}}},
                          {"len", Dictionary{{"Message", "45m"}}},
                          {"wid", "610mm"}}};
}

// Each expected row reads bin type, size or width, type, remaining, then whether the size, width,
// type and remaining labels show. A part missing from the entry gives nullopt while its label
// still shows: the roll without "len" has no remaining value, yet its last flag is true.
TEST(MediaInformationFields, EachPartOfAFeedersEntryShowsAsItsStateSays) {
  const struct {
    const char* what;
    Dictionary entry;
    MediaFields expected;
  } cases[] = {
      {"a sheet feeder: its size",
       {{"input", feeder("Tray", 2)},
        {"type", Dictionary{{"Message", "Plain"}}},
        {"size", Dictionary{{"Message", "A3"}}},
        {"wid", "297mm"},
        {"len", Dictionary{{"Message", "40 sheets"}}}},
       {2, "A3", "Plain", "40 sheets", true, false, true, true}},
      {"a roll feeder: its width",
       {{"input", feeder("Roll", 1)},
        {"type", Dictionary{{"Message", "Glossy"}}},
        {"size", Dictionary{{"Message", "A3"}}},
        {"wid", "610mm"}},
       {1, "610mm", "Glossy", std::nullopt, false, true, true, true}},
      {"another bin type: neither size nor width",
       {{"input", feeder("Manual", 3)},
        {"type", Dictionary{{"Message", "Glossy"}}},
        {"size", Dictionary{{"Message", "A3"}}},
        {"wid", "610mm"}},
       {3, std::nullopt, "Glossy", std::nullopt, false, false, true, true}},
      {"a type in error makes the size unknown too",
       {{"input", feeder("Tray", 2)},
        {"type", Dictionary{{"Err", 1}, {"Message", "Plain"}}},
        {"size", Dictionary{{"Message", "A3"}}}},
       {2, "Unknown", "Unknown", std::nullopt, true, false, true, true}},
      {"... and the width of a roll",
       {{"input", feeder("Roll", 1)}, {"type", Dictionary{{"Err", 1}}}, {"wid", "610mm"}},
       {1, "Unknown", "Unknown", std::nullopt, false, true, true, true}},
      {"a size in error, remaining 12: both bits say unknown",
       {{"input", feeder("Tray", 2)},
        {"size", Dictionary{{"Err", 16}}},
        {"len", Dictionary{{"Err", 12}, {"Message", "5m"}}}},
       {2, "Unknown", std::nullopt, "Unknown", true, false, true, true}},
      {"remaining 8: loaded, amount unknown",
       {{"input", feeder("Roll", 1)}, {"len", Dictionary{{"Err", 8}, {"Message", "5m"}}}},
       {1, std::nullopt, std::nullopt, "Loaded", false, true, true, true}},
  };
  // Each entry goes in as a list of one and is read at row 0. The members are compared one by one,
  // so a failure names the member as well as the case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MediaFields got = caretaker::mediaFields(Array{c.entry}, 0, kTexts);
    EXPECT_EQ(got.binType, c.expected.binType);
    EXPECT_EQ(got.size, c.expected.size);
    EXPECT_EQ(got.type, c.expected.type);
    EXPECT_EQ(got.remaining, c.expected.remaining);
    EXPECT_EQ(got.sizeLabel, c.expected.sizeLabel);
    EXPECT_EQ(got.widthLabel, c.expected.widthLabel);
    EXPECT_EQ(got.typeLabel, c.expected.typeLabel);
    EXPECT_EQ(got.remainingLabel, c.expected.remainingLabel);
  }
  // With no value or an empty list, row 0 does not exist. The call must still return, and with all
  // four labels off.
  for (const Value& empty : {Value(), Value(Array{})}) {
    const MediaFields none = caretaker::mediaFields(empty, 0, kTexts);
    EXPECT_FALSE(none.sizeLabel || none.widthLabel || none.typeLabel || none.remainingLabel);
  }
}

// A type counts as known only when it has a message and no error. A has an error, B's type is
// empty and C has no type, so the first match is D at index 3.
TEST(MediaInformationFields, TheFirstFeederWithAKnownTypeIsSelected) {
  const Dictionary inError{{"input", feeder("A", 2)}, {"type", Dictionary{{"Err", 1}}}};
  const Dictionary noMessage{{"input", feeder("B", 2)}, {"type", Dictionary{}}};
  const Dictionary noType{{"input", feeder("C", 2)}};
  const Dictionary known{{"input", feeder("D", 1)}, {"type", Dictionary{{"Message", "Glossy"}}}};
  EXPECT_EQ(caretaker::mediaRowToSelect(Array{inError, noMessage, noType, known}), 3);
  // Without a known type the choice falls back to the first row, 0. Only a list without rows gives
  // -1, which means no selection.
  EXPECT_EQ(caretaker::mediaRowToSelect(Array{inError, noType}), 0);
  EXPECT_EQ(caretaker::mediaRowToSelect(Array{}), -1);
  EXPECT_EQ(caretaker::mediaRowToSelect(Value()), -1);
}

// Stands in for the maintenance object. A test sets the public fields first and then calls
// statusEnded(), at which point the panel reads them. The update and correction methods return
// fixed values, since this panel's tests do not use them.
class ScriptedStatus : public caretaker::MediaMaintenance {
 public:
  bool valid = true;
  bool done = true;
  // Starts as the panel's own status request, so that statusEnded() counts as its answer unless a
  // test names another action.
  std::optional<std::string> action = "ZEPUtilityUpdatePrinterStatus";
  Value media;
  // The bits of each status request in the order sent, so a test can check both what was asked and
  // how often.
  std::vector<std::int32_t> requests;

  bool isPrinterIDValid() override { return valid; }
  bool isPrinterDone() override { return done; }
  std::optional<std::string> lastAction() override { return action; }
  // Only records the request. No answer follows by itself, which lets a test look at the panel
  // between the request and its answer.
  void updatePrinterStatusWithRequests(std::int32_t bits) override { requests.push_back(bits); }
  Value mediaParametersArray() override { return media; }
  bool checkMediaUpdate() override { return false; }
  bool isPopHeaderDifference() override { return false; }
  bool updateMediaWithInformation(const Value&) override { return false; }
  std::uint32_t updateMediaResult() override { return 0; }
  Value correctMediaDictionary() override { return {}; }
  bool correctMediaWithCorrectMediaDictionary(const Value&) override { return false; }
  std::uint32_t correctMediaResult() override { return 0; }
};

// A director for model 611 whose cancel flag a test can switch, to play a user who cancelled the
// status request.
class CancellingDirector : public FixedDirector {
 public:
  CancellingDirector() : FixedDirector(611) {}
  bool cancelled = false;
  bool isStatusRequestCancelled() const override { return cancelled; }
};

// Builds the panel in the test window with a scripted maintenance object and director. It does not
// call setupView(), so no request has been recorded when a test begins.
class MediaInformation : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    caretaker::VQUtilityPrinterModel record;
    record.zep_modelName = "611";
    record.zep_modelNumber = 611;
    view = std::make_unique<MediaInformationController>(
        caretaker::VQUtilityViewCreator::viewInformationWithPanel("MediaInformation", ""),
        std::make_shared<caretaker::VQPrinterInformation>(record),
        caretaker::VQUtilityViewCreator::localizeInformationWithPanel("MediaInformation", 611),
        mainWindow->contentView());
    mainWindow->contentView()->addSubview(view->zep_functionView());
    view->setZep_director(&director);
    auto scripted = std::make_unique<ScriptedStatus>();
    // The raw pointer has to be taken before the move, since the unique_ptr is null afterwards.
    // The view owns the object, so the pointer is good only as long as the view keeps it.
    status = scripted.get();
    view->setMediaMaintenance(std::move(scripted));
  }
  // Plays the end of a request. The panel takes what it needs from the scripted object and the
  // director, so both must be set before this call.
  void statusEnded() { view->update(platform::Notification{"ZEPUtilityWindowUpdate", nullptr, {}}); }
  // The order is size or width, type, remaining. The size field serves both measures, so a roll's
  // width appears in the first place.
  std::vector<std::string> fields() const {
    return {view->zep_mediaSizeField()->stringValue(), view->zep_mediaTypeField()->stringValue(),
            view->zep_mediaRemainField()->stringValue()};
  }
  // The order is size, width, type, remaining. Size and width have a label each, although they
  // share one value field.
  std::vector<bool> labelsShown() const {
    return {!view->zep_mediaSizeLabelField()->isHidden(),
            !view->zep_mediaWidthLabelField()->isHidden(),
            !view->zep_mediaTypeLabelField()->isHidden(),
            !view->zep_mediaRemainLabelField()->isHidden()};
  }

  // Declared before the view, which holds a pointer to it: members are destroyed in reverse order,
  // so the director outlives the view.
  CancellingDirector director;
  std::unique_ptr<MediaInformationController> view;
  ScriptedStatus* status = nullptr;
};

TEST_F(MediaInformation, ShowingThePanelAsksForTheMediaAndTheAnswerFillsListAndFields) {
  view->setupView();
  // Showing the panel sends exactly one request, with the value 32. Until its answer comes, the
  // list has no rows and the labels stay hidden.
  EXPECT_EQ(status->requests, std::vector<std::int32_t>{32});
  EXPECT_EQ(view->zep_mediaTableView()->numberOfRows(), 0);
  EXPECT_EQ(labelsShown(), (std::vector<bool>{false, false, false, false}));

  status->media = printer611();
  statusEnded();
  auto* table = view->zep_mediaTableView();
  ASSERT_EQ(table->numberOfRows(), 2);
  EXPECT_EQ(table->displayText(0, 0), "Sheet Feeder");
  EXPECT_EQ(table->displayText(1, 0), "Upper Roll");
  EXPECT_EQ(table->selectedRow(), 0);
  // Once there are rows, one of them must stay selected, because the fields show the values of the
  // selected row.
  EXPECT_FALSE(table->allowsEmptySelection());
  EXPECT_EQ(fields(), (std::vector<std::string>{"A4", "Plain Paper", "Unknown"}));
  EXPECT_EQ(labelsShown(), (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(view->zep_mediaSizeLabelField()->stringValue(), "Media Size:");

  // Choosing the roll shows its width.
  ASSERT_TRUE(table->clickRow(1));
  // The width comes from "wid" although this entry's size is in error: an error in the size does
  // not spoil the width, whereas an error in the type would.
  EXPECT_EQ(fields(), (std::vector<std::string>{"610mm", "Sample Glossy Roll", "45m"}));
  EXPECT_EQ(labelsShown(), (std::vector<bool>{false, true, true, true}));

  // The Update button asks again.
  view->zep_applyButton()->performClick();
  EXPECT_EQ(status->requests, (std::vector<std::int32_t>{32, 32}));
}

// The steps build on each other: the list is filled with two rows, has to survive the end of a
// foreign request, and is then emptied by a failed request and kept empty by a cancelled one.
TEST_F(MediaInformation, AFailedCancelledOrOtherRequestDecidesWhatTheListKeeps) {
  status->media = printer611();
  statusEnded();
  ASSERT_EQ(view->zep_mediaTableView()->numberOfRows(), 2);

  // Another request's end leaves the list.
  status->action = "ZEPUtilityCleaning";
  // The media is taken away as well, so a panel that read it without checking the action first
  // would lose its two rows here.
  status->media = Value();
  statusEnded();
  EXPECT_EQ(view->zep_mediaTableView()->numberOfRows(), 2);

  // A status request that failed empties list and labels.
  status->action = "ZEPUtilityUpdatePrinterStatus";
  status->done = false;
  statusEnded();
  EXPECT_EQ(view->zep_mediaTableView()->numberOfRows(), 0);
  // With no rows there is nothing to select, so empty selection is allowed again, the reverse of
  // the filled list.
  EXPECT_TRUE(view->zep_mediaTableView()->allowsEmptySelection());
  EXPECT_EQ(labelsShown(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(fields(), (std::vector<std::string>{"", "", ""}));

  // So does one the user cancelled, whatever it read.
  status->done = true;
  status->media = printer611();
  director.cancelled = true;
  statusEnded();
  EXPECT_EQ(view->zep_mediaTableView()->numberOfRows(), 0);
}

// Row 1 is selected when a list with a single row arrives, so the old selection points past the
// end. The panel must choose again from the new list, here row 0 as the fallback without a known
// type.
TEST_F(MediaInformation, AShorterListSelectsAndFillsFromItsOwnRows) {
  status->media = printer611();
  statusEnded();
  ASSERT_TRUE(view->zep_mediaTableView()->clickRow(1));
  status->media = Array{Dictionary{{"input", feeder("Sheet Feeder", 2)},
                                   {"type", Dictionary{{"Err", 2}}},
                                   {"size", Dictionary{{"Message", "A4"}}}}};
  statusEnded();
  EXPECT_EQ(view->zep_mediaTableView()->selectedRow(), 0);
  // The size reads "Unknown" although the entry says A4, because the type's error covers it too.
  // Remaining is empty, not "Unknown", because the entry has no "len" at all.
  EXPECT_EQ(fields(), (std::vector<std::string>{"Unknown", "Unknown", ""}));
}

TEST_F(MediaInformation, AValueCutShortByItsFieldShowsWholeInAToolTip) {
  // The fields need their final widths before the answer arrives, since whether a text is cut
  // short depends on the width of its field.
  view->zep_functionView()->layoutSubtreeIfNeeded();
  const std::string longType(400, 'W');
  status->media = Array{Dictionary{{"input", feeder("Tray", 2)},
                                   {"type", Dictionary{{"Message", longType}}},
                                   {"size", Dictionary{{"Message", "A4"}}}}};
  statusEnded();
  auto* type = view->zep_mediaTypeField();
  ASSERT_EQ(type->toolTipRects().size(), 1u);
  // The tip's text is not stored in the rectangle. The view is asked for it with the rectangle's
  // tag and user data, as happens when a tip is about to show.
  EXPECT_EQ(view->stringForToolTip(*type, type->toolTipRects()[0].tag, {},
                                   type->toolTipRects()[0].userData),
            longType);
  EXPECT_TRUE(view->zep_mediaSizeField()->toolTipRects().empty()) << "A4 fits";
  // The next answer drops the tip with the long value.
  status->media = printer611();
  statusEnded();
  EXPECT_TRUE(type->toolTipRects().empty());
}

// Frames are read only after a layout pass. The y axis points up, so the distance from the top is
// the function view's height less the frame's maxY.
TEST_F(MediaInformation, TheListAndTheBoxStandSideBySideUnderTheTopMargin) {
  view->zep_functionView()->layoutSubtreeIfNeeded();
  const auto list = view->zep_scrollView()->frame();
  const auto box = view->zep_mediaBoxView()->frame();
  const auto function = view->zep_functionView()->frame();
  // 20 from the left and from the top, 10 between; the list as wide as the
  // layout list's 180 points, as high as the box.
  EXPECT_EQ(list.minX(), 20);
  EXPECT_EQ(function.height() - list.maxY(), 20);
  EXPECT_EQ(function.height() - box.maxY(), 20);
  EXPECT_EQ(box.minX(), list.maxX() + 10);
  EXPECT_EQ(list.width(), 180);
  EXPECT_EQ(list.height(), box.height());
  // The box: the main view's width less 50 and the list.
  EXPECT_EQ(box.width(), mainWindow->contentView()->frame().width() - 50 - 180);
  // Three fields of 20 (the labels are lower), 10 above and below, 2 apart.
  EXPECT_EQ(box.height(), 20 + 10 + 2 + 20 + 2 + 20 + 10);
  // The labels share their right edge.
  const double right = view->zep_mediaSizeLabelField()->frame().maxX();
  EXPECT_EQ(view->zep_mediaTypeLabelField()->frame().maxX(), right);
  EXPECT_EQ(view->zep_mediaRemainLabelField()->frame().maxX(), right);
}

}  // namespace
}  // namespace caretakertest
