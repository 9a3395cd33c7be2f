// The media database's header accessor and the back-end choice of the
// factories for the media database.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include "accessors/accessor_status.h"
#include "accessors/pop_header_accessor_factory.h"
#include "mediadb/database_files.h"
#include "mediadb/new_accessor.h"
#include "mediadb/pop_header_accessor.h"
#include "mediadb_fixture.h"
#include "suitetest/fixture_files.h"

namespace mediadbtest {
namespace {

using accessors::ListName;

// Holds on to each file list passed to the factory until the test is over. Several header
// accessors live side by side in these tests, and the base fixture's files_ has room for the
// latest list only.
class HeaderTest : public MediaDatabaseTest {
 protected:
  // Works for model 611 only, as kModel is fixed here; a test of another model has to build its
  // list and call the factory itself.
  std::unique_ptr<POPHeaderAccessorBase> header(const fs::path& folder) {
    // The lists sit behind unique_ptr, so growth of the vector moves pointers and leaves the
    // FileList objects where they are.
    lists_.push_back(std::make_unique<FileList>(collection(folder)));
    return POPHeaderAccessorFactory::POPHeaderAccessorInstance(lists_.back()->data(),
                                                               lists_.back()->size(), kModel);
  }
  std::vector<std::unique_ptr<FileList>> lists_;
};

// Every list the header fills keeps its count in element 0 and its entries from element 1. Model
// 611 shows 6 entries for 5 database media, because the printer-setting media takes the first
// place.
TEST_F(HeaderTest, ListsThePrinterSettingMediaFirstForItsModels) {
  auto h = header(kFolder611);
  ASSERT_TRUE(h);
  // One element more than the capacity: 255 entries and the count in front of them make 256. The
  // three arrays share their indexes, so they need the same size.
  std::vector<ListName> names(accessors::kTOLMListCapacity + 1);
  std::vector<unsigned int> ids32(names.size());
  std::vector<std::int16_t> ids16(names.size());
  ASSERT_EQ(h->GetTOLMIDListWithModelID(names.data(), ids32.data(), ids16.data()), 0);
  EXPECT_STREQ(names[0], "6");
  // Seven elements are compared: the count 6, then the IDs 200, 0, 50, 51, 42 and 16.
  EXPECT_EQ(std::vector<std::int16_t>(ids16.begin(), ids16.begin() + 7),
            (std::vector<std::int16_t>{6, kPrinterSetting, kPlain, kGlossy, kMatte, kFineArt,
                                       kPostcard}));
  EXPECT_STREQ(names[1], accessors::kPrinterSettingMediaKeyword);
  std::vector<accessors::Checksum> sums(names.size());
  // Takes the name list filled above as its input, so it has to come after
  // GetTOLMIDListWithModelID. sums[i] belongs to names[i]: the printer-setting media at 1 answers
  // the fixed text 0000, plain paper at 2 a checksum of 32 characters.
  ASSERT_EQ(h->GetCheckSum(names.data(), sums.data()), 0);
  EXPECT_STREQ(sums[1], "0000");
  EXPECT_EQ(std::strlen(sums[2]), 32u);
  std::int16_t count = 0;
  ASSERT_EQ(h->GetAvailableMediaNum(&count), 0);
  EXPECT_EQ(count, 5);  // the printer-setting media is not counted
  long long date = 0;
  ASSERT_EQ(h->GetModifiedDate(&date), 0);
  // The header's 14-digit text comes back as one decimal number. It does not fit in 32 bits, hence
  // the long long.
  EXPECT_EQ(date, 20240301120000LL);
  std::int16_t area = 0;
  ASSERT_EQ(h->GetMediaArea(&area), 0);
  EXPECT_EQ(area, 1);
}

// Each case opens a second folder and compares it with the installed one. The answer is a code,
// not a yes or no: 0, 1 and 2 all come with status 0.
TEST_F(HeaderTest, TellsHowTwoDatabasesDiffer) {
  // The installed files with the header changed.
  auto withHeader = [&](const std::string& name,
                        const std::function<void(platform::Dictionary&)>& change) {
    // Each name may be used once per test: copy_file without options throws when the target
    // already exists.
    const fs::path folder = root_.path() / name;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(kFolder611))
      fs::copy_file(entry.path(), folder / entry.path().filename());
    // The dictionary is read from the installed header, then written over the copy, so the source
    // tree stays as it is.
    platform::Value value =
        platform::parsePropertyList(
            platform::readFile(kFolder611 / "pop-header.pop", 1 << 20).value(), "pop")
            .value();
    change(*value.asDictionary());
    EXPECT_TRUE(platform::writePropertyListFile(folder / "pop-header.pop", value,
                                                platform::PlistFormat::Binary));
    return folder;
  };
  const fs::path redated = withHeader("redated", [](platform::Dictionary& header) {
    header.set("Modified", "20250101000000");
    // A header without this key is still readable: GetMediaArea succeeds and answers 10, as the
    // second case expects.
    header.erase("MediaArea");
  });
  const fs::path otherArea = withHeader("other-area", [](platform::Dictionary& header) {
    header.set("MediaArea", 2);  // the date stays
  });

  struct Case {
    const char* what;
    fs::path other;
    // What GetDifferenceInfo stores for this folder when the installed header is asked. otherArea
    // is what the folder's own header answers, which shows that the change to the file was really
    // read.
    std::int16_t difference;
    std::int16_t otherArea;
  };
  const Case cases[] = {
      {"same files", kFolder611, 0, 1},
      {"another date, no media area (unknown)", redated, 1, 10},
      {"the same date in another media area: the area is not compared", otherArea, 0, 2},
      {"the printer's newer database", kPrinter611, 2, 1},
  };
  auto mine = header(kFolder611);
  for (const Case& c : cases) {
    auto other = header(c.other);
    ASSERT_TRUE(other) << c.what;
    // Starts at a value that no case expects, so a call that returns 0 without storing a result is
    // noticed.
    std::int16_t difference = -1;
    EXPECT_EQ(mine->GetDifferenceInfo(other.get(), &difference), 0) << c.what;
    EXPECT_EQ(difference, c.difference) << c.what;
    std::int16_t area = 0;
    ASSERT_EQ(other->GetMediaArea(&area), 0) << c.what;
    EXPECT_EQ(area, c.otherArea) << c.what;
  }
}

// The printer's folder has one media more than the installed one. It comes last, keeps its long
// keyword as its name and gets the 16-bit ID 1000.
TEST_F(HeaderTest, NamesUnknownMediaFromOneThousand) {
  auto h = header(kPrinter611);
  std::vector<ListName> names(accessors::kTOLMListCapacity + 1);
  std::vector<unsigned int> ids32(names.size());
  std::vector<std::int16_t> ids16(names.size());
  ASSERT_EQ(h->GetTOLMIDListWithModelID(names.data(), ids32.data(), ids16.data()), 0);
  // With 7 entries the last index is 7, since element 0 is the count; the checks below rest on
  // that.
  ASSERT_EQ(ids16[0], 7);
  EXPECT_EQ(ids16[7], 1000);
  EXPECT_STREQ(names[7], "custom-media-type-kelvo-0e0e0e0e-0000-4001-8000-00000000c0de");
}

// The header can be made from bytes in memory: the bare pop file, or the answer document that
// carries it. Both must give the same date.
TEST_F(HeaderTest, ReadsAnImageInEitherForm) {
  platform::Data pop = platform::readFile(kPrinter611 / "pop-header.pop", 1 << 20).value();
  const std::string document = mediadex::answerDocumentWithPop(pop);
  platform::Data answer(document.begin(), document.end());
  // The loop goes over pointers, so both images are read in place from buffers that outlive the
  // accessors.
  for (platform::Data* image : {&pop, &answer}) {
    auto h = POPHeaderAccessorFactory::POPHeaderAccessorInstance(
        image->data(), static_cast<long long>(image->size()), kModel);
    ASSERT_TRUE(h);
    long long date = 0;
    ASSERT_EQ(h->GetModifiedDate(&date), 0);
    EXPECT_EQ(date, 20240615090000LL);
  }
  // Length 0, or no PPD attribute: the null object.
  auto unused = POPHeaderAccessorFactory::POPHeaderAccessorInstance(pop.data(), 0);
  // The factory hands out an object even here, so a caller learns from the status -3006, not from
  // a null pointer, that there is no database behind it.
  ASSERT_TRUE(unused);
  long long date = 0;
  EXPECT_EQ(unused->GetModifiedDate(&date), -3006);
  EXPECT_EQ(unused->Initialize(static_cast<ppd_file_t*>(nullptr)), -3006);
}

// From a PPD the list has 5 entries where the file collection of the same model gives 6: the
// printer-setting media is not added. List and GetAvailableMediaNum therefore agree here.
TEST_F(HeaderTest, ListsThePPDsChoices) {
  // Kept in ppd_, which TearDown closes after the test body, when the local accessor is already
  // gone.
  ppd_ = platform::ppd::openFile(kPPD611.c_str());
  auto h = POPHeaderAccessorFactory::POPHeaderAccessorInstance(ppd_);
  ASSERT_TRUE(h);
  std::vector<ListName> names(accessors::kTOLMListCapacity + 1);
  std::vector<std::int16_t> ids16(names.size());
  ASSERT_EQ(h->GetTOLMIDList(names.data(), ids16.data()), 0);
  EXPECT_EQ(std::vector<std::int16_t>(ids16.begin(), ids16.begin() + 6),
            (std::vector<std::int16_t>{5, kPlain, kGlossy, kMatte, kFineArt, kPostcard}));
  std::int16_t count = 0;
  ASSERT_EQ(h->GetAvailableMediaNum(&count), 0);
  EXPECT_EQ(count, 5);
}

// A model's accessors read one opening of the PPD's database: a header
// accessor answers from it as one that opened its own does, also after the
// capability accessor it shared the database with is gone.
TEST_F(HeaderTest, ASharedDatabaseLastsAsLongAsItsLastUser) {
  ppd_ = platform::ppd::openFile(kPPD611.c_str());
  auto own = POPHeaderAccessorFactory::POPHeaderAccessorInstance(ppd_);
  ASSERT_TRUE(own);
  // Declared outside the block below so that it outlives both the database handle and the
  // capability accessor made there.
  std::unique_ptr<POPHeaderAccessorBase> shared;
  {
    // The handle is passed to both factories. At the closing brace the handle and the capability
    // accessor go, and the accessor in shared has to keep the database open by itself.
    accessors::SharedMediaDatabase database = accessors::openMediaDatabase(ppd_);
    ASSERT_NE(database, nullptr);
    auto accessor = CommonAccessorFactory::newInstance(kModel, ppd_, database);
    ASSERT_TRUE(accessor);
    shared = POPHeaderAccessorFactory::POPHeaderAccessorInstance(ppd_, database);
    ASSERT_TRUE(shared);
  }
  long long ownDate = 0, sharedDate = 0;
  ASSERT_EQ(own->GetModifiedDate(&ownDate), 0);
  ASSERT_EQ(shared->GetModifiedDate(&sharedDate), 0);
  EXPECT_EQ(sharedDate, ownDate);
  std::int16_t difference = -1;
  // Comparing needs more than the date, so this shows that the rest of the database can still be
  // read too.
  ASSERT_EQ(shared->GetDifferenceInfo(own.get(), &difference), 0);  // every checksum
  EXPECT_EQ(difference, 0);

  // A PPD of the command tables has no database to share.
  platform::ppd::File commandTables =
      platform::ppd::open((kSourceRoot / "testing/fixtures/ppd/kelvo-klv-l6200.ppd").c_str());
  ASSERT_TRUE(commandTables);
  // The answer is a null handle, not an empty database, so callers can test the pointer.
  EXPECT_EQ(accessors::openMediaDatabase(commandTables.get()), nullptr);
}

// The accessors reading one file collection at the same time share one
// opening of it in a thread; a changed file, another thread or a collection
// no one reads any more gets an opening of its own.
TEST_F(MediaDatabaseTest, AFileCollectionIsOpenedOnceWhileItIsRead) {
  // The change does nothing; variant is used for its private copy of the folder, because the
  // header file is rewritten further down.
  const fs::path folder = variant("000000000007", [](platform::Value&) {});
  FileList files(collection(folder));
  accessors::SharedMediaDatabase first =
      accessors::mediadb::openDatabaseWithFiles(files.data(), files.size());
  ASSERT_NE(first, nullptr);
  // Equal handles mean the same opening. It is found again because first still holds it.
  EXPECT_EQ(accessors::mediadb::openDatabaseWithFiles(files.data(), files.size()), first);

  accessors::SharedMediaDatabase inThread;
  // The thread writes inThread by reference, and join makes sure that it has finished before the
  // handle is compared. first stays alive meanwhile, so a different pointer really is a second
  // opening.
  std::thread([&] {
    inThread = accessors::mediadb::openDatabaseWithFiles(files.data(), files.size());
  }).join();
  EXPECT_NE(inThread, nullptr);
  EXPECT_NE(inThread, first);

  // The header file rewritten: the collection is opened again, and the
  // accessors made from it read the new file.
  auto own =
      POPHeaderAccessorFactory::POPHeaderAccessorInstance(files.data(), files.size(), kModel);
  long long ownDate = 0;
  ASSERT_EQ(own->GetModifiedDate(&ownDate), 0);
  const fs::path header = folder / "pop-header.pop";
  platform::Value value = platform::readPropertyListFile(header).value();
  // Pins the starting date, so that the text written next is exactly one higher.
  ASSERT_EQ(ownDate, 20240301120000);
  // Only the last of the 14 digits changes, so the new text is as long as the old.
  value.asDictionary()->set("Modified", "20240301120001");
  ASSERT_TRUE(platform::writePropertyListFile(header, value));
  accessors::SharedMediaDatabase changed =
      accessors::mediadb::openDatabaseWithFiles(files.data(), files.size());
  // first is still held, so the old opening was there to be shared and was passed over because the
  // file had changed.
  EXPECT_NE(changed, first);
  auto after =
      POPHeaderAccessorFactory::POPHeaderAccessorInstance(files.data(), files.size(), kModel);
  long long afterDate = 0;
  ASSERT_EQ(after->GetModifiedDate(&afterDate), 0);
  EXPECT_EQ(afterDate, ownDate + 1);
}

// Both ways in, a file list and a PPD, must end in the same accessor class; dynamic_cast checks
// the class that was really made.
TEST_F(MediaDatabaseTest, FactoryMakesTheMediaDatabaseBackEnd) {
  auto byFileList = byFiles();
  ASSERT_TRUE(byFileList);
  EXPECT_NE(dynamic_cast<NewAccessor*>(byFileList.get()), nullptr);
  auto byQueue = byPPD();
  ASSERT_TRUE(byQueue);
  EXPECT_NE(dynamic_cast<NewAccessor*>(byQueue.get()), nullptr);
  // A file list that opens nothing: no accessor.
  const char* nothing[] = {"/nonexistent/", "pop-header.pop"};
  // Unlike the header factory with an empty image, this factory answers a null pointer when the
  // database cannot be opened.
  EXPECT_FALSE(CommonAccessorFactory::newInstance(kModel, nothing, 2));
}

}  // namespace
}  // namespace mediadbtest

namespace mediadbtest {
namespace {

// All 255 places are open to the PPD's choices, as no printer-setting media is added on this path;
// the 256th choice is refused.
TEST_F(HeaderTest, ListsPPDChoicesUpToTheListsCapacity) {
  struct Case {
    std::size_t choices;
    int status;
  };
  for (const Case& c :
       {Case{2, 0}, Case{255, 0}, Case{256, accessors::kAccessorCapacityExceeded}}) {
    std::vector<std::uint32_t> ids = {10, 12};
    // Fills up with IDs from 300: none for 2 choices, 300 to 552 for 255, and 300 to 553 for 256.
    // They stay clear of 10 and 12, so no choice appears twice.
    for (std::uint32_t id = 300; ids.size() < c.choices; ++id) ids.push_back(id);
    // Each case has its own PPD, opened and closed inside the loop; ppd_ could hold just one for
    // TearDown.
    ppd_file_t* ppd = platform::ppd::openFile(ppdWithChoices(root_.path(), ids).c_str());
    ASSERT_NE(ppd, nullptr);
    auto h = POPHeaderAccessorFactory::POPHeaderAccessorInstance(ppd);
    ASSERT_TRUE(h);
    std::vector<ListName> names(accessors::kTOLMListCapacity + 1);
    std::vector<std::int16_t> ids16(names.size(), -1);
    EXPECT_EQ(h->GetTOLMIDList(names.data(), ids16.data()), c.status) << c.choices;
    if (c.status == 0) {
      EXPECT_EQ(ids16[0], static_cast<std::int16_t>(c.choices));
      EXPECT_EQ(ids16[1], 10);
      EXPECT_EQ(ids16[2], 12);
    }
    // The inner accessor ends with this block, before the PPD it was made from is closed.
    if (c.choices == 2) {
      // The queue's media list: the PPD's choices in order, no custom media.
      auto accessor = CommonAccessorFactory::newInstance(kModel, ppd);
      ASSERT_TRUE(accessor);
      auto list = valueList();
      ASSERT_EQ(accessor->GetAvailableValues(1, list.data(), nullptr), 0);
      EXPECT_EQ(values(list), (std::vector<std::int16_t>{10, 12}));
    }
    // Released by hand, since h would otherwise live on past the close below.
    h.reset();
    platform::ppd::close(ppd);
  }
}

// Same files as for model 611, but with 586 the list has 5 entries instead of 6 and starts with
// plain paper. The header helper is no use here because it always asks for 611.
TEST_F(HeaderTest, LeavesOutThePrinterSettingMediaForOtherModels) {
  lists_.push_back(std::make_unique<FileList>(collection(kFolder611)));
  auto h = POPHeaderAccessorFactory::POPHeaderAccessorInstance(lists_.back()->data(),
                                                               lists_.back()->size(), 586);
  std::vector<ListName> names(accessors::kTOLMListCapacity + 1);
  std::vector<unsigned int> ids32(names.size());
  std::vector<std::int16_t> ids16(names.size());
  ASSERT_EQ(h->GetTOLMIDListWithModelID(names.data(), ids32.data(), ids16.data()), 0);
  EXPECT_EQ(ids16[0], 5);
  EXPECT_EQ(ids16[1], kPlain);
}

}  // namespace
}  // namespace mediadbtest

namespace mediadbtest {
namespace {

// The fixture PPD with choices added to its media type option (no other
// line names them).
fs::path ppdWithExtraChoices(const fs::path& folder, const std::vector<std::string>& keywords) {
  std::string text = suitetest::readTextFile(kPPD611);
  std::string lines;
  for (const std::string& keyword : keywords) lines += "*KLVQMediaType " + keyword + "/X: \"\"\n";
  text.insert(text.find("*CloseUI: *KLVQMediaType"), lines);
  const fs::path path = folder / "extra-choices.ppd";
  suitetest::writeTextFile(path, text);
  return path;
}

// A media-type choice names a media by its 32-bit ID in decimal. The fixture
// PPD pairs 0, 50, 51, 42 and 16 with 16-bit IDs; a choice that is no such
// number is no media: the queue's media list leaves it out, and the header's
// list fails on it as on an ID without a 16-bit pair (-1). The capability
// accessor's Initialize answers that list's status, so the factory then
// makes none.
TEST_F(HeaderTest, ChoicesThatAreNoMediaIDAreNoMedia) {
  const std::vector<std::int16_t> fixtureMedia = {kPlain, kGlossy, kMatte, kFineArt, kPostcard};
  struct Case {
    const char* what;
    std::vector<std::string> extra;
    // What the capability accessor lists, in the PPD's order.
    std::vector<std::int16_t> media;
    // Expected from both NewAccessor::Initialize and GetTOLMIDList; 0 also means that the factory
    // makes an accessor.
    int headerStatus;
  };
  std::vector<std::int16_t> withGlossyAgain = fixtureMedia;
  // A second choice for the same ID is not merged with the first: with 050 added, 50 is listed
  // twice and the list has six media.
  withGlossyAgain.push_back(kGlossy);
  const Case cases[] = {
      {"the fixture's choices", {}, fixtureMedia, 0},
      {"letters (strtoul reads 0, plain paper)", {"abc"}, fixtureMedia, -1},
      {"2^32 (wraps to 0 in 32 bits)", {"4294967296"}, fixtureMedia, -1},
      {"digits then letters", {"50abc"}, fixtureMedia, -1},
      {"a sign", {"+50"}, fixtureMedia, -1},
      {"the largest 32-bit ID, without a pair", {"4294967295"}, fixtureMedia, -1},
      {"leading zeros are still decimal 50", {"050"}, withGlossyAgain, 0},
  };
  for (const Case& c : cases) {
    ppd_file_t* ppd = platform::ppd::openFile(ppdWithExtraChoices(root_.path(), c.extra).c_str());
    ASSERT_NE(ppd, nullptr) << c.what;
    // Made directly, not by the factory, which gives nothing back when Initialize fails. The media
    // list has to be read after such a failure too.
    auto accessor = std::make_unique<NewAccessor>();
    EXPECT_EQ(accessor->Initialize(kModel, ppd), c.headerStatus) << c.what;
    auto list = valueList();
    // Succeeds in every case, also after Initialize answered -1; bad choices are simply missing
    // from the list.
    EXPECT_EQ(accessor->GetAvailableValues(accessors::kItemMediaType, list.data(), nullptr), 0)
        << c.what;
    EXPECT_EQ(values(list), c.media) << c.what;
    EXPECT_EQ(CommonAccessorFactory::newInstance(kModel, ppd) != nullptr, c.headerStatus == 0)
        << c.what;

    auto h = POPHeaderAccessorFactory::POPHeaderAccessorInstance(ppd);
    ASSERT_TRUE(h) << c.what;
    std::vector<ListName> names(accessors::kTOLMListCapacity + 1);
    std::vector<std::int16_t> ids16(names.size(), -7);
    EXPECT_EQ(h->GetTOLMIDList(names.data(), ids16.data()), c.headerStatus) << c.what;
    if (c.headerStatus == 0) {
      // Read only on success, because the count in element 0 sets the end of the range; the
      // starting value -7 would put the end before the beginning.
      EXPECT_EQ(std::vector<std::int16_t>(ids16.begin() + 1, ids16.begin() + 1 + ids16[0]), c.media)
          << c.what;
    }
    // Both accessors go before the PPD they were made from is closed.
    accessor.reset();
    h.reset();
    platform::ppd::close(ppd);
  }
}

}  // namespace
}  // namespace mediadbtest
