// Status lines on standard error: events, vendor reasons and marker
// attributes, and what keeps printer text from forming a line of its own.
#include <gtest/gtest.h>
#include <printerio/TQKStatusNotification.h>
#include <suite/vendor.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using printerio::TQKStatusNotification;

// Expected lines are built from the configured vendor prefix, so the tests hold for whichever
// prefix the suite is built with.
const std::string kPrefix = SUITE_VENDOR_PREFIX;
const std::string kInk = kPrefix + ".vqprinter.ink";

// Standard error goes to an in-memory file while the object lives.
class StderrCapture {
 public:
  // Members initialise in declaration order, so the real standard error is duplicated into saved_
  // before dup2 replaces it. Redirecting first would save the memory file instead, and the
  // original stream would be lost.
  StderrCapture() : file_(memfd_create("stderr", 0)), saved_(dup(STDERR_FILENO)) {
    dup2(file_, STDERR_FILENO);
  }
  // Restores standard error first, which also drops its reference to the memory file; only then
  // are the two private descriptors closed. Closing saved_ earlier would leave nothing to restore
  // from.
  ~StderrCapture() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(file_);
  }
  // The lines written since the last call.
  std::vector<std::string> lines() {
    std::string text;
    char buffer[4096];
    ssize_t n;
    // After dup2, file_ and standard error share one file position. pread takes its own offset and
    // leaves that position alone; a plain read after a seek would move it, and the code under test
    // would write its next line in the wrong place.
    while ((n = pread(file_, buffer, sizeof buffer, offset_)) > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      offset_ += n;
    }
    std::vector<std::string> result;
    std::size_t start = 0;
    // Cuts at each line feed and leaves it out of the result. For "INFO: a\nINFO: b\n" the feeds
    // are at 7 and 15, so start goes 0, 8, 16 and ends at the text's size.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      result.push_back(text.substr(start, end - start));
    // Bytes left after the last line feed would be an unfinished line, which the loop drops from
    // the result; this check makes that a failure. Empty output passes, as 0 equals 0.
    EXPECT_EQ(start, text.size()) << "every line ends with a line feed";
    return result;
  }

 private:
  int file_;
  int saved_;
  // Where the previous lines() call stopped. Each call therefore drains the capture, and an
  // expectation sees just what was written since the one before it.
  off_t offset_ = 0;
};

using Lines = std::vector<std::string>;

// Builds one ink entry as the interpreter would report it. A null level is still stored under its
// key, while a null message or threshold leaves the key out altogether; the marker tests depend on
// both forms.
Value Ink(const char* color, Value level, Value lower, Array rgb, const char* model,
          Value message = Value(), Value icon = 0) {
  Dictionary ink{{"StatuskitInkInfoColor", color},
                 {"StatuskitInkInfoLevel", std::move(level)},
                 {"StatuskitInkInfoIcon", std::move(icon)},
                 {"StatuskitInkInfoRGB", std::move(rgb)},
                 {"StatuskitInkInfoModel", model}};
  if (!message.isNull()) ink.set("StatuskitInkInfoMessage", std::move(message));
  if (!lower.isNull()) ink.set("StatuskitInkInfoLowerThreshold", std::move(lower));
  return ink;
}

// A waste ink entry has no threshold key. The marker attributes give it a low level of 0, whereas
// an ink without a threshold suppresses the whole marker-low-levels line.
Value Waste(int level, const char* model) {
  return Dictionary{{"StatuskitWasteInkInfoLevel", level},
                    {"StatuskitWasteInkInfoIcon", 0},
                    {"StatuskitWasteInkInfoRGB", Array{"000000"}},
                    {"StatuskitWasteInkInfoModel", model}};
}

// Fixture with a notification that writes through the real ZEPNotificationProc. capture_ is
// declared first, so it is built before the notification and destroyed after it, and nothing the
// notification writes in its lifetime escapes to the real stream.
class StatusNotification : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reader looks at queueReasons_ when it is called, not when it is installed, so a test can
    // fill the list in its body after SetUp has run.
    notification_.SetQueueReasonReader([this] { return queueReasons_; });
    notification_.Initialize(611, "usb://Kelvo/KLV-S1000?serial=1", nullptr,
                             printerio::ZEPNotificationProc);
  }
  StderrCapture capture_;
  std::vector<std::string> queueReasons_;
  TQKStatusNotification notification_;
};

TEST(NotificationProc, WritesOneLinePerEventAndNothingUnsafe) {
  // The limit is counted without the line feed: 6 bytes of "INFO: " and 1015 of text make 1021,
  // which is still written. One more byte drops the line entirely; it is not cut short.
  const std::string longText(1021 - 6, 'x');  // "INFO: " + text = 1021 bytes
  struct Case {
    const char* name;
    Value code;
    Value text;
    Value reasons;
    Lines expected;
  };
  // In the last row each reason is within the 254 bytes allowed, but together they are not: 4 ×
  // 254 plus 3 commas is 1019, and the 8 bytes of "STATE: +" make 1027, over 1021. The whole line
  // is dropped, unlike a single bad reason, which is left out alone.
  const Case cases[] = {
      {"information", 4000, "Printing", Value(), {"INFO: Printing"}},
      {"error", 4001, "Paper jam", Value(), {"ERROR: Paper jam"}},
      {"set with reasons",
       4002,
       "ignored",
       Array{"media-jam-error", kPrefix + "-ink-low"},
       {"STATE: +media-jam-error," + kPrefix + "-ink-low"}},
      {"set without reasons", 4002, "Low ink", Value(), {"WARNING: recoverable: Low ink"}},
      {"clear with reasons", 4003, Value(), Array{"media-jam-error"}, {"STATE: -media-jam-error"}},
      {"clear without reasons", 4003, "Ink ok", Value(), {"WARNING: recovered: Ink ok"}},
      {"empty reason list", 4002, "Low ink", Array{}, {}},
      {"no text", 4000, Value(), Value(), {}},
      {"no code", Value(), "x", Value(), {}},
      {"other code", 4004, "x", Value(), {}},
      {"longest line", 4000, longText, Value(), {"INFO: " + longText}},
      {"one byte too long", 4000, longText + "x", Value(), {}},
      {"line feed in text", 4000, "done\nPPD: KLVQX=1", Value(), {}},
      {"carriage return in text", 4001, "a\rb", Value(), {}},
      {"invalid UTF-8", 4000, "caf\xc3", Value(), {}},
      {"reason with a line feed",
       4002,
       Value(),
       Array{"ok-reason", "bad\nPPD: X=1"},
       {"STATE: +ok-reason"}},
      {"reason over 254 bytes",
       4002,
       Value(),
       Array{std::string(255, 'r'), "kept"},
       {"STATE: +kept"}},
      {"joined reasons too long",
       4002,
       Value(),
       Array{std::string(254, 'a'), std::string(254, 'b'), std::string(254, 'c'),
             std::string(254, 'd')},
       {}},
  };
  StderrCapture capture;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary event;
    // A null member of the case leaves its key out of the event, so "no code" and "no text" test
    // an absent key rather than a key holding null.
    if (!c.code.isNull()) event.set(printerio::kZEPEventCodeKey, c.code.int32Value());
    if (!c.text.isNull()) event.set(printerio::kZEPErrorTextKey, c.text);
    if (!c.reasons.isNull()) event.set(printerio::ZEPErrorReasonKey(), c.reasons);
    // The reply starts with a value so that the check below proves the callback resets it, also
    // for events that write no line.
    Value reply = "stale";
    EXPECT_EQ(printerio::ZEPNotificationProc(nullptr, event, &reply), 0);
    EXPECT_TRUE(reply.isNull());
    EXPECT_EQ(capture.lines(), c.expected);
  }
}

TEST_F(StatusNotification, ErrorInformationSetsItsReasonsAndClearsThemWhenItChanges) {
  // Carries both standard and vendor reasons. The expected lines name just the standard one, so
  // the standard list wins when both are present.
  const Value jam = Dictionary{{"StatuskitErrorInfoEventCode", 2},
                               {"StatuskitErrorInfoState", 1300},
                               {"StatuskitErrorInfoMessage", "Paper jam"},
                               {"StatuskitErrorInfoStdReasons", Array{"media-jam-error"}},
                               {"StatuskitErrorInfoReasons", Array{kPrefix + "-jam-error"}}};
  // Without any reasons, setting and clearing fall back to the text forms "recoverable" and
  // "recovered", which carry the message instead of a keyword.
  const Value error = Dictionary{{"StatuskitErrorInfoEventCode", 1},
                                 {"StatuskitErrorInfoState", 2000},
                                 {"StatuskitErrorInfoMessage", "Cover open"}};
  const Value idle = Dictionary{{"StatuskitErrorInfoEventCode", 0},
                                {"StatuskitErrorInfoState", 0},
                                {"StatuskitErrorInfoMessage", "Ready"}};
  EXPECT_TRUE(notification_.NotifyStatuskitInfo(jam));
  EXPECT_TRUE(notification_.NotifyStatuskitInfo(jam));  // sent on every cycle
  EXPECT_EQ(capture_.lines(), (Lines{"STATE: +media-jam-error", "STATE: +media-jam-error"}));
  // The reasons cleared are the ones that were set (the standard ones).
  EXPECT_TRUE(notification_.NotifyStatuskitInfo(error));
  // The old error is cleared before the new one is set, and the order of the lines is part of the
  // check.
  EXPECT_EQ(capture_.lines(),
            (Lines{"STATE: -media-jam-error", "WARNING: recoverable: Cover open"}));
  // An error the printer no longer reports is cleared as a warning is.
  EXPECT_TRUE(notification_.NotifyStatuskitInfo(idle));
  EXPECT_EQ(capture_.lines(), (Lines{"WARNING: recovered: Cover open", "INFO: Ready"}));
  // The idle report has already cleared the error, so nothing is pending here and no second
  // "recovered" line may appear.
  EXPECT_EQ(notification_.ClearLastStatus(), 0);
  EXPECT_EQ(capture_.lines(), (Lines{}));
  // At the end of the checks the last error's reasons go.
  EXPECT_TRUE(notification_.NotifyStatuskitInfo(error));
  // Discards the "recoverable" line of the error just set, so that the last comparison sees the
  // clearing alone.
  capture_.lines();
  EXPECT_EQ(notification_.ClearLastStatus(), 0);
  EXPECT_EQ(capture_.lines(), (Lines{"WARNING: recovered: Cover open"}));
}

TEST_F(StatusNotification, NotifyStatusBuildsTheEventOfEachCode) {
  struct Seen {
    Value event;
  } seen;
  TQKStatusNotification recorder;
  // The callback captures nothing and reaches seen through the context pointer given to
  // Initialize. Each event overwrites the one before, so it has to be checked before the next
  // call.
  recorder.Initialize(611, "x", &seen, [](void* context, const Value& event, Value*) {
    static_cast<Seen*>(context)->event = event;
    return 0;
  });
  std::int16_t statusKey = 0;
  // A 4001 given with a reason arrives as 4002, the code for which ZEPNotificationProc writes
  // "STATE: +". The status key comes back through the last argument and is also stored in the
  // event.
  recorder.NotifyStatus(4001, 77, "Oops", Array{"r1"}, &statusKey);
  EXPECT_EQ(statusKey, 4);
  const Dictionary expectedError{{printerio::kZEPEventCodeKey, 4002},
                                 {printerio::kZEPErrorCodeKey, 77},
                                 {printerio::ZEPErrorStatusKey(), std::int16_t{4}},
                                 {printerio::kZEPEventContextKey, 77},
                                 {printerio::ZEPErrorReasonKey(), Array{"r1"}},
                                 {printerio::kZEPErrorTextKey, "Oops"}};
  EXPECT_EQ(seen.event, Value(expectedError));
  // The same code 77 is passed, but an information event carries neither an error code nor a
  // context. The whole dictionary is compared, so an extra key would fail as well.
  recorder.NotifyStatus(4000, 77, "Hello", Value(), &statusKey);
  EXPECT_EQ(statusKey, 2);
  const Dictionary expectedInfo{{printerio::kZEPEventCodeKey, 4000},
                                {printerio::ZEPErrorStatusKey(), std::int16_t{2}},
                                {printerio::kZEPErrorTextKey, "Hello"}};
  EXPECT_EQ(seen.event, Value(expectedInfo));
}

TEST_F(StatusNotification, InkReportReplacesTheQueueKeywordsOnlyWhenTheInksChange) {
  // Leftovers of an earlier job: the two ink keywords must be removed, while the media reason and
  // the settings keyword belong to others and must stay.
  queueReasons_ = {kInk + ".job11", "media-empty", kInk + ".num4",
                   kPrefix + ".vqprinter.setting.job1"};
  const Array inks{
      Ink("C", 90, 10, {"00FFFF"}, "T01 C", kPrefix + "-ink-low-warning", 2),
      Ink("M", 45, 10, {"FF00FF"}, "T01 M"),
      Ink("Y", 30, 10, {"FFFF00"}, "T01 Y", "near-end-report"),
      // A colour that may not stand in a keyword leaves its field out.
      Ink("K.x", 5, 10, {"000000"}, "T01 K"),
  };
  // Old keywords go before new ones come, so ".num4" is removed and set again. Icon 0 gives no
  // icon field, and a message loses the vendor prefix and its "-warning" or "-report" ending:
  // "near-end-report" becomes "msgnear-end".
  EXPECT_EQ(notification_.NotifyReasonInk(12, inks), 1);
  EXPECT_EQ(capture_.lines(), (Lines{
                                  "STATE: -" + kInk + ".job11",
                                  "STATE: -" + kInk + ".num4",
                                  "STATE: +" + kInk + ".job12",
                                  "STATE: +" + kInk + ".num4",
                                  "STATE: +" + kInk + ".pos1.colorC.level90.icon2.msgink-low",
                                  "STATE: +" + kInk + ".pos2.colorM.level45",
                                  "STATE: +" + kInk + ".pos3.colorY.level30.msgnear-end",
                                  "STATE: +" + kInk + ".pos4.level5",
                              }));
  EXPECT_EQ(notification_.NotifyReasonInk(12, inks), 0);
  EXPECT_TRUE(capture_.lines().empty());
  notification_.ClearUtilityPrinterStateReason();  // forgets what was written
  // Drops whatever the clearing itself wrote; the point here is that the same inks count as
  // changed again afterwards.
  capture_.lines();
  EXPECT_EQ(notification_.NotifyReasonInk(12, inks), 1);
}

TEST_F(StatusNotification, SettingsKeywordsFollowTheTableAndDropUnsafeValues) {
  const std::string base = kPrefix + ".vqprinter.setting";
  // Eight entries, of which Z is outside the table and KE's value may not
  // stand in a keyword: six keywords, and the count says six, so that a
  // reader waiting for the count sees the settings complete.
  Dictionary settings{{"C", 0},  {"F", 3},       {"H", 1},
                      {"Z", 9},  {"KS", "2200"}, {"KE", "06:00\nPPD: KLVQX=1"},
                      {"B", 30}, {"G", 0}};
  // The job ID is a string and keeps its leading zeros. Values may be numbers or strings: B's 30
  // gives "autopoweroff30" and KS's "2200" gives "silentstarttime2200".
  EXPECT_EQ(notification_.NotifyReasonMaintenanceSettings("00000101", settings), 1);
  EXPECT_EQ(capture_.lines(), (Lines{
                                  "STATE: +" + base + ".job00000101",
                                  "STATE: +" + base + ".num6",
                                  "STATE: +" + base + ".auto-power-off-batteryoff",
                                  "STATE: +" + base + ".detect-paper-widthon",
                                  "STATE: +" + base + ".plain-paper-feederfeeder1",
                                  "STATE: +" + base + ".silentstarttime2200",
                                  "STATE: +" + base + ".autopoweroff30",
                                  "STATE: +" + base + ".auto-ink-maintenanceoff",
                              }));
}

TEST_F(StatusNotification, AlignmentCancelAndOverlongKeywords) {
  const std::string base = kPrefix + ".vqprinter.alignment";
  EXPECT_EQ(notification_.NotifyReasonRegiRequest(7, 3), 1);
  // Called twice on purpose: unlike an ink report, a repeated cancel is written each time.
  notification_.NotifyReasonJobCanceled(7);
  notification_.NotifyReasonJobCanceled(7);
  // A job ID that would make the keyword longer than the scheduler keeps.
  notification_.NotifyReasonJobCanceled(std::string(240, '9'));
  const std::string cancel = "STATE: +" + kPrefix + ".vqprinter.cancel.job7";
  EXPECT_EQ(capture_.lines(),
            (Lines{"STATE: +" + base + ".job7", "STATE: +" + base + ".id3", cancel, cancel}));
}

TEST_F(StatusNotification, MediaReportConvertsKeywordsThroughTheQueueTable) {
  const std::string base = kPrefix + ".vqprinter.media";
  // The entry with an empty input bin is skipped and not counted, hence "num2" for three entries.
  // "unknown-custom" has no row in the table below, so type42 comes from "Matte"; "Odd" has none
  // either, and its size field is left out.
  const Array media{
      Dictionary{{"StatuskitMediaInfoPhysicalInputbin", "Roll1"},
                 {"StatuskitMediaInfoCurrentCustomPapertype", "unknown-custom"},
                 {"StatuskitMediaInfoCurrentpapertype", "Matte"},
                 {"StatuskitMediaInfoCurrentpapersize", "A4"},
                 {"StatuskitMediaInfoDetection", 1},
                 {"StatuskitMediaInfoLingerLength", 2500},
                 {"StatuskitMediaInfoCurrentPapersizeWidth", 21000}},
      Dictionary{{"StatuskitMediaInfoPhysicalInputbin", ""}},  // not reported
      Dictionary{{"StatuskitMediaInfoPhysicalInputbin", "Tray"},
                 {"StatuskitMediaInfoCurrentpapersize", "Odd"}},
  };
  // Without the queue's table nothing is written and the report stays due.
  EXPECT_EQ(notification_.NotifyReasonMediaInfo(5, media), 0);
  EXPECT_TRUE(capture_.lines().empty());
  // The opener returns a lookup that stands in for the queue's table. Keyword, kind and format
  // must all match: "A4" gives 7 just for kind 2 and format 10, so a query with the wrong pair
  // loses its field and fails the test.
  notification_.SetMediaKeywordTableOpener([] {
    return [](std::string_view keyword, int kind, int format) -> std::optional<std::int16_t> {
      struct Row {
        const char* keyword;
        int kind, format;
        std::int16_t id;
      };
      static const Row kRows[] = {
          {"Roll1", 3, 99, 4}, {"Tray", 3, 99, 1}, {"Matte", 1, 1, 42}, {"A4", 2, 10, 7}};
      for (const auto& row : kRows)
        if (keyword == row.keyword && kind == row.kind && format == row.format) return row.id;
      return std::nullopt;
    };
  });
  // The same media and job as before now return 1, which shows that the failed attempt was not
  // remembered as reported.
  EXPECT_EQ(notification_.NotifyReasonMediaInfo(5, media), 1);
  EXPECT_EQ(capture_.lines(),
            (Lines{"STATE: +" + base + ".job5", "STATE: +" + base + ".num2",
                   "STATE: +" + base + ".input4.type42.size7.dtct1.len2500.wid21000",
                   "STATE: +" + base + ".input1"}));
}

TEST_F(StatusNotification, MarkerAttributesOneEntryPerInkThenPerWasteInk) {
  const Array inks{Ink("C", 50, 15, {"00FFFF"}, "T01 C"),
                   Ink("LK", 30, 15, {"000000", "808080"}, "T01 LK")};
  const Array waste{Waste(80, "W1")};
  // Position ties the five lists together, so each needs one entry per marker. An ink with two
  // colours is joined without a comma, "#000000#808080", because a comma would start the next
  // marker.
  EXPECT_EQ(notification_.NotifyAttributeInk(inks, waste), 1);
  EXPECT_EQ(
      capture_.lines(),
      (Lines{"ATTR: marker-colors=#00FFFF,#000000#808080,#000000", "ATTR: marker-levels=50,30,80",
             "ATTR: marker-names='\"T01 C\"','\"T01 LK\"','\"W1\"'",
             "ATTR: marker-types=ink,ink,waste-ink", "ATTR: marker-low-levels=15,15,0"}));
  // Unchanged inks write nothing, even when the waste ink changed.
  EXPECT_EQ(notification_.NotifyAttributeInk(inks, Array{Waste(95, "W1")}), 0);
  EXPECT_TRUE(capture_.lines().empty());
}

TEST_F(StatusNotification, MarkerAttributesOfUnusualEntries) {
  struct Case {
    const char* name;
    Array inks;
    Array waste;
    Lines expected;
  };
  // Values that cannot be written leave an empty slot, so later markers keep their place: a null
  // level gives "=,1,1". A name holding one kind of quote is wrapped in the other kind, and a name
  // with both is left empty.
  const Case cases[] = {
      {"waste ink only",
       {},
       {Waste(10, "W1"), Waste(20, "W2")},
       {"ATTR: marker-colors=#000000,#000000", "ATTR: marker-levels=10,20",
        "ATTR: marker-names='\"W1\"','\"W2\"'", "ATTR: marker-types=waste-ink,waste-ink",
        "ATTR: marker-low-levels=0,0"}},
      {"an ink without threshold",
       {Ink("C", 50, Value(), {"00FFFF"}, "C")},
       {},
       {"ATTR: marker-colors=#00FFFF", "ATTR: marker-levels=50", "ATTR: marker-names='\"C\"'",
        "ATTR: marker-types=ink"}},
      {"quotes and backslashes in names, commas in a colour",
       {Ink("C", Value(), 5, {"00,FF"}, "a'b,c\\d"), Ink("M", 1, 5, {}, "x\"y"),
        Ink("Y", 1, 5, {}, "both'\"")},
       {},
       {"ATTR: marker-colors=,,", "ATTR: marker-levels=,1,1",
        "ATTR: marker-names='\"a\\'b,c\\\\d\"','\\'x\"y\\'',", "ATTR: marker-types=ink,ink,ink",
        "ATTR: marker-low-levels=5,5,5"}},
      // Only the name that cannot stand in a line is left out; the others,
      // and the line, stay.
      {"a line feed, a tab and broken UTF-8 in names",
       {Ink("C", 50, 5, {"00FFFF"}, "T\nPPD: KLVQX=1"), Ink("M", 40, 5, {"FF00FF"}, "T01 M"),
        Ink("Y", 30, 5, {"FFFF00"}, "T\t01 Y"), Ink("K", 20, 5, {"000000"}, "T01 \xC3")},
       {},
       {"ATTR: marker-colors=#00FFFF,#FF00FF,#FFFF00,#000000", "ATTR: marker-levels=50,40,30,20",
        "ATTR: marker-names=,'\"T01 M\"',,", "ATTR: marker-types=ink,ink,ink,ink",
        "ATTR: marker-low-levels=5,5,5,5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per case has no remembered inks, so no case can be suppressed as unchanged. Its
    // lines still reach the fixture's capture_, which redirects standard error for the whole
    // process.
    TQKStatusNotification notification;
    notification.Initialize(611, "x", nullptr, printerio::ZEPNotificationProc);
    notification.NotifyAttributeInk(c.inks, c.waste);
    EXPECT_EQ(capture_.lines(), c.expected);
  }
}

TEST_F(StatusNotification, ClearingWritesOnlyTheVendorsStaleReasons) {
  queueReasons_ = {kPrefix + "-ink-low-warning", kPrefix + ".vqprinter.ink.job3",
                   kPrefix + ".vqpd.silent.on", "media-empty-error", "org.other-x"};
  notification_.ClearRemainedStatus();
  notification_.ClearAllStatus();
  notification_.SetPrintingSystem(1);
  notification_.ClearInformationStatus();
  // The output of all four calls is compared at once, in order. Reasons without the vendor prefix
  // are not removed one by one, and the last line has a single space as its text, since an event
  // without text writes nothing.
  EXPECT_EQ(capture_.lines(),
            (Lines{"STATE: -" + kPrefix + "-ink-low-warning",
                   "STATE: -" + kPrefix + ".vqprinter.ink.job3",
                   "STATE: -" + kPrefix + ".vqpd.silent.on", "STATE: none", "INFO:  "}));
}

TEST_F(StatusNotification, TimersStartExpiredAndClearingRestartsTheFirst) {
  auto clock = std::make_shared<platform::ManualClock>();
  TQKStatusNotification notification;
  // The manual clock stands still unless advanced, so a timer's state can change in this test
  // through the calls alone, not through elapsed time.
  notification.SetClock(clock);
  notification.Initialize(611, "x", nullptr, nullptr);
  bool expired = false;
  notification.firstTimer()->GetTimerStatusWithNano(&expired, nullptr, nullptr);
  EXPECT_TRUE(expired);
  notification.secondTimer()->GetTimerStatusWithNano(&expired, nullptr, nullptr);
  EXPECT_TRUE(expired);
  // Reports an error first so that ClearLastStatus has a status to clear.
  notification.NotifyStatuskitInfo(
      Dictionary{{"StatuskitErrorInfoEventCode", 1}, {"StatuskitErrorInfoState", 5}});
  notification.ClearLastStatus();
  // expired still holds true from the reads above, so the false expected next must come from this
  // call.
  notification.firstTimer()->GetTimerStatusWithNano(&expired, nullptr, nullptr);
  EXPECT_FALSE(expired);
}

}  // namespace
