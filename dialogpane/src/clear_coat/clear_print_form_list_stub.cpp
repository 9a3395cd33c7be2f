// Placeholders of the clear coat panel's form list until the list itself
// (clear_print_form_list.cpp) replaces this file: no records, no rows, no
// table; printing and registering leave the job's settings alone.
#include "clear_print_pde.h"

void ClearPrintPDE2::reloadView() {}
void ClearPrintPDE2::restoreSelectedForms() {}
bool ClearPrintPDE2::isFormSelected() { return false; }
void ClearPrintPDE2::printForm() {}
void ClearPrintPDE2::registForm(const std::optional<std::string>&) {}
void ClearPrintPDE2::deleteForm(platform::ui::Object*) {}
void ClearPrintPDE2::deleteFormWithCFF(platform::ui::Object*) {}
void ClearPrintPDE2::setSelectedRowIndexes(std::int16_t) {}
void ClearPrintPDE2::initializeFormNameField() {}
void ClearPrintPDE2::initializeFormDeleteButton() {}
void ClearPrintPDE2::initializeFormTable() {}
platform::ui::Control* ClearPrintPDE2::formTableControl() const { return nullptr; }
void ClearPrintPDE2::setFormTableAllowsMultipleSelection(bool) {}
void ClearPrintPDE2::selectFormRows(const RowIndexes&) {}
std::optional<long> ClearPrintPDE2::rowOfFormIdentifier(std::string_view) const {
  return std::nullopt;
}
platform::ui::TableView* ClearPrintPDE2::addFormTable(platform::ui::Nib&, platform::ui::View&) {
  return nullptr;
}
