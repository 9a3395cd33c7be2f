// The binary interface between a plug-in bundle's shared object and the
// loader (plugin.h), and the one macro a plug-in author writes.
//
// A plug-in's shared object exports one C function, kelvo_plugin_entry,
// answering a descriptor: the name of its principal class and, for each
// abstract interface the class implements, the interface's identifier and
// version and a pair of functions that make and destroy an object seen
// through that interface. The host picks the interface it knows by
// identifier, checks the version, and only then makes an object. Nothing but
// plain C types crosses the boundary, so no exception, RTTI or allocator has
// to match between host and plug-in.
//
// Writing a plug-in:
//
//   // commandforge/include/commandforge/SomeInterface.h (shared with hosts)
//   class SomeInterface {
//    public:
//     static constexpr char kInterfaceIdentifier[] = "org.example.SomeInterface";
//     static constexpr std::uint32_t kInterfaceVersion = 1;
//     virtual ~SomeInterface() = default;
//     virtual bool initWithModelID(int modelID) = 0;
//   };
//
//   // in the plug-in's sources
//   class MyPrincipal final : public SomeInterface { ... };  // default-constructible
//   KELVO_PLUGIN_PRINCIPAL_CLASS(MyPrincipal, SomeInterface)
//
// The class is made with its default constructor (the platform's "alloc");
// the interface's own initialiser plays the part of "init". A constructor that
// throws makes the host's create fail; nothing is thrown across the boundary.
//
// This header needs nothing from platform_core: a plug-in does not have to
// link it.
#pragma once

#include <stdint.h>  // NOLINT: C header on purpose, the descriptor is C

#ifdef __cplusplus
extern "C" {
#endif

// Bumped whenever the layout of the structs below changes.
#define KELVO_PLUGIN_ABI_VERSION 1u

// The exported symbol's name.
#define KELVO_PLUGIN_ENTRY_SYMBOL "kelvo_plugin_entry"

struct kelvo_plugin_interface {
  const char* identifier;  // reverse-domain name of the abstract interface
  uint32_t version;        // the interface's version; a host accepts only its own
  // A new object of the principal class, as a pointer to this interface;
  // NULL when it could not be made.
  void* (*create)(void);
  // Destroys an object that create of this same entry made.
  void (*destroy)(void* object);
};

struct kelvo_plugin_descriptor {
  uint32_t abiVersion;         // KELVO_PLUGIN_ABI_VERSION of the plug-in's build
  const char* principalClass;  // must equal the bundle's NSPrincipalClass when given
  uint32_t interfaceCount;
  const struct kelvo_plugin_interface* interfaces;
};

typedef const struct kelvo_plugin_descriptor* (*kelvo_plugin_entry_function)(void);

#ifdef __cplusplus
}  // extern "C"

#include <array>
#include <cstdint>
#include <new>
#include <type_traits>

namespace platform::plugin_export {

template <class Class, class Interface>
void* createAs() noexcept {
  static_assert(std::is_base_of_v<Interface, Class>,
                "the principal class must implement the interface");
  try {
    Interface* object = new Class();  // NOLINT: ownership passes to the host, which calls destroyAs
    return object;
  } catch (...) {
    return nullptr;
  }
}

template <class Interface>
void destroyAs(void* object) noexcept {
  static_assert(
      std::has_virtual_destructor_v<Interface>,
      "an interface needs a virtual destructor so the plug-in's class is destroyed whole");
  delete static_cast<Interface*>(object);  // NOLINT: the matching delete of createAs
}

template <class Interface>
constexpr kelvo_plugin_interface entryFor(void* (*create)()) {
  return kelvo_plugin_interface{Interface::kInterfaceIdentifier, Interface::kInterfaceVersion,
                                create, &destroyAs<Interface>};
}

template <class Class, class... Interfaces>
struct Exported {
  static_assert(sizeof...(Interfaces) > 0, "a principal class exports at least one interface");
  static_assert(std::is_default_constructible_v<Class>,
                "the principal class is made with its default constructor");
  static inline const std::array<kelvo_plugin_interface, sizeof...(Interfaces)> interfaces{
      entryFor<Interfaces>(&createAs<Class, Interfaces>)...};
};

}  // namespace platform::plugin_export

// Exports Class as the plug-in's principal class, implementing each of the
// listed interfaces. Write it once, at namespace scope, in one source file of
// the plug-in. The class name given here is the principal class name the
// host sees; the bundle's Info.plist NSPrincipalClass must match it.
#define KELVO_PLUGIN_PRINCIPAL_CLASS(Class, ...)                                                   \
  extern "C" __attribute__((visibility("default"))) const kelvo_plugin_descriptor*                 \
  kelvo_plugin_entry(void) {                                                                       \
    using KelvoExported = ::platform::plugin_export::Exported<Class, __VA_ARGS__>;                 \
    static const kelvo_plugin_descriptor descriptor{                                               \
        KELVO_PLUGIN_ABI_VERSION, #Class, static_cast<uint32_t>(KelvoExported::interfaces.size()), \
        KelvoExported::interfaces.data()};                                                         \
    return &descriptor;                                                                            \
  }

#endif  // __cplusplus
