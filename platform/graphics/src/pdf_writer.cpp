#include "platform/graphics/pdf_writer.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <utility>

#include "library_messages.h"
#include "pdf_document_impl.h"
#include "platform/core/file_io.h"

namespace platform {

namespace {

// A number as PDF writes it: no exponent, at most six decimals.
std::string pdfNumber(double value) {
  if (!std::isfinite(value)) {
    value = 0;
  }
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::fixed, 6);
  if (error != std::errc()) {
    return "0";
  }
  std::string text(buffer, end);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') {
    text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

QPDFObjectHandle boxArray(const PdfRect& box) {
  // The numbers as the content streams write them: qpdf's own formatting
  // of a double costs more than the rest of placing a page.
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  for (double value : {box.minX(), box.minY(), box.maxX(), box.maxY()}) {
    array.appendItem(QPDFObjectHandle::newReal(pdfNumber(value)));
  }
  return array;
}

// The object of another document as an object of `to`: indirect objects
// are copied by qpdf (with all they refer to, once per document), direct
// containers are rebuilt around the copies.
QPDFObjectHandle copiedInto(QPDF& to, QPDFObjectHandle object) {
  if (object.isIndirect()) {
    return to.copyForeignObject(object);
  }
  if (object.isDictionary()) {
    QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
    for (const auto& key : object.getKeys()) {
      copy.replaceKey(key, copiedInto(to, object.getKey(key)));
    }
    return copy;
  }
  if (object.isArray()) {
    QPDFObjectHandle copy = QPDFObjectHandle::newArray();
    for (auto& item : object.getArrayAsVector()) {
      copy.appendItem(copiedInto(to, item));
    }
    return copy;
  }
  return object.shallowCopy();
}

// A page of one content stream as a form XObject made in `to`: the page's
// own coordinates (no /Rotate matrix), its media box as the bounding box,
// its resources and transparency group, and its content's bytes as they
// are stored (compressed). Made here rather than in the page's document:
// a new object there makes qpdf resolve every object of that document.
QPDFObjectHandle formOfPage(QPDF& to, QPDFObjectHandle page, QPDFObjectHandle contents,
                            const PdfRect& mediaBox) {
  QPDFPageObjectHelper helper(page);
  QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
  dict.replaceKey("/BBox", boxArray(mediaBox));
  for (const char* key : {"/Resources", "/Group"}) {
    QPDFObjectHandle value = helper.getAttribute(key, false);
    if (!value.isNull()) {
      dict.replaceKey(key, copiedInto(to, value));
    }
  }
  QPDFObjectHandle form = to.newStream();
  form.replaceDict(dict);
  QPDFObjectHandle contentDict = contents.getDict();
  form.replaceStreamData(contents.getRawStreamData(),
                         copiedInto(to, contentDict.getKey("/Filter")),
                         copiedInto(to, contentDict.getKey("/DecodeParms")));
  return form;
}

// The writer's settings for every output.
void setUpWriter(QPDFWriter& writer) {
  // Streams that are already compressed (the placed pages' images and
  // fonts) are copied as they are, not inflated and deflated again; the
  // writer's own page streams are a few dozen bytes each, which deflate
  // would not shrink but whose compressor set-up per stream cost most of
  // the writing time.
  writer.setDecodeLevel(qpdf_dl_none);
  writer.setCompressStreams(false);
}

// The whole PDF in qpdf's buffer.
std::unique_ptr<Buffer> writtenPdf(QPDF& qpdf) {
  QPDFWriter writer(qpdf);
  writer.setOutputMemory();
  setUpWriter(writer);
  writer.write();
  return std::unique_ptr<Buffer>(writer.getBuffer());
}

}  // namespace

struct PdfWriter::Impl {
  QPDF qpdf;
  // The documents whose pages were placed, with the bytes qpdf reads them
  // from: their form XObjects read their content from them when the output
  // is written.
  struct Source {
    std::shared_ptr<QPDF> qpdf;
    PdfDocument::Bytes bytes;
  };
  std::vector<Source> sources;
  // The forms made here, by document and page: a page placed again shares
  // its form. (The documents are kept in sources, so no key is reused.)
  std::map<std::pair<const QPDF*, int>, QPDFObjectHandle> forms;
  bool pageOpen = false;
  PdfRect mediaBox;
  std::string content;
  QPDFObjectHandle xobjects;
  int formCount = 0;
  int pages = 0;

  void append(std::initializer_list<double> numbers, const char* op) {
    for (double number : numbers) {
      content += pdfNumber(number);
      content += ' ';
    }
    content += op;
    content += '\n';
  }
};

PdfWriter::PdfWriter() : impl_(std::make_unique<Impl>()) {
  graphics_detail::silenceLibraryMessages();
  impl_->qpdf.emptyPDF();
}
PdfWriter::PdfWriter(PdfWriter&&) noexcept = default;
PdfWriter& PdfWriter::operator=(PdfWriter&&) noexcept = default;
PdfWriter::~PdfWriter() = default;

void PdfWriter::beginPage(const PdfRect& mediaBox) {
  endPage();
  impl_->pageOpen = true;
  impl_->mediaBox = mediaBox;
  impl_->content.clear();
  impl_->xobjects = QPDFObjectHandle::newDictionary();
}

void PdfWriter::endPage() {
  if (!impl_->pageOpen) {
    return;
  }
  impl_->pageOpen = false;
  QPDF& qpdf = impl_->qpdf;
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  if (!impl_->xobjects.getKeys().empty()) {
    resources.replaceKey("/XObject", impl_->xobjects);
  }
  QPDFObjectHandle page = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
  page.replaceKey("/MediaBox", boxArray(impl_->mediaBox));
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", qpdf.newStream(impl_->content));
  QPDFPageDocumentHelper(qpdf).addPage(QPDFPageObjectHelper(page), false);
  ++impl_->pages;
}

int PdfWriter::pageCount() const { return impl_->pages + (impl_->pageOpen ? 1 : 0); }

void PdfWriter::saveState() {
  if (impl_->pageOpen) impl_->content += "q\n";
}

void PdfWriter::restoreState() {
  if (impl_->pageOpen) impl_->content += "Q\n";
}

void PdfWriter::concat(const AffineTransform& m) {
  if (impl_->pageOpen) impl_->append({m.a, m.b, m.c, m.d, m.tx, m.ty}, "cm");
}

void PdfWriter::clipRect(const PdfRect& rect) {
  if (impl_->pageOpen)
    impl_->append({rect.minX(), rect.minY(), rect.width(), rect.height()}, "re W n");
}

void PdfWriter::fillRect(const PdfRect& rect, const PdfColour& colour) {
  if (!impl_->pageOpen) return;
  if (colour.isGrey) {
    impl_->append({colour.red}, "g");
  } else {
    impl_->append({colour.red, colour.green, colour.blue}, "rg");
  }
  impl_->append({rect.minX(), rect.minY(), rect.width(), rect.height()}, "re f");
}

void PdfWriter::strokePath(const std::vector<PdfPoint>& points, bool closed,
                           const StrokeStyle& style) {
  if (!impl_->pageOpen || points.empty()) return;
  std::string& content = impl_->content;
  content += "q\n";
  if (style.colour.isGrey) {
    impl_->append({style.colour.red}, "G");
  } else {
    impl_->append({style.colour.red, style.colour.green, style.colour.blue}, "RG");
  }
  impl_->append({style.width}, "w");
  content += '[';
  for (double length : style.dash) {
    content += pdfNumber(length) + ' ';
  }
  content += "] ";
  impl_->append({style.dashPhase}, "d");
  impl_->append({points.front().x, points.front().y}, "m");
  for (std::size_t i = 1; i < points.size(); ++i) {
    impl_->append({points[i].x, points[i].y}, "l");
  }
  content += closed ? "s\nQ\n" : "S\nQ\n";
}

Status PdfWriter::drawPage(const PdfDocument& source, int pageIndex) {
  if (!impl_->pageOpen) {
    return Status::failure("no page is open");
  }
  if (pageIndex < 0 || pageIndex >= source.pageCount()) {
    return Status::failure("no page " + std::to_string(pageIndex + 1));
  }
  const PdfPageBoxes& boxes = source.page(pageIndex);
  if (!boxes.hasBox()) {
    return Status::failure("page " + std::to_string(pageIndex + 1) + " has no usable media box");
  }
  PdfDocument::Impl& document = source.impl();
  const auto index = static_cast<std::size_t>(pageIndex);
  try {
    QPDFObjectHandle copied;
    const std::pair<const QPDF*, int> key{document.qpdf.get(), pageIndex};
    QPDFObjectHandle contents = document.qpdfPages[index].getKey("/Contents");
    if (const auto made = impl_->forms.find(key); made != impl_->forms.end()) {
      copied = made->second;
    } else if (contents.isStream()) {
      copied = formOfPage(impl_->qpdf, document.qpdfPages[index], contents, *boxes.mediaBox);
      impl_->forms.emplace(key, copied);
    } else {
      // Several content streams (or none): qpdf joins them into the form.
      if (!document.forms[index]) {
        // The page as a form: no /Rotate matrix (the page's own
        // coordinates), its media box as the bounding box instead of the
        // trim box.
        QPDFObjectHandle form =
            QPDFPageObjectHelper(document.qpdfPages[index]).getFormXObjectForPage(false);
        form.getDict().replaceKey("/BBox", boxArray(*boxes.mediaBox));
        document.forms[index] = form;
      }
      copied = impl_->qpdf.copyForeignObject(*document.forms[index]);
    }
    auto& sources = impl_->sources;
    if (std::none_of(sources.begin(), sources.end(),
                     [&](const Impl::Source& kept) { return kept.qpdf == document.qpdf; })) {
      sources.push_back({document.qpdf, document.bytes});
    }
    const std::string name = "/Fm" + std::to_string(impl_->formCount++);
    impl_->xobjects.replaceKey(name, copied);
    impl_->content += name + " Do\n";
  } catch (const std::exception& error) {
    return Status::failure(std::string("the page cannot be placed: ") + error.what());
  }
  return Status::success();
}

Result<std::vector<std::uint8_t>> PdfWriter::finish() {
  endPage();
  try {
    const std::unique_ptr<Buffer> buffer = writtenPdf(impl_->qpdf);
    const unsigned char* begin = buffer->getBuffer();
    return std::vector<std::uint8_t>(begin, begin + buffer->getSize());
  } catch (const std::exception& error) {
    return Status::failure(std::string("the PDF cannot be written: ") + error.what());
  }
}

Status PdfWriter::finish(const std::filesystem::path& path) {
  // qpdf's own buffer goes to the file: a PDF of many pages is not copied
  // once more in memory.
  endPage();
  std::unique_ptr<Buffer> buffer;
  try {
    buffer = writtenPdf(impl_->qpdf);
  } catch (const std::exception& error) {
    return Status::failure(std::string("the PDF cannot be written: ") + error.what());
  }
  return writeFileAtomically(
      path, std::span<const std::uint8_t>(buffer->getBuffer(), buffer->getSize()), 0644);
}

Status PdfWriter::finishIntoScratchFile(const std::filesystem::path& path) {
  endPage();
  try {
    QPDFWriter writer(impl_->qpdf, path.c_str());
    setUpWriter(writer);
    writer.write();
  } catch (const std::exception& error) {
    return Status::failure(std::string("the PDF cannot be written: ") + error.what());
  }
  return Status::success();
}

}  // namespace platform
