// The head alignment's decisions, as functions of their inputs alone: which
// alignment type runs, what the printer's alignment request (or the
// developer's "RRF" override) asks for, and the paper-thickness (PTH) step
// of an alignment.
//
// PTH steps: 0 none; 1 an automatic alignment turned simple-automatic (the
// printer asks for it, or it is the printer's first alignment); 2 an
// automatic alignment with the PTH pattern; 3 a manual or simple-automatic
// alignment followed by the PTH guide. Steps 1 and 2 put the option
// "ZEPUtilityPthPattern" on the first page's request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/value.h"

namespace caretaker::testprint {

inline constexpr const char* kAutoAlignment = "ZEPUtilityHeadAlignment_Auto";
inline constexpr const char* kManualAlignment = "ZEPUtilityHeadAlignment_Manual";
inline constexpr const char* kSimpleAutoAlignment = "ZEPUtilityHeadAlignment_SimpleAuto";
// The option of a first page that prints the PTH pattern too.
inline constexpr const char* kPthOption = "ZEPUtilityPthPattern";
// The action of a page's values sent, and its localisation key.
inline constexpr const char* kSetHeadAlignment = "ZEPUtilitySetHeadAlignment";
// Status requests of the alignment: the feeder setting, the printer's
// alignment request.
inline constexpr std::int32_t kStatusFeeder = 2;
inline constexpr std::int32_t kStatusRegiRequest = 4;

// The model's only type when it lists exactly one; else the custom
// setting "ZEPUtilitySetAlignHeadsManually": missing or 1 is manual, any
// other value simple-automatic when the model has that function, else
// automatic.
std::string chooseAlignmentType(const platform::Array* supportedTypes,
                                const platform::Dictionary& customSettings,
                                bool hasSimpleAutoFunction);

// What an alignment request asks for.
struct RegiRequest {
  bool pth = false;
  bool simple = false;
};
// The maintenance object's regiRequest: none when it holds neither
// "ZEPUtilityRegiRequestPTH" nor "ZEPUtilityRegiRequestSimple".
std::optional<RegiRequest> regiRequestFrom(const platform::Value& regiRequest);
// The developer's "RRF" text: PTH is bit 1 and simple bit 0 of its integer
// value; none without a text.
std::optional<RegiRequest> debugRegiRequest(const std::optional<std::string>& rrf);

// A PTH step and, when it changes, the alignment type.
struct AlignmentStep {
  std::int64_t pthFlag = 0;
  std::optional<std::string> alignmentType;
};
// The step an alignment request gives: automatic: simple gives step 1 and
// the simple-automatic type, else PTH or Shift step 2; other types: PTH or
// Shift step 3.
AlignmentStep stepForRegiRequest(const std::string& type, RegiRequest request, bool shift);
// The step of a printer's first alignment: automatic: not done on a local
// queue gives step 1 and the simple-automatic type, else Shift step 2;
// manual: (not done on a local queue) or Shift step 3; others 0.
AlignmentStep stepForFirstAlignment(const std::optional<std::string>& type, bool done, bool local,
                                    bool shift);
// On a remote printer that answers status queries only Shift counts:
// automatic 2, manual 3, others 0.
std::int64_t remoteStep(const std::optional<std::string>& type, bool shift);

}  // namespace caretaker::testprint
