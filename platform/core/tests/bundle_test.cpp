/*
 * Exercises Bundle against folder trees that each test lays out on disk: opening and refusing
 * bundles, finding resources and texts by user language, and looking bundles up by identifier. The
 * fixture supplies a temporary root and its environment, and makeBundle() and write() fill the
 * root before Bundle::open() reads it. The user's languages reach Bundle through environment
 * variables, so a lookup depends on what was set before it. Search folders, opened bundles and
 * kept answers outlive a single Bundle handle, which is why tests clear folders, use fresh bundle
 * names and start check rounds explicitly.
 */
#include "platform/core/bundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/plist.h"
#include "scoped_environment.h"

namespace {

namespace fs = std::filesystem;
using platform::Bundle;
using platform::Dictionary;

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user's languages come from these; each test sets what it needs.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
      root.environment().set(name, std::nullopt);
    // Search folders are static state of Bundle, so one test's folders would still be searched by
    // the next. Clearing here as well as in TearDown gives a clean start even after a test outside
    // this fixture added some.
    Bundle::clearSearchFolders();
  }
  void TearDown() override { Bundle::clearSearchFolders(); }

  // Makes the missing parent folders first, since a stream does not create them. The temporary
  // stream is closed at the end of the statement, so the file is complete on return. Adding a file
  // also renews the modification time of its folder, which the tests of kept answers have to allow
  // for.
  void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // A bundle folder at relative path with the given Info.plist.
  fs::path makeBundle(const std::string& relative, Dictionary info) {
    const fs::path folder = root.path() / relative;
    fs::create_directories(folder / "Contents");
    // EXPECT and not ASSERT: the fatal macros return without a value, so they do not compile in a
    // function that returns a path.
    EXPECT_TRUE(platform::writePropertyListFile(folder / "Contents" / "Info.plist",
                                                platform::Value(std::move(info))));
    return folder;
  }

  settingstest::TemporaryRoot root;
};

TEST_F(BundleTest, ResourceLookupFollowsTheLocalizationOrder) {
  const fs::path folder = makeBundle(
      "Panel.bundle",
      {{"CFBundleIdentifier", "org.kelvo.test.panel"}, {"CFBundleDevelopmentRegion", "en"}});
  const fs::path resources = folder / "Contents" / "Resources";
  // The same name lies in several folders so that the path found tells which one won, while
  // only-en.txt, base.txt and plain.txt exist once each and force the search down to their folder.
  // Each file holds its own relative path.
  for (const char* file : {"en.lproj/a.txt", "en.lproj/only-en.txt", "en.lproj/images/icon.png",
                           "Japanese.lproj/a.txt", "pt_BR.lproj/a.txt", "Base.lproj/a.txt",
                           "Base.lproj/base.txt", "a.txt", "plain.txt", "images/icon.png"}) {
    write(resources / file, file);
  }
  auto bundle = Bundle::open(folder);
  ASSERT_TRUE(bundle) << bundle.message();

  struct Case {
    const char* languages;  // LANGUAGE
    const char* name;
    const char* type;
    const char* subdirectory;
    const char* localization;
    const char* expected;  // relative to Resources; empty: not found
  };
  // For the user language "ja" the search runs through Japanese.lproj, en.lproj as the development
  // region, Base.lproj and last the unlocalized files. A named localization takes the place of the
  // user's languages: with "fr", which this bundle lacks, a.txt comes from Base.lproj, and
  // only-en.txt is not found because en.lproj is no longer searched.
  const Case cases[] = {
      {"ja:en", "a", "txt", "", "", "Japanese.lproj/a.txt"},  // old folder name matches "ja"
      {"ja:en", "a.txt", "", "", "", "Japanese.lproj/a.txt"},
      {"ja:en", "only-en", "txt", "", "", "en.lproj/only-en.txt"},
      {"ja", "only-en", "txt", "", "", "en.lproj/only-en.txt"},  // development region
      {"ja", "base", "txt", "", "", "Base.lproj/base.txt"},
      {"ja", "plain", "txt", "", "", "plain.txt"},
      {"ja", "icon", "png", "images", "", "en.lproj/images/icon.png"},
      {"pt-BR", "a", "txt", "", "", "pt_BR.lproj/a.txt"},
      {"fr", "a", "txt", "", "", "en.lproj/a.txt"},
      {"ja", "a", "txt", "", "en", "en.lproj/a.txt"},  // a named localization only
      {"ja", "a", "txt", "", "English", "en.lproj/a.txt"},
      {"ja", "a", "txt", "", "fr", "Base.lproj/a.txt"},
      {"ja", "only-en", "txt", "", "fr", ""},
      {"ja", "missing", "txt", "", "", ""},
      // Nothing outside the bundle's resources is reachable.
      {"ja", "../Info", "plist", "", "", ""},
      {"ja", "Info", "plist", "..", "", ""},
      {"ja", "Info", "plist", "/etc", "", ""},
      {"ja", "a", "txt", "", "../Resources/en", ""},
      {"ja", "a", "../txt", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.languages) + " " + c.name + "." + c.type + " in '" + c.subdirectory +
                 "' for '" + c.localization + "'");
    // The bundle was opened once, before the loop, so each case also shows that an open bundle
    // follows a changed LANGUAGE.
    root.environment().set("LANGUAGE", c.languages);
    root.environment().set("LANG", "en_US.UTF-8");
    const auto found = (*bundle)->resourcePath(c.name, c.type, c.subdirectory, c.localization);
    if (*c.expected == '\0') {
      // The message is evaluated only when the check fails, and then found holds a path, so the
      // dereference is valid.
      EXPECT_FALSE(found.has_value()) << found->string();
    } else {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, resources / c.expected);
    }
  }

  root.environment().set("LANGUAGE", "ja");
  // The order counts in this comparison: folder names without .lproj, capitals before small
  // letters. The plain images folder is no localization.
  const std::vector<std::string> localizations{"Base", "Japanese", "en", "pt_BR"};
  EXPECT_EQ((*bundle)->localizations(), localizations);
  // The development region follows the user's language. Base is not listed here, although lookups
  // do search it.
  EXPECT_EQ((*bundle)->preferredLocalizations(), (std::vector<std::string>{"Japanese", "en"}));
  const auto text = (*bundle)->resourcePaths("txt");
  std::vector<std::string> names;
  for (const auto& path : text) names.push_back(fs::relative(path, resources).string());
  // Each file name is answered once, from the first folder in search order that has it. a.txt lies
  // in four localization folders and unlocalized, yet only the Japanese one appears; icon.png is
  // left out by its type.
  EXPECT_EQ(names, (std::vector<std::string>{"Japanese.lproj/a.txt", "en.lproj/only-en.txt",
                                             "Base.lproj/base.txt", "plain.txt"}));
}

// Answers are kept for the process; each must follow the change that makes
// it wrong, from the next check round on (a language change at once). The
// bundle's folders are dated an hour back, as an installed bundle's are, so
// that the first answer is kept.
TEST_F(BundleTest, KeptResourceAnswersFollowChangesOfTheirFolders) {
  using Change = std::function<void(const fs::path& resources)>;
  struct Case {
    const char* name;
    const char* subdirectory;
    std::vector<const char*> files;  // relative to Resources
    const char* before;              // relative to Resources; empty: not found
    Change change;
    const char* after;
  };
  auto add = [this](const char* file) {
    // file is captured by value because the change runs long after add() has returned. Where
    // Base.lproj or en.lproj/images does not exist yet, write() makes it, so it is the parent
    // folder's modification time that changes.
    return [this, file](const fs::path& resources) { write(resources / file, "new"); };
  };
  const Case cases[] = {
      {"file added to a localization folder",
       "",
       {"list.plist"},
       "list.plist",
       add("en.lproj/list.plist"),
       "en.lproj/list.plist"},
      {"file added to a folder made meanwhile",
       "",
       {"list.plist"},
       "list.plist",
       add("Base.lproj/list.plist"),
       "Base.lproj/list.plist"},
      {"file added in a subdirectory",
       "images",
       {"images/list.plist"},
       "images/list.plist",
       add("en.lproj/images/list.plist"),
       "en.lproj/images/list.plist"},
      {"only file removed",
       "",
       {"list.plist"},
       "list.plist",
       [](const fs::path& resources) { fs::remove(resources / "list.plist"); },
       ""},
      {"file renamed away",
       "",
       {"en.lproj/list.plist", "list.plist"},
       "en.lproj/list.plist",
       [](const fs::path& resources) {
         // The file keeps its contents and its folder; only the name asked for is gone, so the
         // lookup must fall back to the unlocalized file.
         fs::rename(resources / "en.lproj/list.plist", resources / "en.lproj/old.plist");
       },
       "list.plist"},
      {"resources replaced as a whole",
       "",
       {"list.plist"},
       "list.plist",
       [this](const fs::path& resources) {
         const fs::path fresh = resources.parent_path() / "Resources.new";
         write(fresh / "en.lproj/list.plist", "new");
         write(fresh / "fr.lproj/other.plist", "new");
         const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
         // Dated after the writes, which would renew the times. With old dates on the new folders
         // too, the swap cannot be noticed by looking for a recently changed folder.
         for (const fs::path& folder : {fresh, fresh / "en.lproj", fresh / "fr.lproj"})
           fs::last_write_time(folder, old);
         // The old folder has to move away first, because a rename onto a folder that is not empty
         // fails.
         fs::rename(resources, resources.parent_path() / "Resources.old");
         fs::rename(fresh, resources);
       },
       "en.lproj/list.plist"},
      {"user language changed",
       "",
       {"fr.lproj/list.plist", "list.plist"},
       "list.plist",
       [this](const fs::path&) { root.environment().set("LANGUAGE", "fr"); },
       "fr.lproj/list.plist"},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root.environment().set("LANGUAGE", "en");
    root.environment().set("LANG", "en_US.UTF-8");
    // A folder of its own for each case, Kept1.bundle, Kept2.bundle and so on: Bundle::open()
    // answers one object per folder, so a reused name could bring in answers kept by an earlier
    // case.
    const fs::path folder = makeBundle("Kept" + std::to_string(++made) + ".bundle",
                                       {{"CFBundleIdentifier", "org.kelvo.test.kept"}});
    const fs::path resources = folder / "Contents" / "Resources";
    // Both localization folders exist in each case, even when empty, so that a file added later to
    // en.lproj changes a folder the first lookup already met.
    fs::create_directories(resources / "en.lproj");
    fs::create_directories(resources / "fr.lproj");
    for (const char* file : c.files) write(resources / file, "old");
    // This must come after the last write, since making a file or folder sets its parent's
    // modification time back to now.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::recursive_directory_iterator(resources)) {
      if (entry.is_directory()) fs::last_write_time(entry.path(), old);
    }
    // The recursive iterator visits what lies below resources but not resources itself.
    fs::last_write_time(resources, old);
    auto bundle = Bundle::open(folder);
    ASSERT_TRUE(bundle) << bundle.message();
    // Gives the answer in the form the table uses: a path relative to Resources, or an empty
    // string when nothing is found.
    auto lookUp = [&] {
      const auto found = (*bundle)->resourcePath("list", "plist", c.subdirectory);
      return found ? fs::relative(*found, resources).string() : std::string();
    };
    Bundle::beginResourceCheckRound();
    EXPECT_EQ(lookUp(), c.before);
    EXPECT_EQ(lookUp(), c.before);  // the kept answer
    c.change(resources);
    // A new round makes the kept answer be checked against the folders again; within the old round
    // the change need not be seen yet.
    Bundle::beginResourceCheckRound();
    EXPECT_EQ(lookUp(), c.after);
  }
}

// Needs no fixture, because preferredLocalizationsFrom() works on the lists it is given and
// touches neither folders nor the environment.
TEST(BundleLocalizations, UserLanguagesMatchedAgainstFolders) {
  using List = std::vector<std::string>;
  struct Case {
    List available;
    List languages;
    const char* developmentRegion;
    List expected;
  };
  // Results use the spelling of the available folder: "ja" yields "Japanese", and the region "en"
  // yields "English". A regional match comes before its plain language, so "pt-BR" gives pt_BR and
  // then pt. Script and region stand in for each other: "zh-Hant-TW" finds zh_TW, "zh-CN" finds
  // zh-Hans. A region that is not among the folders, as "en" in the Chinese cases, is not added
  // once something else matched.
  const Case cases[] = {
      {{"en", "ja"}, {"ja-JP", "en"}, "en", {"ja", "en"}},
      {{"English", "Japanese"}, {"ja"}, "English", {"Japanese", "English"}},
      {{"English", "Japanese"}, {"ja"}, "en", {"Japanese", "English"}},
      {{"en", "fr"}, {"de"}, "en", {"en"}},
      {{"pt", "pt_BR"}, {"pt-BR"}, "en", {"pt_BR", "pt"}},
      {{"zh_CN", "zh_TW"}, {"zh-Hant-TW"}, "en", {"zh_TW"}},
      {{"zh-Hans", "zh-Hant"}, {"zh-CN"}, "en", {"zh-Hans"}},
      {{"Base"}, {"fr"}, "de", {"de"}},  // nothing matched: the development region still leads
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languages.front());
    EXPECT_EQ(platform::preferredLocalizationsFrom(c.available, c.languages, c.developmentRegion),
              c.expected);
  }
}

// Answers over the same folders share one reading of each folder per round:
// a change seen by the first answer of a round is seen by the others too,
// and what a round read is not carried into the next.
TEST_F(BundleTest, KeptAnswersOfOneFolderAllSeeItsChangeInTheNextRound) {
  root.environment().set("LANGUAGE", "en");
  root.environment().set("LANG", "en_US.UTF-8");
  const fs::path folder =
      makeBundle("Shared.bundle", {{"CFBundleIdentifier", "org.kelvo.test.shared"}});
  const fs::path resources = folder / "Contents" / "Resources";
  fs::create_directories(resources / "en.lproj");
  write(resources / "first.plist", "old");
  write(resources / "second.plist", "old");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(resources / "en.lproj", old);
  fs::last_write_time(resources, old);
  auto bundle = Bundle::open(folder);
  ASSERT_TRUE(bundle) << bundle.message();
  auto lookUp = [&](const char* name) {
    const auto found = (*bundle)->resourcePath(name, "plist");
    return found ? fs::relative(*found, resources).string() : std::string();
  };
  // The first round stores both answers and the second checks them against unchanged folders, so
  // the later change meets answers that have already passed a check.
  for (int round = 0; round < 2; ++round) {
    Bundle::beginResourceCheckRound();
    EXPECT_EQ(lookUp("first"), "first.plist");
    EXPECT_EQ(lookUp("second"), "second.plist");
  }
  write(resources / "en.lproj/first.plist", "new");
  write(resources / "en.lproj/second.plist", "new");
  // Sets the folder's time to two hours back, earlier than the one hour it had when the answers
  // were kept. The change therefore shows only as a different time, not a later one, and a check
  // for newer folders alone would miss it.
  fs::last_write_time(resources / "en.lproj", old - std::chrono::hours(1));
  Bundle::beginResourceCheckRound();
  EXPECT_EQ(lookUp("first"), "en.lproj/first.plist");
  EXPECT_EQ(lookUp("second"), "en.lproj/second.plist");
}

// Four ways to fail, each one step further on: no folder, no Info.plist, an Info.plist that does
// not parse, and one that parses but holds an array instead of a dictionary. The message must name
// the folder so that a user can tell which bundle was refused.
TEST_F(BundleTest, OpenRefusesWhatIsNotABundle) {
  write(root.path() / "NoInfo.bundle" / "Contents" / "Resources" / "x.txt", "x");
  write(root.path() / "Garbled.bundle" / "Contents" / "Info.plist", "<plist><dict><key>");
  fs::create_directories(root.path() / "Array.bundle" / "Contents");
  ASSERT_TRUE(
      platform::writePropertyListFile(root.path() / "Array.bundle" / "Contents" / "Info.plist",
                                      platform::Value(platform::Array{1, 2})));
  for (const char* name : {"Missing.bundle", "NoInfo.bundle", "Garbled.bundle", "Array.bundle"}) {
    SCOPED_TRACE(name);
    auto bundle = Bundle::open(root.path() / name);
    ASSERT_FALSE(bundle);
    EXPECT_NE(bundle.message().find(name), std::string::npos) << bundle.message();
  }
}

TEST_F(BundleTest, OpenAnswersOneObjectPerFolderAndAcceptsTheFlatLayout) {
  const fs::path folder = makeBundle("Tool.plugin", {{"CFBundleIdentifier", "org.kelvo.test.tool"},
                                                     {"CFBundleExecutable", "Tool"}});
  auto first = Bundle::open(folder);
  // Another spelling of the same folder: "Contents/.." leads back to it. The pointers are compared
  // below, so an equal but separate object would not do.
  auto again = Bundle::open(folder / "." / "Contents" / "..");
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first->get(), again->get());
  // The path is put together from CFBundleExecutable; no such file was made here, so an answer
  // does not mean that the executable exists.
  EXPECT_EQ((*first)->executablePath(), folder / "Contents" / "Linux" / "Tool.so");

  // In the flat layout Info.plist lies directly in the bundle folder, with no Contents between,
  // and Resources is expected beside it.
  const fs::path flat = root.path() / "Flat.bundle";
  fs::create_directories(flat);
  ASSERT_TRUE(platform::writePropertyListFile(
      flat / "Info.plist", platform::Value(Dictionary{{"CFBundleExecutable", "../../evil"}})));
  auto flatBundle = Bundle::open(flat);
  ASSERT_TRUE(flatBundle) << flatBundle.message();
  EXPECT_EQ((*flatBundle)->resourcesPath(), flat / "Resources");
  EXPECT_TRUE((*flatBundle)->executablePath().empty());  // a name that climbs out is no executable
}

TEST_F(BundleTest, FindsBundlesByIdentifierInSearchFoldersButNotInsideBundles) {
  makeBundle("install/Plugins/Utility.bundle", {{"CFBundleIdentifier", "org.kelvo.test.utility"}});
  makeBundle("install/a/b/c/Deep.bundle", {{"CFBundleIdentifier", "org.kelvo.test.deep"}});
  // Deep.bundle lies four levels below the search folder and is found; this one lies six levels
  // below and must not be. The search depth ends somewhere between them.
  makeBundle("install/a/b/c/d/e/TooDeep.bundle",
             {{"CFBundleIdentifier", "org.kelvo.test.toodeep"}});
  makeBundle("install/Plugins/Utility.bundle/Contents/PlugIns/Inner.bundle",
             {{"CFBundleIdentifier", "org.kelvo.test.inner"}});
  const fs::path elsewhere =
      makeBundle("elsewhere/Opened.bundle", {{"CFBundleIdentifier", "org.kelvo.test.opened"}});

  Bundle::addSearchFolder(root.path() / "install");
  Bundle::addSearchFolder(root.path() / "install");
  // Adding the same folder a second time leaves a single entry.
  EXPECT_EQ(Bundle::searchFolders().size(), 1u);

  struct Case {
    const char* identifier;
    const char* expected;  // relative to the root; empty: not found
  };
  // These lookups must run before Opened.bundle is opened below, because opening makes its
  // identifier known for the rest of the process.
  const Case cases[] = {
      {"org.kelvo.test.utility", "install/Plugins/Utility.bundle"},
      {"org.kelvo.test.deep", "install/a/b/c/Deep.bundle"},
      {"org.kelvo.test.toodeep", ""},
      {"org.kelvo.test.inner", ""},
      {"org.kelvo.test.opened", ""},  // not yet opened, not in a search folder
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    auto bundle = Bundle::withIdentifier(c.identifier);
    if (*c.expected == '\0') {
      EXPECT_FALSE(bundle);
    } else {
      ASSERT_TRUE(bundle) << bundle.message();
      // bundlePath() has its links resolved, so the expected path is made canonical too; the
      // temporary root may itself be reached through a link.
      EXPECT_EQ((*bundle)->bundlePath(), fs::canonical(root.path() / c.expected));
    }
  }
  // Once opened, a bundle is found wherever it lives.
  ASSERT_TRUE(Bundle::open(elsewhere));
  EXPECT_TRUE(Bundle::withIdentifier("org.kelvo.test.opened"));
}

// A plug-in loaded again from another install, once the first install's
// folder has gone: its identifier names the bundle it was loaded from now,
// whose resources exist, not the one opened first. A bundle whose folder
// has gone, with none to take its place, is not found.
TEST_F(BundleTest, ABundleWhoseFolderHasGoneNoLongerAnswersForItsIdentifier) {
  const Dictionary info{{"CFBundleIdentifier", "org.kelvo.test.replaced"}};
  const fs::path first = makeBundle("first/Plugin.bundle", info);
  write(first / "Contents" / "Resources" / "Switches.plist", "first");
  ASSERT_TRUE(Bundle::open(first));
  fs::remove_all(root.path() / "first");
  // The fixture cleared the search folders and none was added, so only the bundle opened before
  // could answer, and its folder is gone.
  EXPECT_FALSE(Bundle::withIdentifier("org.kelvo.test.replaced"));

  const fs::path second = makeBundle("second/Plugin.bundle", info);
  write(second / "Contents" / "Resources" / "Switches.plist", "second");
  ASSERT_TRUE(Bundle::open(second));
  auto found = Bundle::withIdentifier("org.kelvo.test.replaced");
  ASSERT_TRUE(found) << found.message();
  EXPECT_EQ((*found)->bundlePath(), fs::canonical(second));
  // Checks that lookups go to the second folder as well, not just that the identifier leads there.
  EXPECT_EQ((*found)->resourcePath("Switches", "plist"),
            fs::canonical(second) / "Contents" / "Resources" / "Switches.plist");
}

TEST_F(BundleTest, LocalizedStringsAndInfoValues) {
  const fs::path folder =
      makeBundle("Texts.bundle", {{"CFBundleIdentifier", "org.kelvo.test.texts"},
                                  {"CFBundleName", "Texts"},
                                  {"CFBundleVersion", "1.2"}});
  const fs::path resources = folder / "Contents" / "Resources";
  write(resources / "ja.lproj" / "Localizable.strings",
        "\"Cancel\" = \"キャンセル\";\n\"Empty\" = \"\";\n");
  write(resources / "en.lproj" / "Localizable.strings",
        "\"Cancel\" = \"Cancel\";\n\"OnlyEnglish\" = \"yes\";\n");
  write(resources / "ja.lproj" / "Errors.strings",
        "/* table of errors */\n\"E1\" = \"用紙がありません\";\n");
  // Entries of this table take precedence over Info.plist for the same key. CFBundleName is
  // translated here, while CFBundleVersion is not and keeps its plain value.
  write(resources / "ja.lproj" / "InfoPlist.strings", "CFBundleName = \"テキスト\";\n");
  root.environment().set("LANGUAGE", "ja");

  auto bundle = Bundle::open(folder);
  ASSERT_TRUE(bundle) << bundle.message();
  struct Case {
    const char* key;
    const char* value;
    const char* table;
    const char* expected;
  };
  // When the table or the key is missing, the answer is the given value, or the key itself if that
  // value is empty: "Missing" gives "Missing" without a value and "default text" with one.
  const Case cases[] = {
      {"Cancel", "", "", "キャンセル"},
      {"Empty", "fallback", "", ""},           // an empty text is a text
      {"OnlyEnglish", "", "", "OnlyEnglish"},  // the preferred table only, no merging
      {"Missing", "", "", "Missing"},
      {"Missing", "default text", "", "default text"},
      {"E1", "", "Errors", "用紙がありません"},
      {"E1", "", "NoSuchTable", "E1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ((*bundle)->localizedString(c.key, c.value, c.table), c.expected);
  }
  // A named localization reads that language's table whatever the user's language is, so the text
  // that the Japanese lookup above could not find is there.
  EXPECT_EQ((*bundle)->stringsTable("Localizable", "en")->lookup("OnlyEnglish"), "yes");
  EXPECT_EQ((*bundle)->objectForInfoDictionaryKey("CFBundleName").stringValue(), "テキスト");
  EXPECT_EQ((*bundle)->objectForInfoDictionaryKey("CFBundleVersion").stringValue(), "1.2");
  EXPECT_TRUE((*bundle)->objectForInfoDictionaryKey("NoSuchKey").isNull());
  EXPECT_EQ((*bundle)->identifier(), "org.kelvo.test.texts");
  // Info.plist gives no CFBundleDevelopmentRegion here, so this is the default.
  EXPECT_EQ((*bundle)->developmentRegion(), "en");
}

}  // namespace
