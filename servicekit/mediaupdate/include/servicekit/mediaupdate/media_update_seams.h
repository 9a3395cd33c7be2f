// What the media update manager asks of the world around it, as interfaces
// a test or a benchmark can replace:
//
//  - the receiver that drives the manager, asked whether its job was
//    cancelled (the stop-flag hook of the long operations);
//  - the scheduler: the local copy of a queue's PPD, a queue's make and
//    model, and the list of queues (for the ICC folder number);
//  - the accessor factories that the manager's operations make their
//    capability, header and media-name accessors with.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accessors/common_accessor.h"
#include "accessors/media_name_accessor.h"
#include "accessors/pop_header_accessor.h"
#include "platform/printing/cups_ppd.h"

namespace servicekit {

// The object that drives a media update (the direct-control receiver). The
// long operations of the manager take it with the address of a stop flag;
// when both are given they ask it at the points the operation names, and on
// a cancelled job set the flag and stop.
class ZEPMediaUpdateReceiver {
 public:
  virtual ~ZEPMediaUpdateReceiver() = default;
  virtual bool zep_jobCanceled() const = 0;
};

// One print queue as the scheduler lists it.
struct MediaUpdateQueue {
  std::string name;
  std::string makeAndModel;
};

// The scheduler's answers the manager needs. The default one asks the
// scheduler libcups talks to, on every call (platform/printing).
class MediaUpdateScheduler {
 public:
  virtual ~MediaUpdateScheduler() = default;
  // A local file holding the queue's PPD as the scheduler has it now; none
  // for an unknown queue or one without a PPD.
  virtual std::optional<std::string> ppdPath(std::string_view queue) = 0;
  // The queue's make-and-model name; none when unknown.
  virtual std::optional<std::string> makeAndModel(std::string_view queue) = 0;
  // The local queues; none when the scheduler cannot be asked.
  virtual std::optional<std::vector<MediaUpdateQueue>> queues() = 0;
};

// The scheduler of the process: the default one unless replaced. Replacing
// it affects every manager; tests and benchmarks restore the previous one.
std::shared_ptr<MediaUpdateScheduler> mediaUpdateScheduler();
void setMediaUpdateScheduler(std::shared_ptr<MediaUpdateScheduler> scheduler);

// How a manager makes its accessors (default: the accessor library's
// factories). A maker answers null where its factory would.
struct MediaUpdateAccessorMakers {
  std::function<std::unique_ptr<CommonAccessor>(std::int16_t modelID, const char** files,
                                                unsigned long count)>
      capabilityForFiles;
  std::function<std::unique_ptr<CommonAccessor>(std::int16_t modelID, ppd_file_t* ppd)>
      capabilityForPPD;
  std::function<std::unique_ptr<POPHeaderAccessorBase>(const char** files, unsigned long count,
                                                       std::optional<std::int16_t> modelID)>
      headerForFiles;
  std::function<std::unique_ptr<POPHeaderAccessorBase>(ppd_file_t* ppd)> headerForPPD;
  std::function<std::unique_ptr<MediaNameAccessor>(const char** files, unsigned long count,
                                                   std::int16_t modelID)>
      mediaNamesForFiles;

  static MediaUpdateAccessorMakers factories();
};

}  // namespace servicekit
