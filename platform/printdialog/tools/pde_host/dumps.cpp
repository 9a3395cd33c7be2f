// What pde-host prints.
#include <sstream>

#include "harness.h"
#include "platform/printdialog/summary_lines.h"
#include "platform/ui/application.h"
#include "platform/ui/dump.h"
#include "platform/ui/presenter.h"
#include "platform/ui/view.h"

namespace pdehost {

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// The summary as [{panel, entries: [[option, choice]...]}].
Value summaryValue(platform::PrintDialog& dialog) {
  Array panels;
  // The order comes from orderedSummary, and arrays are used throughout so that it survives into
  // the output.
  for (const auto& panel : platform::orderedSummary(dialog.summary())) {
    Array lines;
    // Each entry is a pair in an array, not a dictionary key, so an option name that occurs twice
    // keeps both lines.
    for (const auto& [option, choice] : panel.entries)
      lines.push_back(Value(Array{Value(option), Value(choice)}));
    panels.push_back(Value(Dictionary{{"panel", Value(panel.panel)}, {"entries", Value(lines)}}));
  }
  return Value(std::move(panels));
}

Value layoutValue(platform::PrintDialog& dialog) {
  Dictionary layout;
  platform::ui::View* view = dialog.currentPanelView();
  // Without a shown panel the result holds only the conflicts and the resize count, and the
  // panel's keys are absent.
  if (view != nullptr) {
    const auto f = view->frame();
    // currentPanel is dereferenced without a check, which relies on a shown view always having a
    // current panel index.
    layout.set("panel", Value(dialog.panels()[*dialog.currentPanel()].kind));
    layout.set("size", Value(Array{Value(f.width()), Value(f.height())}));
    Array frames;
    // Only direct subviews are listed, and those without an identifier are skipped because a
    // reader could not tell which view is meant.
    for (const auto& sub : view->subviews()) {
      if (sub->identifier().empty()) continue;
      const auto s = sub->frame();
      frames.push_back(Value(Dictionary{
          {"view", Value(sub->identifier())},
          {"frame",
           Value(Array{Value(s.minX()), Value(s.minY()), Value(s.width()), Value(s.height())})},
          {"hidden", Value(sub->isHidden())}}));
    }
    layout.set("frames", Value(std::move(frames)));
    Array sources;
    // Several constraints can come from one source string, so each string is listed once, in the
    // order first met.
    for (const auto& c : view->constraints())
      if (std::find(sources.begin(), sources.end(), Value(c.source)) == sources.end())
        sources.push_back(Value(c.source));
    layout.set("formats", Value(std::move(sources)));
    Array broken;
    for (const auto& text : view->lastLayoutReport().unsatisfiable) broken.push_back(Value(text));
    layout.set("unsatisfiable", Value(std::move(broken)));
  }
  Array conflicts;
  for (const auto& c : dialog.conflicts()) conflicts.push_back(Value(c));
  layout.set("conflicts", Value(std::move(conflicts)));
  layout.set("resizes", Value(dialog.resizeCount()));
  return Value(std::move(layout));
}

Value modalsValue() {
  Array shown;
  // Borrowed from the presenter, which keeps the history. It stays null when the presenter is
  // neither of the two kinds that record one, and the result is then an empty array.
  const std::vector<platform::ui::Presentation>* history = nullptr;
  auto& presenter = platform::ui::Application::shared().presenter();
  if (auto* script = dynamic_cast<platform::ui::ScriptedPresenter*>(&presenter))
    history = &script->history();
  else if (auto* answers = dynamic_cast<pdehost::AnswersPresenter*>(&presenter))
    history = &answers->history();
  if (history != nullptr) {
    for (const auto& p : *history) {
      Array buttons;
      for (const auto& b : p.buttons) buttons.push_back(Value(b));
      shown.push_back(Value(Dictionary{
          {"kind", Value(p.kind == platform::ui::Presentation::Kind::Alert ? "alert" : "window")},
          {"name", Value(p.name)},
          {"message", Value(p.message)},
          {"informative", Value(p.informative)},
          {"buttons", Value(std::move(buttons))},
          {"picture", Value(p.picture)},
          {"result", Value(p.result)}}));
    }
  }
  return Value(std::move(shown));
}

// Renders one kind for reading. Summary, layout and modals are printed from value; controls and
// options are taken from the dialog again, because their text form is not derived from the JSON
// one.
std::string text(const std::string& kind, const Value& value, platform::PrintDialog& dialog) {
  std::ostringstream out;
  if (kind == "controls") {
    if (platform::ui::View* view = dialog.currentPanelView()) out << platform::ui::dumpText(*view);
    // An empty generic pane is left out of the text, while the JSON form always has its key.
    if (!dialog.genericPane().subviews().empty())
      out << platform::ui::dumpText(dialog.genericPane());
  } else if (kind == "options") {
    // Goes through optionsLine, so the masking holds for the text form as well.
    out << optionsLine(dialog.jobOptions()) << '\n';
  } else if (kind == "summary") {
    // Relies on the shape summaryValue builds: an array of panels, whose entries are arrays with
    // the option at 0 and the choice at 1.
    for (const auto& panel : *value.asArray()) {
      out << panel["panel"].stringValue() << ":\n";
      for (const auto& line : *panel["entries"].asArray())
        out << "  " << line[std::size_t{0}].stringValue() << ": "
            << line[std::size_t{1}].stringValue() << '\n';
    }
  } else if (kind == "layout" || kind == "modals") {
    out << platform::ui::toJSON(value) << '\n';
  }
  return out.str();
}

}  // namespace

// Takes the options by value, so the mask lands in a copy and the dialog's own options keep the
// real PIN for the job. The mask has a fixed length and so does not show how long the PIN is.
platform::JobOptions withSecretsMasked(platform::JobOptions options) {
  // The PIN of PIN printing goes to the printer with the job but never into
  // a dump or log (the settings store's log masks it the same way).
  for (auto& [name, value] : options)
    if (name == "KLVQPINPrintingValue") value = "********";
  return options;
}

std::string optionsLine(const platform::JobOptions& options) {
  return platform::jobOptionsLine(withSecretsMasked(options));
}

// Builds each kind's value in the order asked for, then either collects it under its name or
// appends its text. An unknown kind fails the whole call, and what was gathered before it is
// dropped.
platform::Result<std::string> dump(platform::PrintDialog& dialog,
                                   const std::vector<std::string>& kinds, bool json) {
  Dictionary all;
  std::string out;
  for (const auto& kind : kinds) {
    Value value;
    if (kind == "controls") {
      Dictionary controls;
      // The "panel" key is present only while a panel is shown.
      if (platform::ui::View* view = dialog.currentPanelView())
        controls.set("panel", platform::ui::dumpValue(*view));
      controls.set("genericPane", platform::ui::dumpValue(dialog.genericPane()));
      value = Value(std::move(controls));
    } else if (kind == "options") {
      Dictionary options;
      // Masked here separately, because this branch copies the options one by one and does not
      // pass through optionsLine.
      for (const auto& [name, v] : withSecretsMasked(dialog.jobOptions()))
        options.set(name, Value(v));
      value = Value(std::move(options));
    } else if (kind == "summary") {
      value = summaryValue(dialog);
    } else if (kind == "layout") {
      value = layoutValue(dialog);
    } else if (kind == "modals") {
      value = modalsValue();
    } else {
      return platform::Result<std::string>::failure("unknown dump \"" + kind + "\"");
    }
    // In JSON the kind is the key, so asking twice for "options" gives one entry; as text it is
    // printed twice.
    if (json)
      all.set(kind, value);
    else
      out += text(kind, value, dialog);
  }
  // All kinds form one JSON document, which is why it is written only after the loop.
  if (json) return platform::ui::toJSON(Value(std::move(all))) + "\n";
  return out;
}

}  // namespace pdehost
