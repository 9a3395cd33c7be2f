// kelvo-ui-sampler as a program, headless: its acts and dump, and exit
// statuses that say what happened.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "suitetest/process.h"
#include "suitetest/temp_root.h"

namespace {

// No display of any kind, so nothing can reach a window system by mistake.
suitetest::ProcessResult runSampler(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), SAMPLER_PROGRAM);
  return suitetest::runProcess(
      arguments, {.environment = {{"DISPLAY", std::nullopt},
                                  {"WAYLAND_DISPLAY", std::nullopt},
                                  {"QT_QPA_PLATFORM", std::nullopt}}});
}

TEST(SamplerProgram, actsRunOnTheFrontDocumentAndTheDumpShowsWhatTheyLeft) {
  const suitetest::TempRoot root("kelvo-sampler-program");
  const auto file = root.path() / "drawing.plt";
  std::ofstream(file) << "IN;PU0,0;PD100,100;";  // 19 bytes
  const auto result = runSampler(
      {"--do", "menu 401", "--do", "toolbar ZoomIn", "--do", "menu 301", "--dump", file.string()});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("Window \"drawing.plt\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("document \"drawing.plt\" file=" + file.string() + " size=19"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("zoom=1.5"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("undo: canUndo=yes canRedo=yes"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("draw list: FillRect 2,"), std::string::npos) << result.out;
}

// 0 done, 1 an act refused, 2 bad arguments or a file that cannot be
// opened, 3 no display for a picture; each failure says why on stderr.
TEST(SamplerProgram, exitStatusesTellWhatHappened) {
  const suitetest::TempRoot root("kelvo-sampler-program");
  const std::string missing = (root.path() / "missing.pdf").string();
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{"--help"}, 0, ""},
      {{"--do", "menu 401"}, 0, ""},
      {{"--do", "menu 301"}, 1, "the menu item tagged 301 refused \"menu 301\""},
      {{"--do", "toolbar Print"}, 1, "no toolbar item \"Print\""},
      {{"--do", "fly sampleView"}, 1, "unknown act \"fly sampleView\""},
      {{"--bogus"}, 2, "unknown option \"--bogus\""},
      {{"--do"}, 2, "--do needs a value"},
      {{"--dump", missing}, 2, "cannot open " + missing + ": No such file or directory"},
      {{"--dump", root.path().string()}, 2, "cannot open " + root.path().string() + ": a folder"},
      {{"--screenshot", (root.path() / "shot.png").string()}, 3, "no display"},
      {{}, 3, "no display"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.arguments) joined += a + " ";
    SCOPED_TRACE(joined);
    const auto result = runSampler(c.arguments);
    EXPECT_EQ(result.exitStatus, c.status) << result.err;
    if (!c.message.empty()) {
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
  }
}

}  // namespace
