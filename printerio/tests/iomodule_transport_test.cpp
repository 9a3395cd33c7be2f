// The I/O-module transport over a function table of the test's own, and its
// plug-in loading where no plug-in is installed.
#include <gtest/gtest.h>
#include <platform/core/plist.h>
#include <printerio/ZEPIOTransports.h>
#include <stdlib.h>

#include <filesystem>
#include <map>

#include "forked_child.h"

namespace printerio {
namespace {

// What the test table answers; one table at a time.
struct TableState {
  // May exceed the buffer offered, to imitate a plug-in that reports too much.
  std::uint32_t readReports = 0;  // bytes entry 6 says it read
  std::string connectionType = "USB";
  std::map<std::string, platform::Value> attributes;
  int terminated = 0;
};
// Global because the table's entries are plain functions. They read it directly and ignore the
// reference that Init hands out, so two transports alive at once would share these answers.
TableState state;

// The type pointer refers to the string inside state, so it holds only until connectionType is
// next changed.
std::int32_t ConnInfo(const char** type, const char** second) {
  *type = state.connectionType.c_str();
  *second = "";
  return 0;
}
std::int32_t Init(const platform::Value*, void** reference) {
  *reference = &state;
  return 0;
}
// Reports a count without touching the buffer or the end flag, so a test can judge the length
// alone, even when the count is larger than the buffer.
std::int32_t ReadEntry(void*, char*, std::uint32_t* length, std::uint8_t*) {
  *length = state.readReports;
  return 0;
}
// A key missing from the map answers kZEPIONotSupported, which is how a test plays a plug-in that
// does not know an attribute.
std::int32_t GetAttr(void*, const char* key, platform::Value* value) {
  auto found = state.attributes.find(key);
  if (found == state.attributes.end()) return kZEPIONotSupported;
  *value = found->second;
  return 0;
}
std::int32_t TerminateEntry(void** reference) {
  ++state.terminated;
  *reference = nullptr;
  return 0;
}

// Fills five entries and leaves the rest empty, among them open and the attribute setter; the
// tests use those gaps to see what the transport does without a function to call.
IOMProcs TestTable() {
  IOMProcs table;
  table.getConnInfo = &ConnInfo;
  table.initialize = &Init;
  table.read = &ReadEntry;
  table.getAttribute = &GetAttr;
  table.terminate = &TerminateEntry;
  return table;
}

class IOModuleTransport : public ::testing::Test {
 protected:
  // Clears what an earlier test left in the global state, the terminate count included.
  void SetUp() override { state = TableState{}; }
};

TEST_F(IOModuleTransport, ReadReportsThePlugInsCountNeverMoreThanOffered) {
  // Declared before the transport, which is given its address, so the table is destroyed after it.
  const IOMProcs table = TestTable();
  auto io = ZEPIOMake<TZEPIOIOModuleUT>(platform::Value("printer"), &table);
  ASSERT_EQ(io->Initialize(), kZEPIONoErr);
  char buffer[8];
  std::uint8_t end = 0;
  for (const auto& [reported, expected] : {std::pair{5u, 5u}, {8u, 8u}, {20u, 8u}}) {
    state.readReports = reported;
    // Set again on each pass because Read overwrites it: after the first pass it holds 5, and the
    // second would then offer 5 bytes instead of 8.
    std::uint64_t length = sizeof buffer;
    EXPECT_EQ(io->Read(buffer, &length, &end), kZEPIONoErr);
    EXPECT_EQ(length, expected) << "reported " << reported;
  }
  // Entries the plug-in leaves empty answer -108 instead of being called.
  EXPECT_EQ(io->Open(), kZEPIOMemFullErr);
  EXPECT_EQ(io->Terminate(), kZEPIONoErr);
  // Shows that Terminate reached the table's entry, and did so once.
  EXPECT_EQ(state.terminated, 1);
}

TEST_F(IOModuleTransport, AttributesTheTransportAnswersItself) {
  const IOMProcs table = TestTable();
  auto io = ZEPIOMake<TZEPIOIOModuleUT>(platform::Value("printer"), &table);
  ASSERT_EQ(io->Initialize(), kZEPIONoErr);
  platform::Value value;
  // The attribute map is empty, so a question passed on to GetAttr would come back as
  // kZEPIONotSupported. Success here means the transport gave the answer itself.
  for (const char* key : {kZEPIOAttrTolmGetStatusCommType, kZEPIOAttrTolmGetCapabilityCommType}) {
    EXPECT_EQ(io->GetAttribute(key, &value), kZEPIONoErr);
    EXPECT_EQ(value, platform::Value(kZEPIOAttrTolmCommTypeValue_WR_RD));
  }
  EXPECT_EQ(io->GetAttribute(kZEPIOAttrTolmGetStatusPrint, platform::Value("<?xml?>"), &value),
            kZEPIONotSupported);
  // The table has no setter, and an empty entry would answer kZEPIOMemFullErr. The different
  // status shows that these keys are turned down before the table is consulted.
  for (const char* key : {kUSBBackendDrainOutput, kZEPIOAttrClosePipe, kZEPIOAttrSetQuitFlag})
    EXPECT_EQ(io->SetAttribute(key, platform::Value()), kZEPIONotSupported) << key;
  std::int16_t kind = 0;
  std::string scheme;
  EXPECT_EQ(io->GetCommunicationInfo(&kind, &scheme), kZEPIONoErr);
  EXPECT_EQ(kind, kZEPIOCommBidirectional);
  EXPECT_EQ(scheme, "null");
}

TEST_F(IOModuleTransport, PreferredValuesFollowTheConnectionType) {
  struct Case {
    const char* type;
    // An empty optional leaves the key out of the map, so the plug-in does not know the attribute;
    // that differs from a known value of 0, as in the row with version 300.
    std::optional<long> version, maxWrite;
    std::int64_t writeSize, readInterval, ticks;
  };
  // The network type takes the plug-in's maximum write size only from version 256 on and only if
  // that size is not zero: 256 with 65536 gives 65536, while 255 with the same size falls back to
  // 4096. Read interval and ticks depend on the type alone.
  const Case cases[] = {
      {"USB", {}, {}, 4096, 500000, 6},
      {"Kelvo QK FireWire", {}, {}, 32768, 500000, 6},
      {"Kelvo QK Network", 256, 65536, 65536, 1000000, 3},
      {"Kelvo QK Network", 255, 65536, 4096, 1000000, 3},
      {"Kelvo QK Network", {}, 65536, 4096, 1000000, 3},  // version unknown
      {"Kelvo QK Network", 300, 0, 4096, 1000000, 3},     // no usable size
      {"Bluetooth", {}, {}, 4096, 500000, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.version.value_or(-1)));
    // SetUp runs once per test, not per row, so without this a version or size from one row would
    // carry over into the next.
    state = TableState{};
    state.connectionType = c.type;
    if (c.version) state.attributes[kQKNPIOMExtGetVersionInfo] = platform::Value(*c.version);
    if (c.maxWrite) state.attributes[kQKNPIOMExtGetMaxDataWriteSize] = platform::Value(*c.maxWrite);
    const IOMProcs table = TestTable();
    auto io = ZEPIOMake<TZEPIOIOModuleUT>(platform::Value("printer"), &table);
    ASSERT_EQ(io->Initialize(), kZEPIONoErr);
    EXPECT_EQ(io->GetPreferredWriteSize(), c.writeSize);
    EXPECT_EQ(io->GetPreferredReadInterval(), c.readInterval);
    EXPECT_EQ(io->GetPreferredDeviceIDTicks(), c.ticks);
    EXPECT_EQ(io->GetPreferredReadSize(), 4096);
    EXPECT_EQ(io->GetPreferredGetDeviceIDSize(), 1024);
  }
}

// No plug-in installed: the install folder is an empty one.
class NoPlugInInstalled : public ::testing::Test {
 protected:
  // Points KELVO_INSTALL_DIR at an empty folder, so that plug-ins installed on the machine cannot
  // be found. The process ID in the name keeps test processes running at the same time from
  // removing each other's folder.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("printerio-noplugin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    ::setenv("KELVO_INSTALL_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("KELVO_INSTALL_DIR");
    std::filesystem::remove_all(folder_);
  }
  // Wraps the URI as a serialized property list under "Printer URI", the form from which the
  // transport learns which plug-in to load.
  static platform::Value AddressOf(const std::string& uri) {
    platform::Dictionary root{{"Printer URI", uri}};
    auto data = platform::serializePropertyList(platform::Value(root), platform::PlistFormat::Xml);
    return platform::Value(*data);
  }
  std::filesystem::path folder_;
};

TEST_F(NoPlugInInstalled, EveryOperationAnswersMemFullInsteadOfCallingAnEmptyTable) {
  // With a null table the transport has to load a plug-in itself, which fails here. The calls
  // below go on after the failed Initialize on purpose: each must return an error or a default.
  auto io = ZEPIOMake<TZEPIOIOModuleUT>(AddressOf("usb://Kelvo/KV?serial=1"), nullptr);
  EXPECT_EQ(io->Initialize(), kZEPIOMemFullErr);
  char buffer[4] = {};
  std::uint64_t length = sizeof buffer;
  std::uint8_t end = 0;
  // Filled beforehand so that the check below proves Status clears the text even when it fails.
  std::optional<std::string> text = "stale";
  platform::Value value;
  std::string type;
  EXPECT_EQ(io->Open(), kZEPIOMemFullErr);
  EXPECT_EQ(io->Read(buffer, &length, &end), kZEPIOMemFullErr);
  EXPECT_EQ(length, 0u);
  // The failed Read set it to 0, so it is restored to make Write's own zeroing visible.
  length = sizeof buffer;
  EXPECT_EQ(io->Write(buffer, &length, 0), kZEPIOMemFullErr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(io->Status(&text), kZEPIOMemFullErr);
  EXPECT_FALSE(text);
  EXPECT_EQ(io->GetAttribute(kUSBIOMGetDeviceID, &value), kZEPIOMemFullErr);
  EXPECT_EQ(io->SetAttribute(kUSBIOMSoftReset, platform::Value()), kZEPIOMemFullErr);
  EXPECT_EQ(io->GetConnInfo(&type, nullptr), kZEPIOMemFullErr);
  // Without a connection type the size falls back to 4096, the same value an unknown type gets.
  EXPECT_EQ(io->GetPreferredWriteSize(), 4096);
  EXPECT_EQ(io->Close(0), kZEPIOMemFullErr);
  EXPECT_EQ(io->Terminate(), kZEPIOMemFullErr);
}

// Known schemes, an unsupported one and a string that is no URI all end in the same status, with
// both pointers left empty.
TEST_F(NoPlugInInstalled, LoadingFailsForEveryScheme) {
  for (const char* uri : {"usb://Kelvo/KV?serial=1", "qknp://10.0.0.1/", "bluetooth://x/",
                          "ipp://10.0.0.1/", "not a uri"}) {
    std::shared_ptr<platform::Plugin> plugIn;
    std::shared_ptr<IOMInterface> interface;
    std::string deviceURI, scheme;
    EXPECT_EQ(
        TZEPIOIOModuleUT::LoadIOMPlugIn(AddressOf(uri), &plugIn, &interface, &deviceURI, &scheme),
        kZEPIOMemFullErr)
        << uri;
    EXPECT_FALSE(plugIn);
    EXPECT_FALSE(interface);
  }
}

TEST_F(NoPlugInInstalled, AHybridLetsGoOfAnInnerTransportThatCannotStart) {
  // The utility's hybrid picks the I/O-module transport for usb; its
  // failure is the answer, and nothing is left to write to.
  auto hybrid = ZEPIOMake<TZEPIOIOHybridUT>(AddressOf("usb://Kelvo/KV?serial=1"));
  EXPECT_EQ(hybrid->InitializeWithParams(nullptr, nullptr, nullptr, 0), kZEPIOMemFullErr);
  EXPECT_EQ(hybrid->Inner(), nullptr);
  const char bytes[] = "*PPD-Adobe";
  // Nonzero on entry, so the 0 expected after the refused Write must come from the hybrid.
  std::uint64_t length = sizeof bytes;
  EXPECT_EQ(hybrid->Write(bytes, &length, 0), kZEPIONoInnerTransport);
  EXPECT_EQ(length, 0u);
  // A hybrid without an inner transport answers 0, unlike the module transport, which keeps its
  // default of 4096 after a failed load.
  EXPECT_EQ(hybrid->GetPreferredWriteSize(), 0);
  EXPECT_EQ(hybrid->Terminate(), kZEPIONoInnerTransport);
}

TEST(HybridChoice, InnerTransportByScheme) {
  enum class Inner { None, IOModule, KLMPU, Backend };
  // A null pointer and an unlisted class both count as None. The setup hybrid's Backend rows are
  // not judged here, since their inner transport is gone by the time it could be inspected.
  auto kindOf = [](TZEPIOGenericIO* io) {
    if (!io) return Inner::None;
    if (dynamic_cast<TZEPIOIOModuleUT*>(io)) return Inner::IOModule;
    if (dynamic_cast<TZEPIOKLMPU*>(io)) return Inner::KLMPU;
    if (dynamic_cast<TZEPIOBackendUT*>(io)) return Inner::Backend;
    return Inner::None;
  };
  struct Case {
    const char* uri;
    // The choices of TZEPIOIOHybrid and TZEPIOIOHybridUT for the same URI. They differ where the
    // first falls back to the CUPS backend and the second takes nothing; for dnssd the service
    // type decides, so _ipp and _odd part ways.
    Inner setup, utility;
  };
  const Case cases[] = {
      {"lpd://10.0.0.5/queue", Inner::KLMPU, Inner::KLMPU},
      {"socket://10.0.0.5:9100", Inner::KLMPU, Inner::KLMPU},
      {"ipps://10.0.0.5/ipp/print", Inner::KLMPU, Inner::KLMPU},
      {"dnssd://Printer._ipp._tcp.local./", Inner::KLMPU, Inner::KLMPU},
      {"dnssd://Printer._odd._tcp.local./", Inner::Backend, Inner::None},
      {"bluetooth://00:11:22/", Inner::Backend, Inner::None},
      {"riousbprint://x/", Inner::Backend, Inner::None},
  };
  // The CUPS backend transport takes this process's descriptors 1, 3 and 4,
  // so each case runs in a child, with a program folder that holds no
  // backend: the queue setup tool's hybrid then answers the backend
  // transport's failure (not -9000) and keeps nothing.
  for (const Case& c : cases)
    test::RunInForkedChild([&] {
      // Set inside the child, where the environment changes below also stay, so neither reaches
      // the parent or the next row.
      SCOPED_TRACE(c.uri);
      ::setenv("CUPS_SERVERBIN", "/nonexistent-serverbin", 1);
      ::setenv("KELVO_INSTALL_DIR", PRINTERIO_PLUGIN_INSTALL_DIR, 1);
      platform::Dictionary root{{"Printer URI", c.uri}};
      const platform::Value address(
          *platform::serializePropertyList(platform::Value(root), platform::PlistFormat::Xml));
      auto setup = ZEPIOMake<TZEPIOIOHybrid>(address);
      const ZEPIOStatus setupStatus = setup->InitializeWithParams(nullptr, nullptr, nullptr, 0);
      // The backend cannot start, so Inner() is null just as if nothing had been chosen. Only the
      // status tells the two apart: an error other than kZEPIONoInnerTransport means a backend was
      // tried.
      if (c.setup == Inner::Backend) {
        EXPECT_NE(setupStatus, kZEPIONoErr);
        EXPECT_NE(setupStatus, kZEPIONoInnerTransport);
        EXPECT_EQ(setup->Inner(), nullptr);
      } else {
        EXPECT_EQ(kindOf(setup->Inner()), c.setup);
      }
      auto utility = ZEPIOMake<TZEPIOIOHybridUT>(address);
      const ZEPIOStatus status = utility->InitializeWithParams(nullptr, nullptr, nullptr, 0);
      EXPECT_EQ(kindOf(utility->Inner()), c.utility);
      // The status is checked only where no transport is expected; in the other rows the class of
      // the inner transport is what counts.
      if (c.utility == Inner::None) {
        EXPECT_EQ(status, kZEPIONoInnerTransport);
      }
      // Both hybrids are ended only after their inner transports have been inspected.
      setup->Terminate();
      utility->Terminate();
    });
}

}  // namespace
}  // namespace printerio
