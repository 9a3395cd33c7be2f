// The readers refuse every file that does not fit its records, whatever the
// form it comes in, and read a header from a printer's answer document.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mediadex/files.h"
#include "test_support.h"

namespace {

using namespace mediadextest;

// One way to spoil a good document. The function changes the value in place, and the text names
// the case when a check fails.
struct BadFile {
  const char* what;
  std::function<void(Value&)> change;
};

// The values run from 0 to count - 1 and are all different, so a list that is too long is not also
// one with duplicates. numbers(5) holds 0 to 4.
Array numbers(int count) {
  Array a(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) a[static_cast<std::size_t>(i)] = Value(i);
  return a;
}

// Returns a reference into the document itself, along the first entry of each level, so a change
// made through it lands in the value that is then encoded.
Value& purposeOf(Value& mdx) {
  return at(mdx, "ColorModes", "List", 0, "Borderless", "List", 0, "Purposes", "List", 0);
}

TEST(FileReaders, RefuseMdxThatDoesNotFitItsRecords) {
  // Each case alters one thing in an otherwise good file. The numbers sit just outside what is
  // allowed or beyond what a field can hold: a category of 40000 exceeds the 32767 of a signed
  // 16-bit number.
  const BadFile cases[] = {
      {"wrong kind", [](Value& v) { at(v, "Kind") = mediadex::kPopKind; }},
      {"format version 2", [](Value& v) { at(v, "FormatVersion") = 2; }},
      {"no TOLMID", [](Value& v) { v.asDictionary()->erase("TOLMID"); }},
      {"TOLMID of 65 characters", [](Value& v) { at(v, "TOLMID") = std::string(65, 'a'); }},
      {"TOLMID not a string", [](Value& v) { at(v, "TOLMID") = 5; }},
      {"category beyond 16 bits", [](Value& v) { at(v, "Category") = 40000; }},
      {"27 unsupported sizes",
       [](Value& v) { v.asDictionary()->set("UnsupportedPaperSizes", numbers(27)); }},
      {"15 input bins", [](Value& v) { at(v, "InputBins") = levelOf(0, numbers(15)); }},
      {"default bin not listed", [](Value& v) { at(v, "InputBins", "Default") = 6; }},
      {"three colour modes",
       [](Value& v) {
         Array& list = *at(v, "ColorModes", "List").asArray();
         list.push_back(list[0]);
         list.push_back(list[0]);
       }},
      {"colour mode listed twice",
       [](Value& v) {
         Array& list = *at(v, "ColorModes", "List").asArray();
         list.push_back(list[0]);
       }},
      {"default colour mode not listed", [](Value& v) { at(v, "ColorModes", "Default") = 1; }},
      {"colour mode 2", [](Value& v) { at(v, "ColorModes", "List", 0, "ID") = 2; }},
      {"seven qualities",
       [](Value& v) {
         // Builds seven qualities from the numbers 0 to 6, with the default 0 among them, so the
         // length of the list is what remains to be refused.
         Array list;
         for (int q = 0; q < 7; ++q) list.push_back(quality(q));
         at(purposeOf(v), "Qualities") = levelOf(0, list);
       }},
      {"five duplex values",
       [](Value& v) { purposeOf(v).asDictionary()->set("Duplex", levelOf(0, numbers(5))); }},
      {"nine cartridges",
       [](Value& v) { purposeOf(v).asDictionary()->set("Cartridges", levelOf(0, numbers(9))); }},
      {"default cartridge not listed",
       [](Value& v) { purposeOf(v).asDictionary()->set("Cartridges", levelOf(5, numbers(2))); }},
      {"five hagaki modes",
       [](Value& v) { purposeOf(v).asDictionary()->set("HagakiModes", numbers(5)); }},
      {"five hagaki auto-duplex values",
       [](Value& v) { purposeOf(v).asDictionary()->set("HagakiAutoDuplex", numbers(5)); }},
      {"nine resolutions",
       [](Value& v) { at(purposeOf(v), "Qualities", "List", 0, "Resolutions") = numbers(9); }},
      {"seven clear-coat modes",
       [](Value& v) { at(purposeOf(v), "Qualities", "List", 0, "ClearCoatModes") = numbers(7); }},
      {"profile of 65 characters",
       [](Value& v) {
         at(purposeOf(v), "Qualities", "List", 0, "Profile") = std::string(65, 'p');
       }},
      {"filter ID of 16 characters",
       [](Value& v) {
         at(purposeOf(v), "Qualities", "List", 0, "FilterID") = std::string(16, 'F');
       }},
      {"map position 3",
       [](Value& v) { at(purposeOf(v), "Qualities", "List", 0, "MapPosition") = 3; }},
      {"quality entry not a dictionary",
       [](Value& v) { at(purposeOf(v), "Qualities", "List", 0) = 1; }},
      {"print area without a height",
       [](Value& v) {
         // Gives three of the four bounds and leaves out MaxHeight, as a print area counts only
         // when complete.
         v.asDictionary()->set("PrintArea",
                               Dictionary{{"MinWidth", 1}, {"MaxWidth", 2}, {"MinHeight", 1}});
       }},
  };
  // A fresh document is made for each case, so no change carries over to the next.
  for (const BadFile& c : cases) {
    Value mdx = smallMdx();
    // Reading the untouched document first shows that the refusal below comes from the change and
    // not from the sample.
    ASSERT_TRUE(mediadex::readMdx(xml(mdx), "good")) << c.what;
    c.change(mdx);
    EXPECT_FALSE(mediadex::readMdx(xml(mdx), "bad")) << c.what;
    // The same damage in binary form must be refused too, so the checks cannot depend on the
    // encoding.
    EXPECT_FALSE(mediadex::readMdx(binary(mdx), "bad")) << c.what << " (binary)";
  }
}

TEST(FileReaders, RefusePopAndMdnThatDoNotFit) {
  // The two bad dates test different rules: "202403011200" has only digits but is too short, while
  // "2024030112000x" has the full 14 characters and fails on its letter.
  const BadFile pops[] = {
      {"wrong kind", [](Value& v) { at(v, "Kind") = mediadex::kMdxKind; }},
      {"no Modified", [](Value& v) { v.asDictionary()->erase("Modified"); }},
      {"Modified of 12 digits", [](Value& v) { at(v, "Modified") = "202403011200"; }},
      {"Modified with a letter", [](Value& v) { at(v, "Modified") = "2024030112000x"; }},
      {"media area 4", [](Value& v) { at(v, "MediaArea") = 4; }},
      {"no Media", [](Value& v) { v.asDictionary()->erase("Media"); }},
      {"177 media",
       [](Value& v) {
         // Repeats the first entry until there are 177, which needs the sample to hold at least
         // one media.
         Array& media = *at(v, "Media").asArray();
         while (media.size() < 177) media.push_back(media[0]);
       }},
      {"checksum of 33 characters",
       [](Value& v) { at(v, "Media", 0, "Checksum") = std::string(33, 'a'); }},
      {"media without TOLMID", [](Value& v) { at(v, "Media", 0).asDictionary()->erase("TOLMID"); }},
  };
  for (const BadFile& c : pops) {
    Value pop = smallPop({kPlain});
    ASSERT_TRUE(mediadex::readPop(binary(pop), "good")) << c.what;
    c.change(pop);
    EXPECT_FALSE(mediadex::readPop(binary(pop), "bad")) << c.what;
  }
  const BadFile mdns[] = {
      {"wrong kind", [](Value& v) { at(v, "Kind") = mediadex::kPopKind; }},
      {"no Names", [](Value& v) { v.asDictionary()->erase("Names"); }},
      {"three-letter locale", [](Value& v) { at(v, "Names").asDictionary()->set("ENG", "x"); }},
      {"ASCII name with é",
       [](Value& v) {
         // The name contains the UTF-8 bytes of an accented letter, so it breaks the promise of
         // the dictionary it stands in. The query code returns these names without checking them
         // again, so the reader has to refuse them.
         v.asDictionary()->set("ASCIINames", Dictionary{{"FR", "Papier \xc3\xa9"}});
       }},
  };
  for (const BadFile& c : mdns) {
    Value mdn = smallMdn(kPlain, "Plain");
    ASSERT_TRUE(mediadex::readMdn(xml(mdn), "good")) << c.what;
    c.change(mdn);
    EXPECT_FALSE(mediadex::readMdn(xml(mdn), "bad")) << c.what;
  }
}

// The difference reaches the callers: for an absent level copyLevel answers 0, for an empty one 1
// with no values.
TEST(FileReaders, KeepAbsentAndEmptyLevelsApart) {
  Value mdx = smallMdx();
  mdx.asDictionary()->erase("ColorModes");
  EXPECT_FALSE(mediadex::readMdx(xml(mdx), "absent")->colorModes.has_value());
  // A default of -1 is accepted here although no entry has that id, because the list is empty.
  mdx.asDictionary()->set("ColorModes", levelOf(-1, Array{}));
  auto empty = mediadex::readMdx(xml(mdx), "empty");
  ASSERT_TRUE(empty);
  // Checked with ASSERT because the next line reads through the optional.
  ASSERT_TRUE(empty->colorModes.has_value());
  EXPECT_TRUE(empty->colorModes->entries.empty());
}

TEST(FileReaders, ReadNegativeNumbersInBothForms) {
  Value pop = smallPop({kPlain});
  at(pop, "MediaArea") = -1;
  // The same document goes through both encodings, since each writes a negative number in its own
  // way.
  for (const Data& bytes : {xml(pop), binary(pop)}) {
    auto read = mediadex::readPop(bytes, "pop");
    ASSERT_TRUE(read) << read.message();
    // An optional without a value does not equal -1, so this also fails if the field was dropped.
    EXPECT_EQ(read->mediaArea, -1);
  }
}

// Binds prefixes other than the "vkl" of the generated document, so a reader that looked for fixed
// prefixes instead of namespaces would fail the cases built with it.
std::string withData(const std::string& contents) {
  return "<?xml version=\"1.0\"?><cmd xmlns:t=\"urn:a\" xmlns:v=\"urn:b\">" + contents + "</cmd>";
}

TEST(FileReaders, ReadTheHeaderOutOfAnAnswerDocument) {
  const Data pop = binary(smallPop({kPlain, kGlossy}));
  const std::string document = mediadex::answerDocumentWithPop(pop);
  auto read = mediadex::readPop(
      {reinterpret_cast<const std::uint8_t*>(document.data()), document.size()}, "doc");
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(read->media.size(), 2u);
  EXPECT_EQ(read->modified, "20240301120000");

  // Skips the 10 characters of the opening tag and cuts at the next "<", which cannot occur in
  // base64. What remains is the encoded header, reused in the cases below.
  std::string base64 = document.substr(document.find("<vkl:data>") + 10);
  base64 = base64.substr(0, base64.find('<'));
  struct Case {
    const char* what;
    std::string document;
    bool readable;
  };
  // The first case puts other data under a status answer ahead of the real one and breaks the
  // base64 after 40 characters, so taking the first data element or refusing line breaks would
  // fail. The second has good data under the wrong operation, which must not be accepted.
  const Case cases[] = {
      {"other prefixes, a status answer first",
       withData("<t:contents><t:operation>GetStatus</t:operation><v:data>AAAA</v:data></t:contents>"
                "<t:contents><t:operation>GetCapability</t:operation><t:param_set><v:data>\n" +
                base64.substr(0, 40) + "\n" + base64.substr(40) +
                "</v:data></t:param_set></t:contents>"),
       true},
      {"no GetCapability contents",
       withData("<t:contents><t:operation>GetStatus</t:operation><v:data>" + base64 +
                "</v:data></t:contents>"),
       false},
      {"no data", withData("<t:contents><t:operation>GetCapability</t:operation></t:contents>"),
       false},
      {"data not base64",
       withData("<t:contents><t:operation>GetCapability</t:operation><v:data>@@@@</v:data></"
                "t:contents>"),
       false},
      {"data of another kind", mediadex::answerDocumentWithPop(binary(smallMdx())), false},
      {"not XML", "GetCapability", false},
      {"truncated document", document.substr(0, document.size() / 2), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    auto result = mediadex::readPop(
        {reinterpret_cast<const std::uint8_t*>(c.document.data()), c.document.size()}, c.what);
    // The reader's message is printed with the case, so an unexpected refusal shows its reason.
    EXPECT_EQ(result.ok(), c.readable) << c.what << ": " << result.message();
  }
}

}  // namespace
