// The privileged helper's reader of a media update's archive (the
// "archivedData" of an "updateMedia" request, from any administrator): no
// crash, no read outside the bytes, nothing built beyond their size (the
// reader's limit; the sanitizers watch), and the names it would write by are
// what the name check promises: plain, printable, within the queue's folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "helper_requests.h"
#include "profile_store.h"

namespace {

// What isPlainName promises of a name it accepts, byte by byte.
void expectPlain(const std::string& name) {
  if (name.empty() || name.size() > 255 || name.front() == '.') std::abort();
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || c == '/') std::abort();
    if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::Data archived(data, data + size);
  const privhelper::SavedUpdate saved = privhelper::readArchivedData(archived);
  if (saved.error != nullptr) return 0;
  if (saved.ppd.size() > size) std::abort();

  const std::filesystem::path folder(saved.customDir);
  const std::string folderName = folder.filename().string();
  if (privhelper::isPlainName(folderName)) expectPlain(folderName);
  const std::string prefix = privhelper::profileFolderPrefix("Kelvo KLV-S1000 Pro");
  if (privhelper::isProfileFolderName(folderName, prefix) &&
      folderName.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
    std::abort();
  for (const privhelper::Profile& profile : saved.profiles) {
    if (profile.data.size() > size) std::abort();
    const std::string name = std::filesystem::path(profile.path).filename().string();
    if (privhelper::isPlainName(name)) expectPlain(name);
    if (privhelper::isPlainName(profile.name)) expectPlain(profile.name);
  }
  return 0;
}
