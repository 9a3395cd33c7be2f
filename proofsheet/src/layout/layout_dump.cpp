/*
 * Builds a tree of platform values from a layout model and writes it out as JSON or as indented
 * text. layoutDumpValue is the one step that reads the model; dumpLayout works from the tree it
 * returns, so both forms draw on the same values. The text form finds its entries by key, so a key
 * renamed where the tree is built must be renamed where it is read.
 */
#include "proofsheet/layout/layout_dump.h"

#include <sstream>

#include "platform/ui/dump.h"

namespace proofsheet {

using platform::Dictionary;
using platform::Value;

namespace {

Value numbers(std::initializer_list<double> values) {
  std::vector<Value> list;
  for (double value : values) list.emplace_back(value);
  return Value(std::move(list));
}
// The order is x, y, width, height. Neither output form labels the four numbers, so a reader of
// the dump depends on this order.
Value rectValue(const Rect& r) {
  return numbers({r.origin.x, r.origin.y, r.size.width, r.size.height});
}
Value transformValue(const Transform& t) { return numbers({t.a, t.b, t.c, t.d, t.tx, t.ty}); }
Value sizeValue(const Size& s) { return numbers({s.width, s.height}); }

// The value must hold an array, as it is dereferenced without a test. A space goes in only once
// some text is there, so an empty list gives an empty string.
std::string joined(const Value& list) {
  std::string text;
  for (const auto& item : *list.asArray()) {
    if (!text.empty()) text += ' ';
    text += item.stringValue();
  }
  return text;
}

}  // namespace

Value layoutDumpValue(ZEPPVData& model, std::string_view name) {
  std::vector<Value> papers;
  for (const auto& paper : model.paperObjects()) {
    papers.emplace_back(Dictionary{{"rect", rectValue(paper->paperRect())},
                                   {"transform", transformValue(paper->affineTransform())},
                                   {"drawSize", sizeValue(paper->requestDrawSize())}});
  }
  std::vector<Value> pages;
  for (ZEPPVPageData* record : model.pageObjects()) {
    const ZEPPVImageData* image = record->previewImage();
    // A record may have no preview image. drawPage 0 is shown as source page 1, and a record
    // without an image shows 0.
    pages.emplace_back(Dictionary{
        {"sourcePage", Value(image ? image->drawPage() + 1 : std::int64_t{0})},
        {"angle", Value(record->angle())},
        {"mirror", Value(record->leftRightReversal())},
        {"drawRect", rectValue(record->drawRect())},
        {"transform", transformValue(record->getAffineTransform())},
        {"contentRect", rectValue(record->contentRect())}});
  }
  std::vector<Value> cutLines;
  for (float line : model.cutlinePositions()) cutLines.emplace_back(static_cast<double>(line));
  return Value(Dictionary{{"name", Value(std::string(name))},
                          {"paperType", Value(model.paperType())},
                          {"rollWidth", Value(model.rollPaperSize())},
                          {"baseSize", sizeValue(model.paperSizeInBaseView())},
                          {"cutLines", Value(std::move(cutLines))},
                          {"papers", Value(std::move(papers))},
                          {"pages", Value(std::move(pages))}});
}

std::string dumpLayout(ZEPPVData& model, std::string_view name, bool json) {
  const Value value = layoutDumpValue(model, name);
  // The whole tree goes under a single "layout" key, and the newline ends the output as it does in
  // the text form.
  if (json) return platform::ui::toJSON(Value(Dictionary{{"layout", value}})) + "\n";
  const Dictionary& top = *value.asDictionary();
  std::ostringstream out;
  out << "layout: " << top.get("name").stringValue() << '\n';
  out << "  paperType: " << top.get("paperType").stringValue() << '\n';
  out << "  rollWidth: " << top.get("rollWidth").stringValue() << '\n';
  out << "  baseSize: " << joined(top.get("baseSize")) << '\n';
  out << "  cutLines: " << joined(top.get("cutLines")) << '\n';
  int number = 0;
  for (const auto& paper : *top.get("papers").asArray()) {
    const Dictionary& p = *paper.asDictionary();
    out << "  paper " << ++number << ": rect " << joined(p.get("rect")) << "; transform "
        << joined(p.get("transform")) << "; drawSize " << joined(p.get("drawSize")) << '\n';
  }
  // Pages count from 1 again, in the model's order. This number is independent of the source page:
  // a third record drawing page index 0 prints as "page 3: source 1".
  number = 0;
  for (const auto& page : *top.get("pages").asArray()) {
    const Dictionary& p = *page.asDictionary();
    out << "  page " << ++number << ": source " << p.get("sourcePage").stringValue() << "; angle "
        << p.get("angle").stringValue() << "; mirror " << p.get("mirror").stringValue()
        << "; drawRect " << joined(p.get("drawRect")) << "; transform "
        << joined(p.get("transform")) << "; content " << joined(p.get("contentRect")) << '\n';
  }
  return out.str();
}

}  // namespace proofsheet
