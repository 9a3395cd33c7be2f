#include "platform/core/xml_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::readXmlTree;
using platform::XmlEntities;

std::string nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<e>";
  for (int i = 0; i < depth; ++i) xml += "</e>";
  return xml;
}

TEST(XmlTree, NamesLoseOnlyDeclaredPrefixes) {
  const auto tree = readXmlTree(
      "<t:cmd xmlns:t=\"urn:x\"><t:a/><u:b/><xml:c/><d:e xmlns:d=\"urn:y\"/><d:f/></t:cmd>",
      XmlEntities::Dropped);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->localName, "cmd");
  std::vector<std::string> names;
  for (const auto& child : tree->children) names.push_back(child.localName);
  // u: is never declared; d: only on its own element.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "u:b", "c", "e", "d:f"}));
}

TEST(XmlTree, KeepsOwnTextApartFromTheTextOfInnerElements) {
  const auto tree =
      readXmlTree("<r>a<b>c<d>e</d></b>f<![CDATA[<g>]]>&amp;&#x41;</r>", XmlEntities::Dropped);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->ownText, "af<g>&A");
  EXPECT_EQ(tree->allText, "acef<g>&A");
  ASSERT_EQ(tree->children.size(), 1u);
  EXPECT_EQ(tree->children[0].allText, "ce");
}

TEST(XmlTree, ExpandsOrDropsDeclaredEntities) {
  const std::string xml = "<!DOCTYPE r [<!ENTITY e \"xy\">]><r>1&e;2</r>";
  EXPECT_EQ(readXmlTree(xml, XmlEntities::Expanded)->allText, "1xy2");
  EXPECT_EQ(readXmlTree(xml, XmlEntities::Dropped)->allText, "12");
  // Nothing external is read: an entity of an external DTD is unknown and
  // adds nothing.
  const auto external =
      readXmlTree("<!DOCTYPE r SYSTEM \"/etc/hostname\"><r>1&x;2</r>", XmlEntities::Expanded);
  ASSERT_TRUE(external);
  EXPECT_EQ(external->allText, "12");
  // Without a DTD, an undeclared entity is not well formed.
  EXPECT_FALSE(readXmlTree("<r>&x;</r>", XmlEntities::Expanded));
}

TEST(XmlTree, ReadsTheEncodingTheDocumentDeclares) {
  const struct {
    const char* encoding;
    std::string text;
    std::string utf8;
  } cases[] = {
      {"ISO-8859-1", "\xFC", "\xC3\xBC"},           // u with diaeresis, U+00FC
      {"windows-1252", "\x80", "\xE2\x82\xAC"},     // the euro sign, U+20AC
      {"windows1252", "\x80", "\xE2\x82\xAC"},      // the same, spelt without the hyphen
      {"iso8859_1", "\xE9", "\xC3\xA9"},            // e acute, U+00E9
      {"Shift_JIS", "a\x82\xA0", "a\xE3\x81\x82"},  // hiragana a, U+3042, in two bytes
      {"EUC-JP", "\xA4\xA2z", "\xE3\x81\x82z"},     // the same character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    const std::string xml =
        std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?><r>" + c.text + "</r>";
    const auto tree = readXmlTree(xml, XmlEntities::Dropped);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->ownText, c.utf8);
  }
  EXPECT_FALSE(
      readXmlTree("<?xml version=\"1.0\" encoding=\"no-such-code\"?><r/>", XmlEntities::Dropped));
  // UTF-16 is recognised by its byte order mark.
  const std::string utf16("\xFF\xFE<\0r\0>\0\xE9\0<\0/\0r\0>\0", 18);
  EXPECT_EQ(readXmlTree(utf16, XmlEntities::Dropped)->ownText, "\xC3\xA9");
}

TEST(XmlTree, RefusesWhatIsNotAWholeDocument) {
  const struct {
    std::string xml;
    bool read;
  } cases[] = {
      {nested(257), true},
      {nested(258), false},  // too deep
      {"<?xml version=\"1.1\"?><r/>", true},
      {"<?xml version=\"2.0\"?><r/>", false},
      {"<?xml version=\"1.0a\"?><r/>", false},
      {std::string("<r/>\0junk", 9), true},  // a NUL ends the text
      {std::string("<r>\0</r>", 8), false},
      {"<r/><r/>", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml.substr(0, 40));
    EXPECT_EQ(readXmlTree(c.xml, XmlEntities::Dropped).has_value(), c.read);
  }
}

}  // namespace
