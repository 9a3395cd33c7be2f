// The media-database back end over the sample model 611: its installed
// media database and media tables (read from the source tree), its fixture
// PPD, and variants of its database made in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accessors/common_accessor_factory.h"
#include "mediadex/files.h"
#include "mediatables_writer/table_source.h"
#include "mediatables_writer/table_writer.h"
#include "platform/core/file_io.h"
#include "platform/core/plist.h"
#include "platform/printing/cups_ppd.h"
#include "suitetest/fixture_files.h"
#include "suitetest/temp_root.h"

namespace mediadbtest {

namespace fs = std::filesystem;

inline const fs::path kSourceRoot = ACCESSORS_SOURCE_ROOT;
inline const fs::path kInstall = kSourceRoot / "data/install";
inline const fs::path kFolder611 =
    kInstall / "QKPrinter/Resources/Database/ZEPKLVS1000Pro.db/Contents/Resources";
inline const fs::path kPrinter611 = kSourceRoot / "data/sim/media/model-611";
inline const fs::path kPPD611 = kSourceRoot / "testing/fixtures/ppd/kelvo-klv-s1000-pro.ppd";

inline const fs::path kTables611 = kSourceRoot / "data/mediatables/sources/model-611.tables";
inline constexpr std::int16_t kModel = 611;
inline const std::string kPrefix = "custom-media-type-kelvo-";
// The 16-bit media IDs of model 611.
inline constexpr std::int16_t kPrinterSetting = 200, kPlain = 0, kGlossy = 50, kMatte = 51,
                              kFineArt = 42, kPostcard = 16;

// The installed file collection of a folder: the header, then every .mdx and
// .mdn in name order.
inline std::vector<std::string> collection(const fs::path& folder, bool withHeader = true) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".mdx" || ext == ".mdn") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> out = {folder.string() + "/"};
  if (withHeader && fs::exists(folder / "pop-header.pop")) out.push_back("pop-header.pop");
  out.insert(out.end(), names.begin(), names.end());
  return out;
}

struct FileList {
  std::vector<std::string> entries;
  std::vector<const char*> pointers;
  explicit FileList(std::vector<std::string> e) : entries(std::move(e)) {
    for (const std::string& s : entries) pointers.push_back(s.c_str());
  }
  const char** data() { return pointers.data(); }
  unsigned long size() const { return pointers.size(); }
};

class MediaDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("KELVO_INSTALL_DIR", kInstall.c_str(), 1); }
  void TearDown() override {
    if (ppd_ != nullptr) platform::ppd::close(ppd_);
    ::unsetenv("KELVO_INSTALL_DIR");
  }

  std::unique_ptr<CommonAccessor> byFiles(const fs::path& folder = kFolder611) {
    files_ = std::make_unique<FileList>(collection(folder));
    return CommonAccessorFactory::newInstance(kModel, files_->data(), files_->size());
  }
  std::unique_ptr<CommonAccessor> byPPD() {
    ppd_ = platform::ppd::openFile(kPPD611.c_str());
    return CommonAccessorFactory::newInstance(kModel, ppd_);
  }

  // A copy of the installed folder with one media's MDX (or, with the
  // extension ".mdn", its MDN) replaced.
  fs::path variant(const std::string& lastGroup,
                   const std::function<void(platform::Value&)>& change,
                   const std::string& extension = ".mdx") {
    const fs::path folder = root_.path() / ("variant-" + std::to_string(variants_++));
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(kFolder611))
      if (entry.path().extension() != ".tbl")
        fs::copy_file(entry.path(), folder / entry.path().filename());
    const fs::path file = folder / ("00000000-0000-0000-0000-" + lastGroup + extension);
    platform::Value value = platform::readPropertyListFile(file).value();
    change(value);
    EXPECT_TRUE(platform::writePropertyListFile(file, value));
    return folder;
  }

  // Installs model 611's media tables with lines added after an anchor line
  // of their readable source (pairs of anchor and lines; no anchor: at the
  // end), in an install
  // folder of their own that the accessors then read.
  void useTables(const std::vector<std::pair<std::string, std::string>>& additions) {
    std::string text = suitetest::readTextFile(kTables611);
    for (const auto& [anchor, lines] : additions) {
      if (anchor.empty()) {  // a table of its own, at the end
        text += lines;
        continue;
      }
      const std::size_t at = text.find(anchor + "\n");
      ASSERT_NE(at, std::string::npos) << anchor;
      text.insert(at + anchor.size() + 1, lines);
    }
    std::string error;
    const auto file = mediatables::writer::parseTableSource(text, &error);
    ASSERT_TRUE(file) << error;
    const fs::path install = root_.path() / ("install-" + std::to_string(variants_++));
    fs::copy(kInstall, install, fs::copy_options::recursive);
    const std::vector<std::uint8_t> bytes = mediatables::writer::encodeTableFile(*file);
    suitetest::writeTextFile(tablesFileIn(install), std::string(bytes.begin(), bytes.end()));
    ::setenv("KELVO_INSTALL_DIR", install.c_str(), 1);
  }
  static fs::path tablesFileIn(const fs::path& install) {
    return install / fs::relative(kFolder611, kInstall) / "mpi_6110.tbl";
  }

  suitetest::TempRoot root_;
  std::unique_ptr<FileList> files_;
  ppd_file_t* ppd_ = nullptr;
  int variants_ = 0;
};

// The fixture PPD with its media-type choices replaced; each choice's
// TOLM2 ID is the choice itself.
inline fs::path ppdWithChoices(const fs::path& folder, const std::vector<std::uint32_t>& ids) {
  std::string text = suitetest::readTextFile(kPPD611);
  const std::size_t open = text.find("*DefaultKLVQMediaType: 0\n");
  const std::size_t close = text.find("*CloseUI: *KLVQMediaType");
  std::string choices = "*DefaultKLVQMediaType: " + std::to_string(ids.front()) + "\n";
  std::string pairs;
  for (std::uint32_t id : ids) {
    choices += "*KLVQMediaType " + std::to_string(id) + "/Media " + std::to_string(id) + ": \"\"\n";
    pairs += "*KLVQMediaTypeTOLM2 " + std::to_string(id) + ": \"" + std::to_string(id) + "\"\n";
    pairs += "*KLVQMediaTypeTOLM " + std::to_string(id) + ": \"" + kPrefix +
             "00000000-0000-0000-0000-9" + std::to_string(100000000000ULL + id).substr(1) + "\"\n";
  }
  text.replace(open, close - open, choices);
  text.insert(text.find("*KLVQMediaTypeTOLM 200"), pairs);
  const fs::path path = folder / "choices.ppd";
  suitetest::writeTextFile(path, text);
  return path;
}

// A value list of the full published size.
inline std::vector<std::int16_t> valueList() {
  return std::vector<std::int16_t>(accessors::kValueListElements, -7);
}
inline std::vector<std::int16_t> values(const std::vector<std::int16_t>& list) {
  return std::vector<std::int16_t>(list.begin() + 1, list.begin() + 1 + list[0]);
}

}  // namespace mediadbtest
