// The simulator's one poll loop: the raw port, the service port (LINK, NMMP
// and CTL hellos), the links they open, status pacing and the control
// channel. No threads and no locks: everything happens between two polls.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "event_log.h"
#include "input_parser.h"
#include "nmmp_session.h"
#include "platform/core/result.h"
#include "printer.h"
#include "simwire/vstc.h"

namespace printersim {

class Server {
 public:
  Server(Printer& printer, EventLog& log, std::filesystem::path workdir);
  ~Server();

  // Binds both ports (port 0: the system picks) on the address.
  platform::Status listen(const std::string& address);
  int rawPort() const { return rawPort_; }
  int svcPort() const { return svcPort_; }
  // Runs until `stopFd` becomes readable or a control line says QUIT.
  void run(int stopFd);

 private:
  enum class Kind { Raw, Hello, Usb, Net, Pipe, Ctl, Nmmp };
  struct Wait {
    Millis deadline = 0;
    std::uint64_t from = 1;
    std::string pattern;
  };
  struct Link {
    int id = 0;
    int fd = -1;
    Kind kind = Kind::Hello;
    InputParser parser;
    std::string lineBuffer;  // hello and control lines
    std::string out;
    std::ofstream input;       // link-N.in: every byte received on a data link
    bool holdAnswers = false;  // answers wait for the SNMP table instead of going out
    std::vector<std::string> heldAnswers;
    Millis lastStatus = -1000000;
    std::uint64_t statusChange = ~std::uint64_t{0};
    bool firstPacket = true;
    simwire::VstcFields lastFields;  // what the link was last told (for deltas)
    std::uint64_t mark = 1;          // a control link's WAIT looks from here
    std::optional<Wait> wait;
    std::vector<int> syncs;  // links this control link waits to be drained
    bool closing = false;
    // A management-protocol connection (server_nmmp.cpp).
    std::unique_ptr<NmmpSession::Host> nmmpHost;
    std::unique_ptr<NmmpSession> nmmp;
    bool nmmpData = false;  // the print-data channel
  };
  // "FAULT nmmp <code> <n>": the next n management-protocol hellos are
  // answered "FAULT <code>".
  struct NmmpFault {
    int code = 0;
    int left = 0;
  };
  class NmmpHost;

  Millis now() const;
  void accept(int listener, bool raw);
  void readLink(Link& link);
  void takeData(Link& link, std::string_view bytes);
  void takeHello(Link& link, const std::string& line);
  void takeNmmpHello(Link& link, const std::vector<std::string>& words);
  void takeNmmpBytes(Link& link, std::string_view bytes);
  void takeControl(Link& link, const std::string& line);
  std::string control(Link& link, const std::string& line);
  void finishDeferred(Link& link);
  void sendStatus(Millis now);
  void closeLink(Link& link, bool aborted);
  void dropClosed();
  void runRules();
  void pushAnswer(Link& link, const std::string& document);
  // CTL STOPAT: sends what the links have queued, then stops this process.
  void stopAfterSending();
  Link* findLink(int id);
  bool isDataLink(const Link& link) const;

  Printer& printer_;
  EventLog& log_;
  std::filesystem::path workdir_;
  int rawListener_ = -1, svcListener_ = -1;
  int rawPort_ = 0, svcPort_ = 0;
  int nextLinkId_ = 1;
  std::uint64_t answerSequence_ = 1;
  std::map<int, std::unique_ptr<Link>> links_;
  bool quit_ = false;
  // CTL HOLD on: another host holds the printer, every LINK hello is BUSY.
  bool heldByAnotherHost_ = false;
  // CTL STOPAT <pattern>: the printer hangs (stops itself) once an event
  // holding the pattern is logged, at the end of that pass of its loop. A
  // test that stops the printer itself on seeing the event would race the
  // printer, which may have gone on to finish the request by then.
  std::optional<std::string> stopAt_;
  bool stopPending_ = false;
  // Answers of the management link's data channel, delivered once (on a
  // poll of that channel or inside the next GetStatus answer).
  std::vector<std::string> nmmpAnswers_;
  NmmpFault nmmpFault_;
  // The scenario's rules: which have fired, and control lines waiting to run.
  std::vector<bool> ruleFired_;
  std::vector<std::string> ruleLines_;
  Millis lastStatusLog_ = -1000000;
  const std::chrono::steady_clock::time_point start_;
};

}  // namespace printersim
