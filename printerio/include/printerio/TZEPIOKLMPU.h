// TZEPIOKLMPU: reaches a network printer (ipp, lpd, socket) through the
// management-protocol plug-in klmpu2. It finds the printer's numeric address
// (a Bonjour URI is first resolved on a worker thread), opens the print-data
// channel, answers the device ID with an exchange on a channel of its own,
// and answers the four XML request attributes by sending the document and
// collecting the printer's answer, with bounded retries and pauses.
//
// Every loop of this transport ends at the quit flag ("ZEPIOAttrSetQuitFlag",
// cleared by Open and "ZEPIOAttrClearQuitFlag"): waits for the resolver,
// busy retries, pauses between attempts. Busy retries are bounded; an answer collected over several
// pieces is refused (EMSGSIZE) once it passes 65,535 bytes. A resolver that
// does not answer in time is abandoned (it finishes on its own), never
// cancelled. Pauses run on an injected clock.
#pragma once

#include <platform/core/clock.h>
#include <platform/core/plugin.h>
#include <printerio/KLMPUProcs.h>
#include <printerio/TZEPIOGenericIO.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace printerio {

class TZEPIOKLMPU : public TZEPIOGenericIO {
 public:
  static constexpr const char* kPlugInPath =
      "/Library/Printers/Kelvo/QKPrinter/Plugins/NMMP/klmpu2.plugin";
  static constexpr const char* kDataPath = "/kelvo/vq/command2/port2";
  static constexpr const char* kDeviceIDPath = "/kelvo/vq/command1/port1";
  static constexpr const char* kRequestPath = "/kelvo/vq/command2/port1";
  static constexpr std::size_t kMaxExchangeText = 65535;
  static constexpr std::size_t kReadBufferSize = 65536;
  // A busy printer is asked again at most this often, 500 ms apart.
  static constexpr int kMaxBusyRetries = 20;
  static constexpr auto kBusyPause = std::chrono::milliseconds(500);
  static constexpr auto kResolverTimeout = std::chrono::seconds(30);

  // Turns a device URI into the printer's direct URI (a Bonjour URI into the
  // one it stands for); nothing when it cannot.
  using Resolver = std::function<std::optional<std::string>(const std::string& uri)>;

  explicit TZEPIOKLMPU(platform::Value deviceURI,
                       std::shared_ptr<const platform::Clock> clock = platform::steadyClock());

  ZEPIOStatus Initialize() override;
  ZEPIOStatus InitializeWithParams(const std::string* computerName, const std::string* userName,
                                   const std::string* documentName, std::int16_t mode) override;
  ZEPIOStatus Terminate() override;
  ZEPIOStatus Open() override;
  ZEPIOStatus Close(std::uint8_t closeMode) override;
  ZEPIOStatus Read(char* buffer, std::uint64_t* length, std::uint8_t* endFlag) override;
  ZEPIOStatus Write(const char* buffer, std::uint64_t* length, std::uint8_t endFlag) override;
  ZEPIOStatus Status(std::optional<std::string>* statusText) override;
  ZEPIOStatus GetAttribute(const std::string& key, platform::Value* value) override;
  ZEPIOStatus GetAttribute(const std::string& key, const platform::Value& input,
                           platform::Value* value) override;
  ZEPIOStatus SetAttribute(const std::string& key, const platform::Value& value) override;
  ZEPIOStatus GetConnInfo(std::string* connectionType, std::string* second) override;
  ZEPIOStatus GetSchemeOfDeviceURI(std::string* scheme) override;
  std::int64_t GetPreferredWriteInterval() override { return 0; }
  std::int64_t GetPreferredReadInterval() override { return 500000; }
  std::int64_t GetPreferredDeviceIDTicks() override { return 6; }
  std::int64_t GetPreferredWriteSize() override { return 65536; }
  std::int64_t GetPreferredReadSize() override { return 65536; }
  std::int64_t GetPreferredGetDeviceIDSize() override { return 1024; }
  ZEPIOStatus WriteDataFlushed(std::uint8_t* flushed) override;
  ZEPIOStatus GetCommunicationInfo(std::int16_t* kind, std::string* schemeName) override;

  // The plug-in at kPlugInPath and its interface: 148 when it does not load
  // or no factory of its type gives the interface.
  static ZEPIOStatus LoadKLMPU2PlugIn(std::shared_ptr<platform::Plugin>* plugIn,
                                      std::shared_ptr<KLMPUInterface>* interface);
  // Deletes the interface object, then lets the plug-in go; 0. Terminate
  // does the same for the transport's own.
  static ZEPIOStatus ReleaseKLMPU2PlugIn(std::shared_ptr<platform::Plugin>* plugIn,
                                         std::shared_ptr<KLMPUInterface>* interface);
  // The direct URI of source: 0, or -7 when there is none or the quit flag
  // or the time-out ended the wait.
  ZEPIOStatus ResolveDeviceURI(const std::string& source, std::string* destination);
  // Finds the numeric address of the device URI's host (see AddressText).
  ZEPIOStatus GetIPAddress();
  ZEPIOStatus CreateDeviceIDCFString(platform::Value* value);
  ZEPIOStatus CreateTolmResponse(const std::string& request, platform::Value* response);

  // The printer's numeric IPv4 or IPv6 address (with "%" and the scope for a
  // scoped IPv6 address); empty until found.
  std::string AddressText() const;
  // Replaces the resolver of Bonjour URIs (the default asks libcups); any
  // other URI is taken as it stands.
  void SetResolver(Resolver resolver) { resolver_ = std::move(resolver); }

 protected:
  ~TZEPIOKLMPU() override = default;

 private:
  struct ResolverState;
  struct Attempt;
  // The resolver's worker: asks the resolver for uri's direct URI and hands
  // the answer to whoever still waits in state.
  static void ResolveURIThread(std::shared_ptr<ResolverState> state, Resolver resolver,
                               std::string uri);
  // Pauses on the clock; false when the quit flag ended the pause.
  bool Pause(platform::Clock::Duration duration);
  bool QuitRequested() const;
  void ClearQuitFlag();
  std::shared_ptr<platform::Sleeper> CurrentQuit() const;
  bool TableReady() const { return loaded_.load(); }
  void* BeginHandleUse();
  void EndHandleUse();
  // Takes the handle away and disposes of it once no call uses it.
  ZEPIOStatus DisposeDataHandle(void* replacement);
  // The read loop shared by both exchanges; see the .cpp.
  enum class AfterReads { Complete, NewAttempt, End };
  AfterReads ReadAnswer(void* handle, Attempt& attempt, bool xmlRequest);
  bool WaitForNextAttempt(const Attempt& attempt);
  // Gives the attempt's handle back; true when another attempt follows
  // (after its pause).
  bool EndAttempt(Attempt& attempt, AfterReads next, bool busy);

  platform::Value deviceURIValue_;
  std::string deviceURI_;
  std::shared_ptr<const platform::Clock> clock_;
  Resolver resolver_;
  KLMPUProcs procs_{};
  std::atomic<bool> loaded_{false};
  std::shared_ptr<platform::Plugin> plugIn_;
  std::shared_ptr<KLMPUInterface> interface_;
  std::mutex transportMutex_;  // serialises XML requests
  // The print-data handle. Read and Write run on the buffers' threads while
  // Close may come from the session's caller: a handle is disposed only once
  // no call uses it.
  std::mutex handleMutex_;
  std::condition_variable handleIdle_;
  void* handle_ = nullptr;
  int handleUsers_ = 0;
  mutable std::mutex addressMutex_;
  std::string address_;  // sized by its text: any IPv6 address with its scope fits
  std::optional<std::string> resolvedURI_;
  mutable std::mutex quitMutex_;
  std::shared_ptr<platform::Sleeper> quit_;
  std::shared_ptr<ResolverState> activeResolve_;
};

}  // namespace printerio
