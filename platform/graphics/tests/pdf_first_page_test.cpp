// The first page's boxes read without opening the whole document: the same
// boxes and rotation PdfDocument gives that page.
#include "platform/graphics/pdf_first_page.h"

#include <gtest/gtest.h>

#include <fstream>

#include "suitetest/pdf_builder.h"
#include "suitetest/temp_root.h"

namespace {

using namespace platform;
using suitetest::PdfBuilder;

// The expected values come from PdfDocument and not from written numbers, so the two ways of
// reading a page cannot drift apart unnoticed.
TEST(PdfFirstPage, ReadsTheFirstPagesBoxesAsTheDocumentDoes) {
  suitetest::TempRoot root;
  struct Case {
    const char* what;
    PdfBuilder pdf;
  };
  // The second page of the first case is 10 by 10, so reading the wrong page would show.
  const Case cases[] = {
      {"a plain page", PdfBuilder().page({0, 0, 595, 842}).page({0, 0, 10, 10})},
      {"a crop box cut to the media box, turned",
       PdfBuilder().page({100, 100, 500, 400}).cropBox({50, 150, 300, 350}).rotate(90)},
      {"an art box, turned back", PdfBuilder()
                                      .page({0, 0, 200, 300})
                                      .cropBox({10, 10, 190, 290})
                                      .artBox({20, 30, 40, 50})
                                      .rotate(-90)},
      // Every viewer opens a file encrypted with only an owner password.
      {"encrypted with the empty user password",
       PdfBuilder().page({0, 0, 300, 200}).rotate(270).encrypted()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case writes to the same path, so the file has to be written anew before both readers
    // open it.
    const auto path = root.path() / "job.pdf";
    c.pdf.write(path);
    auto first = readFirstPageBoxes(path);
    ASSERT_TRUE(first.ok()) << first.message();
    auto document = PdfDocument::open(path);
    ASSERT_TRUE(document.ok()) << document.message();
    EXPECT_EQ(first->mediaBox, document->page(0).mediaBox);
    EXPECT_EQ(first->cropBox, document->page(0).cropBox);
    EXPECT_EQ(first->artBox, document->page(0).artBox);
    EXPECT_EQ(first->rotate, document->page(0).rotate);
  }
}

// Three different causes are covered: content that is no PDF, a password that is needed, and a
// file that was never created.
TEST(PdfFirstPage, WhatIsNoReadablePdfFailsNamingTheFile) {
  suitetest::TempRoot root;
  const auto notes = root.path() / "notes.pdf";
  // The stream closes at the end of this statement, so the text is on disk before the loop reads
  // it.
  std::ofstream(notes) << "just some notes\n";
  const auto encrypted = root.path() / "locked.pdf";
  PdfBuilder().page({0, 0, 100, 100}).encrypted("secret").write(encrypted);
  for (const auto& path : {notes, encrypted, root.path() / "missing.pdf"}) {
    auto first = readFirstPageBoxes(path);
    ASSERT_FALSE(first.ok()) << path;
    // Only the file name is looked for, so the message may give the whole path or just its last
    // part.
    EXPECT_NE(first.message().find(path.filename().string()), std::string::npos) << first.message();
  }
}

}  // namespace
