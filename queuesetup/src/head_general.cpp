// The PPD head, the general section, the driver keywords, the data blocks,
// the device URI and the device keywords.
#include <cctype>
#include <cstring>

#include "platform/core/paths.h"
#include "printercore/ppdx.h"
#include "printercore/printercore.h"
#include "printercore/settings.h"
#include "printercore/utils.h"
#include "statuskit/Statuskit.h"
#include "writers.h"

namespace queuesetup {

namespace {

// Limit for one encoded block as text, checked in printBlock: 25599 bytes still pass, 25600 make
// the writer fail.
constexpr std::size_t kMaxDataBlockBytes = 25599;
constexpr const char* kIconFolder = "/Library/Printers/Kelvo/QKPrinter/Resources/ZEPIcons/";
constexpr const char* kUtilityFolder = "/Library/Printers/Kelvo/QKPrinter/Utilities/";

// Takes a null PPD and then finds nothing, so callers can pass context->oldPPD unchecked. The
// result may be null, and so may the value of an attribute that was found; callers test both.
ppd_attr_t* oldAttr(ppd_file_t* ppd, const char* name, const char* selector = nullptr) {
  return ppd != nullptr ? platform::ppd::findAttr(ppd, name, selector) : nullptr;
}

// Empty text passes here, unlike in onlyDigits, so an old PPD with an empty FileVersion keeps it
// empty.
bool onlyDigitsAndDots(std::string_view text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
  return true;
}

// Rejects empty text, so a copied numeric keyword never ends up without its number. A sign is
// rejected too; a caller that accepts negative numbers steps over the "-" first.
bool onlyDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A value copied from another PPD into an unquoted line: one line, and
// digits only where the keyword is a number.
bool isSafeNumberValue(const char* value) { return value != nullptr && onlyDigits(value); }

// A control character could start a new PPD line and a quotation mark would end the value early,
// so either one rejects the whole text. Bytes from 0x80 up pass. Text that is too long is
// rejected, not cut; callers that want it shortened cut it before calling.
bool isSafeTextValue(const char* value, std::size_t maxBytes) {
  if (value == nullptr || std::strlen(value) > maxBytes) return false;
  for (const char* c = value; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte < 0x20 || byte == 0x7F || byte == '"') return false;
  }
  return true;
}

// The model name with its spaces and hyphens removed.
std::string iconName(std::string_view modelName) {
  std::string name;
  for (char c : modelName)
    if (c != ' ' && c != '-') name.push_back(c);
  return name;
}

}  // namespace

// The comparison counts as "at least" for the results 0 and 1. Any other result is treated as an
// older system, which sends callers down the branch for old systems.
bool isSystemAtLeast(int major, int minor, int patch) {
  const int compared = ZEPUtilsCompareVersionWithGestaltVersion(major, minor, patch);
  return compared == 0 || compared == 1;
}

int AutoSetupWritePPDHeader(AutoSetupContext* context) {
  PPDOutput& out = context->output;
  out.append("*PPD-Adobe: \"4.3\"\n");
  if (context->queuePPD) {
    // This ID is carried over whenever a queue PPD is open, whether or not usesQueuePPD() holds.
    // It is copied as text, so leading zeros survive.
    ppd_attr_t* attr = oldAttr(context->queuePPD.get(), "KLVQMediaUpdateID");
    if (attr != nullptr && isSafeNumberValue(attr->value))
      out.print("*%s: %s\n", "KLVQMediaUpdateID", attr->value);
  }
  out.append("*%\n");
  out.print("*%%  CUPS PPD file for Kelvo InkJet Printers.\n");
  out.append("*%\n\n");
  return kAutoSetupNoErr;
}

namespace {

// Without an old PPD the version is 10.0.0.0. An old PPD that lacks the keyword gives an empty
// version, while one whose value has other characters than digits and dots, such as "10.2 beta",
// falls back to 10.0.0.0.
void writeFileVersion(AutoSetupContext* context) {
  std::string version = "10.0.0.0";
  if (context->oldPPD != nullptr) {
    ppd_attr_t* attr = oldAttr(context->oldPPD, "FileVersion");
    if (attr == nullptr) {
      version.clear();
    } else if (attr->value != nullptr) {
      // The cut comes before the check, so only the part that would be written has to be digits
      // and dots.
      const std::string value(firstCharacters(attr->value, 19));
      if (onlyDigitsAndDots(value)) version = value;
    }
  }
  context->output.print("*FileVersion: \"%s\"\n", version.c_str());
}

// In generated mode the codes come from the built-in language table, otherwise from the old PPD.
// They are joined by single spaces with none at the end, and the keyword is written even when no
// code was found.
void writeLanguages(AutoSetupContext* context) {
  std::string codes;
  if (context->generatedMode()) {
    for (const AutoSetupLanguage& language : kAutoSetupLanguages) {
      if (!codes.empty()) codes.push_back(' ');
      codes.append(language.code);
    }
  } else {
    for (const AutoSetupLanguage& language : AutoSetupReadPPDLanguages(context->oldPPD, 256)) {
      if (!codes.empty()) codes.push_back(' ');
      codes.append(language.code);
    }
  }
  context->output.print("*cupsLanguages: \"%s\"\n\n", codes.c_str());
}

void writeCommands(AutoSetupContext* context, int modelID) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  // Older systems get no cupsCommands line unless the generator mode is kGeneratorModePPDCI6.
  if (!(isSystemAtLeast(10, 6, 0) || context->generatorMode == kGeneratorModePPDCI6)) return;
  // The conditional binds last: with a nonzero snmpType, the self test is dropped for a device URI
  // that lacks kURIUtilityAllowed, and stays when there is no URI at all. With snmpType 0 only
  // statusType decides.
  const bool noSelfTest = info.snmpType != 0 ? context->deviceURI != nullptr &&
                                                   (context->uriFlags & kURIUtilityAllowed) == 0
                                             : info.statusType == 2;
  const char* line = nullptr;
  // These four models never announce ReportLevels, whatever the URI flags say, so they must be
  // tested before the general cases. With the self test ruled out as well, line stays null and the
  // keyword is left out.
  if (modelID == 464 || modelID == 465 || modelID == 466 || modelID == 486) {
    if (!noSelfTest) line = "PrintSelfTestPage";
  } else if (context->deviceURI != nullptr && (context->uriFlags & kURIReportLevels) != 0) {
    line = noSelfTest ? "ReportLevels" : "PrintSelfTestPage ReportLevels";
  } else if (context->deviceURI != nullptr) {
    if (!noSelfTest) line = "PrintSelfTestPage";
  } else {
    // Without a URI there are no flags to ask, so ReportLevels is announced; with a URI it needs
    // kURIReportLevels.
    line = noSelfTest ? "ReportLevels" : "PrintSelfTestPage ReportLevels";
  }
  if (line != nullptr) context->output.print("*cupsCommands: \"%s\"\n", line);
}

void writeIcon(AutoSetupContext* context) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  // An old PPD settles the matter alone: whatever it holds, the function returns before the device
  // information is looked at.
  if (context->oldPPD != nullptr) {
    ppd_attr_t* attr = oldAttr(context->oldPPD, "APPrinterIconPath");
    // An old PPD without an icon path gives no icon line: no path is known.
    if (attr != nullptr && attr->value != nullptr) {
      const std::string value(firstCharacters(attr->value, 127));
      if (isSafeTextValue(value.c_str(), 127))
        context->output.print("*APPrinterIconPath: \"%s\"\n", value.c_str());
    }
    return;
  }
  // The file name is built from the table name without spaces and hyphens: "AB 12-3" gives
  // ZEPAB123.icns. Other characters stay as they are.
  if (info.icon != 0) {
    context->output.print("*APPrinterIconPath: \"%sZEP%s.icns\"\n", kIconFolder,
                          iconName(context->modelTableName).c_str());
  } else {
    context->output.print("*APPrinterIconPath: \"%sKelvoVQPrinter.icns\"\n", kIconFolder);
  }
}

void writeUtility(AutoSetupContext* context) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  // Without a URI nothing forbids naming a utility; with one, its flags must allow it.
  const bool mayName =
      context->deviceURI == nullptr || (context->uriFlags & kURIUtilityAllowed) != 0;
  const char* utility = nullptr;
  // The order matters. A device that matches this first test gets no utility when mayName is
  // false, because the branches on info.utility are then not tried. Among those, value 3 is the
  // one that ignores mayName.
  if (info.snmpType != 0 || info.statusType == 2) {
    if (mayName) utility = "Caretaker.app";
  } else if (info.utility == 3) {
    utility = "Caretaker1.app";
  } else if (info.utility == 1 && mayName) {
    utility = "Tendwell2.app";
  } else if (info.utility == 2 && mayName) {
    utility = "Caretaker1.app";
  }
  if (utility != nullptr)
    context->output.print("*APPrinterUtilityPath: \"%s%s\"\n", kUtilityFolder, utility);
}

bool paperSourceSizeErrorSupported(AutoSetupContext* context) {
  // The status interpreter answers the question; the status handler it
  // would be asked through holds no state the answer depends on.
  statuskit::Statuskit* interpreter = AutoSetupStatusInterpreter(context);
  // Without an interpreter the answer is no, and the keyword is written as 0.
  return interpreter != nullptr && interpreter->printerSupportsSpecificError(0);
}

void writeDriverKeywords(AutoSetupContext* context, int modelID, bool versionRead, int major,
                         int minor, int patch) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  PPDOutput& out = context->output;
  out.print("*%s: %d\n", "KLVQExtDDISwitch", info.extddiSupport);
  if (versionRead) {
    const std::string version = formatText("%d.%d.%d", major, minor, patch);
    out.print("*%s: \"%s\"\n", "KLVQOSVer", version.c_str());
  }
  out.print("*%s: %d\n", "KLVQProductType", info.productType);
  out.print("*%s: %d\n", "KLVQPaperSourceSizeErrSupported",
            paperSourceSizeErrorSupported(context) ? 1 : 0);
  // The lower of the two versions wins, so an old PPD can hold the value down but not raise it.
  // With 3 in the device information, an old 2 gives 2, while an old 5 or 0 gives 3. An alm of 0
  // writes no line.
  if (info.alm != 0) {
    int alm = info.alm;
    if (ppd_attr_t* attr = oldAttr(context->oldPPD, "KLVQALMVer");
        attr != nullptr && isSafeNumberValue(attr->value)) {
      const long old = std::strtol(attr->value, nullptr, 10);
      if (old != 0 && old < alm) alm = static_cast<int>(old);
    }
    out.print("*%s: %d\n\n", "KLVQALMVer", alm);
  }
  // A negative value means there is no setting to pass on. Generated PPDs and systems from 10.7
  // carry it in the PPD; older systems keep it in stored settings under the model and device URI,
  // and there it is written only if the lookup returns false, so an existing setting is not
  // overwritten.
  if (info.notForcePMDetection >= 0) {
    if (context->generatedMode() || isSystemAtLeast(10, 7, 0)) {
      out.print("*%s: %d\n", "KLVQUTILForcePMDetection", info.notForcePMDetection);
    } else if (context->deviceURI != nullptr) {
      std::int64_t stored = 0;
      if (!VQUtilsGetForcePMDetectionSettingsWithDeviceURI(context->modelID, context->deviceURI,
                                                           &stored))
        VQUtilsStoreForcePMDetectionSettingsWithDeviceURI(context->modelID, context->deviceURI,
                                                          info.notForcePMDetection);
    }
  }
  out.print("*%s: %d\n", "KLVQImageProcessingType", info.imageProcessingType);
  out.print("*%s: %d\n", "KLVQParamModuleType", info.paramModuleType);
  out.print("*%s: %d\n", "KLVQSNMPType", info.snmpType);
  // A query result decides alone: if it reports no support, the line is left out even if the queue
  // PPD has one. The old value is consulted only when there was no query.
  if (context->queryResult != nullptr) {
    if (context->queryResult->managementProtocolSupported)
      out.print("*%s: %ld\n", "KLVQNMMPType", 1L);
  } else if (context->queuePPD) {
    ppd_attr_t* attr = oldAttr(context->queuePPD.get(), "KLVQNMMPType");
    if (attr != nullptr && isSafeNumberValue(attr->value))
      out.print("*%s: %s\n", "KLVQNMMPType", attr->value);
  }
  if (info.statusType == 2) out.print("*%s: %ld\n", "KLVQStatusType", 1L);
  // Utility 1 is written as 1, while 2 and 3 are both written as 2; other values write no line.
  if (info.utility >= 1 && info.utility <= 3)
    out.print("*%s: %d\n", "KLVQUtilPrefType", info.utility == 1 ? 1 : 2);
  out.print("*%s: %d\n", "KLVQDBProfileSpec", static_cast<int>(context->hasDatabaseGroup));
  out.print("*%s: \"%s\"\n", "KLVQNameTblPath",
            context->nameTablePath ? context->nameTablePath->c_str() : "");
  // Both keywords are written in either case. Without a usable database group the table ID falls
  // back to the model ID and the name is empty.
  if (context->hasDatabaseGroup == 1 && context->databaseGroupInfo != nullptr) {
    out.print("*%s: %d\n", "KLVQTableID", context->databaseGroupInfo->tableID);
    out.print("*%s: \"%s\"\n\n", "KLVQConvName", context->databaseGroupInfo->convName.c_str());
  } else {
    out.print("*%s: %d\n", "KLVQTableID", modelID);
    out.print("*%s: \"%s\"\n\n", "KLVQConvName", "");
  }
}

}  // namespace

int AutoSetupWriteGeneralSection(AutoSetupContext* context, int modelID) {
  const AutoSetupDeviceInfo& info = *context->deviceInfo;
  PPDOutput& out = context->output;
  writeFileVersion(context);
  out.append("*FormatVersion: \"4.3\"\n*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n");
  writeLanguages(context);
  out.append(
      "*ColorDevice: True\n*DefaultColorSpace: RGB\n*Throughput: \"1\"\n"
      "*LandscapeOrientation: Minus90\n*PSVersion: \"(3010.000) 705\"\n");
  out.append(hasRollSupply(context) ? "*DefaultOutputOrder: Normal\n"
                                    : "*DefaultOutputOrder: Reverse\n");
  out.append(
      "*cupsManualCopies: True\n*cupsBackSide: Rotated\n*cupsEvenDuplex: true\n"
      "*cupsVersion: 1.3\n\n");
  // Underscores become spaces in ModelName and NickName only; ShortNickName and Product keep them.
  // For "AB_12" the nickname is "Kelvo AB 12" and the short nickname "AB_12".
  const std::string name(firstCharacters(context->modelName, 127));
  std::string spaced = name;
  for (char& c : spaced)
    if (c == '_') c = ' ';
  out.append("*Manufacturer: \"Kelvo\"\n");
  out.print("*ModelName: \"Kelvo %s\"\n", spaced.c_str());
  out.print("*NickName: \"Kelvo %s\"\n", spaced.c_str());
  out.print("*ShortNickName: \"%s\"\n", name.c_str());
  out.print("*PCFileName: \"KLVQ%d.ppd\"\n", modelID);
  out.print("*Product: \"(Kelvo %s)\"\n", name.c_str());
  out.print("*cupsModelNumber: %d\n", modelID);
  out.append("*APDuplexRequiresFlippedMargin: true\n\n");
  // On Linux cupsd looks the filters up by name in its filter folder.
  out.append("*cupsFilter: \"application/vnd.cups-raster 0 Dotpress2S\"\n");
  out.append("*cupsFilter: \"application/vnd.cups-command 0 Orderpress2\"\n");
  writeCommands(context, modelID);
  out.append("*cupsSNMPSupplies: False\n");
  if (info.snmpType != 0) out.append("*cupsIPPSupplies: False\n");
  out.append("*APDialogExtension: \"/Library/Printers/Kelvo/QKPrinter/PDEs/Dialogpane.bundle\"\n");
  writeIcon(context);
  writeUtility(context);
  out.append(
      "*APAutoSetupTool: "
      "\"/Library/Printers/Kelvo/QKPrinter/Utilities/Queuesetup.app/Contents/MacOS/Queuesetup\"\n");
  int major = 0, minor = 0, patch = 0;
  // A failed version read does not stop the section: KLVQOSVer is left out, the rest is still
  // written, and the status goes back to the caller at the end. The output can therefore be
  // complete although the return value is not 0.
  const int versionStatus = ZEPUtilsGetGestaltVersion(&major, &minor, &patch);
  writeDriverKeywords(context, modelID, versionStatus == 0, major, minor, patch);
  if (info.ica == 1 &&
      (isSystemAtLeast(10, 6, 0) || context->generatorMode == kGeneratorModePPDCI6))
    out.append("*APICADriver: True\n");
  // Both conditions are needed: a model with roll supply and an ID below 538 gets neither keyword.
  if (modelID >= 538 && hasRollSupply(context)) {
    out.print("*%s: %d\n", "KLVQRevisionDataA", 6);
    out.print("*%s: %.1f\n\n", "KLVQRevisionDataB", 8.5);
  }
  return versionStatus;
}

// The date comes from the printer's own media header if there is one, otherwise from a queue PPD
// in use. With neither, no line is written and that is still a success. A failed date read returns
// before anything is written.
int AutoSetupWriteMediaDatabaseTime(AutoSetupContext* context) {
  if (context->printerMediaHeader != nullptr) {
    long long date = 0;
    if (int status = context->printerMediaHeader->GetModifiedDate(&date); status != 0)
      return status;
    context->output.print("*%s: %lld\n", "KLVQPrinterPOPDBTime", date);
  } else if (context->usesQueuePPD() && context->queuePPD) {
    ppd_attr_t* attr = oldAttr(context->queuePPD.get(), "KLVQPrinterPOPDBTime");
    if (attr != nullptr && isSafeNumberValue(attr->value))
      context->output.print("*%s: %s\n", "KLVQPrinterPOPDBTime", attr->value);
  }
  return kAutoSetupNoErr;
}

namespace {

// Copies the data-block pieces base00, base01 ... of the queue PPD.
void copyBlock(AutoSetupContext* context, const std::string& base) {
  // The index is written with two digits, so a block has at most 100 pieces: KLVQPOP00 to
  // KLVQPOP99.
  for (int index = 0; index < 100; ++index) {
    const std::string key = formatText("%s%02d", base.c_str(), index);
    ppd_attr_t* attr = oldAttr(context->queuePPD.get(), key.c_str());
    // Pieces have to be numbered without a gap, since the first missing one ends the copy. A piece
    // that is longer than 250 bytes or has unsafe characters ends it too; the pieces before it are
    // already written.
    if (attr == nullptr || !isSafeTextValue(attr->value, 250)) break;
    context->output.print("*%s: \"%s\"\n", key.c_str(), attr->value);
  }
  context->output.append("\n");
}

// An encoded block is printed only when it fits; one that does not is a
// failure (the PPD would lack the medium's data).
int printBlock(AutoSetupContext* context, int encodeStatus, const std::string& text) {
  // The encoder's status is passed on before the text is looked at, so whatever a failed encoding
  // left in it is not written.
  if (encodeStatus != 0) return encodeStatus;
  if (text.size() > kMaxDataBlockBytes) return kAutoSetupFailed;
  context->output.append(text);
  context->output.append("\n");
  return kAutoSetupNoErr;
}

}  // namespace

// Writes the header block first and then one block for each medium. With a queue PPD in use, both
// are copied from it as text; otherwise they are encoded afresh, and the first failure ends the
// function with the earlier blocks already in the output.
int AutoSetupWriteMediaDatabaseKeywords(AutoSetupContext* context) {
  int status = kAutoSetupNoErr;
  if (context->usesQueuePPD() && context->queuePPD) {
    copyBlock(context, "KLVQPOP");
  } else {
    std::string text;
    // Starts as a failure, so having neither printer data nor a name table folder ends the
    // function through printBlock.
    int encoded = kAutoSetupFailed;
    if (context->mediaDataSource == 1 && context->printerMediaData != nullptr) {
      encoded = ZEPUtilsCreateBase64DataFromData(context->printerMediaData->data(),
                                                 context->printerMediaData->size(), false, nullptr,
                                                 &text);
    } else if (context->nameTableFolder) {
      const std::string path = *context->nameTableFolder + "/pop-header.pop";
      encoded = ZEPUtilsCreateBase64DataFromFile(path.c_str(), false, nullptr, &text);
    }
    status = printBlock(context, encoded, text);
    if (status != kAutoSetupNoErr) return status;
  }
  // The file list starts with one or two header entries before the first medium, depending on the
  // source, while mediaNames always has one entry in front. For i = 3 the file index is 4 with
  // source 1 and 5 otherwise, and the name index is 4 in both cases.
  const std::size_t headerEntries = context->mediaDataSource == 1 ? 1 : 2;
  for (int i = 0; i < context->mediaCount; ++i) {
    if (context->usesQueuePPD() && context->queuePPD) {
      // The ID is padded to ten digits and the piece number follows directly: medium 42 starts
      // with KLVQMDX000000004200.
      copyBlock(context,
                formatText("KLVQMDX%010u", context->mediaIDs[static_cast<std::size_t>(i)]));
      continue;
    }
    const std::size_t fileIndex = headerEntries + static_cast<std::size_t>(i);
    // Only the file list is checked against its size here. The arrays mediaIDs and mediaNames must
    // already hold mediaCount and mediaCount + 1 entries.
    if (!context->nameTableFolder || fileIndex >= context->mediaFiles.size())
      return kAutoSetupFailed;
    const std::string path = *context->nameTableFolder + "/" + context->mediaFiles[fileIndex];
    std::string text;
    const int encoded = ZEPUtilsCreateBase64DataFromFileWithModelID(
        path.c_str(), true, context->mediaNames[static_cast<std::size_t>(i) + 1].c_str(), &text,
        context->modelID);
    status = printBlock(context, encoded, text);
    if (status != kAutoSetupNoErr) return status;
  }
  return status;
}

// Writes two lookup tables from parallel arrays: ID to name, then number to ID. A medium with ID
// 7, number 3 and name "Plain" gives KLVQMediaTypeTOLM 7: "Plain" and KLVQMediaTypeTOLM2 3: "7".
int AutoSetupWriteMediaTypeIDLists(AutoSetupContext* context) {
  for (int i = 0; i < context->mediaCount; ++i)
    context->output.print("*%s %u: \"%s\"\n", "KLVQMediaTypeTOLM",
                          context->mediaIDs[static_cast<std::size_t>(i)],
                          context->mediaNames[static_cast<std::size_t>(i) + 1].c_str());
  for (int j = 0; j < context->mediaCount; ++j)
    context->output.print("*%s %d: \"%u\"\n", "KLVQMediaTypeTOLM2",
                          context->mediaNumbers[static_cast<std::size_t>(j)],
                          context->mediaIDs[static_cast<std::size_t>(j)]);
  context->output.append("\n");
  return kAutoSetupNoErr;
}

int AutoSetupWriteDeviceURI(AutoSetupContext* context) {
  // The keyword is written with an empty value when there is no URI, so a successful call always
  // leaves the line in the PPD.
  if (context->deviceURI == nullptr) {
    context->output.append("*KLVQDeviceURI: \"\"\n");
    return kAutoSetupNoErr;
  }
  // The entry refused URIs that could change the PPD's lines; checked again
  // here because this line is where such a URI would do harm.
  if (!AutoSetupDeviceURIIsSafe(context->deviceURI)) return kAutoSetupFailed;
  // cupsd serves a queue's PPD to anyone: the URI goes in without a password.
  context->output.print("*KLVQDeviceURI: \"%s\"\n",
                        AutoSetupURIWithoutPassword(context->deviceURI).c_str());
  return kAutoSetupNoErr;
}

std::string AutoSetupURIWithoutPassword(std::string_view uri) {
  const std::size_t scheme = uri.find("://");
  if (scheme == std::string_view::npos) return std::string(uri);
  const std::size_t authority = scheme + 3;
  // The search for "@" stops at the end of the authority, so one in the path, query or fragment is
  // not taken for the end of user information.
  std::size_t end = uri.find_first_of("/?#", authority);
  if (end == std::string_view::npos) end = uri.size();
  // The user information ends at the authority's last "@"; its first ":"
  // starts the password.
  const std::size_t at = uri.substr(authority, end - authority).rfind('@');
  if (at == std::string_view::npos) return std::string(uri);
  const std::string_view userInfo = uri.substr(authority, at);
  const std::size_t colon = userInfo.find(':');
  if (colon == std::string_view::npos) return std::string(uri);
  std::string stripped(uri.substr(0, authority));
  // A user information that is a password alone goes as a whole.
  if (colon > 0) {
    stripped.append(userInfo.substr(0, colon));
    stripped.push_back('@');
  }
  // The position of "@" counts from the start of the authority, so that offset is added back
  // before copying the host and the rest.
  stripped.append(uri.substr(authority + at + 1));
  return stripped;
}

// Codes are compared as packed text, one byte per character with the first one highest: "JP" is 74
// * 256 + 80 = 19024. A known code and 0 come back unchanged; anything else becomes 48, which is
// the packed form of "0".
std::int32_t AutoSetupValidHeadRegion(std::int32_t code) {
  static const char* const kCodes[] = {"JP", "ASI", "PAM", "EU", "CHN", "OTH", "0",  "1",  "2",
                                       "3",  "4",   "5",   "6",  "7",   "8",   "9",  "A",  "B",
                                       "C",  "D",   "E",   "F",  "10",  "11",  "12", "13", "14",
                                       "15", "16",  "17",  "18", "19",  "1A",  "1B", "1C"};
  if (code == 0) return 0;
  for (const char* text : kCodes) {
    std::int32_t packed = 0;
    for (const char* c = text; *c != '\0'; ++c)
      packed = packed * 256 + static_cast<unsigned char>(*c);
    if (packed == code) return code;
  }
  return 48;
}

// With a printer ID the values come from that printer's existing queue PPD, and the query result
// is not used even if the queue cannot be opened. Without one they come from the query.
int AutoSetupWriteDeviceKeywords(AutoSetupContext* context) {
  PPDOutput& out = context->output;
  if (context->printerID != nullptr) {
    auto path = VQUtilsCreatePPDPathWithPrinterID(context->printerID);
    platform::ppd::File queue = platform::ppd::open(path ? path->c_str() : nullptr);
    // The value 1 stands when the queue has no PPD, lacks the option, or names a PCFileName that
    // does not begin with "KLVQ". A missing PCFileName is accepted.
    long tableSwitch = 1;
    if (queue) {
      ppd_attr_t* pcFile = oldAttr(queue.get(), "PCFileName");
      ppd_option_t* option = platform::ppd::findOption(queue.get(), "KLVQTableSwitchInfo");
      if ((pcFile == nullptr || pcFile->value == nullptr ||
           std::strncmp(pcFile->value, "KLVQ", 4) == 0) &&
          option != nullptr)
        tableSwitch = std::strtol(option->defchoice, nullptr, 10);
    }
    // This runs before the test for a missing queue, so the accessor gets the default 1 then too.
    // The default values are emptied along with the switch, so that entries from before it are not
    // reused.
    if (context->accessor != nullptr) {
      context->accessor->SetTableSwitchInfo(tableSwitch);
      context->defaultValues.clear();
    }
    if (!queue) return kAutoSetupNoErr;
    if (isSystemAtLeast(10, 7, 0)) {
      for (const char* key : {"KLVQDEVHRIInfo", "KLVQDEVPDRInfo"}) {
        ppd_attr_t* attr = oldAttr(queue.get(), key);
        // A leading minus sign is allowed here: "-1" passes and is written as -1, while "-" alone
        // fails because onlyDigits rejects the empty rest.
        if (attr != nullptr && attr->value != nullptr &&
            (isSafeNumberValue(attr->value) ||
             (attr->value[0] == '-' && isSafeNumberValue(attr->value + 1))))
          out.print("*%s: %ld\n", key, std::strtol(attr->value, nullptr, 10));
      }
    }
    if (ppd_attr_t* attr = oldAttr(queue.get(), "KLVQPrinterSerialNumber");
        attr != nullptr && attr->value != nullptr) {
      // The serial number is cut to 30 characters before the check. One with unsafe characters is
      // left out without failing the run.
      const std::string serial(firstCharacters(attr->value, 30));
      if (isSafeTextValue(serial.c_str(), 30))
        out.print("*KLVQPrinterSerialNumber: \"%s\"\n", serial.c_str());
    }
    return kAutoSetupNoErr;
  }
  // The query result is used only for a device that was queried in full, and never in generated
  // mode. Otherwise the function succeeds without writing a line.
  if (context->generatedMode() || (context->uriFlags & kURIFullQuery) == 0 ||
      context->queryResult == nullptr)
    return kAutoSetupNoErr;
  const AutoSetupDeviceQueryResult& result = *context->queryResult;
  // The head region is normalised first, while the destination below is passed on as reported.
  // Both go into the PPD from 10.7 on and into settings stored under the model name before that.
  if (result.headRegionKnown) {
    const std::int32_t code = AutoSetupValidHeadRegion(result.headRegion);
    if (isSystemAtLeast(10, 7, 0))
      out.print("*%s: %ld\n", "KLVQDEVHRIInfo", static_cast<long>(code));
    else
      QKUtilsStoreHRInfo(context->modelName, code);
  }
  if (result.destinationKnown) {
    if (isSystemAtLeast(10, 7, 0))
      out.print("*%s: %ld\n", "KLVQDEVPDRInfo", static_cast<long>(result.destination));
    else
      QKUtilsStorePDRInfo(context->modelName, result.destination);
  }
  return kAutoSetupNoErr;
}

// Stricter than the copy from a queue PPD: a character other than an ASCII letter or digit makes
// the call fail and writes nothing. Only the cut text is checked, and an empty one passes and
// gives an empty value. The test against 0x80 keeps out letters that a locale might add to
// isalnum.
int AutoSetupWriteSerialNumber(AutoSetupContext* context, const std::string& serialNumber) {
  const std::string serial(cutAtCharacter(serialNumber, 30));
  for (char c : serial)
    if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
      return kAutoSetupFailed;
  context->output.print("*KLVQPrinterSerialNumber: \"%s\"\n", serial.c_str());
  return kAutoSetupNoErr;
}

}  // namespace queuesetup
