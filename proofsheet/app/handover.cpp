// The hand-over paths of the preview application (handover.h).
#include "handover.h"

#include <cups/cups.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/core/paths.h"

namespace proofsheet {

namespace fs = std::filesystem;

// A name that does not parse counts as unset. A valid one is left alone here, because the platform
// layer reads the variable itself.
void useApplicationDefaultOSVersion() {
  const char* named = std::getenv(platform::kOSVersionEnvironmentVariable);
  if (named == nullptr || !platform::OSVersion::parse(named)) platform::setOSVersion({11, 0, 0});
}

// The two decimal digits of major take a hex digit each, and so do minor and patch: 14.2.1 gives
// 0x1421. A minor above 15 carries into the next digit, so 10.16.0 packs to 0x1100, the same as
// 11.0.0.
std::uint32_t packOSVersion(const platform::OSVersion& version) {
  const auto major = static_cast<std::uint32_t>(version.major);
  return major / 10 * 0x1000 + major % 10 * 0x100 + static_cast<std::uint32_t>(version.minor) * 0x10 +
         static_cast<std::uint32_t>(version.patch);
}

std::optional<JobHandOver> handOverFromNotificationObject(std::string_view object) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = object.find('\n');
    // The piece is stored before the end test, so the text after the last newline counts as a
    // line, and an empty object gives one empty line. The views point into the caller's text and
    // are copied into strings on return.
    lines.push_back(object.substr(0, end));
    if (end == std::string_view::npos) break;
    object.remove_prefix(end + 1);
  }
  // Lines after the fourth are ignored; empty lines count and give empty values.
  if (lines.size() < 4) return std::nullopt;
  return JobHandOver{std::string(lines[1]), std::string(lines[2]), std::string(lines[3])};
}

std::optional<JobHandOver> handOverFromEvent(const platform::AppEvent& event) {
  if (event.eventClass != kGetURLEvent || event.eventID != kGetURLEvent) return std::nullopt;
  // The parameter's type must be 'utf8'; its bytes are copied as they are, without checking the
  // encoding.
  const auto text = [&](platform::FourCharCode keyword) -> std::optional<std::string> {
    const auto found = event.params.find(keyword);
    if (found == event.params.end() || found->second.type != platform::fourCharCode("utf8"))
      return std::nullopt;
    return std::string(found->second.bytes.begin(), found->second.bytes.end());
  };
  auto name = text(kDocumentNameKeyword);
  auto options = text(kOptionsKeyword);
  auto pdf = text(kPdfPathKeyword);
  if (!name || !options || !pdf) return std::nullopt;
  return JobHandOver{std::move(*name), std::move(*options), std::move(*pdf)};
}

std::optional<JobHandOver> handOverFromArguments(const std::vector<std::string>& arguments) {
  if (arguments.size() != 5) return std::nullopt;
  return JobHandOver{arguments[2], arguments[3], arguments[4]};
}

platform::Dictionary previewUserInfo(const JobHandOver& job) {
  return platform::Dictionary{{"docName", platform::Value(job.documentName)},
                              {"options", platform::Value(job.options)},
                              {"pdfURL", platform::Value(job.pdfPath)}};
}

std::optional<JobHandOver> handOverFromPreviewUserInfo(const platform::Dictionary& userInfo) {
  // With exactly three entries, finding the three keys below also proves that there are no others.
  // Empty texts pass, since just the type is judged.
  if (userInfo.size() != 3) return std::nullopt;
  const platform::Value* name = userInfo.find("docName");
  const platform::Value* options = userInfo.find("options");
  const platform::Value* pdf = userInfo.find("pdfURL");
  if (name == nullptr || options == nullptr || pdf == nullptr || !name->isString() ||
      !options->isString() || !pdf->isString())
    return std::nullopt;
  return JobHandOver{name->stringValue(), options->stringValue(), pdf->stringValue()};
}

platform::Dictionary parseCupsOptions(const std::string& options) {
  platform::Dictionary parsed;
  cups_option_t* list = nullptr;
  // libcups allocates the list and this function must free it with the same count. "copies=2
  // landscape" gives copies = "2" and landscape = "true", as libcups reads a bare name as true.
  const int count = cupsParseOptions(options.c_str(), 0, &list);
  for (int i = 0; i < count; ++i) parsed.set(list[i].name, platform::Value(list[i].value));
  cupsFreeOptions(count, list);
  return parsed;
}

fs::path previewSpoolFolder() {
  return platform::resolvePath("~/Library/Caches/Kelvo/PreviewSpool");
}

namespace {

bool ownedByUser(const struct stat& info) { return info.st_uid == ::geteuid(); }

}  // namespace

platform::Result<fs::path> spoolPdfOrRefusal(std::string_view path) {
  using Refused = platform::Result<fs::path>;
  // The C calls below stop at a NUL, so they would look at a shorter name than the one given.
  if (path.empty() || path.find('\0') != std::string_view::npos)
    return Refused::failure("not a file path");
  const fs::path given(path);
  struct stat info {};
  // lstat describes the link itself; stat would follow it and the link test below could not
  // succeed.
  if (::lstat(given.c_str(), &info) != 0)
    return Refused::failure(std::string("cannot be looked at: ") + std::strerror(errno));
  if (S_ISLNK(info.st_mode)) return Refused::failure("a link, not a spooled PDF");
  if (!S_ISREG(info.st_mode)) return Refused::failure("not a regular file");
  if (!ownedByUser(info)) return Refused::failure("not your own file");
  std::error_code error;
  // Resolves links and ".." in the folders above the file. The spool is resolved the same way
  // below, so the two compare equal even when the home folder is reached through a link.
  const fs::path file = fs::canonical(given, error);
  if (error) return Refused::failure("its folders cannot be resolved: " + error.message());
  const fs::path spool = fs::canonical(previewSpoolFolder(), error);
  if (error)
    return Refused::failure("there is no preview spool (" + previewSpoolFolder().string() + ")");
  const fs::path jobFolder = file.parent_path();
  // The file must lie exactly two levels below the spool: spool/job1/a.pdf passes, while
  // spool/a.pdf and spool/job1/sub/a.pdf do not. Each branch inside refuses and differs just in
  // the reason given.
  if (jobFolder.parent_path() != spool) {
    // A job folder that is a link resolves elsewhere: say so rather than
    // where it leads.
    struct stat folderLink {};
    std::error_code ignored;
    if (fs::canonical(given.parent_path().parent_path(), ignored) == spool &&
        ::lstat(given.parent_path().c_str(), &folderLink) == 0 && S_ISLNK(folderLink.st_mode))
      return Refused::failure("its job folder is a link");
    if (file.parent_path() == spool)
      return Refused::failure("not inside a job folder of the preview spool");
    return Refused::failure("not in a job folder of the preview spool (" + spool.string() + ")");
  }
  struct stat folderInfo {};
  // The folder is judged as well as the file because removeSpooledJob deletes it with everything
  // in it.
  if (::lstat(jobFolder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode) ||
      !ownedByUser(folderInfo))
    return Refused::failure("its job folder is not your own folder");
  // The file the canonical path names must be the one judged above.
  struct stat canonicalInfo {};
  // Inode numbers are unique only within one device, so both are compared.
  if (::lstat(file.c_str(), &canonicalInfo) != 0 || canonicalInfo.st_ino != info.st_ino ||
      canonicalInfo.st_dev != info.st_dev)
    return Refused::failure("it changed while it was looked at");
  return file;
}

std::optional<fs::path> acceptedSpoolPdf(std::string_view path) {
  auto accepted = spoolPdfOrRefusal(path);
  if (!accepted.ok()) return std::nullopt;
  // The reason for a refusal is dropped here; callers that report it use spoolPdfOrRefusal.
  return std::move(*accepted);
}

void removeSpooledJob(const fs::path& acceptedPdf) {
  std::error_code error;
  // The PDF goes before the folder is checked, so the path must come from acceptedSpoolPdf. A
  // failure here does not stop the folder's removal, as the canonical call below sets error anew.
  fs::remove(acceptedPdf, error);
  const fs::path jobFolder = acceptedPdf.parent_path();
  const fs::path spool = fs::canonical(previewSpoolFolder(), error);
  // The folder is removed with its contents only when its parent is the resolved spool. For
  // spool/a.pdf the parent folder is the spool itself, which fails this test and stays.
  if (!error && !jobFolder.empty() && jobFolder.parent_path() == spool)
    fs::remove_all(jobFolder, error);
}

}  // namespace proofsheet
