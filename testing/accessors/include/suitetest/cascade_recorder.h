// Records what the dependency cascade does: each change step it ran, in
// order, with its argument and the settings it changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "printmodel/print_capabilities.h"

namespace printmodeltest {

// Listens to a capabilities model while it runs its cascade and keeps a history that tests can
// query. The recorder registers a callback on construction; each reported step becomes one record,
// holding copies of the settings on both sides and the differences worked out from them. Queries
// only read that history, in arrival order, until it is cleared.
struct CascadeStepRecord {
  std::string step;                       // "changePrintQuality:"
  std::optional<std::uint64_t> argument;  // none for steps without one
  std::vector<std::string> changes;       // "mediaType: (null) -> 0"
  ZEPPrintSettings2 before;
  ZEPPrintSettings2 after;

  // "changePrintQuality:2", "changeMediaType".
  std::string call() const { return argument ? step + std::to_string(*argument) : step; }
};

class CascadeRecorder {
 public:
  explicit CascadeRecorder(ZEPPrintCapabilities2& model) : model_(model) {
    // The callback captures this recorder's address and appends to its steps, so the model must
    // outlive the recorder, whose destructor uses the model to remove the callback.
    model.setCascadeObserver([this](std::string_view step, std::optional<std::uint64_t> argument,
                                    const ZEPPrintSettings2& before,
                                    const ZEPPrintSettings2& after) {
      steps.push_back({std::string(step), argument, changesBetween(before, after), before, after});
    });
  }
  ~CascadeRecorder() { model_.setCascadeObserver(nullptr); }
  // A copy would have its own steps while the callback still filled the original's, and its
  // destructor would remove the original's callback.
  CascadeRecorder(const CascadeRecorder&) = delete;
  CascadeRecorder& operator=(const CascadeRecorder&) = delete;

  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& s : steps) out.push_back(s.call());
    return out;
  }
  // One line per step: "changeMediaType: mediaType: (null) -> 0".
  std::string log() const {
    std::string out;
    for (const auto& s : steps) {
      out += s.call();
      // A step that changed nothing gives its call alone; one change gives "changeMediaType
      // mediaType: (null) -> 0".
      for (const auto& change : s.changes) out += "  " + change;
      out += "\n";
    }
    return out;
  }
  // Matches the bare step name, "changePrintQuality:" and not "changePrintQuality:2", and gives
  // the first such record. The pointer lasts only until steps grows or is cleared.
  const CascadeStepRecord* find(std::string_view step) const {
    for (const auto& s : steps) {
      if (s.step == step) return &s;
    }
    return nullptr;
  }
  void clear() { steps.clear(); }

  std::vector<CascadeStepRecord> steps;

 private:
  static std::vector<std::string> changesBetween(const ZEPPrintSettings2& before,
                                                 const ZEPPrintSettings2& after) {
    std::vector<std::string> changes;
// Nullness is compared besides equality, so a setting going between null and a value is listed
// even if == calls the two equal.
#define RECORD_CHANGE(name, setter, key)                                                     \
  if (!(before.name() == after.name()) || before.name().isNull() != after.name().isNull())   \
    changes.push_back(std::string(#name) + ": " + printmodel::describeValue(before.name()) + \
                      " -> " + printmodel::describeValue(after.name()));
    ZEP_PRINT_SETTINGS_FIELDS(RECORD_CHANGE)
#undef RECORD_CHANGE
    return changes;
  }

  ZEPPrintCapabilities2& model_;
};

}  // namespace printmodeltest
