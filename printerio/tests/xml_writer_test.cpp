/*
 * Checks that new values are written into a copy of a document at the places their paths lead to.
 * The replace helper turns path and value pairs into request items, runs the lookup and the write
 * in one call and hands back the output with the items. The tests compare the whole output and
 * also the offset each item reports for its value. The last test calls the write step alone, with
 * offsets set by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "xml_test_support.h"

namespace printerio {
namespace {

using test::bytesOf;

using test::kDeclaration;

struct Replacement {
  std::string path;
  std::string value;
};

// The items' path and newValue point into the replacements passed to replace, which are often
// temporaries. After the call only the status and the offsets may be read.
struct Written {
  std::int32_t result;
  std::string output;
  std::uint64_t outputSize;
  std::vector<ClXmlRequestItem> items;
};

Written replace(const std::string& document, const std::vector<Replacement>& replacements,
                std::size_t capacity) {
  std::vector<ClXmlRequestItem> items(replacements.size());
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    items[i].path = bytesOf(replacements[i].path);
    items[i].pathLength = replacements[i].path.size();
    items[i].newValue = bytesOf(replacements[i].value);
    items[i].newValueLength = replacements[i].value.size();
  }
  std::string output(capacity, '\0');
  ClXmlRequest request{};
  request.document = bytesOf(document);
  request.documentLength = document.size();
  request.output = reinterpret_cast<std::uint8_t*>(output.data());
  // Holds the capacity on entry and the document's size afterwards. When the buffer is too small
  // it holds the size needed.
  request.outputSize = capacity;
  request.items = items.data();
  request.itemCount = static_cast<std::uint32_t>(items.size());
  const std::int32_t result = ClXmlReplaceParameter(&request);
  // Cut to the written size only on success; after an error the string keeps its full capacity.
  if (result == kClXmlNoErr) output.resize(request.outputSize);
  return {result, output, request.outputSize, items};
}

TEST(XmlWriter, ReplacesValuesInEveryForm) {
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
  } cases[] = {
      {"a value of another length", "<a>12345</a><b>x</b>", "<a>v</a><b>x</b>"},
      {"an element without text", "<a></a>", "<a>v</a>"},
      {"an empty element", "<a/>", "<a>v</a>"},
      {"an empty element with a blank", "<a />", "<a >v</a>"},
      {"an element holding only children", "<a><c>1</c></a>", "<a><c>1</c>v</a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string document = kDeclaration + "<cmd>" + c.body + "</cmd>";
    const auto written = replace(document, {{"cmd/a", "v"}}, 256);
    ASSERT_EQ(written.result, kClXmlNoErr);
    EXPECT_EQ(written.output, kDeclaration + "<cmd>" + c.expected + "</cmd>");
    EXPECT_EQ(written.items[0].status, kClXmlItemFound);
    // outputOffset counts from the start of the output, not of the source document, and points at
    // the first byte of the new value.
    EXPECT_EQ(written.output.substr(written.items[0].outputOffset, 1), "v");
  }
}

TEST(XmlWriter, LaterValuesMoveByTheEarlierChanges) {
  const std::string document = kDeclaration + "<cmd><a>1</a><b>22</b><c/></cmd>";
  // Items in reverse document order: the writer sorts them itself.
  const auto written =
      replace(document, {{"cmd/c", "CCC"}, {"cmd/b", "B"}, {"cmd/a", "AAAA"}}, 256);
  ASSERT_EQ(written.result, kClXmlNoErr);
  EXPECT_EQ(written.output, kDeclaration + "<cmd><a>AAAA</a><b>B</b><c>CCC</c></cmd>");
  const char* expected[] = {"CCC", "B", "AAAA"};
  // The items keep the caller's order although the writing follows the document. The first value
  // grows by 3 bytes and the second shrinks by 1, so the c element starts 2 bytes later than in
  // the source.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(written.output.substr(written.items[i].outputOffset, std::strlen(expected[i])),
              expected[i]);
  }
}

TEST(XmlWriter, ATooSmallBufferGivesTheSizeNeeded) {
  const std::string document = kDeclaration + "<cmd><a/></cmd>";
  const std::string expected = kDeclaration + "<cmd><a>value</a></cmd>";
  // One byte short. The empty element grows from 4 to 12 bytes, and the reported size must include
  // that.
  const auto tooSmall = replace(document, {{"cmd/a", "value"}}, expected.size() - 1);
  EXPECT_EQ(tooSmall.result, kClXmlErrOutputTooSmall);
  EXPECT_EQ(tooSmall.outputSize, expected.size());
  // The exact size is enough, so no room is needed for a terminator.
  const auto exact = replace(document, {{"cmd/a", "value"}}, expected.size());
  ASSERT_EQ(exact.result, kClXmlNoErr);
  EXPECT_EQ(exact.output, expected);
}

TEST(XmlWriter, IgnoresOffsetsOutsideTheDocument) {
  // Offsets are the caller's: a forged one must not make the writer read
  // past the document.
  const std::string document = kDeclaration + "<cmd><a>1</a></cmd>";
  const std::string value = "x";
  // Filled by hand with what a lookup would have stored, because ClXmlWrite is called without one.
  ClXmlRequestItem item{};
  // The offset lies inside the document, but 1000 bytes from there end 998 past it, so offset and
  // length have to be checked together.
  item.foundOffset = document.size() - 2;
  item.foundLength = 1000;
  item.newValue = bytesOf(value);
  item.newValueLength = 1;
  item.status = kClXmlItemFound;
  std::string output(256, '\0');
  ClXmlRequest request{bytesOf(document),
                       document.size(),
                       reinterpret_cast<std::uint8_t*>(output.data()),
                       output.size(),
                       &item,
                       1,
                       0};
  ASSERT_EQ(ClXmlWrite(&request), kClXmlNoErr);
  // The item is skipped without an error, and the document is copied unchanged.
  EXPECT_EQ(output.substr(0, request.outputSize), document);
}

}  // namespace
}  // namespace printerio
