// A PPD's papers and their translations.
#include "platform/printing/papers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets LANG (which CUPS reads when it opens a PPD) for one scope.
class ScopedLanguage {
 public:
  // A PPD is opened under several languages, and the papers read from it are compared with the
  // expected names, IDs and translations. ScopedLanguage removes LC_ALL and LC_MESSAGES, which
  // would take precedence over LANG, and sets LANG for the lifetime of the object. It must
  // therefore exist before the PPD is opened.
  explicit ScopedLanguage(const char* lang) {
    if (const char* old = std::getenv("LANG")) old_ = old;
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", lang, 1);
  }
  ~ScopedLanguage() {
    if (old_)
      ::setenv("LANG", old_->c_str(), 1);
    else
      ::unsetenv("LANG");
  }

 private:
  // Empty when LANG was not set at all, in which case the destructor removes it again.
  std::optional<std::string> old_;
};

struct Expected {
  const char* ppdName;
  const char* paperID;
  const char* localized;
};

TEST(Papers, PaperListFollowsThePageSizeChoicesInTheCurrentLanguage) {
  struct Case {
    const char* lang;
    std::vector<Expected> papers;
  };
  // Only the localized text changes with the language; names, IDs and order stay. The Austrian
  // locale gets the general German texts.
  const Case cases[] = {
      {"fr_FR.UTF-8",
       {{"A4", "iso-a4", "A4 (fr)"},
        {"A3", "iso-a3", "A3 (fr)"},
        {"Letter", "na-letter", "Lettre US"},
        {"EnvYou6", "EnvYou6", "Enveloppe You 6"}}},
      {"de_AT.UTF-8",
       {{"A4", "iso-a4", "A4 (de)"},
        {"A3", "iso-a3", "A3 (de)"},
        {"Letter", "na-letter", "US-Brief"},
        {"EnvYou6", "EnvYou6", "Umschlag You 6"}}},
      // No Japanese translation: the PPD's own texts.
      {"ja_JP.UTF-8",
       {{"A4", "iso-a4", "A4"},
        {"A3", "iso-a3", "A3"},
        {"Letter", "na-letter", "US Letter"},
        {"EnvYou6", "EnvYou6", "You 6 Envelope"}}},
  };
  for (const Case& c : cases) {
    ScopedLanguage language(c.lang);
    platform::ppd::File ppd = platform::ppd::open(PLATFORM_PAPERS_FIXTURE);
    ASSERT_NE(ppd, nullptr);
    const std::vector<platform::Paper> papers = platform::paperListFromPPD(ppd.get());
    // The sizes must match before the loop uses one index for both lists.
    ASSERT_EQ(papers.size(), c.papers.size());
    for (size_t i = 0; i < papers.size(); ++i) {
      EXPECT_EQ(papers[i].ppdPaperName, c.papers[i].ppdName);
      EXPECT_EQ(papers[i].paperID, c.papers[i].paperID) << papers[i].ppdPaperName;
      EXPECT_EQ(papers[i].localizedName, c.papers[i].localized) << c.lang;
    }
    EXPECT_EQ(papers[0].widthPoints, 595);
    EXPECT_EQ(papers[0].heightPoints, 842);
  }
  // Without a PPD there are no papers and nothing is localized, but neither call crashes.
  EXPECT_TRUE(platform::paperListFromPPD(nullptr).empty());
  EXPECT_FALSE(platform::localizePPD(nullptr));
}

}  // namespace
