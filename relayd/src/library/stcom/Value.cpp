/*
 * Maps field kinds to byte sizes: 0 means no fixed size, -1 an unknown kind.
 */
#include "stcom/Value.h"

#include <bit>

namespace relayd {

int STComFixedValueSize(std::uint8_t kind) {
  switch (kind) {
    case kFieldInteger8:
    case kFieldByte:
      return 1;
    case kFieldTwoBytes:
    case kFieldUInteger16:
      return 2;
    case kFieldInteger32:
    case kFieldUInteger32:
    case kFieldFloat:
    case kFieldArrayLength:
    case kFieldFourBytes:
      return 4;
    case kFieldEightBytes:
    case kFieldEightBytesToo:
      return 8;
    case kFieldString:
    case kFieldBinary:
      return 0;
    default:
      return -1;
  }
}

// Keeps the float's exact bit pattern, not its rounded value: 1.0f is stored as 0x3F800000, not 1.
STComFloat::STComFloat(float value, bool obscure)
    : STComNumber(kFieldFloat, obscure, std::bit_cast<std::uint32_t>(value)) {}

}  // namespace relayd
