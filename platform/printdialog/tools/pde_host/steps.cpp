// pde-host's steps; the user's acts on the panels are the dialog's
// (dialog_acts.h), shared with kelvo-print.
#include <cstdio>

#include "harness.h"
#include "platform/printdialog/dialog_acts.h"
#include "platform/printdialog/workflow_items.h"

namespace pdehost {

using platform::Status;

namespace {

// A change the dialog refused is said on standard error and noted; it is
// no usage error, and the later steps still run.
void noteRefusal(const Status& set, bool& refused) {
  if (set) return;
  std::fprintf(stderr, "pde-host: refused: %s\n", set.message().c_str());
  refused = true;
}

}  // namespace

Status runStep(platform::PrintDialog& dialog, const Step& step, bool& refused) {
  switch (step.kind) {
    case Step::Kind::Workflow:
      // A name no item has is a usage error: the installed ones are named.
      return platform::chooseWorkflowItem(dialog, step.text);
    case Step::Kind::Set: {
      const auto equals = step.text.find('=');
      if (equals == std::string::npos || equals == 0)
        return Status::failure("malformed option \"" + step.text + "\" (KEY=CHOICE)");
      const Status set =
          dialog.setOption(step.text.substr(0, equals), step.text.substr(equals + 1));
      noteRefusal(set, refused);
      return {};
    }
    case Step::Kind::Paper:
    case Step::Kind::DestinationPaper: {
      const Status set = step.kind == Step::Kind::Paper ? dialog.setPaper(step.text)
                                                        : dialog.setDestinationPaper(step.text);
      noteRefusal(set, refused);
      return {};
    }
    case Step::Kind::CustomPaper:
    case Step::Kind::Pages: {
      Status set;
      if (step.kind == Step::Kind::Pages) {
        set = dialog.setPageRanges(step.text);
      } else {
        double width = 0, height = 0;
        char after = 0;
        if (std::sscanf(step.text.c_str(), "%lfx%lf%c", &width, &height, &after) != 2)
          return Status::failure("malformed custom paper \"" + step.text + "\" (WxH in points)");
        set = dialog.setCustomPaper(width, height);
      }
      noteRefusal(set, refused);
      return {};
    }
    case Step::Kind::Duplex: {
      if (step.text != "1" && step.text != "2" && step.text != "3")
        return Status::failure("malformed duplex mode \"" + step.text + "\" (1, 2 or 3)");
      return dialog.setDuplex(static_cast<std::uint32_t>(step.text[0] - '0'));
    }
    case Step::Kind::Preset: {
      // A print setting loaded as a saved preset is: saved, loaded, restored.
      const auto equals = step.text.find('=');
      if (equals == std::string::npos || equals == 0)
        return Status::failure("--preset needs KEY=VALUE, not \"" + step.text + "\"");
      platform::Dictionary preset;
      preset.set(step.text.substr(0, equals), platform::Value(step.text.substr(equals + 1)));
      dialog.applyPreset(preset);
      return {};
    }
    case Step::Kind::Do:
      return platform::performDialogAct(dialog, step.text);
  }
  return {};
}

}  // namespace pdehost
