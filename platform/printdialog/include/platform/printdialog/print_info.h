// An application's print info: the printer, the sheet (paper name and size,
// orientation, margins), how the document is paginated, centred and scaled
// on it, and the printing manager's objects behind them (print session,
// page format, print settings) with a dictionary of further values.
//
// The paper size is the paper's upright size; margins and the imageable
// bounds are in points in the same upright frame, with y upwards from the
// paper's lower-left corner. A new print info's printer is the scheduler's
// default printer (none when there is none) until one is chosen with
// setPrinter; its page format has no paper until one is set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/printing/page_format.h"
#include "platform/printing/print_session.h"
#include "platform/printing/print_settings.h"
#include "platform/ui/geometry.h"

namespace platform {

class PrintInfo {
 public:
  enum class Pagination { Automatic = 0, Fit = 1, Clip = 2 };

  PrintInfo();
  // A copy shares nothing with the original (its own session, page format
  // and print settings, holding the same values).
  PrintInfo(const PrintInfo& other);
  PrintInfo& operator=(const PrintInfo&) = delete;

  // The printer: a queue of the scheduler. A printer set here counts as
  // chosen; the default taken when the print info was made does not.
  PMStatus setPrinter(std::string_view printerID);
  std::optional<std::string> printerID() const;
  bool hasChosenPrinter() const { return printerChosen_; }
  // The scheduler's default printer now; none when there is none or the
  // scheduler cannot be asked.
  static std::optional<std::string> defaultPrinterID();
  // The printer's make and model as the scheduler reports it; empty without
  // a printer or when the scheduler does not know it.
  std::string printerMakeAndModel() const;

  const std::string& paperName() const { return paperName_; }
  void setPaperName(std::string name) { paperName_ = std::move(name); }
  ui::Size paperSize() const { return paperSize_; }
  // Also gives the page format a paper of that size, named by the paper
  // name, whose unreachable edges are the current margins (a sheet set
  // without a printer's paper).
  void setPaperSize(ui::Size size);
  PMOrientation orientation() const { return orientation_; }
  void setOrientation(PMOrientation orientation) { orientation_ = orientation; }

  double topMargin() const { return topMargin_; }
  double bottomMargin() const { return bottomMargin_; }
  double leftMargin() const { return leftMargin_; }
  double rightMargin() const { return rightMargin_; }
  void setTopMargin(double margin) { topMargin_ = margin; }
  void setBottomMargin(double margin) { bottomMargin_ = margin; }
  void setLeftMargin(double margin) { leftMargin_ = margin; }
  void setRightMargin(double margin) { rightMargin_ = margin; }

  Pagination horizontalPagination() const { return horizontalPagination_; }
  Pagination verticalPagination() const { return verticalPagination_; }
  void setHorizontalPagination(Pagination pagination) { horizontalPagination_ = pagination; }
  void setVerticalPagination(Pagination pagination) { verticalPagination_ = pagination; }
  bool isHorizontallyCentered() const { return horizontallyCentered_; }
  bool isVerticallyCentered() const { return verticallyCentered_; }
  void setHorizontallyCentered(bool centred) { horizontallyCentered_ = centred; }
  void setVerticallyCentered(bool centred) { verticallyCentered_ = centred; }
  double scalingFactor() const { return scalingFactor_; }
  void setScalingFactor(double factor) { scalingFactor_ = factor; }

  PrintSession& printSession() { return *session_; }
  PageFormat& pageFormat() { return *pageFormat_; }
  const PageFormat& pageFormat() const { return *pageFormat_; }
  PrintSettings& printSettings() { return *printSettings_; }
  Dictionary& dictionary() { return dictionary_; }
  // The same objects shared, for a print panel that works on them.
  const std::shared_ptr<PrintSession>& sharedPrintSession() const { return session_; }
  const std::shared_ptr<PageFormat>& sharedPageFormat() const { return pageFormat_; }
  const std::shared_ptr<PrintSettings>& sharedPrintSettings() const { return printSettings_; }

  // Takes the paper name, upright size and orientation from the page
  // format; false (nothing changed) when it has no paper.
  bool updateFromPMPageFormat();
  // The part of the page format's paper the printer reaches, in the upright
  // frame; the zero rectangle when the page format has no paper.
  ui::Rect imageablePageBounds() const;

 private:
  std::shared_ptr<PrintSession> session_;
  std::shared_ptr<PageFormat> pageFormat_;
  std::shared_ptr<PrintSettings> printSettings_;
  Dictionary dictionary_;
  std::string paperName_;
  ui::Size paperSize_;
  PMOrientation orientation_ = kPMPortrait;
  double topMargin_ = 0, bottomMargin_ = 0, leftMargin_ = 0, rightMargin_ = 0;
  Pagination horizontalPagination_ = Pagination::Automatic;
  Pagination verticalPagination_ = Pagination::Automatic;
  bool horizontallyCentered_ = true;
  bool verticallyCentered_ = true;
  double scalingFactor_ = 1;
  bool printerChosen_ = false;
};

}  // namespace platform
