// Where the suite's files live on this system.
//
// The suite names its files by the absolute paths of the desktop platform it
// was written for ("/Library/Printers/Kelvo/QKPrinter/Resources",
// "~/Library/Preferences/<app>.plist", "/var/tmp/<socket>", ...). This table
// maps each of those paths to a folder of this system, so that the rest of
// the code can keep the original names and call resolvePath at the point
// where a file is opened.
//
// Folders (first match wins; "KELVO_ROOT unset" is the normal installed
// layout, "KELVO_ROOT=R" moves everything below R so a test never touches the
// real system):
//
//   folder              KELVO_ROOT unset                    KELVO_ROOT=R
//   installDir()        $KELVO_INSTALL_DIR or /usr/share/kelvo   $KELVO_INSTALL_DIR or R/install
//                       (a program run from its build, not installed:
//                       the data of its sources, see below)
//   stateDir()          /var/lib/kelvo                      R/state
//   cacheDir()          /var/cache/kelvo                    R/cache
//   runtimeDir()        /run/kelvo                          R/run
//   tempDir()           $TMPDIR or /tmp                     R/tmp
//   homeDir()           $HOME (or the password entry)       R/home
//   userConfigDir()     ${XDG_CONFIG_HOME:-~/.config}/kelvo        R/home/.config/kelvo
//   userDataDir()       ${XDG_DATA_HOME:-~/.local/share}/kelvo     R/home/.local/share/kelvo
//   userStateDir()      ${XDG_STATE_HOME:-~/.local/state}/kelvo    R/home/.local/state/kelvo
//   userCacheDir()      ${XDG_CACHE_HOME:-~/.cache}/kelvo          R/home/.cache/kelvo
//
// A build puts the file kelvo-install-dir beside each program a person runs
// from it (build/bin and the folders build/bin links into), naming the
// sources' data/install; with neither variable set such a program reads
// that folder as installDir(), so build/bin/Caretaker works as it is. The
// installed programs have no such file and read /usr/share/kelvo.
//
// With KELVO_ROOT set the XDG variables, HOME and TMPDIR are ignored, so a
// test's files all stay inside its root.
//
// The user's runtime folder (userRuntimeDir, below) holds the sockets and
// lock files of one user's running programs:
//
//   userRuntimeDir()    $XDG_RUNTIME_DIR/kelvo, else <tempDir()>/kelvo-run-<uid>   R/home/run
//                       (or a noted replacement, see userRuntimeDir below)
//
// The user's temporary folder (userTemporaryDir, below) holds the files one
// user's programs write for a moment and hand on (the print preview's print
// file, for one), where no other user can read or replace them:
//
//   userTemporaryDir()  <tempDir()>/kelvo-<uid>                              R/tmp/kelvo-<uid>
//
// The mapping (prefixes match whole path components, case-sensitively):
//
//   original path                               resolves to
//   /Library/Printers/Kelvo/<rest>              installDir()/<rest>
//   /Library/Caches/Kelvo/<rest>                stateDir()/<rest>
//   /Library/Caches/<rest>                      cacheDir()/<rest>
//   /Library/Preferences/<rest>                 stateDir()/preferences/<rest>
//   /Library/Application Support/<rest>         installDir()/Application Support/<rest>
//   /Library/PDF Services/<rest>                installDir()/PDF Services/<rest>
//   /System/Library/ColorSync/Profiles/<rest>   installDir()/ColorSync/Profiles/<rest>
//   ~/Library/Preferences/<rest>                userConfigDir()/<rest>
//   ~/Library/Caches/Kelvo/<rest>               userStateDir()/<rest>
//   ~/Library/Caches/<rest>                     userCacheDir()/<rest>
//   ~/Library/Application Support/<rest>        userDataDir()/<rest>
//   ~/Library/<rest>                            userDataDir()/Library/<rest>
//   ~/<rest>                                    homeDir()/<rest>
//   /var/tmp/<rest>, /private/var/tmp/<rest>    runtimeDir()/<rest>
//   /tmp/<rest>, /private/tmp/<rest>            tempDir()/<rest>
//   /private/var/folders/<rest>                 tempDir()/<rest>
//   any other absolute path                     unchanged (KELVO_ROOT unset)
//                                               R/other/<path>  (KELVO_ROOT=R)
//
// Why the caches of the suite map to persistent state: the original keeps
// files there that every user shares and that must survive (the printer
// utility's shared settings, saved forms, survey records, device and colour
// information). A cleanable cache folder would lose them. Other caches (the
// per-user answers of the popup client, for example) stay caches.
//
// Why the machine-wide preferences live under stateDir()/preferences: the
// preference store (preferences.h) keeps its any-user domains in that same
// folder, so "/Library/Preferences/<appID>.plist" names the same file as the
// any-user, any-host domain of <appID>.
//
// Safety: a path with a ".." component or a NUL byte, a relative path, and a
// "~user/..." path are refused (resolvePath returns an empty path), so a name
// taken from outside input can never climb out of the folder it is mapped to.
// Empty and "." components are dropped.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/core/result.h"

namespace platform {

// The environment variables that move the folders.
inline constexpr const char* kRootEnvironmentVariable = "KELVO_ROOT";
inline constexpr const char* kInstallDirEnvironmentVariable = "KELVO_INSTALL_DIR";

// The folders of the table above. Each reads the environment on every call,
// so a test may change it between calls (never while other threads resolve).
std::filesystem::path rootDir();  // KELVO_ROOT, or empty when unset
std::filesystem::path installDir();
std::filesystem::path stateDir();
std::filesystem::path cacheDir();
std::filesystem::path runtimeDir();
std::filesystem::path tempDir();
std::filesystem::path homeDir();
std::filesystem::path userConfigDir();
std::filesystem::path userDataDir();
std::filesystem::path userStateDir();
std::filesystem::path userCacheDir();

// The user's runtime folder (see above), made with mode 0700 when missing.
// Since whoever can write in it can put a socket of their own where a
// program of this user looks for another, the folder at the well-known path
// is not used when it is a symbolic link, is not a folder, belongs to
// another user or is open to anyone else (group or other bits set); it is
// left as it is. Another user may have made it so in a shared temporary
// folder to keep the user's programs from starting, so the user's programs
// then use a replacement: a new 0700 folder beside it with an unpredictable
// name ("<well-known name>-XXXXXX", as mkdtemp makes it), said once per
// process on stderr and noted in the user's state folder
// (userStateDir()/"<well-known name>.replacement", written by the user
// alone), where every process of the user finds the same replacement for as
// long as it exists. A failure names the refused folder and why no
// replacement could be made or noted.
Result<std::filesystem::path> userRuntimeDir();

// The user's temporary folder (see above), made with mode 0700 when missing,
// refused and replaced on the same grounds and in the same way as the
// runtime folder.
Result<std::filesystem::path> userTemporaryDir();

// Maps an original platform path to this system's path by the table above.
// Returns an empty path when the path is refused (see Safety).
std::filesystem::path resolvePath(std::string_view originalPath);

// True when path names a file inside folder (or folder itself) after both are
// made absolute and lexically normal. Symbolic links are not followed; use it
// on paths the suite built, as a second guard before writing.
bool isWithinFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace platform
