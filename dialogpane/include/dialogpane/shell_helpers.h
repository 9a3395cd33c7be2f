// The dialog extension's exported helper functions that only its panels
// use: the online manual, simple modal alerts and the trace helpers. (The
// connection, system-version and borderless tests are Dialogshell's,
// dialogshell/shell_helpers.h, because the print settings model needs them
// too.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Opens the online manual's page of a help anchor for the model, queue and
// language in the user's browser: 0, or -1 when no address could be made
// (nothing is opened then).
int openWebManualPage(std::int16_t modelID, std::string_view anchor, std::string_view queueName,
                      std::string_view language);

// A standard application-modal alert: a missing text is not set, a missing
// title adds no button; the buttons in the order given answer 1000, 1001,
// 1002.
long ZEPRunAlertPanel(std::optional<std::string> message, std::optional<std::string> informative,
                      std::optional<std::string> first, std::optional<std::string> second,
                      std::optional<std::string> third);
// The same with a help button that opens the web manual page url.
long ZEPRunAlertPanelWithHelp(std::optional<std::string> message,
                              std::optional<std::string> informative,
                              std::optional<std::string> first, std::optional<std::string> second,
                              std::optional<std::string> third, std::string url);

// The panels' hidden service modes: true while Command, Shift and Option
// are held in the current event and the service folder
// "/Library/Caches/Kelvo/QKPrinter/MagicWords" exists as a real folder (not
// a link) that root owns and that is closed to group and others, as the
// printer library's developer aids require, so no other user can arm them.
bool isHiddenServiceModeRequested();

// Trace lines for the system log: "BEGIN self(<object>) <message>",
// "END   self(<object>) <message>" and "      LOG self(<object>): <message>".
// The message is filled with its arguments first (fillTextFormat: "%@" and
// "%n$@" only), then both go into the fixed line, which is never read as a
// format again, so a "%" in an object's description reads nothing. Each
// writes one line to the system log and answers it.
std::string _PDEProlog(std::string_view object, std::string_view format,
                       const std::vector<std::string>& arguments = {});
std::string _PDEEpilog(std::string_view object, std::string_view format,
                       const std::vector<std::string>& arguments = {});
std::string _PDELog(std::string_view object, std::string_view format,
                    const std::vector<std::string>& arguments = {});

// Exported and unused: answers the object as it is.
class ZEPPrinterSupport2 {
 public:
  static ZEPPrinterSupport2 initWithModelID(std::int16_t modelID, std::string deviceURI) {
    return ZEPPrinterSupport2(modelID, std::move(deviceURI));
  }
  bool isSupportPaperSourceSizeErr() const { return false; }
  std::int16_t modelID() const { return modelID_; }
  const std::string& deviceURI() const { return deviceURI_; }

 private:
  ZEPPrinterSupport2(std::int16_t modelID, std::string deviceURI)
      : modelID_(modelID), deviceURI_(std::move(deviceURI)) {}
  std::int16_t modelID_;
  std::string deviceURI_;
};
