// ZEPAlert2: every warning the print dialog extension can show. Each panel
// makes one over the capability model and its text look-up. A warning
// decides from its arguments and the capability model whether it applies;
// when it does it runs application-modally and answers the button pressed
// (1000 first, 1001 second, or a fixed 1001 for one-button notices), when it
// does not it answers kNotShown (99).
//
// Texts are numbered references ("KLVQPDEMessage" n and friends) of the
// panel's text look-up. Those used as formats (78, 58, 9, 201, 202 and the
// postcard guide's "%@\n\n%@") are filled with fillTextFormat only: their
// wording may come from a PPD's translations, so they are never printf
// formats.
//
// Some guides can be switched off per printer ("do not show this again"):
// the switch is the value "Yes" under "DisableGuideNN" in the printer
// utility's current-user settings, kept per device URI when
// shouldNewPreference says so and per model otherwise.
//
// Standard warnings go through ZEPRunAlertPanel(WithHelp), picture guides
// through ZEPCustomAlert2 with a "tiff" picture of the extension's bundle.
// Files: alert_catalogue.cpp (the plain warnings and presentation),
// alert_paper_guides.cpp (the paper source and size guides and the paper
// support tests).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialogpane/localized_string.h"
#include "platform/core/bundle.h"
#include "platform/printing/pm_rect.h"
#include "platform/ui/image.h"
#include "printmodel/number.h"
#include "printmodel/print_capabilities.h"

class ZEPCustomAlert2;

class ZEPAlert2 {
 public:
  using Number = printmodel::Number;

  // The answers.
  static constexpr long kNotShown = 99;
  static constexpr long kFirstButton = 1000;
  static constexpr long kSecondButton = 1001;

  // The suppression keys.
  static constexpr char kDisableAutoSelectGuide[] = "DisableGuide01";
  static constexpr char kDisablePostCardGuide[] = "DisableGuide02";
  static constexpr char kDisableFrontTrayGuide[] = "DisableGuide03";
  static constexpr char kDisableNoSidewaysGuide[] = "DisableGuide06";
  static constexpr char kDisableEnvelopeGuide[] = "DisableGuide07";

  static std::shared_ptr<ZEPAlert2> initWithPrintCapabilities(
      std::shared_ptr<ZEPPrintCapabilities2> printCapabilities,
      std::shared_ptr<ZEPLocalizedString2> localizedString);

  // Where the picture guides find their pictures (unset: the bundle holding
  // the extension's classes).
  void setPictureBundle(std::shared_ptr<const platform::Bundle> bundle) {
    pictureBundle_ = std::move(bundle);
  }

  // --- the warnings (null arguments: not shown) ------------------------------------
  long runAlertIfNecessary_NotAvailablePaperSizeForMediaSupply(const Number& supply,
                                                               const Number& mediaType,
                                                               const PMRect* paperRect);
  long runAlertIfNecessary_NotAvailablePaperSizeForMediaSupply2(const Number& supply,
                                                                const Number& mediaType,
                                                                const PMRect* paperRect,
                                                                const Number& coatArea,
                                                                const Number& customMode);
  long runAlertIfNecessary_GrayscalePrinting();
  long runAlertIfNecessary_Envelope(const Number& paperSize);
  long runAlertIfNecessary_PaperNotAvailableForAutoDuplex(const Number& duplex,
                                                          const PMRect* paperRect);
  long runAlertIfNecessary_PaperNotAvailableForSystemDuplex(const Number& duplex,
                                                            const Number& sysDuplex,
                                                            const PMRect* paperRect);
  long runAlertIfNecessary_PaperAbrasion() { return kNotShown; }
  long runAlertIfNecessary_AutoSelect(const Number& paperID, const PMRect* paperRect);
  long runAlertIfNecessary_CDR(const Number& cdrProcedure, const Number& supply);
  long runAlertIfNecessary_PostCard(const Number& paperSize, const Number& mediaType,
                                    const Number& supply, const Number& orientation,
                                    bool isHelpExist);
  long runAlertIfNecessary_SpecialPaperFromFrontTray(const Number& paperSize, const Number& supply,
                                                     const Number& mediaType);
  long runAlert_InvalidStapleMargin(bool tooSmall);
  long runAlert_NeedToInstallhelp();
  long runAlertIfNecessary_NoSidewaysSize(const Number& paperID, const Number& supply);
  long runAlertIfNecessary_EnvNagagata(const Number& paperID, const Number& supply);
  long runAlertIfNecessary_NormalMarginWarning(const Number& paperID, const Number& mediaType,
                                               std::int64_t checkBoxState);
  // width and length in hundredths of a millimetre; margins in points.
  long runAlertIfNecessary_CustomPaperSize(double width, double length, const PMRect* paperMargin,
                                           bool doBannerPrinting);
  long runAlertIfNecessary_NotAvailableRotate90Deg();
  long runAlertIfRollFitCustomPaperIsOverMaxMediaHeight();
  long runAlertIfPaperSizeDoNotMatchRollPaperWidth(std::int16_t marginType,
                                                   const Number& rollFitState, bool isRollFitPopup,
                                                   const Number& paperSizeID,
                                                   const Number& rollWidthID,
                                                   std::int64_t rotate90State,
                                                   bool shouldDisablePDE);
  long runAlert_NoDocumentTitle();
  long runAlert_CorruptPIN();
  long runAlert_FluorescenceSpotNoSelect();
  long runAlert_NotAvailableBorderlessPrint();
  long runAlertIfNecessary_ChangeSize(const Number& mediaType, const Number& supply);

  // --- support operations ---------------------------------------------------------------
  // Whether the supply takes the paper; may widen *paperRect to the minimum
  // custom width on a roll.
  bool isPaperSizeSupportedForMediaSupply(const Number& supply, PMRect* paperRect) const;
  bool isPaperIDOrCustomSizeRectSupportedForMediaSupply(const Number& supply, const Number& paperID,
                                                        const PMRect* paperRect) const;
  bool shouldNewPreference() const;
  Number cassetteMapping(const Number& supply) const;
  Number cassetteMapping2(const Number& supply) const;

  // The names of the postcard guide's text and picture for (paper size,
  // media type, supply, orientation); nullopt when no guide applies.
  struct PostCardGuide {
    std::int16_t title;
    std::int16_t guideText;
    std::string picture;
  };
  std::optional<PostCardGuide> postCardGuide(std::int32_t paperSize, std::int32_t mediaType,
                                             std::int32_t supply, std::int32_t orientation) const;

 private:
  std::optional<std::string> message(std::int16_t n) const;
  std::optional<std::string> titleText(std::int16_t n) const;
  std::optional<std::string> supplyName(const Number& supply) const;
  std::string language() const;
  std::int16_t model() const;
  std::optional<std::string> webManualURL(std::string_view anchor) const;
  std::shared_ptr<platform::ui::Image> picture(const std::string& name) const;
  // The suppression switch of a key, with the device URI as
  // shouldNewPreference says.
  bool isSuppressed(std::string_view key) const;
  void suppress(std::string_view key) const;
  bool matchesPaperSize(const PMRect& rect, std::int32_t paperSize) const;
  bool matchesAnyPaperSize(const PMRect& rect, const printmodel::NumberList& sizes) const;
  long runStandard(std::int16_t messageNumber, std::optional<std::string> informative,
                   bool twoButtons);
  long runPictureGuide(std::shared_ptr<ZEPCustomAlert2> alert, std::string_view key);

  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities_;
  std::shared_ptr<ZEPLocalizedString2> localizedString_;
  std::shared_ptr<const platform::Bundle> pictureBundle_;
};
