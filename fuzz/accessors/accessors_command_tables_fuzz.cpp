// Fuzzes the command-table accessor's use of what the command tables answer:
// the input is a model's Commandtables2.plist; an accessor is made for a
// queue whose PPD names it, and every kind of operation is asked.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "accessors/capacities.h"
#include "accessors/common_accessor_factory.h"

namespace {

namespace fs = std::filesystem;

// What stays the same over all inputs of a run: the folder, the path of the tables file and the
// opened PPD. Only the content and the time of the tables file change from one input to the next.
struct Workspace {
  fs::path folder;
  fs::path tables;
  platform::ppd::File ppd;
  long stamp = 1'000'000'000;  // an mtime of our own per input, so each input is read afresh
};

// The workspace is made on the first call and never deleted, so the exit handler can still reach
// it to find the folder.
Workspace& workspace() {
  static Workspace* w = [] {
    auto* space = new Workspace;
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/accessors-fuzz-XXXXXX";
    space->folder = ::mkdtemp(pattern);
    space->tables = space->folder / "Commandtables2.plist";
    const fs::path ppd = space->folder / "queue.ppd";
    // The PPD names the new folder as the place of the tables, which ties the accessor to the file
    // written for each input. The temporary stream is closed at the end of this statement, so the
    // whole text is on disk before the PPD is opened below.
    std::ofstream(ppd) << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                          "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                          "*PCFileName: \"KLVQ352.ppd\"\n*Product: \"(Kelvo KLV-L6200)\"\n"
                          "*cupsModelNumber: 352\n*KLVQParamModuleType: 1\n*KLVQTableID: 352\n"
                          "*KLVQNameTblPath: \""
                       << space->folder.string()
                       << "\"\n*OpenUI *KLVQMediaType/Media: PickOne\n"
                          "*DefaultKLVQMediaType: 0\n*KLVQMediaType 0/Plain: \"\"\n"
                          "*KLVQMediaType 50/Photo: \"\"\n*CloseUI: *KLVQMediaType\n"
                          "*OpenUI *KLVQTableSwitchInfo/Switch: PickOne\n"
                          "*DefaultKLVQTableSwitchInfo: 1\n*KLVQTableSwitchInfo 1/1: \"\"\n"
                          "*CloseUI: *KLVQTableSwitchInfo\n";
    space->ppd = platform::ppd::open(ppd.c_str());
    // The folder goes when the run ends normally (the PPD is already read).
    std::atexit([] { std::filesystem::remove_all(workspace().folder); });
    return space;
  }();
  return *w;
}

}  // namespace

// Writes the input as the tables file, gives it a new time, makes an accessor and calls its
// operations in turn. The answers are not checked; the run looks only for crashes and whatever the
// sanitizers report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Workspace& w = workspace();
  {
    // The block closes the stream before the time is set. A later flush would write to the file
    // again and replace the chosen time with the current one.
    std::ofstream out(w.tables, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Braced initialisers are evaluated from left to right, so the second entry, the modification
  // time, sees the stamp already raised. The first input gets 1,000,000,001.
  const struct timespec times[2] = {{++w.stamp, 0}, {w.stamp, 0}};
  ::utimensat(AT_FDCWD, w.tables.c_str(), times, 0);

  // 352 is also the model number and the table ID in the PPD written above.
  auto accessor = CommonAccessorFactory::newInstance(352, w.ppd.get());
  if (!accessor) return 0;
  // Both lists are used again by the calls below without being cleared, so operations also meet
  // lists that still hold earlier results.
  accessors::ValueList list{}, other{};
  std::int16_t value = 0;
  for (std::int16_t item : {1, 3, 5, 10, 17, 38, 45, 46, 67, 68, 69, 77, 111}) {
    accessor->GetAvailableValues(item, list, other);
    accessor->GetDefaultValue(item, &value);
  }
  // The settings hold pointers to these variables, not copies, so the variables must live as long
  // as settings is used.
  std::int16_t media = 50, quality = 10, margin = 1, cartridge = 2;
  accessors::SettingsVector settings{};
  settings[accessors::kSlotMediaType] = &media;
  settings[accessors::kSlotPrintQuality] = &quality;
  settings[accessors::kSlotMarginType] = &margin;
  settings[accessors::kSlotCartridge] = &cartridge;
  for (std::int16_t required : {1, 3, 10, 17, 77, 1001}) {
    accessor->GetMenuLinkInfo(settings, -1, required, list);
    accessor->GetMenuLinkInfoDefault(settings, 1, required, &value);
  }
  accessor->GetAvailableMediaByCartridge(4, list);
  tagQKPaperSize paper{};
  tagQKPaperSize* margins = nullptr;
  PMRect rect{};
  accessor->GetMediaSupplyInfo(27, list, other, &paper);
  accessor->GetMediaSupplyInfoDefault(28, &media, &value);
  accessor->GetPaperSizeListForMediaSupply(26, list);
  accessor->GetMediaInfo(50, list, &paper);
  accessor->GetDuplexAutoInfo(list, &paper);
  accessor->GetDiscTrayInfo(&paper);
  accessor->GetMediaGroupInfo(1, 3, &media, &quality);
  accessor->GetOverMargin(0, 3, 0, 0, 3, &rect);
  accessor->GetEnumMargin(21000, 29700, 0, 256, 0, 27, 0, 0, 0, 0, 0, &margins);
  accessor->GetTOLMSupplyCmdInfo(28, &value);
  accessor->GetPrinterSupportUserDefSize(&paper);
  accessor->GetESCCOMMAND(0);
  // The buffers for names take their sizes from the accessors' own constants, so they follow when
  // those limits change.
  char name[accessors::kProfileNameBufferSize];
  // Only media and quality are given; the other pointers are null, which exercises the call with
  // those settings absent.
  accessor->GetProfileInfoC(&media, &quality, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, 352, name);
  accessors::ListName names[accessors::kProfileListCapacity];
  accessor->GetProfileInfoList(names, &value);
  accessor->GetProfileTypeByName("x", &value);
  return 0;
}
