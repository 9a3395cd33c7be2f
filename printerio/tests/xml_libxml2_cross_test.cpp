// Cross-checks the scanner against libxml2 on well-formed documents: for
// every element and attribute whose value holds no entity and no leading or
// trailing white space, the scanner's offset and length, read from the raw
// document, give the same text as libxml2's XPath for the same path.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "xml_test_support.h"

namespace printerio {
namespace {

namespace fs = std::filesystem;

// Namespace paths, without the host, and the prefix that stands for each in the scanner's paths.
// The same table names the elements and registers the prefixes with XPath, so both sides use one
// vocabulary.
const std::map<std::string, std::string> kStandardPrefixes = {
    {"/ns/cmd/2008/07/common/", "tolm"},
    {"/ns/cmd/2008/07/kelvo/", "vkl"},
    {"/ns/wdp/2008/01/print/", "zepn"},
    {"/ns/cmd/2010/05/kelvo/", "ikw"},
};

// Fixtures carry a placeholder where the namespace host belongs; every occurrence is replaced
// before either parser sees the text. Binary mode keeps the line ends as they are in the file.
std::string readFixture(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string document = text.str();
  const std::string placeholder = "@VENDOR_XML_HOST@";
  for (auto at = document.find(placeholder); at != std::string::npos;
       at = document.find(placeholder)) {
    document.replace(at, placeholder.size(), SUITE_VENDOR_XML_HOST);
  }
  return document;
}

// Gives an empty string for no namespace, another host or a path that is not in the table; callers
// then use the bare local name.
std::string standardPrefix(const xmlNs* ns) {
  if (!ns) return {};
  const std::string uri = reinterpret_cast<const char*>(ns->href);
  const std::string host = std::string("http://") + SUITE_VENDOR_XML_HOST;
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  if (uri.rfind(host, 0) != 0) return {};
  auto it = kStandardPrefixes.find(uri.substr(host.size()));
  return it == kStandardPrefixes.end() ? std::string() : it->second;
}

// libxml2 uses null for an absent string; here that becomes an empty one.
std::string text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// xmlGetProp returns a copy that the caller owns, so the text is taken before the copy is freed.
std::string property(xmlNode* node, const xmlChar* name) {
  xmlChar* value = xmlGetProp(node, name);
  std::string result = text(value);
  xmlFree(value);
  return result;
}

// Selects values that both sides should give alike: the scanner trims white space and leaves
// entities raw, libxml2 does neither. Empty values are left out too. The casts matter because
// isspace is undefined for negative char values.
bool plain(const std::string& value) {
  return !value.empty() && value.find('&') == std::string::npos &&
         !std::isspace(static_cast<unsigned char>(value.front())) &&
         !std::isspace(static_cast<unsigned char>(value.back()));
}

// One level of a path in both spellings. An element param_set with servicetype "print" in the
// common namespace is tolm:param_set servicetype="print" for the scanner and
// tolm:param_set[@servicetype='print'][count(@*)=1] for XPath.
struct Step {
  std::string scannerElement;  // name as the scanner's path writes it, attributes included
  std::string xpathElement;
};

// Run parses the document with libxml2 and Walk visits its tree, building each element's path in
// both spellings and comparing the two answers. The document and the XPath context live only for
// the length of Run.
class CrossCheck {
 public:
  explicit CrossCheck(std::string document) : document_(std::move(document)) {}

  void Run() {
    doc_ = xmlReadMemory(document_.data(), static_cast<int>(document_.size()), "fixture.xml",
                         nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    ASSERT_NE(doc_, nullptr);
    context_ = xmlXPathNewContext(doc_);
    const std::string host = std::string("http://") + SUITE_VENDOR_XML_HOST;
    for (const auto& [path, prefix] : kStandardPrefixes) {
      xmlXPathRegisterNs(context_, BAD_CAST prefix.c_str(), BAD_CAST(host + path).c_str());
    }
    Walk(xmlDocGetRootElement(doc_), {});
    // Values that cannot be compared are skipped, so a fixture in which all were skipped would
    // otherwise pass unnoticed.
    EXPECT_GT(checked_, 0);
    xmlXPathFreeContext(context_);
    xmlFreeDoc(doc_);
  }

 private:
  // XPath's string() takes the first node of a set in document order, which agrees with the
  // scanner's single lookup giving the first match. An empty set gives an empty string.
  std::string XPathString(const std::string& expression) {
    xmlXPathObjectPtr result =
        xmlXPathEvalExpression(BAD_CAST("string(" + expression + ")").c_str(), context_);
    EXPECT_NE(result, nullptr) << expression;
    if (!result) return {};
    std::string value = text(result->stringval);
    xmlXPathFreeObject(result);
    return value;
  }

  // Takes the steps by value: each call adds its own element to a private copy, so siblings all
  // start from the parent's path.
  void Walk(xmlNode* node, std::vector<Step> steps) {
    const std::string prefix = standardPrefix(node->ns);
    const std::string local = text(node->name);
    Step step;
    // A default namespace maps no name in the scanner.
    const bool defaultNamespace = node->ns && !node->ns->prefix;
    // For an element cmd under a default common namespace the scanner's name is cmd, but XPath
    // needs tolm:cmd, because an unprefixed name in XPath 1.0 means no namespace.
    step.scannerElement = prefix.empty() || defaultNamespace ? local : prefix + ":" + local;
    step.xpathElement = prefix.empty() ? local : prefix + ":" + local;
    int attributes = 0;
    for (xmlAttr* a = node->properties; a; a = a->next) {
      const std::string value = property(node, a->name);
      step.scannerElement += " " + text(a->name) + "=\"" + value + "\"";
      step.xpathElement += "[@" + text(a->name) + "='" + value + "']";
      ++attributes;
    }
    // Without the count, XPath would also accept an earlier element with further attributes, while
    // the scanner's bare name matches only an element that has none. Namespace declarations are
    // not counted by @*.
    step.xpathElement += "[count(@*)=" + std::to_string(attributes) + "]";
    steps.push_back(step);

    std::string scannerPath, xpath;
    for (const auto& s : steps) {
      scannerPath += (scannerPath.empty() ? "" : "/") + s.scannerElement;
      xpath += "/" + s.xpathElement;
    }

    // Only an element whose single child is text or CDATA is compared; mixed content and elements
    // with children are left to the recursion.
    const bool leaf =
        node->children && !node->children->next &&
        (node->children->type == XML_TEXT_NODE || node->children->type == XML_CDATA_SECTION_NODE);
    if (leaf) {
      const std::string expected = XPathString(xpath);
      // Common mode, since a fixture's root may be something other than cmd.
      const auto found = test::lookUp(document_, scannerPath, true);
      // Raw text written with an entity reference is not comparable.
      if (plain(expected) && found.text.find('&') == std::string::npos) {
        SCOPED_TRACE(scannerPath);
        EXPECT_EQ(found.status, kClXmlItemFound);
        EXPECT_EQ(found.text, expected);
        ++checked_;
      }
    }
    // Attributes, asked for one at a time: the element named with its other
    // attributes, the requested one last without a value. Both sides take
    // the first such element in document order.
    std::string parentPath, parentXPath;
    // The parents keep all their attributes; only the last step is rewritten for each request. For
    // the root both strings stay empty.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
      parentPath += steps[i].scannerElement + "/";
      parentXPath += "/" + steps[i].xpathElement;
    }
    // The scanner's spelling puts a blank before the first attribute, so cutting there leaves the
    // name alone.
    const std::string elementName =
        steps.back().scannerElement.substr(0, steps.back().scannerElement.find(' '));
    const std::string qname = prefix.empty() ? local : prefix + ":" + local;
    for (xmlAttr* a = node->properties; a; a = a->next) {
      const std::string name = text(a->name);
      std::string request = parentPath + elementName, xpathStep = parentXPath + "/" + qname;
      for (xmlAttr* other = node->properties; other; other = other->next) {
        if (other == a) continue;
        const std::string value = property(node, other->name);
        request += " " + text(other->name) + "=\"" + value + "\"";
        xpathStep += "[@" + text(other->name) + "='" + value + "']";
      }
      request += " " + name;
      // For an element p with a="1" and b="2", asking for b gives the request p a="1" b and the
      // expression p[@a='1'][@b]/@b.
      const std::string expected = XPathString(xpathStep + "[@" + name + "]/@" + name);
      if (!plain(expected)) continue;
      SCOPED_TRACE(request);
      const auto found = test::lookUp(document_, request, true);
      EXPECT_EQ(found.status, kClXmlItemFound);
      // Stops before the substr below, which would throw on an empty text. The scanner gives
      // attribute values with their quotes, so two characters is the least.
      ASSERT_GE(found.text.size(), 2u);
      EXPECT_EQ(found.text.substr(1, found.text.size() - 2), expected);  // quotes stripped
      ++checked_;
    }
    for (xmlNode* child = node->children; child; child = child->next) {
      if (child->type == XML_ELEMENT_NODE) Walk(child, steps);
    }
  }

  std::string document_;
  xmlDocPtr doc_ = nullptr;
  xmlXPathContextPtr context_ = nullptr;
  int checked_ = 0;
};

TEST(XmlScannerAgainstLibxml2, AgreesOnEveryPlainValueOfTheFixtures) {
  int documents = 0;
  for (const auto& entry : fs::directory_iterator(PRINTERIO_FIXTURES)) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    // A failed ASSERT inside Run returns from Run only, so the remaining fixtures are still
    // checked.
    CrossCheck(readFixture(entry.path())).Run();
    ++documents;
  }
  // Fails when the directory holds no XML file, which would otherwise count as agreement.
  EXPECT_GT(documents, 0);
}

// Where the scanner departs from XML on purpose, side by side with libxml2's
// reading of the same document.
TEST(XmlScannerAgainstLibxml2, DeparturesFromXmlAreDeliberate) {
  const std::string declaration = "<?xml version=\"1.0\"?>";
  const std::string common = test::commonNamespace();
  struct Case {
    const char* name;
    std::string document;
    std::string xpath;  // evaluated with tolm bound to the common namespace
    bool libxmlParses;
    std::string libxmlText;
    std::string path;  // the scanner's request
    std::int32_t scannerResult;
    std::string scannerText;
  } cases[] = {
      {"entities stay raw", declaration + "<cmd><a>x &amp; y</a></cmd>", "/cmd/a", true, "x & y",
       "cmd/a", kClXmlNoErr, "x &amp; y"},
      {"text is trimmed", declaration + "<cmd><a>  42 \n</a></cmd>", "/cmd/a", true, "  42 \n",
       "cmd/a", kClXmlNoErr, "42"},
      {"an unclosed root is accepted", declaration + "<cmd><a>1</a>", "", false, "", "cmd/a",
       kClXmlNoErr, "1"},
      {"the first declaration of a namespace wins",
       declaration + "<cmd xmlns:p=\"" + common + "\"><p:a xmlns:q=\"" + common +
           "\"><q:b>1</q:b></p:a></cmd>",
       "/cmd/tolm:a/tolm:b", true, "1", "cmd/tolm:a/q:b", kClXmlNoErr, "1"},
      {"a '>' in an attribute value ends the start tag",
       declaration + "<cmd><p k=\"a>b\">1</p></cmd>", "/cmd/p", true, "1", "cmd/p",
       kClXmlErrBadStartTag, ""},
  };
  // In the namespace case XML binds q to the common namespace, so XPath finds tolm:b, while the
  // scanner knows the element only as q:b because p was declared first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xmlDocPtr doc =
        xmlReadMemory(c.document.data(), static_cast<int>(c.document.size()), "departure.xml",
                      nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    EXPECT_EQ(doc != nullptr, c.libxmlParses);
    // When libxml2 refuses the document there is nothing to evaluate, and only the scanner's
    // answer is checked.
    if (doc) {
      xmlXPathContextPtr context = xmlXPathNewContext(doc);
      xmlXPathRegisterNs(context, BAD_CAST "tolm", BAD_CAST common.c_str());
      xmlXPathObjectPtr result =
          xmlXPathEvalExpression(BAD_CAST("string(" + c.xpath + ")").c_str(), context);
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(text(result->stringval), c.libxmlText);
      xmlXPathFreeObject(result);
      xmlXPathFreeContext(context);
      xmlFreeDoc(doc);
    }
    const auto found = test::lookUp(c.document, c.path);
    EXPECT_EQ(found.result, c.scannerResult);
    EXPECT_EQ(found.text, c.scannerText);
  }
}

}  // namespace
}  // namespace printerio
