// Queue mode over any old PPD: the tool reads its model name, file version,
// languages, texts and reason block, and searches its lines. Whatever the
// file holds, the run never crashes, and a PPD it writes opens with libcups
// and keeps every line within 255 bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "memory_file.h"
#include "platform/printing/cups_ppd.h"
#include "queuesetup/context.h"
#include "queuesetup/ppd_output.h"

// libcups's PPD reader leaks a string on some malformed files.
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdOpen\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("KELVO_INSTALL_DIR", QUEUESETUP_INSTALL_DIR, 1);
  // Every other folder of the suite below a root that is never created: a
  // run in generated or queue mode without a queue writes nothing.
  ::setenv("KELVO_ROOT", "/nonexistent/queuesetup-fuzz", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzsupport::MemoryFile oldPPD;
  static fuzzsupport::MemoryFile written;
  if (!oldPPD.Fill(data, size)) return 0;
  const std::string path = oldPPD.Path();
  // An smb URI is accepted without a printer query, so no input makes the
  // tool reach out to a network printer.
  const char* argv[] = {"Queuesetup", "smb://printer/queue", path.c_str()};
  std::string ppd;
  if (queuesetup::AutoSetupRun(3, argv, &ppd) != 0) return 0;
  if (queuesetup::PPDOutput::firstOverlongLine(ppd) != std::string::npos) std::abort();
  if (!written.Fill(reinterpret_cast<const std::uint8_t*>(ppd.data()), ppd.size())) return 0;
  const std::string writtenPath = written.Path();
  if (!platform::ppd::open(writtenPath.c_str())) std::abort();
  return 0;
}
