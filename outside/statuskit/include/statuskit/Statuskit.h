// Statuskit: the printer's status interpreter, as the status handler uses it.
//
// It is fed what the printer sends — the device ID in the library's form (two
// length bytes, then the IEEE 1284 text), status packets (which may arrive cut
// at any byte: an incomplete packet waits for its rest), and XML answer
// documents, either whole, in pieces, or base64-encoded inside the "XRS"
// field of a status packet — and answers queries from the latest of them.
//
// Status packets are merged into one snapshot: the newest value of each field
// wins. Answer documents are kept per operation until removed.
//
// One mutex guards everything; every getter returns a copy, so readers on
// other threads never see a value change under them. A getter answers a null
// value where the printer has not reported the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "statuskit/StatuskitKeys.h"

namespace statuskit {

class StatuskitState;

class Statuskit {
 public:
  static std::shared_ptr<Statuskit> initWithModelID(std::uint16_t modelID);
  ~Statuskit();
  Statuskit(const Statuskit&) = delete;
  Statuskit& operator=(const Statuskit&) = delete;

  // --- inputs -------------------------------------------------------------
  void setDeviceID(const std::uint8_t* bytes, std::size_t length);
  void setStatus(const std::uint8_t* bytes, std::size_t length);
  void setJobType(std::uint16_t jobType);
  void setJobDescription(std::string description);
  void setUserName(std::string userName);
  void setComputerName(std::string computerName);

  // --- device ID ------------------------------------------------------------
  // True once the device ID's manufacturer and model parsed.
  bool isDeviceIDInfoAvailable() const;
  platform::Value pdr() const;                  // number or null
  platform::Value hri() const;                  // number (letters packed big-endian) or null
  platform::Value printerSerialNumber() const;  // string or null
  platform::Value soj() const;                  // array of protocol names (empty when unknown)

  // --- status snapshot ------------------------------------------------------
  platform::Value jobState() const;      // number: 0/1/3 running, 2 cancelled, 4 done, 255 none
  platform::Value printerState() const;  // number: 0 idle, 1 busy, 16 asleep
  bool printerHasJobQueue() const;
  int isPrinterReadyForMode(int mode) const;  // 1 when ready
  platform::Value pageInfo() const;     // {StatuskitPageInfoCurrent, StatuskitPageInfoCompleted}
  platform::Value regiRequest() const;  // number or null
  bool isHddInfoAvailable() const;
  bool isHddAvailable() const;
  // Inks, waste inks, settings and feeders as the printer last reported them
  // (key names in StatuskitKeys.h); null until reported or when the field
  // is malformed. Ink messages come in the vendor's warning form.
  platform::Value inkInfo() const;                 // array of ink dictionaries
  platform::Value wasteInkInfo() const;            // array of waste-ink dictionaries
  platform::Value maintenanceSettingInfo() const;  // ordered dictionary A..M, KS, KE
  platform::Value mediaInfo() const;               // array of feeder dictionaries
  // The battery of a printer that has one: {state, level}; null for a
  // printer without a battery or a malformed field.
  platform::Value batteryInfo() const;

  // --- errors and messages ------------------------------------------------------
  // The first active printer error's information; else the default message
  // of the job type set ({event code 0, state 0, message}); else null.
  platform::Value errorInfo() const;
  // The information of a status the library raises itself (768, 774, 785,
  // 25, 24: event code 1); null for any other code.
  platform::Value driverErrorInfoForCode(std::int32_t code) const;

  // The active error codes as reported (numbers); empty when none.
  platform::Value activeErrorCodes() const;
  // The whole snapshot: tag -> raw value, in the order first reported.
  platform::Value statusFields() const;

  // --- answer store -----------------------------------------------------------
  platform::Value responseForCommand(std::string_view operation) const;     // result text
  platform::Value jobIDForCommand(std::string_view operation) const;        // string
  platform::Value xmlDataOfTolmResponse(std::string_view operation) const;  // the document
  platform::Value contentsOfTolmReceiveDataResponse(std::string_view operation) const;  // data
  bool isMoreDataOfTolmReceiveDataResponse(std::string_view operation) const;
  // Removing "GetStatus" also forgets the status snapshot (not the device
  // ID), so that a job state left from the last job cannot end the next one.
  void removeTolmResponseForCommand(std::string_view operation);
  void clearTolmResponse();

  // --- reason and marker texts -------------------------------------------------
  // Read from the installed texts file (Resources/Statuskit/StatuskitTexts.plist):
  // per localization name ("English", "Japanese", "nb", ...) a list of reasons
  // and a list of ink marker names; a localization the file lacks gives the
  // English texts. The file is read once per instance, on first use: a
  // setup run loads every localization in turn from one instance.
  bool printerSupportsSpecificError(int error) const;
  void loadLocalizableStrings(std::string_view localization);
  void unloadLocalizableStrings();
  // Arrays of dictionaries (kKelvoVQStateReason ...); null before a load or
  // when the file has no texts.
  platform::Value printerStateReasonSet() const;
  platform::Value inkMarkerNameSet() const;

  std::uint16_t modelID() const { return modelID_; }

 private:
  explicit Statuskit(std::uint16_t modelID);
  // The whole texts file (null when it cannot be read), read on first use.
  const platform::Value& texts() const;
  mutable std::once_flag textsRead_;
  mutable platform::Value texts_;
  platform::Value loadedTexts_;  // the loaded localization's dictionary, under mutex_

  const std::uint16_t modelID_;
  mutable std::mutex mutex_;
  std::unique_ptr<StatuskitState> state_;
};

// Keys of the reason and marker sets.
inline constexpr const char* kKelvoVQStateReason = "KelvoVQStateReason";
inline constexpr const char* kKelvoVQReasonText = "KelvoVQReasonText";
inline constexpr const char* kKelvoVQHelpAnchor = "KelvoVQHelpAnchor";
inline constexpr const char* kKelvoVQHelpBookID = "KelvoVQHelpBookID";
inline constexpr const char* kKelvoVQMarkerName = "KelvoVQMarkerName";
inline constexpr const char* kKelvoVQMarkerNameText = "KelvoVQMarkerNameText";

}  // namespace statuskit
