// PanelSkeleton: construction, the ticket/store exchange, the notifications
// and the settings sync shared by the colour, layout, paper and special-ink
// panels.
#include "dialogpane/panel_skeleton.h"

#include "dialogpane/bundle.h"
#include "dialogpane/shell_helpers.h"
#include "dialogshell/shell_helpers.h"
#include "platform/core/notification_center.h"
#include "platform/core/system.h"
#include "printmodel/number.h"
#include "printmodel/settings_categories.h"
#include "printmodel/ticket_categories.h"

namespace dialogpane {

namespace {
using platform::Value;

// The custom paper size's ID.
constexpr std::int16_t kCustomPaper = 256;

std::int16_t shortOf(const Value& value) { return printmodel::shortValue(value); }
}  // namespace

// --- the settings sync -------------------------------------------------------------------

void synchronizeMarginType(ZEPTicket2& ticket, ZEPCurrentSettings2& settings,
                           ZEPPrintCapabilities2& model) {
  // Stays false on models without roll output, where the margin type follows the ticket's paper
  // size alone.
  bool customBorderless = false;
  if (model.isOutputTypeRollSupported()) {
    const Value mapping = ticket.pageToPaperMappingType();
    const Value suggested = ticket.paperInfoIsSuggested();
    PMRect margins{};
    // The destination paper's margins count only for mapping type 2 with a paper that is not
    // merely suggested. Every other combination uses the page format's margins.
    if (shortOf(mapping) == 2 && !suggested.boolValue())
      ticket.destinationPaperMargins(&margins);
    else
      ticket.pageFormatMargins(&margins);
    customBorderless =
        isBorderlessCustomSize(ticket.paperID(), settings.valueForKey("KLVQFitRollPaperWidth"),
                               settings.valueForKey("KLVQExpansionType"), mapping, suggested,
                               margins.left, margins.top, margins.right, margins.bottom);
  }
  const bool borderless = ticket.isBorderlessPaperSize() || customBorderless;
  settings.setValue(Value(static_cast<std::int16_t>(borderless ? 1 : 0)), "KLVQMarginType");
  const Value paper = ticket.paperID();
  // Without a paper ID in the ticket, the PageSize already stored is kept.
  if (!paper.isNull()) settings.setValue(paper, "PageSize");
}

// Moves KLVQMediaSupply to a supply that suits the ticket's paper, on roll models only. There are
// three cases: cut sheets leave a roll supply, roll papers leave a cut-paper supply, and custom
// sizes leave it only under further conditions. The custom case reads KLVQMarginType, so where a
// caller runs synchronizeMarginType too, that has to come first.
void reconcileMediaSupply(ZEPTicket2& ticket, ZEPCurrentSettings2& settings,
                          ZEPPrintCapabilities2& model) {
  if (!model.isOutputTypeRollSupported()) return;
  // Reads the setting afresh at each call, so a test made after applyDefault sees the new supply
  // and not the earlier one.
  auto supply = [&settings] { return settings.valueForKey("KLVQMediaSupply"); };
  auto applyDefault = [&] {
    const Value byDefault = model.defValueForKey("KLVQMediaSupply");
    if (!byDefault.isNull()) settings.setValue(byDefault, "KLVQMediaSupply");
  };
  if (ticket.isCutSheetPaperSize()) {
    if (model.isCurrentMediaSupplyRollSupported(supply())) {
      const auto cut = model.mediaSupplyCutList();
      // With no cut supply listed, the roll supply stays as it is.
      if (cut && !cut->empty()) settings.setValue(cut->front(), "KLVQMediaSupply");
    }
    return;
  }
  if (shortOf(ticket.paperID()) != kCustomPaper) {
    // This series is not tested for a cut-paper supply. It takes the default when the paper is
    // oversize or when the stored supply is missing from the model's own list.
    if (model.isProductTypeNimbraSeries()) {
      if (ticket.isOverSizePaperSize() ||
          !printmodel::listContains(model.capabilityValuesForKey("KLVQMediaSupply"),
                                    shortOf(supply())))
        applyDefault();
    } else if (model.isCurrentMediaSupplyCutPaperSupported(supply())) {
      applyDefault();
    }
    return;
  }
  const bool mappedToDestination =
      shortOf(ticket.pageToPaperMappingType()) == 2 && !ticket.paperInfoIsSuggested().boolValue();
  // Example: with a cut-paper supply, fit value 3 and no mapping to the destination, margin type 1
  // brings the default whatever the banner setting says. With margin type 0 and banner printing 1,
  // the supply stays.
  if (model.isCurrentMediaSupplyCutPaperSupported(supply()) &&
      shortOf(settings.valueForKey("KLVQFitRollPaperWidth")) == 3 && !mappedToDestination &&
      (shortOf(settings.valueForKey("KLVQMarginType")) == 1 ||
       shortOf(settings.valueForKey("KLVQBannerPrinting")) != 1))
    applyDefault();
  // A separate reason to leave the cut-paper supply, whatever the fit, margin and banner settings
  // are. It does nothing if the step above already moved to a supply that takes no cut paper.
  if (shortOf(ticket.vqSettingForKey("KLVQNotPrintBtmMgnForFL")) == 2 &&
      model.isCurrentMediaSupplyCutPaperSupported(supply()))
    applyDefault();
}

// --- construction -----------------------------------------------------------------------

bool PanelSkeleton::construct(const PanelArguments& a) {
  pdePluginCallbackObject_ = a.callback;
  bundle_ = dialogshell::bundleHoldingExtensionClasses();
  printCapabilities_ = a.printCapabilities;
  // This test has to come before panelTexts, because modelID() goes through printCapabilities_. A
  // false result leaves the panel partly built, with the members set so far still in place.
  if (printCapabilities_ == nullptr || a.callback == nullptr) return false;
  tkConverter_.emplace();
  localizedString_ = panelTexts(a, bundle_, modelID());
  if (localizedString_ == nullptr) return false;
  if (!makeSettingsAndTicket(a)) return false;
  // The handlers use the ticket, the settings and the capabilities without testing them, so
  // observing starts only after makeSettingsAndTicket has succeeded.
  if (observesNotifications_) registerNotifications();
  // Depending on readsPDEEnableFirst_, the enable flag is taken from the ticket as it arrives or
  // after the validated settings have been written to it.
  if (readsPDEEnableFirst_) readPDEEnable();
  ticket_->restoreValues();
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
  if (!readsPDEEnableFirst_) readPDEEnable();
  return true;
}

// Settings view -> resource reader -> warning catalogue -> ticket writer.
bool PanelSkeleton::makeSettingsAndTicket(const PanelArguments& a) {
  // Each object is built from earlier ones: the alert needs the localized texts, and the ticket
  // needs the settings view. The first missing piece ends the sequence, and construct then fails
  // as well.
  if (a.store == nullptr) return false;
  currentSettings_ = std::make_shared<ZEPSettingsCategoryA2>(a.store, printCapabilities_);
  resource_ = printCapabilities_->extensionResource();
  if (resource_ == nullptr) return false;
  alert_ = ZEPAlert2::initWithPrintCapabilities(printCapabilities_, localizedString_);
  if (alert_ == nullptr || a.ticket == nullptr) return false;
  ticket_ = ZEPTicketCategoryA2::initWithCurrentSettings(
      currentSettings_, a.ticket, printCapabilities_, platform::currentLocale().usesMetricSystem);
  return ticket_ != nullptr;
}

// The registered callbacks hold a plain pointer to the panel, so they must be gone before the
// panel is.
PanelSkeleton::~PanelSkeleton() {
  platform::NotificationCenter::defaultCenter().removeObservers(this);
}

void PanelSkeleton::registerNotifications() {
  auto& centre = platform::NotificationCenter::defaultCenter();
  auto observe = [&](const char* name, void (PanelSkeleton::*handler)()) {
    // The last argument is the key under which removeObservers(this) later finds these
    // registrations; without it they would outlive the panel.
    centre.addObserver(
        name, nullptr, [this, handler](const platform::Notification&) { (this->*handler)(); },
        this);
  };
  observe(platform::kPMPrintDestinationPaperDidChangeNotification,
          &PanelSkeleton::updateDestinationSheet);
  observe(platform::kPMPrintDuplexChangedNotification, &PanelSkeleton::updateDuplexSetting);
  observe(platform::kPMPageFormatInfoChangedNotification, &PanelSkeleton::updatePageFormatInfo);
}

void PanelSkeleton::readPDEEnable() {
  const Value enable = ticket_->vqSettingForKey("KLVQPDEEnable");
  // Zero disables the panel and any other number enables it. If the ticket has no value, the
  // earlier state is kept.
  if (!enable.isNull()) shouldDisablePDE_ = enable.intValue() == 0;
}

// --- helpers -----------------------------------------------------------------------------

std::int16_t PanelSkeleton::modelID() const { return shortOf(printCapabilities_->modelID()); }

std::string PanelSkeleton::text(std::string_view table, std::int16_t number) const {
  return localizedString_ != nullptr ? localizedString_->localizeForKey(table, number).value_or("")
                                     : std::string();
}

std::int16_t PanelSkeleton::stored(std::string_view key) const {
  return shortOf(currentSettings_->valueForKey(key));
}

std::shared_ptr<platform::ui::Image> PanelSkeleton::bundleImage(std::string_view name) const {
  if (bundle_ == nullptr) return nullptr;
  return bundleTIFF(*bundle_, name);
}

// A line needs both a name and a choice, otherwise neither container is touched. The dictionary
// holds the choice and the array keeps the order of the lines, so the two must be filled together.
void PanelSkeleton::addSummaryLine(platform::Dictionary& summary, platform::Array& order,
                                   const std::optional<std::string>& name,
                                   const std::optional<std::string>& choice) {
  if (!name || !choice) return;
  summary.set(*name, Value(*choice));
  order.push_back(Value(*name));
}

void PanelSkeleton::addSummaryLine(platform::Dictionary& summary, platform::Array& order,
                                   std::string_view key, const Value& value) const {
  addSummaryLine(summary, order, printCapabilities_->optionNameForKey(key),
                 printCapabilities_->choiceNameForKey(key, value));
}

// The ticket is asked first. If it refuses the value, the current settings and the controls stay
// unchanged and the caller gets false. No validation runs here.
bool PanelSkeleton::writeSetting(const Value& value, std::string_view key) {
  if (!ticket_->setVQSetting(value, key)) return false;
  currentSettings_->setValue(value, key);
  ticket_->updateFromCurrentSettings();
  updateUI();
  return true;
}

// --- the panel operations ----------------------------------------------------------------

platform::ui::View* PanelSkeleton::panelView() {
  if (rootView() == nullptr) {
    // Drops objects left by an earlier load that did not produce a root view.
    nibObjects_.clear();
    if (!ZEPBundle2::loadNibNamed(nibName(), this, &nibObjects_)) return nullptr;
  }
  // Called on every request for the view, but it returns at once when the controls are already set
  // up.
  initializeControls();
  return rootView();
}

std::optional<std::string> PanelSkeleton::panelName() {
  // The title is looked up once and then kept, even when it is empty; an empty title is reported
  // as no name.
  if (!thePDEName_) thePDEName_ = text("KLVQPDETitle", constants_.titleNumber);
  return thePDEName_->empty() ? std::nullopt : thePDEName_;
}

std::string PanelSkeleton::panelKind() {
  return std::string(SUITE_VENDOR_PREFIX ".vq.print.pde.") + constants_.kindWord;
}

// Brings the settings and controls up to date for display but does not write them back to the
// ticket; shouldHide does that when the panel goes away.
void PanelSkeleton::willShow() {
  ticket_->restoreValues();
  currentSettings_->validateSettingsWithUpdatedID(0);
  updateUI();
}

bool PanelSkeleton::shouldHide() {
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
  return true;
}

bool PanelSkeleton::saveValuesAndReturnError() {
  ticket_->restoreValues();
  // The margin type is set before validation, so the validation and the ticket update after it
  // both work with the new value.
  synchronizeMarginType(*ticket_, *currentSettings_, *printCapabilities_);
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
  return true;
}

bool PanelSkeleton::restoreValuesAndReturnError() {
  ticket_->restoreValues();
  // The supply is matched to the restored paper before validation. Unlike saving, restoring also
  // reads the enable flag again and refreshes the controls.
  reconcileMediaSupply(*ticket_, *currentSettings_, *printCapabilities_);
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
  readPDEEnable();
  updateUI();
  return true;
}

void PanelSkeleton::printWindowWillClose(bool) {
  // From here on the panel no longer reacts to print notifications, even if the object lives on
  // after the window. The destructor makes the same call for panels that never get this one.
  platform::NotificationCenter::defaultCenter().removeObservers(this);
}

bool PanelSkeleton::shouldPrint() {
  // Once shown, the panel kept the settings in step itself.
  if (controlsIsInited_) return true;
  // A panel that was never shown catches up here. The margin type goes first because the supply
  // rules read it, and the ticket is written last so that it receives validated values.
  synchronizeMarginType(*ticket_, *currentSettings_, *printCapabilities_);
  reconcileMediaSupply(*ticket_, *currentSettings_, *printCapabilities_);
  currentSettings_->validateSettingsWithUpdatedID(0);
  ticket_->updateFromCurrentSettings();
  return true;
}

bool PanelSkeleton::shouldShowHelp() {
  const std::string language = text("LNG", 87);
  // YES lets the dialog show its own help when no page could be opened.
  return openWebManualPage(modelID(), constants_.helpAnchor,
                           printCapabilities_->queueName().value_or(""), language) != 0;
}

// --- the skeleton's own steps ------------------------------------------------------------

void PanelSkeleton::updateUI() {
  // Notifications and writeSetting can arrive before the view has been loaded, when there are no
  // controls to select or mask.
  if (!controlsIsInited_) return;
  selectUIItems();
  maskUIItems();
}

void PanelSkeleton::initializeControls() {
  if (controlsIsInited_ || rootView() == nullptr) return;
  initializePanelControls();
  adjustViewDirectionAndPlaceControls();
  // Set before didInitializeControls so that an updateUI call from that step takes effect. A call
  // made during the two steps above still returns early.
  controlsIsInited_ = true;
  didInitializeControls();
}

void PanelSkeleton::updateDestinationSheet() { updateSettingsForNotification(); }

void PanelSkeleton::updatePageFormatInfo() {
  // Page format margins enter the margin type only on roll models, so other models ignore this
  // change.
  if (printCapabilities_->isOutputTypeRollSupported()) updateSettingsForNotification();
}

void PanelSkeleton::updateDuplexSetting() {
  const Value systemDuplex = ticket_->systemDuplex();
  if (systemDuplex.isNull()) return;
  const std::int64_t mode = systemDuplex.intValue();
  // Modes 2 and 3 both turn the driver's duplex setting to 2, any other mode to 0, while Duplex
  // keeps the exact mode. Mode 3 is stored as 2 and 3, mode 1 as 0 and 1.
  currentSettings_->setValue(Value(static_cast<std::int16_t>(mode == 2 || mode == 3 ? 2 : 0)),
                             "KLVQDuplexPrinting");
  currentSettings_->setValue(systemDuplex, "Duplex");
  currentSettings_->validateSettingsWithUpdatedID(2);
  ticket_->updateFromCurrentSettings();
  updateUI();
}

void PanelSkeleton::updateSettingsForNotification() {
  synchronizeMarginType(*ticket_, *currentSettings_, *printCapabilities_);
  reconcileMediaSupply(*ticket_, *currentSettings_, *printCapabilities_);
  platform::Dictionary before;
  // Takes a copy, because validation may change the stored dictionary in place and a pointer would
  // then show the same contents before and after. Without stored settings the copy stays empty.
  if (auto* settings = currentSettings_->currentStoredSettings()) before = *settings;
  currentSettings_->validateSettingsWithUpdatedID(0);
  platform::Dictionary after;
  if (auto* settings = currentSettings_->currentStoredSettings()) after = *settings;
  // The ticket is rewritten only when the validation changed something.
  if (!(before == after)) ticket_->updateFromCurrentSettings();
  updateUI();
}

}  // namespace dialogpane
