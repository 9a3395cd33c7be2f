// What the job settings of a preview job ask of the application around
// them: alerts, the request to end the program, and the window's print
// file. The application's document and window implement it; tests use a
// double that records what was asked.
#pragma once

#include <string>
#include <string_view>

namespace proofsheet {

// The alert keys the job settings show.
inline constexpr const char* kAlertUnsupported = "AL_MSG_UNSUPPORTED";
inline constexpr const char* kAlertPrintFailed = "AL_MSG_PRINT_FAILED";
// The button number an alert answers for OK.
inline constexpr int kAlertFirstButton = 1000;

class JobSettingsHost {
 public:
  virtual ~JobSettingsHost() = default;
  // Shows the alert of the strings key (OK only); `reason` is shown below
  // it when not empty. Answers the button chosen (kAlertFirstButton: OK).
  virtual int showAlert(std::string_view key, std::string_view reason) = 0;
  // Asks the application to end (granted or not by its quit rules).
  virtual void requestTerminate() = 0;
  // The text of a strings key in the user's language; empty when the
  // application has none (the caller then uses its own).
  virtual std::string localizedString(std::string_view key) {
    (void)key;
    return {};
  }
};

}  // namespace proofsheet
