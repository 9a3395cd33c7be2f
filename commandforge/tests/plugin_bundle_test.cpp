// The built bundle, loaded the way a host loads it.
#include <commandforge/ZEPUtilityCommandKeys.h>
#include <commandforge/ZEPUtilityPrtCommand.h>
#include <gtest/gtest.h>
#include <platform/core/bundle.h>
#include <platform/core/plugin.h>

namespace {

// Resources are not passed in here, unlike in the other tests, so the exact cleaning text below
// also proves that the plug-in finds the command table installed in its bundle.
TEST(PluginBundle, AHostMakesThePrincipalObjectThroughTheProtocol) {
  auto bundle = platform::Bundle::open(COMMANDFORGE_BUILD_BUNDLE);
  // Must stop the test on failure, since the next line dereferences the bundle; the later ASSERT
  // lines guard their results likewise.
  ASSERT_TRUE(bundle) << bundle.message();
  auto plugin = platform::Plugin::load(**bundle);
  ASSERT_TRUE(plugin) << plugin.message();
  EXPECT_EQ((*plugin)->principalClass(), kCommandforge2PrincipalClass);
  EXPECT_TRUE((*plugin)->conformsTo(ZEPUtilityPrtCommand::kInterfaceIdentifier,
                                    ZEPUtilityPrtCommand::kInterfaceVersion));
  // A host asking for a newer interface version than the plug-in offers must be refused.
  EXPECT_FALSE((*plugin)->conformsTo(ZEPUtilityPrtCommand::kInterfaceIdentifier,
                                     ZEPUtilityPrtCommand::kInterfaceVersion + 1));

  // A framed-text sample model and an XML one, with the bundle's own resources.
  auto framed = (*plugin)->create<ZEPUtilityPrtCommand>();
  ASSERT_TRUE(framed) << framed.message();
  ASSERT_TRUE((*framed)->initWithModelID(405));
  EXPECT_EQ((*framed)->commandEmulation(), platform::Value(platform::Data{0x1B, 0x40}));
  EXPECT_EQ((*framed)->commandCleaning(nullptr), platform::Value("CLEAN=NORMAL,ALL\n"));

  auto xml = (*plugin)->create<ZEPUtilityPrtCommand>();
  ASSERT_TRUE(xml);
  ASSERT_TRUE((*xml)->initWithModelID(601));
  EXPECT_TRUE((*xml)->commandEmulation().isNull());
  const platform::Dictionary request{{ZEPUtilityJobID, "00000001"}};
  // SetJobConfiguration is built for listed models only, so this needs 601 in the installed
  // printer information.
  EXPECT_TRUE((*xml)->commandSetJobConfiguration(&request).isString());
}

}  // namespace
