// The preference store: named domains of key/value settings kept in property
// list files, shared safely between threads, processes and users.
//
// A domain is named by an application ID and by two scopes: which user
// (every user of the machine, or the one running the process) and which host
// (any machine, or this one only). Each of the four combinations is one XML
// property-list file holding one dictionary:
//
//   user     host      file
//   Any      Any       stateDir()/preferences/<appID>.plist
//   Any      Current   stateDir()/preferences/ByHost/<appID>.<host>.plist
//   Current  Any       userConfigDir()/<appID>.plist
//   Current  Current   userConfigDir()/ByHost/<appID>.<host>.plist
//
// (<host> is the computer name with every character other than letters,
// digits, '-' and '_' replaced by '_'.) The any-user folders are shared by the
// users of the machine through a group: they are made setgid 2775 and owned
// by the shared group, files there are 0664. Nothing is ever world-writable.
// The group is $KELVO_SHARED_GROUP, else "lpadmin" when that group exists,
// else the process's own group; a folder whose group cannot be changed (the
// process is not a member) keeps its group. Per-user folders are 0700 and
// their files 0600.
//
// Every change is a read-modify-write under an exclusive flock on
// "<file>.lock" (a file that is never replaced, 0660 in shared folders and
// 0600 otherwise, so that only those who may write can hold it), and the new
// contents replace the file atomically, so two processes that set different
// keys at the same time both keep their key and a reader never sees half a
// file. A writer waits for the lock for a bounded time, then fails; it
// removes temporary files that interrupted writes of the same file left.
// Readers take no lock.
//
// Files and folders are reached without following symbolic links inside the
// state folder (see file_io.h). A file is used only when it is what the
// writers make: a regular file with one link, with the writers' mode (0664
// in shared folders, 0600 otherwise), owned by the process's user or, in a
// shared folder, by the folder's group. A file that is anything else, or that
// cannot be parsed as a dictionary, is never used nor overwritten silently:
// it is renamed to "<file>.corrupt-<UTC time>-<pid>", the issue handler is
// told (by default a line on stderr), and the domain starts empty.
//
// Values keep their types (integers their width and sign as far as property
// lists do, reals, Booleans, strings, data, dates, arrays, dictionaries) and
// dictionaries their key order. Property lists have no null: setting a null
// value removes the key.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/core/value.h"

namespace platform {

enum class PreferenceUser { Any, Current };
enum class PreferenceHost { Any, Current };

// Called with a message when a domain file had to be set aside.
using PreferenceIssueHandler = std::function<void(const std::string& message)>;

// Options for one domain file (see Preferences::updateFile).
struct PreferenceFileOptions {
  mode_t fileMode = 0600;
  // The folder is created when missing, with this mode; a mode with the
  // setgid bit (02000) makes it a shared folder of the shared group.
  mode_t folderMode = 0700;
  // Delete the file (instead of writing an empty dictionary) when an update
  // leaves it empty.
  bool removeWhenEmpty = false;
  // How long an update waits for another writer's lock before it fails.
  std::chrono::milliseconds lockWait = std::chrono::seconds(10);
};

class Preferences {
 public:
  // The file that holds a domain; empty when appID cannot name a file (empty,
  // longer than 200 bytes, beginning with '.', or holding '/', a control
  // character or NUL).
  static std::filesystem::path domainFile(std::string_view appID, PreferenceUser user,
                                          PreferenceHost host);

  // The value of key in the domain; null when the key, the file or a usable
  // appID is missing.
  static Value copyValue(std::string_view key, std::string_view appID,
                         PreferenceUser user = PreferenceUser::Current,
                         PreferenceHost host = PreferenceHost::Any);

  // Sets key (a null value removes it) in the domain and writes the file.
  // Fails for an empty key or an unusable appID, and when the folder or file
  // cannot be written; the message names the file.
  static Status setValue(std::string_view key, const Value& value, std::string_view appID,
                         PreferenceUser user = PreferenceUser::Current,
                         PreferenceHost host = PreferenceHost::Any);

  // The whole domain (empty when there is no file). Fails only for an
  // unusable appID or a file that exists but cannot be read.
  static Result<Dictionary> copyDomain(std::string_view appID,
                                       PreferenceUser user = PreferenceUser::Current,
                                       PreferenceHost host = PreferenceHost::Any);

  // Replaces the whole domain; an empty dictionary leaves an empty domain file.
  static Status replaceDomain(std::string_view appID, const Dictionary& contents,
                              PreferenceUser user = PreferenceUser::Current,
                              PreferenceHost host = PreferenceHost::Any);

  // Deletes the domain's file (success when there is none).
  static Status removeDomain(std::string_view appID, PreferenceUser user = PreferenceUser::Current,
                             PreferenceHost host = PreferenceHost::Any);

  // Read-modify-write of the domain under its lock: change receives the
  // current contents (empty when there is no file) and edits them in place.
  static Status updateDomain(std::string_view appID, PreferenceUser user, PreferenceHost host,
                             const std::function<void(Dictionary&)>& change);

  // The same locked read-modify-write for a dictionary property-list file at
  // any path the caller chose (for stores of the suite that keep their own
  // files, such as the shared per-printer settings). change may return false
  // to leave the file untouched.
  static Status updateFile(const std::filesystem::path& file, const PreferenceFileOptions& options,
                           const std::function<bool(Dictionary&)>& change);

  // Reads a dictionary property-list file as the store does: empty when the
  // file is missing, set aside and reported (and then empty) when it cannot be
  // parsed; fails when it exists but cannot be read.
  static Result<Dictionary> readFile(const std::filesystem::path& file);

  // Reads the file the same way but leaves a file that cannot be used where
  // and as it is, and fails with the reason (naming the file, and for a
  // wrong mode the mode its folder wants); empty when the file is missing.
  // For services whose defaults would open them wider than their settings
  // file asks: they refuse to start instead.
  static Result<Dictionary> readFileAsItStands(const std::filesystem::path& file);

  // The group that owns the shared folders (see above).
  static std::string sharedGroupName();

  // Replaces the handler that hears about set-aside files; an empty handler
  // restores the default (stderr). Returns the previous handler.
  static PreferenceIssueHandler setIssueHandler(PreferenceIssueHandler handler);
};

// Per-application user defaults: the current-user, any-host domain of one
// application ID, with a layer of registered defaults that answer for keys the
// domain does not hold. Writes go to the file at once (synchronize is there
// for callers that expect it). Thread-safe.
class UserDefaults {
 public:
  explicit UserDefaults(std::string appID);

  // The defaults of this program, under the program's name.
  static UserDefaults& standard();

  std::string applicationID() const;

  // The stored value, else the registered default, else null.
  Value object(std::string_view key) const;
  Status set(std::string_view key, const Value& value);  // null removes
  Status remove(std::string_view key);
  // Adds to the registered defaults (later registrations win per key); never
  // written to disk.
  void registerDefaults(const Dictionary& defaults);

  // Typed readings of object(key), lenient as platform::Value is: integer
  // and real give 0, boolean false, string "" when the key is absent.
  std::int64_t integer(std::string_view key) const;
  double real(std::string_view key) const;
  bool boolean(std::string_view key) const;
  std::string string(std::string_view key) const;
  // The value when it is a dictionary, else an empty one.
  Dictionary dictionary(std::string_view key) const;

  // The stored domain merged over the registered defaults.
  Dictionary dictionaryRepresentation() const;

  Status synchronize() const { return Status::success(); }

 private:
  std::string appID_;
  mutable std::mutex mutex_;
  Dictionary registered_;
};

}  // namespace platform
