/*
 * Loads real plug-in bundles from the fixture folder, and broken ones written on the spot, to
 * check how Plugin opens a shared object, makes objects through its interfaces and reports
 * failures. The usual path is Bundle::open, then Plugin::load, then create, with each step
 * returning a result that is tested before it is dereferenced. The tests share one process-wide
 * state, the set of loaded libraries, so an object or handle that outlived its test would disturb
 * the lifetime test, which needs Greeter to start out unloaded.
 */
#include "platform/core/plugin.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "greeter.h"
#include "platform/core/plist.h"
#include "scoped_environment.h"

namespace {

namespace fs = std::filesystem;
using platform::Bundle;
using platform::Plugin;

fs::path fixtureBundle(const std::string& name) {
  return fs::path(FIXTURE_PLUGIN_DIR) / (name + ".bundle");
}

// Returns null after recording a failure, because gtest's ASSERT macros cannot be used in a
// function that returns a value. Callers therefore assert the pointer before using it.
std::shared_ptr<Plugin> loadFixture(const std::string& name) {
  auto bundle = Bundle::open(fixtureBundle(name));
  EXPECT_TRUE(bundle) << bundle.message();
  if (!bundle) return nullptr;
  auto plugin = Plugin::load(**bundle);
  EXPECT_TRUE(plugin) << plugin.message();
  return plugin ? *plugin : nullptr;
}

bool isLoaded(const fs::path& library) {
  // RTLD_NOLOAD only looks the library up: the result is null unless it is already in the process.
  // A successful lookup still adds a reference, so without the dlclose below this probe would
  // itself keep the library loaded.
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  ::dlclose(handle);
  return true;
}

TEST(Plugin, MakesThePrincipalClassThroughEachInterface) {
  auto plugin = loadFixture("Greeter");
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->principalClass(), "FixtureGreeter");
  ASSERT_EQ(plugin->interfaces().size(), 2u);
  EXPECT_TRUE(plugin->conformsTo(Greeter::kInterfaceIdentifier, 2));
  // The fixture offers version 2 and a request for version 1 is turned down, so a newer version
  // does not stand in for an older one.
  EXPECT_FALSE(plugin->conformsTo(Greeter::kInterfaceIdentifier, 1));
  EXPECT_TRUE(plugin->conformsTo(Counter::kInterfaceIdentifier, 1));

  auto greeter = plugin->create<Greeter>();
  ASSERT_TRUE(greeter) << greeter.message();
  EXPECT_FALSE((*greeter)->initWithName(""));
  EXPECT_TRUE((*greeter)->initWithName("roll printer"));
  EXPECT_EQ((*greeter)->greeting(), "Hello, roll printer");

  // Through the second interface the pointer must be that base's, not the
  // first one's: a wrong cast would call the wrong virtual function.
  auto counter = plugin->create<Counter>();
  ASSERT_TRUE(counter) << counter.message();
  EXPECT_EQ((*counter)->increment(), 1);
  EXPECT_EQ((*counter)->increment(), 2);
  // Each create call makes a new object, so the greeter and the counter are counted as two
  // although both come from the same plug-in.
  EXPECT_EQ((*greeter)->liveObjects(), 2);
  counter->reset();
  EXPECT_EQ((*greeter)->liveObjects(), 1);  // destroyed whole, through its virtual destructor
}

TEST(Plugin, FindsTheFactoriesRegisteredForAPlugInType) {
  auto plugin = loadFixture("Greeter");
  ASSERT_TRUE(plugin);
  const std::vector<std::string> factory{"9E2B4C61-7A3D-4F08-B5E6-1D2C3B4A5F60"};
  EXPECT_EQ(plugin->factoriesForType("6F1D2A40-3B7C-4E59-9A21-0C8D7E6F5B43"), factory);
  // UUID texts differ only in case: the same type.
  EXPECT_EQ(plugin->factoriesForType("6f1d2a40-3b7c-4e59-9a21-0c8d7e6f5b43"), factory);
  // This identifier differs from the registered type only in its last digit, 4 instead of 3, and
  // finds no factory.
  EXPECT_TRUE(plugin->factoriesForType("6F1D2A40-3B7C-4E59-9A21-0C8D7E6F5B44").empty());
  EXPECT_TRUE(plugin->factoriesForType("").empty());
}

TEST(Plugin, LibraryStaysLoadedWhileAnObjectFromItLives) {
  const fs::path library = fixtureBundle("Greeter") / "Contents" / "Linux" / "Greeter.so";
  // The later checks mean something only if nothing has loaded the library yet, so this stops the
  // test when an earlier user still holds it.
  ASSERT_FALSE(isLoaded(library));
  std::shared_ptr<Greeter> greeter;
  {
    auto plugin = loadFixture("Greeter");
    ASSERT_TRUE(plugin);
    auto made = plugin->create<Greeter>();
    ASSERT_TRUE(made) << made.message();
    // Copying the pointer out leaves greeter as the only owner once made and plugin go out of
    // scope at the closing brace.
    greeter = *made;
  }
  // The plug-in handle is gone; the object's code must still be there.
  ASSERT_TRUE(isLoaded(library));
  EXPECT_TRUE(greeter->initWithName("sheet"));
  EXPECT_EQ(greeter->greeting(), "Hello, sheet");
  // Releasing the last object must also unload the library, and only after the object's
  // destructor, whose code lives there, has finished.
  greeter.reset();
  EXPECT_FALSE(isLoaded(library));
}

TEST(Plugin, FaultyPluginsFailWithAMessageNamingTheBundle) {
  struct Case {
    const char* bundle;
    bool loads;          // the fault shows when making the object, not when loading
    const char* reason;  // part of the message
  };
  const Case cases[] = {
      {"StaleGreeter", true, "version 1, not version 2"},
      {"ThrowingGreeter", true, "could not make an object"},
      {"MisnamedGreeter", false, "SomeOtherClass"},
      {"NoEntry", false, "exports no kelvo_plugin_entry"},
      {"FutureAbi", false, "ABI version 2"},
      {"IncompleteEntry", false, "incomplete"},
      {"OverlongTable", false, "too many interfaces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bundle);
    auto bundle = Bundle::open(fixtureBundle(c.bundle));
    ASSERT_TRUE(bundle) << bundle.message();
    auto plugin = Plugin::load(**bundle);
    ASSERT_EQ(plugin.ok(), c.loads) << plugin.message();
    // When loading failed, this status already holds the error. When it succeeded, the next line
    // replaces it with the result of create, so the checks below serve both kinds of fault.
    platform::Status status = plugin.status();
    if (plugin) status = (*plugin)->create<Greeter>().status();
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(std::string(c.bundle) + ".bundle"), std::string::npos)
        << status.message();
    EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
  }

  auto greeter = loadFixture("Greeter");
  ASSERT_TRUE(greeter);
  // Here the plug-in is sound and only the requested interface is unknown, so the error has to
  // name that interface.
  auto unknown = greeter->createObject("org.kelvo.test.Unknown", 1);
  ASSERT_FALSE(unknown);
  EXPECT_NE(unknown.message().find("does not implement org.kelvo.test.Unknown"), std::string::npos);
}

TEST(Plugin, BundlesWithoutAUsableSharedObject) {
  settingstest::TemporaryRoot root;
  struct Case {
    const char* name;
    const char* executable;    // CFBundleExecutable; null: absent
    const char* fileContents;  // of Contents/Linux/<executable>.so; null: no file
    const char* reason;
  };
  const Case cases[] = {
      {"NoExecutable", nullptr, nullptr, "names no usable CFBundleExecutable"},
      {"Climbing", "../../Climbing", nullptr, "names no usable CFBundleExecutable"},
      {"Missing", "Missing", nullptr, "is missing"},
      {"NotElf", "NotElf", "#!/bin/sh\necho this is no library\n", "cannot load its shared object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = root.path() / (std::string(c.name) + ".bundle");
    fs::create_directories(folder / "Contents" / "Linux");
    platform::Dictionary info{{"CFBundleIdentifier", "org.kelvo.test.broken"}};
    // A null executable leaves the key out of Info.plist altogether, which differs from storing an
    // empty name.
    if (c.executable) info.set("CFBundleExecutable", c.executable);
    ASSERT_TRUE(
        platform::writePropertyListFile(folder / "Contents" / "Info.plist", platform::Value(info)));
    if (c.fileContents) {
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before Plugin::load reads it.
      std::ofstream(folder / "Contents" / "Linux" / (std::string(c.executable) + ".so"))
          << c.fileContents;
    }
    // Opening succeeds for all four bundles, since the executable is not examined until
    // Plugin::load.
    auto bundle = Bundle::open(folder);
    ASSERT_TRUE(bundle) << bundle.message();
    auto plugin = Plugin::load(**bundle);
    ASSERT_FALSE(plugin);
    EXPECT_NE(plugin.message().find(folder.filename().string()), std::string::npos)
        << plugin.message();
    EXPECT_NE(plugin.message().find(c.reason), std::string::npos) << plugin.message();
  }
}

TEST(Plugin, CreatePrincipalObjectInOneStep) {
  auto greeter = platform::createPrincipalObject<Greeter>(fixtureBundle("Greeter"));
  ASSERT_TRUE(greeter) << greeter.message();
  EXPECT_TRUE((*greeter)->initWithName("x"));
  // A bundle that cannot be opened comes back as a failed result from the same call, not as an
  // exception.
  EXPECT_FALSE(platform::createPrincipalObject<Greeter>(fixtureBundle("NoSuchPlugin")));
}

}  // namespace
