// Opening a media database from a queue's PPD: any PPD gives a handle or
// none, never a crash, and every query on what it loaded stays in bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mediadex/mediadex.h"

// libcups's PPD reader leaks a string on some malformed files; that leak is
// not Mediadex's, so the leak checker is told to pass over it.
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdOpen\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    char name[] = "/tmp/mediadex-ppd-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    return std::string(name);
  }();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  ppd_file_t* ppd = platform::ppd::openFile(path.c_str());
  if (ppd == nullptr) return 0;
  MDXHandle h = MDXOpenWithPPD(ppd);
  _tagMDXAvailableMedia list{};
  if (MDXCreateAvailableMedia(h, &list, 0, 0)) {
    for (std::uint64_t i = 0; i < list.count; ++i) {
      MDXSelection media = MDXFilterMedia(h, list.media[i]);
      _tagMDXAvailableColorMode colors{};
      if (media != nullptr && MDXGetAvailableColorMode(h, media, &colors)) {
        if (colors.count > kMDXMaxTwoValues) std::abort();
      }
      char name[256];
      unsigned long length = 0;
      (void)MDXGetMediaName(h, list.media[i], "EN", name, sizeof name, &length, 0);
    }
    std::free(list.media);
  }
  MDXClose(h);
  platform::ppd::close(ppd);
  return 0;
}
