// The watch of the bundle picture folders (picture_folders.h).
#include "picture_folders.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/core/file_stamp.h"

namespace dialogpane::pictures {
namespace {

// What a change to a picture file or to the folder's entries raises.
constexpr std::uint32_t kChangeEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_DELETE_SELF |
                                        IN_MOVE_SELF;

struct WatchedFolder {
  int watch = -1;
  platform::FileStamp stamp;  // the folder itself, when last checked
  std::uint64_t checkedInDialog = 0;
};

class FolderWatch {
 public:
  FolderState watch(const std::string& folder) {
    std::lock_guard lock(mutex_);
    if (!open()) return kUnknownState;
    takeEvents();
    if (auto found = folders_.find(folder); found != folders_.end() && isSame(found, folder))
      return state_;
    const platform::FileStamp stamp = platform::fileStampOf(folder);
    if (!stamp.exists) return kUnknownState;
    const int watch = ::inotify_add_watch(events_, folder.c_str(), kChangeEvents | IN_ONLYDIR);
    if (watch < 0) return kUnknownState;
    folders_[folder] = WatchedFolder{watch, stamp, dialogs_};
    return state_;
  }

  FolderState current(const std::string& folder) {
    std::lock_guard lock(mutex_);
    if (events_ < 0) return kUnknownState;
    // Once per dialog: asking the kernel per picture cost half of what the
    // stat of each picture did.
    if (eventsTakenInDialog_ != dialogs_) {
      takeEvents();
      eventsTakenInDialog_ = dialogs_;
    }
    const auto found = folders_.find(folder);
    if (found == folders_.end() || !isSame(found, folder)) return kUnknownState;
    return state_;
  }

  void noteDialogOpened() {
    std::lock_guard lock(mutex_);
    ++dialogs_;
  }

 private:
  bool open() {
    if (events_ < 0 && !failed_) {
      events_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      failed_ = events_ < 0;
    }
    return events_ >= 0;
  }

  // Any event moves the state on: every cached picture is checked again
  // (changes are rare, and telling which picture changed is not worth it).
  void takeEvents() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(events_, buffer, sizeof buffer);
      if (got <= 0) return;
      ++state_;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // The folder went (or was moved away): it is watched again when
        // next found.
        if (event->mask & IN_IGNORED)
          std::erase_if(folders_,
                        [&](const auto& entry) { return entry.second.watch == event->wd; });
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  // Whether the watched folder is still the one at its path (checked once
  // per dialog); a replaced one is no longer watched.
  bool isSame(std::map<std::string, WatchedFolder>::iterator found, const std::string& folder) {
    if (found->second.checkedInDialog == dialogs_) return true;
    const platform::FileStamp stamp = platform::fileStampOf(folder);
    if (stamp.exists && stamp.device == found->second.stamp.device &&
        stamp.inode == found->second.stamp.inode) {
      found->second.checkedInDialog = dialogs_;
      found->second.stamp = stamp;
      return true;
    }
    ::inotify_rm_watch(events_, found->second.watch);
    folders_.erase(found);
    ++state_;
    return false;
  }

  std::mutex mutex_;
  int events_ = -1;  // the inotify instance, kept until exit
  bool failed_ = false;
  FolderState state_ = kUnknownState + 1;
  std::uint64_t dialogs_ = 0;
  std::uint64_t eventsTakenInDialog_ = 0;
  std::map<std::string, WatchedFolder> folders_;
};

FolderWatch& folderWatch() {
  static auto* watch = new FolderWatch;  // lives until exit
  return *watch;
}

}  // namespace

FolderState watchFolder(const std::string& folder) { return folderWatch().watch(folder); }

FolderState currentState(const std::string& folder) { return folderWatch().current(folder); }

void noteDialogOpened() { folderWatch().noteDialogOpened(); }

}  // namespace dialogpane::pictures
