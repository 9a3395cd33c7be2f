/*
 * Checks how macOS-style paths such as /Library/Caches or ~/Library are mapped to folders chosen
 * by environment variables, and how a path is tested for lying inside a folder. Each resolvePath
 * test first clears the variables with isolate, then sets its own and compares the returned text,
 * so the settings of the machine running it do not matter. The order counts: anything set before
 * isolate would be cleared again. The mapping is tried with a root, without one, with an install
 * override and with values that change between calls.
 */
#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "scoped_environment.h"

namespace {

using settingstest::ScopedEnvironment;

// Clears every variable that moves a folder, then sets the given ones.
void isolate(ScopedEnvironment& environment) {
  // A new variable that moves a folder has to be added to this list too; otherwise a value from
  // the developer's shell could change the expected paths.
  for (const char* name : {"KELVO_ROOT", "KELVO_INSTALL_DIR", "HOME", "TMPDIR", "XDG_CONFIG_HOME",
                           "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
    // nullopt leaves the variable unset rather than set to an empty text.
    environment.set(name, std::nullopt);
  }
}

// One path to map and the text expected back. It serves both the parameterised table and the table
// of defaults; the pointers refer to string literals, so they stay valid until the tests run.
struct MappingCase {
  const char* original;
  const char* resolved;
};

// Test names and failure messages show the path, not the struct's bytes.
void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.original; }

class PathTableUnderRoot : public ::testing::TestWithParam<MappingCase> {};

// Runs once per table row, each time with a newly prepared environment, so a failing row does not
// affect the others.
TEST_P(PathTableUnderRoot, MapsEachOriginalPathBelowTheRoot) {
  ScopedEnvironment environment;
  isolate(environment);
  environment.set("KELVO_ROOT", "/r");
  // Under a root the user's own variables must not leak in.
  environment.set("HOME", "/home/someone");
  // If this leaked in, ~/Library/Preferences/app.plist would land in /home/someone/.config instead
  // of /r/home/.config.
  environment.set("XDG_CONFIG_HOME", "/home/someone/.config");
  // Likewise /tmp/job.pdf must become /r/tmp/job.pdf and not follow TMPDIR.
  environment.set("TMPDIR", "/var/tmp/elsewhere");
  EXPECT_EQ(platform::resolvePath(GetParam().original), GetParam().resolved);
}

// The more specific prefix wins: /Library/Caches/Kelvo goes to state while the rest of
// /Library/Caches goes to cache, and the same split holds below the home folder. A path that no
// rule covers still stays under the root, as /etc/passwd does in /r/other/etc/passwd.
INSTANTIATE_TEST_SUITE_P(
    Table, PathTableUnderRoot,
    ::testing::Values(
        MappingCase{"/Library/Printers/Kelvo", "/r/install"},
        MappingCase{"/Library/Printers/Kelvo/QKPrinter/Resources/Database",
                    "/r/install/QKPrinter/Resources/Database"},
        // Prefixes match whole components only.
        MappingCase{"/Library/Printers/KelvoX/a", "/r/other/Library/Printers/KelvoX/a"},
        // The suite's shared caches must survive: persistent state.
        MappingCase{"/Library/Caches/Kelvo/QKPrinter/DeviceInfo/dev.plist",
                    "/r/state/QKPrinter/DeviceInfo/dev.plist"},
        MappingCase{"/Library/Caches/Kelvo/QKPrinter/FormFiles", "/r/state/QKPrinter/FormFiles"},
        MappingCase{"/Library/Caches/Other/x", "/r/cache/Other/x"},
        MappingCase{"/Library/Preferences/org.example.notify.plist",
                    "/r/state/preferences/org.example.notify.plist"},
        MappingCase{"/Library/Preferences/Kelvo/QKPrinter/Template",
                    "/r/state/preferences/Kelvo/QKPrinter/Template"},
        MappingCase{"/Library/Application Support/Kelvo/Tallyworks/Plugins/Tallylib.bundle",
                    "/r/install/Application Support/Kelvo/Tallyworks/Plugins/Tallylib.bundle"},
        MappingCase{"/Library/PDF Services/Kelvo lumaTRAVE Preview",
                    "/r/install/PDF Services/Kelvo lumaTRAVE Preview"},
        MappingCase{"/System/Library/ColorSync/Profiles/sRGB Profile.icc",
                    "/r/install/ColorSync/Profiles/sRGB Profile.icc"},
        MappingCase{"~/Library/Preferences/app.plist", "/r/home/.config/kelvo/app.plist"},
        MappingCase{"~/Library/Caches/Kelvo/QKPrinter/Queue/PopHeader.pop",
                    "/r/home/.local/state/kelvo/QKPrinter/Queue/PopHeader.pop"},
        MappingCase{"~/Library/Caches/org.example.popup.lastanswers",
                    "/r/home/.cache/kelvo/org.example.popup.lastanswers"},
        MappingCase{"~/Library/Application Support/x", "/r/home/.local/share/kelvo/x"},
        MappingCase{"~/Library/Fonts/a", "/r/home/.local/share/kelvo/Library/Fonts/a"},
        MappingCase{"~", "/r/home"}, MappingCase{"~/Documents/a.pdf", "/r/home/Documents/a.pdf"},
        MappingCase{"/var/tmp/org.example.relayd", "/r/run/org.example.relayd"},
        MappingCase{"/tmp/job.pdf", "/r/tmp/job.pdf"},
        MappingCase{"/private/var/folders/ab/T/job.pdf", "/r/tmp/ab/T/job.pdf"},
        MappingCase{"/etc/passwd", "/r/other/etc/passwd"},
        // Doubled separators and "." components are dropped before matching.
        MappingCase{"//Library//Printers/./Kelvo/x/", "/r/install/x"}));

// A refusal is an empty result, not an exception, so callers have to test for it before using the
// path. Any ".." component is enough, even in "/a/..", and so is a path that is neither absolute
// nor below the plain "~".
TEST(PathTable, RefusesPathsThatCouldEscapeTheirFolder) {
  ScopedEnvironment environment;
  isolate(environment);
  environment.set("KELVO_ROOT", "/r");
  // Joined from pieces because a single literal would end at the NUL when converted to a string. A
  // C file function would stop there as well and open ".../a", a different path from the one that
  // was checked.
  const std::string withNul = std::string("/Library/Printers/Kelvo/a") + '\0' + "b";
  for (std::string_view original :
       {std::string_view("/Library/Printers/Kelvo/../../../etc/passwd"),
        std::string_view("/Library/Caches/Kelvo/QKPrinter/FormFiles/../../../../etc"),
        std::string_view("~/Library/Preferences/../../.ssh/id_rsa"), std::string_view("/a/.."),
        std::string_view(".."), std::string_view("relative/path"), std::string_view("~root/x"),
        std::string_view(""), std::string_view(withNul)}) {
    EXPECT_TRUE(platform::resolvePath(original).empty()) << original;
  }
}

// Without a root, shared paths go to the usual system folders and home paths to the XDG ones. Here
// a path that no rule covers comes back unchanged, such as /etc/x.
TEST(PathTable, DefaultsWithoutRootFollowTheFilesystemLayout) {
  ScopedEnvironment environment;
  isolate(environment);
  environment.set("HOME", "/home/u");
  // Replaces the default $HOME/.config, so the preferences file is expected in /xdg/config/kelvo.
  environment.set("XDG_CONFIG_HOME", "/xdg/config");
  // The fallback is $HOME/.cache, hence /home/u/.cache/kelvo/a in the table.
  environment.set("XDG_CACHE_HOME", "relative/cache");  // not absolute: ignored
  const MappingCase cases[] = {
      {"/Library/Printers/Kelvo/x", "/usr/share/kelvo/x"},
      {"/Library/Caches/Kelvo/QKPrinter", "/var/lib/kelvo/QKPrinter"},
      {"/Library/Caches/x", "/var/cache/kelvo/x"},
      {"/Library/Preferences/a.plist", "/var/lib/kelvo/preferences/a.plist"},
      {"/var/tmp/s", "/run/kelvo/s"},
      {"/tmp/j", "/tmp/j"},
      {"~/Library/Preferences/a.plist", "/xdg/config/kelvo/a.plist"},
      {"~/Library/Caches/a", "/home/u/.cache/kelvo/a"},
      {"~/Library/Caches/Kelvo/q", "/home/u/.local/state/kelvo/q"},
      {"/etc/x", "/etc/x"},
  };
  for (const MappingCase& c : cases)
    EXPECT_EQ(platform::resolvePath(c.original), c.resolved) << c.original;
}

TEST(PathTable, InstallDirectoryOverrideWinsWithAndWithoutRoot) {
  ScopedEnvironment environment;
  isolate(environment);
  // Takes the place of the whole install folder: only the part after /Library/Printers/Kelvo is
  // appended to it.
  environment.set("KELVO_INSTALL_DIR", "/src/data/install");
  EXPECT_EQ(platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Resources"),
            "/src/data/install/QKPrinter/Resources");
  environment.set("KELVO_ROOT", "/r");
  EXPECT_EQ(platform::resolvePath("/Library/Printers/Kelvo/QKPrinter/Resources"),
            "/src/data/install/QKPrinter/Resources");
  // The override moves the install folder alone; state still follows the root.
  EXPECT_EQ(platform::resolvePath("/Library/Caches/Kelvo/QKPrinter"), "/r/state/QKPrinter");
}

// The folders' normal forms are kept per variable text: each change of a
// variable, and a return to an earlier value, must be followed.
TEST(PathTable, ChangedRootAndInstallFoldersAreFollowed) {
  ScopedEnvironment environment;
  isolate(environment);
  struct Case {
    const char* root;
    const char* install;
    const char* installed;  // resolvePath of /Library/Printers/Kelvo/x
    const char* state;      // resolvePath of /Library/Caches/Kelvo/y
  };
  // The folder values are brought to normal form: "/r2/" loses its slash, "/i2/./sub/.." becomes
  // /i2 and "/r3//a/../b" becomes /r3/b. So ".." is folded in these variables, although it is
  // refused in a path to be resolved. The third row goes back to /r1 without an override, so
  // neither /r2 nor /i2 may linger.
  const Case cases[] = {
      {"/r1", "/i1", "/i1/x", "/r1/state/y"},
      {"/r2/", "/i2/./sub/..", "/i2/x", "/r2/state/y"},
      {"/r1", nullptr, "/r1/install/x", "/r1/state/y"},
      {"/r3//a/../b", "/i1", "/i1/x", "/r3/b/state/y"},
      {nullptr, "/i2", "/i2/x", "/var/lib/kelvo/y"},
  };
  // All rows share one environment and run in this order, since it is the change from one row to
  // the next that is tested.
  for (const Case& c : cases) {
    // The null checks are needed because building a std::string from a null pointer is undefined.
    SCOPED_TRACE(std::string(c.root ? c.root : "(no root)") + " " +
                 (c.install ? c.install : "(no install)"));
    environment.set("KELVO_ROOT", c.root ? std::optional<std::string>(c.root) : std::nullopt);
    environment.set("KELVO_INSTALL_DIR",
                    c.install ? std::optional<std::string>(c.install) : std::nullopt);
    EXPECT_EQ(platform::resolvePath("/Library/Printers/Kelvo/x"), c.installed);
    EXPECT_EQ(platform::resolvePath("/Library/Caches/Kelvo/y"), c.state);
  }
}

TEST(PathTable, IsWithinFolderComparesWholeComponents) {
  struct Case {
    const char* path;
    const char* folder;
    bool within;
  };
  // A folder lies within itself, and a trailing slash on either side makes no difference. /a/bc
  // shares its first characters with /a/b but not the component, so a plain text prefix test would
  // get it wrong. The path with ".." starts with the folder's text yet leads out of it.
  const Case cases[] = {
      {"/a/b/c", "/a/b", true},  {"/a/b", "/a/b", true},   {"/a/b/", "/a/b", true},
      {"/a/b/c", "/a/b/", true}, {"/a/bc", "/a/b", false}, {"/a/b/../../etc", "/a/b", false},
      {"/a", "/a/b", false},     {"", "/a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::isWithinFolder(c.path, c.folder), c.within) << c.path << " in " << c.folder;
  }
}

}  // namespace
