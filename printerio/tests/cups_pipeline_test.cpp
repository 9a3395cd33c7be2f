// The CUPS pipeline transport: its scheme table, the readers of side-channel
// answers, and (in forked children, on real descriptors 1, 3 and 4) its
// exchanges with a backend's side channel, back channel and data pipe.
#include <cups/sidechannel.h>
#include <gtest/gtest.h>
#include <platform/core/system.h>
#include <printerio/TQKPrinterIO.h>
#include <printerio/TZEPIOBackend.h>
#include <printerio/ZEPIOSideChannelAnswers.h>
#include <signal.h>
#include <suite/vendor.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>

#include "forked_child.h"
#include "side_channel_peer.h"

namespace printerio {
namespace {

using test::PipelineEnds;
using test::RunInForkedChild;
using test::SideChannelMessage;

ZEPIORef<TZEPIOBackend> Pipeline(const std::string& uri) {
  auto io = ZEPIOMake<TZEPIOBackend>(platform::Value(uri));
  EXPECT_EQ(io->InitializeWithParams(nullptr, nullptr, nullptr, 0), kZEPIONoErr);
  return io;
}

std::string Row(const char* table, int n) {
  return TZEPIOBackend::VendorObject(table) + ".1." + std::to_string(n);
}

// Answers SNMP requests from a table of object -> value (missing: empty).
PipelineEnds::Handler SNMPAgent(std::map<std::string, std::string> values) {
  return [values](const SideChannelMessage& request) -> std::optional<SideChannelMessage> {
    if (request.command != CUPS_SC_CMD_SNMP_GET) {
      return SideChannelMessage{request.command, CUPS_SC_STATUS_OK, ""};
    }
    const std::string object(request.data.c_str());
    auto found = values.find(object);
    return SideChannelMessage{CUPS_SC_CMD_SNMP_GET, CUPS_SC_STATUS_OK,
                              object + '\0' + (found == values.end() ? "" : found->second)};
  };
}

TEST(CupsPipeline, CommunicationKindsFollowTheScheme) {
  struct Case {
    const char* uri;
    platform::OSVersion os;
    std::int16_t kind;
    const char* name;
  } cases[] = {
      {"dnssd://Some%20Printer._ipp._tcp.local./", {10, 10, 0}, 3, "ipp"},
      {"dnssd://x._scanner._tcp.local./", {10, 10, 0}, 0, "null"},
      {"mdns://x._pdl-datastream._tcp.local./", {10, 10, 0}, 1, "socket"},
      {"ipps://printer/ipp/print", {10, 8, 5}, 1, "ipp"},
      {"usb://Kelvo/Model?serial=1", {10, 10, 0}, 2, "usb"},
      {"kelvovqnetwork://10.0.0.2", {10, 10, 0}, 2, "kelvovqnetwork"},
      {"lpd://host/queue", {10, 10, 0}, 1, "lpd"},
      {"file:///dev/null", {10, 10, 0}, 0, "null"},
      {"no scheme at all", {10, 10, 0}, 0, "null"},
  };
  for (const Case& c : cases) {
    platform::setOSVersion(c.os);
    auto io = Pipeline(c.uri);
    std::int16_t kind = -1;
    std::string name;
    EXPECT_EQ(io->GetCommunicationInfo(&kind, &name), kZEPIONoErr);
    EXPECT_EQ(kind, c.kind) << c.uri;
    EXPECT_EQ(name, c.name) << c.uri;
  }
  platform::resetOSVersion();
}

TEST(CupsPipeline, SchemesAreTakenOnlyInTheirWellFormedShape) {
  EXPECT_EQ(ZEPIOSchemeOfDeviceURI("usb://x"), "usb");
  EXPECT_EQ(ZEPIOSchemeOfDeviceURI("a+b.c-d:rest"), "a+b.c-d");
  EXPECT_EQ(ZEPIOSchemeOfDeviceURI("../bin/sh:x"), "");
  EXPECT_EQ(ZEPIOSchemeOfDeviceURI("9p://x"), "");
  EXPECT_EQ(ZEPIOSchemeOfDeviceURI(":x"), "");
  std::string scheme;
  Pipeline("/tmp/file")->GetSchemeOfDeviceURI(&scheme);
  EXPECT_EQ(scheme, "null");
}

TEST(SideChannelAnswers, SNMPAnswersAreReadWithinTheirLength) {
  struct Case {
    const char* name;
    std::string answer;
    std::uint64_t capacity;
    ZEPIOStatus result;
    std::string value;
  } cases[] = {
      {"value", std::string(".1.2\0abc", 8), 16, kSNMPGotValue, "abc"},
      {"empty value ends a table", std::string(".1.2\0", 5), 16, kSNMPGotValue, ""},
      {"no zero byte after the object", ".1.2abc", 16, kSNMPBadMessage, ""},
      {"nothing at all", "", 16, kSNMPBadMessage, ""},
      {"another object", std::string(".1.3\0abc", 8), 16, kSNMPStaleAnswer, ""},
      {"a longer object with the same start", std::string(".1.2.1\0abc", 10), 16,
       kSNMPStaleAnswer, ""},
      {"value as long as the buffer", std::string(".1.2\0abcd", 9), 4, kSNMPValueTooLong, ""},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(c.capacity, 'x');
    std::uint64_t length = c.capacity;
    EXPECT_EQ(ZEPIOReadSNMPAnswer(reinterpret_cast<const std::uint8_t*>(c.answer.data()),
                                  c.answer.size(), ".1.2", buffer.data(), &length),
              c.result)
        << c.name;
    if (c.result == kSNMPGotValue) {
      EXPECT_EQ(std::string(buffer.data(), length), c.value) << c.name;
      EXPECT_EQ(buffer[length], '\0') << c.name;
    }
  }
}

std::string SessionRecord(const std::u16string& computer, const std::u16string& user,
                          const std::u16string& document) {
  std::string record(388, '\0');
  auto put = [&](std::size_t offset, const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      record[offset + 2 * i] = static_cast<char>(text[i] >> 8);
      record[offset + 2 * i + 1] = static_cast<char>(text[i] & 0xFF);
    }
  };
  put(4, computer);
  put(68, user);
  put(132, document);
  return record;
}

TEST(SideChannelAnswers, SessionRecordsGiveTheNamesPresent) {
  const std::string record = SessionRecord(u"mac-1", u"", u"R\u00e9sum\u00e9.pdf");
  platform::Dictionary names =
      ZEPIOReadSessionRecord(reinterpret_cast<const std::uint8_t*>(record.data()), record.size());
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(names.get(kQKNPIOMComputerName), platform::Value("mac-1"));
  EXPECT_EQ(names.get(kQKNPIOMDocumentName), platform::Value("R\xC3\xA9sum\xC3\xA9.pdf"));

  // A name that fills its whole field has no terminator and stays inside it.
  const std::string full = SessionRecord(u"", std::u16string(32, u'u'), u"");
  names = ZEPIOReadSessionRecord(reinterpret_cast<const std::uint8_t*>(full.data()), full.size());
  EXPECT_EQ(names.get(kQKNPIOMUserName), platform::Value(std::string(32, 'u')));

  EXPECT_TRUE(
      ZEPIOReadSessionRecord(reinterpret_cast<const std::uint8_t*>(record.data()), 387).empty());
}

TEST(SideChannelAnswers, StateAnswersNeedTheirLengthWord) {
  platform::Value value("stale");
  EXPECT_EQ(ZEPIOReadStateAnswer(nullptr, 0, true, &value), kZEPIONoErr);
  EXPECT_TRUE(value.isNull());
  const std::uint8_t one[] = {0x00};
  EXPECT_EQ(ZEPIOReadStateAnswer(one, 1, true, &value), CUPS_SC_STATUS_BAD_MESSAGE);
  EXPECT_TRUE(value.isNull());
  const std::string packet = std::string("\0\x08STS:0;", 8);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(packet.data());
  EXPECT_EQ(ZEPIOReadStateAnswer(bytes, packet.size(), true, &value), kZEPIONoErr);
  EXPECT_EQ(value, platform::Value("STS:0;"));
  EXPECT_EQ(ZEPIOReadStateAnswer(bytes, packet.size(), false, &value), kZEPIONoErr);
  EXPECT_EQ(value, platform::Value(platform::Data(packet.begin(), packet.end())));
}

TEST(CupsPipeline, AnSNMPTableEndsAtItsFirstEmptyRow) {
  RunInForkedChild([] {
    PipelineEnds ends(SNMPAgent({{Row(TZEPIOBackend::kStatusTableA, 1), "one"},
                                 {Row(TZEPIOBackend::kStatusTableA, 2), "two"},
                                 {Row(TZEPIOBackend::kStatusTableA, 4), "four"}}));
    auto io = Pipeline("ipp://printer/ipp/print");
    std::vector<platform::Data> rows;
    EXPECT_EQ(io->GetSNMPData(TZEPIOBackend::VendorObject(TZEPIOBackend::kStatusTableA), &rows),
              kSNMPTableEnd);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::string(rows[1].begin(), rows[1].end()), "two");
    EXPECT_EQ(ends.Requests().size(), 3u);
  });
}

TEST(CupsPipeline, AnswersToAnEarlierRequestAreAskedAgainUntilOneMatches) {
  RunInForkedChild([] {
    int stale = 3;
    const std::string firstRow = Row(TZEPIOBackend::kCapabilityTable, 1);
    PipelineEnds ends([&](const SideChannelMessage& request) {
      const std::string object(request.data.c_str());
      const std::string answered = stale-- > 0 ? ".1.9.9" : object;
      const std::string value = object == firstRow ? "media" : "";
      return std::optional(
          SideChannelMessage{CUPS_SC_CMD_SNMP_GET, CUPS_SC_STATUS_OK, answered + '\0' + value});
    });
    auto io = Pipeline("ipp://printer/");
    char value[16];
    std::uint64_t length = sizeof value;
    EXPECT_EQ(io->IOBackendSNMPGet(".1.2.3", value, &length, 5.0), kSNMPStaleAnswer);
    // Row 1 meets two more stale answers, then matches; row 2 ends the table.
    platform::Value capability;
    EXPECT_EQ(io->GetAttribute(kZEPIOAttrTolmGetCapabilityMedia, nullptr, &capability),
              kZEPIONoErr);
    EXPECT_EQ(capability, platform::Value("media"));
    EXPECT_EQ(ends.Requests().size(), 5u);
  });
}

TEST(CupsPipeline, ACancelEndsAnSNMPExchange) {
  RunInForkedChild([] {
    PipelineEnds ends(SNMPAgent({}));
    auto io = Pipeline("ipp://printer/");
    EXPECT_EQ(io->SetAttribute(kZEPIOAttrSetQuitFlag, nullptr), kZEPIONoErr);
    std::vector<platform::Data> rows;
    EXPECT_EQ(io->GetSNMPData(TZEPIOBackend::VendorObject(TZEPIOBackend::kStatusTableA), &rows),
              kSNMPTableCancelled);
    EXPECT_TRUE(ends.Requests().empty());
  });
}

// The cancel of a session's reads (every EndUpdate makes one) must not
// outlive the session: until the link opens again, or the reads resume,
// every status, device-ID and capability read would answer nothing with
// status 0.
TEST(CupsPipeline, ACancelHoldsUntilTheLinkOpensOrTheReadsResume) {
  RunInForkedChild([] {
    const std::string firstRow = Row(TZEPIOBackend::kCapabilityTable, 1);
    PipelineEnds ends(SNMPAgent({{firstRow, "media"}}));
    auto io = Pipeline("ipp://printer/");
    using Resume = std::function<ZEPIOStatus()>;
    const struct Case {
      const char* name;
      Resume resume;
    } cases[] = {
        {"Open", [&] { return io->Open(); }},
        {"the clear key", [&] { return io->SetAttribute(kZEPIOAttrClearQuitFlag, nullptr); }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_EQ(io->SetAttribute(kZEPIOAttrSetQuitFlag, nullptr), kZEPIONoErr);
      platform::Value capability;
      EXPECT_EQ(io->GetAttribute(kZEPIOAttrTolmGetCapabilityMedia, nullptr, &capability),
                kZEPIONoErr);
      EXPECT_TRUE(capability.isNull()) << "cancelled";
      EXPECT_EQ(c.resume(), kZEPIONoErr);
      EXPECT_EQ(io->GetAttribute(kZEPIOAttrTolmGetCapabilityMedia, nullptr, &capability),
                kZEPIONoErr);
      EXPECT_EQ(capability, platform::Value("media"));
    }
  });
}

// The pipeline transport, telling when its quit flag is set.
class ObservedPipeline : public TZEPIOBackend {
 public:
  using TZEPIOBackend::TZEPIOBackend;
  ZEPIOStatus SetAttribute(const std::string& key, const platform::Value& value) override {
    const ZEPIOStatus status = TZEPIOBackend::SetAttribute(key, value);
    if (key == kZEPIOAttrSetQuitFlag) {
      std::lock_guard lock(mutex_);
      quitSet_ = true;
      changed_.notify_all();
    }
    return status;
  }
  bool WaitForQuitFlag() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return quitSet_; });
  }

 protected:
  ~ObservedPipeline() override = default;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool quitSet_ = false;
};

// A session on an IPP printer whose status table never ends: its status
// thread walks the table row by row. A close, normal or aborting, ends the
// walk at its next row instead of waiting for thousands of rows.
TEST(CupsPipeline, ClosingTheSessionEndsAnSNMPTableWalk) {
  const std::string deviceID = TZEPIOBackend::kDeviceIDObject;
  const auto rowA = [](int n) { return Row(TZEPIOBackend::kStatusTableA, n); };
  const struct Case {
    std::uint8_t mode;
    std::vector<std::string> requests;  // SNMP objects, or "reset"
  } cases[] = {
      {0, {deviceID, rowA(1), rowA(2), rowA(3)}},
      {1, {deviceID, rowA(1), rowA(2), rowA(3), "reset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    RunInForkedChild([&] {
      std::mutex mutex;
      std::condition_variable changed;
      bool atRowThree = false, released = false;
      // Every row has a value; the answer to row 3 waits for the test.
      PipelineEnds ends([&](const SideChannelMessage& request) -> std::optional<SideChannelMessage> {
        if (request.command != CUPS_SC_CMD_SNMP_GET)
          return SideChannelMessage{request.command, CUPS_SC_STATUS_OK, ""};
        const std::string object(request.data.c_str());
        if (object == Row(TZEPIOBackend::kStatusTableA, 3)) {
          std::unique_lock lock(mutex);
          atRowThree = true;
          changed.notify_all();
          changed.wait(lock, [&] { return released; });
        }
        return SideChannelMessage{CUPS_SC_CMD_SNMP_GET, CUPS_SC_STATUS_OK, object + '\0' + "STS:0;"};
      });
      auto clock = std::make_shared<platform::ManualClock>();
      clock->setAutoAdvance(true);
      auto io = ZEPIOMake<ObservedPipeline>(platform::Value("ipp://printer/"));
      auto session = ZEPIOMake<TQKPrinterIO>(clock);
      ASSERT_EQ(session->InitWithParams(611, io.get(), nullptr, nullptr, nullptr, 0, 1, 1, 0),
                kZEPIONoErr);
      ASSERT_EQ(session->OpenBegin2(), kZEPIONoErr);
      ASSERT_TRUE(session->WaitForOpenToFinish(std::chrono::seconds(20)));
      std::uint8_t done = 0;
      ASSERT_EQ(session->OpenEnd2(&done), kZEPIONoErr);
      ASSERT_TRUE(session->IsOpen());
      {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return atRowThree; }));
      }
      auto closing = std::async(std::launch::async, [&] { return session->Close2(c.mode); });
      EXPECT_TRUE(io->WaitForQuitFlag());
      {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
      }
      EXPECT_EQ(closing.get(), kZEPIONoErr);
      std::vector<std::string> requests;
      for (const SideChannelMessage& request : ends.Requests()) {
        requests.push_back(request.command == CUPS_SC_CMD_SNMP_GET ? request.data.c_str()
                           : request.command == CUPS_SC_CMD_SOFT_RESET ? "reset"
                                                                       : "other");
      }
      EXPECT_EQ(requests, c.requests);
      session->Terminate();
    });
  }
}

TEST(CupsPipeline, StatusOfAnIPPPrinterIsServedFromTheSNMPCache) {
  RunInForkedChild([] {
    const std::string rowA(500, 'A');
    PipelineEnds ends(SNMPAgent({{Row(TZEPIOBackend::kStatusTableA, 1), rowA},
                                 {Row(TZEPIOBackend::kStatusTableB, 1), "B"}}));
    auto io = Pipeline("ipp://printer/");
    char buffer[200];
    std::uint64_t length = sizeof buffer;
    std::uint8_t end = 9;
    EXPECT_EQ(io->Read(buffer, &length, &end), kZEPIONoErr);
    EXPECT_EQ(length, 200u);
    EXPECT_EQ(end, 0);
    const std::size_t asked = ends.Requests().size();
    EXPECT_EQ(asked, 4u);  // A1, A2 (empty), B1, B2 (empty)
    std::string rest;
    for (int i = 0; i < 2; ++i) {
      length = sizeof buffer;
      io->Read(buffer, &length, &end);
      rest.append(buffer, length);
    }
    EXPECT_EQ(rest, std::string(300, 'A') + "B");
    EXPECT_EQ(ends.Requests().size(), asked);  // served from memory
  });
}

TEST(CupsPipeline, BackChannelBytesAreReadAsStatus) {
  RunInForkedChild([] {
    PipelineEnds ends(SNMPAgent({}));
    auto io = Pipeline("usb://Kelvo/X");
    const std::string packet("\0\x08STS:0;", 8);
    ASSERT_EQ(::write(ends.backWrite(), packet.data(), packet.size()), 8);
    char buffer[64];
    std::uint64_t length = sizeof buffer;
    EXPECT_EQ(io->Read(buffer, &length, nullptr), kZEPIONoErr);
    EXPECT_EQ(std::string(buffer, length), packet);
  });
}

TEST(CupsPipeline, AfterAFailedWriteTheSideChannelIsLeftAlone) {
  RunInForkedChild([] {
    ::signal(SIGPIPE, SIG_IGN);
    PipelineEnds ends(SNMPAgent({}));
    auto io = Pipeline("usb://Kelvo/X");
    ASSERT_EQ(io->Open(), kZEPIONoErr);
    ends.CloseDataRead();
    std::uint64_t length = 4;
    EXPECT_EQ(io->Write("data", &length, 0), EPIPE);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(io->SetAttribute(kUSBIOMSoftReset, nullptr), EPIPE);
    EXPECT_EQ(io->Close(1), kZEPIONoErr);
    EXPECT_TRUE(ends.Requests().empty());
    // Close cleared the error: the next reset is sent.
    EXPECT_EQ(io->SetAttribute(kUSBIOMSoftReset, nullptr), kZEPIONoErr);
    EXPECT_EQ(ends.Requests().size(), 1u);
  });
}

TEST(CupsPipeline, AnAbortLetsGoOfAWriteToAStalledPrinter) {
  RunInForkedChild([] {
    PipelineEnds ends(SNMPAgent({}));
    auto io = Pipeline("usb://Kelvo/X");
    ASSERT_EQ(io->Open(), kZEPIONoErr);
    const int pipeSize = ::fcntl(1, F_GETPIPE_SZ);
    const std::string data(4 * static_cast<std::size_t>(pipeSize), 'p');
    auto writing = std::async(std::launch::async, [&] {
      std::uint64_t length = data.size();
      const ZEPIOStatus status = io->Write(data.data(), &length, 0);
      return std::pair(status, length);
    });
    // The printer reads nothing: wait until the pipe is full.
    int held = 0;
    while (held < pipeSize) {
      ASSERT_EQ(::ioctl(ends.dataRead(), FIONREAD, &held), 0);
      std::this_thread::yield();
    }
    EXPECT_EQ(io->Close(1), kZEPIONoErr);
    const auto [status, length] = writing.get();
    EXPECT_EQ(status, kZEPIONoErr);
    EXPECT_EQ(length, static_cast<std::uint64_t>(pipeSize));
    std::uint64_t more = 1;
    EXPECT_EQ(io->Write("x", &more, 0), ECANCELED);  // until the link opens again
  });
}

TEST(CupsPipeline, ClosingThePipeLeavesDevNullOnStandardOutput) {
  RunInForkedChild([] {
    PipelineEnds ends(SNMPAgent({}));
    auto io = Pipeline("ipp://printer/");
    ASSERT_EQ(io->Open(), kZEPIONoErr);
    EXPECT_EQ(io->SetAttribute(kZEPIOAttrClosePipe, nullptr), kZEPIONoErr);
    struct stat out {
    }, null{};
    ASSERT_EQ(::fstat(1, &out), 0);
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_EQ(out.st_rdev, null.st_rdev);
    std::uint64_t length = 3;
    EXPECT_EQ(io->Write("abc", &length, 0), EPIPE);
    EXPECT_EQ(length, 0u);
    std::fflush(stdout);
  });
}

TEST(CupsPipeline, TheNetworkBackendTellsStatusAndSessionOfAnotherHost) {
  RunInForkedChild([] {
    const std::string record = SessionRecord(u"mac-1", u"ana", u"");
    PipelineEnds ends([&](const SideChannelMessage& request) -> std::optional<SideChannelMessage> {
      switch (request.command) {
        case CUPS_SC_CMD_GET_STATE:
          return SideChannelMessage{request.command, CUPS_SC_STATUS_OK,
                                    std::string("\0\x08STS:1;", 8)};
        case CUPS_SC_CMD_GET_BIDI:
          return SideChannelMessage{request.command, CUPS_SC_STATUS_OK, record};
        case CUPS_SC_CMD_GET_DEVICE_ID:
          return SideChannelMessage{request.command, CUPS_SC_STATUS_OK, "MFG:Kelvo;MDL:N;"};
        default:
          return SideChannelMessage{request.command, CUPS_SC_STATUS_NOT_IMPLEMENTED, ""};
      }
    });
    auto io = Pipeline("kelvovqnetwork://10.0.0.2");
    platform::Value value;
    EXPECT_EQ(io->GetAttribute(kQKNPIOMGetStatus, &value), kZEPIONoErr);
    EXPECT_EQ(value, platform::Value("STS:1;"));
    EXPECT_EQ(io->GetAttribute(kQKNPIOMGetStatusCFData, &value), kZEPIONoErr);
    EXPECT_EQ(value.asData()->size(), 8u);
    EXPECT_EQ(io->GetAttribute(kQKNPIOMGetDocumentInfo, &value), kZEPIONoErr);
    ASSERT_TRUE(value.isDictionary());
    EXPECT_EQ(value[kQKNPIOMUserName], platform::Value("ana"));
    EXPECT_EQ(value.asDictionary()->size(), 2u);
    EXPECT_EQ(io->GetAttribute(kUSBIOMGetDeviceID, &value), kZEPIONoErr);
    EXPECT_EQ(value, platform::Value("MFG:Kelvo;MDL:N;"));
    // NOT_IMPLEMENTED counts as done for a reset, and as "not supported" for a drain.
    EXPECT_EQ(io->SetAttribute(kUSBIOMSoftReset, nullptr), kZEPIONoErr);
    EXPECT_EQ(io->SetAttribute(kUSBBackendDrainOutput, nullptr), kZEPIONotSupported);

    // Other schemes do not have these keys.
    auto usb = Pipeline("usb://Kelvo/X");
    EXPECT_EQ(usb->GetAttribute(kQKNPIOMGetStatus, &value), kZEPIONotSupported);
  });
}

TEST(CupsPipeline, AShortStateAnswerIsABadMessage) {
  RunInForkedChild([] {
    PipelineEnds ends([](const SideChannelMessage& request) {
      return std::optional(
          SideChannelMessage{request.command, CUPS_SC_STATUS_OK, std::string(1, '\0')});
    });
    auto io = Pipeline("kelvovqnetwork://10.0.0.2");
    platform::Value value;
    EXPECT_EQ(io->GetAttribute(kQKNPIOMGetStatusCFData, &value), CUPS_SC_STATUS_BAD_MESSAGE);
    EXPECT_TRUE(value.isNull());
  });
}

TEST(CupsPipeline, GarbageFromTheBackendGivesErrorsNotValues) {
  RunInForkedChild([] {
    PipelineEnds ends([](const SideChannelMessage& request) -> std::optional<SideChannelMessage> {
      switch (request.command) {
        case CUPS_SC_CMD_GET_DEVICE_ID:  // longer than the 1,024-byte answer area
          return SideChannelMessage{request.command, CUPS_SC_STATUS_OK, std::string(2000, 'D')};
        case CUPS_SC_CMD_SNMP_GET:  // an answer to another command
          return SideChannelMessage{CUPS_SC_CMD_GET_STATE, CUPS_SC_STATUS_OK, "x"};
        default:
          return SideChannelMessage{request.command, CUPS_SC_STATUS_IO_ERROR, ""};
      }
    });
    platform::Value value;
    auto usb = Pipeline("usb://Kelvo/X");
    EXPECT_EQ(usb->GetAttribute(kUSBIOMGetDeviceID, &value), CUPS_SC_STATUS_TOO_BIG);
    EXPECT_TRUE(value.isNull());
    EXPECT_EQ(usb->SetAttribute(kUSBIOMSoftReset, nullptr), CUPS_SC_STATUS_IO_ERROR);
    auto ipp = Pipeline("ipp://printer/");
    char answer[64];
    std::uint64_t length = sizeof answer;
    EXPECT_EQ(ipp->IOBackendSNMPGet(".1.2", answer, &length, 5.0), CUPS_SC_STATUS_BAD_MESSAGE);
    std::uint64_t read = sizeof answer;
    EXPECT_EQ(ipp->Read(answer, &read, nullptr), kZEPIONoErr);  // reads never fail
    EXPECT_EQ(read, 0u);
  });
}

}  // namespace
}  // namespace printerio
