// The model-type remap table: (model ID, model type) pairs, ended by (0, 0).
// Many models share one model-type database; a model ID not in the table is
// its own model type.
#pragma once

#include <stdint.h>

enum { kModelTypeRows = 396 };

#ifdef __cplusplus
extern "C" {
#endif

extern const int16_t kModelType[kModelTypeRows][2];

#ifdef __cplusplus
}
#endif
