// kelvo-ticket-job: prints a document on a queue with settings set up the
// way the dialog's panels set them up: into the current-settings store,
// through the quality/media and colour tickets into the job (PPD marks,
// custom keys, the borderless scaling factor), and submitted with the
// job's print settings and page format.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printing/dialog_host.h"
#include "platform/printing/job_submission.h"
#include "printmodel/cups_ticket.h"
#include "printmodel/ticket_categories.h"

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the arguments were
// wrong, so that stdout otherwise carries nothing but the job ID.
void printUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: kelvo-ticket-job [--roll-fit WxH] QUEUE DOCUMENT.pdf [KEY=VALUE]...\n"
               "Sets each KEY (a setting of the dialog, e.g. KLVQMediaType=50) in the\n"
               "settings the panels share, writes them into the job through the tickets and\n"
               "prints DOCUMENT on QUEUE. Numbers are stored as numbers, other values as\n"
               "strings (KLVQPINPrintingValue, KLVQDocumentTitle). --roll-fit makes a custom\n"
               "paper of W x H points the job's paper. Prints the job ID.\n"
               "Exit status: 0 when the job was created, 1 when not, 2 on a usage error.\n");
}

// The value as the store keeps it: a whole or decimal number when the text
// is one, else the text.
platform::Value storeValue(std::string_view text) {
  // A parse counts only when it uses up the whole text. "50" ends at its last character and is
  // stored as a whole number; "5.0" stops at the point here and is taken by the decimal parse
  // below. Empty text, or text such as "Floor plan", fails both and stays a string. A whole number
  // too large for long long also falls through to the decimal parse.
  long long whole = 0;
  if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
      error == std::errc() && end == text.data() + text.size()) {
    return platform::Value(whole);
  }
  double decimal = 0;
  if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), decimal);
      error == std::errc() && end == text.data() + text.size()) {
    return platform::Value(decimal);
  }
  return platform::Value(std::string(text));
}

// Splits at the first "x" and requires each half to be a number to its last character:
// "1700.5x2000" gives 1700.5 and 2000, while "1700.5", "x2000" and "10x20pt" are refused. On false
// the outputs may already be partly written, so they are to be used only on true.
bool parseSize(std::string_view text, double* width, double* height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto [wEnd, wError] = std::from_chars(text.data(), text.data() + x, *width);
  auto [hEnd, hError] = std::from_chars(text.data() + x + 1, text.data() + text.size(), *height);
  return wError == std::errc() && hError == std::errc() && wEnd == text.data() + x &&
         hEnd == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    printUsage(stdout);
    return 0;
  }
  std::optional<std::pair<double, double>> rollFit;
  // The option is recognised only in first place and with something after it. Alone it fails the
  // count check below; after the document it is read as a setting without "=". Both end as usage
  // errors.
  if (arg + 1 < argc && !std::strcmp(argv[arg], "--roll-fit")) {
    double width = 0;
    double height = 0;
    if (!parseSize(argv[arg + 1], &width, &height)) {
      printUsage(stderr);
      return 2;
    }
    rollFit.emplace(width, height);
    arg += 2;
  }
  if (argc - arg < 2) {
    printUsage(stderr);
    return 2;
  }
  const std::string queue = argv[arg];
  const std::string document = argv[arg + 1];

  auto opened = platform::PrintDialogHost::openQueue(queue);
  if (!opened.ok()) {
    std::fprintf(stderr, "kelvo-ticket-job: %s\n", opened.message().c_str());
    return 1;
  }
  // The ticket and the submission at the end work on this one host: the job takes its print
  // settings and page format from it.
  std::shared_ptr<platform::PrintDialogHost> host = std::move(opened).value();
  auto ticket = ZEPCupsCommonTicket2::initWithCallback(host);
  auto model = ticket->printCapabilities();
  if (model == nullptr) {
    std::fprintf(stderr, "kelvo-ticket-job: no capability model for %s\n", queue.c_str());
    return 1;
  }
  model->setPrintSettings(std::make_shared<ZEPPrintSettings2>());

  // The panels' tickets over one store: quality/media, and colour over a
  // read-only quality/media ticket.
  auto store = std::make_shared<ZEPStoreSettings2>();
  auto quality = ZEPTicketCategoryA2::initWithCurrentSettings(store, ticket, model, true);
  // A second instance, so that the read-only flag does not fall on the quality ticket, which still
  // has to write.
  auto readOnlyQuality = ZEPTicketCategoryA2::initWithCurrentSettings(store, ticket, model, true);
  readOnlyQuality->setReadOnly(true);
  auto colour = ZEPTicketCategoryB2::initWithCurrentSettings(store, readOnlyQuality, model);

  if (rollFit && !ticket->createRollFitcustomPaper(rollFit->first, rollFit->second,
                                                   PMRect{8.5, 8.5, 8.5, 8.5})) {
    std::fprintf(stderr, "kelvo-ticket-job: the printer takes no %gx%g paper\n", rollFit->first,
                 rollFit->second);
    return 1;
  }
  // Only the first "=" separates, so a value may contain more of them: "KLVQDocumentTitle=a=b"
  // sets "a=b". An empty value is accepted, an empty key is not. A malformed setting returns
  // before the submission, so nothing is printed even if earlier settings were good.
  for (int i = arg + 2; i < argc; ++i) {
    const std::string_view setting(argv[i]);
    const auto equals = setting.find('=');
    if (equals == std::string_view::npos || equals == 0) {
      printUsage(stderr);
      return 2;
    }
    const std::string key(setting.substr(0, equals));
    const platform::Value value = storeValue(setting.substr(equals + 1));
    if (value.isString()) {
      store->setStringValue(value, key);
    } else {
      store->setValue(value, key);
    }
    // The layout control writes the expansion type itself.
    if (key == "KLVQExpansionType") quality->setVQSetting(value, key);
  }
  // The store itself is not passed to the submission. Both updates must therefore come after the
  // last setting and before the job is submitted, or the settings would miss it.
  quality->updateFromCurrentSettings();
  colour->updateFromCurrentSettings();

  auto job = platform::PMPrinterSubmitJob(queue, *host->printSettings(), host->pageFormat().get(),
                                          document, "application/pdf");
  if (!job.ok()) {
    std::fprintf(stderr, "kelvo-ticket-job: %s\n", job.message().c_str());
    return 1;
  }
  std::printf("%d\n", *job);
  return 0;
}
