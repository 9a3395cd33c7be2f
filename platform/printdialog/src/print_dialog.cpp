// The print dialog host: opening, the panels' operations in the host's
// order, outside changes and the dialog's notifications.
#include "platform/printdialog/print_dialog.h"

#include <charconv>

#include "platform/core/notification_center.h"
#include "platform/printing/print_settings_values.h"
#include "platform/ui/stepper.h"

namespace platform {

// The two factories differ in how the host is made. A host that cannot be made ends the call here
// with the host's own status, before an extension is loaded. All the rest of the setup is in
// open(), so a change there reaches both ways in.
Result<std::unique_ptr<PrintDialog>> PrintDialog::openQueue(const std::string& queue,
                                                            const Options& options) {
  auto host = PrintDialogHost::openQueue(queue);
  if (!host) return Result<std::unique_ptr<PrintDialog>>(host.status());
  return open(std::move(host).value(), options);
}

Result<std::unique_ptr<PrintDialog>> PrintDialog::openPPDFile(const std::filesystem::path& ppd,
                                                              const Options& options) {
  auto host = PrintDialogHost::openLocalPPDFile(ppd);
  if (!host) return Result<std::unique_ptr<PrintDialog>>(host.status());
  return open(std::move(host).value(), options);
}

Result<std::unique_ptr<PrintDialog>> PrintDialog::open(std::unique_ptr<PrintDialogHost> host,
                                                       const Options& options) {
  using R = Result<std::unique_ptr<PrintDialog>>;
  // The settings, page format and session go into the host before the extensions load, since the
  // plug-ins receive this host and may read it while they make their panels. On an early return
  // the half-built dialog is destroyed in the usual way, with whatever extensions it has loaded so
  // far.
  std::unique_ptr<PrintDialog> dialog(new PrintDialog());
  dialog->host_ = std::move(host);
  if (options.printSettings != nullptr) {
    dialog->host_->setPrintSettings(options.printSettings);
    // The job's choices stand over the PPD's defaults, as the extensions'
    // panels will read them from the marks.
    if (ppd_file_t* ppd = dialog->host_->ppdFile())
      for (const auto& entry : options.printSettings->values()) {
        const std::string* choice = entry.value.asString();
        // Settings also hold values that are not strings and keys the PPD does not know; both are
        // passed over, and nothing is marked for them.
        if (choice != nullptr && ppd::findOption(ppd, entry.key.c_str()) != nullptr)
          ppd::markOption(ppd, entry.key.c_str(), choice->c_str());
      }
  }
  if (options.pageFormat != nullptr) dialog->host_->setPageFormat(options.pageFormat);
  if (options.session != nullptr) dialog->host_->setPrintSession(options.session);
  // The host is handed to the plug-ins, and its observer might be called when the dialog is gone.
  // The weak pointer makes such a late call do nothing, where a captured dialog pointer would
  // dangle.
  std::weak_ptr<int> resizes = dialog->resizes_;
  dialog->host_->setPanelViewResizeObserver([resizes] {
    if (auto count = resizes.lock()) ++*count;
  });

  // The extensions: the one asked for, else each the PPD names, in order.
  std::vector<std::string> paths;
  // There are three cases: a path loads that extension alone, an empty path loads none, and an
  // unset option goes by the PPD. PrintPanel::openDialog uses the empty path as its second try,
  // after an extension has failed to load.
  if (options.extension) {
    if (!options.extension->empty()) paths.push_back(*options.extension);
  } else {
    ppd_file_t* ppd = dialog->host_->ppdFile();
    for (ppd_attr_t* attr = ppd::findAttr(ppd, "APDialogExtension", nullptr); attr != nullptr;
         attr = ppd::findNextAttr(ppd, "APDialogExtension", nullptr)) {
      if (attr->value != nullptr) paths.emplace_back(attr->value);
    }
  }
  for (const auto& path : paths) {
    auto loaded = loadDialogExtension(path);
    // One extension that does not load fails the whole opening; the caller decides whether to try
    // again without extensions.
    if (!loaded) return R::failure(loaded.message());
    dialog->extensions_.push_back(std::move(loaded).value());
  }
  for (const auto& extension : dialog->extensions_) {
    auto panels = extension.plugIn->PDEPanelsForType(kPrintDialogTypeIdentifier, dialog->host_);
    // A plug-in may have no panels for this type, and single entries may be null. Both are
    // skipped, so the other operations can call panels_[i].panel without a test.
    if (!panels) continue;
    for (auto& panel : *panels) {
      if (panel == nullptr) continue;
      Panel record;
      record.panel = panel;
      dialog->panels_.push_back(std::move(record));
    }
  }
  // Name, kind and keys are asked for once and kept. A panel that later changes its supported keys
  // is not noticed, as setOption() goes by this copy. The log entries are written directly because
  // tag() needs the kind, which is not known until panelKind() has answered.
  for (std::size_t i = 0; i < dialog->panels_.size(); ++i) {
    Panel& p = dialog->panels_[i];
    p.name = p.panel->panelName().value_or("");
    p.kind = p.panel->panelKind();
    p.keys = p.panel->supportedPPDOptionKeys();
    dialog->log_.push_back(p.kind + ".panelName");
    dialog->log_.push_back(p.kind + ".panelKind");
    dialog->log_.push_back(p.kind + ".supportedPPDOptionKeys");
  }
  return dialog;
}

PrintDialog::~PrintDialog() {
  // A dialog dropped without being closed counts as cancelled, so its panels still hear that the
  // window closes. After an explicit cancel() the flag keeps them from hearing it a second time.
  if (!closed_) cancel();
  // The panels run code of the extensions' shared objects: they go first.
  genericPane_.reset();
  panels_.clear();
  extensions_.clear();
}

// Writes an entry such as "kind.willShow" to the log, as a rule just before the call it names. The
// index is not checked here, so callers must pass a valid one.
std::string PrintDialog::tag(std::size_t index, std::string_view operation) {
  std::string entry = panels_[index].kind + "." + std::string(operation);
  log_.push_back(entry);
  return entry;
}

// Kinds are compared first, then the text is read as a number counted from 1: with three panels
// "2" gives index 1, while "0", "4" and "2x" give nothing. A panel whose kind is itself "2" wins
// over the number.
std::optional<std::size_t> PrintDialog::findPanel(std::string_view kindOrNumber) const {
  for (std::size_t i = 0; i < panels_.size(); ++i)
    if (panels_[i].kind == kindOrNumber) return i;
  std::size_t number = 0;
  auto [end, error] =
      std::from_chars(kindOrNumber.data(), kindOrNumber.data() + kindOrNumber.size(), number);
  if (error == std::errc() && end == kindOrNumber.data() + kindOrNumber.size() && number >= 1 &&
      number <= panels_.size())
    return number - 1;
  return std::nullopt;
}

bool PrintDialog::showPanel(std::size_t index) {
  if (index >= panels_.size()) return false;
  // The current panel can refuse to go. current_ is not changed until the end, so a false return
  // leaves the earlier panel current. Showing the current panel again skips this step but still
  // calls willShow().
  if (current_ && *current_ != index) {
    // Open edits are ended before the panel is asked, so that its answer can take them into
    // account.
    endCurrentEditing();
    tag(*current_, "shouldHide");
    if (!panels_[*current_].panel->shouldHide()) return false;
  }
  Panel& p = panels_[index];
  // The view must exist before willShow(). If the panel returns none, the flag stays false and the
  // next attempt asks again.
  if (!p.viewLoaded) {
    tag(index, "panelView");
    if (p.panel->panelView() == nullptr) return false;
    p.viewLoaded = true;
  }
  tag(index, "willShow");
  p.panel->willShow();
  current_ = index;
  return true;
}

void PrintDialog::endCurrentEditing() {
  if (!current_ || !panels_[*current_].viewLoaded) return;
  if (ui::View* view = panels_[*current_].panel->panelView()) ui::endEditingBelow(*view);
}

ui::View* PrintDialog::currentPanelView() const {
  if (!current_) return nullptr;
  ui::View* view = panels_[*current_].panel->panelView();
  // Pending layout is done first, so the caller gets a view whose frames are up to date.
  if (view != nullptr) view->layoutSubtreeIfNeeded();
  return view;
}

Status PrintDialog::setOption(std::string_view keyword, std::string_view choice) {
  // The host decides before a panel hears of the change; on a refusal no panel is called.
  if (!host_->willChangePPDOptionKeyValue(keyword, choice))
    return Status::failure("the printer does not offer " + std::string(keyword) + "=" +
                           std::string(choice));
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    const auto& keys = panels_[i].keys;
    if (std::find(keys.begin(), keys.end(), keyword) == keys.end()) continue;
    tag(i, "PPDOptionKeyValueDidChange");
    panels_[i].panel->PPDOptionKeyValueDidChange(keyword, choice);
    // A panel acts on the few keys it watches there and keeps its own
    // settings of the others, which it writes back over the job; re-read
    // from the job as after a preset, it keeps the new choice instead.
    tag(i, "restoreValuesAndReturnError");
    panels_[i].panel->restoreValuesAndReturnError();
  }
  return {};
}

Status PrintDialog::setPaper(std::string_view ppdPaperName) {
  PMPaper paper;
  if (PMPaperCreateWithPPDPaperName(host_->ppdFile(), ppdPaperName, &paper) != kPMNoError)
    return Status::failure("the printer has no paper \"" + std::string(ppdPaperName) + "\"");
  auto pageFormat = PMCreatePageFormatWithPMPaper(paper);
  // The new format is built from the paper alone. Of the old format just the orientation is
  // carried over, so a landscape page stays landscape on the new sheet.
  if (auto old = host_->pageFormat()) {
    PMOrientation orientation{};
    if (PMGetOrientation(*old, &orientation) == kPMNoError)
      PMSetOrientation(*pageFormat, static_cast<std::uint16_t>(orientation));
  }
  // The host holds the new format before the notification goes out, so a listener that reads it
  // back finds the new paper.
  host_->setPageFormat(std::move(pageFormat));
  post(Notification::PageFormat);
  return {};
}

Status PrintDialog::setDestinationPaper(std::string_view ppdPaperName) {
  const std::string name(ppdPaperName);
  auto settings = host_->printSettings();
  if (name.empty()) {
    // No destination sheet: the page is printed on the document's paper.
    if (settings == nullptr)
      return Status::failure("the dialog has no print settings to take the destination paper");
    for (const char* key : {kPMPageToPaperMappingTypeKey, kPMPaperInfoIsSuggestedKey,
                            kPMPageToPaperMappingMediaNameKey})
      PMPrintSettingsRemoveValue(*settings, key);
    post(Notification::DestinationPaper);
    return {};
  }
  // The name is checked against the PPD before the settings are touched, so an unknown paper
  // leaves them as they were.
  if (host_->ppdFile() == nullptr || ppd::pageSize(host_->ppdFile(), name.c_str()) == nullptr)
    return Status::failure("the printer has no paper \"" + name + "\"");
  // Mapping type 2 scales the page onto the named sheet; a sheet the user
  // chose is not a suggestion.
  if (settings == nullptr ||
      PMPrintSettingsSetValue(*settings, kPMPageToPaperMappingTypeKey, Value(std::int32_t{2})) !=
          kPMNoError ||
      PMPrintSettingsSetValue(*settings, kPMPaperInfoIsSuggestedKey, Value(false)) != kPMNoError ||
      PMPrintSettingsSetValue(*settings, kPMPageToPaperMappingMediaNameKey, Value(name)) !=
          kPMNoError)
    return Status::failure("the print settings refused the destination paper \"" + name + "\"");
  post(Notification::DestinationPaper);
  return {};
}

Status PrintDialog::setDuplex(std::uint32_t mode) {
  auto settings = host_->printSettings();
  // The range check is left to PMSetDuplex; a refused mode changes no listener's view, as nothing
  // is posted.
  if (settings == nullptr || PMSetDuplex(*settings, mode) != kPMNoError)
    return Status::failure("no duplex mode " + std::to_string(mode) + " (1, 2 or 3)");
  post(Notification::Duplex);
  return {};
}

void PrintDialog::post(Notification notification) {
  const char* name = kPMPageFormatInfoChangedNotification;
  switch (notification) {
    case Notification::DestinationPaper: name = kPMPrintDestinationPaperDidChangeNotification; break;
    case Notification::Duplex: name = kPMPrintDuplexChangedNotification; break;
    case Notification::PageFormat: name = kPMPageFormatInfoChangedNotification; break;
    case Notification::ColorMatching: name = kPMPrintColorMatchingTypeDidChangeNotification; break;
  }
  log_.push_back(std::string("post ") + name);
  NotificationCenter::defaultCenter().post(name, nullptr);
}

void PrintDialog::applyPreset(const Dictionary& values) {
  // The order matters. All panels first save their edits into the job, then the preset is laid
  // over it, then all panels read the result. A preset that names one key thus keeps the edits
  // made to the others. Were a panel to save after the merge, it would write its old value over
  // the preset's.
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    tag(i, "saveValuesAndReturnError");
    panels_[i].panel->saveValuesAndReturnError();
  }
  if (auto settings = host_->printSettings())
    for (const auto& entry : values) settings->setValue(entry.key, entry.value);
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    tag(i, "restoreValuesAndReturnError");
    panels_[i].panel->restoreValuesAndReturnError();
  }
}

Dictionary PrintDialog::summary() {
  Dictionary all;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    tag(i, "summaryInfo");
    // A panel that gave no name is listed under its kind.
    all.set(panels_[i].name.empty() ? panels_[i].kind : panels_[i].name,
            Value(panels_[i].panel->summaryInfo()));
  }
  return all;
}

bool PrintDialog::help() {
  if (!current_) return false;
  tag(*current_, "shouldShowHelp");
  // True means the dialog has to show its own help. False covers both a panel that deals with help
  // itself and the case of no current panel.
  const bool dialogShowsHelp = panels_[*current_].panel->shouldShowHelp();
  if (dialogShowsHelp) log_.push_back("the dialog's own help");
  return dialogShowsHelp;
}

void PrintDialog::cancel() {
  // Set before the panels are called, so the destructor does not close them again. The false
  // passed below tells them that the window closes without printing.
  closed_ = true;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    tag(i, "printWindowWillClose");
    panels_[i].panel->printWindowWillClose(false);
  }
}

JobOptions PrintDialog::jobOptions() const {
  auto settings = host_->printSettings();
  if (settings == nullptr) return {};
  auto pageFormat = host_->pageFormat();
  // The page format may be missing, and a null pointer is then passed on. The local shared pointer
  // keeps the format alive during the call.
  return PMJobOptions(*settings, pageFormat.get());
}

std::vector<std::string> PrintDialog::conflicts() const {
  std::vector<std::string> found;
  ppd_file_t* ppd = host_->ppdFile();
  if (ppd == nullptr || ppd::conflicts(ppd) == 0) return found;
  for (ppd_option_t* option = ppd::firstOption(ppd); option != nullptr;
       option = ppd::nextOption(ppd)) {
    if (!option->conflicted) continue;
    ppd_choice_t* marked = ppd::findMarkedChoice(ppd, option->keyword);
    // Entries read "keyword=choice". An option without a marked choice is still listed, with
    // nothing after the equals sign.
    found.push_back(std::string(option->keyword) + "=" + (marked != nullptr ? marked->choice : ""));
  }
  return found;
}

}  // namespace platform
