// The head alignment's decisions (see head_alignment_rules.h).
#include "caretaker/testprint/head_alignment_rules.h"

#include <charconv>

namespace caretaker::testprint {

namespace {

bool flagIn(const platform::Dictionary& d, const char* key) {
  const platform::Value* value = d.find(key);
  // A missing key or a value of another type, such as a string, reads as false.
  return value != nullptr && (value->isBool() || value->isNumber()) && value->boolValue();
}

}  // namespace

std::string chooseAlignmentType(const platform::Array* supportedTypes,
                                const platform::Dictionary& customSettings,
                                bool hasSimpleAutoFunction) {
  // A single supported type decides alone, before the user's setting is looked at.
  if (supportedTypes != nullptr && supportedTypes->size() == 1 && (*supportedTypes)[0].isString())
    return *(*supportedTypes)[0].asString();
  const platform::Value* manually = customSettings.find("ZEPUtilitySetAlignHeadsManually");
  // Manual is the default when the setting is absent; a present setting other than the number 1
  // leads to one of the automatic types.
  if (manually == nullptr || (manually->isNumber() && manually->intValue() == 1))
    return kManualAlignment;
  return hasSimpleAutoFunction ? kSimpleAutoAlignment : kAutoAlignment;
}

std::optional<RegiRequest> regiRequestFrom(const platform::Value& regiRequest) {
  const platform::Dictionary* d = regiRequest.asDictionary();
  // The presence of either key makes a request, even if its value is false. A request with both
  // flags off therefore differs from no request at all.
  if (d == nullptr || (d->find("ZEPUtilityRegiRequestPTH") == nullptr &&
                       d->find("ZEPUtilityRegiRequestSimple") == nullptr))
    return std::nullopt;
  return RegiRequest{flagIn(*d, "ZEPUtilityRegiRequestPTH"),
                     flagIn(*d, "ZEPUtilityRegiRequestSimple")};
}

std::optional<RegiRequest> debugRegiRequest(const std::optional<std::string>& rrf) {
  if (!rrf) return std::nullopt;
  // The integer the text begins with (0 when it begins with none).
  long value = 0;
  const char* begin = rrf->data();
  while (begin != rrf->data() + rrf->size() && *begin == ' ') ++begin;
  // std::from_chars accepts neither leading spaces nor a plus, so both are skipped by hand. Its
  // result can be ignored because value keeps its 0 when nothing can be converted.
  if (begin != rrf->data() + rrf->size() && *begin == '+') ++begin;
  std::from_chars(begin, rrf->data() + rrf->size(), value);
  // Bit 2 sets the PTH flag and bit 1 the simple flag: "2" asks for PTH alone, "3" for both.
  return RegiRequest{(value & 2) != 0, (value & 1) != 0};
}

AlignmentStep stepForRegiRequest(const std::string& type, RegiRequest request, bool shift) {
  if (type == kAutoAlignment) {
    // The simple request wins over PTH and shift, and it also changes the alignment type to the
    // simple one; the other results leave the type alone.
    if (request.simple) return AlignmentStep{1, std::string(kSimpleAutoAlignment)};
    return AlignmentStep{request.pth || shift ? 2 : 0, std::nullopt};
  }
  // Any type other than the automatic one lands here, so the step is 3 or 0.
  return AlignmentStep{request.pth || shift ? 3 : 0, std::nullopt};
}

AlignmentStep stepForFirstAlignment(const std::optional<std::string>& type, bool done, bool local,
                                    bool shift) {
  if (!type) return {};
  if (*type == kAutoAlignment) {
    // A local alignment not done yet turns automatic into simple automatic at step 1, whether or
    // not shift is held. Otherwise shift alone decides between step 2 and step 0.
    if (!done && local) return AlignmentStep{1, std::string(kSimpleAutoAlignment)};
    return AlignmentStep{shift ? 2 : 0, std::nullopt};
  }
  // The condition groups as (not done and local) or shift, and either part leads to step 3.
  if (*type == kManualAlignment) return AlignmentStep{(!done && local) || shift ? 3 : 0, std::nullopt};
  return {};
}

std::int64_t remoteStep(const std::optional<std::string>& type, bool shift) {
  // Remotely only shift moves past step 0, to the same step numbers that shift gives in
  // stepForFirstAlignment.
  if (!shift || !type) return 0;
  if (*type == kAutoAlignment) return 2;
  if (*type == kManualAlignment) return 3;
  return 0;
}

}  // namespace caretaker::testprint
