// TQKPrinterIO: the printer session, the object the rest of the system holds
// for one printer connection.
//
// It wraps one transport, opens it on a thread of its own so that the caller
// can poll and cancel a slow open, and while open puts a write buffer in
// front of the transport's Write and a read buffer in front of its status
// reads. It also carries the rules that depend on the kind of link: waiting
// for the Bluetooth stack before an open, the order of buffer shutdown and
// soft resets on an abort, pauses after closing some links, and the document
// information of the network protocol.
//
// Calling order: InitWithParams (or SetOpenParams), OpenBegin2, OpenEnd2
// until done (OpenCancel2 from another thread meanwhile), writes, reads and
// attribute calls, Close2, Terminate, Release. The forms without the 2 also
// undo a SetOpenParams set-up after a failed open or a close.
//
// Lock order: the session mutex, then the read buffer's attribute lock, then
// the transport's own locks. Write, the WR calls, cancels and the plain
// forwards take no session lock, so a write or a cancel can proceed while a
// read holds it.
//
// Pauses go through a clock, so tests run the Bluetooth and FireWire waits
// on virtual time.
#pragma once

#include <platform/core/clock.h>
#include <printerio/TZEPIOBase.h>
#include <printerio/TZEPIOGenericIO.h>
#include <printerio/TZEPIOReadBuffer.h>
#include <printerio/TZEPIOWriteBuffer.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace printerio {

class TQKPrinterIO : public TZEPIOBase {
 public:
  explicit TQKPrinterIO(std::shared_ptr<const platform::Clock> clock = platform::steadyClock());

  ZEPIOStatus InitWithParams(std::int16_t modelID, TZEPIOGenericIO* transport,
                             const std::string* computerName, const std::string* userName,
                             const std::string* documentName, std::int16_t queuingMode,
                             std::int16_t writeMode, std::int16_t readMode, std::int16_t logFlag);
  // Each form calls InitWithParams and keeps its status as the
  // open-parameters status: queuing mode 0 and both buffer modes 1 unless given.
  ZEPIOStatus SetOpenParams(std::int16_t modelID, TZEPIOGenericIO* transport,
                            const std::string* computerName, const std::string* userName,
                            const std::string* documentName, std::int16_t logFlag);
  ZEPIOStatus SetOpenParams(std::int16_t modelID, TZEPIOGenericIO* transport,
                            const std::string* computerName, const std::string* userName,
                            const std::string* documentName, std::int16_t queuingMode,
                            std::int16_t logFlag);
  ZEPIOStatus SetOpenParams(std::int16_t modelID, TZEPIOGenericIO* transport,
                            const std::string* computerName, const std::string* userName,
                            const std::string* documentName, std::int16_t queuingMode,
                            std::int16_t writeMode, std::int16_t readMode, std::int16_t logFlag);
  // Ends the transport and gives it back; waits for an open thread first.
  ZEPIOStatus Terminate();

  ZEPIOStatus OpenBegin2();
  // done: set once the open has finished; a non-zero status is the open's failure.
  ZEPIOStatus OpenEnd2(std::uint8_t* done);
  ZEPIOStatus OpenCancel2();
  // Waits at most `limit` for the open begun by OpenBegin2/OpenBegin to
  // finish; true once it has (then OpenEnd2/OpenEnd report it as done).
  bool WaitForOpenToFinish(std::chrono::milliseconds limit);
  ZEPIOStatus OpenBegin();
  ZEPIOStatus OpenEnd(std::uint8_t* done);
  ZEPIOStatus OpenCancel();

  // mode 0 closes normally; any other value aborts (2: after two soft resets).
  ZEPIOStatus Close2(std::uint8_t mode);
  ZEPIOStatus Close(std::uint8_t mode);
  ZEPIOStatus CloseOnMacOSX10_2(std::uint8_t mode);
  // The older close sequence, kept for hosts that ask for it.
  ZEPIOStatus CloseOnMacOSX10_1(std::uint8_t mode);

  ZEPIOStatus Write(const char* buffer, std::uint64_t* length, std::uint8_t endFlag);
  ZEPIOStatus WRFlushBufferSync();
  ZEPIOStatus WRFlushBufferAsync();
  ZEPIOStatus WRFlushBufferDone(std::uint8_t* done);
  ZEPIOStatus WRClearBuffer();
  ZEPIOStatus WRGetDataSize(std::uint64_t* size);
  ZEPIOStatus WRGetFreeSize(std::uint64_t* size);
  ZEPIOStatus WRGetBufferSize(std::uint64_t* size);
  ZEPIOStatus WRCheckError();

  ZEPIOStatus Read(char* buffer, std::uint64_t* length, std::uint8_t* endFlag);
  ZEPIOStatus RDCheckError();
  // Ends the reads that wait on the printer (kinds 2 and 3, see the .cpp),
  // and keeps ending them until ReadResume or the next open.
  ZEPIOStatus ReadCancel();
  ZEPIOStatus ReadResume();
  ZEPIOStatus EndWrite();

  ZEPIOStatus Status(std::optional<std::string>* statusText);
  ZEPIOStatus GetAttribute(const std::string& key, platform::Value* value);
  ZEPIOStatus GetAttribute(const std::string& key, const platform::Value& input,
                           platform::Value* value);
  ZEPIOStatus SetAttribute(const std::string& key, const platform::Value& value);
  ZEPIOStatus GetConnectionInfo(std::string* type, std::string* info);
  // The device ID in the device-ID form (ZEPIODeviceID.h).
  ZEPIOStatus GetDeviceID(std::uint8_t* buffer, std::uint64_t* length);
  ZEPIOStatus GetDeviceID(std::uint8_t* buffer, std::uint64_t* length, std::uint8_t fresh);
  ZEPIOStatus GetCommunicationInfo(std::int16_t* kind, std::string* info);

  // Polls up to *count times, interval microseconds apart, while a process
  // of that name runs; *count receives the polls made. 0 when the polls
  // stopped early, -1 when every poll found the process (or *count < 1).
  ZEPIOStatus WaitForProcessForSpecifiedPeriod(const char* name, std::int64_t interval,
                                               std::int32_t* count);
  // The IDs of the running processes whose command name is name (compared in
  // the length the kernel keeps). 0 found, -1 none, -2 bad arguments, -3 the
  // process table cannot be read (*error: errno), -5 more than capacity.
  static ZEPIOStatus GetAllPIDsForProcessName(const char* name, pid_t* pids, std::size_t capacity,
                                              std::size_t* found, std::int32_t* error);
  void usleep(std::int64_t microseconds);

  bool IsOpen() const { return openFlag_; }
  TZEPIOGenericIO* Transport() const { return transport_; }

 protected:
  ~TQKPrinterIO() override;

 private:
  struct OpenRecord {
    TZEPIOGenericIO* transport = nullptr;
    ZEPIOStatus status = 0;
    bool done = false;
    std::mutex mutex;
    std::condition_variable finished;
  };

  void CallPMIOOpenProcMain();
  void JoinOpenThread();
  void ReleaseTransport();
  void SetSoftResetTwice(std::int64_t pauseBetween);
  ZEPIOStatus SetReadQuitFlag(const char* key);
  // The status thread of an IPP printer may be walking an SNMP table, row by
  // row for thousands of rows with seconds each: a close ends the walk at
  // its next row instead of waiting for it. The next open clears the flag.
  void CancelSNMPWalk();
  template <class Call>
  ZEPIOStatus AttributeCall(Call call);
  // Called with the session mutex held.
  ZEPIOStatus TransportGetDeviceID(std::uint8_t* buffer, std::uint64_t* length);

  std::shared_ptr<const platform::Clock> clock_;
  std::int16_t modelID_ = 0;
  TZEPIOGenericIO* transport_ = nullptr;
  ZEPIORef<TZEPIOWriteBuffer> writeBuffer_;
  ZEPIORef<TZEPIOReadBuffer> readBuffer_;
  std::int16_t logFlag_ = 0;
  OpenRecord openRecord_;
  std::thread openThread_;
  std::string connectionType_;  // empty when the transport did not say
  ZEPIOStatus openParamsStatus_ = -1;
  bool openFlag_ = false;
  std::mutex sessionMutex_;
  std::int16_t writeMode_ = 1;
  std::int16_t readMode_ = 1;
};

}  // namespace printerio
