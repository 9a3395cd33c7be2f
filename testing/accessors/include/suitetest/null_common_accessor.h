// A capability accessor that has nothing: every question is answered "not
// available" (-1, a null record, an empty RVAL). Test doubles derive from it
// and answer only the questions their tests script.
#pragma once

#include <cstdint>

#include "accessors/common_accessor.h"

namespace suitetest {

// Gives test doubles a complete base class, so that a derived accessor can be created while
// overriding only a few methods, as FakeCommonAccessor does. No method keeps state, reads its
// arguments or writes through its output pointers; each returns its fixed answer at once. Calls
// may therefore come in any order, before or after Initialize, and callers have to look at the
// returned status before they read an output.
class NullCommonAccessor : public CommonAccessor {
 public:
  // Initialization reports failure in all three overloads. A derived class that overrides just one
  // of them hides the other two from calls made through the derived type, though calls through
  // CommonAccessor still reach them.
  int Initialize(std::int16_t, const char**, unsigned long) override { return -1; }
  int Initialize(std::int16_t, ppd_file_t*) override { return -1; }
  int Initialize(std::int16_t, const char**, unsigned long, unsigned char*, long long) override {
    return -1;
  }
  // Here -1 is the returned value itself, as there is no separate status or output argument.
  std::int16_t GetDefaultQKNameData() override { return -1; }
  // The pointer getters have no status code, so null is their whole answer and a caller must test
  // it before dereferencing.
  QkNameData* GetLPQKNAMEINFO() override { return nullptr; }
  QKDEVICE2* GetLPQKDEVICE2() override { return nullptr; }
  // The braces value-initialize the record. FakeCommonAccessor builds its own the same way, then
  // sets the paper pointer in it.
  tagRVAL GetRVAL() override { return {}; }
  QkParm* GetLPQKPARM() override { return nullptr; }
  // Returns nothing, so the switch is dropped silently and later answers stay the same.
  void SetTableSwitchInfo(long) override {}
  unsigned char* GetEscCommand() override { return nullptr; }
  // The list is left as the caller passed it, including its first element, where scripted doubles
  // put the count.
  int GetMenuLinkInfo(const accessors::SettingsVector&, std::int16_t, std::int16_t,
                      std::int16_t*) override {
    return -1;
  }
  int GetMenuLinkInfoDefault(const accessors::SettingsVector&, std::int16_t, std::int16_t,
                             std::int16_t*) override {
    return -1;
  }
  int GetMediaGroupInfo(std::int16_t, std::int16_t, std::int16_t*, std::int16_t*) override {
    return -1;
  }
  // A double scripted with the values 3 and 5 writes 2, 3, 5 to the list and returns 0; this one
  // returns -1 and writes nothing.
  int GetAvailableValues(std::int16_t, std::int16_t*, std::int16_t*) override { return -1; }
  int GetOverMargin(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                    PMRect*) override {
    return -1;
  }
  int GetDefaultValue(std::int16_t, std::int16_t*) override { return -1; }
  // The caller's paper pointer is not set to null, so it keeps whatever it held before the call.
  int GetEnumMargin(long, long, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                    std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                    tagQKPaperSize**) override {
    return -1;
  }
  int GetEnumMarginExt(long, long, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                       std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                       tagQKPaperSize**) override {
    return -1;
  }
  int GetMediaSupplyInfo(std::int16_t, std::int16_t*, std::int16_t*, tagQKPaperSize*) override {
    return -1;
  }
  int GetDriverMediaSupplyInfo(std::int16_t, std::int16_t*, std::int16_t*,
                               tagQKPaperSize*) override {
    return -1;
  }
  int GetMediaSupplyInfoDefault(std::int16_t, std::int16_t*, std::int16_t*) override { return -1; }
  // Refusal differs from an empty list: a double scripted with no sizes returns 0 and writes a
  // count of 0.
  int GetPaperSizeListForMediaSupply(std::int16_t, std::int16_t*) override { return -1; }
  int GetMediaInfo(std::int16_t, std::int16_t*, tagQKPaperSize*) override { return -1; }
  int GetDuplexAutoInfo(std::int16_t*, tagQKPaperSize*) override { return -1; }
  int GetDiscTrayInfo(tagQKPaperSize*) override { return -1; }
  int GetESCCOMMAND(std::int16_t) override { return -1; }
  // No terminator is written to the name buffer, so it must not be read as a string after -1
  // unless the caller filled it first.
  int GetProfileInfoC(std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*,
                      std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t,
                      char*) override {
    return -1;
  }
  int GetProfileInfoList(accessors::ListName*, std::int16_t*) override { return -1; }
  int GetProfileInfoByMedia(std::int16_t, accessors::ListName*, std::int16_t*) override {
    return -1;
  }
  int GetProfileType(std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*,
                     std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t,
                     std::int16_t*) override {
    return -1;
  }
  int GetProfileTypeByName(const char*, std::int16_t*) override { return -1; }
  int GetAvailableMediaByCartridge(std::int16_t, std::int16_t*) override { return -1; }
  int GetTOLMTagInfo(std::int16_t, unsigned int*) override { return -1; }
  // FakeCommonAccessor gives the same -1 for a media and element pair missing from its table, so a
  // caller sees no difference between the two.
  int GetMediaElement(std::int16_t, std::int16_t, std::int16_t*) override { return -1; }
  int GetPrinterSupportUserDefSize(tagQKPaperSize*) override { return -1; }
  int GetDriverSupportUserDefSize(tagQKPaperSize*) override { return -1; }
  int GetAppFilterID(std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*,
                     std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*, std::int16_t*,
                     std::int16_t*, std::int16_t*, std::int16_t, int*) override {
    return -1;
  }
  int GetTOLMSupplyCmdInfo(std::int16_t, std::int16_t*) override { return -1; }
  int GetRollWidthInfoForMediaSupply(std::int16_t, std::int16_t*, std::int16_t*) override {
    return -1;
  }
  int GetEnumMarginRoll(long, long, std::int16_t, std::int16_t, std::int16_t,
                        tagQKPaperSize**) override {
    return -1;
  }
  int GetOverMarginRoll(std::int16_t, std::int16_t, std::int16_t, PMRect*) override { return -1; }
  int GetPaperSizeInfo(std::int16_t, std::int16_t*, std::int16_t*, unsigned char*) override {
    return -1;
  }
  int GetOverSizeMargin(std::int16_t, PMRect*) override { return -1; }
  int GetRollWidthInfoForMargin(std::int16_t, std::int16_t, std::int16_t*, std::int16_t*) override {
    return -1;
  }
  int GetOutputTypeInfoForMargin(std::int16_t, std::int16_t*, std::int16_t*) override { return -1; }
  // A refusal is not the same as having no flags set, which would be a return of 0 with zero
  // stored in the output.
  int GetPrintPurposeOperationFlag(std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                   unsigned long long*) override {
    return -1;
  }
  int GetEjectInfo(std::int16_t, std::int16_t*) override { return -1; }
  int GetTOLMEjectCmdInfo(std::int16_t, std::int16_t*) override { return -1; }
};

}  // namespace suitetest
