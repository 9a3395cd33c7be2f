// The free layout application's PDF-workflow item: each job the print
// dialog routes to the free layout is copied into the user's temporary
// folder and handed, one open request per job, to Pagearranger:
//
//   a Pagearranger runs   (it holds its claim on the bundle identifier and
//                          its event socket answers) it gets the
//                          open-documents event 'aevt'/'odoc' whose direct
//                          object is the copy's path
//   none runs             under a per-user launch lock (so that two items
//                          never start two instances) the item starts
//                          Pagearranger with the copy's path as its one
//                          argument, detached in a session of its own, and
//                          waits, bounded, until it serves its events or
//                          ends; another item waiting for the lock then
//                          finds it running
//
// The copy is mode 0600 with a name no other job has (mkstemp), since the
// folder is the one place Pagearranger takes jobs from and it deletes each
// job's file once read.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include <suite/vendor.h>

#include "platform/core/clock.h"
#include "platform/core/result.h"

namespace layoutitem {

inline constexpr const char* kLayoutBundleID = SUITE_VENDOR_PREFIX ".Pagearranger";
inline constexpr const char* kLayoutProgram =
    "/Library/Printers/Kelvo/QKPrinter/Utilities/Pagearranger.app/Contents/Linux/Pagearranger";

// Copies pdf (a regular file that can be read) into a new file of the
// user's temporary folder; answers the copy's path. A failure names what
// could not be read or written; nothing is left behind then.
platform::Result<std::filesystem::path> copyIntoUserTemporaryFolder(const std::filesystem::path& pdf);

struct HandOverSettings {
  // The clock of the wait for a started Pagearranger (tests move it).
  std::shared_ptr<const platform::Clock> clock = platform::steadyClock();
  std::chrono::milliseconds answerTimeout = std::chrono::seconds(10);
  // How often the wait asks whether Pagearranger serves its events.
  std::chrono::milliseconds pollInterval = std::chrono::milliseconds(20);
};

// Asks Pagearranger to open path (see above). Succeeds once a running
// instance has queued the event, or once the started one serves its events
// or has ended successfully (a start that found another instance after all
// hands the file on to it and ends). A failure says why.
platform::Status handOver(const std::filesystem::path& path, const HandOverSettings& settings = {});

}  // namespace layoutitem
