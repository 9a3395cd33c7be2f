/*
 * Loads a plug-in's shared object from a bundle, checks the descriptor its entry function returns,
 * and hands out objects made by its code. Control starts in load, which opens the library,
 * validates the descriptor, compares it with the Info.plist and only then builds a Plugin that
 * owns the handle. The type and interface queries answer from lists filled during loading, while
 * createObject goes back to the descriptor for the create and destroy functions. The descriptor
 * and those functions are reached through the open library, so each created object shares
 * ownership of its Plugin.
 */
#include "platform/core/plugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

// Defined here rather than in the header, so that other source files cannot make the tag the
// constructor asks for, while make_shared can still call that constructor.
struct Plugin::Token {};

namespace {

// A descriptor comes from code we did not build; its counts and strings are
// bounded before use.
constexpr std::uint32_t kMaxInterfaces = 64;
constexpr std::size_t kMaxNameLength = 256;

// The scan stops after 257 bytes, so a string with no terminator is not followed further: 256
// characters pass, 257 do not.
bool isReasonableName(const char* text) {
  return text != nullptr && text[0] != '\0' &&
         ::strnlen(text, kMaxNameLength + 1) <= kMaxNameLength;
}

// Closes the library on every early return in load, until the handle is released to the Plugin.
struct HandleCloser {
  void operator()(void* handle) const {
    if (handle) ::dlclose(handle);
  }
};
using LibraryHandle = std::unique_ptr<void, HandleCloser>;

template <class T>
Result<T> failure(const fs::path& bundlePath, const std::string& why) {
  return Result<T>::failure("plug-in bundle " + bundlePath.string() + ": " + why);
}

// What is wrong with a descriptor, or empty when nothing is.
std::string descriptorFault(const kelvo_plugin_descriptor* descriptor) {
  if (descriptor == nullptr) return "its entry answered no descriptor";
  // Compared before the remaining fields are read, because another ABI version may lay them out
  // differently.
  if (descriptor->abiVersion != KELVO_PLUGIN_ABI_VERSION) {
    return "it was built for plug-in ABI version " + std::to_string(descriptor->abiVersion) +
           ", the host speaks " + std::to_string(KELVO_PLUGIN_ABI_VERSION);
  }
  if (!isReasonableName(descriptor->principalClass))
    return "its descriptor has no valid principal class name";
  if (descriptor->interfaceCount > kMaxInterfaces)
    return "its descriptor lists too many interfaces";
  // A null table is accepted when the count is 0, as the loops over it then never run.
  if (descriptor->interfaceCount > 0 && descriptor->interfaces == nullptr)
    return "its descriptor has no interface table";
  for (std::uint32_t i = 0; i < descriptor->interfaceCount; ++i) {
    const kelvo_plugin_interface& entry = descriptor->interfaces[i];
    if (!isReasonableName(entry.identifier) || entry.create == nullptr ||
        entry.destroy == nullptr) {
      return "interface entry " + std::to_string(i) + " of its descriptor is incomplete";
    }
  }
  return {};
}

}  // namespace

// Expects a descriptor that descriptorFault has passed: the name and the table are used here
// without another check.
Plugin::Plugin(const Token&, void* handle, const kelvo_plugin_descriptor* descriptor,
               fs::path bundlePath, fs::path libraryPath)
    : handle_(handle),
      descriptor_(descriptor),
      principalClass_(descriptor->principalClass),
      bundlePath_(std::move(bundlePath)),
      libraryPath_(std::move(libraryPath)) {
  for (std::uint32_t i = 0; i < descriptor->interfaceCount; ++i) {
    interfaces_.push_back(
        {descriptor->interfaces[i].identifier, descriptor->interfaces[i].version});
  }
}

Plugin::~Plugin() {
  if (handle_) ::dlclose(handle_);
}

Result<std::shared_ptr<Plugin>> Plugin::load(const Bundle& bundle) {
  using R = std::shared_ptr<Plugin>;
  const fs::path& bundlePath = bundle.bundlePath();
  const fs::path library = bundle.executablePath();
  if (library.empty())
    return failure<R>(bundlePath, "its Info.plist names no usable CFBundleExecutable");
  std::error_code error;
  // With an error_code a failed lookup gives false instead of throwing, so it ends here as well.
  if (!fs::is_regular_file(library, error)) {
    return failure<R>(bundlePath, "its shared object " + library.string() + " is missing");
  }

  ::dlerror();  // clear an earlier message
  // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first call;
  // RTLD_LOCAL keeps the plug-in's symbols from resolving references in libraries loaded later.
  LibraryHandle handle(::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!handle) {
    const char* why = ::dlerror();
    return failure<R>(
        bundlePath, std::string("cannot load its shared object: ") + (why ? why : "unknown error"));
  }
  void* symbol = ::dlsym(handle.get(), KELVO_PLUGIN_ENTRY_SYMBOL);
  if (symbol == nullptr) {
    return failure<R>(bundlePath,
                      std::string("its shared object exports no ") + KELVO_PLUGIN_ENTRY_SYMBOL);
  }
  // POSIX guarantees that a function's address survives the trip through void*.
  const auto entry = reinterpret_cast<kelvo_plugin_entry_function>(symbol);
  const kelvo_plugin_descriptor* descriptor = entry();
  if (std::string fault = descriptorFault(descriptor); !fault.empty())
    return failure<R>(bundlePath, fault);

  const Value& declared = bundle.infoDictionary().get("NSPrincipalClass");
  // An absent or non-string NSPrincipalClass skips this check. The message copies the descriptor's
  // text before the handle closes the library on return.
  if (declared.isString() && *declared.asString() != descriptor->principalClass) {
    return failure<R>(bundlePath, "its Info.plist names the principal class " +
                                      *declared.asString() + " but the shared object exports " +
                                      descriptor->principalClass);
  }
  auto plugin = std::make_shared<Plugin>(Token{}, handle.get(), descriptor, bundlePath, library);
  // Released only once the Plugin exists: had make_shared thrown, its destructor would not run and
  // the handle would still close the library.
  handle.release();  // the plug-in closes it now
  // A type whose value is not an array is kept with no factories, and non-string elements are
  // dropped: ["f", 3] gives just "f".
  if (const Dictionary* types = bundle.infoDictionary().get("CFPlugInTypes").asDictionary()) {
    for (const std::string& type : types->keys()) {
      std::vector<std::string> names;
      if (const Array* list = types->get(type).asArray()) {
        for (const Value& factory : *list)
          if (const std::string* name = factory.asString()) names.push_back(*name);
      }
      plugin->types_.emplace_back(type, std::move(names));
    }
  }
  return plugin;
}

std::vector<std::string> Plugin::factoriesForType(std::string_view typeIdentifier) const {
  auto sameUUID = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             // The cast matters because tolower is undefined for negative char values other than
             // EOF.
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  for (const auto& [type, factories] : types_)
    if (sameUUID(type, typeIdentifier)) return factories;
  // An unknown type gives the same empty list as a type declared without factories.
  return {};
}

bool Plugin::conformsTo(std::string_view identifier, std::uint32_t version) const {
  for (const InterfaceInfo& info : interfaces_) {
    // Versions must be equal; a newer one does not stand in for an older one.
    if (info.identifier == identifier && info.version == version) return true;
  }
  return false;
}

// Needs a Plugin owned by a shared_ptr, as load returns it, because shared_from_this throws
// otherwise.
Result<std::shared_ptr<void>> Plugin::createObject(std::string_view identifier,
                                                   std::uint32_t version) {
  using R = std::shared_ptr<void>;
  for (std::uint32_t i = 0; i < descriptor_->interfaceCount; ++i) {
    const kelvo_plugin_interface& entry = descriptor_->interfaces[i];
    if (identifier != entry.identifier) continue;
    if (entry.version != version) {
      return failure<R>(bundlePath_, "principal class " + principalClass_ + " implements " +
                                         std::string(identifier) + " version " +
                                         std::to_string(entry.version) + ", not version " +
                                         std::to_string(version));
    }
    void* object = entry.create();
    if (object == nullptr) {
      return failure<R>(bundlePath_,
                        "principal class " + principalClass_ + " could not make an object");
    }
    // The deleter holds the plug-in, so the library stays loaded until the
    // object has been destroyed by its own code.
    return R(object,
             [plugin = shared_from_this(), destroy = entry.destroy](void* made) { destroy(made); });
  }
  return failure<R>(bundlePath_, "principal class " + principalClass_ + " does not implement " +
                                     std::string(identifier));
}

}  // namespace platform
