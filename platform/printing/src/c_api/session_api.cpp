// The C interface's print sessions, page formats, print settings and job
// submission, over the C++ printing manager.
#include <cstring>
#include <string>

#include "platform/printing/job_submission.h"
#include "platform/printing/pm_objects.h"
#include "platform/printing/print_settings_values.h"

namespace {

// Copies text into the caller's buffer as the header describes.
PMStatus copyText(const std::string& text, char* buffer, size_t size, size_t* length) {
  // The length goes out before the size test, so a caller can pass a null buffer to learn the size
  // and call again with length + 1 bytes.
  if (length != nullptr) *length = text.size();
  // Size must exceed the text because the closing null is copied too: a name of 5 bytes needs a
  // size of 6, while 5 writes nothing to the buffer. The text is never cut short.
  if (buffer == nullptr || size <= text.size()) return kPMValueOutOfRange;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return kPMNoError;
}

}  // namespace

extern "C" {

PMStatus PMCreateSession(PMPrintSession* session) {
  if (session == nullptr) return kPMInvalidParameter;
  *session = new OpaquePMPrintSession();
  return kPMNoError;
}

PMStatus PMSessionSetCurrentPrinter(PMPrintSession session, const char* printerID) {
  // Only null is refused here; what setCurrentPrinter makes of the ID is passed on unchanged.
  if (session == nullptr || printerID == nullptr) return kPMInvalidParameter;
  return session->session->setCurrentPrinter(printerID);
}

// Unlike the copyText calls, this gives a pointer into the string that printerID() returns, so the
// caller must not free it and should copy what it wants to keep.
PMStatus PMSessionGetCurrentPrinterID(PMPrintSession session, const char** printerID) {
  if (session == nullptr || printerID == nullptr) return kPMInvalidParameter;
  const auto printer = session->session->currentPrinter();
  // A session without a printer and a printer without an ID get the same answer, and the caller's
  // pointer is left as it was.
  if (printer == nullptr || !printer->printerID()) return kPMInvalidPrintSession;
  *printerID = printer->printerID()->c_str();
  return kPMNoError;
}

PMStatus PMSessionCreateDefaultPageFormat(PMPrintSession session, PMPageFormat* pageFormat) {
  if (session == nullptr || pageFormat == nullptr) return kPMInvalidParameter;
  std::shared_ptr<platform::PageFormat> made;
  const PMStatus status = platform::PMSessionDefaultPageFormat(*session->session, &made);
  if (status != kPMNoError) return status;
  // The handle is allocated only once the page format exists, so the failure return above has
  // nothing to release and leaves the caller's variable alone.
  auto* object = new OpaquePMPageFormat();
  object->pageFormat = std::move(made);
  *pageFormat = object;
  return kPMNoError;
}

PMStatus PMPageFormatCopyPaperName(PMPageFormat pageFormat, char* buffer, size_t size,
                                   size_t* length) {
  if (pageFormat == nullptr) return kPMInvalidParameter;
  const auto& paper = pageFormat->pageFormat->paper;
  // A page format may hold no paper, so this test has to come before any use of the reference.
  if (!paper) return kPMInvalidPageFormat;
  return copyText(paper->name, buffer, size, length);
}

PMStatus PMPageFormatCopyPPDPaperName(PMPageFormat pageFormat, char* buffer, size_t size,
                                      size_t* length) {
  if (pageFormat == nullptr) return kPMInvalidParameter;
  const auto& paper = pageFormat->pageFormat->paper;
  if (!paper) return kPMInvalidPageFormat;
  // An empty PPD name means the paper is there but has no name in a PPD. The separate status lets
  // callers tell that from a page format without paper; length is not written in either case.
  if (paper->ppdPaperName.empty()) return kPMKeyNotFound;
  return copyText(paper->ppdPaperName, buffer, size, length);
}

PMStatus PMPageFormatGetPaperSize(PMPageFormat pageFormat, double* width, double* height) {
  // Both outputs are required, and they are written together after the paper check, so a failure
  // never leaves one of them changed.
  if (pageFormat == nullptr || width == nullptr || height == nullptr) return kPMInvalidParameter;
  const auto& paper = pageFormat->pageFormat->paper;
  if (!paper) return kPMInvalidPageFormat;
  *width = paper->width;
  *height = paper->height;
  return kPMNoError;
}

PMStatus PMCreatePrintSettings(PMPrintSettings* printSettings) {
  if (printSettings == nullptr) return kPMInvalidParameter;
  *printSettings = new OpaquePMPrintSettings();
  return kPMNoError;
}

PMStatus PMPrintSettingsSetValueText(PMPrintSettings printSettings, const char* key,
                                     const char* value) {
  if (printSettings == nullptr || key == nullptr) return kPMInvalidParameter;
  // A null text becomes a null Value, which removes the key; an empty text is not null and takes
  // the storing path.
  const platform::Value stored = value != nullptr ? platform::Value(value) : platform::Value();
  return platform::PMPrintSettingsSetValue(*printSettings->settings, key, stored);
}

PMStatus PMPrintSettingsCopyValueText(PMPrintSettings printSettings, const char* key,
                                      char* buffer, size_t size, size_t* length) {
  if (printSettings == nullptr || key == nullptr) return kPMInvalidParameter;
  platform::Value value;
  const PMStatus status = platform::PMPrintSettingsGetValue(*printSettings->settings, key, &value);
  if (status != kPMNoError) return status;
  // The key was found, but a dictionary such as the paper information has no plain text form. The
  // kinds let through, numbers and Booleans included, leave as their stringValue() text.
  if (!value.isString() && !value.isNumber() && !value.isBool()) return kPMInvalidParameter;
  return copyText(value.stringValue(), buffer, size, length);
}

PMStatus PMSetDuplex(PMPrintSettings printSettings, uint32_t mode) {
  if (printSettings == nullptr) return kPMInvalidParameter;
  // The mode goes on as a raw number because the range check is made there: 1 to 3 are modes, so 4
  // is refused.
  return platform::PMSetDuplex(*printSettings->settings, mode);
}

PMStatus PMGetDuplex(PMPrintSettings printSettings, uint32_t* mode) {
  if (printSettings == nullptr || mode == nullptr) return kPMInvalidParameter;
  platform::PMDuplexMode duplex = platform::kPMDuplexNone;
  const PMStatus status = platform::PMGetDuplex(*printSettings->settings, &duplex);
  // The caller's mode is written on success only. For an unset duplex mode the starting value of
  // the local is not handed out; the caller sees the status alone.
  if (status == kPMNoError) *mode = duplex;
  return status;
}

PMStatus PMSessionSubmitDocument(PMPrintSession session, PMPrintSettings printSettings,
                                 PMPageFormat pageFormat, const char* documentPath,
                                 const char* documentFormat, int32_t* jobID) {
  // The page format is the one argument that may be null; it reaches the submission as a null
  // format.
  if (session == nullptr || printSettings == nullptr || documentPath == nullptr ||
      documentFormat == nullptr || jobID == nullptr) {
    return kPMInvalidParameter;
  }
  // The job goes to whatever printer is current at this moment, so one must have been set on the
  // session first.
  const auto printer = session->session->currentPrinter();
  if (printer == nullptr || !printer->printerID()) return kPMInvalidPrintSession;
  const platform::PageFormat* format =
      pageFormat != nullptr ? pageFormat->pageFormat.get() : nullptr;
  auto job = platform::PMPrinterSubmitJob(*printer->printerID(), *printSettings->settings, format,
                                          documentPath, documentFormat);
  // The reason held in the failed result is dropped: every submission failure becomes this one
  // status, with jobID left unwritten.
  if (!job.ok()) return kPMGeneralError;
  *jobID = *job;
  return kPMNoError;
}

}  // extern "C"
