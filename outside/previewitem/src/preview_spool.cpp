// The preview item's spool (preview_spool.h).
#include "preview_spool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <system_error>

#include "platform/core/paths.h"
#include "platform/core/plist.h"

namespace previewitem {

namespace fs = std::filesystem;

fs::path spoolFolder() { return platform::resolvePath("~/Library/Caches/Kelvo/PreviewSpool"); }

namespace {

// Creates folder (and its parents) and makes sure it is the user's alone.
platform::Status privateFolder(const fs::path& folder) {
  std::error_code error;
  // A folder that already exists is no error here, so its type, owner and mode are settled below.
  fs::create_directories(folder, error);
  if (error)
    return platform::Status::failure("cannot create " + folder.string() + ": " + error.message());
  struct stat info {};
  // lstat does not follow a symbolic link, so a link at the folder's place is refused instead of
  // its target being checked.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    return platform::Status::failure(folder.string() + " is not a folder of this user");
  // Narrows a folder that existed with a wider mode; parents keep theirs.
  if (::chmod(folder.c_str(), 0700) != 0)
    return platform::Status::failure("cannot make " + folder.string() + " private");
  return platform::Status::success();
}

}  // namespace

platform::Result<fs::path> keepJob(const Job& job) {
  using R = platform::Result<fs::path>;
  // Checked before the spool is touched, so a missing PDF or a folder in its place creates
  // nothing.
  if (job.pdf.empty() || !fs::is_regular_file(job.pdf))
    return R::failure("no PDF to keep at " + job.pdf.string());
  const fs::path spool = spoolFolder();
  if (spool.empty()) return R::failure("the user's spool folder cannot be named");
  if (auto made = privateFolder(spool); !made) return R::failure(made.message());
  // A folder name no other job of this user has.
  static std::atomic<unsigned> sequence{0};
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  // The process ID separates items running at once, the sequence jobs of one process in the same
  // clock tick: stamp 1700 in process 812 gives "job-1700-812-0", then "job-1700-812-1".
  const fs::path folder = spool / ("job-" + std::to_string(stamp) + "-" +
                                   std::to_string(::getpid()) + "-" + std::to_string(sequence++));
  // mkdir fails on an existing name, where create_directories would accept it, so two jobs cannot
  // share a folder.
  if (::mkdir(folder.c_str(), 0700) != 0) return R::failure("cannot create " + folder.string());
  std::error_code error;
  fs::copy_file(job.pdf, folder / kSpooledPdfName, error);
  // The copy can take over the source's wider mode, so it is cut to the owner's read and write.
  if (!error)
    fs::permissions(folder / kSpooledPdfName, fs::perms::owner_read | fs::perms::owner_write, error);
  if (error) {
    // This call overwrites error, so the reason for the failed copy is gone afterwards.
    fs::remove_all(folder, error);
    return R::failure("cannot copy " + job.pdf.string() + " into the spool");
  }
  // Holds the options as they came, without the DestinationPrinterID that is added for the
  // hand-over, and the PDF's name relative to the job's folder.
  const platform::Value record(platform::Dictionary{{"Title", platform::Value(job.title)},
                                                    {"Options", platform::Value(job.options)},
                                                    {"PrinterID", platform::Value(job.printerID)},
                                                    {"PDF", platform::Value(kSpooledPdfName)}});
  if (auto written = platform::writePropertyListFile(folder / "job.plist", record,
                                                     platform::PlistFormat::Xml, 0600);
      !written) {
    // Takes the copied PDF away too, so that no folder without its record stays behind.
    fs::remove_all(folder, error);
    return R::failure(written.message());
  }
  return folder;
}

}  // namespace previewitem
