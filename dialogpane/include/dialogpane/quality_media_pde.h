// QualityMediaPDE2: the quality and media panel, the first panel of the
// dialog extension. It shows cartridge, media type (a flat list, or for
// model IDs of 378 and above a menu of media groups), paper source, output
// bin, print purpose, print mode, the print quality slider and halftone,
// grey scale, colour mode, rendering intent, print preview, the
// fluorescent spot colour and the printer-information group.
//
// Files by concern: quality_media_lifecycle.cpp (construction, the panel
// operations, supply correction, margin synchronisation, notifications),
// quality_media_controls.cpp (setting the controls up), quality_media_layout.cpp
// (layout variants, heights, direction, constraints), quality_media_media_menu.cpp
// (the media type menu and its icons), quality_media_masking.cpp (selection
// and enabling), quality_media_summary.cpp, quality_media_printer_info.cpp,
// quality_media_handlers.cpp (the controls' actions) and
// quality_media_cassette_clear_coat.cpp (cassette choice, paper allocation
// default, clear-coat checks).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogpane/alert_catalogue.h"
#include "dialogpane/layout_inputs.h"
#include "dialogpane/localized_string.h"
#include "dialogpane/maintenance.h"
#include "dialogpane/shared_controls.h"
#include "dialogshell/resource.h"
#include "platform/core/main_loop.h"
#include "platform/core/notification_center.h"
#include "platform/printdialog/pde_interface.h"
#include "platform/printing/pm_rect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/matrix.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/popup_button.h"
#include "printmodel/cups_ticket.h"
#include "printmodel/settings_categories.h"
#include "printmodel/ticket_categories.h"
#include "printmodel/ticket_converter.h"
#include "suite/vendor.h"

// The controls of the panel's layout variants; a variant may lack some
// (every operation skips a missing control).
struct QualityMediaOutlets {
  platform::ui::View* qualityMediaView = nullptr;
  platform::ui::PopUpButton* cartridgePopup = nullptr;
  platform::ui::TextField* cartridgeTitle = nullptr;
  platform::ui::PopUpButton* mediaTypePopup = nullptr;
  ZEPTextField2* mediaTypeTitle = nullptr;
  platform::ui::PopUpButton* mediaSupplyPopup = nullptr;
  ZEPTextField2* mediaSupplyTitle = nullptr;
  ZEPTextField2* paperFeederText = nullptr;
  ZEPTextField2* cassetteFeederText = nullptr;
  platform::ui::PopUpButton* outputBinPopup = nullptr;
  ZEPTextField2* outputBinTitle = nullptr;
  platform::ui::PopUpButton* printPurposePopup = nullptr;
  ZEPTextField2* printPurposeTitle = nullptr;
  platform::ui::PopUpButton* printModePopupButton = nullptr;
  ZEPTextField2* printModeTitle = nullptr;
  ZEPSlider2* printQualitySlider = nullptr;
  ZEPTextField2* printQualityTitle = nullptr;
  ZEPTextField2* pq_FastTitle = nullptr;
  ZEPTextField2* pq_FineTitle = nullptr;
  platform::ui::Matrix* halftoneRadioButton = nullptr;
  ZEPTextField2* halftoneTitle = nullptr;
  platform::ui::Button* grayScaleCheckbox = nullptr;
  platform::ui::Button* paperAllocationPushButton = nullptr;
  platform::ui::ImageView* mediaUpdateIcon = nullptr;
  platform::ui::ImageView* mediaCorrectionIcon = nullptr;
  platform::ui::Button* printerInfoDisclosureButton = nullptr;
  ZEPTextField2* printerInfoFieldLabel = nullptr;
  platform::ui::TextView* printerInfoField = nullptr;
  platform::ui::ScrollView* printerInfoFieldView = nullptr;
  platform::ui::Button* printerInfoRefreshButton = nullptr;
  platform::ui::Button* printerInfoStopProgressButton = nullptr;
  platform::ui::ProgressIndicator* printerInfoProgressIndicator = nullptr;
  platform::ui::PopUpButton* renderingIntentPopup = nullptr;
  ZEPTextField2* renderingIntentTitle = nullptr;
  platform::ui::Button* printPreviewCheckbox = nullptr;
  platform::ui::PopUpButton* colorModePopup = nullptr;
  ZEPTextField2* colorModeTitle = nullptr;
  platform::ui::Button* fluorescentSpotCheckbox = nullptr;
};

class QualityMediaPDE2 : public platform::PDEPanel,
                         public platform::ui::Responder,
                         public ZEPSliderCellDelegate {
 public:
  // The panel kind: the suite's vendor prefix and ".vq.print.pde.QualityMediaKind".
  static constexpr char kPanelKind[] = SUITE_VENDOR_PREFIX ".vq.print.pde.QualityMediaKind";
  // The layout variants, by name.
  static constexpr const char* kVariants[] = {"QualityMedia",   "QualityMediaA",  "QualityMediaB",
                                              "QualityMediaC",  "QualityMediaD",  "QualityMediaE",
                                              "QualityMediaE2", "QualityMediaE3", "QualityMediaE4"};

  // The panel over the shared store and ticket; null when one of its own
  // objects cannot be made. Its texts read ppdTexts, the PPD the dialog
  // opened for all panels, or without it the PPD at ppdPath.
  static std::shared_ptr<QualityMediaPDE2> initWithCallback(
      std::shared_ptr<const platform::ZEPPDEPluginCallback> callback,
      std::shared_ptr<ZEPStoreSettings2> store, std::shared_ptr<ZEPCupsCommonTicket2> ticket,
      std::shared_ptr<ZEPPrintCapabilities2> printCapabilities, const char* ppdPath,
      std::shared_ptr<dialogpane::PPDTextSource> ppdTexts = nullptr);
  ~QualityMediaPDE2() override;

  std::string className() const override { return "QualityMediaPDE2"; }

  // --- the panel operations ---------------------------------------------------------
  platform::ui::View* panelView() override;
  std::optional<std::string> panelName() override;
  std::string panelKind() override { return kPanelKind; }
  std::vector<std::string> supportedPPDOptionKeys() override;
  void willShow() override;
  bool shouldHide() override;
  bool saveValuesAndReturnError() override;
  bool restoreValuesAndReturnError() override;
  void PPDOptionKeyValueDidChange(std::string_view keyword, std::string_view choice) override;
  void printWindowWillClose(bool willPrint) override;
  bool shouldPrint() override;
  bool shouldShowHelp() override;
  platform::Dictionary summaryInfo() override;

  // --- the skeleton ---------------------------------------------------------------------
  void updateUI();
  void selectUIItems();
  void maskUIItems();
  void initializeControls();
  void updateSettingsForNotification();

  // --- set-up and layout ------------------------------------------------------------------
  // The layout variant panelView loads.
  std::string layoutVariant() const;
  bool isCartridgePopupHidden() const;
  bool isNewUIType() const;
  bool isFluorescentSpotEffective() const;
  bool isSubMenuSelected() const;
  void showHideDetailPrintQuality(const platform::Value& printMode, bool shouldResize);
  // Solves the view's constraints unless nothing they read changed since
  // the last solve.
  void layOutViewIfInputsChanged();
  double panelViewMaxHeight() const { return panelViewMaxHeight_; }
  const std::string& printModeMappedKey() const { return printModeMappedKey_; }
  const QualityMediaOutlets& outlets() const { return o_; }
  QualityMediaOutlets& outlets() { return o_; }

  // --- media type menu ------------------------------------------------------------------
  void updateMediaTitle();
  void setMediaUpdateIcon();
  void setMediaCorrectionIcon();

  // --- the slider's veto ---------------------------------------------------------------------
  bool willChangeSliderValue(long value) override;

  // --- cassette choice, paper allocation and clear coat (cassette_clear_coat) ---------------
  // 41 (upper) or 42 (lower) for the current paper; null without the pair.
  platform::Value upperOrLowerCassetteType() const;
  // The locale's paper allocation default: 3 (A4) where the metric system is
  // used, else 13 (Letter); 13 for every Canadian locale.
  static std::int16_t paperAllocationDefaultSize();
  std::int16_t paperAllocSizeDef() const { return paperAllocSizeDef_; }
  // The checks after a quality (1), media type or grey-scale (2) and print
  // mode (3) change: 99, or the question's answer 1000/1001.
  long isClearCoatCustomAvailable(const printmodel::NumberList& allowed,
                                  const platform::Value& area, const platform::Value& customMode);
  long isClearCoatCustomAvailable2(const printmodel::NumberList& allowed,
                                   const platform::Value& area, const platform::Value& customMode);
  long isClearCoatCustomAvailable3(const printmodel::NumberList& allowed,
                                   const platform::Value& area, const platform::Value& customMode);

  // --- printer information and status polling (printer_info) --------------------------------
  // One poll of the maintenance object's media report: 99 while none has
  // arrived, 0 when the report has been shown.
  std::int64_t watchState();
  std::int64_t pollingStatus() const { return status_; }
  std::int64_t pollResult() const { return result_; }
  std::int64_t timerCounter() const { return timerCounter_; }
  const std::shared_ptr<platform::Timer>& pollingTimer() const { return timer_; }
  const platform::Value& debugFlag() const { return debugFlag_; }

  // --- print time (quality_media_print_time.cpp, quality_media_roll_fit.cpp) ---------
  // "KLVQExpansionType": 4 scale to fit, 2 or 3 fit to the roll's width
  // (with extension), 1 otherwise.
  void setExpansionType();
  // The ticket maps the page to the paper (type 2) of its own choosing.
  bool isPageToPaperScaleToFit() const;
  bool isRotate90DegPaperSize() const;
  // The custom paper (width, height, output margins; points) a job fitted
  // to the roll's width becomes; NO when the roll is unknown, a fitted
  // paper could not be looked up, or the user declined the over-length
  // question.
  bool calculateRollFitcustomPaperSize(const platform::Value& fitMode, double* customWidth,
                                       double* customHeight, PMRect* outputMargins);
  static double calculatePointValueFromMm(std::int64_t hundredths);
  bool checkOverCustomMaxHeight(double height) const;
  bool checkUnderCustomMinHeight(double height) const;
  bool checkOverCustomMaxWidth(double width) const;
  // Rebuilds the host's page format with the device-mode margins.
  void resetPageFormatForExtDDI();
  const std::shared_ptr<ZEPAlert2>& alert() const { return alert_; }
  void setQualityPrintDebugFlag(bool on) { qualityprintdebugFlag_ = on; }

  // The text of a reference through the panel's text look-up; empty when it
  // resolves to nothing.
  std::string text(std::string_view key, std::int16_t value) const;
  std::int16_t modelID() const;
  bool shouldDisablePDE() const { return shouldDisablePDE_; }
  const std::shared_ptr<ZEPSettingsCategoryA2>& currentSettings() const { return currentSettings_; }
  const std::shared_ptr<ZEPTicketCategoryA2>& ticket() const { return ticket_; }
  const std::shared_ptr<ZEPPrintCapabilities2>& printCapabilities() const {
    return printCapabilities_;
  }

 private:
  QualityMediaPDE2() = default;

  // Construction and the protocol's shared steps (lifecycle).
  void initializeAttributes();
  void registerNotifications();
  void readPDEEnable();
  void resetExpansionType();
  void correctMediaSupply();
  void synchronizeMargins();
  void updateDestinationSheet();
  void updatePageFormatInfo();
  void updateColorMatchingType();
  void updateDuplexSetting();
  void stopPollingTimer();

  // Control set-up (controls).
  void initializeCartridgePopup();
  void initializeMediaTypePopup();
  void initializeMediaSupplyPopup();
  void initializePrintPurposePopup();
  void initializePrintModePopupButton();
  void initializeHalftoneRadioButton();
  void initializePrintQualitySlider();
  void initializeGrayScaleCheckBox();
  void initializePaperAllocationPushButton();
  void initializeColorModePopup();
  void initializePrinterInfoControls();
  void initializeRenderingIntent();
  void initializePrintPreviewCheckbox();
  void initializeOutputBinPopup();
  void initializeFluorescentSpotCheckbox();
  void fillPopup(platform::ui::PopUpButton* popup, platform::ui::TextField* title,
                 const std::string& keyword, const printmodel::StringList& titles,
                 const std::string& action, void (QualityMediaPDE2::*handler)(Object*));
  std::string optionTitle(const std::string& keyword, bool colon) const;

  // Layout.
  void adjustViewSizeAndPlaceControls();
  // A layout that keeps its nib's constraints widens the view by as much
  // as the widest first-level item of a shown pop-up needs beyond its
  // frame (a translated text); the titles' 149 points stay.
  void widenForTheWidestItem();
  void adjustViewDirectionAndPlaceControls();
  void changeLayoutConstraints(bool hidden);
  bool keepsTheNibsConstraints() const;

  // Media menu.
  void updateMediaTitles();
  void restoreMediaType();

  // Masking.
  void maskPopup(platform::ui::PopUpButton* popup, platform::ui::TextField* title,
                 const printmodel::NumberList& list);
  void maskMediaSupply();
  void setPaperFeederText() {}
  void updatePlainPaperFeederInfo() {}
  void setUpperOrLowerCassetteTypeString();
  void getPaperAllocationAndSaveSize();
  void askClearCoatChange(int message, const platform::Value& area,
                          const platform::Value& customMode, long* answer);
  void raisePrintQualityForClearCoat(const printmodel::NumberList& allowed,
                                     const platform::Value& area, std::optional<int> validationID);

  // The controls' actions (handlers).
  void requestNewCartridge(Object* sender);
  void requestNewMediaType(Object* sender);
  void requestNewMediaSupply(Object* sender);
  void requestPrintPurpose(Object* sender);
  void requestNewPrintMode(Object* sender);
  void requestNewHalftone(Object* sender);
  void requestNewPrintQuality(Object* sender);
  void requestNewGrayScale(Object* sender);
  void requestNewPaperAllocation(Object* sender);
  void requestColorMode(Object* sender);
  void requestRenderingIntent(Object* sender);
  void requestPrintPreviewCheckbox(Object* sender);
  void requestNewOutputBin(Object* sender);
  void requestFluorescentSpotCheckbox(Object* sender);
  // The common shape: ticket, settings, cascade with the ID, ticket, updateUI.
  void applyPopupChoice(platform::ui::PopUpButton* popup, const std::string& key, int updatedID);
  // Settings only, then updateUI (and the cascade when updatedID is set).
  void applySettingsOnlyChoice(platform::ui::PopUpButton* popup, const std::string& key,
                               std::optional<int> updatedID);
  // After the cascade: the clear-coat check of the variant; on 1001 the
  // snapshot comes back. True when it did.
  enum class ClearCoatCheck { Quality, MediaOrGrayScale, PrintMode };
  bool runClearCoatGuard(ClearCoatCheck variant, const platform::Dictionary& snapshot);
  platform::Dictionary takeSnapshot() const;
  void markMediaDebug(const platform::Value& mediaType, platform::ui::MenuItem* item);

  // The printer-information group (printer_info).
  void revealPrinterInfoField(Object* sender);
  void updatePrinterStatus(Object* sender);
  void stopUpdatingPrinterStatus(Object* sender);
  void startStatusRequest();
  void restoreRefreshImage();
  void startPollingTimer();
  void timerFireMethod(platform::Timer& timer);

  // Steps of the roll-fit custom paper size.
  bool measureDocumentOnRoll(const PMRect& paper, const PMRect& page, bool rotated,
                             double* acrossOut, double* alongOut, double* printableOut);
  bool rollWidthInPoints(double* width);
  bool keepClearOfDocumentSize(bool rotated, double across, double along, double* width,
                               double* height, PMRect* margins);
  // A fitted paper against the longest custom paper: within it, clamped to
  // it with the user's consent, or cancelled.
  enum class OverLength { fits, clamped, cancelled };
  OverLength clampOverLongPaper(std::int64_t fit, double* height);
  void growPastRegularSizes(bool rotated, double width, double* height, PMRect* margins);
  void writeCorrectedOutputSize(double width, double height);

  // Print time: the settings groups and the checks.
  std::int32_t marginKindOfPaper(bool borderlessFirst) const;
  void writePreCheckSettings(double* width, double* length);
  void writePaperSourceSettings();
  bool routeJob(long* result);
  void writePageGeometrySettings(bool routed);
  void writeProfilePath();
  void writeClosingSettings();
  long runPrintTimeChecks(double sizeWidth, double sizeLength, const PMRect& paperRect,
                          const PMRect& documentRect, const PMRect& documentMargins,
                          const platform::Value& coatArea, const platform::Value& customMode);
  long runRollChecks(long result, double sizeWidth, double sizeLength, const PMRect& documentRect,
                     const PMRect& documentMargins);
  long runGuideChecks(long result, const PMRect& documentRect);

  platform::Value printModeValue() const;
  bool colorMatchingByApplication() const;

  std::shared_ptr<const platform::ZEPPDEPluginCallback> pdePluginCallbackObject_;
  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities_;
  std::shared_ptr<platform::PrintSession> printSession_;
  std::shared_ptr<platform::DialogPrinter> printer_;
  std::shared_ptr<platform::PageFormat> pageFormat_;
  std::shared_ptr<platform::PrintSettings> printSettings_;
  std::optional<ZEPTicketConverter2> tkConverter_;
  std::shared_ptr<ZEPResource2> resource_;
  std::shared_ptr<ZEPLocalizedString2> localizedString_;
  std::shared_ptr<ZEPAlert2> alert_;
  std::shared_ptr<ZEPSettingsCategoryA2> currentSettings_;
  std::shared_ptr<ZEPTicketCategoryA2> ticket_;
  std::shared_ptr<ZEPMaintenance> maintenance_;
  std::optional<std::string> thePDEName_;
  std::shared_ptr<platform::ui::View> qualityMediaView_;
  std::vector<std::string> mediaGroupingNames_;
  std::vector<std::shared_ptr<platform::ui::Object>> nibObjects_;
  QualityMediaOutlets o_;

  bool controlsIsInited_ = false;
  bool shouldDisablePDE_ = false;
  bool isMSAutoSelectSupported_ = false;
  bool isUpAndLowCassetteSupported_ = false;
  std::string printModeMappedKey_ = "KLVQPrintMode";
  bool shouldPrintFinished_ = false;
  bool pushPrintButtonFlag_ = false;
  bool qualityprintdebugFlag_ = false;
  platform::Value debugFlag_;
  bool helpHasRegisterd_ = false;
  PMRect paperMarginsFromExtDDI_{};
  double panelViewMaxHeight_ = 0;
  // What the view's last constraint solve left behind (none before the first).
  std::optional<dialogpane::LayoutInputs> lastLayoutInputs_;
  std::string upperCassetteName_;
  std::string lowerCassetteName_;
  std::int64_t status_ = 0;
  std::int64_t result_ = 99;
  std::shared_ptr<platform::Timer> timer_;
  std::int64_t timerCounter_ = 0;
  std::int16_t paperAllocSizeDef_ = 0;
  // The panel itself, for the polling timer: a released panel is never
  // called or kept alive by it.
  std::weak_ptr<QualityMediaPDE2> self_;
};
