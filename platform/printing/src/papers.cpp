/*
 * Turns the PageSize choices of a printer's PPD into a list of papers. copyPaperList fetches a
 * local copy of the PPD, opens it and hands it to paperListFromPPD, which translates the texts
 * before it reads them. A missing PPD or PageSize option yields an empty list there, while a PPD
 * that cannot be fetched or read is a failure.
 */
#include "platform/printing/papers.h"

#include <cups/cups.h>

#include <string>

#include "platform/printing/printers.h"

namespace platform {

bool localizePPD(ppd_file_t* ppd) { return ppd != nullptr && ppd::localize(ppd) == 0; }

std::vector<Paper> paperListFromPPD(ppd_file_t* ppd) {
  std::vector<Paper> papers;
  if (ppd == nullptr) return papers;
  localizePPD(ppd);  // without translations the PPD's own texts stay
  ppd_option_t* pageSize = ppd::findOption(ppd, "PageSize");
  if (pageSize == nullptr) return papers;
  for (int i = 0; i < pageSize->num_choices; ++i) {
    const ppd_choice_t& choice = pageSize->choices[i];
    if (std::string_view(choice.choice) == "Custom") continue;  // the custom size is not a paper
    Paper paper;
    paper.ppdPaperName = choice.choice;
    const pwg_media_t* media = pwgMediaForPPD(choice.choice);
    // Prefers the legacy PWG name, such as "na-letter" for "Letter", and falls back to the PPD's
    // own.
    paper.paperID = media != nullptr && media->legacy != nullptr ? media->legacy : choice.choice;
    paper.localizedName = choice.text[0] != '\0' ? choice.text : choice.choice;
    if (ppd_size_t* size = ppd::pageSize(ppd, choice.choice)) {
      paper.widthPoints = size->width;
      paper.heightPoints = size->length;
    }
    papers.push_back(std::move(paper));
  }
  return papers;
}

Result<std::vector<Paper>> copyPaperList(std::string_view printerID) {
  auto path = copyPrinterPPDPath(printerID);
  if (!path.ok()) return Status::failure(path.message());
  ppd::File ppd = ppd::open(path->c_str());
  if (ppd == nullptr) return Status::failure("cannot read the PPD of " + std::string(printerID));
  return paperListFromPPD(ppd.get());
}

}  // namespace platform
