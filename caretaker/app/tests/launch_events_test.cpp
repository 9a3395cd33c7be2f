// The command line's launch events, each row of the launch table built by
// hand descriptor by descriptor.
#include <gtest/gtest.h>

#include <cstring>

#include "caretaker/app/launch_events.h"
#include "launch_fixtures.h"
#include "platform/core/plist.h"

namespace caretakertest {
namespace {

using caretaker::parseCaretakerCommandLine;
using platform::kDirectObjectKeyword;

// Takes the vector by value so that a test can pass a braced list. The Result comes back unopened,
// which lets the refusal test look at ok() without touching an event.
platform::Result<caretaker::CaretakerCommandLine> parse(std::vector<std::string> arguments) {
  return parseCaretakerCommandLine(arguments);
}

// Compares whole events, so a wrong keyword, type, nesting or item order fails. Many codes are
// written as plain numbers rather than through fourCharCode, so a fault in that packing can't
// cancel itself out on both sides: "APWR" on the command line must arrive as 0x41505752.
TEST(LaunchCommandLine, EachLaunchFormMakesItsEvent) {
  // 'APWR' = 0x41505752, 'UATR' = 0x55415452.
  const struct {
    // The words as a shell would hand them over, without a program name; the first row is
    // therefore an empty list and must give an open event without parameters.
    std::vector<std::string> arguments;
    AppEvent event;
  } cases[] = {
      {{}, openEvent()},
      {{"--queue", "q611"}, openEvent({{caretaker::fourCharCode("prdt"),
                                        bytesDescriptor(caretaker::fourCharCode("utf8"), "q611")}})},
      {{"--queue", "q611", "--request", "APWR"},
       openEvent({{kDirectObjectKeyword, EventDescriptor::ofRecord({
                                             {0x5175654E, bytesDescriptor(0x75746638, "q611")},
                                             {0x52657154, caretaker::typeCodeDescriptor(0x41505752)},
                                         })}})},
      {{"--queue", "q611", "--request", "APWR", "--prdt-record"},
       openEvent({{0x70726474, EventDescriptor::ofRecord({
                                   {0x5175654E, bytesDescriptor(0x75746638, "q611")},
                                   {0x52657154, caretaker::typeCodeDescriptor(0x41505752)},
                               })}})},
      {{"--paper-allocation", "q611", "--cdr", "2"},
       openEvent({{kDirectObjectKeyword,
                   EventDescriptor::ofList({bytesDescriptor(0x75746638, "q611"), longItem(2)})}})},
      {{"--paper-allocation", "q611"},
       openEvent({{kDirectObjectKeyword,
                   EventDescriptor::ofList({bytesDescriptor(0x75746638, "q611")})}})},
      {{"--master-setup", "usb://Kelvo/S1000?serial=1", "UATR"},
       openEvent({{0x6D727373, EventDescriptor::ofList({printerURIItem("usb://Kelvo/S1000?serial=1"),
                                                        longItem(0x55415452)})}})},
      {{"--reopen"}, reopenEvent({{0x66726E74, EventDescriptor{0x74727565, {}, {}, {}}}})},
  };
  for (const auto& c : cases) {
    std::string shown;
    // The rows have no names, so the joined arguments tell which one failed.
    for (const std::string& a : c.arguments) shown += a + " ";
    auto line = parse(c.arguments);
    // The lines below reach through the result, so a refused row has to end the test here instead
    // of being dereferenced.
    ASSERT_TRUE(line.ok()) << shown << line.message();
    EXPECT_EQ(line->event, c.event) << shown;
    // A plain launch form must not count as a run on its own; that is kept for the acts, dumps and
    // pictures tested further down.
    EXPECT_FALSE(line->runsAlone()) << shown;
    EXPECT_EQ(line->event.eventClass, 0x61657674u) << shown;
  }
}

TEST(LaunchCommandLine, AReopenOfAFirstProcessIsPrecededByAParameterlessOpen) {
  // The event is copied out because the parse result is a temporary that ends with this statement.
  const AppEvent reopen = parse({"--reopen"})->event;
  // The order matters: the bare open comes first, then the reopen unchanged. An open event, as
  // checked below, is passed on as a single event with nothing put before it.
  EXPECT_EQ(caretaker::ownLaunchEvents(reopen), (std::vector<AppEvent>{openEvent(), reopen}));
  const AppEvent open = parse({"--queue", "q"})->event;
  EXPECT_EQ(caretaker::ownLaunchEvents(open), std::vector<AppEvent>{open});
}

TEST(LaunchCommandLine, ActsDumpsAndPicturesRunTheProcessAlone) {
  auto line = parse({"--queue", "q", "--do", "click ok_", "--do", "close", "--dump",
                     "--screenshot", "/tmp/w.png"});
  ASSERT_TRUE(line.ok()) << line.message();
  // A repeated --do adds to the list instead of replacing the earlier act, and the order given is
  // kept. An act may hold a space, since it is one argument.
  EXPECT_EQ(line->acts, (std::vector<std::string>{"click ok_", "close"}));
  EXPECT_TRUE(line->dump);
  EXPECT_EQ(line->screenshot, std::filesystem::path("/tmp/w.png"));
  EXPECT_TRUE(line->runsAlone());
  // One such option is enough, even with no queue named.
  EXPECT_TRUE(parse({"--dump"})->runsAlone());
  EXPECT_TRUE(parse({"--help"})->help);
}

// The rows cover options without their value, two launch forms at once, and options whose partner
// is absent, such as --request without --queue. Codes must have four characters, so "APW" and
// "APWRX" both fail, and 4294967296 is one more than 32 bits can hold.
TEST(LaunchCommandLine, UsageErrorsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--queue"},
      {"--queue", "a", "--paper-allocation", "b"},
      {"--queue", "a", "--reopen"},
      {"--request", "APWR"},
      {"--queue", "a", "--prdt-record"},
      {"--queue", "a", "--request", "APW"},
      {"--queue", "a", "--request", "APWRX"},
      {"--cdr", "1"},
      {"--paper-allocation", "a", "--cdr", "x"},
      {"--paper-allocation", "a", "--cdr", "4294967296"},
      {"--master-setup", "usb://x"},
      {"--master-setup", "usb://x", "UAT"},
      {"--frobnicate"},
      {"--do"},
  };
  for (const auto& arguments : cases) {
    std::string shown;
    for (const std::string& a : arguments) shown += a + " ";
    EXPECT_FALSE(parse(arguments).ok()) << shown;
  }
}

}  // namespace
}  // namespace caretakertest
