/*
 * Checks how the scanner finds values by path and which documents and arguments it refuses. Most
 * tests build a small document, pass it with one path to lookUp and compare the call's result, the
 * item's status and the text at the found offset. The result tells whether the document could be
 * scanned, while the status tells what became of the one path, so a missing value is not a failed
 * call. Strict mode is the default, and common mode is asked for by a flag. The last test fills
 * the request structures by hand, to reach argument errors that the helpers cannot produce.
 */
#include <gtest/gtest.h>

#include "xml_test_support.h"

namespace printerio {
namespace {

using test::lookUp;
using test::lookUpAll;

using test::kDeclaration;

// Wraps params in the contents and param_set elements of a StartJob command. The prefix is bound
// to the common namespace, so a document written with "c" should answer the same paths as one
// written with "tolm".
std::string commandDocument(const std::string& params, const std::string& service = "print",
                            const std::string& prefix = "tolm") {
  return kDeclaration + "<cmd xmlns:" + prefix + "=\"" + test::commonNamespace() + "\"><" + prefix +
         ":contents><" + prefix + ":operation>StartJob</" + prefix + ":operation><" + prefix +
         ":param_set servicetype=\"" + service + "\">" + params + "</" + prefix + ":param_set></" +
         prefix + ":contents></cmd>";
}

// Slashes separate the elements and a blank comes before an attribute. The path says tolm whatever
// prefix the document uses, and an attribute with a value must match for the element to match.
const std::string kJobIDPath = "cmd/tolm:contents/tolm:param_set servicetype=\"print\"/tolm:jobID";

TEST(XmlScanner, FindsValuesByPath) {
  // common selects the mode, and status and text are what the item should hold afterwards. The
  // call's own result is not listed, because every case here expects it to be free of errors.
  struct Case {
    const char* name;
    std::string document;
    std::string path;
    bool common;
    std::int32_t status;
    std::string text;
  } cases[] = {
      {"plain text", commandDocument("<tolm:jobID>00000007</tolm:jobID>"), kJobIDPath, false,
       kClXmlItemFound, "00000007"},
      {"text is trimmed of white space", commandDocument("<tolm:jobID>\n  42 \t</tolm:jobID>"),
       kJobIDPath, false, kClXmlItemFound, "42"},
      {"entities stay raw", commandDocument("<tolm:jobID>a&amp;b</tolm:jobID>"), kJobIDPath, false,
       kClXmlItemFound, "a&amp;b"},
      {"CDATA content", commandDocument("<tolm:jobID><![CDATA[<x>]]></tolm:jobID>"), kJobIDPath,
       false, kClXmlItemFound, "<x>"},
      {"the document's own prefix maps to tolm",
       commandDocument("<c:jobID>9</c:jobID>", "print", "c"), kJobIDPath, false, kClXmlItemFound,
       "9"},
      {"another service does not match", commandDocument("<tolm:jobID>1</tolm:jobID>", "device"),
       kJobIDPath, false, kClXmlItemNotFound, ""},
      {"attribute request gives the quoted value", commandDocument("<tolm:jobID>1</tolm:jobID>"),
       "cmd/tolm:contents/tolm:param_set servicetype", false, kClXmlItemFound, "\"print\""},
      {"an element with children only has no text", commandDocument("<tolm:jobID>1</tolm:jobID>"),
       "cmd/tolm:contents/tolm:param_set servicetype=\"print\"", false, kClXmlItemWithoutText, ""},
      {"an empty element", commandDocument("<tolm:jobID/>"), kJobIDPath, false,
       kClXmlItemEmptyElement, ""},
      {"an empty element written with a blank", commandDocument("<tolm:jobID />"), kJobIDPath,
       false, kClXmlItemEmptyElement, ""},
      {"a root other than cmd is accepted in common mode",
       kDeclaration + "<status><state>idle</state></status>", "status/state", true, kClXmlItemFound,
       "idle"},
      {"a document may end inside its root", kDeclaration + "<cmd><a>1</a>", "cmd/a", false,
       kClXmlItemFound, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = lookUp(c.document, c.path, c.common);
    // Holds even where the path is not found or has no text; only the item's status differs.
    EXPECT_EQ(found.result, kClXmlNoErr);
    EXPECT_EQ(found.status, c.status);
    EXPECT_EQ(found.text, c.text);
  }
}

TEST(XmlScanner, RejectsMalformedDocuments) {
  // Each case gives the error of the call as a whole, so no item status is needed.
  struct Case {
    const char* name;
    std::string document;
    std::int32_t result;
  } cases[] = {
      {"shorter than six bytes", "<?xml", kClXmlErrShortMarkup},
      {"no declaration", "<cmd></cmd>", kClXmlErrNoDeclaration},
      {"'?' right after <?xml", "<?xml?><cmd></cmd>", kClXmlErrNoDeclaration},
      {"declaration not first", " " + kDeclaration + "<cmd/>", kClXmlErrDeclarationNotFirst},
      {"markup <!> is too short", kDeclaration + "<!>", kClXmlErrShortMarkup},
      {"unclosed CDATA", kDeclaration + "<cmd><a><![CDATA[abc</a></cmd>", kClXmlErrUnclosed},
      {"unclosed start tag", kDeclaration + "<cmd><a", kClXmlErrUnclosed},
      {"text without a following tag", kDeclaration + "<cmd>text", kClXmlErrUnclosed},
      {"tag name not a letter", kDeclaration + "<cmd><1a>x</1a></cmd>", kClXmlErrBadStartTag},
      {"unclosed attribute quote", kDeclaration + "<cmd a=\"x>", kClXmlErrBadStartTag},
      {"'>' in an attribute value ends the tag", kDeclaration + "<cmd><p k=\"a>b\">x</p></cmd>",
       kClXmlErrBadStartTag},
      {"empty attribute value", kDeclaration + "<cmd a=\"\"></cmd>", kClXmlErrBadAttribute},
      {"'<' in an attribute value", kDeclaration + "<cmd a=\"x<y\"></cmd>", kClXmlErrBadAttribute},
      {"white space in an attribute name", kDeclaration + "<cmd a b=\"x\"></cmd>",
       kClXmlErrBadAttribute},
      {"end tag closes the wrong element", kDeclaration + "<cmd><a></b></cmd>",
       kClXmlErrMismatchedEndTag},
      {"root other than cmd in strict mode", kDeclaration + "<status></status>",
       kClXmlErrRootNotCmd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The path plays no part in the expected result: several of these documents have no cmd/a, yet
    // the markup error is what comes back.
    EXPECT_EQ(lookUp(c.document, "cmd/a").result, c.result);
  }
  // One blank stands before the declaration, so the scan stops at offset 1, where the declaration
  // begins.
  EXPECT_EQ(lookUp(" " + kDeclaration + "<cmd/>", "cmd").stopOffset, 1u);
}

TEST(XmlScanner, TheSingleFormGivesTheFirstMatchAndTheListFormAll) {
  const std::string document = kDeclaration + "<cmd><a>1</a><a>2</a><b>x</b><a>3</a></cmd>";
  EXPECT_EQ(lookUp(document, "cmd/a").text, "1");
  // Matches come in document order, and the b element between them does not end the search.
  EXPECT_EQ(lookUpAll(document, "cmd/a"), (std::vector<std::string>{"1", "2", "3"}));
  // A path without a match gives an empty list.
  EXPECT_TRUE(lookUpAll(document, "cmd/c").empty());
}

TEST(XmlScanner, TheFirstNamespaceDeclarationWins) {
  // A second prefix for the common namespace is not mapped: the first one
  // declared holds for the whole document (unlike XML's scoping).
  const std::string document = kDeclaration + "<cmd xmlns:a=\"" + test::commonNamespace() +
                               "\"><a:x xmlns:b=\"" + test::commonNamespace() +
                               "\"><b:y>1</b:y><a:y>2</a:y></a:x></cmd>";
  // Prefix a was declared first and stands for tolm, so a:y answers to tolm:y. The b:y before it
  // is passed over, although XML would treat the two names as equal.
  EXPECT_EQ(lookUp(document, "cmd/tolm:x/tolm:y").text, "2");
  // The unmapped prefix stays as written, so the element can be reached only under b.
  EXPECT_EQ(lookUp(document, "cmd/tolm:x/b:y").text, "1");
}

TEST(XmlScanner, AttributeValuesCompareAsQualifiedNames) {
  // The value k:roll is itself a qualified name: its prefix k is resolved through the document's
  // declarations before it is compared with the request.
  const std::string document = kDeclaration + "<cmd xmlns:k=\"" + test::laterVendorNamespace() +
                               "\"><p kind=\"k:roll\">1</p></cmd>";
  // The later vendor namespace is forgiven across prefixes in strict mode only.
  EXPECT_EQ(lookUp(document, "cmd/p kind=\"roll\"").text, "1");
  // ikw is the path prefix for the later vendor namespace, so it names the same value as k:roll.
  EXPECT_EQ(lookUp(document, "cmd/p kind=\"ikw:roll\"").text, "1");
  // tolm stands for the common namespace, so the local name roll alone is not enough for a match.
  EXPECT_EQ(lookUp(document, "cmd/p kind=\"tolm:roll\"").status, kClXmlItemNotFound);
  // Common mode does not let the prefix be left out, so the request that matched above finds
  // nothing here.
  EXPECT_EQ(lookUp(document, "cmd/p kind=\"roll\"", true).status, kClXmlItemNotFound);
  // A request element without attributes only matches one without.
  EXPECT_EQ(lookUp(document, "cmd/p").status, kClXmlItemNotFound);
}

TEST(XmlScanner, RefusesBadArguments) {
  const std::string document = kDeclaration + "<cmd/>";
  // Zero-initialised, so its path pointer is null, which is what the first call must refuse. The
  // document and the item count are valid, so nothing else can cause the error.
  ClXmlRequestItem item{};
  ClXmlRequest request{};
  request.document = test::bytesOf(document);
  request.documentLength = document.size();
  request.items = &item;
  request.itemCount = 1;
  EXPECT_EQ(ClXmlRequestParameter(&request), kClXmlErrArguments);  // the first item has no path
  EXPECT_EQ(ClXmlRequestParameter(nullptr), kClXmlErrArguments);

  const std::string path = "cmd";
  // Any non-null address will do, since the test is about the pointer being set on entry. The call
  // fills in the matches itself, so an item must start with none, as the zeroed item in lookUpAll
  // does.
  ClXmlMatch stale{};
  ClXmlListItem listItem{test::bytesOf(path), path.size(), &stale, 1, 0};
  ClXmlRequestList list{test::bytesOf(document), document.size(), nullptr, 0, &listItem, 1, 0};
  EXPECT_EQ(ClXmlRequestParameterList(&list), kClXmlErrArguments);  // matches not null on entry
}

}  // namespace
}  // namespace printerio
