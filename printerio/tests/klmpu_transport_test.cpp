// The management-protocol transport without its plug-in: the resolver's
// worker, the address it finds, the quit flag, and the answers of a
// transport whose plug-in is missing.
#include <gtest/gtest.h>
#include <printerio/TZEPIOKLMPU.h>
#include <stdlib.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <thread>

namespace printerio {
namespace {

using namespace std::chrono_literals;

// A resolver that answers only when the test lets it. The worker the
// transport abandons outlives the test, so the resolver it calls shares its
// ownership.
struct HeldResolver : std::enable_shared_from_this<HeldResolver> {
  std::mutex mutex;
  std::condition_variable released, called;
  bool release = false;
  int calls = 0;
  TZEPIOKLMPU::Resolver get() {
    return [self = shared_from_this()](const std::string&) -> std::optional<std::string> {
      std::unique_lock lock(self->mutex);
      ++self->calls;
      self->called.notify_all();
      self->released.wait(lock, [&] { return self->release; });
      return "ipp://127.0.0.1/";
    };
  }
  void Release() {
    std::lock_guard lock(mutex);
    release = true;
    released.notify_all();
  }
};

constexpr const char* kBonjourURI = "dnssd://P._ipp._tcp.local./";

// Starts a resolution on another thread and returns once the resolver's
// worker is running.
std::future<ZEPIOStatus> StartResolving(TZEPIOKLMPU& io, HeldResolver& resolver) {
  io.SetResolver(resolver.get());
  auto waiting = std::async(std::launch::async, [&io] {
    std::string uri;
    return io.ResolveDeviceURI(kBonjourURI, &uri);
  });
  std::unique_lock lock(resolver.mutex);
  resolver.called.wait(lock, [&] { return resolver.calls == 1; });
  return waiting;
}

TEST(KLMPUResolver, ABonjourURIIsResolvedOnceAndTheAddressKept) {
  int calls = 0;
  auto io = ZEPIOMake<TZEPIOKLMPU>(platform::Value("dnssd://Printer._ipp._tcp.local./"));
  io->SetResolver([&](const std::string& uri) -> std::optional<std::string> {
    ++calls;
    EXPECT_EQ(uri, "dnssd://Printer._ipp._tcp.local./");
    return "ipp://127.0.0.1:631/ipp/print";
  });
  EXPECT_EQ(io->GetIPAddress(), kZEPIONoErr);
  EXPECT_EQ(io->AddressText(), "127.0.0.1");
  EXPECT_EQ(io->GetIPAddress(), kZEPIONoErr);
  EXPECT_EQ(calls, 1);
}

TEST(KLMPUResolver, NumericAddressesOfBothFamilies) {
  struct Case {
    const char* uri;
    const char* address;
  };
  const Case cases[] = {
      {"socket://192.0.2.7:9100", "192.0.2.7"},
      {"lpd://[::1]/queue", "::1"},
      // A scoped IPv6 address keeps its scope as a number.
      {"ipp://[fe80::1%25lo]/", "fe80::1%1"},
  };
  for (const Case& c : cases) {
    auto io = ZEPIOMake<TZEPIOKLMPU>(platform::Value(c.uri));
    EXPECT_EQ(io->GetIPAddress(), kZEPIONoErr) << c.uri;
    EXPECT_EQ(io->AddressText(), c.address) << c.uri;
  }
  auto unresolved = ZEPIOMake<TZEPIOKLMPU>(platform::Value("dnssd://x._ipp._tcp.local./"));
  unresolved->SetResolver([](const std::string&) { return std::optional<std::string>(); });
  EXPECT_EQ(unresolved->GetIPAddress(), kZEPIOAddressUnresolved);
}

TEST(KLMPUResolver, TheQuitFlagEndsTheWaitAndTheWorkerFinishesOnItsOwn) {
  auto resolver = std::make_shared<HeldResolver>();
  auto clock = std::make_shared<platform::ManualClock>();
  auto io = ZEPIOMake<TZEPIOKLMPU>(platform::Value(kBonjourURI), clock);
  auto waiting = StartResolving(*io, *resolver);
  // Once the worker runs, the quit flag ends the wait without it.
  EXPECT_EQ(io->SetAttribute(kZEPIOAttrSetQuitFlag, platform::Value()), kZEPIONoErr);
  EXPECT_EQ(waiting.get(), kZEPIOAddressUnresolved);
  resolver->Release();  // the abandoned worker ends later; nothing waits for it
  // The flag holds until the next Open clears it.
  std::string uri;
  EXPECT_EQ(io->ResolveDeviceURI(kBonjourURI, &uri), kZEPIOAddressUnresolved);
}

TEST(KLMPUResolver, AResolverThatNeverAnswersIsAbandonedAtTheTimeOut) {
  auto resolver = std::make_shared<HeldResolver>();
  auto clock = std::make_shared<platform::ManualClock>();
  auto io = ZEPIOMake<TZEPIOKLMPU>(platform::Value(kBonjourURI), clock);
  auto waiting = StartResolving(*io, *resolver);
  while (waiting.wait_for(0s) != std::future_status::ready) clock->advance(5s);
  EXPECT_EQ(waiting.get(), kZEPIOAddressUnresolved);
  resolver->Release();
}

TEST(KLMPUTransport, WithoutItsPlugInEveryOperationAnswersWithoutCallingIt) {
  ::setenv("KELVO_INSTALL_DIR", "/nonexistent-install", 1);
  auto io = ZEPIOMake<TZEPIOKLMPU>(platform::Value("ipp://127.0.0.1/"));
  EXPECT_EQ(io->Initialize(), -1);
  EXPECT_EQ(io->Open(), kZEPIOPlugInNotLoaded);
  char buffer[8];
  std::uint64_t length = sizeof buffer;
  EXPECT_EQ(io->Read(buffer, &length, nullptr), kZEPIOPlugInNotLoaded);
  EXPECT_EQ(length, 0u);
  length = sizeof buffer;
  EXPECT_EQ(io->Write(buffer, &length, 0), kZEPIOPlugInNotLoaded);
  platform::Value value;
  // No address known yet: the caller falls back.
  EXPECT_EQ(io->GetAttribute(kUSBIOMGetDeviceID, &value), kZEPIONotSupported);
  EXPECT_EQ(io->GetAttribute(kZEPIOAttrTolmGetStatusPrint, platform::Value("<?xml?>"), &value),
            kZEPIONotSupported);
  EXPECT_EQ(io->GetAttribute(kZEPIOAttrTolmGetStatusCommType, &value), kZEPIONoErr);
  EXPECT_EQ(value, platform::Value(kZEPIOAttrTolmCommTypeValue_GetAttr));
  std::string type;
  EXPECT_EQ(io->GetConnInfo(&type, nullptr), kZEPIONoErr);
  EXPECT_EQ(type, kZEPIOConnNMMP);
  EXPECT_EQ(io->Close(0), kZEPIONoErr);
  EXPECT_EQ(io->Terminate(), kZEPIONoErr);
  ::unsetenv("KELVO_INSTALL_DIR");
}

}  // namespace
}  // namespace printerio
