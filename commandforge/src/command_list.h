// The protocol's command operations as lists, so that the classes which
// answer every one of them the same way (the base creator answers nothing,
// Commandforge2 forwards) spell each name once.
#pragma once

// Operations without an argument.
#define ZEP_PLAIN_COMMANDS(X) \
  X(commandEmulation)         \
  X(commandQKLModeStart)      \
  X(commandQKLModeEnd)        \
  X(commandQKLControlMode)

// Operations that take a request dictionary, in declaration order.
#define ZEP_REQUEST_COMMANDS(X)    \
  X(commandStartJob)               \
  X(commandEndJob)                 \
  X(commandCancelJob)              \
  X(commandSetJobConfiguration)    \
  X(commandSetConfiguration)       \
  X(commandModeShift)              \
  X(commandCleaning)               \
  X(commandDeepCleaning)           \
  X(commandSystemCleaning)         \
  X(commandRollerCleaning)         \
  X(commandPlatenCleaning)         \
  X(commandSheetCleaning)          \
  X(commandAgitation)              \
  X(commandNozzleCheck)            \
  X(commandHeadAlignment)          \
  X(commandHeadAlignmentCheck)     \
  X(commandPthPattern)             \
  X(commandLFPattern)              \
  X(commandLFAdjust)               \
  X(commandSetHeadAlignment)       \
  X(commandSetSilentMode)          \
  X(commandSetAutoPowerOff)        \
  X(commandSetAutoPowerOffBattery) \
  X(commandSetAutoPowerOn)         \
  X(commandPowerOn)                \
  X(commandPowerOff)               \
  X(commandSetScanDelayMode)       \
  X(commandSetPageDelayMode)       \
  X(commandSetSmearDelayMode)      \
  X(commandSetDryLevel)            \
  X(commandSetPaperGap)            \
  X(commandSetMediaDetection)      \
  X(commandSetEdgeDetection)       \
  X(commandSetAgitation)           \
  X(commandSetTimeAutoAgitation)   \
  X(commandSetPaperSizeDetection)  \
  X(commandSetPreventPaperJam)     \
  X(commandSetMediaSense)          \
  X(commandSetPreventDoubleFeed)   \
  X(commandSetForcePWDetection)    \
  X(commandSetForcePMDetection)    \
  X(commandSetPlainPaperFeeder)    \
  X(commandResetInkCounter)        \
  X(commandSetInkDetection)        \
  X(commandGetCapability)          \
  X(commandStartResource)          \
  X(commandEndResource)            \
  X(commandReceiveData)
