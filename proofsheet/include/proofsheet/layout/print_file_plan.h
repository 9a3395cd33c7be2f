// How the print file lays the job's pages out, worked out in two steps: a
// plan computed from the job's numbers alone (planPrintFile, which changes
// nothing), then the plan applied to the job's settings and drawn
// (print_file.cpp). In the roll-fit modes the plan holds the output length
// and the settings the printer needs for it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pagekit/page_geometry.h"
#include "platform/graphics/pdf_writer.h"
#include "platform/printing/pm_rect.h"
#include "proofsheet/page_kit.h"

namespace proofsheet {

// How the job's pages meet the paper.
enum class PrintFileMode {
  // The job's own size: its printing rectangle.
  jobSize,
  // The page fitted to the roll's printable width (roll-fit code 2).
  fitToRollWidth,
  // The page fitted borderless to the roll's width, past its edges by the
  // overhangs (roll-fit code 3).
  borderlessFitToRollWidth,
};

// The mode of the record's roll-fit code; codes other than 2 and 3 print
// at the job's own size.
PrintFileMode printFileModeOfRollFit(std::int64_t rollFit);

// A regular paper size of the printer (hundredths of a millimetre): an
// output of this size would be taken for that paper.
struct RegularPaperSize {
  double width = 0;
  double height = 0;
};

// What the plan is computed from: the record's and the job's numbers.
struct PrintFileInput {
  PrintFileMode mode = PrintFileMode::jobSize;
  // The roll's width (points).
  double rollWidth = 0;
  // The page's rotation code on its paper (page_geometry.h) and whether it
  // is mirrored left to right.
  std::int64_t angle = kUpright;
  bool mirrored = false;
  // The job's rotate state: 2 the pages turned a quarter for the roll, 1 not.
  std::int64_t rotateState = 1;
  // The job's orientation: 3 reverse portrait.
  std::int64_t orientation = 0;
  // The job's printing, paper and page rectangles (points).
  platform::PdfRect printingRect;
  platform::PdfRect paperRect;
  platform::PdfRect pageRect;
  // The printer's hardware margins (points).
  PMRect hardwareMargins{0, 0, 0, 0};
  // The document's margins as the job gives them (hundredths of a
  // millimetre) and as they take effect (points).
  PMRect documentMarginSettings{0, 0, 0, 0};
  PMRect documentMargins{0, 0, 0, 0};
  // Borderless fit: how far the page reaches past each edge (hundredths of
  // a millimetre).
  PMRect overhangs{0, 0, 0, 0};
  // The job's mirror mode: 2 mirrors the document's margins too.
  std::int64_t mirrorMode = 0;
  // The shortest and longest custom length the printer takes (points).
  double minLength = 0;
  double maxLength = 0;
  // The printer's regular sizes in the order they are looked up, how close
  // an output must come to one to be taken for it, and the least margin an
  // extension keeps (both hundredths of a millimetre).
  std::vector<RegularPaperSize> regularSizes;
  double regularSizeThreshold = 0;
  double safeMargin = 0;
};

// Borderless fit: the document's size and the scaling the printer applies
// to reach past the roll's edges.
struct BorderlessScaling {
  PMRect destinationMargins{0, 0, 0, 0};
  // Hundredths of a millimetre.
  double documentWidth = 0, documentHeight = 0;
  // Which side decided the scaling, as the printer reads it: both 2 when
  // the length is not capped; capped, 1 and 2 when the length decides,
  // 2 and 1 when the width does.
  int expandRatioDecision = 2, scalingFactorDecision = 2;
  double borderlessScalingFactor = 1, expandRatio = 1;
};

// What the plan writes into the job's settings before the file is drawn.
struct PrintFileJobSettings {
  std::optional<BorderlessScaling> borderless;
  // The destination sheet's margins with any regular-size extension; they
  // go with the custom paper ID.
  std::optional<PMRect> destinationMargins;
};

// The same media box and page transform for every page.
struct PrintFilePlan {
  PrintFileMode mode = PrintFileMode::jobSize;
  platform::PdfRect mediaBox;
  // Concatenated before each page (identity: none).
  Transform pageTransform;
  // Fit to the roll width: the page moved by this inside its white rectangle.
  Point contentShift;
  // The turned preview copy is drawn instead of the spool's bytes.
  bool fromPreviewCopy = false;
  // Roll-fit modes: the output length, the regular-size extension added,
  // and whether the length was capped at the maximum or raised to the
  // minimum.
  double length = 0;
  double extension = 0;
  bool capped = false;
  bool raised = false;
  // Roll-fit modes: the output paper (points), written as the job's custom
  // paper (borderless before the file is drawn, fit to width after).
  Size outputPaper;
  PrintFileJobSettings jobSettings;
};

// The plan for the input; nothing when the numbers give no finite page.
std::optional<PrintFilePlan> planPrintFile(const PrintFileInput& input);

// The extension (points) that keeps an output of width by length (points)
// from being taken for one of the input's regular sizes; nothing when it is
// none of them.
std::optional<double> extensionPastRegularSize(const PrintFileInput& input, double width,
                                               double length);

}  // namespace proofsheet
