// A printer's papers, as the printing manager lists them: one per PageSize
// choice of the printer's PPD, with the name the PPD gives it, the paper's ID
// and its name in the user's language.
//
// A PPD carries translations as "*<language>.<keyword> <choice>/<text>: """
// lines (and "*<language>.Translation <keyword>/<text>" for option names),
// with the languages listed in "*cupsLanguages". CUPS keeps the translations
// of the current language only (LC_ALL, else LC_MESSAGES, else LANG, read
// when the PPD is opened) and applies them with ppdLocalize.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/printing/cups_ppd.h"

namespace platform {

struct Paper {
  std::string ppdPaperName;  // the PageSize choice keyword ("A4")
  std::string paperID;  // the paper's standard media name ("iso-a4"); the keyword when it has none
  std::string localizedName;  // the choice's text, translated for the current language
  double widthPoints = 0;
  double heightPoints = 0;
};

// Applies the PPD's translations for the current language to its option and
// choice texts (in place); false when CUPS cannot.
bool localizePPD(ppd_file_t* ppd);

// The papers of an open PPD in PageSize order, localized for the current
// language (the PPD's texts are localized in place).
std::vector<Paper> paperListFromPPD(ppd_file_t* ppd);

// The papers of a print queue (its PPD fetched from the scheduler). Fails
// when the queue or its PPD cannot be had.
Result<std::vector<Paper>> copyPaperList(std::string_view printerID);

}  // namespace platform
