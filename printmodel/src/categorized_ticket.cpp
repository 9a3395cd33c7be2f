// Key routing and the first read from the print settings of the categorized
// tickets.
#include "printmodel/categorized_ticket.h"

#include "dialogshell/shell_helpers.h"

using printmodel::Number;

ZEPCategorizeTicket2::ZEPCategorizeTicket2(std::shared_ptr<ZEPCurrentSettings2> currentSettings,
                                           std::shared_ptr<ZEPTicket2> ticket)
    : ZEPTicket2(std::move(currentSettings)), ticket_(std::move(ticket)) {}

bool ZEPCategorizeTicket2::isCustomKey(std::string_view key) const {
  // The list is asked on every routed call: a subclass may answer per state.
  // Lists live as long as the program, so the same list is the same keys.
  const auto keys = ppdCustomOptionKeys();
  if (keys.data() != hashedCustomKeys_.data() || keys.size() != hashedCustomKeys_.size()) {
    customKeys_.clear();
    customKeys_.insert(keys.begin(), keys.end());
    hashedCustomKeys_ = keys;
  }
  return customKeys_.contains(key);
}

bool ZEPCategorizeTicket2::setVQSetting(const Number& value, std::string_view key) {
  if (isCustomKey(key)) return ticket_->setVQCustomSetting(value, key);
  return ticket_->setVQSetting(value, key);
}

Number ZEPCategorizeTicket2::vqSettingForKey(std::string_view key) const {
  if (isCustomKey(key)) return ticket_->vqCustomSettingForKey(key);
  // A key read once before answers its mark; the system version is asked
  // only for the others (it is asked for every read, and costs more).
  if (initReadKeys_.contains(key) || !readsPrintSettingsFirst())
    return ticket_->vqSettingForKey(key);
  // First read: the job's print-settings value (else the PPD default)
  // becomes the option's mark. Nothing found: try again next time.
  const Number value = ticket_->vqCustomSettingForPPDOptionKey(key);
  if (value.isNull()) return {};
  ticket_->setVQSetting(value, key);
  initReadKeys_.emplace(key);
  return value;
}

bool ZEPCategorizeTicket2::readsPrintSettingsFirst() const {
  return roundOn1015OrLater_ ? *roundOn1015OrLater_ : RunningOn1015OrLater();
}

ZEPCategorizeTicket2::ReadRound::ReadRound(const ZEPCategorizeTicket2& ticket)
    : ticket_(ticket), outer_(ticket.roundOn1015OrLater_) {
  ticket_.roundOn1015OrLater_ = ticket.readsPrintSettingsFirst();
}

ZEPCategorizeTicket2::ReadRound::~ReadRound() { ticket_.roundOn1015OrLater_ = outer_; }

bool ZEPCategorizeTicket2::setVQStringSetting(std::optional<std::string_view> value,
                                              std::string_view key) {
  if (isCustomKey(key)) return ticket_->setVQCustomStringSetting(value, key);
  return ticket_->setVQStringSetting(value, key);
}

std::optional<std::string> ZEPCategorizeTicket2::vqStringSettingForKey(std::string_view key) const {
  if (isCustomKey(key)) {
    const platform::Value stored = ticket_->vqCustomStringSettingForKey(key);
    if (const std::string* text = stored.asString()) return *text;
    return std::nullopt;
  }
  return ticket_->vqStringSettingForKey(key);
}

bool ZEPCategorizeTicket2::setVQStringPMPrintSetting(std::optional<std::string_view> value,
                                                     std::string_view key) {
  if (isCustomKey(key)) return ticket_->setVQCustomStringPMPrintSetting(value, key);
  return ticket_->setVQStringSetting(value, key);
}
