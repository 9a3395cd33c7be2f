// Job options and submission over libcups.
#include "platform/printing/job_submission.h"

#include <cups/cups.h>

#include <charconv>
#include <fstream>
#include <memory>

#include "platform/printing/page_ranges.h"
#include "platform/printing/print_settings_values.h"

namespace platform {

namespace {

// An option name stands in the list once: a repeated name keeps its place and takes the newer
// value. PMJobOptions relies on this to let its mapped options replace entries copied from the
// settings.
void setOption(JobOptions& options, std::string name, std::string value) {
  for (auto& [existing, existingValue] : options) {
    if (existing == name) {
      existingValue = std::move(value);
      return;
    }
  }
  options.emplace_back(std::move(name), std::move(value));
}

// The text of a setting as a job option; empty for what is not sent.
std::optional<std::string> optionText(const Value& value) {
  if (const bool* b = value.asBool()) return std::string(*b ? "true" : "false");
  if (value.isString()) return *value.asString();
  if (value.isNumber()) return value.stringValue();
  return std::nullopt;
}

// "Custom.<W>x<H>" from a custom paper name such as "Custom.1700.50x2000.00";
// nullopt for any other name.
std::optional<std::string> customSizeFromName(std::string_view name) {
  // For "Custom.1700.50x2000.00" the prefix goes first, the width is read as 1700.5 and stops at
  // the x, and the height 2000 has to use up the rest.
  constexpr std::string_view prefix = "Custom.";
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view size = name.substr(prefix.size());
  double width = 0, height = 0;
  const char* end = size.data() + size.size();
  auto [afterWidth, e1] = std::from_chars(size.data(), end, width);
  // The end is tested before the character is read, because a string_view need not be followed by
  // a terminator; "Custom.1700" stops here.
  if (e1 != std::errc() || afterWidth == end || *afterWidth != 'x') return std::nullopt;
  auto [afterHeight, e2] = std::from_chars(afterWidth + 1, end, height);
  // Anything after the height, such as a unit, makes the name an ordinary one that pageSizeOption
  // passes on unchanged.
  if (e2 != std::errc() || afterHeight != end) return std::nullopt;
  return customPageSizeOption(width, height);
}

// The PageSize of the job: the mapped destination paper, else the page
// format's paper.
std::optional<std::string> pageSizeOption(const PrintSettings& settings,
                                          const PageFormat* pageFormat) {
  Value type, suggested, mediaName;
  // The destination paper counts only if every condition holds. A missing suggested flag reads as
  // not suggested, while a missing or empty media name drops the mapping and leaves the choice to
  // the page format.
  const bool mapped =
      PMPrintSettingsGetValue(settings, kPMPageToPaperMappingTypeKey, &type) == kPMNoError &&
      type.isNumber() && type.intValue() == 2 &&
      !(PMPrintSettingsGetValue(settings, kPMPaperInfoIsSuggestedKey, &suggested) == kPMNoError &&
        suggested.boolValue()) &&
      PMPrintSettingsGetValue(settings, kPMPageToPaperMappingMediaNameKey, &mediaName) ==
          kPMNoError &&
      mediaName.isString() && !mediaName.asString()->empty();
  if (mapped) {
    // Custom names are rebuilt from their numbers, so they are spelled like those made from a page
    // format's paper.
    if (auto custom = customSizeFromName(*mediaName.asString())) return custom;
    return *mediaName.asString();
  }
  // With no paper to name, PageSize is not touched, and an entry of that name copied from the
  // settings stays in force.
  if (pageFormat == nullptr || !pageFormat->paper) return std::nullopt;
  const PMPaper& paper = *pageFormat->paper;
  // Papers made by PMPaperCreateCustom have no PPD name and go by their size instead. The size is
  // the upright one even in landscape, since the turn is sent separately as orientation-requested.
  if (!paper.ppdPaperName.empty()) return paper.ppdPaperName;
  return customPageSizeOption(paper.width, paper.height);
}

// cupsGetNamedDest allocates a single destination, which cupsFreeDests releases as an array of
// one.
struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
// cupsAddOption may move the array and returns the new count, so both are kept together and freed
// on every return path. An instance must not be copied, or the array would be freed twice.
struct OptionsFree {
  int count = 0;
  cups_option_t* options = nullptr;
  ~OptionsFree() { cupsFreeOptions(count, options); }
};

}  // namespace

std::string customPageSizeOption(double width, double height) {
  return "Custom." + Value(width).stringValue() + "x" + Value(height).stringValue();
}

// The order matters: the settings' own entries go in first, then the values derived from typed
// settings and the page format overwrite those of the same name.
JobOptions PMJobOptions(const PrintSettings& settings, const PageFormat* pageFormat) {
  JobOptions options;
  for (const auto& entry : settings.values()) {
    if (entry.key == kPMJobNameKey || entry.key == kPMDuplexingKey || entry.key == kPMPageRangesKey)
      continue;  // mapped below
    if (auto text = optionText(entry.value)) setOption(options, entry.key, std::move(*text));
  }
  PMDuplexMode duplex = kPMDuplexNone;
  // If no duplex mode can be read, "sides" is not set here and a copied entry of that name
  // survives.
  if (PMGetDuplex(settings, &duplex) == kPMNoError) {
    setOption(options, "sides",
              duplex == kPMDuplexNoTumble ? "two-sided-long-edge"
              : duplex == kPMDuplexTumble ? "two-sided-short-edge"
                                          : "one-sided");
  }
  if (pageFormat != nullptr) {
    // IPP's orientation-requested: 3 portrait, 4 landscape.
    setOption(options, "orientation-requested",
              pageFormat->orientation == kPMLandscape ? "4" : "3");
  }
  // No ranges means no option from here, which leaves a plain "page-ranges" entry from the
  // settings as it was copied.
  if (const auto ranges = PMGetPageRanges(settings); !ranges.empty())
    setOption(options, "page-ranges", pageRangesText(ranges));
  if (auto pageSize = pageSizeOption(settings, pageFormat)) {
    setOption(options, "PageSize", std::move(*pageSize));
  }
  return options;
}

// Looks up the queue, creates a job with the options, streams the document into it and returns the
// scheduler's job ID. The calls must keep this order, because the document needs the ID from
// cupsCreateDestJob and the data needs the request opened by cupsStartDestDocument.
Result<int> PMPrinterSubmitJob(std::string_view printerID, const PrintSettings& settings,
                               const PageFormat* pageFormat, const std::filesystem::path& document,
                               std::string_view documentFormat) {
  const std::string queue(printerID);
  std::unique_ptr<cups_dest_t, DestFree> dest(
      cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr));
  if (dest == nullptr) return Result<int>::failure("no print queue \"" + queue + "\"");
  std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (info == nullptr) {
    return Result<int>::failure("the scheduler does not describe \"" + queue +
                                "\": " + cupsLastErrorString());
  }
  // Opened before the job is created, so an unreadable document leaves no job behind on the
  // scheduler.
  std::ifstream in(document, std::ios::binary);
  if (!in) return Result<int>::failure("cannot read " + document.string());

  OptionsFree options;
  for (const auto& [name, value] : PMJobOptions(settings, pageFormat)) {
    options.count = cupsAddOption(name.c_str(), value.c_str(), options.count, &options.options);
  }
  std::string title;
  // An unnamed job takes the last part of the document's path: "/tmp/report.pdf" is titled
  // "report.pdf".
  if (PMPrintSettingsGetJobName(settings, &title) != kPMNoError || title.empty()) {
    title = document.filename().string();
  }
  int jobID = 0;
  // IPP success codes run up to IPP_STATUS_OK_CONFLICTING, so a job whose options were ignored or
  // substituted still counts as accepted.
  if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &jobID, title.c_str(),
                        options.count, options.options) > IPP_STATUS_OK_CONFLICTING) {
    return Result<int>::failure("the scheduler refused the job: " +
                                std::string(cupsLastErrorString()));
  }
  // A terminated copy for libcups. The closing 1 in the call below marks this as the job's last
  // document, so the scheduler waits for no more.
  const std::string format(documentFormat);
  // The document is named as the job is: its file may be a spool copy
  // under a name of the program's own.
  if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), jobID, title.c_str(),
                            format.c_str(), 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
    // The job already exists at this point and would otherwise stay on the queue without a
    // document.
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), jobID);
    return Result<int>::failure("cannot send the document: " + std::string(cupsLastErrorString()));
  }
  char buffer[8192];
  // The last read usually comes up short and fails, yet its bytes still have to go out: 10000
  // bytes are sent as 8192 and then 1808, and the next read yields 0 and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, static_cast<size_t>(in.gcount())) !=
        HTTP_STATUS_CONTINUE) {
      break;  // cupsFinishDestDocument reports the failure
    }
  }
  if (cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) >
      IPP_STATUS_OK_CONFLICTING) {
    return Result<int>::failure("the scheduler refused the document: " +
                                std::string(cupsLastErrorString()));
  }
  return jobID;
}

}  // namespace platform
