// Which bundle picture folders are known unchanged, so that a cached picture
// is trusted without asking the file system for its file: every folder a
// picture came from is watched (inotify) for changes to its files, whose
// events are taken once per dialog, and its own identity is checked once per
// dialog (a folder replaced as a whole, e.g. by a reinstalled bundle, raises
// no event in the old folder's watch). A changed picture is thus shown from
// the next dialog on.
#pragma once

#include <cstdint>
#include <string>

namespace dialogpane::pictures {

// A token of one state of the watched folders: it stays the same while no
// change in them is known. Kept beside a cached picture whose file was found
// unchanged; comparing it later with currentState() tells whether the file
// must be checked again.
using FolderState = std::uint64_t;

// No known state: the picture's file is always checked.
inline constexpr FolderState kUnknownState = 0;

// Starts watching folder (before a file in it is checked, so that a change
// made after the check raises an event) and answers the state the check
// then stands for; kUnknownState when the folder cannot be watched.
FolderState watchFolder(const std::string& folder);

// The state now of folder: the one answered before while no
// change in any watched folder was seen and the folder is still the one
// watched (both looked at once per dialog), else another one.
FolderState currentState(const std::string& folder);

// A dialog opens: the watch's events are taken and each watched folder's
// identity is checked again, once.
void noteDialogOpened();

}  // namespace dialogpane::pictures
