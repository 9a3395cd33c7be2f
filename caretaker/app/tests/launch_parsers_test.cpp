// From launch events to launch information: each form, the parsers' order
// and the bad input that makes a parser yield nothing (so that the next
// applies, finally the printer list).
#include <gtest/gtest.h>

#include <cstring>

#include "caretaker/app/launch_events.h"
#include "caretaker/app/launch_information.h"
#include "launch_fixtures.h"
#include "platform/core/plist.h"

namespace caretakertest {
namespace {

using caretaker::fourCharCode;
using platform::kDirectObjectKeyword;

// The first two are parameter keywords and the third a descriptor type; in an event the keyword
// says which form is meant, the type how its bytes are to be read.
constexpr FourCharCode kPrdt = fourCharCode("prdt");
constexpr FourCharCode kMrss = fourCharCode("mrss");
constexpr FourCharCode kUtf8 = fourCharCode("utf8");

const std::string kURI352 = "socket://192.0.2.7:9100";

// The queues differ so that a mix-up shows: q611 has CD-R value 1 and q352 has 3, while "plain"
// exists but has no supported printer, so its launches have no model.
FakeLaunchPrinters printers() {
  return FakeLaunchPrinters({{"q611", kURI611, true, "KLV-S1000 Pro", 1},
                             {"q352", kURI352, true, "KLV-L6200", 3},
                             {"plain", "ipp://192.0.2.9/ipp/print", false, "", 0}});
}

// The launch information in one line: kind, queue and CD-R value of the
// model (or "no model"), request codes.
std::string describe(const caretaker::LaunchInformation& information) {
  // Flattening the result to text lets one string comparison cover the kind, model and codes
  // together. A field that should be empty but is set adds words and fails the case.
  std::string text = information.launchType;
  // A model is shown whatever the launch kind, so a "DoubleClick" that wrongly kept one would
  // fail. Its absence is spelled out just for the kinds that are about a printer; for the other
  // two it is the normal state.
  if (information.printerModel)
    text += " " + information.printerModel->zep_queName.value_or("?") + " cdr " +
            std::to_string(information.printerModel->zep_cdrSupport);
  else if (information.launchType != "DoubleClick" && information.launchType != "RelaunchDock")
    text += " no model";
  // Both codes are optional and labelled separately, so a master-setup code that ended up as an
  // application task would read "task UATR" instead of "master UATR".
  if (information.applicationRequestTask)
    text += " task " + platform::fourCharCodeText(*information.applicationRequestTask);
  if (information.masterSetupRequest)
    text += " master " + platform::fourCharCodeText(*information.masterSetupRequest);
  return text;
}

EventDescriptor list(std::vector<EventDescriptor> items) { return EventDescriptor::ofList(std::move(items)); }

struct Case {
  // Says what the event is meant to show; it is printed on a mismatch, as the events themselves
  // are hard to read.
  const char* what;
  AppEvent event;
  std::string expected;
};

// Runs the cases against one set of fake queues, which the lookups don't change, so their order
// doesn't matter. A mismatch doesn't stop the cases after it. withDock decides whether the parser
// for 'frnt' takes part.
void check(const std::vector<Case>& cases, bool withDock) {
  auto fake = printers();
  for (const Case& c : cases)
    EXPECT_EQ(describe(caretaker::launchInformationForEvent(c.event, fake, withDock)), c.expected)
        << c.what;
}

// Expected texts show where the CD-R value comes from. Naming q352 gives 3, the queue's own value,
// but a paper allocation takes it from the event: items 0 then 2 give 2, and no 'long' gives 0
// even though q611 has 1. An unsupported queue keeps its launch kind with "no model" in a
// direct-object request, yet the same record under 'prdt' falls back to the printer list.
TEST(LaunchParsers, EachFormGivesItsLaunch) {
  check({
            {"no parameter", openEvent(), "DoubleClick"},
            {"'prdt' text", openEvent({{kPrdt, EventDescriptor::text("q611")}}), "PrinterSetting q611 cdr 1"},
            {"'prdt' 'TEXT', the queue's name in other case",
             openEvent({{kPrdt, bytesDescriptor(fourCharCode("TEXT"), "Q352")}}),
             "PrinterSetting q352 cdr 3"},
            {"'prdt' naming a queue of no supported printer",
             openEvent({{kPrdt, EventDescriptor::text("plain")}}), "PrinterSetting no model"},
            {"direct-object request record",
             openEvent({{kDirectObjectKeyword, requestRecord("q611", fourCharCode("APWR"))}}),
             "Application q611 cdr 1 task APWR"},
            {"direct-object request record of a queue of no supported printer",
             openEvent({{kDirectObjectKeyword, requestRecord("plain", fourCharCode("APWR"))}}),
             "Application no model task APWR"},
            {"request record under 'prdt'",
             openEvent({{kPrdt, requestRecord("q352", fourCharCode("MDUP"))}}),
             "Application q352 cdr 3 task MDUP"},
            {"request record under 'prdt' of a queue of no supported printer: the printer list",
             openEvent({{kPrdt, requestRecord("plain", fourCharCode("MDUP"))}}), "DoubleClick"},
            {"paper allocation: the last 'long' wins",
             openEvent({{kDirectObjectKeyword, list({EventDescriptor::text("q352"), longItem(0), longItem(2)})}}),
             "PaperAllocation q352 cdr 2"},
            {"paper allocation without 'long': CD-R 0",
             openEvent({{kDirectObjectKeyword, list({EventDescriptor::text("q611")})}}),
             "PaperAllocation q611 cdr 0"},
            {"paper allocation: types compared case-insensitively, the last text wins",
             openEvent({{kDirectObjectKeyword,
                         list({bytesDescriptor(fourCharCode("text"), "nosuch"),
                               bytesDescriptor(fourCharCode("UTF8"), "q611"), longItem(5)})}}),
             "PaperAllocation q611 cdr 5"},
            {"master setup",
             openEvent({{kMrss, list({printerURIItem(kURI611), longItem(fourCharCode("UATR"))})}}),
             "MasterSetup q611 cdr 1 master UATR"},
            {"master setup, code first",
             openEvent({{kMrss, list({longItem(fourCharCode("UPLT")), printerURIItem(kURI352)})}}),
             "MasterSetup q352 cdr 3 master UPLT"},
            {"'QueN' of exactly its bytes, no terminator",
             openEvent({{kDirectObjectKeyword, requestRecord("q611", fourCharCode("SLMD"))}}),
             "Application q611 cdr 1 task SLMD"},
        },
        false);
}

// The events here are mostly well formed but name something that can't be used. "DoubleClick" is
// the result when no parser accepts the event, the same as for a launch without parameters. In the
// last case 'frnt' is ignored because the dock parser is switched off.
TEST(LaunchParsers, WhatNoFormMeetsIsThePrinterList) {
  check({
            {"unknown queue", openEvent({{kPrdt, EventDescriptor::text("nosuch")}}), "DoubleClick"},
            {"request code zero", openEvent({{kDirectObjectKeyword, requestRecord("q611", 0)}}), "DoubleClick"},
            {"request record of an unknown queue",
             openEvent({{kDirectObjectKeyword, requestRecord("nosuch", fourCharCode("APWR"))}}),
             "DoubleClick"},
            {"paper allocation of an unknown queue",
             openEvent({{kDirectObjectKeyword, list({EventDescriptor::text("nosuch")})}}), "DoubleClick"},
            {"paper allocation without a name",
             openEvent({{kDirectObjectKeyword, list({longItem(1)})}}), "DoubleClick"},
            {"master setup of a URI no queue has",
             openEvent({{kMrss, list({printerURIItem("usb://none"), longItem(fourCharCode("UATR"))})}}),
             "DoubleClick"},
            {"master setup with a code not of the four",
             openEvent({{kMrss, list({printerURIItem(kURI611), longItem(fourCharCode("ABCD"))})}}),
             "DoubleClick"},
            {"master setup: the last code wins, also when it counts as none",
             openEvent({{kMrss, list({printerURIItem(kURI611), longItem(fourCharCode("UATR")),
                                      longItem(fourCharCode("ABCD"))})}}),
             "DoubleClick"},
            {"master setup without a code", openEvent({{kMrss, list({printerURIItem(kURI611)})}}),
             "DoubleClick"},
            {"an unknown keyword", openEvent({{fourCharCode("zzzz"), EventDescriptor::text("q611")}}),
             "DoubleClick"},
            {"'frnt' in an open event before launching finished",
             openEvent({{fourCharCode("frnt"), EventDescriptor{fourCharCode("true"), {}, {}, {}}}}),
             "DoubleClick"},
        },
        false);
}

// Many of these inputs are an accepted form spoiled at one point. That matters because refusals
// look alike in the result: if the starting event were itself refused, a case would pass without
// testing its own rule.
TEST(LaunchParsers, BadInputYieldsNothing) {
  // The padding alone is as long as the limit, so the list built around it, with its keys and URI,
  // is certain to be over. The URI in it is a known one, leaving size as the reason for refusal.
  const std::string large(caretaker::kMaxMasterSetupPropertyListBytes, 'x');
  // Wraps any value as an 'appa' item, since printerURIItem can build just the correct dictionary.
  // The cases below need a bare string, a number as the URI and an oversized dictionary.
  const auto plist = [](const platform::Value& value) {
    EventDescriptor item;
    item.type = fourCharCode("appa");
    item.bytes = platform::serializePropertyList(value, platform::PlistFormat::Binary).value();
    return item;
  };
  EventDescriptor extraKey = requestRecord("q611", fourCharCode("APWR"));
  // Both required keys are still there and valid; the additional one is enough to refuse the
  // record, so unknown keys are not skipped.
  extraKey.record[fourCharCode("zzzz")] = EventDescriptor::text("x");
  EventDescriptor queueAsLong = requestRecord("q611", fourCharCode("APWR"));
  // The bytes still spell q611, so the refusal must come from the declared type and not from the
  // contents.
  queueAsLong.record[fourCharCode("QueN")].type = fourCharCode("long");
  EventDescriptor requestAsLong = requestRecord("q611", fourCharCode("APWR"));
  // The four bytes of the code stay as they were. A 'long' is also four bytes, so size can't tell
  // the two apart and the type has to be checked.
  requestAsLong.record[fourCharCode("ReqT")].type = fourCharCode("long");
  EventDescriptor shortRequest = requestRecord("q611", fourCharCode("APWR"));
  // Cuts the code from four bytes to three while its type stays right, the reverse of the case
  // above: here the length must be what is checked.
  shortRequest.record[fourCharCode("ReqT")].bytes.resize(3);
  EventDescriptor recordOfOtherType = requestRecord("q611", fourCharCode("APWR"));
  // The fields remain complete and readable, so a parser that looked at the contents without the
  // record's own type would accept it.
  recordOfOtherType.type = fourCharCode("xxxx");
  // The vector is filled to the limit with valid items and the queue name comes as one more, 65
  // items for a limit of 64. Without the limit this would be an ordinary paper allocation for q611
  // with CD-R value 1.
  std::vector<EventDescriptor> manyItems(platform::kMaxDescriptorItems, longItem(1));
  manyItems.push_back(EventDescriptor::text("q611"));
  EventDescriptor shortLong = longItem(1);
  // Two bytes are left of four. The queue text beside it is valid, so the whole allocation is
  // given up and the damaged number isn't treated as a missing one, which would give CD-R value 0.
  shortLong.bytes.resize(2);
  EventDescriptor upperAppa = printerURIItem(kURI611);
  // The same property list under the upper-case type. Paper allocation ignores case in item types,
  // as 'text' and 'UTF8' show above, but master setup does not, so the two comparisons must not be
  // merged into one.
  upperAppa.type = fourCharCode("APPA");

  // Bad text is tried in several ways: bytes that aren't UTF-8, a name with a slash, and a name
  // with a trailing zero byte. That zero is passed with an explicit length of 5, since a plain
  // literal would end before it.
  check({
            {"'prdt' text not UTF-8", openEvent({{kPrdt, bytesDescriptor(kUtf8, "q\xff\xfe")}}), "DoubleClick"},
            {"'prdt' of a number type", openEvent({{kPrdt, longItem(1)}}), "DoubleClick"},
            {"'prdt' naming no valid queue", openEvent({{kPrdt, EventDescriptor::text("q6/11")}}), "DoubleClick"},
            {"'QueN' with a terminator",
             openEvent({{kDirectObjectKeyword, requestRecord(std::string_view("q611\0", 5), fourCharCode("APWR"))}}),
             "DoubleClick"},
            {"a request record with another key", openEvent({{kDirectObjectKeyword, extraKey}}), "DoubleClick"},
            {"'QueN' of a number type", openEvent({{kDirectObjectKeyword, queueAsLong}}), "DoubleClick"},
            {"'ReqT' of a number type", openEvent({{kDirectObjectKeyword, requestAsLong}}), "DoubleClick"},
            {"'ReqT' of three bytes", openEvent({{kDirectObjectKeyword, shortRequest}}), "DoubleClick"},
            {"a record of an unknown kind", openEvent({{kDirectObjectKeyword, recordOfOtherType}}), "DoubleClick"},
            {"paper allocation with a record item",
             openEvent({{kDirectObjectKeyword, list({EventDescriptor::text("q611"), requestRecord("q611", 1)})}}),
             "DoubleClick"},
            {"paper allocation with a 'long' of two bytes",
             openEvent({{kDirectObjectKeyword, list({EventDescriptor::text("q611"), shortLong})}}), "DoubleClick"},
            {"paper allocation with text not UTF-8",
             openEvent({{kDirectObjectKeyword, list({bytesDescriptor(kUtf8, "\xc3")})}}), "DoubleClick"},
            {"more than 64 items", openEvent({{kDirectObjectKeyword, list(manyItems)}}), "DoubleClick"},
            {"'appa' that is no property list",
             openEvent({{kMrss, list({bytesDescriptor(fourCharCode("appa"), "Printer URI"),
                                      longItem(fourCharCode("UATR"))})}}),
             "DoubleClick"},
            {"'appa' too large",
             openEvent({{kMrss, list({plist(platform::Value(platform::Dictionary{
                                          {"Printer URI", platform::Value(kURI611)},
                                          {"Padding", platform::Value(large)}})),
                                      longItem(fourCharCode("UATR"))})}}),
             "DoubleClick"},
            {"'appa' not a dictionary",
             openEvent({{kMrss, list({plist(platform::Value(kURI611)), longItem(fourCharCode("UATR"))})}}),
             "DoubleClick"},
            {"'appa' whose URI is no text",
             openEvent({{kMrss, list({plist(platform::Value(platform::Dictionary{{"Printer URI", platform::Value(1)}})),
                                      longItem(fourCharCode("UATR"))})}}),
             "DoubleClick"},
            {"'APPA': master-setup types are compared exactly",
             openEvent({{kMrss, list({upperAppa, longItem(fourCharCode("UATR"))})}}), "DoubleClick"},
        },
        false);
}

// With the dock parser on, 'frnt' gives "RelaunchDock" for a reopen and also for an open event,
// the very event that gave "DoubleClick" above with the parser off. It adds to the other forms and
// doesn't replace them: a reopen naming q611 still opens that printer, also when 'frnt' is
// present, and a reopen with no parameters stays a "DoubleClick".
TEST(LaunchParsers, TheDockParserRunsForReopensAndAfterLaunching) {
  // The type code itself carries the value, so the descriptor has no bytes, items or record.
  const EventDescriptor front{fourCharCode("true"), {}, {}, {}};
  check({
            {"reopen with 'frnt'", reopenEvent({{fourCharCode("frnt"), front}}), "RelaunchDock"},
            {"reopen without parameters", reopenEvent(), "DoubleClick"},
            {"reopen naming a queue", reopenEvent({{kPrdt, EventDescriptor::text("q611")}}),
             "PrinterSetting q611 cdr 1"},
            {"open with 'frnt' after launching", openEvent({{fourCharCode("frnt"), front}}), "RelaunchDock"},
            {"a queue wins over 'frnt'",
             reopenEvent({{kPrdt, EventDescriptor::text("q611")}, {fourCharCode("frnt"), front}}),
             "PrinterSetting q611 cdr 1"},
        },
        true);
}

}  // namespace
}  // namespace caretakertest
