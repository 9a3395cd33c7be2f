// A print queue's papers, with its PPD fetched from a private scheduler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/printing/papers.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/temp_root.h"

namespace {

using PapersOfAQueue = suitetest::PrivateCupsdTest;

// A queue's papers are read from the PPD its scheduler holds, with names in the language of LANG,
// and unknown or path-like queue names give a failure.
TEST_F(PapersOfAQueue, ComeFromTheSchedulersPPDInTheUsersLanguage) {
  suitetest::TempRoot root;
  ASSERT_TRUE(cupsd_->addQueue("klv_s1000", PLATFORM_PAPERS_FIXTURE, "file:///dev/null"));

  // The value is copied because setenv may invalidate the pointer getenv returned.
  const std::string oldLang = std::getenv("LANG") != nullptr ? std::getenv("LANG") : "";
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  auto papers = platform::copyPaperList("klv_s1000");
  ::setenv("LANG", oldLang.c_str(), 1);
  // Checked only after LANG is set back, since a failed ASSERT leaves the test at once.
  ASSERT_TRUE(papers.ok()) << papers.message();
  ASSERT_EQ(papers->size(), 4u);
  EXPECT_EQ((*papers)[2].ppdPaperName, "Letter");
  EXPECT_EQ((*papers)[2].paperID, "na-letter");
  EXPECT_EQ((*papers)[2].localizedName, "Lettre US");

  EXPECT_FALSE(platform::copyPaperList("no_such_queue").ok());
  EXPECT_FALSE(platform::copyPaperList("../etc").ok());
}

}  // namespace
