// Marking PPD option choices for the dialog extension.
#include "platform/printing/ppd_marking.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/printing/dialog_host.h"

namespace {

using namespace platform;

TEST(PPDMarking, ListedCustomRefusedAndForeignKeys) {
  struct Case {
    const char* keyword;
    const char* choice;  // null: no value at all
    bool taken;
    const char* markedAfter;  // the option's marked choice afterwards; null: not a PPD option
  };
  const Case cases[] = {
      {"KLVQPINPrinting", "True", true, "True"},
      {"KLVQPINPrinting", "Maybe", false, "False"},  // not listed, no custom values
      {"KLVQPINPrinting", nullptr, false, "False"},
      {"PageSize", "Letter", true, "Letter"},
      {"PageSize", "200x300", true, "Custom"},  // takes custom values
      {"PageSize", "", false, "A4"},
      {"KLVQDocumentHeight", "21000.5000000000", true, nullptr},
      {"bad\nkey", "1", false, nullptr},
  };
  // Without and with an index of the options (the dialog host's way).
  for (const bool indexed : {false, true})
    for (const Case& c : cases) {
      ppd::File ppd = ppd::open(PLATFORM_OPTIONS_FIXTURE);
      ASSERT_NE(ppd, nullptr);
      ppd::markDefaults(ppd.get());
      PrintSettings settings;
      PPDOptionIndex index;
      const auto choice = c.choice ? std::optional<std::string_view>(c.choice) : std::nullopt;
      EXPECT_EQ(
          markPPDOptionChoice(ppd.get(), settings, c.keyword, choice, indexed ? &index : nullptr),
          c.taken)
          << c.keyword << "=" << (c.choice ? c.choice : "(none)") << (indexed ? ", indexed" : "");
      auto stored = settings.getValue(c.keyword);
      if (c.taken) {
        ASSERT_TRUE(stored.ok() && stored->has_value()) << c.keyword;
        EXPECT_EQ(**stored, Value(c.choice)) << "stored as given, without a Custom. prefix";
      } else {
        EXPECT_TRUE(settings.values().empty()) << c.keyword << ": a refused write stores nothing";
      }
      if (c.markedAfter != nullptr) {
        ppd_choice_t* marked = ppd::findMarkedChoice(ppd.get(), c.keyword);
        ASSERT_NE(marked, nullptr) << c.keyword;
        EXPECT_STREQ(marked->choice, c.markedAfter)
            << c.keyword << "=" << (c.choice ? c.choice : "");
      }
    }
}

TEST(PPDMarking, ChangeNumbersMoveWhenTheMarksOrTheValuesChange) {
  // The settings hold a value while the PPD may mark another choice
  // (settings handed over without marks): writing the stored value changes
  // no value but maybe the mark, which readers of the marks must see. The
  // related number moves whenever libcups marked anything: re-marking the
  // marked paper size also clears the paper region's mark (both defaults
  // are marked at first).
  struct Case {
    const char* what;
    const char* keyword;
    const char* stored;  // the value already in the settings
    const char* marked;  // the choice marked before the write
    const char* written;
    bool changes;
    bool relatedChanges;
  };
  const Case cases[] = {
      {"same value, same mark", "KLVQPINPrinting", "True", "True", "True", false, false},
      {"same value, other mark", "KLVQPINPrinting", "True", "False", "True", true, true},
      {"other value, other mark", "KLVQPINPrinting", "False", "False", "True", true, true},
      {"other value, same mark", "KLVQPINPrinting", "False", "True", "True", true, false},
      {"custom value, value unchanged", "PageSize", "200x300", "A4", "200x300", true, true},
      {"marked paper size again", "PageSize", "A4", "A4", "A4", false, true},
  };
  for (const Case& c : cases) {
    ppd::File ppd = ppd::open(PLATFORM_OPTIONS_FIXTURE);
    ASSERT_NE(ppd, nullptr);
    ppd::markDefaults(ppd.get());
    ppd::markOption(ppd.get(), c.keyword, c.marked);
    PrintSettings settings;
    ASSERT_TRUE(settings.setValue(c.keyword, Value(c.stored)).ok());
    const auto before = settings.generation();
    const auto relatedBefore = settings.relatedGeneration();
    EXPECT_TRUE(markPPDOptionChoice(ppd.get(), settings, c.keyword, c.written)) << c.what;
    EXPECT_EQ(settings.generation() != before, c.changes) << c.what;
    EXPECT_EQ(settings.relatedGeneration() != relatedBefore, c.relatedChanges) << c.what;
  }
}

// Every option's marked choices and conflict flag, as one line.
std::string marksOf(ppd_file_t* ppd) {
  std::string marks;
  for (ppd_option_t* option = ppd::firstOption(ppd); option != nullptr;
       option = ppd::nextOption(ppd)) {
    marks += option->keyword;
    marks += option->conflicted ? "!=" : "=";
    for (int i = 0; i < option->num_choices; ++i)
      if (option->choices[i].marked) marks += std::string(option->choices[i].choice) + ",";
    marks += ' ';
  }
  return marks;
}

TEST(PPDMarking, MarksAndConflictFlagsFollowLibcupsStepByStep) {
  // The same marks go through libcups directly and through the dialog's
  // marking, which leaves out re-marks of marked choices: after every step
  // both PPDs must mark the same choices and flag the same conflicts. The
  // fixture's InputSlot Sheet conflicts with KLVQDry True; ManualFeed True
  // clears the InputSlot mark; KLVQFinish keeps several marks. The dialog
  // host marks through an index of the options and choices it asked for
  // before: the marks must follow as they do without one (KLVQDry is asked
  // for True three times, then False).
  const std::pair<const char*, const char*> steps[] = {
      {"KLVQDry", "True"},    {"InputSlot", "Sheet"},   {"KLVQDry", "True"},
      {"KLVQFinish", "Cut"},  {"KLVQFinish", "Cut"},    {"ManualFeed", "True"},
      {"KLVQDry", "True"},    {"ManualFeed", "True"},   {"InputSlot", "Sheet"},
      {"InputSlot", "Sheet"}, {"PageRegion", "Letter"}, {"PageSize", "Letter"},
      {"PageSize", "Letter"}, {"KLVQDry", "False"},
  };
  for (const bool indexed : {false, true}) {
    ppd::File direct = ppd::open(PLATFORM_LINKED_MARKS_FIXTURE);
    ppd::File dialog = ppd::open(PLATFORM_LINKED_MARKS_FIXTURE);
    ASSERT_NE(direct, nullptr);
    ASSERT_NE(dialog, nullptr);
    ppd::markDefaults(direct.get());
    ppd::markDefaults(dialog.get());
    PrintSettings settings;
    PPDOptionIndex index;
    for (const auto& [keyword, choice] : steps) {
      ppd::markOption(direct.get(), keyword, choice);
      EXPECT_TRUE(
          markPPDOptionChoice(dialog.get(), settings, keyword, choice, indexed ? &index : nullptr))
          << keyword;
      EXPECT_EQ(marksOf(dialog.get()), marksOf(direct.get()))
          << "after " << keyword << "=" << choice << (indexed ? ", indexed" : "");
    }
    EXPECT_EQ(ppd::conflicts(dialog.get()), ppd::conflicts(direct.get()));
  }
}

TEST(PPDMarking, DialogHostMarksThroughItsCallbackAndStartsWithTheDefaultPaper) {
  auto host = PrintDialogHost::openPPDFile(PLATFORM_OPTIONS_FIXTURE);
  ASSERT_TRUE(host.ok()) << host.message();
  const ZEPPDEPluginCallback& callback = **host;
  ASSERT_NE(callback.pageFormat(), nullptr);
  ASSERT_TRUE(callback.pageFormat()->paper.has_value());
  EXPECT_EQ(callback.pageFormat()->paper->ppdPaperName, "A4");
  EXPECT_TRUE(callback.willChangePPDOptionKeyValue("KLVQPINPrinting", "True"));
  EXPECT_STREQ(ppd::findMarkedChoice(callback.ppdFile(), "KLVQPINPrinting")->choice, "True");
  EXPECT_EQ(callback.printSettings()->values().get("KLVQPINPrinting"), Value("True"));
  (*host)->setPrintSettings(nullptr);
  EXPECT_FALSE(callback.willChangePPDOptionKeyValue("KLVQPINPrinting", "False"))
      << "without print settings nothing can be kept";
}

}  // namespace
