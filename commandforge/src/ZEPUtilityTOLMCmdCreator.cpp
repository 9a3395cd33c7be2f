/*
 * Answers commands with XML documents whose operation, service and elements are fixed in code; the
 * only per-model question, asked of the printer information, is whether job configuration is
 * allowed. Requests are read through RequestValues, the elements are collected in TolmParams, and
 * tolmDocument wraps them. Commands about an existing job or resource give nullptr without a job
 * ID, which also covers a null request. Optional values are either left out, written empty or
 * given a default, and the choice differs from command to command.
 */
#include "ZEPUtilityTOLMCmdCreator.h"

#include <commandforge/ZEPUtilityCommandKeys.h>

#include "RequestValues.h"
#include "TolmDocument.h"

namespace commandforge {

namespace {

// Both the default service and the value that commandStartJob compares with to decide on the extra
// elements.
constexpr std::string_view kMaintenance = "maintenance";

// Request value -> element text; nothing for a value outside the map.
std::optional<std::string_view> mismatchModeText(std::string_view value) {
  if (value == ZEPUtilityCommandAuto) return "auto";
  if (value == ZEPUtilityCommandOff) return "none";
  return std::nullopt;
}

// The same request value for off becomes "OFF" here but "none" in mismatchModeText, so the two
// maps cannot be merged.
std::optional<std::string_view> paperSizeDetectionText(std::string_view value) {
  if (value == ZEPUtilityCommandAuto) return "auto";
  if (value == ZEPUtilityCommandOff) return "OFF";
  return std::nullopt;
}

// Unlike the two maps above, a missing or unknown group gives an empty text, so the caller writes
// an empty element and does not leave it out.
std::string_view inkGroupText(const std::optional<std::string>& group) {
  if (!group) return "";
  if (*group == ZEPUtilityCleaning_All) return "all";
  if (*group == ZEPUtilityCleaning_Group1) return "group1";
  if (*group == ZEPUtilityCleaning_Group2) return "group2";
  if (*group == ZEPUtilityCleaning_Group3) return "group3";
  return "";
}

}  // namespace

// The two power documents are free functions because the framed-text creator sends them as well.
// They take no request and carry no job ID.
platform::Value powerOnDocument() {
  return tolmDocument("PowerOn", "device", TolmParams().plain("tolm:poweronmode", "ModeA"));
}

// With no parameters added, the parameter set is still written, just empty.
platform::Value powerOffDocument() { return tolmDocument("PowerOff", "device", TolmParams()); }

std::shared_ptr<ZEPUtilityTOLMCmdCreator> ZEPUtilityTOLMCmdCreator::initWithModelID(
    std::int16_t modelID, const CommandResources& resources) {
  return std::shared_ptr<ZEPUtilityTOLMCmdCreator>(
      new ZEPUtilityTOLMCmdCreator(resources.load("ZEPTOLMCommandInfo.ucmd"),
                                   ZEPUtilityTOLMPrinterInfo::initWithModelID(modelID, resources)));
}

// The job ID defaults to 00000001 here, whereas the other job commands of this creator require
// one, so a caller relying on the default must pass that ID to them explicitly.
ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandStartJob(Request request) {
  const RequestValues d(request);
  if (!d.present()) return nullptr;
  const std::string service = d.getOr(ZEPUtilityJobServiceType, kMaintenance);
  TolmParams params;
  params.plain("tolm:jobID", d.getOr(ZEPUtilityJobID, "00000001"))
      .plain("tolm:bidi", d.getOr(ZEPUtilityBidi, "0"));
  // Only a maintenance job carries the user, computer and description. A request naming the
  // service "print" gets just the job ID and bidi.
  if (service == kMaintenance) {
    params.cdata("tolm:username", d.getOr(ZEPUtilityUserName, ""))
        .cdata("tolm:computername", d.getOr(ZEPUtilityComputerName, ""))
        .cdata("tolm:job_description", d.getOr(ZEPUtilityJobDescription, ""));
  }
  return tolmDocument("StartJob", service, params);
}

// Common to ending and cancelling a job. A null request needs no test of its own, because get()
// finds no job ID in it.
ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::jobDocument(Request request,
                                                                    std::string_view operation) {
  const RequestValues d(request);
  const auto jobID = d.get(ZEPUtilityJobID);
  if (!jobID) return nullptr;
  return tolmDocument(operation, d.getOr(ZEPUtilityJobServiceType, kMaintenance),
                      TolmParams().plain("tolm:jobID", *jobID));
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandEndJob(Request request) {
  return jobDocument(request, "EndJob");
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandCancelJob(Request request) {
  return jobDocument(request, "CancelJob");
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandSetJobConfiguration(
    Request request) {
  const RequestValues d(request);
  // The model must be in the SetJobConfig list; for other models nothing is sent, however complete
  // the request is.
  if (!printerInfo() || !printerInfo()->isSetJobConfiguration() || !d.present()) return nullptr;
  const auto jobID = d.get(ZEPUtilityJobID);
  if (!jobID) return nullptr;
  TolmParams params;
  params.plain("tolm:jobID", *jobID);
  // A value outside the map drops only its own element. The document is still sent, with no more
  // than the job ID if nothing else applies.
  if (const auto mode = d.get(ZEPUtilityMismatchMode)) {
    if (const auto text = mismatchModeText(*mode)) params.plain("tolm:mismatch_mode", *text);
  }
  if (const auto detection = d.get(ZEPUtilityPaperSizeDetection)) {
    if (const auto text = paperSizeDetectionText(*detection))
      params.plain("tolm:paper_size_detection", *text);
  }
  if (const auto dateTime = d.get(ZEPUtilityDateTime)) params.plain("tolm:datetime", *dateTime);
  return tolmDocument("SetJobConfiguration", d.getOr(ZEPUtilityJobServiceType, kMaintenance),
                      params);
}

// Writes a part for each setting the request contains and leaves out the rest. With a job ID but
// no settings, the document holds the job ID alone.
ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandSetConfiguration(Request request) {
  const RequestValues d(request);
  const auto jobID = d.get(ZEPUtilityJobID);
  if (!jobID) return nullptr;
  TolmParams params;
  params.plain("tolm:jobID", *jobID);
  if (const auto powerOff = d.get(ZEPUtilitySetAutoPowerOff)) {
    params.open("tolm:autopoweroff");
    // The value is both switch and time: "0" gives mode OFF without a time, while "30" gives mode
    // ON with time 30. The test compares text, not numbers.
    if (*powerOff == "0") {
      params.plain("tolm:mode", "OFF");
    } else {
      params.plain("tolm:mode", "ON").plain("tolm:time", *powerOff);
    }
    params.close("tolm:autopoweroff");
  }
  if (const auto powerOn = d.get(ZEPUtilitySetAutoPowerOn)) {
    // A single element without mode or time inside, so a value other than "0" only means ON and is
    // not passed on itself.
    params.plain("tolm:autopoweron", *powerOn == "0" ? "OFF" : "ON");
  }
  if (const auto silent = d.get(ZEPUtilitySetSilentSetting)) {
    params.open("tolm:silentmode");
    // Only the timed setting carries times, and each has its own default: a request with just the
    // start 2200 gives 2200 to 0700.
    if (*silent == ZEPUtilitySettingTime) {
      params.plain("tolm:mode", "time")
          .plain("tolm:starttime", d.getOr(ZEPUtilitySilentStartTime, "2100"))
          .plain("tolm:endtime", d.getOr(ZEPUtilitySilentEndTime, "0700"));
    } else {
      // Anything but the on setting counts as OFF here, including values that are not known.
      params.plain("tolm:mode", *silent == ZEPUtilitySettingOn ? "ON" : "OFF");
    }
    params.close("tolm:silentmode");
  }
  if (const auto dateTime = d.get(ZEPUtilityDateTime)) params.plain("tolm:datetime", *dateTime);
  // Settings always go to the device, whatever service the request names.
  return tolmDocument("SetConfiguration", "device", params);
}

// This and the next two commands write every setting found in the request, not just the one they
// are named after, so a request with several settings gives the same document through each of
// them.
ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandSetSilentMode(Request request) {
  return commandSetConfiguration(request);
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandSetAutoPowerOff(Request request) {
  return commandSetConfiguration(request);
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandSetAutoPowerOn(Request request) {
  return commandSetConfiguration(request);
}

// The service is always maintenance, whatever the request names. The cleaning commands below
// differ only in the type text they pass.
ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::zepUtilityTOLMCmdCleaning(
    Request request, std::string_view type) {
  const RequestValues d(request);
  const auto jobID = d.get(ZEPUtilityJobID);
  if (!jobID) return nullptr;
  return tolmDocument(
      "Cleaning", kMaintenance,
      TolmParams()
          .plain("tolm:jobID", *jobID)
          .plain("tolm:type", type)
          .plain("tolm:inkgroup", inkGroupText(d.get(ZEPUtilityCleaningGroupType))));
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandCleaning(Request request) {
  return zepUtilityTOLMCmdCleaning(request, "regular");
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandDeepCleaning(Request request) {
  return zepUtilityTOLMCmdCleaning(request, "deep");
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandSystemCleaning(Request request) {
  return zepUtilityTOLMCmdCleaning(request, "choke");
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::zepUtilityTOLMCmdTestPrint(
    Request request, std::string_view type) {
  const RequestValues d(request);
  const auto jobID = d.get(ZEPUtilityJobID);
  if (!jobID) return nullptr;
  TolmParams params;
  params.plain("tolm:jobID", *jobID).plain("tolm:type", type);
  const auto paper = d.get(ZEPUtilityPaperType);
  const auto customPaper = d.get(ZEPUtilityCustomPaperType);
  const auto feeder = d.get(ZEPUtilityFeederType);
  // The three paper elements go in together or not at all; a request with a paper type and feeder
  // but no custom paper type gets none of them.
  if (paper && customPaper && feeder) {
    params.plain("tolm:papertype", *paper)
        .plain("tolm:custom_papertype", *customPaper)
        .plain("tolm:inputbin", *feeder);
  }
  return tolmDocument("TestPrint", kMaintenance, params);
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandNozzleCheck(Request request) {
  return zepUtilityTOLMCmdTestPrint(request, "nozzle_check");
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandLFAdjust(Request request) {
  return zepUtilityTOLMCmdTestPrint(request, "lf_adjust");
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandPowerOn(Request) {
  return powerOnDocument();
}

ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandPowerOff(Request) {
  return powerOffDocument();
}

// Needs neither a job ID nor a request: with a null request the format element is written empty.
ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandGetCapability(Request request) {
  const RequestValues d(request);
  return tolmDocument("GetCapability", "media",
                      TolmParams().plain("tolm:format", d.getOr(ZEPUtilityAppDataFormat, "")));
}

// Takes no job ID, and bidi defaults to 1, where commandStartJob uses 0.
ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandStartResource(Request request) {
  const RequestValues d(request);
  if (!d.present()) return nullptr;
  return tolmDocument("StartResource", "media",
                      TolmParams()
                          .plain("tolm:bidi", d.getOr(ZEPUtilityBidi, "1"))
                          .cdata("tolm:job_description", d.getOr(ZEPUtilityJobDescription, "")));
}

// Does not use jobDocument, since that would take the service from the request and default to
// maintenance.
ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandEndResource(Request request) {
  const RequestValues d(request);
  const auto jobID = d.get(ZEPUtilityJobID);
  if (!jobID) return nullptr;
  return tolmDocument("EndResource", "media", TolmParams().plain("tolm:jobID", *jobID));
}

// The job ID and format are required. Missing paper types and description are written as empty
// elements.
ZEPUtilityPrtCommand::Command ZEPUtilityTOLMCmdCreator::commandReceiveData(Request request) {
  const RequestValues d(request);
  const auto jobID = d.get(ZEPUtilityJobID);
  const auto format = d.get(ZEPUtilityAppDataFormat);
  if (!jobID || !format) return nullptr;
  TolmParams params;
  params.plain("tolm:jobID", *jobID)
      .cdata("tolm:job_description", d.getOr(ZEPUtilityJobDescription, ""))
      .plain("tolm:format", *format)
      .plain("tolm:papertype", d.getOr(ZEPUtilityPaperType, ""))
      .plain("tolm:custom_papertype", d.getOr(ZEPUtilityCustomPaperType, ""));
  // The profile name has no empty form: without it the element is left out.
  if (const auto icc = d.get(ZEPUtilityIccName)) params.cdata("tolm:icc_name", *icc);
  return tolmDocument("ReceiveData", "media", params);
}

}  // namespace commandforge
