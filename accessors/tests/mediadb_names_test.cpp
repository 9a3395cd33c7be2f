// Media names from the media database, and the choice of the name accessor.
#include <gtest/gtest.h>

#include <cstring>

#include "accessors/media_name_accessor_factory.h"
#include "mediadb/media_names.h"
#include "mediadb_fixture.h"

namespace mediadbtest {
namespace {

// Runs one table of questions against two accessors: one over the printer's folder, one over a
// copy of the installed files in which the glossy media has no names.
TEST_F(MediaDatabaseTest, NamesMediaInTheChosenLanguage) {
  // The printer's folder is used because it holds the extra media with ID 1000, which the
  // installed files lack.
  files_ = std::make_unique<FileList>(collection(kPrinter611));
  auto names =
      MediaNameAccessorFactory::MediaNameAccessorInstance(files_->data(), files_->size(), kModel);
  ASSERT_TRUE(names);
  auto* mdn = dynamic_cast<MDNAccessor*>(names.get());
  ASSERT_NE(mdn, nullptr);
  // The installed files with the glossy media's name list emptied.
  FileList emptiedFiles(collection(variant(
      "00000000011B",
      [](platform::Value& v) { v.asDictionary()->set("Names", platform::Dictionary{}); }, ".mdn")));
  auto emptied = MediaNameAccessorFactory::MediaNameAccessorInstance(emptiedFiles.data(),
                                                                     emptiedFiles.size(), kModel);
  ASSERT_TRUE(emptied);
  struct Case {
    MediaNameAccessor* accessor;
    const char* language;
    const char* code;
    // Two failures are told apart: -3001 for an ID that is no media of the database, such as 999,
    // and -3003 for a known media without a name in the form asked for.
    std::int16_t media;
    unsigned char ascii;
    int status;
    // Null when no name is expected; the buffer must then stay empty.
    const char* name;
  };
  const Case cases[] = {
      {names.get(), "English", "EN", kGlossy, 0, 0, "Sample Glossy Roll"},
      {names.get(), "english", "EN", kGlossy, 0, 0, "Sample Glossy Roll"},  // exact names only
      {names.get(), "French", "FR", kMatte, 0, 0, "Papier mat"},
      {names.get(), "Japanese", "JP", kMatte, 1, -3003, nullptr},  // no ASCII form
      {names.get(), "ko", "KO", kGlossy, 0, -3003, nullptr},       // no Korean name
      {names.get(), "English", "EN", 1000, 0, 0,
       "Kelvo Canvas"},  // named through the header's list
      {names.get(), "English", "EN", 999, 0, -3001, nullptr},
      // An empty name list names the media in no language; the others keep theirs.
      {emptied.get(), "English", "EN", kGlossy, 0, -3003, nullptr},
      {emptied.get(), "English", "EN", kGlossy, 1, -3003, nullptr},
      {emptied.get(), "French", "FR", kGlossy, 0, -3003, nullptr},
      {emptied.get(), "French", "FR", kMatte, 0, 0, "Papier mat"},
  };
  for (const Case& c : cases) {
    // The language stays set in the accessor, and the rows share accessors, so each row sets its
    // own before asking.
    c.accessor->setLocaleID(c.language);
    EXPECT_EQ(dynamic_cast<MDNAccessor*>(c.accessor)->locale(), c.code) << c.language;
    // Zeroed for each row, so the check for an empty text also shows that a failed call left no
    // name behind.
    char buffer[64] = {};
    unsigned long length = 0;
    EXPECT_EQ(c.accessor->GetMediaNameWithModelID(c.media, buffer, sizeof buffer, &length, c.ascii),
              c.status)
        << c.language << " " << c.media;
    if (c.name != nullptr) {
      EXPECT_STREQ(buffer, c.name);
      // The length includes the closing zero: Papier mat has 10 characters and answers 11.
      EXPECT_EQ(length, std::strlen(c.name) + 1);
    } else {
      EXPECT_STREQ(buffer, "") << c.language << " " << c.media;
    }
  }
  // A buffer too small: the length is told, the name is not written.
  names->setLocaleID("English");
  char small[4] = {};
  unsigned long length = 0;
  // The name needs 19 bytes and 4 are offered. The status is the same -3003 as for a missing name,
  // but the length tells the caller how large a buffer to bring.
  EXPECT_EQ(names->GetMediaName(kGlossy, small, sizeof small, &length, 0), -3003);
  EXPECT_EQ(length, std::strlen("Sample Glossy Roll") + 1);
}

// No setLocaleID call comes before the question, so the answer shows the language an accessor
// starts with.
TEST_F(MediaDatabaseTest, NamesQueueMediaInEnglishUntilALanguageIsSet) {
  ppd_ = platform::ppd::openFile(kPPD611.c_str());
  auto names = MediaNameAccessorFactory::MediaNameAccessorInstance(ppd_, kModel);
  ASSERT_NE(dynamic_cast<MDNAccessor*>(names.get()), nullptr);
  char buffer[64] = {};
  unsigned long length = 0;
  ASSERT_EQ(names->GetMediaName(kFineArt, buffer, sizeof buffer, &length, 0), 0);
  EXPECT_STREQ(buffer, "Fine Art Paper");
}

TEST_F(MediaDatabaseTest, NamesCommandTableMediaThroughTheStringsFramework) {
  // No file list at all is a valid request: the factory then chooses the other name accessor
  // instead of answering null.
  auto names = MediaNameAccessorFactory::MediaNameAccessorInstance(nullptr, 0, kModel);
  ASSERT_TRUE(names);
  EXPECT_NE(dynamic_cast<LocalizeFwAccessor*>(names.get()), nullptr);
}

}  // namespace
}  // namespace mediadbtest
