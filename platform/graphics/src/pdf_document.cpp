#include "platform/graphics/pdf_document.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "library_messages.h"
#include "object_census.h"
#include "pdf_document_impl.h"
#include "platform/core/file_io.h"
#include "platform/graphics/pdf_first_page.h"

namespace platform {

namespace {

// Poppler builds its process-wide settings (the encodings and character maps
// of poppler-data) when a document opens while none is open, and drops them
// when the last one closes, so documents opened one after another rebuilt them
// each time: about a millisecond an open, a hundred times the open itself. A
// one-page document held for the life of the process keeps them built once.
void keepPopplerSettingsBuilt() {
  static constexpr char kOnePage[] =
      "%PDF-1.4\n"
      "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
      "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
      "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] >>\nendobj\n"
      "xref\n0 4\n"
      "0000000000 65535 f \n"
      "0000000009 00000 n \n"
      "0000000058 00000 n \n"
      "0000000115 00000 n \n"
      "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n182\n%%EOF\n";
  static const std::unique_ptr<poppler::document> keeper(
      poppler::document::load_from_raw_data(kOnePage, static_cast<int>(sizeof kOnePage - 1)));
}

// A box as the page writes it, [x1 y1 x2 y2]; nothing when it is missing,
// not four numbers, empty, negative or not finite.
std::optional<PdfRect> readBox(QPDFObjectHandle box) {
  if (!box.isArray() || box.getArrayNItems() != 4) {
    return std::nullopt;
  }
  double values[4];
  for (int i = 0; i < 4; ++i) {
    QPDFObjectHandle item = box.getArrayItem(i);
    if (!item.isNumber()) {
      return std::nullopt;
    }
    values[i] = item.getNumericValue();
  }
  const PdfRect rect =
      geometry::makeRect(values[0], values[1], values[2] - values[0], values[3] - values[1]);
  if (!rect.isUsable()) {
    return std::nullopt;
  }
  return rect;
}

// The media, crop and art boxes of a page (its rotation left at 0).
PdfPageBoxes readPageBoxes(QPDFObjectHandle page) {
  QPDFPageObjectHelper helper(page);
  PdfPageBoxes boxes;
  boxes.mediaBox = readBox(helper.getAttribute("/MediaBox", false));
  if (!boxes.mediaBox) {
    return boxes;
  }
  // The crop box is cut to the media box, as Poppler draws it.
  std::optional<PdfRect> crop = readBox(helper.getAttribute("/CropBox", false));
  if (crop) {
    crop = intersection(*crop, *boxes.mediaBox);
  }
  boxes.cropBox = crop ? *crop : *boxes.mediaBox;
  std::optional<PdfRect> art = readBox(helper.getAttribute("/ArtBox", false));
  boxes.artBox = art ? *art : *boxes.cropBox;
  return boxes;
}

PdfPageBoxes readBoxes(QPDFObjectHandle page, const poppler::page& drawnPage) {
  PdfPageBoxes boxes = readPageBoxes(page);
  if (!boxes.mediaBox) {
    return boxes;
  }
  // Poppler's reading of /Rotate, as it is the one that draws.
  switch (drawnPage.orientation()) {
    case poppler::page::landscape:
      boxes.rotate = 90;
      break;
    case poppler::page::upside_down:
      boxes.rotate = 180;
      break;
    case poppler::page::seascape:
      boxes.rotate = 270;
      break;
    case poppler::page::portrait:
      boxes.rotate = 0;
      break;
  }
  return boxes;
}

// Whether Poppler must read qpdf's copy instead of the bytes. Poppler makes a
// table entry for every object number up to the highest it meets: in the
// cross-reference sections and "/Size", and, repairing a damaged file, in
// every "n g obj" it finds, so a few hundred bytes naming object 8,000,000
// cost it seconds and most of a gigabyte. qpdf has read the file by then:
// where it read it without a warning, it found "/Size" one above the highest
// object number, and that is within the limit, Poppler reads the bytes as
// they are. Otherwise it reads qpdf's copy, numbered from 1 up.
//
// A file can also name, as "n g obj", an object its cross-reference table
// does not list (a wrong generation in the table, say), which qpdf reads as
// null without a warning: Poppler, fetching it, rebuilds its table from
// every such text in the file and draws what qpdf never measured. Such a
// file is read from qpdf's copy too, whose table lists every object it
// holds.
bool namesObjectsOutsideTheTable(QPDF& qpdf, std::string_view bytes) {
  const std::map<QPDFObjGen, QPDFXRefEntry> table = qpdf.getXRefTable();
  bool outside = false;
  graphics_detail::forEachObjectHeader(bytes, [&](long long number, long long generation) {
    if (outside) return;
    outside = number > INT_MAX || generation > INT_MAX ||
              table.count(QPDFObjGen(static_cast<int>(number), static_cast<int>(generation))) == 0;
  });
  return outside;
}

bool popplerNeedsCopy(QPDF& qpdf, std::string_view bytes, const GraphicsLimits& limits) {
  if (qpdf.anyWarnings()) {
    return true;
  }
  QPDFObjectHandle size = qpdf.getTrailer().getKey("/Size");
  return !size.isInteger() || size.getIntValue() < 0 ||
         static_cast<std::uint64_t>(size.getIntValue()) > limits.maxCrossReferenceSize ||
         namesObjectsOutsideTheTable(qpdf, bytes);
}

// qpdf's copy of the document: its objects renumbered densely, the stream
// data as the file holds it, decrypted.
std::shared_ptr<Buffer> copyThroughQpdf(QPDF& qpdf) {
  QPDFWriter writer(qpdf);
  writer.setOutputMemory();
  writer.setStreamDataMode(qpdf_s_preserve);
  writer.setPreserveEncryption(false);
  writer.write();
  return writer.getBufferSharedPointer();
}

// Whether the page tree holds more pages than the limit, counted by walking
// it as far as one past the limit: qpdf's list of pages, and Poppler's,
// would take every page of a tree of millions first. A branch met twice (a
// loop) is walked once; a tree of more branches than the limit of pages is
// over it too.
bool morePagesThan(QPDF& qpdf, int limit) {
  std::vector<QPDFObjectHandle> branches{qpdf.getRoot().getKey("/Pages")};
  std::set<QPDFObjGen> seen;
  long pages = 0;
  long walked = 0;
  while (!branches.empty()) {
    QPDFObjectHandle branch = branches.back();
    branches.pop_back();
    if (branch.isIndirect() && !seen.insert(branch.getObjGen()).second) {
      continue;
    }
    if (++walked > limit) {
      return true;
    }
    QPDFObjectHandle kids = branch.isDictionary() ? branch.getKey("/Kids") : QPDFObjectHandle();
    if (!kids.isArray()) {
      continue;
    }
    for (int i = 0; i < kids.getArrayNItems(); ++i) {
      QPDFObjectHandle kid = kids.getArrayItem(i);
      if (kid.isDictionary() && kid.getKey("/Kids").isArray()) {
        branches.push_back(kid);
      } else if (++pages > limit) {
        return true;
      }
    }
  }
  return false;
}

std::string passwordNeeded() {
  return "the PDF is encrypted: a password is needed to open it";
}

Result<std::unique_ptr<PdfDocument::Impl>> openBytes(PdfDocument::Bytes bytes,
                                                     const GraphicsLimits& limits) {
  graphics_detail::silenceLibraryMessages();
  if (!bytes) {
    return Status::failure("no PDF bytes");
  }
  const std::size_t size = bytes->size();
  if (size > limits.maxDocumentBytes || size > static_cast<std::size_t>(INT_MAX)) {
    return Status::failure("the PDF is larger than the limit of " +
                           std::to_string(limits.maxDocumentBytes) + " bytes");
  }
  auto impl = std::make_unique<PdfDocument::Impl>();
  impl->bytes = bytes;
  impl->limits = limits;
  const char* data = reinterpret_cast<const char*>(bytes->data());
  // Counted before any object is parsed: both readers pay for every object
  // and table entry first.
  if (Status objects = graphics_detail::checkObjectLimits(std::string_view(data, size), limits);
      !objects) {
    return objects;
  }
  try {
    impl->qpdf = std::make_shared<QPDF>();
    impl->qpdf->setSuppressWarnings(true);
    // An encrypted file opens as every viewer opens it, with the empty user
    // password; one that needs another is refused.
    impl->qpdf->processMemoryFile("document", data, size);
    if (morePagesThan(*impl->qpdf, limits.maxPages)) {
      return Status::failure("the PDF has more than " + std::to_string(limits.maxPages) +
                             " pages, the limit of pages per document");
    }
    impl->qpdfPages = impl->qpdf->getAllPages();
    if (popplerNeedsCopy(*impl->qpdf, std::string_view(data, size), limits)) {
      impl->popplerCopy = copyThroughQpdf(*impl->qpdf);
      if (impl->popplerCopy->getSize() > static_cast<std::size_t>(INT_MAX)) {
        return Status::failure("the PDF is larger than the limit of " +
                               std::to_string(INT_MAX) + " bytes once repaired");
      }
    }
  } catch (const QPDFExc& error) {
    if (error.getErrorCode() == qpdf_e_password) {
      return Status::failure(passwordNeeded());
    }
    return Status::failure(std::string("not a PDF or damaged beyond repair (") + error.what() +
                           ")");
  } catch (const std::exception& error) {
    return Status::failure(std::string("not a PDF or damaged beyond repair (") + error.what() +
                           ")");
  }
  keepPopplerSettingsBuilt();
  if (impl->popplerCopy) {
    impl->poppler.reset(poppler::document::load_from_raw_data(
        reinterpret_cast<const char*>(impl->popplerCopy->getBuffer()),
        static_cast<int>(impl->popplerCopy->getSize())));
  } else {
    impl->poppler.reset(poppler::document::load_from_raw_data(data, static_cast<int>(size)));
  }
  if (!impl->poppler) {
    return Status::failure("not a PDF or damaged beyond repair");
  }
  if (impl->poppler->is_locked()) {
    return Status::failure(passwordNeeded());
  }
  const int pageCount = impl->poppler->pages();
  if (pageCount < 0 || static_cast<std::size_t>(pageCount) != impl->qpdfPages.size()) {
    return Status::failure("damaged beyond repair: its pages cannot be counted");
  }
  impl->pages.resize(impl->qpdfPages.size());
  impl->forms.resize(impl->qpdfPages.size());
  return impl;
}

}  // namespace

RenderRequest RenderRequest::wholePage(const PdfPageBoxes& page, double xDpi, double yDpi,
                                       PixelFormat format) {
  RenderRequest request;
  request.format = format;
  if (!page.cropBox) {
    return request;
  }
  const PdfRect& crop = *page.cropBox;
  const double sx = xDpi / 72.0;
  const double sy = yDpi / 72.0;
  request.width = static_cast<int>(std::lround(std::min(crop.width() * sx, double{INT_MAX})));
  request.height = static_cast<int>(std::lround(std::min(crop.height() * sy, double{INT_MAX})));
  request.transform =
      AffineTransform::translation(-crop.minX(), -crop.minY()).then(AffineTransform::scale(sx, sy));
  return request;
}

Result<PdfDocument> PdfDocument::open(const std::filesystem::path& path,
                                      const GraphicsLimits& limits) {
  Result<Data> contents = readFile(path, limits.maxDocumentBytes);
  if (!contents) {
    return Status::failure(contents.message());
  }
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(contents.value()));
  auto impl = openBytes(std::move(bytes), limits);
  if (!impl) {
    return Status::failure(path.string() + ": " + impl.message());
  }
  return PdfDocument(std::move(impl.value()));
}

Result<PdfDocument> PdfDocument::open(Bytes bytes, const GraphicsLimits& limits) {
  auto impl = openBytes(std::move(bytes), limits);
  if (!impl) {
    return impl.status();
  }
  return PdfDocument(std::move(impl.value()));
}

const poppler::page* PdfDocument::Impl::drawnPage(int index) {
  Page& page = pages.at(static_cast<std::size_t>(index));
  if (!page.drawn && !page.boxes) {
    page.drawn.reset(poppler->create_page(index));
  }
  return page.drawn.get();
}

const PdfPageBoxes& PdfDocument::Impl::boxesOf(int index) {
  Page& page = pages.at(static_cast<std::size_t>(index));
  if (!page.boxes) {
    const poppler::page* drawn = drawnPage(index);
    try {
      // A page Poppler cannot read has no boxes: it is neither measured nor
      // drawn.
      page.boxes = drawn ? readBoxes(qpdfPages[static_cast<std::size_t>(index)], *drawn)
                         : PdfPageBoxes{};
    } catch (const std::exception&) {
      page.boxes = PdfPageBoxes{};
    }
  }
  return *page.boxes;
}

const Result<graphics_detail::PageWork>& PdfDocument::Impl::workOf(int index) {
  Page& page = pages.at(static_cast<std::size_t>(index));
  if (!page.work) {
    page.work = graphics_detail::measurePageWork(qpdfPages[static_cast<std::size_t>(index)], index,
                                                 limits, inflatedSizes);
  }
  return *page.work;
}

PdfDocument::PdfDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;
PdfDocument::~PdfDocument() = default;

int PdfDocument::pageCount() const { return static_cast<int>(impl_->pages.size()); }

const PdfPageBoxes& PdfDocument::page(int index) const {
  if (index < 0 || index >= pageCount()) {
    throw std::out_of_range("no page " + std::to_string(index));
  }
  return impl_->boxesOf(index);
}

const PdfDocument::Bytes& PdfDocument::bytes() const { return impl_->bytes; }
const GraphicsLimits& PdfDocument::limits() const { return impl_->limits; }

Result<Bitmap> PdfDocument::render(int pageIndex, const RenderRequest& request) const {
  if (pageIndex < 0 || pageIndex >= pageCount()) {
    return Status::failure("no page " + std::to_string(pageIndex + 1));
  }
  if (impl_->limits.drawingBudget <= std::chrono::milliseconds::zero()) {
    return graphics_detail::renderPage(*impl_, pageIndex, request);
  }
  // What the parent can refuse at once it refuses without a process: a
  // page without boxes, a request over the limits, a page over the limits
  // of its declared work.
  if (Status checked = graphics_detail::checkRenderRequest(impl_->boxesOf(pageIndex), request,
                                                           impl_->limits);
      !checked) {
    return checked;
  }
  if (const auto& work = impl_->workOf(pageIndex); !work) {
    return work.status();
  }
  if (!impl_->drawing) {
    impl_->drawing =
        std::make_unique<graphics_detail::DrawingProcess>(impl_->bytes, impl_->limits);
  }
  return impl_->drawing->draw(pageIndex, request);
}

Result<PdfPageBoxes> readFirstPageBoxes(const std::filesystem::path& path,
                                        const GraphicsLimits& limits) {
  graphics_detail::silenceLibraryMessages();
  Result<Data> contents = readFile(path, limits.maxDocumentBytes);
  if (!contents) {
    return Status::failure(contents.message());
  }
  const auto failed = [&](const std::string& why) {
    return Status::failure(path.string() + ": " + why);
  };
  try {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    const Data& bytes = contents.value();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (Status objects = graphics_detail::checkObjectLimits(text, limits); !objects) {
      return failed(objects.message());
    }
    qpdf.processMemoryFile(path.c_str(), reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Down the page tree's first branches to its first leaf; a tree deeper
    // than any real one (or a loop) is damage.
    QPDFObjectHandle node = qpdf.getRoot().getKey("/Pages");
    for (int depth = 0; depth < 64 && node.isDictionary(); ++depth) {
      QPDFObjectHandle kids = node.getKey("/Kids");
      if (!kids.isArray()) {
        PdfPageBoxes boxes = readPageBoxes(node);
        QPDFObjectHandle rotate = QPDFPageObjectHelper(node).getAttribute("/Rotate", false);
        if (rotate.isInteger()) {
          boxes.rotate = static_cast<int>(((rotate.getIntValue() % 360) + 360) % 360 / 90 * 90);
        }
        return boxes;
      }
      if (kids.getArrayNItems() < 1) {
        break;
      }
      node = kids.getArrayItem(0);
    }
    return failed("has no page");
  } catch (const QPDFExc& error) {
    if (error.getErrorCode() == qpdf_e_password) {
      return failed(passwordNeeded());
    }
    return failed(std::string("damaged beyond repair (") + error.what() + ")");
  } catch (const std::exception& error) {
    return failed(std::string("damaged beyond repair (") + error.what() + ")");
  }
}

}  // namespace platform
