// Loading a plug-in bundle's shared object and making its principal class.
//
//   auto bundle = platform::Bundle::open(path);               // bundle.h
//   auto plugin = platform::Plugin::load(**bundle);
//   if (!plugin) log(plugin.message());                       // names the bundle
//   auto object = (*plugin)->create<SomeInterface>();          // Result<shared_ptr<SomeInterface>>
//   if (object) (*object)->initWithModelID(405);
//
// The shared object is opened with dlopen(RTLD_NOW | RTLD_LOCAL) from the
// bundle's executablePath(); its kelvo_plugin_entry descriptor
// (plugin_export.h) is checked: the ABI version, the principal class name
// against Info.plist's NSPrincipalClass (when the Info.plist gives one), and,
// when an object is made, the interface identifier and version.
//
// Unloading is safe: every object made holds the library open through its
// deleter, so the library is closed only after the last Plugin handle and the
// last object from it are gone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/bundle.h"
#include "platform/core/plugin_export.h"
#include "platform/core/result.h"

namespace platform {

class Plugin : public std::enable_shared_from_this<Plugin> {
 public:
  // Opens the bundle's shared object and reads its descriptor. Fails with a
  // message naming the bundle when the bundle names no executable, the file
  // is missing or cannot be loaded, the entry symbol is missing, the
  // descriptor is of another ABI version or malformed, or the principal
  // class differs from Info.plist's NSPrincipalClass.
  static Result<std::shared_ptr<Plugin>> load(const Bundle& bundle);

  // The principal class name the plug-in exports.
  const std::string& principalClass() const { return principalClass_; }
  const std::filesystem::path& bundlePath() const { return bundlePath_; }
  const std::filesystem::path& libraryPath() const { return libraryPath_; }

  struct InterfaceInfo {
    std::string identifier;
    std::uint32_t version = 0;
  };
  // The interfaces the principal class declares.
  const std::vector<InterfaceInfo>& interfaces() const { return interfaces_; }
  // True when the principal class implements identifier at exactly version.
  bool conformsTo(std::string_view identifier, std::uint32_t version) const;

  // The factories the bundle registers for a plug-in type: the entries of
  // Info.plist's CFPlugInTypes dictionary under typeIdentifier (a UUID text,
  // compared without regard to case), each a factory UUID. On this platform
  // every factory makes the principal class, so a host that finds one makes
  // its object with createObject. Empty when the bundle registers none.
  std::vector<std::string> factoriesForType(std::string_view typeIdentifier) const;

  // A new object of the principal class seen through the interface with this
  // identifier and version, as an opaque pointer whose deleter destroys it in
  // the plug-in and then lets go of the library. Fails, naming the bundle,
  // when the class does not implement that interface, implements another
  // version of it, or the plug-in could not make the object.
  Result<std::shared_ptr<void>> createObject(std::string_view identifier, std::uint32_t version);

  // The same, typed: Interface gives kInterfaceIdentifier and
  // kInterfaceVersion (see plugin_export.h).
  template <class Interface>
  Result<std::shared_ptr<Interface>> create() {
    auto object = createObject(Interface::kInterfaceIdentifier, Interface::kInterfaceVersion);
    if (!object) return object.status();
    // The pointer was made as an Interface* by the plug-in (createAs), so
    // this cast gives back exactly that pointer.
    return std::static_pointer_cast<Interface>(std::move(object).value());
  }

  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  struct Token;
  Plugin(const Token&, void* handle, const kelvo_plugin_descriptor* descriptor,
         std::filesystem::path bundlePath, std::filesystem::path libraryPath);

 private:
  void* handle_ = nullptr;  // dlopen handle, closed by the destructor
  const kelvo_plugin_descriptor* descriptor_ = nullptr;
  std::string principalClass_;
  std::vector<InterfaceInfo> interfaces_;
  // CFPlugInTypes of the Info.plist: type UUID -> factory UUIDs.
  std::vector<std::pair<std::string, std::vector<std::string>>> types_;
  std::filesystem::path bundlePath_;
  std::filesystem::path libraryPath_;
};

// The principal class of the bundle at path made through Interface: opens
// the bundle, loads it and creates the object. For the common case of the
// platform's "load the bundle, check that the principal class conforms, make
// it" in one call.
template <class Interface>
Result<std::shared_ptr<Interface>> createPrincipalObject(const std::filesystem::path& bundlePath) {
  auto bundle = Bundle::open(bundlePath);
  if (!bundle) return bundle.status();
  auto plugin = Plugin::load(**bundle);
  if (!plugin) return plugin.status();
  return (*plugin)->template create<Interface>();
}

}  // namespace platform
