// The selection tree: filters level by level, what each level allows, and
// the life of selections. The sample model answers the same by every road.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "database.h"
#include "platform/core/file_io.h"
#include "platform/printing/cups_ppd.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

using namespace mediadextest;

// Walks the selection tree of the C interface from media through colour mode, borderless and print
// purpose to quality, and checks what each level answers and who owns the selections. A filter
// needs the handle and the parent selection, so calls go from the top level down. openInstalled
// and openOne pass the folder, with a trailing slash, as the first entry and plain file names
// after it. describe flattens one media's tree into text, so that two ways of opening the sample
// model can be compared as strings. Selections go with their handle unless a test retains them.
MDXHandle openInstalled() {
  std::vector<std::string> entries = {kInstalled611.string() + "/", "pop-header.pop"};
  for (const std::string& k : kAll611) entries.push_back(baseName(k) + ".mdx");
  return openFiles(entries);
}

// Writes the value as the only file of a collection, without a header file, and opens it. The file
// name is fixed, so a second call with the same root replaces the first file. The write is checked
// with EXPECT because ASSERT can't be used in a function that returns a value.
MDXHandle openOne(const suitetest::TempRoot& root, const Value& mdx) {
  const fs::path path = root.path() / "one.mdx";
  EXPECT_TRUE(platform::writeFileAtomically(path, xml(mdx), 0644));
  return openFiles({root.path().string() + "/", "one.mdx"});
}

// Puts the default in front of the listed values, so {0, 0} means default 0 and a list holding
// just 0. It fits any record with defaultValue, count and values.
template <class Record>
std::vector<int> valuesOf(const Record& r) {
  std::vector<int> out{r.defaultValue};
  for (std::uint64_t i = 0; i < r.count; ++i) out.push_back(r.values[i]);
  return out;
}

// Every answer of the tree of one media, as text, walked in list order.
std::string describe(MDXHandle h, const std::string& keyword) {
  std::string out;
  auto add = [&](const std::string& label, const std::vector<int>& values) {
    out += label + ":";
    for (int v : values) out += " " + std::to_string(v);
    out += "\n";
  };
  MDXSelection media = MDXFilterMedia(h, keyword.c_str());
  // The early texts stay distinct, so a failed comparison shows at which step the walk ended.
  if (media == nullptr) return "no media";
  _tagMDXMediaInfo info{};
  if (!MDXGetMediaInfo(h, media, &info)) return "no media info";
  add("media", {static_cast<int>(info.infoFlags), info.category, info.printArea.available,
                static_cast<int>(info.unsupportedSizes.count), info.inputBins.defaultBin,
                static_cast<int>(info.inputBins.count)});
  _tagMDXAvailableColorMode colors{};
  if (!MDXGetAvailableColorMode(h, media, &colors)) return out + "no colour modes";
  add(" colours", valuesOf(colors));
  for (std::uint64_t c = 0; c < colors.count; ++c) {
    MDXSelection color = MDXFilterColorMode(h, media, colors.values[c]);
    _tagMDXAvailableBorderless borders{};
    // A level that gives no selection or no answer is left out and the walk goes on with the next
    // value. The text then lacks those lines, so a difference between two databases still shows.
    if (color == nullptr || !MDXGetAvailableBorderless(h, color, &borders)) continue;
    add("  borders", valuesOf(borders));
    for (std::uint64_t b = 0; b < borders.count; ++b) {
      MDXSelection border = MDXFilterBorderless(h, color, borders.values[b]);
      _tagMDXAvailablePrintPurpose purposes{};
      if (border == nullptr || !MDXGetAvailablePrintPurpose(h, border, &purposes)) continue;
      add("   purposes", valuesOf(purposes));
      for (std::uint64_t p = 0; p < purposes.count; ++p) {
        MDXSelection purpose = MDXFilterPrintPurpose(h, border, purposes.values[p]);
        _tagMDXPrintPurpose pinfo{};
        if (purpose == nullptr || !MDXGetPrintPurposeInfo(h, purpose, &pinfo)) continue;
        add("    purpose",
            {pinfo.purpose, static_cast<int>(pinfo.operationFlags), pinfo.duplex.defaultValue,
             static_cast<int>(pinfo.cartridges.count), static_cast<int>(pinfo.hagakiModes.count)});
        add("    qualities", valuesOf(pinfo.qualitiesRGB));
        for (std::uint64_t q = 0; q < pinfo.qualitiesRGB.count; ++q) {
          // Quality is the last level and has no selection of its own: it is asked for by the
          // purpose selection, colour space 0 and the listed value.
          _tagMDXPrintQuality quality{};
          if (!MDXGetPrintQualityInfo(h, purpose, 0, pinfo.qualitiesRGB.values[q], &quality))
            continue;
          out += "     " + std::string(quality.profile) + " " + quality.filterID + " " +
                 std::to_string(quality.mapPosition) + " " +
                 std::to_string(quality.defaultResolution) + " " +
                 std::to_string(quality.clearCoatCount) + "\n";
        }
      }
    }
  }
  return out;
}

TEST(MediadexTree, AnswersTheSameByFilesAndByPPD) {
  Handle files(openInstalled());
  ppd_file_t* ppd = platform::ppd::openFile(kFixturePPD.c_str());
  ASSERT_NE(ppd, nullptr);
  Handle fromPPD(MDXOpenWithPPD(ppd));
  for (const std::string& keyword : kAll611) {
    const std::string expected = describe(files, keyword);
    // Two databases that fail alike would give equal texts such as "no media", so the text must
    // first be shown to reach the qualities.
    EXPECT_NE(expected.find("qualities"), std::string::npos) << keyword << "\n" << expected;
    EXPECT_EQ(describe(fromPPD, keyword), expected) << keyword;
  }
  // fromPPD is closed only at the end of the scope, after this, so closing that handle must not
  // need the PPD.
  platform::ppd::close(ppd);
}

TEST(MediadexTree, AnswersTheSampleMediaAsListed) {
  Handle h(openInstalled());
  MDXSelection matte = MDXFilterMedia(h, kMatte.c_str());
  _tagMDXAvailableBorderless borders{};
  MDXSelection mono = MDXFilterColorMode(h, matte, 1);
  ASSERT_TRUE(MDXGetAvailableBorderless(h, mono, &borders));
  // Default 0, then the single listed value 0.
  EXPECT_EQ(valuesOf(borders), (std::vector<int>{0, 0}));
  EXPECT_EQ(MDXFilterBorderless(h, mono, 1), nullptr);  // borderless only in colour

  MDXSelection glossy = MDXFilterMedia(h, kGlossy.c_str());
  MDXSelection border = MDXFilterBorderless(h, MDXFilterColorMode(h, glossy, 0), 1);
  MDXSelection spot = MDXFilterPrintPurpose(h, border, 4);
  ASSERT_NE(spot, nullptr);
  _tagMDXPrintQuality q4{};
  ASSERT_TRUE(MDXGetPrintQualityInfo(h, spot, 0, 4, &q4));
  EXPECT_STREQ(q4.profile, "KelvoVQPrinterProfile2005.icc");
  EXPECT_STREQ(q4.filterID, "C0FFEE");
  // The modes come as a pointer and a count, so the vector is built from that range and the check
  // covers both length and order.
  EXPECT_EQ(std::vector<int>(q4.clearCoatModes, q4.clearCoatModes + q4.clearCoatCount),
            (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(std::vector<int>(q4.resolutions, q4.resolutions + q4.resolutionCount),
            (std::vector<int>{1440, 2880}));
  _tagMDXPrintQuality other{};
  EXPECT_FALSE(MDXGetPrintQualityInfo(h, spot, 0, 1, &other));  // quality 1 is not listed
  EXPECT_FALSE(MDXGetPrintQualityInfo(h, spot, 1, 4, &other));  // only colour space 0
  _tagMDXAvailablePrintQuality qualities{};
  EXPECT_FALSE(MDXGetAvailablePrintQuality(h, spot, 1, &qualities));

  _tagMDXMediaInfo art{};
  ASSERT_TRUE(MDXGetMediaInfo(h, kFineArt.c_str(), &art));
  EXPECT_EQ(art.infoFlags, 65u);
  EXPECT_EQ(art.printArea.available, 1);
  EXPECT_EQ(art.printArea.maxHeight, 1500000);
  EXPECT_EQ(std::vector<int>(art.unsupportedSizes.sizes,
                             art.unsupportedSizes.sizes + art.unsupportedSizes.count),
            (std::vector<int>{1, 13}));
}

TEST(MediadexTree, GivesOneSelectionPerParentAndValue) {
  Handle h(openInstalled());
  MDXSelection media = MDXFilterMedia(h, kPlain.c_str());
  ASSERT_NE(media, nullptr);
  // Asking again with the same parent and value must return the same pointer, not an equal second
  // selection.
  EXPECT_EQ(MDXFilterMedia(h, kPlain.c_str()), media);
  MDXSelection color = MDXFilterColorMode(h, media, 1);
  EXPECT_EQ(MDXFilterColorMode(h, media, 1), color);
  EXPECT_NE(MDXFilterColorMode(h, media, 0), color);
  EXPECT_EQ(MDXFilterColorMode(h, media, 2), nullptr);  // not listed

  // Each query takes a selection of its own level of its own handle.
  _tagMDXAvailableColorMode colors{};
  // The handle is right but the level is wrong: color is a colour mode selection, and this query
  // wants a media selection.
  EXPECT_FALSE(MDXGetAvailableColorMode(h, color, &colors));
  EXPECT_EQ(MDXFilterBorderless(h, media, 0), nullptr);
  Handle other(openInstalled());
  // The level is right but the selection was made by h, so the second handle must refuse it
  // although both opened the same files.
  EXPECT_FALSE(MDXGetAvailableColorMode(other, media, &colors));
  EXPECT_EQ(MDXFilterColorMode(other, media, 0), nullptr);
  const int notASelection = 0;
  // An int is smaller than a Selection, so the pointer has to be refused without reading through
  // it as one.
  EXPECT_EQ(MDXFilterColorMode(h, &notASelection, 0), nullptr);
  // A media entry is a live selection of any level, or a keyword.
  _tagMDXMediaInfo byColor{}, byKeyword{};
  ASSERT_TRUE(MDXGetMediaInfo(h, color, &byColor));
  ASSERT_TRUE(MDXGetMediaInfo(h, kPlain.c_str(), &byKeyword));
  // memcmp looks at every byte, padding included, so leftover bytes in a record that was not
  // initialized could make equal answers differ.
  EXPECT_EQ(std::memcmp(&byColor, &byKeyword, sizeof byColor), 0);
}

// A selection that a caller retained outlives the handle that made it, with
// the data it narrows: the accessors close the database before they release
// their tree. After the close the retained selections are the only owners;
// reading through them must give the glossy media's path as loaded (colour 0,
// borderless 1, purpose 0 with qualities 3, 2, 4 and their profiles and filter
// IDs). The address sanitizer build also catches any use after free here.
TEST(MediadexTree, KeepsRetainedSelectionsBeyondClose) {
  // A plain handle, not a Handle, because the close comes in the middle of the test and the
  // destructor would close it again.
  MDXHandle h = openInstalled();
  MDXSelection media = MDXRetain(MDXFilterMedia(h, kGlossy.c_str()));
  MDXSelection color = MDXRetain(MDXFilterColorMode(h, media, 0));
  MDXSelection border = MDXRetain(MDXFilterBorderless(h, color, 1));
  MDXSelection purpose = MDXRetain(MDXFilterPrintPurpose(h, border, 0));
  ASSERT_NE(purpose, nullptr);
  MDXFilterColorMode(h, media, 1);      // not listed for glossy: nothing made
  MDXFilterPrintPurpose(h, border, 4);  // made, not retained: goes with the handle
  MDXClose(h);

  // The queries need an open handle, so after the close the test reads the selections through the
  // internal type.
  const mediadex::Selection* const selections[] = {
      static_cast<const mediadex::Selection*>(media),
      static_cast<const mediadex::Selection*>(color),
      static_cast<const mediadex::Selection*>(border),
      static_cast<const mediadex::Selection*>(purpose)};
  for (const mediadex::Selection* s : selections) {
    EXPECT_EQ(s->references.load(), 1) << "only the caller's retain is left";
    // One share for each of media, color, border and purpose. If the closed handle or the
    // selection that was not retained still held the data, the count would be above 4.
    EXPECT_EQ(s->content.use_count(), 4) << "the four retained selections share the data";
    ASSERT_NE(s->media, nullptr);
    EXPECT_EQ(s->media->tolmID, kGlossy);
  }
  // The deepest selection points to every level of its path, so it alone shows colour 0,
  // borderless 1 and purpose 0.
  const auto* p = static_cast<const mediadex::Selection*>(purpose);
  EXPECT_EQ(p->level, mediadex::SelectionLevel::Purpose);
  ASSERT_NE(p->colorMode, nullptr);
  ASSERT_NE(p->borderless, nullptr);
  ASSERT_NE(p->purpose, nullptr);
  EXPECT_EQ(p->colorMode->id, 0);
  EXPECT_EQ(p->borderless->id, 1);
  EXPECT_EQ(p->purpose->id, 0);
  ASSERT_TRUE(p->purpose->qualities.has_value());
  EXPECT_EQ(p->purpose->qualities->defaultValue, 3);
  std::vector<std::string> read;
  for (const mediadex::Quality& q : p->purpose->qualities->entries)
    read.push_back(std::to_string(q.id) + " " + q.profile + " " + q.filterID);
  // The entries keep the order of the file's list, 3, 2, 4, and are not sorted by ID.
  EXPECT_EQ(read,
            (std::vector<std::string>{"3 Sample611_Glossy.icc 1A2B", "2 Sample611_Glossy.icc none",
                                      "4 KelvoVQPrinterProfile2005.icc C0FFEE"}));

  MDXRelease(purpose);
  MDXRelease(border);
  MDXRelease(color);
  // Three releases must bring the count from 4 down to 1. It is read before the last release,
  // after which media may no longer be used.
  EXPECT_EQ(static_cast<const mediadex::Selection*>(media)->content.use_count(), 1);
  MDXRelease(media);
  // A null handle must be accepted here, since a Handle around a failed open would pass one too.
  MDXClose(nullptr);
}

TEST(MediadexTree, TellsAbsentLevelsFromEmptyOnes) {
  suitetest::TempRoot root;
  // One change to a complete file and the answers expected after it. An absent level makes its
  // query answer no, while an empty one answers yes with count 0.
  struct Case {
    const char* what;
    std::function<void(Value&)> change;
    bool colorsAnswer;
    std::uint64_t colorCount;
    bool qualitiesAnswer;
  };
  const Case cases[] = {
      {"complete", [](Value&) {}, true, 1, true},
      {"no colour modes", [](Value& v) { v.asDictionary()->erase("ColorModes"); }, false, 0, false},
      {"empty colour modes", [](Value& v) { at(v, "ColorModes") = levelOf(-1, Array{}); }, true, 0,
       false},
      {"no qualities",
       [](Value& v) {
         // Each level takes two steps, "List" and an index, so this path ends at the only purpose,
         // and just its Qualities key is removed.
         at(v, "ColorModes", "List", 0, "Borderless", "List", 0, "Purposes", "List", 0)
             .asDictionary()
             ->erase("Qualities");
       },
       true, 1, false},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the changes don't add up.
    Value mdx = smallMdx(kPlain);
    c.change(mdx);
    Handle h(openOne(root, mdx));
    ASSERT_NE(h.h, nullptr) << c.what;
    MDXSelection media = MDXFilterMedia(h, kPlain.c_str());
    _tagMDXAvailableColorMode colors{};
    EXPECT_EQ(MDXGetAvailableColorMode(h, media, &colors) != 0, c.colorsAnswer) << c.what;
    // The record starts zeroed, so a refused query is expected to leave the count at 0.
    EXPECT_EQ(colors.count, c.colorCount) << c.what;
    // Without a colour mode the inner filter has nothing to return, so the outer filters and the
    // qualities query are handed null and must refuse it.
    MDXSelection purpose =
        MDXFilterPrintPurpose(h, MDXFilterBorderless(h, MDXFilterColorMode(h, media, 0), 0), 0);
    _tagMDXAvailablePrintQuality qualities{};
    EXPECT_EQ(MDXGetAvailablePrintQuality(h, purpose, 0, &qualities) != 0, c.qualitiesAnswer)
        << c.what;
    _tagMDXPrintPurpose info{};
    // Where a purpose was found its info must be answered, even when it has no qualities.
    if (purpose != nullptr) {
      ASSERT_TRUE(MDXGetPrintPurposeInfo(h, purpose, &info)) << c.what;
      // No duplex list: default -1, count 0.
      EXPECT_EQ(info.duplex.defaultValue, -1) << c.what;
      EXPECT_EQ(info.duplex.count, 0u) << c.what;
    }
  }
}

}  // namespace
