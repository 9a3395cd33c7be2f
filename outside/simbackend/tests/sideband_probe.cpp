// A filter for tests of the backend: it sends a marker line of print data,
// then asks every side-channel question a driver asks and writes the answers
// to "<KELVO_PROBE_OUTPUT>/probe-<job>.txt", one line each:
//   <name> <status> <answer in hex>
#include <cups/sidechannel.h>
#include <suite/vendor.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

namespace {

// Gives two digits per byte, high half first, and an empty string for length 0. The cast matters
// where char is signed: byte 0xFF would otherwise be -1 and index before the table.
std::string hex(const char* data, int length) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < length; ++i) {
    out += kHex[static_cast<unsigned char>(data[i]) >> 4];
    out += kHex[static_cast<unsigned char>(data[i]) & 15];
  }
  return out;
}

// The length goes in as the buffer's size and comes back as the answer's size. It is used only
// when the status is OK; otherwise the line ends after the status and a space. Each request waits
// up to ten seconds.
void ask(FILE* out, const char* name, cups_sc_command_t command) {
  static char answer[65540];
  int length = sizeof answer;
  const cups_sc_status_t status = cupsSideChannelDoRequest(command, answer, &length, 10.0);
  std::fprintf(out, "%s %d %s\n", name, static_cast<int>(status),
               hex(answer, status == CUPS_SC_STATUS_OK ? length : 0).c_str());
}

void askSnmp(FILE* out, const std::string& oid) {
  static char answer[65540];
  int length = sizeof answer;
  const cups_sc_status_t status = cupsSideChannelSNMPGet(oid.c_str(), answer, &length, 10.0);
  std::fprintf(out, "SNMP%s %d %s\n", oid.c_str(), static_cast<int>(status),
               hex(answer, status == CUPS_SC_STATUS_OK ? length : 0).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: kelvo-sideband-probe job-id user title copies options [file]\n"
        "A test filter: asks the backend each side-channel question and writes the\n"
        "answers to probe-JOB-ID.txt in the folder KELVO_PROBE_OUTPUT names.\n");
    return 0;
  }
  const char* folder = std::getenv("KELVO_PROBE_OUTPUT");
  // The program name and five job arguments make six; the optional file is not read.
  if (argc < 6 || !folder) {
    std::fprintf(stderr,
                 "ERROR: kelvo-sideband-probe needs the job arguments and KELVO_PROBE_OUTPUT\n");
    return 1;
  }
  std::printf("PROBE-DATA job=%s\n", argv[1]);
  // Output to a pipe is buffered, so without the flush the marker would leave only at exit, after
  // the drain request that is meant to cover it.
  std::fflush(stdout);
  const std::string path = std::string(folder) + "/probe-" + argv[1] + ".txt";
  FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return 1;
  // The drain comes first, right behind the print data. The names are the keys by which the test
  // looks the answers up.
  ask(out, "DRAIN", CUPS_SC_CMD_DRAIN_OUTPUT);
  ask(out, "DEVICEID", CUPS_SC_CMD_GET_DEVICE_ID);
  ask(out, "STATE", CUPS_SC_CMD_GET_STATE);
  ask(out, "BIDI", CUPS_SC_CMD_GET_BIDI);
  ask(out, "RESET", CUPS_SC_CMD_SOFT_RESET);
  const std::string arc = SUITE_SNMP_ARC;
  askSnmp(out, arc + ".1.5.1.6.2.2.1.2.1.1");
  askSnmp(out, arc + ".1.5.1.6.2.2.1.2.1.2");
  askSnmp(out, arc + ".1.5.1.6.3.2.1.2.1.1");
  askSnmp(out, ".1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1");
  std::fclose(out);
  return 0;
}
