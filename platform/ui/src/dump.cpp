// Dumps of view trees as values, text and JSON.
#include "platform/ui/dump.h"
#include "platform/ui/secure_text_field.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/cursor.h"
#include "platform/ui/image.h"
#include "platform/ui/matrix.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

// Turns views and windows into nested dictionaries and arrays, then writes those as indented text
// or JSON. The text and JSON dumps of a view both start from dumpValue, which calls itself for the
// subviews, so the two forms hold the same facts. The writers find their way by the key names and
// trust the shapes built here: a list under "items" or "menu" must come from itemsValue. Many keys
// are set only when they differ from the usual case, so a missing key carries meaning too.
Value number(double v) {
  const auto whole = static_cast<long long>(v);
  // A value that survives the trip through an integer is written as one: 10.0 becomes 10, while
  // 10.5 comes back as 10 and stays real.
  if (static_cast<double>(whole) == v) return Value(whole);
  return Value(v);
}

Value frameValue(const Rect& r) {
  return Value(Array{number(r.minX()), number(r.minY()), number(r.width()), number(r.height())});
}

// Calls itself for submenus, so the nesting of the value follows that of the menu. Title and
// enabled are set for each item; a tag or state of 0, an empty action and a missing image leave no
// key. writeItems depends on this layout.
Value itemsValue(const Menu& menu) {
  Array items;
  for (const auto& item : menu.items()) {
    Dictionary d;
    d.set("title", Value(item->title()));
    if (item->tag() != 0) d.set("tag", Value(item->tag()));
    if (item->isSeparatorItem()) d.set("separator", Value(true));
    // With an attributed title the key is there even when it is false, which tells such an item
    // from one with a plain title.
    if (!item->attributedTitle().text.empty())
      d.set("bold", Value(item->attributedTitle().bold));
    if (item->image() != nullptr) d.set("image", Value(item->image()->name()));
    if (!item->representedObject().isNull()) d.set("representedObject", item->representedObject());
    d.set("enabled", Value(item->isEnabled()));
    if (item->isHidden()) d.set("hidden", Value(true));
    if (item->state() != 0) d.set("state", Value(item->state()));
    if (!item->action().empty()) d.set("action", Value(item->action()));
    if (item->submenu() != nullptr) {
      // This setting belongs to the submenu but is put on the item that opens it, since the
      // submenu's own value is a bare array with no room for it.
      d.set("autoenablesItems", Value(item->submenu()->autoenablesItems()));
      d.set("submenu", itemsValue(*item->submenu()));
    }
    items.push_back(Value(std::move(d)));
  }
  return Value(std::move(items));
}

const char* alignmentName(TextAlignment a) {
  switch (a) {
    case TextAlignment::Left: return "left";
    case TextAlignment::Right: return "right";
    case TextAlignment::Center: return "center";
    case TextAlignment::Justified: return "justified";
    case TextAlignment::Natural: return "natural";
  }
  // Reached only by a value that matches no enumerator; the switch has no default, so compilers
  // can warn when a new one is not handled.
  return "natural";
}

const char* directionName(LayoutDirection d) {
  return d == LayoutDirection::RightToLeft ? "rightToLeft" : "leftToRight";
}

void escape(std::ostream& out, const std::string& text) {
  out << '"';
  for (const char ch : text) {
    // Where char is signed, the UTF-8 byte 0xC3 would be -61, fall under the 0x20 test below and
    // be written as a control character. As unsigned it is 195 and passes through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out << "\\\""; break;
      case '\\': out << "\\\\"; break;
      case '\n': out << "\\n"; break;
      case '\r': out << "\\r"; break;
      case '\t': out << "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out << buffer;
        } else {
          out << ch;
        }
    }
  }
  out << '"';
}

// Writes compact JSON, calling itself for array elements and dictionary values. Commas go before
// each element but the first, so an empty container comes out as [] or {}.
void writeJSON(std::ostream& out, const Value& v) {
  switch (v.type()) {
    case Value::Type::Null: out << "null"; break;
    case Value::Type::Bool: out << (*v.asBool() ? "true" : "false"); break;
    case Value::Type::Integer:
      // The two readings are kept apart because an unsigned value above the signed range would
      // print as negative through asSigned.
      if (v.asInteger()->isSigned) out << v.asInteger()->asSigned();
      else out << v.asInteger()->asUnsigned();
      break;
    case Value::Type::Real: {
      char buffer[32];
      // to_chars gives the shortest digits that read back as the same double, whatever the locale:
      // 0.1 stays 0.1. It writes no ending null, so the string is built from the range up to end.
      auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v.asReal()->value);
      out << (error == std::errc() ? std::string(buffer, end) : std::string("0"));
      break;
    }
    case Value::Type::Array: {
      out << '[';
      bool first = true;
      for (const auto& e : *v.asArray()) {
        if (!first) out << ',';
        first = false;
        writeJSON(out, e);
      }
      out << ']';
      break;
    }
    case Value::Type::Dictionary: {
      out << '{';
      bool first = true;
      for (const auto& e : *v.asDictionary()) {
        if (!first) out << ',';
        first = false;
        escape(out, e.key);
        out << ':';
        writeJSON(out, e.value);
      }
      out << '}';
      break;
    }
    // Strings land here, as does any type without a case above; both are written as quoted text.
    default: escape(out, v.stringValue()); break;
  }
}

// One line of the text dump for a value (arrays and dictionaries inline).
std::string inlineText(const Value& v) {
  // A string on its own keeps its characters as they are between the quotes. Inside an array or
  // dictionary it goes through writeJSON and is escaped.
  if (v.isString()) return "\"" + *v.asString() + "\"";
  std::ostringstream out;
  writeJSON(out, v);
  return out.str();
}

// A menu's items, one line each, submenus indented below their item.
void writeItems(std::ostream& out, const Value& list, int level) {
  // The list must have the shape itemsValue gives it, as neither the array nor the dictionaries
  // are checked. At level 1 an enabled item called Open gives two spaces, then - "Open"
  // enabled=true.
  for (const auto& item : *list.asArray()) {
    const Dictionary& i = *item.asDictionary();
    out << std::string(static_cast<std::size_t>(level) * 2, ' ') << "- "
        << inlineText(i.get("title"));
    // The title already opens the line, and the submenu follows on lines of its own below.
    for (const auto& e : i)
      if (e.key != "title" && e.key != "submenu") out << ' ' << e.key << '=' << inlineText(e.value);
    out << '\n';
    if (const Value* sub = i.find("submenu")) writeItems(out, *sub, level + 1);
  }
}

// Writes one line for the view, then its items, menu, constraints and subviews, indented two
// spaces per level. A view of class Box with identifier main starts as Box #main
// frame=[0,0,10,10]. The value must be a dictionary made by dumpValue.
void writeText(std::ostream& out, const Value& view, int depth) {
  const Dictionary& d = *view.asDictionary();
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out << indent << d.get("class").stringValue();
  if (const Value* id = d.find("identifier")) out << " #" << id->stringValue();
  for (const auto& e : d) {
    // Class and identifier are already on the line, and the others get lines of their own below.
    // Any key not named here is printed inline, so a new key shows up without a change, but a long
    // list under one is better given its own lines.
    if (e.key == "class" || e.key == "identifier" || e.key == "subviews" || e.key == "items" ||
        e.key == "menu" || e.key == "constraints" || e.key == "unsatisfiable")
      continue;
    out << ' ' << e.key << '=' << inlineText(e.value);
  }
  out << '\n';
  if (const Value* list = d.find("items")) writeItems(out, *list, depth + 1);
  if (const Value* list = d.find("menu")) {
    out << indent << "  menu:\n";
    writeItems(out, *list, depth + 2);
  }
  // The two keys share one layout, a line for each entry with the key repeated, so a single broken
  // constraint can be found by searching the text.
  for (const char* key : {"constraints", "unsatisfiable"})
    if (const Value* list = d.find(key))
      for (const auto& c : *list->asArray())
        out << indent << "  " << key << ": " << c.stringValue() << '\n';
  if (const Value* subviews = d.find("subviews"))
    for (const auto& sub : *subviews->asArray()) writeText(out, sub, depth + 1);
}

}  // namespace

// Adds the view's own extras to the dictionary that dumpValue is building. It runs after the keys
// chosen by class, so a key set here under the same name would replace or repeat one of those.
void View::describeInto(Dictionary& out) const {
  if (!toolTip_.empty()) out.set("toolTip", Value(toolTip_));
  if (tag_ != 0) out.set("tag", Value(tag_));
}

Value dumpValue(const View& view) {
  Dictionary d;
  d.set("class", Value(view.className()));
  if (!view.identifier().empty()) d.set("identifier", Value(view.identifier()));
  d.set("frame", frameValue(view.frame()));
  if (view.isHidden()) d.set("hidden", Value(true));
  if (const auto* control = dynamic_cast<const Control*>(&view)) {
    d.set("enabled", Value(control->isEnabled()));
    // The first matching class decides which keys are set. PopUpButton is asked before Button so
    // that a popup which is also a button still reports its selection and items.
    if (const auto* popup = dynamic_cast<const PopUpButton*>(control)) {
      d.set("title", Value(popup->title()));
      d.set("selectedIndex", Value(popup->indexOfSelectedItem()));
      d.set("autoenablesItems", Value(popup->autoenablesItems()));
      d.set("layoutDirection", Value(directionName(popup->cell().userInterfaceLayoutDirection())));
      d.set("items", itemsValue(*popup->menu()));
    } else if (const auto* button = dynamic_cast<const Button*>(control)) {
      d.set("title", Value(button->title()));
      d.set("state", Value(button->state()));
      // Only switches and radio buttons report where their image sits; any position other than
      // ImageRight counts as left.
      if (button->buttonType() == ButtonType::Switch || button->buttonType() == ButtonType::Radio)
        d.set("imagePosition", Value(button->imagePosition() == CellImagePosition::ImageRight
                                         ? "right"
                                         : "left"));
      if (button->image() != nullptr) d.set("image", Value(button->image()->name()));
    } else if (const auto* field = dynamic_cast<const TextField*>(control)) {
      // A secret never leaves the model in a dump.
      const auto* secure = dynamic_cast<const SecureTextField*>(field);
      d.set("text", Value(secure != nullptr ? secure->maskedText() : field->stringValue()));
      d.set("alignment", Value(alignmentName(field->alignment())));
      // The standard colour is left out, so a textColor key means that the field was given another
      // one.
      if (field->textColor() != Color::controlTextColor())
        d.set("textColor", Value(field->textColor().name));
      if (field->allowedInputSources() == InputSources::RomanOnly)
        d.set("inputSources", Value("roman"));
    } else if (const auto* matrix = dynamic_cast<const Matrix*>(control)) {
      Array cells;
      for (const auto& cell : matrix->cells()) {
        Dictionary c;
        c.set("title", Value(cell->title()));
        if (!cell->representedObject().isNull()) c.set("representedObject", cell->representedObject());
        c.set("enabled", Value(cell->isEnabled()));
        c.set("state", Value(cell->state()));
        c.set("imagePosition",
              Value(cell->imagePosition() == CellImagePosition::ImageRight ? "right" : "left"));
        cells.push_back(Value(std::move(c)));
      }
      d.set("cells", Value(std::move(cells)));
    } else if (const auto* slider = dynamic_cast<const Slider*>(control)) {
      d.set("value", number(slider->value()));
      d.set("tickMarks", Value(slider->numberOfTickMarks()));
      d.set("layoutDirection", Value(directionName(slider->cell().userInterfaceLayoutDirection())));
    } else if (const auto* image = dynamic_cast<const ImageView*>(control)) {
      if (image->image() != nullptr) d.set("image", Value(image->image()->name()));
    }
  } else if (const auto* text = dynamic_cast<const TextView*>(&view)) {
    d.set("text", Value(text->string()));
    d.set("alignment", Value(alignmentName(text->alignment())));
  } else if (const auto* progress = dynamic_cast<const ProgressIndicator*>(&view)) {
    d.set("animating", Value(progress->isAnimating()));
    d.set("displayedWhenStopped", Value(progress->isDisplayedWhenStopped()));
  }
  // Bounds apart from the frame: a scrolled or zoomed view.
  if (const Rect bounds = view.bounds(); bounds != Rect{Point{}, view.frame().size})
    d.set("bounds", frameValue(bounds));
  view.describeInto(d);
  if (view.menu() != nullptr) d.set("menu", itemsValue(*view.menu()));
  if (!view.toolTipRects().empty()) {
    Array rects;
    for (const auto& tip : view.toolTipRects()) {
      Dictionary t;
      t.set("rect", frameValue(tip.rect));
      t.set("tag", Value(tip.tag));
      if (!tip.userData.isNull()) t.set("userData", tip.userData);
      rects.push_back(Value(std::move(t)));
    }
    d.set("toolTipRects", Value(std::move(rects)));
  }
  // The cursor rectangles as the window would ask for them: made first
  // when they were invalidated (View::resetCursorRects).
  if (const auto& cursors = const_cast<View&>(view).cursorRects(); !cursors.empty()) {
    Array rects;
    for (const auto& cursor : cursors) {
      Dictionary c;
      c.set("rect", frameValue(cursor.rect));
      // A cursor without a system name is reported as "image"; a rectangle without a cursor keeps
      // its place in the list but has no cursor key.
      if (cursor.cursor != nullptr)
        c.set("cursor", Value(cursor.cursor->systemName().empty() ? std::string("image")
                                                                  : cursor.cursor->systemName()));
      rects.push_back(Value(std::move(c)));
    }
    d.set("cursorRects", Value(std::move(rects)));
  }
  if (!view.constraints().empty()) {
    Array sources;
    for (const auto& c : view.constraints()) {
      const Value source(c.source);
      // Several constraints can come from one source text, which is listed once, where it first
      // appears: A, A, B gives A, B. The search is linear, which suits the short lists of a single
      // view.
      if (std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
    }
    d.set("constraints", Value(std::move(sources)));
  }
  if (!view.lastLayoutReport().unsatisfiable.empty()) {
    Array broken;
    // These texts come from the last layout report, so they describe the view as it was at that
    // layout, and repeats are kept.
    for (const auto& text : view.lastLayoutReport().unsatisfiable) broken.push_back(Value(text));
    d.set("unsatisfiable", Value(std::move(broken)));
  }
  if (!view.subviews().empty()) {
    Array subviews;
    for (const auto& sub : view.subviews()) subviews.push_back(dumpValue(*sub));
    d.set("subviews", Value(std::move(subviews)));
  }
  return Value(std::move(d));
}

// Builds the window's own facts, its toolbar, the main menu and the tree under the content view.
// The visible key appears only for a hidden window.
Value dumpWindowValue(const Window& window) {
  Dictionary d;
  d.set("title", Value(window.title()));
  d.set("windowNumber", Value(window.windowNumber()));
  d.set("frame", frameValue(window.frame()));
  if (!window.isVisible()) d.set("visible", Value(false));
  // The first responder by its identifier, else its class ("Window" when
  // the window itself has the focus).
  Responder* first = window.firstResponder();
  // The cast gives null when the responder is not a view, as with the window itself; then, as for
  // a view without an identifier, the class name is used.
  const auto* firstView = dynamic_cast<const View*>(first);
  d.set("firstResponder", Value(firstView != nullptr && !firstView->identifier().empty()
                                    ? firstView->identifier()
                                    : first->className()));
  if (const auto& toolbar = window.toolbar()) {
    Dictionary t;
    t.set("identifier", Value(toolbar->toolbarIdentifier()));
    t.set("shown", Value(toolbar->isVisible()));
    Array items;
    for (const auto& item : toolbar->items()) {
      Dictionary i;
      i.set("identifier", Value(item->itemIdentifier()));
      if (!item->label().empty()) i.set("label", Value(item->label()));
      if (!item->toolTip().empty()) i.set("toolTip", Value(item->toolTip()));
      if (!item->action().empty()) i.set("action", Value(item->action()));
      i.set("enabled", Value(item->isEnabled()));
      items.push_back(Value(std::move(i)));
    }
    t.set("items", Value(std::move(items)));
    d.set("toolbar", Value(std::move(t)));
  }
  // The menu belongs to the application, not to this window, so dumps of two windows both contain
  // it.
  if (const auto& menu = Application::shared().mainMenu()) d.set("mainMenu", itemsValue(*menu));
  d.set("contentView", dumpValue(*window.contentView()));
  return Value(std::move(d));
}

std::string dumpWindowText(const Window& window) {
  // The value must stay alive to the end of the function, because d and the pointers found below
  // refer into it.
  const Value value = dumpWindowValue(window);
  const Dictionary& d = *value.asDictionary();
  std::ostringstream out;
  out << "Window " << inlineText(d.get("title"));
  // The fixed list sets the order on the line, and find passes over visible when the window is
  // shown and has no such key.
  for (const char* key : {"windowNumber", "frame", "visible", "firstResponder"})
    if (const Value* v = d.find(key)) out << ' ' << key << '=' << inlineText(*v);
  out << '\n';
  if (const Value* toolbar = d.find("toolbar")) {
    const Dictionary& t = *toolbar->asDictionary();
    out << "toolbar #" << t.get("identifier").stringValue() << " shown=" << inlineText(t.get("shown"))
        << '\n';
    for (const auto& item : *t.get("items").asArray()) {
      out << "  -";
      // Toolbar items have no special keys, so each entry is printed, the identifier included.
      for (const auto& e : *item.asDictionary()) out << ' ' << e.key << '=' << inlineText(e.value);
      out << '\n';
    }
  }
  if (const Value* menu = d.find("mainMenu")) {
    out << "mainMenu\n";
    writeItems(out, *menu, 1);
  }
  writeText(out, d.get("contentView"), 0);
  return out.str();
}

std::string dumpText(const View& root) {
  std::ostringstream out;
  writeText(out, dumpValue(root), 0);
  return out.str();
}

std::string toJSON(const Value& value) {
  std::ostringstream out;
  writeJSON(out, value);
  return out.str();
}

// toJSON adds no line end, so it is added here to make the dump a complete line.
std::string dumpJSON(const View& root) { return toJSON(dumpValue(root)) + "\n"; }

}  // namespace platform::ui
