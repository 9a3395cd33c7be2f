// Items 40, 11, 91 and 92: the printer's own media type, the paper size and
// the postcard sides.
#include "items/media_paper_items.h"

#include "items/item_steps.h"
#include "items/print_option_keys.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::kRetNotSupported;
using optionhub::kRetOK;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Serves four items that depend on the current medium, paper and capability lists. Item 40 offers
// its choices by the medium's 16-bit ID. Item 11 changes the page format first and records the
// paper in the settings and the ticket only if that succeeded, keeping the requested paper apart
// from the one used. The postcard items share one class, whose member pointers postcardMedia_ and
// defaultMedium_ select the capability calls, and match the postcard media against the current
// media list.
constexpr const char* kMediaSenseKey = "KLVQMediaSense";
constexpr const char* kPageSizeKey = "PageSize";
// The job-ticket key that keeps the paper size the caller asked for when a
// substitute serves it.
constexpr const char* kRequestedPaperKey = "kKLVQPaperSizeSettingForExtDDI";
// Needed only for the default, which is converted by item number rather than by key.
constexpr std::int64_t kItemPaperSize = 11;
// Paper 55 is named as paper 755 in the list of names.
constexpr std::int64_t kPaperNamedOtherwise = 55;
constexpr std::int64_t kPaperNameSubstitute = 755;
}  // namespace

// --- item 40 -------------------------------------------------------------------

namespace {
// The 16-bit ID of the settings' medium; none when no media type is set.
std::optional<std::int16_t> shortMedia(const ZEPPrintCapabilities_ddi2& capabilities) {
  const auto& settings = capabilities.printSettings();
  if (settings == nullptr || settings->mediaType().isNull()) return std::nullopt;
  return capabilities.convertMediaIDFromNumberToShort(settings->mediaType());
}
}  // namespace

std::int64_t Item_USEPRINTERMEDIATYPE2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_USEPRINTERMEDIATYPE2::OnGetCount(StatusToken*) {
  const auto media = shortMedia(*zepPrintCapabilities);
  if (!media) return 0;
  // Must agree with OnEnumItems: a medium with 16-bit ID 0 offers the values 0 and 1, any other
  // only 0.
  return *media == 0 ? 2 : 1;
}

ItemAnswer2 Item_USEPRINTERMEDIATYPE2::OnGetItem(StatusToken*) {
  const auto media = shortMedia(*zepPrintCapabilities);
  if (!media) return {};
  // For any medium whose ID is not 0 the answer is 0, whatever the ticket holds under the key.
  if (*media != 0) return Number(0);
  const Number sensed = ddiIOTicket->readVQPrintSettingsForKey(kMediaSenseKey);
  if (sensed.isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kMediaSenseKey, sensed);
}

void Item_USEPRINTERMEDIATYPE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto media = shortMedia(*zepPrintCapabilities);
  // Without a medium the set ends with no error and no write.
  if (!media) return;  // nothing to follow yet
  const std::int64_t v = value.intValue();
  // With ID 0 both 0 and 1 pass; with ID 200 only 0 does, and 1 is a bad parameter.
  const bool accepted = v == 0 || (v == 1 && *media == 0);
  if (!accepted) return fail(error, kRetBadParameter);
  ddiIOTicket->writeVQPrintSettings(ddiIOTicket->tblConvertDDIToTicket(kMediaSenseKey, value),
                                    kMediaSenseKey);
}

platform::Value Item_USEPRINTERMEDIATYPE2::OnEnumItems(StatusToken*) {
  const auto media = shortMedia(*zepPrintCapabilities);
  if (!media) return {};
  return *media == 0 ? optionhub::numberList(std::vector<std::int64_t>{0, 1})
                     : optionhub::numberList(std::vector<std::int64_t>{0});
}

platform::Value Item_USEPRINTERMEDIATYPE2::OnGetDefault(StatusToken*) {
  const auto media = shortMedia(*zepPrintCapabilities);
  if (!media) return {};
  // Keeps the default within the single value offered for such a medium.
  if (*media != 0) return Number(0);
  const Number value = zepPrintCapabilities->defValueForKey(kMediaSenseKey);
  if (value.isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kMediaSenseKey, value);
}

// --- item 11 -------------------------------------------------------------------

std::int64_t Item_DMPAPERSIZEID2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_DMPAPERSIZEID2::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      optionhub::listSize(zepPrintCapabilities->paperSizesAvailableForExtDDI()));
}

ItemAnswer2 Item_DMPAPERSIZEID2::OnGetItem(StatusToken* error) {
  const Number pageFormatPaper = ddiIOTicket->paperNameID();
  if (pageFormatPaper.isNull()) {
    fail(error, kRetNotSupported);
    return {};
  }
  const Number requested = ddiIOTicket->readVQPrintSettingsForKey(kRequestedPaperKey);
  // The requested paper is reported only when it differs from the page format's, that is, when a
  // substitute is in use. The caller then reads back the paper it asked for.
  if (settings() != nullptr && !settings()->vqPaperSize().isNull() && !requested.isNull() &&
      requested.intValue() != pageFormatPaper.intValue()) {
    return ddiIOTicket->tblConvertTicketToDDI(kPageSizeKey, requested);
  }
  return pageFormatPaper;
}

// Checks come first, then the page format, then the settings and the ticket. A failed check or a
// refused page format thus leaves the recorded paper size and the requested paper unchanged.
void Item_DMPAPERSIZEID2::OnSetItem(const platform::Value& value, StatusToken* error) {
  // The margin type is required because it decides below how the page format is updated.
  if (settings() == nullptr || settings()->marginType().isNull()) {
    return fail(error, kRetBadParameter);
  }
  if (value.intValue() == optionhub::kCustomPaperSizeID) {
    return fail(error, kRetNotSupported);  // a custom size is set through item 119
  }
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kPageSizeKey);
  const Number wanted = ddiIOTicket->tblConvertDDIToTicket(kPageSizeKey, value);
  // The same item value is converted under a second key, which gives the paper that may stand in
  // for the wanted one.
  const Number substitute = ddiIOTicket->tblConvertDDIToTicket(kRequestedPaperKey, value);
  if (!allowed || wanted.isNull() || substitute.isNull()) return fail(error, kRetNotAvailable);
  Number used;
  // The wanted paper has precedence; the substitute is tried only if the list lacks it.
  if (optionhub::listHolds(allowed, wanted.intValue())) {
    used = wanted;
  } else if (optionhub::listHolds(allowed, substitute.intValue())) {
    used = substitute;
  } else {
    return fail(error, kRetNotAvailable);
  }

  StatusToken pageFormatStatus;
  // A borderless margin passes true and skips the output type steps, even on a printer with roll
  // output.
  if (settings()->marginType().intValue() == optionhub::kMarginTypeBorderless) {
    ddiIOTicket->updatePageFormat(used, true, &pageFormatStatus);
  } else {
    ddiIOTicket->updatePageFormat(used, false, &pageFormatStatus);
    if (zepPrintCapabilities->isOutputTypeRollSupported()) {
      // A paper the cut-sheet supply cannot feed takes the printer's default
      // output type and supply before the page format follows the output.
      if (zepPrintCapabilities->isCurrentMediaSupplyCutPaperSupported() &&
          !zepPrintCapabilities->isCurrentPaperSizeCutPaperSupported(used)) {
        settings()->setOutputType(zepPrintCapabilities->defValueForKey("KLVQOutputType"));
        settings()->setMediaSupply(zepPrintCapabilities->defValueForKey("KLVQMediaSupply"));
      }
      // Has to follow the two setters above, because it reads the output type they may have just
      // changed.
      ddiIOTicket->updatePageFormatWithOutputType(
          used, settings()->outputType(), zepPrintCapabilities->modelID(), &pageFormatStatus);
    }
  }
  if (pageFormatStatus) {
    *error = pageFormatStatus;
    return;
  }
  settings()->setVQPaperSize(used);
  // The wanted paper is written even when it is the one used, so that an older request does not
  // remain and show up in OnGetItem.
  ddiIOTicket->writeVQPrintSettings(wanted, kRequestedPaperKey);
}

platform::Value Item_DMPAPERSIZEID2::OnEnumItems(StatusToken*) {
  return optionhub::numberList(optionhub2::itemValuesOf(
      *ddiIOTicket, kPageSizeKey, zepPrintCapabilities->paperSizesAvailableForExtDDI()));
}

platform::Value Item_DMPAPERSIZEID2::OnEnumItemNames(StatusToken*) {
  const auto offered = zepPrintCapabilities->paperSizesAvailableForExtDDI();
  if (!offered || offered->empty()) return {};
  std::vector<Number> named;
  for (const auto& paper : *offered) {
    // Only the name lookup sees 755; OnEnumItems still converts 55, and the replacement keeps the
    // place in the list.
    named.emplace_back(paper.intValue() == kPaperNamedOtherwise ? Number(kPaperNameSubstitute)
                                                                : paper);
  }
  return optionhub::nameList(
      zepPrintCapabilities->capabilityValuePaperSizeNameForKey(kPageSizeKey, named));
}

platform::Value Item_DMPAPERSIZEID2::OnGetDefault(StatusToken*) {
  const Number value = zepPrintCapabilities->capabilityDefValueForKey(kPageSizeKey);
  if (value.isNull()) return {};
  return ddiIOTicket->tblConvertComToDDI(kItemPaperSize, value);
}

// --- items 91 and 92 -----------------------------------------------------------

bool PostcardSideItem::allowedPostcardMedia(std::vector<std::int64_t>* media,
                                            std::vector<std::size_t>* positions) const {
  // Fills two parallel lists: the item values of the postcard media that are currently allowed,
  // and their indexes in the allowed list. With postcard media 7 and 9 and allowed media 5, 9 and
  // 7, the values are those of 7 and 9 and the positions 2 and 1. The results are appended, so
  // callers pass empty vectors. NO means that a list is missing; no match at all is still YES.
  const auto postcard = ((*zepPrintCapabilities).*postcardMedia_)();
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(optionhub2::kMediaTypeKey);
  if (!postcard || !allowed) return false;
  for (const auto& medium : *postcard) {
    for (std::size_t i = 0; i < allowed->size(); ++i) {
      if ((*allowed)[i].intValue() != medium.intValue()) continue;
      media->push_back(
          ddiIOTicket->tblConvertTicketToDDI(optionhub2::kMediaTypeKey, medium).intValue());
      positions->push_back(i);
      // Stops at the first match, so a medium listed twice among the allowed ones is taken once.
      break;
    }
  }
  return true;
}

std::int64_t PostcardSideItem::OnGetSize(StatusToken*) { return 4; }

std::int64_t PostcardSideItem::OnGetCount(StatusToken* error) {
  std::vector<std::int64_t> media;
  std::vector<std::size_t> positions;
  if (!allowedPostcardMedia(&media, &positions)) {
    fail(error, kRetBadParameter);
    return 0;
  }
  // No matching medium gives 0 without a status, unlike the two list methods, which then report
  // kRetOK.
  return static_cast<std::int64_t>(media.size());
}

platform::Value PostcardSideItem::OnEnumItems(StatusToken* error) {
  std::vector<std::int64_t> media;
  std::vector<std::size_t> positions;
  if (!allowedPostcardMedia(&media, &positions)) {
    fail(error, kRetBadParameter);
    return {};
  }
  if (media.empty()) fail(error, kRetOK);  // nothing to deliver, and no failure
  return optionhub::numberList(media);
}

platform::Value PostcardSideItem::OnEnumItemNames(StatusToken* error) {
  std::vector<std::int64_t> media;
  std::vector<std::size_t> positions;
  const auto names = zepPrintCapabilities->capabilityValueNamesForKey(optionhub2::kMediaTypeKey);
  if (!allowedPostcardMedia(&media, &positions) || !names) {
    fail(error, kRetBadParameter);
    return {};
  }
  std::vector<std::string> found;
  for (std::size_t position : positions) {
    // Names are found by position in the allowed list, so a shorter list of names drops the entry
    // instead of reading past its end.
    if (position < names->size()) found.push_back((*names)[position]);
  }
  if (found.empty()) fail(error, kRetOK);
  return optionhub::nameList(found);
}

platform::Value PostcardSideItem::OnGetDefault(StatusToken* error) {
  const Number medium = ((*zepPrintCapabilities).*defaultMedium_)();
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(optionhub2::kMediaTypeKey);
  // A missing default or media list is a bad parameter, whereas a default that is merely not
  // allowed now is answered below with kRetOK.
  if (medium.isNull() || !allowed) {
    fail(error, kRetBadParameter);
    return {};
  }
  if (!optionhub::listHolds(allowed, medium.intValue())) {
    fail(error, kRetOK);  // a default the current media lack: nothing, no failure
    return {};
  }
  return ddiIOTicket->tblConvertTicketToDDI(optionhub2::kMediaTypeKey, medium);
}
