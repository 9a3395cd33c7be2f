// The printer session's life: set-up, the open on its own thread, the close
// sequences of the different links, and the end.
#include <printerio/TQKPrinterIO.h>

namespace printerio {

namespace {

// Pauses of the close and open sequences, in microseconds.
constexpr std::int64_t kAbortSettlePause = 100000;
constexpr std::int64_t kSoftResetGap = 1000000;
constexpr std::int64_t kBluetoothAfterResetPause = 8000000;
constexpr std::int64_t kFireWireAfterClosePause = 4000000;
constexpr std::int64_t kBluetoothPollInterval = 500000;
// 15 polls at kBluetoothPollInterval span 7.5 seconds.
constexpr std::int32_t kBluetoothPolls = 15;
constexpr std::int64_t kBluetoothSettlePause = 1000000;

}  // namespace

TQKPrinterIO::TQKPrinterIO(std::shared_ptr<const platform::Clock> clock)
    : clock_(std::move(clock)) {}

TQKPrinterIO::~TQKPrinterIO() {
  // The open thread uses the transport: it ends before the transport goes.
  JoinOpenThread();
  // The buffers were opened on the transport, so they are let go before its reference is.
  readBuffer_.Reset();
  writeBuffer_.Reset();
  if (transport_) ReleaseTransport();
}

// Pauses run on the session's clock, so they follow whichever clock the constructor was given.
void TQKPrinterIO::usleep(std::int64_t microseconds) {
  if (microseconds <= 0) return;
  platform::Sleeper sleeper(clock_);
  sleeper.sleepFor(std::chrono::microseconds(microseconds));
}

// Blocks until the transport's Open returns. The joinable test makes repeated calls harmless, but
// the open thread itself must not call this.
void TQKPrinterIO::JoinOpenThread() {
  if (openThread_.joinable()) openThread_.join();
}

void TQKPrinterIO::ReleaseTransport() {
  // The member is emptied before the release, so a second call finds null and cannot release the
  // same reference twice.
  if (TZEPIOGenericIO* transport = std::exchange(transport_, nullptr)) transport->Release();
}

// Takes the session's own reference to the transport and prepares it without opening the link. If
// the transport refuses the parameters, its status is returned but the reference stays until
// Terminate or the destructor.
ZEPIOStatus TQKPrinterIO::InitWithParams(std::int16_t modelID, TZEPIOGenericIO* transport,
                                         const std::string* computerName,
                                         const std::string* userName,
                                         const std::string* documentName, std::int16_t queuingMode,
                                         std::int16_t writeMode, std::int16_t readMode,
                                         std::int16_t logFlag) {
  if (!transport) return kZEPIONoSession;
  modelID_ = modelID;
  // Passing the transport already held must not add a second reference, since only one is ever
  // released.
  if (transport_ != transport) {
    if (transport_) ReleaseTransport();
    transport_ = static_cast<TZEPIOGenericIO*>(transport->Retain());
  }
  logFlag_ = logFlag;
  writeMode_ = writeMode;
  readMode_ = readMode;

  ZEPIOStatus status =
      transport_->InitializeWithParams(computerName, userName, documentName, queuingMode);
  if (status != kZEPIONoErr) return status;

  connectionType_.clear();
  std::string scheme;
  transport_->GetSchemeOfDeviceURI(&scheme);
  // A link that cannot name its type is still usable: the type stays empty, set-up succeeds, and
  // the later steps meant for particular links are skipped.
  if (transport_->GetConnInfo(&connectionType_, nullptr) != kZEPIONoErr) {
    connectionType_.clear();
    return kZEPIONoErr;
  }
  // The names go as document info only to the network link, or to a pipe whose scheme is the one
  // tested here. Names that are null are left out of the dictionary.
  if (connectionType_ == kZEPIOConnNetwork ||
      (connectionType_ == kZEPIOConnPipe && scheme == "kelvovqnetwork")) {
    platform::Dictionary info;
    if (computerName) info.set(kQKNPIOMComputerName, *computerName);
    if (userName) info.set(kQKNPIOMUserName, *userName);
    if (documentName) info.set(kQKNPIOMDocumentName, *documentName);
    transport_->SetAttribute(kQKNPIOMSetDocumentInfo, platform::Value(std::move(info)));
    if (queuingMode == 1) transport_->SetAttribute(kQKNPIOMSetNoQueuing, nullptr);
  }
  return kZEPIONoErr;
}

ZEPIOStatus TQKPrinterIO::SetOpenParams(std::int16_t modelID, TZEPIOGenericIO* transport,
                                        const std::string* computerName,
                                        const std::string* userName,
                                        const std::string* documentName, std::int16_t logFlag) {
  return SetOpenParams(modelID, transport, computerName, userName, documentName, 0, 1, 1, logFlag);
}

ZEPIOStatus TQKPrinterIO::SetOpenParams(std::int16_t modelID, TZEPIOGenericIO* transport,
                                        const std::string* computerName,
                                        const std::string* userName,
                                        const std::string* documentName, std::int16_t queuingMode,
                                        std::int16_t logFlag) {
  return SetOpenParams(modelID, transport, computerName, userName, documentName, queuingMode, 1, 1,
                       logFlag);
}

ZEPIOStatus TQKPrinterIO::SetOpenParams(std::int16_t modelID, TZEPIOGenericIO* transport,
                                        const std::string* computerName,
                                        const std::string* userName,
                                        const std::string* documentName, std::int16_t queuingMode,
                                        std::int16_t writeMode, std::int16_t readMode,
                                        std::int16_t logFlag) {
  // The kept status decides who ends the session. While it is kZEPIONoErr, Close and a failed
  // OpenBegin or OpenEnd call Terminate themselves, then set it to -1 so that this happens once.
  openParamsStatus_ = InitWithParams(modelID, transport, computerName, userName, documentName,
                                     queuingMode, writeMode, readMode, logFlag);
  return openParamsStatus_;
}

ZEPIOStatus TQKPrinterIO::Terminate() {
  if (!transport_) return kZEPIONoSession;
  // The open thread may still be inside the transport's Open, so it has to end before the
  // transport is terminated and released.
  JoinOpenThread();
  const ZEPIOStatus status = transport_->Terminate();
  ReleaseTransport();
  return status;
}

void TQKPrinterIO::CallPMIOOpenProcMain() {
  // Open runs without the record's lock, so OpenEnd2 can poll while the link is still being
  // opened.
  const ZEPIOStatus status = openRecord_.transport->Open();
  {
    std::lock_guard lock(openRecord_.mutex);
    // Status and done change under one lock, so a poller that sees done also sees the result that
    // belongs to it.
    openRecord_.status = status;
    openRecord_.done = true;
  }
  openRecord_.finished.notify_all();
}

// Returns false if the limit passes first. It only waits: OpenEnd2 must still be called to join
// the thread and create the buffers.
bool TQKPrinterIO::WaitForOpenToFinish(std::chrono::milliseconds limit) {
  std::unique_lock lock(openRecord_.mutex);
  return openRecord_.finished.wait_for(lock, limit, [this] { return openRecord_.done; });
}

// Starts the open and returns without its result; the caller then polls OpenEnd2 until done is
// set.
ZEPIOStatus TQKPrinterIO::OpenBegin2() {
  if (!transport_) return kZEPIONoSession;
  writeBuffer_.Reset();
  readBuffer_.Reset();
  connectionType_.clear();
  if (transport_->GetConnInfo(&connectionType_, nullptr) != kZEPIONoErr) connectionType_.clear();
  // A thread of an earlier open that nobody waited for ends first.
  JoinOpenThread();
  {
    std::lock_guard lock(openRecord_.mutex);
    // The record is reset only after the join above, or the earlier thread could still write its
    // result into the new open's record.
    openRecord_.transport = transport_;
    openRecord_.status = kZEPIONoErr;
    openRecord_.done = false;
  }

  if (connectionType_ == kZEPIOConnBluetooth) {
    // The Bluetooth stack must settle before a link can be opened.
    std::int32_t count = kBluetoothPolls;
    WaitForProcessForSpecifiedPeriod("bluetooth", kBluetoothPollInterval, &count);
    if (count > 0) usleep(kBluetoothSettlePause);
  }

  try {
    // Assigning to a thread that is still joinable would end the program, which is another reason
    // for the join above.
    openThread_ = std::thread([this] { CallPMIOOpenProcMain(); });
  } catch (const std::system_error& error) {
    return error.code().value();
  }
  return kZEPIONoErr;
}

// There are three outcomes: an error status, kZEPIONoErr with done 0 while the link is still
// opening, and kZEPIONoErr with done 1 once the session is open.
ZEPIOStatus TQKPrinterIO::OpenEnd2(std::uint8_t* done) {
  if (!done) return kZEPIOParamErr;
  ZEPIOStatus status;
  {
    std::lock_guard lock(openRecord_.mutex);
    status = openRecord_.status;
    *done = openRecord_.done ? 1 : 0;
  }
  if (*done) JoinOpenThread();
  if (status != kZEPIONoErr) return status;
  if (!*done) return kZEPIONoErr;
  if (openFlag_) return kZEPIONoErr;  // already finished by an earlier call

  std::lock_guard lock(sessionMutex_);
  writeBuffer_ = ZEPIOMake<TZEPIOWriteBuffer>();
  readBuffer_ = ZEPIOMake<TZEPIOReadBuffer>();
  // The read buffer is opened only after the write buffer has succeeded. If the read side then
  // fails, the write buffer is closed, both are dropped, the link is closed with mode 1 and the
  // read status is returned.
  ZEPIOStatus writeStatus = writeBuffer_->Open(writeMode_, transport_, modelID_, logFlag_);
  ZEPIOStatus readStatus = kZEPIONoErr;
  if (writeStatus == kZEPIONoErr) {
    readStatus = readBuffer_->Open(readMode_, transport_, modelID_, logFlag_);
  }
  if (writeStatus == kZEPIONoErr && readStatus == kZEPIONoErr) {
    transport_->SetAttribute(kUSBIOMResetOnAbort, true);
    openFlag_ = true;
    return kZEPIONoErr;
  }
  // A read error can only arise once the write buffer is open, so this never closes one that
  // failed to open.
  if (readStatus != kZEPIONoErr) writeBuffer_->Close();
  writeBuffer_.Reset();
  readBuffer_.Reset();
  transport_->Close(1);
  return writeStatus != kZEPIONoErr ? writeStatus : readStatus;
}

// Asks the link to give up but neither waits for the open thread nor joins it. Links other than
// these two get no request and the answer is kZEPIONoErr.
ZEPIOStatus TQKPrinterIO::OpenCancel2() {
  if (!transport_ || connectionType_.empty()) return kZEPIONoErr;
  if (connectionType_ == kZEPIOConnNetwork) {
    transport_->SetAttribute(kQKNPIOMSetQuitFlag, nullptr);
  } else if (connectionType_ == kZEPIOConnNMMP) {
    return transport_->SetAttribute(kZEPIOAttrSetQuitFlag, nullptr);
  }
  return kZEPIONoErr;
}

ZEPIOStatus TQKPrinterIO::OpenBegin() {
  const ZEPIOStatus status = OpenBegin2();
  // The caller gets the status of the failed open, not that of Terminate.
  if (status != kZEPIONoErr && openParamsStatus_ == kZEPIONoErr) {
    Terminate();
    openParamsStatus_ = -1;
  }
  return status;
}

ZEPIOStatus TQKPrinterIO::OpenEnd(std::uint8_t* done) {
  const ZEPIOStatus status = OpenEnd2(done);
  // A poll that finds the link still opening returns kZEPIONoErr and so leaves the session alone.
  if (status != kZEPIONoErr && openParamsStatus_ == kZEPIONoErr) {
    Terminate();
    openParamsStatus_ = -1;
  }
  return status;
}

ZEPIOStatus TQKPrinterIO::OpenCancel() { return OpenCancel2(); }

ZEPIOStatus TQKPrinterIO::Close(std::uint8_t mode) {
  const ZEPIOStatus status = Close2(mode);
  // This runs even when Close2 answers kZEPIONoSession, so closing after an unfinished open still
  // joins the thread and releases the transport.
  if (openParamsStatus_ == kZEPIONoErr) {
    Terminate();
    openParamsStatus_ = -1;
  }
  return status;
}

ZEPIOStatus TQKPrinterIO::Close2(std::uint8_t mode) {
  // The mutex is held through the whole close, pauses included, so reads and attribute calls wait
  // until it ends.
  std::lock_guard lock(sessionMutex_);
  if (!openFlag_) return kZEPIONoSession;
  // Clearing the flag makes a second close answer kZEPIONoSession, and Read no longer turns to the
  // read buffer.
  openFlag_ = false;
  return CloseOnMacOSX10_2(mode);
}

void TQKPrinterIO::CancelSNMPWalk() {
  // The preset kind keeps a failed query from matching. Callers must have checked that there is a
  // transport.
  std::int16_t kind = kZEPIOCommUnknown;
  transport_->GetCommunicationInfo(&kind, nullptr);
  if (kind == kZEPIOCommIPPSNMP) transport_->SetAttribute(kZEPIOAttrSetQuitFlag, nullptr);
}

void TQKPrinterIO::SetSoftResetTwice(std::int64_t pauseBetween) {
  transport_->SetAttribute(kUSBIOMSoftReset, nullptr);
  usleep(pauseBetween);
  transport_->SetAttribute(kUSBIOMSoftReset, nullptr);
}

// Mode 0 closes the buffers while the link is still up, then the link. Any other mode is an abort,
// which stops the buffers and closes the link before them. The status returned is that of the
// link's close.
ZEPIOStatus TQKPrinterIO::CloseOnMacOSX10_2(std::uint8_t mode) {
  if (!transport_) return kZEPIONoSession;
  CancelSNMPWalk();
  const bool abort = mode != 0;
  if (abort) {
    if (readBuffer_) readBuffer_->Stop();
    if (writeBuffer_) {
      // A flush that waits on a stalled printer must not hold up the abort.
      writeBuffer_->Cancel();
      writeBuffer_->ClearBuffer();
    }
    if (readBuffer_ || writeBuffer_) usleep(kAbortSettlePause);
    // Bluetooth is reset on every abort, other known links only in mode 2. The pauses for
    // Bluetooth add up to 9.1 seconds when a buffer exists: 0.1 to settle, 1 between the resets
    // and 8 after them.
    if (connectionType_ == kZEPIOConnBluetooth) {
      SetSoftResetTwice(kSoftResetGap);
      usleep(kBluetoothAfterResetPause);
    } else if (!connectionType_.empty() && mode == 2) {
      SetSoftResetTwice(kSoftResetGap);
    }
  }

  ZEPIOStatus status = kZEPIONoErr;
  // An abort closes the link first, so that a send thread stuck in a write
  // to a stalled printer is let go before the buffers wait for it.
  if (abort) status = transport_->Close(mode);
  if (readBuffer_) {
    readBuffer_->Close();
    readBuffer_.Reset();
  }
  if (writeBuffer_) {
    writeBuffer_->Close();
    writeBuffer_.Reset();
  }
  if (!abort) status = transport_->Close(0);
  // This pause of 4 seconds follows the link's close in both modes.
  if (connectionType_ == kZEPIOConnFireWire) usleep(kFireWireAfterClosePause);
  return status;
}

// In this sequence the link is closed last in every mode, and an abort sends one soft reset
// instead of two.
ZEPIOStatus TQKPrinterIO::CloseOnMacOSX10_1(std::uint8_t mode) {
  if (!transport_) return kZEPIONoSession;
  CancelSNMPWalk();
  if (readBuffer_) {
    readBuffer_->Close();
    readBuffer_.Reset();
  }
  if (mode != 0) {
    if (writeBuffer_) {
      writeBuffer_->Cancel();
      writeBuffer_->ClearBuffer();
    }
    usleep(kAbortSettlePause);
    transport_->SetAttribute(kUSBIOMSoftReset, nullptr);
  }
  if (writeBuffer_) {
    writeBuffer_->Close();
    writeBuffer_.Reset();
  }
  return transport_->Close(mode);
}

}  // namespace printerio
