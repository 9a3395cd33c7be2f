/*
 * Walks the content of a document's pages in order and lists the XObjects they draw, with what
 * each one's ColorSpace array says. For each page, scan first checks the page's work against the
 * limits, then has qpdf parse the content into a collector that fills that page's result. The
 * outcome is all or nothing: a page over the limits, a new qpdf warning or an exception gives a
 * failure, and the pages already gone over are dropped.
 */
#include "platform/graphics/pdf_scanner.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <memory>

#include "pdf_document_impl.h"

namespace platform {

namespace {

std::string withoutSlash(const std::string& name) {
  return !name.empty() && name.front() == '/' ? name.substr(1) : name;
}

// What a drawn XObject's ColorSpace array says.
void readColourSpace(QPDFObjectHandle xobject, PdfDrawnObject& drawn) {
  // An XObject missing from the resources arrives here as null and leaves `drawn` untouched.
  if (!xobject.isStream()) {
    return;
  }
  QPDFObjectHandle space = xobject.getDict().getKey("/ColorSpace");
  if (!space.isArray()) {
    return;
  }
  drawn.hasColourSpaceArray = true;
  const int count = space.getArrayNItems();
  for (int i = 0; i < count; ++i) {
    // Only names directly in the array count: [/Separation /Spot /DeviceCMYK 5 0 R] gives
    // Separation, Spot and DeviceCMYK.
    QPDFObjectHandle item = space.getArrayItem(i);
    if (item.isName()) {
      drawn.colourSpaceNames.push_back(withoutSlash(item.getName()));
    }
  }
  if (count < 2 || !space.getArrayItem(0).isName()) {
    return;
  }
  const std::string family = space.getArrayItem(0).getName();
  QPDFObjectHandle second = space.getArrayItem(1);
  if (family == "/ICCBased" && second.isStream()) {
    // Throws when the stream's filters cannot be undone; scan catches that, so one unreadable
    // profile fails the whole scan.
    std::shared_ptr<Buffer> data = second.getStreamData(qpdf_dl_generalized);
    drawn.iccProfile.emplace(data->getBuffer(), data->getBuffer() + data->getSize());
  } else if (family == "/Separation" && second.isName()) {
    drawn.separationName = withoutSlash(second.getName());
  }
}

// Collects each "Do" with its operand and the XObject the page's resources
// give for it.
class DrawnObjectCollector : public QPDFObjectHandle::ParserCallbacks {
 public:
  DrawnObjectCollector(QPDFObjectHandle xobjects, PdfPageScan& scan)
      : xobjects_(std::move(xobjects)), scan_(scan) {}

  void handleObject(QPDFObjectHandle object) override {
    // Operands come before their operator in a content stream, so they are held until it arrives.
    if (!object.isOperator()) {
      operands_.push_back(object);
      return;
    }
    if (object.getOperatorValue() == "Do" && !operands_.empty() && operands_.back().isName()) {
      PdfDrawnObject drawn;
      const std::string name = operands_.back().getName();
      drawn.name = withoutSlash(name);
      if (xobjects_.isDictionary() && xobjects_.hasKey(name)) {
        QPDFObjectHandle xobject = xobjects_.getKey(name);
        drawn.found = !xobject.isNull();
        readColourSpace(xobject, drawn);
      }
      scan_.drawnObjects.push_back(std::move(drawn));
    }
    // Cleared after every operator, drawn or not, so that a later "Do" without a name cannot pick
    // up an old one.
    operands_.clear();
  }
  void handleEOF() override {}

 private:
  QPDFObjectHandle xobjects_;
  PdfPageScan& scan_;
  std::vector<QPDFObjectHandle> operands_;
};

}  // namespace

Result<std::vector<PdfPageScan>> PdfScanner::scan(const PdfDocument& document) {
  std::vector<PdfPageScan> pages;
  QPDF& qpdf = *document.impl().qpdf;
  try {
    PdfDocument::Impl& impl = document.impl();
    for (std::size_t index = 0; index < impl.qpdfPages.size(); ++index) {
      // A page beyond the limits is not gone over.
      if (const auto& work = impl.workOf(static_cast<int>(index)); !work) {
        return work.status();
      }
      QPDFObjectHandle page = impl.qpdfPages[index];
      QPDFPageObjectHelper helper(page);
      // Also finds resources inherited from a parent node of the page tree; false keeps qpdf from
      // copying shared ones.
      QPDFObjectHandle resources = helper.getAttribute("/Resources", false);
      QPDFObjectHandle xobjects =
          resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle::newNull();
      PdfPageScan scan;
      // The collector writes through a reference to `scan`, which may be moved away only after
      // parsing.
      DrawnObjectCollector collector(xobjects, scan);
      // qpdf reports a content stream it cannot read or parse as a warning
      // (or an exception) and goes on; either ends the scan.
      const std::size_t warningsBefore = qpdf.numWarnings();
      helper.parseContents(&collector);
      // Compared with the count before this page, so warnings from opening the file do not fail
      // the scan.
      if (qpdf.numWarnings() != warningsBefore) {
        return Status::failure("a content stream cannot be parsed: " +
                               qpdf.getWarnings().back().getMessageDetail());
      }
      pages.push_back(std::move(scan));
    }
  } catch (const std::exception& error) {
    return Status::failure(std::string("a content stream cannot be read: ") + error.what());
  }
  return pages;
}

}  // namespace platform
