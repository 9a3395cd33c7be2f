/*
 * Checks how a model gets its command format: framed text when ZEPCommandInfo.ucmd lists its ID in
 * Command1, XML otherwise. Property lists go into a temporary ResourceFolder, and the choice is
 * then read from isQKLPrinter or from a Commandforge2 object initialised on that folder. In the
 * latter case the format shows through the answers: commandEmulation gives bytes on a framed-text
 * object and null on an XML one. Files must be written before the object is made, since it keeps
 * its first choice.
 */
#include <commandforge/ZEPUtilityCommandKeys.h>
#include <gtest/gtest.h>

#include "Commandforge2.h"
#include "ZEPUtilityTOLMCmdCreator.h"
#include "test_support.h"

namespace commandforge {
namespace {

using test::ResourceFolder;

// Command1 has to sit inside the ZEPUtilityCommandType dictionary; the "no command types" case
// below shows that a top-level Command1 is not found.
platform::Value commandInfo(const char* command1) {
  return platform::Dictionary{
      {ZEPUtilityCommandType, platform::Dictionary{{"Command1", command1}}}};
}

TEST(FormatChoice, ModelsListedInCommand1TakeFramedText) {
  // IDs are compared as whole numbers, so "405" does not match 4050. The oversized entry guards
  // against wrapping: 99999999999 clamped to the largest 32-bit integer and then cut to 16 bits
  // would become -1 and wrongly match that model.
  struct Case {
    const char* command1;
    std::int16_t modelID;
    bool framedText;
  } cases[] = {
      {"100,-5,7", 100, true}, {"100,-5,7", -5, true}, {"100,-5,7", 7, true},
      {"100,-5,7", 5, false},  {"100, 7", 7, true},    // a blank after the comma is skipped
      {"100,,7", 0, true},                             // an empty piece reads as 0
      {"100,7", 0, false},     {"12abc,7", 12, true},  // the leading integer counts
      {"+405", 405, true},     {"405", 4050, false},   {"99999999999,1", -1, false},
      {"", 0, true},           {"4 05", 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.command1 + "\" model " + std::to_string(c.modelID));
    ResourceFolder folder;
    folder.write("ZEPCommandInfo.ucmd", commandInfo(c.command1));
    EXPECT_EQ(Commandforge2::isQKLPrinter(c.modelID, CommandResources(folder.path())),
              c.framedText);
  }
}

TEST(FormatChoice, MissingOrDamagedInformationMeansXml) {
  // Several of the damaged files still contain 405, the model asked for below, so a reader that
  // picked the number out of a wrong structure would choose framed text and fail.
  struct Case {
    const char* name;
    void (*prepare)(const ResourceFolder&);
  } cases[] = {
      {"no file", [](const ResourceFolder&) {}},
      {"not a property list",
       [](const ResourceFolder& f) { f.writeRaw("ZEPCommandInfo.ucmd", "405,406"); }},
      {"truncated property list",
       [](const ResourceFolder& f) {
         f.writeRaw("ZEPCommandInfo.ucmd", "<?xml version=\"1.0\"?><plist><dict><key>");
       }},
      {"an array at the top",
       [](const ResourceFolder& f) {
         f.write("ZEPCommandInfo.ucmd", platform::Array{platform::Value("405")});
       }},
      {"no command types",
       [](const ResourceFolder& f) {
         f.write("ZEPCommandInfo.ucmd", platform::Dictionary{{"Command1", "405"}});
       }},
      {"command types not a dictionary",
       [](const ResourceFolder& f) {
         f.write("ZEPCommandInfo.ucmd", platform::Dictionary{{ZEPUtilityCommandType, "405"}});
       }},
      {"Command1 not a text",
       [](const ResourceFolder& f) {
         // Here 405 is an integer at the right place; it is not converted to a text and so lists
         // no model.
         f.write("ZEPCommandInfo.ucmd",
                 platform::Dictionary{
                     {ZEPUtilityCommandType, platform::Dictionary{{"Command1", 405}}}});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResourceFolder folder;
    c.prepare(folder);
    Commandforge2 plugin;
    ASSERT_TRUE(plugin.initWithModelID(405, CommandResources(folder.path())));
    // The null shows that the format is not framed text, and the power-off document shows that the
    // object still has a working creator behind it.
    EXPECT_TRUE(plugin.commandEmulation().isNull());
    EXPECT_TRUE(plugin.commandPowerOff(nullptr).isString());
  }
}

TEST(FormatChoice, TheChoiceDecidesWhichCommandsExist) {
  ResourceFolder folder;
  folder.write("ZEPCommandInfo.ucmd", commandInfo("405"));
  // The job ID is supplied so that the framed-text null for CancelJob comes from the format and
  // not from an incomplete request.
  const platform::Dictionary request{{ZEPUtilityJobID, "00000003"}};

  Commandforge2 framed;
  framed.initWithModelID(405, CommandResources(folder.path()));
  EXPECT_EQ(framed.commandEmulation(), platform::Value(platform::Data{0x1B, 0x40}));
  EXPECT_TRUE(framed.commandCancelJob(&request).isNull());

  Commandforge2 xml;
  xml.initWithModelID(406, CommandResources(folder.path()));
  EXPECT_TRUE(xml.commandEmulation().isNull());
  EXPECT_TRUE(xml.commandCancelJob(&request).isString());

  // Made once: a later change of the resources does not move a made object.
  folder.write("ZEPCommandInfo.ucmd", commandInfo("406"));
  EXPECT_TRUE(xml.commandEmulation().isNull());
  // A fresh query reads 406 as framed text, which proves that the rewritten file took effect and
  // that the check above really tests the kept choice.
  EXPECT_TRUE(Commandforge2::isQKLPrinter(406, CommandResources(folder.path())));
}

TEST(FormatChoice, SetJobConfigurationOnlyForListedXmlModels) {
  ResourceFolder folder;
  folder.write("ZEPTOLMPrinterInfo.ucmd", platform::Dictionary{{"SetJobConfig", "601, 680"}});
  folder.write("ZEPQKLPrinterInfo.ucmd", platform::Dictionary{{"SetJobConfig", "405"}});
  folder.write("ZEPCommandInfo.ucmd", commandInfo("405"));
  const platform::Dictionary request{{ZEPUtilityJobID, "00000009"}};
  // 405 is named in its own SetJobConfig list and still gets nothing, because it is a framed-text
  // model. 680 also covers the blank after the comma.
  struct Case {
    std::int16_t modelID;
    bool built;
  } cases[] = {{601, true}, {680, true}, {602, false}, {405, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modelID);
    Commandforge2 plugin;
    plugin.initWithModelID(c.modelID, CommandResources(folder.path()));
    EXPECT_EQ(plugin.commandSetJobConfiguration(&request).isString(), c.built);
  }

  ResourceFolder empty;
  // Without a printer information file the creator is still made, and the flag falls back to
  // false.
  auto creator = ZEPUtilityTOLMCmdCreator::initWithModelID(601, CommandResources(empty.path()));
  EXPECT_FALSE(creator->printerInfo()->isSetJobConfiguration());
}

}  // namespace
}  // namespace commandforge
