// The capability queries (answered by a scripted accessor where the sample
// data give no such case), the default print settings and the page-size
// constraint block.
#include <gtest/gtest.h>

#include "media_update_test_support.h"
#include "platform/core/system.h"
#include "printercore/paper.h"
#include "scripted_accessor.h"

namespace mediaupdatetest {
namespace {

using namespace servicekit;
using Slot = accessors::SettingSlot;

std::optional<std::int16_t> slot(const AccessorScript::Settings& settings, Slot which) {
  return ScriptedAccessor::setting(settings, which);
}

// A media whose three print-mode positions hold the qualities 30 ("none"),
// 10 and 10, and whose default quality is 10, under the settings the
// print-mode query must give: the media, margin 0 and special mode 0.
AccessorScript printModeScript() {
  AccessorScript script;
  script.menuLink = [](const auto& settings, std::int16_t changed, std::int16_t required)
      -> std::optional<std::vector<std::int16_t>> {
    // A query under other settings gets no answer, so forgetting the margin or the special mode
    // makes the query fail instead of passing unnoticed.
    if (changed != 1 || slot(settings, accessors::kSlotMediaType) != 51 ||
        slot(settings, accessors::kSlotMarginType) != 0 ||
        slot(settings, accessors::kSlotSpecialMode) != 0)
      return std::nullopt;
    // The required numbers 29, 30 and 31 are the print-mode positions 1, 2 and 3.
    if (required == 29) return std::vector<std::int16_t>{30};
    if (required == 30 || required == 31) return std::vector<std::int16_t>{10};
    return std::nullopt;
  };
  // The default quality is given whatever the settings are, so for media 50 only the position
  // queries above fail.
  script.menuLinkDefault = [](const auto&, std::int16_t changed,
                              std::int16_t required) -> std::optional<std::int16_t> {
    if (changed == 1 && required == 3) return 10;
    return std::nullopt;
  };
  return script;
}

// The three queries are static and take just an accessor, so no manager or queue is set up. Each
// gets its own script: linked menus for the print mode, plain defaults for the mapped quality, a
// list of available values for borderless printing.
TEST(MediaUpdateCapabilityQueries, ThePrintModeIsTheFirstPositionHoldingTheDefaultQuality) {
  ScriptedAccessor accessor(printModeScript());
  // Position 1 holds "none" (30): position 2 is the first with quality 10.
  EXPECT_EQ(ZEPMediaUpdateManager::defaultPrintModeWithCommonAccessor(&accessor, 51), 2);
  EXPECT_EQ(ZEPMediaUpdateManager::defaultPrintModeWithCommonAccessor(&accessor, 50), -1)
      << "a failing query";
  EXPECT_EQ(ZEPMediaUpdateManager::defaultPrintModeWithCommonAccessor(nullptr, 51), -1);

  ScriptedAccessor defaults;
  // Quality 10 is compared with 5, 10 and 10 at positions 1 to 3; the first match is position 2.
  defaults.defaults = {{3, 10}, {29, 5}, {30, 10}, {31, 10}};
  EXPECT_EQ(ZEPMediaUpdateManager::defaultMappedPrintQualityWithCommonAccessor(&defaults), 2);
  // Position 2 would still match, yet the answer becomes -1: a missing value at a later position
  // fails the whole query.
  defaults.defaults.erase(31);
  EXPECT_EQ(ZEPMediaUpdateManager::defaultMappedPrintQualityWithCommonAccessor(&defaults), -1);

  ScriptedAccessor margins;
  // Value 1 in list 35 is what makes borderless printing supported; 0 alone does not.
  margins.available = {{35, {0, 1}}};
  EXPECT_TRUE(ZEPMediaUpdateManager::isBorderlessSupportedWithCommonAccessor(&margins));
  margins.available = {{35, {0}}};
  EXPECT_FALSE(ZEPMediaUpdateManager::isBorderlessSupportedWithCommonAccessor(&margins));
}

class MediaUpdateDefaults : public MediaUpdateTest {
 protected:
  // A manager whose accessors over files answer from the script.
  std::shared_ptr<ZEPMediaUpdateManager> scripted(const AccessorScript& script) {
    // this-> is needed because the new local variable already hides the member function of the
    // same name in its own initializer.
    auto manager = this->manager("q611");
    MediaUpdateAccessorMakers makers = MediaUpdateAccessorMakers::factories();
    // The script is captured by value, so the manager may outlive the caller's script, and later
    // changes to that script do not reach it.
    makers.capabilityForFiles = [script](std::int16_t, const char**, unsigned long) {
      return std::make_unique<ScriptedAccessor>(script);
    };
    manager->setAccessorMakers(std::move(makers));
    return manager;
  }
};

TEST_F(MediaUpdateDefaults, TheDefaultLinesFollowTheDatabaseDefaults) {
  const std::string ppd =
      "*DefaultKLVQPrintQuality: 10\n*DefaultKLVQPQualitySlider: 3\n*DefaultKLVQPrintMode2: 2\n"
      "*Next: 1\n";
  // The scripted maker ignores the file names it is given, so its answers do not depend on this
  // folder.
  const PathCollection files{"/nowhere/", "PopHeader.pop"};
  const struct {
    const char* name;
    // Key 3 is the default quality; keys 29 to 31 are the qualities at positions 1 to 3. The
    // position that equals key 3 becomes the value of DefaultKLVQPrintMode2.
    std::map<std::int16_t, std::int16_t> defaults;
    std::string before;
    bool answer;
    std::string after;
  } cases[] = {
      // Quality 15 sits in position 3; its slider position is 2.
      {"all three written", {{3, 15}, {29, 5}, {30, 10}, {31, 15}}, ppd, true,
       "*DefaultKLVQPrintQuality: 15\n*DefaultKLVQPQualitySlider: 2\n*DefaultKLVQPrintMode2: 3\n"
       "*Next: 1\n"},
      // Quality 7 has no slider position and sits in no position.
      {"a quality without a slider position", {{3, 7}, {29, 5}, {30, 10}, {31, 15}}, ppd, false,
       "*DefaultKLVQPrintQuality: 7\n*DefaultKLVQPQualitySlider: 3\n*DefaultKLVQPrintMode2: 2\n"
       "*Next: 1\n"},
      {"a keyword the PPD lacks is never added", {{3, 15}, {29, 5}, {30, 10}, {31, 15}},
       "*DefaultKLVQPQualitySlider: 3\n*DefaultKLVQPrintMode2: 2\n*Next: 1\n", false,
       "*DefaultKLVQPQualitySlider: 2\n*DefaultKLVQPrintMode2: 3\n*Next: 1\n"},
  };
  // A false answer does not mean an untouched text. With quality 7 the quality line is still
  // rewritten while the slider and mode lines keep 3 and 2; with the quality line absent the other
  // two are still updated.
  for (const auto& c : cases) {
    AccessorScript script;
    script.defaults = c.defaults;
    std::string text = c.before;
    EXPECT_EQ(scripted(script)->writeDefaultPrintQualityWithfileCollectionArray(&files, &text,
                                                                                nullptr, nullptr),
              c.answer)
        << c.name;
    EXPECT_EQ(text, c.after) << c.name;
  }

  AccessorScript resolution;
  resolution.defaults = {{7, 720}};
  const auto manager = scripted(resolution);
  std::string text = "*DefaultResolution: 720X720DPI\n*Next: 1\n";
  // The line already names 720x720dpi but for case, so it is left as written and the answer is
  // true, although this text has no Resolution choices at all.
  EXPECT_TRUE(manager->writeDefaultResolutionWithfileCollectionArray(&files, &text));
  EXPECT_EQ(text, "*DefaultResolution: 720X720DPI\n*Next: 1\n") << "the same but for case";
  const std::string offered =
      "*DefaultResolution: 600x600dpi\n*Resolution 600x600dpi/600: \"\"\n"
      "*Resolution 720x720dpi/720: \"\"\n";
  // Here the default really changes, from 600 to 720, which is accepted because a Resolution line
  // offers 720x720dpi.
  text = offered;
  EXPECT_TRUE(manager->writeDefaultResolutionWithfileCollectionArray(&files, &text));
  EXPECT_EQ(text, "*DefaultResolution: 720x720dpi\n*Resolution 600x600dpi/600: \"\"\n"
                  "*Resolution 720x720dpi/720: \"\"\n");
  // A resolution the Resolution option does not offer is not the default.
  const std::string notOffered = "*DefaultResolution: 600x600dpi\n*Resolution 600x600dpi/600: \"\"\n";
  text = notOffered;
  EXPECT_FALSE(manager->writeDefaultResolutionWithfileCollectionArray(&files, &text));
  EXPECT_EQ(text, notOffered);
}

// The PPD page-size name of a borderless paper size for model 611 (the
// paper tables' borderless names, with the model's own names).
std::string borderlessName(std::int16_t size) {
  // The lookup is checked with EXPECT, as ASSERT cannot be used in a function that returns a
  // value. After a failure the name may still be null, and an empty string is returned rather than
  // one built from a null pointer.
  QKPaper paper{};
  EXPECT_EQ(QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(size, &paper, 2, 1,
                                                                           kModel611),
            0)
      << size;
  return paper.name != nullptr ? paper.name : "";
}

TEST_F(MediaUpdateDefaults, ConstraintsNameTheChoiceOfEachMediaThatCannotPrintBorderless) {
  // Borderless printing allows the sizes 3 and 5 of the available 3, 5 and
  // 7; the matte media (51) prints borderless, the canvas does not.
  AccessorScript script;
  script.available = {{35, {0, 1}}, {10, {3, 5, 7}}};
  script.menuLink = [](const auto& settings, std::int16_t changed, std::int16_t required)
      -> std::optional<std::vector<std::int16_t>> {
    // The sizes are given as 5, 3 although the available list has 3 before 5. The expected lines
    // start with 3, so this answer only selects sizes and the available list sets their order; 7
    // is left out.
    if (changed == 35 && required == 10 && slot(settings, accessors::kSlotMarginType) == 1)
      return std::vector<std::int16_t>{5, 3};
    // Margin 1 is offered for media 51 alone, so the canvas is the media that needs constraints.
    if (changed == 1 && required == 35)
      return slot(settings, accessors::kSlotMediaType) == 51 ? std::vector<std::int16_t>{0, 1}
                                                             : std::vector<std::int16_t>{0};
    return std::nullopt;
  };
  const auto manager = scripted(script);
  saveFetched(*manager, {kMatteTOLMID, kCanvasTOLMID});
  const PathCollection files{*manager->temporaryContainerPath(), "PopHeader.pop",
                             "00000000-0000-0000-0000-000000000129.mdx",
                             "0e0e0e0e-0000-4001-8000-00000000c0de.mdx"};
  // Only the media with data in the container are constrained: of them the
  // canvas, named by its 32-bit ID, for 3 and 5 in the order available.
  const std::string lines = "*UIConstraints: *PageSize " + borderlessName(3) +
                            " *KLVQMediaType 18924766\n*UIConstraints: *PageSize " +
                            borderlessName(5) + " *KLVQMediaType 18924766\n";
  // The block opens and closes with an empty line, the same shape that
  // writeUIConstraintsWithUIConstString is given in the last test.
  EXPECT_EQ(manager->uiConstraintsStringWithmodelID(kModel611, &files, nullptr, nullptr),
            "\n" + lines + "\n");

  // A model without borderless printing: one line end.
  script.available[35] = {0};
  // A new manager is needed, since the first one works from its own copy of the unchanged script.
  EXPECT_EQ(scripted(script)->uiConstraintsStringWithmodelID(kModel611, &files, nullptr, nullptr),
            "\n");
}

TEST(MediaUpdateConstraints, OlderSystemsNameThePlainTablesBorderlessSizes) {
  const std::vector<std::int16_t> sizes = {3};
  QKPaper plain{}, own{};
  // The two lookups differ only in the fourth argument: 1 takes the model's own names, 0 those of
  // the plain tables. Both assertions come before the system version is changed, so a failure that
  // leaves the test early cannot leave the changed version behind.
  ASSERT_EQ(QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(3, &own, 2, 1, kModel611), 0);
  ASSERT_EQ(QKPaperFindWithQKPaperSizeAndPaperNameTypeAndModelIDAndMargin(3, &plain, 2, 0, kModel611), 0);
  platform::setOSVersion(platform::OSVersion{10, 5, 8});
  const auto older = ZEPMediaUpdateManager::zepUIConstBaseStringWithModelID(kModel611, sizes, sizes, 7);
  // Reset before the second query, which must see the real system version, and before the
  // expectations, so that later tests see it too.
  platform::resetOSVersion();
  const auto current = ZEPMediaUpdateManager::zepUIConstBaseStringWithModelID(kModel611, sizes, sizes, 7);
  EXPECT_EQ(older, "*UIConstraints: *PageSize " + std::string(plain.name) + " *KLVQMediaType 7\n\n");
  EXPECT_EQ(current, "*UIConstraints: *PageSize " + std::string(own.name) + " *KLVQMediaType 7\n\n");
  // An empty first list gives no string at all, even though the second list has a size.
  const std::vector<std::int16_t> none;
  EXPECT_FALSE(ZEPMediaUpdateManager::zepUIConstBaseStringWithModelID(kModel611, none, sizes, 7));
}

TEST(MediaUpdateConstraints, TheBlockReplacesEveryConstraintGroupAndNamesOnlyExistingChoices) {
  const auto manager = ZEPMediaUpdateManager::initWithQueName("q", kModel611);
  // The only media-type choice here is 50, so constraints that name 1000 have no choice to refer
  // to.
  const std::string group =
      "*OpenUI *KLVQMediaType/Media Type: PickOne\n*DefaultKLVQMediaType: 50\n"
      "*KLVQMediaType 50/Glossy: \"\"\n*CloseUI: *KLVQMediaType\n";
  const std::string block = "\n*UIConstraints: *PageSize A4 *KLVQMediaType 50\n\n";
  const std::string preset = "*APPrinterPreset P/x: \"\n\"\n*End\n";
  const struct {
    const char* name;
    std::string before, constraints, after;
  } cases[] = {
      {"no constraints: before the first preset", group + preset, block, group + block + preset},
      {"no constraints and no preset: appended", group, block, group + block},
      {"two groups with their duplex constraints, up to the blank line after the last",
       group + "*UIConstraints: *PageSize A4 *KLVQMediaType 1\n\n*X: 1\n"
               "*UIConstraints: *KLVQMediaType 50 *Duplex\n\n*Y: 2\n",
       block, group + block + "*Y: 2\n"},
      {"no blank line after any: inserted at the first", group + "*UIConstraints: *A *B\n*Z: 1\n",
       block, group + block + "*UIConstraints: *A *B\n*Z: 1\n"},
      {"a model without borderless printing", group + "*UIConstraints: *A *B\n\n*Z: 1\n", "\n",
       group + "\n*Z: 1\n"},
      {"lines of a media without a choice are left out", group,
       block + "*UIConstraints: *PageSize A4 *KLVQMediaType 1000\n"
               "*UIConstraints: *PageSize A3 *KLVQMediaType 1000\n\n",
       group + block},
  };
  // Replacement runs from the first constraint through the blank line after the last one, so the
  // unrelated "*X: 1" between two groups goes as well. Without such a blank line nothing is
  // removed, and the old constraint stays behind the new block. When the lines for 1000 are
  // dropped, the blank line that closes them is dropped too.
  for (const auto& c : cases) {
    std::string text = c.before;
    // The answer is true in every case, also where old constraints remain or lines are left out,
    // so only the comparison of the text tells the cases apart.
    EXPECT_TRUE(manager->writeUIConstraintsWithUIConstString(c.constraints, &text, nullptr, nullptr))
        << c.name;
    EXPECT_EQ(text, c.after) << c.name;
  }
}

}  // namespace
}  // namespace mediaupdatetest
