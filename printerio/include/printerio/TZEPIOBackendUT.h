// TZEPIOBackendUT: reaches a printer set up as a CUPS queue without the
// print system ("CUPS" / "Utility"): it runs the queue's backend program as
// a child process and wires it so that this process looks like a CUPS
// filter to it. The child's standard input is the print-data channel, its
// descriptor 3 the back channel and its descriptor 4 the side channel; the
// other ends sit on this process's descriptors 1, 3 and 4 while the
// transport lives, and the pipeline transport does the rest unchanged.
//
// Descriptors 1, 3 and 4 belong to the whole process, so one such transport
// runs in a process at a time: a second one refuses to start (EBUSY).
// Writes are refused while no backend runs (ENXIO), so data never reaches
// the process's real standard output.
//
// The backend is <CUPS program folder>/backend/<scheme> (CUPS_SERVERBIN
// overrides the folder, as for CUPS itself), started without a
// shell. Its argument 0 is the device URI without user information; the
// whole URI goes only into the child's DEVICE_URI.
#pragma once

#include <printerio/TZEPIOBackend.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace printerio {

class TZEPIOBackendUT : public TZEPIOBackend {
 public:
  static constexpr std::size_t kMaxURIArgument = 127;
  static constexpr std::size_t kMaxUserArgument = 192;
  static constexpr std::size_t kMaxDocumentArgument = 768;
  static constexpr std::size_t kMaxOptionsArgument = 240;
  static constexpr std::size_t kBackendPathArea = 256;

  explicit TZEPIOBackendUT(platform::Value deviceURI);

  ZEPIOStatus Initialize() override;
  ZEPIOStatus InitializeWithParams(const std::string* computerName, const std::string* userName,
                                   const std::string* documentName, std::int16_t mode) override;
  ZEPIOStatus Terminate() override;
  ZEPIOStatus Open() override;
  ZEPIOStatus Close(std::uint8_t closeMode) override;
  ZEPIOStatus Write(const char* buffer, std::uint64_t* length, std::uint8_t endFlag) override;

  // <CUPS program folder>/backend/<scheme>: 0, 1 when it does not fit in size
  // bytes, EINVAL for a device URI without a well-formed scheme.
  static ZEPIOStatus GetBackendPathFromDeviceURI(const std::string& deviceURI, std::string* path,
                                                 std::size_t size);
  // The device URI without user information, cut to 127 bytes.
  static std::string PublicDeviceURI(const std::string& deviceURI);
  // Appends name=value, separated by a space; the value is quoted so that
  // cupsParseOptions reads it back whole.
  static void AppendOption(std::string& options, const std::string& name, const std::string& value);
  // The backend's arguments 0 to 5.
  static std::vector<std::string> BackendArguments(const std::string& deviceURI,
                                                   const std::string* userName,
                                                   const std::string* documentName,
                                                   std::int16_t queuingMode);

  pid_t BackendProcessID() const { return backendPID_; }

  // Closes *fd unless it is -1, and sets it to -1.
  static void safeClose(int* fd);
  // Closes every descriptor from first up (below the open-file limit).
  static void closeAllFiles(int first);
  // The process's open-file limit: 0, or the error number with 256 as the
  // limit when it cannot be read.
  static ZEPIOStatus getMaxOpenFiles(int* maximum);
  // Closes the given descriptors that are not -1 (and sets them to -1), then
  // waits without a limit for the backend to end. Only the transport's own
  // backend is waited for: the host's other children are not the library's
  // to reap. 0, or the error number of the wait.
  ZEPIOStatus waitFinishIO(int descriptors[5]);
  // How long Terminate waits after SIGTERM before SIGKILL.
  void SetKillGrace(std::chrono::milliseconds grace) { killGrace_ = grace; }

 protected:
  ~TZEPIOBackendUT() override;

 private:
  using Descriptors = std::array<int, 5>;
  struct ChildPlan;

  // Starts the backend: the error number when the program is not executable
  // or fork() fails (*processID 0 then), else 0 with the child's ID. The
  // child runs execWithRedirection and ends with status 255 when that returns.
  static ZEPIOStatus execOnChild(const ChildPlan& plan, pid_t* processID);
  // In the child: the job's data on 0, /dev/null on 1 and 2, the back and
  // side channels on 3 and 4 (non-blocking), nothing else open, then the
  // backend program. Returns only when that fails, with the error number.
  // Only async-signal-safe calls: the plan was prepared before fork().
  static ZEPIOStatus execWithRedirection(const ChildPlan& plan);

  static ZEPIOStatus SaveFileDescriptors(Descriptors& saved);
  static void RestoreFileDescriptors(Descriptors& saved);
  static ZEPIOStatus redirect(int target, int source);
  static ZEPIOStatus createPipe(int* readEnd, int* writeEnd);
  ZEPIOStatus execio(const std::string& path, const std::vector<std::string>& arguments);
  ZEPIOStatus EndBackend();

  std::string fullDeviceURI_;
  pid_t backendPID_ = 0;
  // Parent ends: data (write end), back channel (read end), side channel.
  int dataDescriptor_ = -1, backChannelDescriptor_ = -1, sideChannelDescriptor_ = -1;
  Descriptors saved_{-1, -1, -1, -1, -1};
  ZEPIOStatus initializeStatus_ = -1;
  ZEPIOStatus openStatus_ = -1;
  bool ownsProcessDescriptors_ = false;
  std::chrono::milliseconds killGrace_{std::chrono::seconds(5)};
};

}  // namespace printerio
