/*
 * Turns the pages of a PDF into page records and lays them out for a preview, either one sheet per
 * page or one after another along a roll. Pages are added first; updateFromCupsOption then takes a
 * snapshot of the job options and, if it differs from the last one, lays the records out again.
 * The layout makes a virtual paper for a record, places the record on it and appends the paper, so
 * that the next one can be positioned from it. Drawing and the size queries read the finished
 * papers. A background search may meanwhile look for fluorescent spot colours.
 */
#include "proofsheet/layout/ZEPPVData.h"

#include <algorithm>
#include <span>
#include <utility>

#include "job_values.h"
#include "proofsheet/pdf_converter.h"
#include "proofsheet/pdf_spot_colour_band_renderer.h"
#include "proofsheet/spot_colour_data.h"

namespace proofsheet {

using job_values::equalsIgnoringCase;
using job_values::integerOf;

namespace {

// These lengths are in points, 1/72 inch: 10 mm / 25.4 * 72 = 28.346.
constexpr double kTenMillimetres = 28.34645669291339;
constexpr double kTwentyMillimetres = 56.69291338582678;
constexpr double kSixMillimetres = 17.007874015748033;
constexpr double kThreeMillimetres = 8.503937007874017;
// The roll safety margin of choice 4, held as a float.
constexpr float kSafetyMarginOfChoice4 = 56.69291f;

const platform::ui::RGBAColour kTranslucentWhite{1, 1, 1, 0.6};
const platform::ui::RGBAColour kBaseOverhang{0.5, 0.5, 0.5, 0.8};
const platform::ui::RGBAColour kCutLineColour{50 / 255.0, 115 / 255.0, 233 / 255.0, 1};

PdfRepresentation openRepresentation(platform::PdfDocument::Bytes bytes) {
  if (!bytes) return nullptr;
  auto document = platform::PdfDocument::open(std::move(bytes));
  if (!document.ok()) return nullptr;
  return std::make_shared<const platform::PdfDocument>(std::move(document.value()));
}

}  // namespace

// Codes 2, 4 and 3 select the left, right and reverse modes; other codes hand back the same
// pointer without converting. If no converter can be made the unturned document is used, but a
// turn that fails gives null, and AddOpenedPDF then adds no pages.
PdfRepresentation ZEPPVData::turnedCopy(const PdfRepresentation& printing,
                                        std::int64_t orientation) {
  int mode = 0;
  if (orientation == 2) mode = ZEPPVPDFConverter::kLeft;
  if (orientation == 4) mode = ZEPPVPDFConverter::kRight;
  if (orientation == 3) mode = ZEPPVPDFConverter::kReverse;
  if (mode == 0 || !printing) return printing;
  auto converter = ZEPPVPDFConverter::initWithData(printing->bytes().get());
  if (!converter) return printing;
  auto turned = converter->createRotateDateWithMode(mode);
  converter->releaseToConverter();
  if (!turned) return nullptr;
  return openRepresentation(std::make_shared<const std::vector<std::uint8_t>>(std::move(*turned)));
}

ZEPPVData::ZEPPVData() = default;
ZEPPVData::~ZEPPVData() {
  if (spotColourSearch_) spotColourSearch_->cancel();
}

// --- building ---------------------------------------------------------------------------------

void ZEPPVData::AddPDF(platform::PdfDocument::Bytes spool, ZEPPVCupsOption* options) {
  if (!spool || !options) return;
  AddOpenedPDF(openRepresentation(std::move(spool)), options);
}

// The options are kept as a plain pointer and also handed to the page records, so they must stay
// alive as long as these use them. Pages are appended to those already held, and nothing is laid
// out here; updateFromCupsOption or updatePreviewToDraw does that.
void ZEPPVData::AddOpenedPDF(std::shared_ptr<const platform::PdfDocument> printing,
                             ZEPPVCupsOption* options, std::optional<TurnedCopy> turned) {
  if (!printing || !options) return;
  const platform::PdfDocument::Bytes& spool = printing->bytes();
  options_ = options;
  const PaperSpec paper = options->currentPaperSpec();
  const std::int64_t orientation = options->orientation();
  const Rect printingRect = options->printingRect();

  if (options->isFluorescenceSpotColor()) {
    auto spotColours = std::make_shared<ZEPPVSpotColorData>();
    spotColours->setSpotColorInfo(options->availableFluorescenceSpotColorKeyList());
    const int resolution = equalsIgnoringCase(options->resolution(), "600x600dpi") ? 600 : 300;
    spotColorData_ = spotColours;
    // The worker gets its own shares of the bytes and of the colour list and does not capture this
    // object, so it can go on while this object changes or is destroyed.
    spotColourSearch_ = platform::BackgroundDrawing::start<bool>(
        [spool, resolution, spotColours](const platform::DrawingTicket&) {
          return containFluorescenceSpotColor(spool, resolution, *spotColours);
        },
        [this, alive = std::weak_ptr<const bool>(alive_)](bool found) {
          // The weak pointer expires together with this object, so this test has to come before
          // any member is touched.
          if (alive.expired()) return;
          containFluorescenceSpotColor_ = found;
          // The handle is cleared before the callback runs, so that afterSpotColourSearch called
          // from inside it sees the search as finished. Exchanging the callback for null makes it
          // run once.
          spotColourSearch_.reset();
          if (auto then = std::exchange(afterSpotColourSearch_, nullptr)) then();
        });
    // Drawn here and delivered already without background drawing.
    if (!platform::BackgroundDrawing::enabled()) spotColourSearch_.reset();
  }

  // A copy turned beforehand saves the conversion, but fits only if it was made for the present
  // orientation.
  const PdfRepresentation preview = turned && turned->orientation == orientation
                                        ? turned->copy
                                        : turnedCopy(printing, orientation);
  if (!preview) return;
  const Rect pageRect = platform::ui::makeRect(paper.leftMargin, paper.bottomMargin,
                                               paper.width - paper.leftMargin - paper.rightMargin,
                                               paper.height - paper.bottomMargin - paper.topMargin);
  const int count = preview->pageCount();
  const bool reverse = options->getOutPutOrder() == "Reverse";
  for (int n = 0; n < count; ++n) {
    // For reverse output the last page comes first: with three pages, n = 0, 1, 2 gives index 2,
    // 1, 0.
    const int index = reverse ? count - 1 - n : n;
    auto record = ZEPPVPageData::initPreviewDataWithPDFRep(
        preview, index, Size{paper.width, paper.height}, pageRect, options);
    record->setSpotColorData(spotColorData_);
    record->setPrintingPDFRep(printing);
    record->initializeFromDocument(document_);
    record->setPrintingRect(printingRect);
    // records_ holds plain pointers and pageObjects_ owns the records, in the same order. The
    // pointer has to be taken before the move empties record.
    records_.push_back(record.get());
    pageObjects_.push_back(std::move(record));
  }
}

// Runs the callback at once if no search is going on. Otherwise it is kept until the result
// arrives, replacing one stored earlier that has not run.
void ZEPPVData::afterSpotColourSearch(std::function<void()> then) {
  if (!then) return;
  if (spotColourSearch_) {
    afterSpotColourSearch_ = std::move(then);
  } else {
    then();
  }
}

// Opens a document of its own from the bytes, because it may run in the background. It stops at
// the first page with a hit; a document that cannot be opened counts as having none.
bool ZEPPVData::containFluorescenceSpotColor(const platform::PdfDocument::Bytes& pdf,
                                             int resolution,
                                             const ZEPPVSpotColorData& spotColours) {
  auto document = platform::PdfDocument::open(pdf);
  if (!document.ok()) return false;
  const PdfSpotColourBandRenderer renderer(std::move(document.value()));
  for (int page = 0; page < renderer.pageCount(); ++page) {
    if (spotColours.isContainSpotColorPixelInPDFPage(renderer, page, resolution)) return true;
  }
  return false;
}

// Without a previous or a new snapshot the settings count as changed, so the first call lays out,
// and a call with null options clears the papers.
void ZEPPVData::updateFromCupsOption(ZEPPVCupsOption* options) {
  auto snapshot = ZEPPVPreviewSettings::initWithCupsOption(options);
  const bool changed = !settings_ || !snapshot || !(*settings_ == *snapshot);
  settings_ = std::move(snapshot);
  currentPaperSpec_ = options ? options->currentPaperSpec() : PaperSpec{};
  if (options) options_ = options;
  if (options && holdsOnePageObject(records_)) options->setOnlyDataObject(true);
  if (changed) updatePaperObjectsFromCupsOption(options);
}

// Lays out again from the snapshot already held, so values changed through the setters take
// effect; updateFromCupsOption would replace them with those of the job.
void ZEPPVData::updatePreviewToDraw(ZEPPVCupsOption* options) {
  updatePaperObjectsFromCupsOption(options);
}

void ZEPPVData::updatePaperObjectsFromCupsOption(ZEPPVCupsOption* options) {
  // A paper left over from the last layout would be taken by moveFollowingPosition as the one
  // before the first page.
  paperObjects_.clear();
  cutlineObjects_.clear();
  currentPos_ = 0;
  for (std::size_t placed = 0; placed < records_.size(); ++placed) {
    ZEPPVPageData* record = records_[placed];
    auto paper = createVirtualPaperFromCupsOption(options);
    if (paper) {
      paper->setObject(&records_);
      setPageData(*record, *paper);
    }
    const std::span<ZEPPVPageData* const> notPlaced(records_.begin() + placed + 1, records_.end());
    // Read now, because the next line moves the paper away.
    const bool hasContent = paper && !isEmpty(paper->contentRect());
    // Appended after placing, because setPageData treats the back of paperObjects_ as the
    // preceding paper.
    if (paper) paperObjects_.push_back(std::move(paper));
    if (hasContent && options) pageObjectsToEmptyRect(notPlaced, *options);
  }
  // pageObjectsToEmptyRect may have raised this flag during the loop; lowering it keeps it from
  // reaching the next layout.
  if (options) options->setLastDataObject(false);
}

namespace {

bool holdsContent(ZEPPVPageData* record) {
  ZEPPVVirtualPaper scratch;
  scratch.setPageData2(record);
  return !isEmpty(scratch.contentRect());
}

}  // namespace

// Stops at the second page with content: a layout asks this of the pages
// after each one it places, and counting them all each time would make a
// layout of many pages take the square of their number.
bool ZEPPVData::holdsOnePageObject(std::span<ZEPPVPageData* const> records) const {
  int withContent = 0;
  for (ZEPPVPageData* record : records)
    if (holdsContent(record) && ++withContent == 2) return false;
  return withContent == 1;
}

// Sets the options for what follows the page just placed. Blank pages raise the empty-cut flag
// until the first page with content lowers it and ends the walk, so it stays raised if all the
// rest are blank. With no pages left the flags are not touched.
void ZEPPVData::pageObjectsToEmptyRect(std::span<ZEPPVPageData* const> records,
                                       ZEPPVCupsOption& options) const {
  for (ZEPPVPageData* record : records) {
    if (!holdsContent(record)) {
      options.setCutEmptyRect(true);
      continue;
    }
    options.setCutEmptyRect(false);
    // The pages before this one in the span were blank, so a count of one means that it is the
    // last with content. In a job of content, blank, content, page 3 meets this while page 1 is
    // being laid out.
    if (holdsOnePageObject(records)) options.setLastDataObject(true);
    break;
  }
}

bool ZEPPVData::isBorderless() const {
  return settings_ && integerOf(settings_->noMarginPrint()) == 1;
}

// A roll paper starts with the roll's width and no length, a cut sheet with the full current size.
// Without settings or options there is no paper.
std::unique_ptr<ZEPPVVirtualPaper> ZEPPVData::createVirtualPaperFromCupsOption(
    ZEPPVCupsOption* options) const {
  if (!settings_ || !options) return nullptr;
  const PaperSpec& current = currentPaperSpec_;
  std::unique_ptr<ZEPPVVirtualPaper> paper;
  const auto setMargins = [&](float top, float left, float bottom, float right) {
    paper->setTopMargin(top);
    paper->setLeftMargin(left);
    paper->setBottomMargin(bottom);
    paper->setRightMargin(right);
  };
  if (settings_->paperType() == 1) {
    paper = std::make_unique<ZEPPVVirtualPaper>(Size{settings_->rollPaperWidth(), 0});
    paper->setCupsOption(options);
    if (isBorderless()) {
      setMargins(0, 0, 0, 0);
      paper->setAdvancedMargin(0);
    } else {
      setMargins(current.topMargin, current.leftMargin, current.bottomMargin, current.rightMargin);
      // Choice 4 is a fixed length, 1 and 2 take the top hardware margin, and other choices leave
      // the paper's initial value.
      const std::int64_t safety = settings_->advancedMargin();
      if (safety == 4) paper->setAdvancedMargin(kSafetyMarginOfChoice4);
      if (safety == 1 || safety == 2)
        paper->setAdvancedMargin(static_cast<float>(options->hwMarginSize().top));
    }
    paper->setMinPaperSize(Size{options->minCustomPaperWidth(), options->minCustomPaperHeight()});
    paper->setMaxPaperSize(Size{options->maxCustomPaperWidth(), options->maxCustomPaperHeight()});
  } else {
    paper = std::make_unique<ZEPPVVirtualPaper>(Size{current.width, current.height});
    setMargins(current.topMargin, current.leftMargin, current.bottomMargin, current.rightMargin);
  }
  // The device margins are kept apart from the margins set above, which are zero on a borderless
  // roll.
  paper->setDeviceTopMargin(current.topMargin);
  paper->setDeviceLeftMargin(current.leftMargin);
  paper->setDeviceBottomMargin(current.bottomMargin);
  paper->setDeviceRightMargin(current.rightMargin);
  return paper;
}

// Copies the settings to record and paper first, then places the page, then fixes the paper's
// position: the placement is calculated from the angle, fit and sizes set here, and the position
// of a roll paper from its predecessor.
void ZEPPVData::setPageData(ZEPPVPageData& record, ZEPPVVirtualPaper& paper) {
  if (!settings_) return;
  const ZEPPVPreviewSettings& s = *settings_;
  record.setPageImageMode(currentPageDataMode());
  record.setAngle(currentPageDataAngle());
  record.setRollFit(rollPaperFitMode());
  record.setRollPaperWidth(s.rollPaper());
  record.setRoate(s.rotate() == 2);
  record.setCenterPrint(s.centerPrint());
  record.setSpotColorAreaDisplayMode(s.spotColorAreaDisplayMode());
  record.setNoMargin(integerOf(s.noMarginPrint()));

  const bool roll = s.paperType() == 1;
  paper.setIsRollPaper(roll);
  paper.setIsCenterPrint(s.centerPrint());
  paper.setPadedataAdjustMode(currentPadedataAdjustMode());
  paper.setTopBottomNoBlank(s.noTBSpace() == 1);
  paper.setExpansionMode(currentExpansionMode());
  paper.setFitMode(rollPaperFitMode());
  paper.setRollPaperWidth(rollPaperSize());
  paper.banner(static_cast<double>(integerOf(s.bannerPrint())));
  paper.setNoMargin(integerOf(s.noMarginPrint()));

  // Has to precede paper.setPageData, which scales and centres the page by the output size.
  setOutPutPaper(paper);
  record.setLeftRightReversal(s.reflectedImage());
  pageData_ = paper.setPageData(&record);

  if (roll) {
    moveFollowingPosition(paper);
    const Rect& placed = paper.paperRect();
    currentPos_ = static_cast<float>(placed.origin.y + placed.size.height);
    const bool last = !records_.empty() && records_.back() == &record;
    // Without the cutter, pages lie 20 mm apart: one ending at 800 puts its mark at 828.35, and
    // the next begins at 856.69. The last page keeps the mark at its end.
    if (isBorderless()) {
      if (s.autoCut() == 2) {
        currentPos_ -= paper.bottomMargin();
      } else if (!last) {
        // Halfway into the gap before the next page.
        currentPos_ = static_cast<float>(currentPos_ + kTenMillimetres);
      }
    }
    // With banner 2 the pages stay in one piece, and just the last record adds a cut position.
    // Positions up to 0.1 are dropped, as for an unplaced page at the start of the roll.
    const bool banner = integerOf(s.bannerPrint()) == 2;
    if ((!banner || last) && currentPos_ > 0.1) cutlineObjects_.push_back(currentPos_);
  } else {
    const PaperSpec& out = s.outPaperSpec();
    // Raised after placing: the paper's setPageData recognises a borderless sheet by its four zero
    // margins, and raising them first could hide it.
    paper.setTopMargin(std::max(paper.topMargin(), out.topMargin));
    paper.setBottomMargin(std::max(paper.bottomMargin(), out.bottomMargin));
    paper.setLeftMargin(std::max(paper.leftMargin(), out.leftMargin));
    paper.setRightMargin(std::max(paper.rightMargin(), out.rightMargin));
  }
}

void ZEPPVData::setOutPutPaper(ZEPPVVirtualPaper& paper) const {
  if (!settings_) return;
  const ZEPPVPreviewSettings& s = *settings_;
  Size output = s.outputPaperSize();
  Size outputPage = s.outputPageRect().size;
  // Method 2 takes a percentage of the current paper: 600 x 800 at 150 gives 900 x 1200. The
  // margins are taken off unscaled, and the page area stops at zero.
  if (s.expansionMethod() == 2) {
    const double rate = static_cast<double>(s.expansionRate()) / 100;
    const PaperSpec& current = currentPaperSpec_;
    output = Size{current.width * rate, current.height * rate};
    outputPage = Size{std::max(0.0, output.width - current.leftMargin - current.rightMargin),
                      std::max(0.0, output.height - current.topMargin - current.bottomMargin)};
  }
  // Equal sizes mean that the page area fills the whole output, leaving no room for margins, so
  // those of the output paper are added around it.
  if (s.paperType() == 1 && s.mappingType() == "2" && !isBorderless() && output == outputPage) {
    const PaperSpec& out = s.outPaperSpec();
    output.width += out.leftMargin + out.rightMargin;
    output.height += out.topMargin + out.bottomMargin;
  }
  paper.setOutputPaperSize(output);
}

// Needs settings_, which setPageData has checked, and a paper not yet in paperObjects_. Papers
// with margins follow one another without a gap.
void ZEPPVData::moveFollowingPosition(ZEPPVVirtualPaper& paper) const {
  const PaperSpec& out = settings_->outPaperSpec();
  const bool cutterGap = isBorderless() && settings_->autoCut() == 2;
  const double topGap = settings_->advancedMargin() == 1 ? kTwentyMillimetres : out.topMargin;
  if (!paperObjects_.empty()) {
    const Rect& previous = paperObjects_.back()->paperRect();
    double y = previous.origin.y + previous.size.height;
    if (cutterGap) {
      // If the previous paper ends at 500, the top gap is 20 mm and the bottom margin 0, y becomes
      // 500 + 56.69 + 17.01 = 573.70.
      y += topGap + out.bottomMargin + kSixMillimetres;
    } else if (isBorderless()) {
      y += kTwentyMillimetres;
    }
    paper.setPaperOrigin(Point{previous.origin.x, y});
  } else if (cutterGap) {
    const Point origin = paper.paperRect().origin;
    paper.setPaperOrigin(Point{origin.x, origin.y + topGap + kThreeMillimetres});
  }
}

// --- settings forwarded from the window --------------------------------------------------------

void ZEPPVData::setRotateValue(std::int64_t value) {
  // Like the setters below, this changes the snapshot alone; the papers follow at the next layout.
  // Before the first updateFromCupsOption there is no snapshot and the value is dropped.
  if (settings_) settings_->setrotate(value);
}
void ZEPPVData::setDirectionValue(std::int64_t value) {
  if (settings_) settings_->setDirection(value);
}
void ZEPPVData::setCenterIngValue(std::int64_t value) {
  if (settings_) settings_->setCenterPrint(value);
}
void ZEPPVData::setNoTBSpaceValue(std::int64_t value) {
  if (settings_) settings_->setNoTBSpace(value);
}
void ZEPPVData::setSpotColorAreaDisplayMode(std::uint16_t mode) {
  if (settings_) settings_->setSpotColorAreaDisplayMode(mode);
}
void ZEPPVData::setRollPaperwidth(std::int64_t rollID) {
  if (settings_) settings_->updateOutPaperPaperInfoFromPopUpTagNumber(rollID);
}
void ZEPPVData::fitRollPaperwidth(Text mode) {
  if (settings_) settings_->fitRollPaperWidth(std::move(mode));
}

// --- queries ------------------------------------------------------------------------------------

void ZEPPVData::setCurrentPage(std::int64_t page) {
  currentPage_ = std::clamp<std::int64_t>(page, 0, pageCount());
}

std::int64_t ZEPPVData::rollPaperFitMode() const {
  return settings_ ? integerOf(settings_->rollFit()) : 0;
}

std::int64_t ZEPPVData::currentPageDataMode() const {
  if (!settings_) return 0;
  if (settings_->paperType() == 1) return rollPaperFitMode() == 2 ? 1 : 0;
  return settings_->expansion() == 1 ? 1 : 0;
}

std::int64_t ZEPPVData::currentPageDataAngle() const {
  if (!settings_) return kUpright;
  // Directions 0 to 3 win over the rotate setting, which counts just for other values.
  switch (settings_->direction()) {
    case 0:
      return kQuarterClockwise;
    case 1:
      return kHalfTurn;
    case 2:
      return kQuarterAnticlockwise;
    case 3:
      return kUpright;
    default:
      return settings_->rotate() == 2 ? kQuarterClockwise : kUpright;
  }
}

std::int64_t ZEPPVData::currentPadedataAdjustMode() const {
  return settings_ && settings_->expansion() == 1 ? 1 : 0;
}

// The same fit value means different things with and without margins: fit 2 fills the roll width
// with margins but enlarges without them, where fit 3 takes that part.
std::int64_t ZEPPVData::currentExpansionMode() const {
  const std::int64_t fit = rollPaperFitMode();
  if (isBorderless()) return fit == 3 ? kFitToRollWidth : kBorderlessEnlargement;
  return fit == 2 ? kFitToRollWidth : kActualSize;
}

std::int64_t ZEPPVData::marginType() const {
  return settings_ ? integerOf(settings_->noMarginPrint()) : 0;
}

Point ZEPPVData::transPoint() const {
  if (!settings_) return {};
  return Point{settings_->transXPoint(), settings_->transYPoint()};
}

std::int64_t ZEPPVData::numberOfPagesInBaseView() const {
  if (settings_ && settings_->paperType() == 1) return 1;
  return static_cast<std::int64_t>(paperObjects_.size());
}

Size ZEPPVData::paperSizeInBaseView() const {
  if (!settings_ || paperObjects_.empty()) return kA4Size;
  if (settings_->paperType() == 1) {
    const Rect& last = paperObjects_.back()->paperRect();
    // The roll is as long as the end of its last paper. For a borderless job without the cutter
    // the bottom overhang is added: 300 hundredths of a millimetre make 8.50 points.
    double length = last.origin.y + last.size.height;
    if (isBorderless() && settings_->autoCut() != 2)
      length += hundredthsOfMmToPoints(settings_->getHamidashiryouBottom());
    return Size{settings_->rollPaperWidth(), length};
  }
  if (currentPage_ < 0 || currentPage_ >= static_cast<std::int64_t>(paperObjects_.size()))
    return kA4Size;
  return paperObjects_[static_cast<std::size_t>(currentPage_)]->paperRect().size;
}

Size ZEPPVData::zoomBaseSizeInBaseView() const {
  if (!settings_ || paperObjects_.empty()) return kA4Size;
  // The first paper stands for the roll, so the zoom base does not grow with the number of pages.
  if (settings_->paperType() == 1) {
    const ZEPPVVirtualPaper& first = *paperObjects_.front();
    return Size{first.paperRect().size.width, first.requestPaperSize().height};
  }
  if (currentPage_ < 0 || currentPage_ >= static_cast<std::int64_t>(paperObjects_.size()))
    return kA4Size;
  return paperObjects_[static_cast<std::size_t>(currentPage_)]->paperRect().size;
}

// --- drawing -------------------------------------------------------------------------------------

void ZEPPVData::drawPage(platform::ui::GraphicsContext& context, std::int64_t pageNumber,
                         const Rect& rect, const PageViewState* view) {
  if (!settings_) return;
  if (settings_->paperType() != 1) {
    const std::int64_t index = pageNumber - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(paperObjects_.size())) return;
    paperObjects_[static_cast<std::size_t>(index)]->drawPageDataWithView(context, rect,
                                                                         kTranslucentWhite, view);
    return;
  }
  const bool cutter = settings_->autoCut() == 2;
  // Starting from the first paper's edge keeps drawCutLines from drawing a line at the very start
  // of the roll.
  float lastLine =
      paperObjects_.empty() ? 0 : static_cast<float>(paperObjects_.front()->paperRect().origin.y);
  for (const auto& paper : paperObjects_) {
    paper->drawPageDataWithView(
        context, rect,
        cutter ? std::nullopt : std::optional<platform::ui::RGBAColour>(kTranslucentWhite), view);
    if (!cutter && !isEmpty(paper->paperRect())) drawCutLines(context, *paper, lastLine);
  }
}

void ZEPPVData::drawCutLines(platform::ui::GraphicsContext& context, const ZEPPVVirtualPaper& paper,
                             float& lastLine) const {
  // Base (window) units into the view's: the lines keep their screen size.
  const Transform ctm = context.ctm();
  // A quarter-turned view has its scale in b instead of a, so the larger counts; the small floor
  // prevents a division by zero. At a scale of 2 the line is 0.55 units wide, 1.1 on screen.
  const double k = std::max({std::fabs(ctm.a), std::fabs(ctm.b), 0.00001});
  const Rect& r = paper.paperRect();
  const auto line = [&](double y) {
    platform::ui::StrokePath stroke;
    stroke.path = platform::ui::BezierPath::line({r.minX(), y}, {r.maxX(), y});
    stroke.width = 1.1 / k;
    stroke.dash = {5 / k, 2 / k};
    stroke.colour = kCutLineColour;
    context.save();
    context.strokePath(std::move(stroke));
    context.restore();
  };
  const float top = static_cast<float>(r.maxY());
  if (integerOf(settings_->bannerPrint()) == 2) {
    // An exact comparison works because currentPos_ came from the same sum through the same cast
    // to float; it matches the end of the last paper.
    if (currentPos_ == top) line(top);
    return;
  }
  // Papers that touch share an edge and get one line there: 0 to 300 and 300 to 500 give lines at
  // 300 and 500.
  for (const float y : {static_cast<float>(r.minY()), top}) {
    if (y > lastLine + 0.1) {
      line(y);
      lastLine = y;
    }
  }
}

void ZEPPVData::drawBase(platform::ui::GraphicsContext& context, const Rect& rect) {
  if (!isBorderless()) return;
  if (settings_->paperType() == 1) {
    for (const auto& paper : paperObjects_)
      paper->drawPageDataWithView(context, rect, kBaseOverhang);
  } else if (currentPage_ >= 0 && currentPage_ < static_cast<std::int64_t>(paperObjects_.size())) {
    paperObjects_[static_cast<std::size_t>(currentPage_)]->drawPageDataWithView(context, rect,
                                                                                kBaseOverhang);
  }
}

}  // namespace proofsheet
