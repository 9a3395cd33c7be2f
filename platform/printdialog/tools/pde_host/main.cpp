// pde-host: opens the print dialog for a queue or a bare PPD, with its
// dialog extensions, and drives and prints it (harness.h).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "harness.h"
#include "platform/core/main_loop.h"
#include "platform/core/system.h"
#include "platform/printdialog/dialog_acts.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"

namespace {

using namespace pdehost;

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "pde-host: %s\n", message.c_str());
  return status;
}

// Reads verbs from standard input until "quit" or its end.
int interact(platform::PrintDialog& dialog, bool json) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    if (line == "quit") break;
    platform::Status done;
    if (line.rfind("set ", 0) == 0) {
      // Reported as refused; the session goes on.
      bool refused = false;
      done = runStep(dialog, Step{Step::Kind::Set, line.substr(4)}, refused);
    } else if (line.rfind("dump ", 0) == 0) {
      auto kinds = parseDumpKinds(line.substr(5));
      auto printed = kinds.ok() ? dump(dialog, *kinds, json)
                                : platform::Result<std::string>::failure(kinds.message());
      if (printed.ok())
        std::fputs(printed->c_str(), stdout);
      else
        done = printed.status();
    } else {
      done = platform::performDialogAct(dialog, line);
    }
    if (!done) std::fprintf(stderr, "pde-host: %s\n", done.message().c_str());
    std::fflush(stdout);
  }
  return kDone;
}

int run(int argc, char** argv) {
  auto parsed = parseArguments(argc, argv);
  if (!parsed.ok()) {
    printUsage(stderr);
    return fail(kUsage, parsed.message());
  }
  Request request = std::move(parsed).value();
  if (request.help) {
    printUsage(stdout);
    return kDone;
  }
  if (request.submit) {
    std::FILE* pdf = std::fopen(request.submit->c_str(), "rb");
    if (pdf == nullptr)
      return fail(kUsage, "--submit " + *request.submit + ": " + std::strerror(errno));
    std::fclose(pdf);
  }
  // The main loop belongs to this thread: the widget model checks it.
  platform::MainLoop::main();
  std::shared_ptr<AnswersPresenter> answers;
  if (request.print || request.answers) {
    answers = std::make_shared<AnswersPresenter>(request.answers.value_or(std::vector<long>{}));
    platform::ui::Application::shared().setPresenter(answers);
  }
  if (request.language) {
    // Bundles and the strings framework take the user's languages from here.
    setenv("LANGUAGE", request.language->c_str(), 1);
    setenv("LC_MESSAGES", request.language->c_str(), 1);
  }
  const platform::LocaleInfo locale = platform::currentLocale();
  platform::ui::Application::shared().setUserInterfaceLayoutDirection(
      locale.direction == platform::LayoutDirection::RightToLeft
          ? platform::ui::LayoutDirection::RightToLeft
          : platform::ui::LayoutDirection::LeftToRight);

  platform::PrintDialog::Options options;
  options.extension = request.extension;
  auto opened = request.queue ? platform::PrintDialog::openQueue(*request.queue, options)
                              : platform::PrintDialog::openPPDFile(*request.ppd, options);
  if (!opened.ok()) return fail(kLoadFailure, opened.message());
  auto dialog = std::move(opened).value();

  if (!dialog->panels().empty()) {
    std::size_t index = 0;
    if (request.panel) {
      auto found = dialog->findPanel(*request.panel);
      if (!found) return fail(kUsage, "no panel \"" + *request.panel + "\"");
      index = *found;
    }
    if (!dialog->showPanel(index)) return fail(kLoadFailure, "the panel could not be shown");
  } else if (request.panel) {
    return fail(kUsage, "no panel \"" + *request.panel + "\" (the printer has no extension panel)");
  }
  // A refused change leaves the dialog as it was: the later steps and the
  // dumps still show it, but Print is not pressed for settings other than
  // those asked for.
  bool refused = false;
  for (const auto& step : request.steps) {
    const platform::Status done = runStep(*dialog, step, refused);
    if (!done) return fail(kUsage, done.message());
  }
  if (request.interactive) interact(*dialog, request.json);
  if (!request.dumps.empty()) {
    auto printed = dump(*dialog, request.dumps, request.json);
    if (!printed.ok()) return fail(kUsage, printed.message());
    std::fputs(printed->c_str(), stdout);
  }
  if (refused) {
    dialog->cancel();
    return kRefused;
  }
  if (request.print) return pressPrint(*dialog, request);
  dialog->cancel();
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const MissingAnswer& missing) {
    return fail(kUsage, missing.what());
  } catch (const platform::ui::UnexpectedModal& modal) {
    return fail(kUnanswered, std::string("a modal came up that nothing answers: ") + modal.what());
  }
}
