// The printer a simulator plays: its state, what it does with each input
// unit, the job timeline and what it reports (status fields, device ID,
// answer documents, the session record, SNMP rows).
//
// It knows nothing of sockets: the server hands it units per link and the
// current time (milliseconds since start), and sends what it returns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "event_log.h"
#include "input_parser.h"
#include "scenario.h"
#include "simwire/vstc.h"

namespace printersim {

using Millis = std::int64_t;

// Printer states as reported in "STS".
inline constexpr int kStateIdle = 0;
inline constexpr int kStateBusy = 1;
inline constexpr int kStateAsleep = 16;
// Job states as reported in "JST".
inline constexpr int kJobRunning = 1;
inline constexpr int kJobCancelled = 2;
inline constexpr int kJobOperation = 3;
inline constexpr int kJobDone = 4;
inline constexpr int kJobNone = 255;

class Printer {
 public:
  Printer(Scenario scenario, EventLog& log, std::filesystem::path workdir);

  // Runs every unit the parser holds for this link; returns the answer
  // documents for the link, in order.
  std::vector<std::string> takeInput(int link, InputParser& parser, Millis now);
  // The link went away; `aborted` when it ended without a clean close.
  void linkClosed(int link, bool aborted, Millis now);
  // Advances timers (operations ending, a finished job's state expiring).
  void tick(Millis now);
  // When tick next has something to do; nothing when no timer runs.
  std::optional<Millis> nextDeadline() const;

  // --- what it reports -------------------------------------------------------
  simwire::VstcFields statusFields() const;
  std::string statusPacket() const { return simwire::encodeVstcPacket(statusFields()); }
  std::string deviceIdText() const;
  // The 388-byte session record: names of the open (or last) job in UTF-16BE
  // at 4 (computer), 68 (user) and 132 (document).
  std::string sessionRecord() const;
  // The value of one SNMP object; an empty value ends a table; nothing for an
  // object the printer does not have. Table B rows are taken from
  // `heldAnswers` (each is delivered once).
  std::optional<std::string> snmpValue(const std::string& oid,
                                       std::vector<std::string>& heldAnswers);
  // The answer document of GetCapability for the media.
  std::string mediaCapabilityDocument() const;

  // --- scripting ---------------------------------------------------------------
  void cancelJob(Millis now, std::string_view why);
  void softReset(int link, Millis now);
  // "on", "off" or "sleep"; false for anything else.
  bool setPower(std::string_view mode, Millis now);
  bool poweredOff() const { return off_; }
  void setError(int code, bool active);
  void queueResult(const std::string& op, const std::string& result, int times);
  // Paths: printer.state, job.state, job.id, page.cur, page.done, errors,
  // ink.<colour>.<field>, waste.<n>.<field>, feeder.<bin>.<field>,
  // setting.<key>, hdd.available, hdd.present, queue.
  std::optional<std::string> get(std::string_view path) const;
  bool set(std::string_view path, std::string_view value);
  const Scenario& scenario() const { return s_; }
  // The link that owns the open job (0: none).
  int jobOwner() const { return jobOpen_ ? jobOwner_ : 0; }
  std::string jobId() const { return jobId_; }
  // Each change of what statusFields() reports raises this counter.
  std::uint64_t changeCount() const { return changes_; }

 private:
  struct Command {
    std::string operation;
    std::string service;
    std::map<std::string, std::string> params;  // by local name
  };
  struct Reply {
    std::string result = "OK";
    std::string jobID;
    std::string format;
    std::string fields;
    std::optional<std::string> data;
    std::optional<bool> more;
  };

  void runUnit(int link, const Unit& unit, InputParser& parser, Millis now,
               std::vector<std::string>& answers);
  void runFramedLine(int link, const std::string& line, Millis now);
  void runFramedCommand(const FramedCommand& command, Millis now);
  // The maintenance both command formats carry out alike.
  void runCleaning(const std::string& type, Millis now);
  void runTestPrint(Millis now);
  std::optional<Command> readCommand(const std::string& document) const;
  Reply runCommand(int link, const Command& command, InputParser& parser, Millis now);
  void startOperation(const std::string& name, Millis now);
  void applyConfiguration(const std::map<std::string, std::string>& params);
  std::string answerDocument(const Command& command, const Reply& reply) const;
  void setJobState(int state, int link, std::string_view why);
  void changed() { ++changes_; }

  Scenario s_;
  EventLog& log_;
  std::filesystem::path workdir_;
  int state_ = kStateIdle;
  bool off_ = false;
  // The job.
  bool jobOpen_ = false;
  int jobOwner_ = 0;
  int jobState_ = kJobNone;
  int jobCounter_ = 101;
  std::string jobId_;
  std::string jobService_;
  std::string jobName_, userName_, computerName_;
  std::optional<Millis> jobStateExpires_;  // done or cancelled state turns into "none"
  std::optional<Millis> wakeAt_;           // an asleep printer is awake from then on
  bool endRequested_ = false;
  std::string runningOperation_;
  Millis operationEnds_ = 0;
  int printFileCounter_ = 0;
  std::optional<std::filesystem::path> printFile_;
  // Counters and resources.
  int pagesCurrent_ = 0, pagesDone_ = 0;
  // A resource transfer (StartResource .. EndResource) and the resource it
  // sends, chosen by the first request that names a format.
  bool resourceTransferOpen_ = false;
  std::optional<std::size_t> resource_;
  std::size_t resourceOffset_ = 0;
  std::uint64_t changes_ = 0;
  Millis lastZeroLog_ = -1000000;
  std::uint64_t zeroBytes_ = 0;
};

}  // namespace printersim
