// Kept answers of Bundle::resourcePath (bundle.h), shared by the whole
// process. Finding a resource asks the file system in every folder of the
// look-up order; a dialog asks for the same resources every time it opens.
// An answer stands for the state of the folders it searched (their device,
// inode, size and modification time: a file added to, removed from or renamed
// in a folder changes its time; a folder replaced as a whole changes its
// inode; an absent folder is stood for by its nearest existing ancestor,
// where making it adds an entry) and is confirmed against them at most once
// per check round, each folder read once per round
// (Bundle::beginResourceCheckRound). Folders changed in the last seconds are
// not trusted (a change within the file system's clock tick after the check
// would go unseen), so such answers are not kept. The print dialog begins a
// round each time it opens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::resource_answers {

using Folders = std::vector<std::filesystem::path>;

// The kept answer under key while its folders are unchanged; else the folders
// to search are asked for and stamped, and then findIn them answers (kept
// when the folders have settled).
std::optional<std::filesystem::path> answer(
    const std::string& key, const std::function<Folders()>& foldersToSearch,
    const std::function<std::optional<std::filesystem::path>(const Folders&)>& findIn);

// Starts a new check round: each kept answer is confirmed again on its next use.
void beginCheckRound();

}  // namespace platform::resource_answers
