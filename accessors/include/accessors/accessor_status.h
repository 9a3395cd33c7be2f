// Status codes of the capability, header and media-name accessors (negative
// is failure). Statuses of the command-table component pass through
// unchanged, sign-extended from 16 bits.
#pragma once

namespace accessors {

enum AccessorStatus : int {
  kAccessorNoErr = 0,
  kAccessorFailed = -1,             // not offered, no database, no table row, empty list
  kAccessorNoMemoryForPath = -108,  // the name-table path could not be copied
  kAccessorMissingRecord = -2001,   // a required output record was not given
  kAccessorTableFormatTooOld = -3000,
  // -3001 to -3008: the media database did not yield what an operation needs.
  kAccessorMediaIDNotConvertible = -3001,
  kAccessorMediaDatabaseFirst = -3001,
  kAccessorMediaDatabaseLast = -3008,
  kAccessorNoMediaName = -3010,  // no display name, or the name buffer is too small
  kAccessorAllocationFailed = -10000,
  kAccessorNoDefault = -10210,
  kAccessorNoSupplyDefault = -10217,
  // Our own: a source yielded more than the published capacity of a buffer
  // (accessors/capacities.h); nothing was written.
  kAccessorCapacityExceeded = -10220,
};

}  // namespace accessors
