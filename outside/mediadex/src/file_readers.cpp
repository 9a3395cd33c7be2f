// Readers of the POP, MDX and MDN property lists. Each value is checked
// against the record that will carry it, so a loaded file can always be
// copied into its record without a further check.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "mediadex/files.h"
#include "mediadex/mediadex.h"
#include "platform/core/plist.h"

namespace mediadex {
namespace {

using platform::Dictionary;
using platform::Value;

// The walk over one file: the first fault is kept with the key path that led
// to it, and every later step answers false at once.
class Reader {
 public:
  explicit Reader(std::string_view sourceName) : source_(sourceName) {}

  // The error text doubles as the fault flag. It can't be empty after a fault, because fail() puts
  // ": " after the source name even when that name is empty.
  bool failed() const { return !error_.empty(); }
  // Keeps the first fault only. Callers may go on reading after one, and whatever goes wrong then
  // is dropped. It returns false so that a bool check can end with "return fail(...)". With source
  // "a.mdx", where "PrintArea" and what "missing key MinWidth", the text is "a.mdx: PrintArea:
  // missing key MinWidth".
  bool fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = source_ + ": " + (where.empty() ? "" : where + ": ") + what;
    return false;
  }
  const std::string& error() const { return error_; }

  // A required or optional integer within [min, max]. Property lists may keep
  // a negative number in an unsigned node; its bits are taken as signed.
  std::optional<std::int64_t> integer(const Dictionary& d, const std::string& where,
                                      std::string_view key, std::int64_t min, std::int64_t max,
                                      bool required = true) {
    // An optional key that is absent gives nullopt without a fault, while a bad value gives
    // nullopt with one. A caller reading optional keys must therefore ask failed() before it puts
    // a default in place of nullopt.
    const Value* v = d.find(key);
    if (v == nullptr) {
      if (required) fail(where, "missing key " + std::string(key));
      return std::nullopt;
    }
    return integerValue(*v, where + "." + std::string(key), min, max);
  }

  std::optional<std::int64_t> integerValue(const Value& v, const std::string& where,
                                           std::int64_t min, std::int64_t max) {
    const platform::Integer* i = v.asInteger();
    if (i == nullptr) {
      fail(where, "not an integer");
      return std::nullopt;
    }
    // An unsigned node of 2^63 or more comes out negative here, so a minimum of 0 refuses it along
    // with real negative numbers.
    const std::int64_t n = i->asSigned();
    // Both bounds are inclusive. Callers pass the limits of the type they later cast to, which is
    // what keeps their static_cast from changing the value.
    if (n < min || n > max) {
      fail(where,
           std::to_string(n) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
      return std::nullopt;
    }
    return n;
  }

  // A required or optional ASCII string of at most maxLength bytes.
  std::optional<std::string> text(const Dictionary& d, const std::string& where,
                                  std::string_view key, std::size_t maxLength, bool required = true,
                                  bool asciiOnly = true) {
    // The same rule as for integers: absent and optional is nullopt without a fault. An empty
    // string is accepted here, so callers that need content must test for it themselves.
    const Value* v = d.find(key);
    if (v == nullptr) {
      if (required) fail(where, "missing key " + std::string(key));
      return std::nullopt;
    }
    const std::string* s = v->asString();
    if (s == nullptr) {
      fail(where + "." + std::string(key), "not a string");
      return std::nullopt;
    }
    // The limit counts bytes, not characters, so a name in UTF-8 reaches it with fewer letters
    // than an ASCII one.
    if (s->size() > maxLength) {
      fail(where + "." + std::string(key), "longer than " + std::to_string(maxLength) + " bytes");
      return std::nullopt;
    }
    // A zero byte is refused in either mode, since a C string copied from the text would end
    // there. With asciiOnly off, bytes from 0x80 up and control characters pass.
    for (unsigned char c : *s) {
      if (c == 0 || (asciiOnly && (c >= 0x80 || c < 0x20))) {
        fail(where + "." + std::string(key), "holds a character that is not allowed");
        return std::nullopt;
      }
    }
    return *s;
  }

  // Null means either absent or of the wrong type, and only failed() tells the two apart. The
  // result points into the parsed tree, so the Value that holds it must stay alive while it is
  // used.
  const Dictionary* dictionary(const Dictionary& d, const std::string& where, std::string_view key,
                               bool required) {
    const Value* v = d.find(key);
    if (v == nullptr) {
      if (required) fail(where, "missing key " + std::string(key));
      return nullptr;
    }
    if (!v->isDictionary()) {
      fail(where + "." + std::string(key), "not a dictionary");
      return nullptr;
    }
    return v->asDictionary();
  }

  // Checks the entry count against capacity before any entry is read; exactly capacity entries
  // still fit. Null has the same two meanings as for dictionary().
  const platform::Array* array(const Dictionary& d, const std::string& where, std::string_view key,
                               std::size_t capacity, bool required) {
    const Value* v = d.find(key);
    if (v == nullptr) {
      if (required) fail(where, "missing key " + std::string(key));
      return nullptr;
    }
    const platform::Array* a = v->asArray();
    if (a == nullptr) {
      fail(where + "." + std::string(key), "not an array");
      return nullptr;
    }
    if (a->size() > capacity) {
      fail(where + "." + std::string(key),
           std::to_string(a->size()) + " entries, at most " + std::to_string(capacity) + " fit");
      return nullptr;
    }
    return a;
  }

  // A list of integers of at most capacity entries; absent gives an empty list
  // unless required.
  std::optional<std::vector<std::int32_t>> integers(const Dictionary& d, const std::string& where,
                                                    std::string_view key, std::size_t capacity,
                                                    bool required = false) {
    const platform::Array* a = array(d, where, key, capacity, required);
    if (a == nullptr) {
      // A null array is an empty list only if nothing has failed. An earlier fault also ends up
      // here, which does no harm because the file is refused in that case anyway.
      if (failed()) return std::nullopt;
      return std::vector<std::int32_t>{};
    }
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < a->size(); ++i) {
      // The index goes into the path, so a bad third entry of Resolutions is reported at
      // "...Resolutions[2]". The 32-bit limits make the cast below exact.
      auto n = integerValue((*a)[i], where + "." + std::string(key) + "[" + std::to_string(i) + "]",
                            std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
      if (!n) return std::nullopt;
      out.push_back(static_cast<std::int32_t>(*n));
    }
    return out;
  }

  // {Default, List [integers]}: the default must be in a non-empty list.
  std::optional<Choices> choices(const Dictionary& d, const std::string& where,
                                 std::string_view key, std::size_t capacity) {
    // The dictionary is required, so a missing key is a fault. Callers for which the whole choice
    // is optional test contains() first.
    const Dictionary* c = dictionary(d, where, key, true);
    if (c == nullptr) return std::nullopt;
    const std::string here = where + "." + std::string(key);
    Choices out;
    auto def = integer(*c, here, "Default", std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max());
    auto list = integers(*c, here, "List", capacity, true);
    // Default and List are both read before this test. If both are bad, the message names Default,
    // being the first fault.
    if (!def || !list) return std::nullopt;
    out.defaultValue = static_cast<std::int32_t>(*def);
    out.values = std::move(*list);
    if (!checkDefault(here, out.defaultValue, out.values)) return std::nullopt;
    return out;
  }

  bool checkDefault(const std::string& where, std::int32_t def,
                    const std::vector<std::int32_t>& values) {
    // An empty list accepts any default. Otherwise the default must occur: 1 with {0, 1} passes,
    // while 2 with {0, 1} fails as "default 2 is not in its list".
    if (values.empty()) return true;
    for (std::int32_t v : values)
      if (v == def) return true;
    return fail(where, "default " + std::to_string(def) + " is not in its list");
  }

  // The root dictionary of a file of the given kind and format version 1.
  const Dictionary* root(const Value& v, const char* kind) {
    // Kind is compared before the version is read, so a file of another kind is reported as such
    // and not as a bad version. The result points into v.
    const Dictionary* d = v.asDictionary();
    if (d == nullptr) {
      fail("", "the root is not a dictionary");
      return nullptr;
    }
    auto k = text(*d, "", "Kind", 64);
    if (!k) return nullptr;
    if (*k != kind) {
      fail("", "kind \"" + *k + "\" where \"" + kind + "\" is expected");
      return nullptr;
    }
    // The range 1..1 admits a single version; any other number is reported as outside it.
    auto version = integer(*d, "", "FormatVersion", 1, 1);
    return version ? d : nullptr;
  }

 private:
  std::string source_;
  // Empty until the first fault; written by fail() alone.
  std::string error_;
};

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Reads a level {Default, List [entries]}; each entry is read by readEntry,
// which must set its ID. The default must be one of the entries' IDs.
template <class Entry, class ReadEntry>
std::optional<Level<Entry>> readLevel(Reader& r, const Dictionary& d, const std::string& where,
                                      std::string_view key, std::size_t capacity,
                                      ReadEntry readEntry, bool* present) {
  *present = false;
  // A missing level is allowed and gives nullopt without a fault, and a broken one gives nullopt
  // with a fault. Callers store the result and then ask failed(), since the optional alone can't
  // tell them which it was.
  const Dictionary* level = r.dictionary(d, where, key, false);
  if (level == nullptr) return std::nullopt;
  *present = true;
  const std::string here = where + "." + std::string(key);
  auto def = r.integer(*level, here, "Default", kInt32Min, kInt32Max);
  const platform::Array* list = r.array(*level, here, "List", capacity, true);
  if (!def || list == nullptr) return std::nullopt;
  Level<Entry> out;
  out.defaultValue = static_cast<std::int32_t>(*def);
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = here + ".List[" + std::to_string(i) + "]";
    const Dictionary* entry = (*list)[i].asDictionary();
    if (entry == nullptr) {
      r.fail(at, "not a dictionary");
      return std::nullopt;
    }
    // The entry readers record their own fault before they give nullopt, so nothing needs to be
    // added here. The path in "at" grows with each level, so a fault deep in the tree names every
    // list index above it.
    auto e = readEntry(*entry, at);
    if (!e) return std::nullopt;
    // The default refers to an entry by its ID, so two entries with the same ID would leave it
    // unclear which one is meant. The list is bounded by capacity, which keeps this linear search
    // short.
    for (std::int32_t seen : ids) {
      if (seen == e->id) {
        r.fail(at, "ID " + std::to_string(seen) + " is listed twice");
        return std::nullopt;
      }
    }
    ids.push_back(e->id);
    out.entries.push_back(std::move(*e));
  }
  // Run after the loop because it needs the complete set of IDs. A level whose List is empty
  // passes with any default.
  if (!r.checkDefault(here, out.defaultValue, ids)) return std::nullopt;
  return out;
}

// Reads all fields first and tests once. That works because the Reader holds on to the first
// fault, whichever field caused it.
std::optional<Quality> readQuality(Reader& r, const Dictionary& d, const std::string& where) {
  Quality q;
  auto id = r.integer(d, where, "ID", 0, kInt32Max);
  // -1 is both an accepted value and the one used for a missing key, so the two can't be told
  // apart afterwards.
  auto map = r.integer(d, where, "MapPosition", -1, 2, false);
  // This limit stays four bytes under the size constant, while FilterID stays one byte under its
  // own; the two are not interchangeable.
  auto profile = r.text(d, where, "Profile", kMDXProfileNameSize - 4, false);
  // The 16-bit range keeps the later cast exact: 40000 is refused here, where the cast alone would
  // turn it into -25536.
  auto item = r.integer(d, where, "Item1001", INT16_MIN, INT16_MAX, false);
  auto filter = r.text(d, where, "FilterID", kMDXFilterIDSize - 1, false);
  auto defRes = r.integer(d, where, "DefaultResolution", INT16_MIN, INT16_MAX, false);
  auto res = r.integers(d, where, "Resolutions", kMDXMaxResolutions);
  auto coat = r.integers(d, where, "ClearCoatModes", kMDXMaxSixValues);
  // failed() catches bad optional fields, whose nullopt would otherwise be taken for "absent" and
  // replaced by a default below. The other tests guard the values that are dereferenced without a
  // fallback.
  if (r.failed() || !id || !res || !coat) return std::nullopt;
  q.id = static_cast<std::int32_t>(*id);
  q.mapPosition = static_cast<std::int32_t>(map.value_or(-1));
  q.profile = profile.value_or("");
  q.item1001 = static_cast<std::int16_t>(item.value_or(0));
  q.filterID = filter.value_or("");
  q.resolutions = std::move(*res);
  q.defaultResolution = static_cast<std::int16_t>(defRes.value_or(0));
  q.clearCoatModes = std::move(*coat);
  return q;
}

std::optional<Purpose> readPurpose(Reader& r, const Dictionary& d, const std::string& where) {
  Purpose p;
  auto id = r.integer(d, where, "ID", 0, kInt32Max);
  // The upper limit is that of a signed 64-bit number, so flags with the top bit set are refused.
  auto flags =
      r.integer(d, where, "OperationFlags", 0, std::numeric_limits<std::int64_t>::max(), false);
  if (!id || r.failed()) return std::nullopt;
  p.id = static_cast<std::int32_t>(*id);
  p.operationFlags = static_cast<std::uint64_t>(flags.value_or(0));
  // choices() treats a missing key as a fault, hence the contains() test. An absent Duplex leaves
  // the optional empty, and a malformed one refuses the whole purpose. Cartridges follows the same
  // pattern.
  if (d.contains("Duplex")) {
    p.duplex = r.choices(d, where, "Duplex", kMDXMaxDuplexValues);
    if (!p.duplex) return std::nullopt;
  }
  if (d.contains("Cartridges")) {
    p.cartridges = r.choices(d, where, "Cartridges", kMDXMaxCartridges);
    if (!p.cartridges) return std::nullopt;
  }
  // Either list may be missing and is then empty; nullopt stands for a fault only.
  auto modes = r.integers(d, where, "HagakiModes", kMDXMaxHagakiModes);
  auto autoDuplex = r.integers(d, where, "HagakiAutoDuplex", kMDXMaxHagakiModes);
  if (!modes || !autoDuplex) return std::nullopt;
  p.hagakiModes = std::move(*modes);
  p.hagakiAutoDuplex = std::move(*autoDuplex);
  bool present = false;
  p.qualities = readLevel<Quality>(
      r, d, where, "Qualities", kMDXMaxSixValues,
      [&](const Dictionary& e, const std::string& at) { return readQuality(r, e, at); }, &present);
  // Qualities may be absent, so an empty p.qualities is no error by itself; failed() decides.
  if (r.failed()) return std::nullopt;
  return p;
}

std::optional<Borderless> readBorderless(Reader& r, const Dictionary& d, const std::string& where) {
  Borderless b;
  // With IDs limited to 0 and 1 and duplicates refused by readLevel, a color mode holds at most
  // two of these entries.
  auto id = r.integer(d, where, "ID", 0, 1);
  if (!id) return std::nullopt;
  b.id = static_cast<std::int32_t>(*id);
  bool present = false;
  b.purposes = readLevel<Purpose>(
      r, d, where, "Purposes", kMDXMaxSixValues,
      [&](const Dictionary& e, const std::string& at) { return readPurpose(r, e, at); }, &present);
  if (r.failed()) return std::nullopt;
  return b;
}

std::optional<ColorMode> readColorMode(Reader& r, const Dictionary& d, const std::string& where) {
  ColorMode c;
  auto id = r.integer(d, where, "ID", 0, 1);
  if (!id) return std::nullopt;
  c.id = static_cast<std::int32_t>(*id);
  bool present = false;
  // The levels nest through the lambdas: color mode, borderless, purpose, quality. A fault at the
  // bottom makes each reader above return nullopt in turn, up to readMdx.
  c.borderless = readLevel<Borderless>(
      r, d, where, "Borderless", kMDXMaxTwoValues,
      [&](const Dictionary& e, const std::string& at) { return readBorderless(r, e, at); },
      &present);
  if (r.failed()) return std::nullopt;
  return c;
}

std::optional<Value> parse(Reader& r, std::span<const std::uint8_t> bytes,
                           std::string_view sourceName) {
  // Tested before parsing, so an oversized input costs no parsing work. Exactly kMaxFileBytes is
  // still accepted.
  if (bytes.size() > kMaxFileBytes) {
    r.fail("", "larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return std::nullopt;
  }
  auto v = platform::parsePropertyList(bytes, sourceName);
  if (!v) {
    r.fail("", v.message());
    return std::nullopt;
  }
  return std::move(v).value();
}

// text() lets an empty string through, so it is refused here. The limit of one byte under the size
// leaves room for the terminating zero.
std::optional<std::string> keyword(Reader& r, const Dictionary& d) {
  auto k = r.text(d, "", "TOLMID", kMDXKeywordSize - 1);
  if (k && k->empty()) {
    r.fail("TOLMID", "empty");
    return std::nullopt;
  }
  return k;
}

}  // namespace

platform::Result<Mdx> readMdx(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  Reader r(sourceName);
  auto v = parse(r, bytes, sourceName);
  // d points into v, so v has to live until the last field is read. If parsing failed, root() is
  // not called and r already holds the message.
  const Dictionary* d = v ? r.root(*v, kMdxKind) : nullptr;
  if (d == nullptr) return platform::Result<Mdx>::failure(r.error());
  Mdx m;
  auto k = keyword(r, *d);
  auto flags = r.integer(*d, "", "InfoFlags", 0, std::numeric_limits<std::int64_t>::max(), false);
  // As with MapPosition, -1 is also what a missing Category becomes.
  auto category = r.integer(*d, "", "Category", -1, INT16_MAX, false);
  auto unsupported = r.integers(*d, "", "UnsupportedPaperSizes", kMDXMaxUnsupportedSizes);
  if (r.failed() || !k || !unsupported) return platform::Result<Mdx>::failure(r.error());
  m.tolmID = *k;
  m.infoFlags = static_cast<std::uint64_t>(flags.value_or(0));
  m.category = static_cast<std::int16_t>(category.value_or(-1));
  m.unsupportedPaperSizes = std::move(*unsupported);
  // The area as a whole is optional, but once it is there all four sides are required.
  if (const Dictionary* area = r.dictionary(*d, "", "PrintArea", false)) {
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    auto minW = r.integer(*area, "PrintArea", "MinWidth", 0, big);
    auto maxW = r.integer(*area, "PrintArea", "MaxWidth", 0, big);
    auto minH = r.integer(*area, "PrintArea", "MinHeight", 0, big);
    auto maxH = r.integer(*area, "PrintArea", "MaxHeight", 0, big);
    if (!minW || !maxW || !minH || !maxH) return platform::Result<Mdx>::failure(r.error());
    m.printArea = PrintArea{*minW, *maxW, *minH, *maxH};
  }
  // Needed because a PrintArea of the wrong type also gives null above, and would otherwise pass
  // for an absent one.
  if (r.failed()) return platform::Result<Mdx>::failure(r.error());
  if (d->contains("InputBins")) {
    auto bins = r.choices(*d, "", "InputBins", kMDXMaxInputBins);
    if (!bins) return platform::Result<Mdx>::failure(r.error());
    m.inputBins = std::move(*bins);
  }
  bool present = false;
  m.colorModes = readLevel<ColorMode>(
      r, *d, "", "ColorModes", kMDXMaxTwoValues,
      [&](const Dictionary& e, const std::string& at) { return readColorMode(r, e, at); },
      &present);
  if (r.failed()) return platform::Result<Mdx>::failure(r.error());
  return m;
}

platform::Result<Mdn> readMdn(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  Reader r(sourceName);
  auto v = parse(r, bytes, sourceName);
  const Dictionary* d = v ? r.root(*v, kMdnKind) : nullptr;
  if (d == nullptr) return platform::Result<Mdn>::failure(r.error());
  Mdn m;
  auto k = keyword(r, *d);
  if (!k) return platform::Result<Mdn>::failure(r.error());
  m.tolmID = *k;
  const Dictionary* names = r.dictionary(*d, "", "Names", true);
  if (names == nullptr) return platform::Result<Mdn>::failure(r.error());
  const Dictionary* ascii = r.dictionary(*d, "", "ASCIINames", false);
  // Separates an absent ASCIINames, which is fine, from one that is not a dictionary.
  if (r.failed()) return platform::Result<Mdn>::failure(r.error());
  // Returns false only after a fault has been recorded, so the caller can report r.error()
  // straight away.
  auto readNames = [&](const Dictionary& from, const std::string& where, bool asciiOnly,
                       std::map<std::string, std::string>* into) {
    for (const std::string& code : from.keys()) {
      // Has to come before the code check, which would refuse "Note" for its four letters.
      if (code == "Note") continue;
      if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
          !std::isalpha(static_cast<unsigned char>(code[1])))
        return r.fail(where + "." + code, "not a two-letter locale code");
      // Names may hold bytes from 0x80 up and ASCIINames may not; that is the only difference
      // between the two passes. The key comes from keys(), so it is present.
      auto name = r.text(from, where, code, 1023, true, asciiOnly);
      if (!name) return false;
      std::string upper = code;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Codes are stored in upper case. If a file has both "fr" and "FR", emplace keeps the one
      // that keys() gives first and ignores the other.
      into->emplace(upper, *name);
    }
    return true;
  };
  if (!readNames(*names, "Names", false, &m.names) ||
      (ascii != nullptr && !readNames(*ascii, "ASCIINames", true, &m.asciiNames)))
    return platform::Result<Mdn>::failure(r.error());
  return m;
}

platform::Result<Pop> readPop(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  Reader r(sourceName);
  std::optional<Value> v;
  if (bytes.size() <= kMaxFileBytes) {
    // This first attempt bypasses parse() on purpose: a fault recorded in r would stay there and
    // spoil the second attempt on an answer document. Its message is dropped.
    if (auto plist = platform::parsePropertyList(bytes, sourceName)) v = std::move(plist).value();
  }
  if (!v) {
    // Not a property list: a printer's answer document that carries one.
    auto inner = popFromAnswerDocument(bytes, sourceName);
    // r has no fault at this point, so the message has to come from inner.
    if (!inner) return platform::Result<Pop>::failure(inner.message());
    // Now parse() is used, so the size limit applies to the extracted bytes too and a failure is
    // recorded in r.
    v = parse(r, inner.value(), sourceName);
  }
  const Dictionary* d = v ? r.root(*v, kPopKind) : nullptr;
  if (d == nullptr) return platform::Result<Pop>::failure(r.error());
  Pop p;
  auto model = r.integer(*d, "", "ModelID", INT16_MIN, INT16_MAX, false);
  auto modified = r.text(*d, "", "Modified", 14);
  auto area = r.integer(*d, "", "MediaArea", -1, 3, false);
  const platform::Array* media = r.array(*d, "", "Media", kMDXMaxListedMedia, true);
  if (r.failed() || !modified || media == nullptr) return platform::Result<Pop>::failure(r.error());
  // text() has already refused more than 14 bytes; this refuses fewer, and anything but digits.
  // "20240131120000" passes, "2024-01-31" does not.
  if (modified->size() != 14 || modified->find_first_not_of("0123456789") != std::string::npos) {
    r.fail("Modified", "not 14 digits (YYYYMMDDhhmmss)");
    return platform::Result<Pop>::failure(r.error());
  }
  p.modelID = model.value_or(0);
  p.modified = *modified;
  // Without the key, mediaArea keeps the initial value that Pop gives it; no default is chosen
  // here, unlike for ModelID.
  if (area) p.mediaArea = static_cast<std::int32_t>(*area);
  // One bad entry refuses the whole header, so a loaded Pop never has a partial media list. The
  // entries keep their order in the file, and an empty Media array is accepted.
  for (std::size_t i = 0; i < media->size(); ++i) {
    const std::string at = "Media[" + std::to_string(i) + "]";
    const Dictionary* entry = (*media)[i].asDictionary();
    if (entry == nullptr) {
      r.fail(at, "not a dictionary");
      return platform::Result<Pop>::failure(r.error());
    }
    auto k = r.text(*entry, at, "TOLMID", kMDXKeywordSize - 1);
    auto sum = r.text(*entry, at, "Checksum", kMDXChecksumSize - 1);
    if (!k || !sum) return platform::Result<Pop>::failure(r.error());
    // Only the keyword must have content; an empty Checksum is let through.
    if (k->empty()) {
      r.fail(at + ".TOLMID", "empty");
      return platform::Result<Pop>::failure(r.error());
    }
    p.media.push_back({*k, *sum});
  }
  return p;
}

namespace {
// Keywords are ASCII: folding needs no locale (tolower is a call per byte,
// and a media look-up compares many keywords).
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

// Compares without regard to ASCII case: "Plain" equals "PLAIN". Bytes outside A-Z and a-z must
// match exactly, and different lengths never match.
bool sameKeyword(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The plain comparison comes first so that only differing bytes are folded.
    if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// Gives what follows the first occurrence of the prefix, which may stand anywhere in the keyword;
// text before it is dropped. The search is case-sensitive, unlike sameKeyword().
std::optional<std::string> fileBaseName(std::string_view keyword) {
  const std::size_t at = keyword.find(kKeywordPrefix);
  if (at == std::string_view::npos) return std::nullopt;
  std::string rest(keyword.substr(at + kKeywordPrefix.size()));
  // The result is meant as a single file name: a '/' would make it a path, and "." and ".." name
  // directories. A keyword that ends with the prefix leaves nothing to use as a name.
  if (rest.empty() || rest.find('/') != std::string::npos || rest == "." || rest == "..")
    return std::nullopt;
  return rest;
}

}  // namespace mediadex
