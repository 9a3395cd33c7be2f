// Every operation of the protocol on a framed-text model and on an XML
// model, without a request, with an empty one and with a full one, against
// the golden files in testing/fixtures/commands (the installed resources of
// the sample models; the command filter's end-to-end test compares what a
// printer receives with them too). Every XML document among them must be well-formed for libxml2.
//
// To rewrite the golden files after a deliberate change, run the test with
// COMMANDFORGE_UPDATE_GOLDEN=1 and review the difference.
#include <commandforge/ZEPUtilityCommandKeys.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Commandforge2.h"
#include "test_support.h"

namespace commandforge {
namespace {

platform::Dictionary fullRequest() {
  return platform::Dictionary{
      {ZEPUtilityJobID, "00000042"},
      {ZEPUtilityJobServiceType, "maintenance"},
      {ZEPUtilityBidi, "1"},
      {ZEPUtilityJobName, "Poster <A1>"},
      {ZEPUtilityUserName, "ana"},
      {ZEPUtilityComputerName, "studio & lab"},
      {ZEPUtilityJobDescription, "check]]>clean"},
      {ZEPUtilityHost, "linux"},
      {ZEPUtilityMode, "2"},
      {ZEPUtilityMismatchMode, ZEPUtilityCommandAuto},
      {ZEPUtilityPaperSizeDetection, ZEPUtilityCommandOff},
      {ZEPUtilityDateTime, "20261214093000"},
      {ZEPUtilityCleaningGroupType, ZEPUtilityCleaning_Group1},
      {ZEPUtilityFeederType, "ZEPUtilityFeeder_Bin1"},
      {ZEPUtilityPaperType, "glossy"},
      {ZEPUtilityCustomPaperType, "C-12"},
      {ZEPUtilityAppDataFormat, "icc_profile"},
      {ZEPUtilityIccName, "Glossy.icc"},
      {ZEPUtilityHeadAlignmentType, "ZEPUtilityHeadAlignment_Manual"},
      {ZEPUtilityHeadAlignmentPage, "2"},
      {ZEPUtilitySetAutoPowerOff, "30"},
      {ZEPUtilitySetAutoPowerOn, "1"},
      {ZEPUtilitySetSilentSetting, ZEPUtilitySettingTime},
      {ZEPUtilitySilentStartTime, "2200"},
      {ZEPUtilitySilentEndTime, "0600"},
      {ZEPUtilitySetDryLevel, "3"},
      {ZEPUtilitySetPaperGap, "2"},
      {ZEPUtilitySetMediaDetection, "1"},
      {ZEPUtilitySetInkDetection, "0"},
      {ZEPUtilityResetInkCounterGroupType, "ZEPUtilityResetInkCounter_Black"},
  };
}

std::string describe(const platform::Value& command) {
  if (command.isNull()) return "nothing\n";
  if (const auto* data = command.asData()) {
    std::string hex = "bytes:";
    char byte[4];
    for (std::uint8_t b : *data) {
      std::snprintf(byte, sizeof byte, " %02X", b);
      hex += byte;
    }
    return hex + "\n";
  }
  std::string text = *command.asString();
  // Line feeds shown so that the golden file keeps one command per block.
  std::string shown;
  for (char c : text) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
  return "text: " + shown + "\n";
}

// The libxml2 errors of a document (empty when it is well-formed).
std::vector<int> xmlErrors(const std::string& document) {
  std::vector<int> errors;
  xmlSetStructuredErrorFunc(&errors, [](void* context, xmlErrorPtr error) {
    static_cast<std::vector<int>*>(context)->push_back(error->code);
  });
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "command.xml",
                                nullptr, XML_PARSE_NONET);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  if (!doc) errors.push_back(-1);
  xmlFreeDoc(doc);
  return errors;
}

struct Transcript {
  std::string text;
  std::vector<std::pair<std::string, std::string>> documents;  // (case, document)
};

Transcript run(std::int16_t modelID) {
  Commandforge2 plugin;
  plugin.initWithModelID(modelID, CommandResources(COMMANDFORGE_SOURCE_RESOURCES));
  const platform::Dictionary empty;
  const platform::Dictionary full = fullRequest();
  Transcript transcript;
  auto record = [&](const std::string& name, const platform::Value& command) {
    transcript.text += "== " + name + "\n" + describe(command);
    if (const auto* text = command.asString(); text && text->rfind("<?xml", 0) == 0) {
      transcript.documents.emplace_back(name, *text);
    }
  };
#define ZEP_RECORD(name) record(#name, plugin.name());
  ZEP_PLAIN_COMMANDS(ZEP_RECORD)
#undef ZEP_RECORD
#define ZEP_RECORD(name)                                                \
  record(std::string(#name) + " (no request)", plugin.name(nullptr));   \
  record(std::string(#name) + " (empty request)", plugin.name(&empty)); \
  record(std::string(#name) + " (full request)", plugin.name(&full));
  ZEP_REQUEST_COMMANDS(ZEP_RECORD)
#undef ZEP_RECORD
  return transcript;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string withHost(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

struct Model {
  const char* file;
  std::int16_t modelID;
  friend void PrintTo(const Model& model, std::ostream* out) { *out << model.file; }
};

class GoldenOutputs : public ::testing::TestWithParam<Model> {};

TEST_P(GoldenOutputs, EveryOperationMatchesTheGoldenFile) {
  const auto& model = GetParam();
  // The golden files name the namespace host by a placeholder.
  const std::string actual =
      withHost(run(model.modelID).text, SUITE_VENDOR_XML_HOST, "@VENDOR_XML_HOST@");
  const std::string path = std::string(COMMANDFORGE_GOLDEN) + "/" + model.file;
  if (std::getenv("COMMANDFORGE_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << actual;
  }
  EXPECT_EQ(actual, readFile(path));
}

TEST_P(GoldenOutputs, EveryDocumentIsWellFormed) {
  const auto& model = GetParam();
  const Transcript transcript = run(model.modelID);
  EXPECT_FALSE(transcript.documents.empty());
  for (const auto& [name, document] : transcript.documents) {
    SCOPED_TRACE(name);
    // The framed-text StartJob document is the printers' own form: it uses
    // the vkl prefix without declaring it, which is its one namespace error.
    const bool printStartJob = document.find("<vkl:host_environment>") != std::string::npos &&
                               document.find("xmlns:vkl=") == std::string::npos;
    const std::vector<int> expected =
        printStartJob ? std::vector<int>{XML_NS_ERR_UNDEFINED_NAMESPACE} : std::vector<int>{};
    EXPECT_EQ(xmlErrors(document), expected) << document;
  }
}

INSTANTIATE_TEST_SUITE_P(SampleModels, GoldenOutputs,
                         ::testing::Values(Model{"framed_text_model_405.txt", 405},
                                           Model{"xml_model_601.txt", 601}),
                         [](const auto& info) {
                           return std::string(info.param.modelID == 405 ? "FramedText" : "Xml");
                         });

}  // namespace
}  // namespace commandforge
