/*
 * Checks which transport class TZEPIOFactory creates for a pair of printing system and client, and
 * what happens to the function table in the caller's parameters. A table of pairs runs through
 * Create, and kindOf sorts each result by dynamic casts. The last test sets the running system's
 * version by hand and compares it with given ones.
 */
#include <gtest/gtest.h>
#include <platform/core/system.h>
#include <printerio/TZEPIOFactory.h>
#include <printerio/ZEPIOTransports.h>

namespace printerio {
namespace {

enum class Made { None, Backend, BackendUT, IOModuleUT, Hybrid, HybridUT };

Made kindOf(TZEPIOGenericIO* io) {
  // Most derived first.
  if (!io) return Made::None;
  if (dynamic_cast<TZEPIOBackendUT*>(io)) return Made::BackendUT;
  if (dynamic_cast<TZEPIOBackend*>(io)) return Made::Backend;
  if (dynamic_cast<TZEPIOIOModuleUT*>(io)) return Made::IOModuleUT;
  if (dynamic_cast<TZEPIOIOHybridUT*>(io)) return Made::HybridUT;
  if (dynamic_cast<TZEPIOIOHybrid*>(io)) return Made::Hybrid;
  return Made::None;
}

struct ChoiceCase {
  const char* system;  // null: no key
  const char* client;
  Made made;
  // Whether Create leaves params.procs null; only the two hybrid rows expect that.
  bool procsCleared;
};

// Keys match in exact case: "cups" and "utility2" find nothing, while "Utility2" is a different
// client from "Utility" and gets a hybrid.
TEST(Factory, ChoosesTheTransportByPrintingSystemAndClient) {
  const ChoiceCase cases[] = {
      {"CUPS", "PrinterDriver", Made::Backend, false},
      {"CUPS", "Utility", Made::BackendUT, false},
      {"Tessera", "Utility", Made::IOModuleUT, false},
      {"Tessera", "Utility2", Made::HybridUT, true},
      {"Tessera", "AutoSetup", Made::Hybrid, true},
      {"CUPS", "Tessera", Made::None, false},
      {"Tessera", "PrinterDriver", Made::None, false},
      {"CUPS", "AutoSetup", Made::None, false},
      {"cups", "Utility", Made::None, false},
      {"Tessera", "utility2", Made::None, false},
      {nullptr, "Utility", Made::None, false},
      {"CUPS", nullptr, Made::None, false},
      {"Tessera", nullptr, Made::None, false},
  };
  static const IOMProcs callerTable{};
  const IOMProcs* callerProcs = &callerTable;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system ? c.system : "(null)") + " / " +
                 (c.client ? c.client : "(null)"));
    const std::string system = c.system ? c.system : "";
    const std::string client = c.client ? c.client : "";
    // Built anew for each row, since a hybrid row nulls procs and would leave the next row without
    // a table.
    ZEPIOFactoryParams params{platform::Value("usb://Kelvo/KV-100"), callerProcs};
    ZEPIORef<TZEPIOGenericIO> io =
        TZEPIOFactory().Create(c.system ? &system : nullptr, c.client ? &client : nullptr, &params);
    EXPECT_EQ(kindOf(io.get()), c.made);
    if (io) {
      // The returned reference must be the sole owner, or the transport would outlive it.
      EXPECT_EQ(io->GetRetainCount(), 1);
    }
    EXPECT_EQ(params.procs, c.procsCleared ? nullptr : callerProcs);
  }
}

TEST(Factory, TheIOModuleTransportKeepsTheCallersFunctionTable) {
  static const IOMProcs table{};
  const IOMProcs* procs = &table;
  ZEPIOFactoryParams params{platform::Value("printer-1"), procs};
  const std::string system = "Tessera", client = "Utility";
  auto io = TZEPIOFactory().Create(&system, &client, &params);
  auto* module = dynamic_cast<TZEPIOIOModuleUT*>(io.get());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->CreatorProcs(), procs);
  EXPECT_EQ(module->Address(), platform::Value("printer-1"));
}

TEST(OSVersion, ComparesWithTheRunningSystem) {
  struct Case {
    platform::OSVersion running;
    int major, minor, patch;
    // 1 when the running system is the given version or newer, -1 when it is older. 10.9.0 against
    // itself gives 1, and 11.0.0 against 10.15.7 gives 1 because the major number decides first.
    std::int32_t expected;
  } cases[] = {
      {{10, 9, 0}, 10, 9, 0, 1},  {{10, 8, 5}, 10, 9, 0, -1}, {{10, 15, 0}, 10, 9, 0, 1},
      {{10, 9, 0}, 10, 9, 1, -1}, {{11, 0, 0}, 10, 15, 7, 1},
  };
  for (const auto& c : cases) {
    // Stays in force until resetOSVersion after the loop; the check below is not fatal, so a
    // failing row still reaches the reset.
    platform::setOSVersion(c.running);
    EXPECT_EQ(ZEPIOCompareOSVersion(c.major, c.minor, c.patch), c.expected)
        << c.running.toString() << " vs " << c.major << "." << c.minor << "." << c.patch;
  }
  platform::resetOSVersion();
}

}  // namespace
}  // namespace printerio
