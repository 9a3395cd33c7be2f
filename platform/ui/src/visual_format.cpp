// The visual format language parser.
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/ui/view.h"
#include "platform/ui/visual_format.h"

namespace platform::ui {

namespace {

// Turns a one-line description of a row or column of views, such as "H:|-[a(>=50)]-10-[b]|", into
// layout constraints. Parser keeps the position in the text and the first error, and reads the
// small pieces: names, numbers and predicates. constraintsWithVisualFormat walks the chain from
// left to right, remembering the element before and the connection read after it, and makes the
// constraints of that connection once the next element is known. A predicate's defaults (equal,
// zero, required) stand for whatever the text leaves out. The result is either the whole list or
// an error message, never part of a list.
struct Predicate {
  LayoutRelation relation = LayoutRelation::Equal;
  double constant = 0;
  View* view = nullptr;  // a size equal to another view's
  float priority = kLayoutPriorityRequired;
};

// A recursive descent reader over text it doesn't own: the format and both dictionaries must
// outlive it. The methods move pos_ past what they accept.
class Parser {
 public:
  Parser(std::string_view format, const MetricsDictionary& metrics, const ViewsDictionary& views)
      : text_(format), metrics_(metrics), views_(views) {}

  std::string_view text_;
  std::size_t pos_ = 0;
  const MetricsDictionary& metrics_;
  const ViewsDictionary& views_;
  std::string error_;

  bool fail(const std::string& why) {
    // The first error wins. In "-foo-" with no metric foo, constant() records the unknown metric,
    // and the caller's later "expected a gap" doesn't replace it. Returning false lets callers
    // write "return fail(...)".
    if (error_.empty())
      error_ = why + " at position " + std::to_string(pos_) + " of \"" + std::string(text_) + "\"";
    return false;
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  // The zero character stands for the end of the text, so callers can test the next character
  // without a bounds check.
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  bool accept(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }

  std::string identifier() {
    // An empty result means no name starts here, and pos_ has not moved. A name may begin with a
    // digit, but where a number is also allowed the number is tried first.
    const std::size_t start = pos_;
    while (!atEnd() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  std::optional<double> number() {
    const std::size_t start = pos_;
    if (peek() == '-' || peek() == '+') ++pos_;
    while (!atEnd() && (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '.')) ++pos_;
    if (pos_ == start) return std::nullopt;
    double value = 0;
    // std::from_chars takes a leading minus but not a plus, so a plus is stepped over.
    const char* begin = text_.data() + start + (text_[start] == '+' ? 1 : 0);
    auto [end, error] = std::from_chars(begin, text_.data() + pos_, value);
    // The conversion must use up all the characters gathered: "1.2.3" stops after 1.2 and is
    // refused, as is a lone sign. pos_ then goes back, so that the caller can try something else
    // from the same place.
    if (error != std::errc() || end != text_.data() + pos_) {
      pos_ = start;
      return std::nullopt;
    }
    return value;
  }

  // A number or a metric name.
  std::optional<double> constant() {
    if (auto value = number()) return value;
    const std::string name = identifier();
    // No error is recorded here, which leaves the wording to the caller; an unknown metric below
    // records its own.
    if (name.empty()) return std::nullopt;
    if (auto found = metrics_.find(name); found != metrics_.end()) return found->second;
    fail("unknown metric \"" + name + "\"");
    return std::nullopt;
  }

  // One predicate: [relation] (constant | view) [@priority].
  bool predicate(Predicate& out, bool allowView) {
    // The relation is optional: "(50)" leaves the default and means the same as "(==50)".
    if (accept('=')) {
      if (!accept('=')) return fail("expected \"==\"");
      out.relation = LayoutRelation::Equal;
    } else if (accept('<')) {
      if (!accept('=')) return fail("expected \"<=\"");
      out.relation = LayoutRelation::LessThanOrEqual;
    } else if (accept('>')) {
      if (!accept('=')) return fail("expected \">=\"");
      out.relation = LayoutRelation::GreaterThanOrEqual;
    }
    const std::size_t start = pos_;
    if (auto value = number()) {
      out.constant = *value;
    } else {
      const std::string name = identifier();
      if (name.empty()) return fail("expected a number, metric or view");
      // Metrics are looked up before views, so a name found in both means the metric. Within a gap
      // allowView is false and a view's name is reported as unknown.
      if (auto metric = metrics_.find(name); metric != metrics_.end()) {
        out.constant = metric->second;
      } else if (auto view = views_.find(name); allowView && view != views_.end()) {
        out.view = view->second;
      } else {
        // Back to the start of the name, so that the position in the message points at it and not
        // past it.
        pos_ = start;
        return fail("unknown metric or view \"" + name + "\"");
      }
    }
    // "200@750" gives constant 200 and priority 750; the priority may also be a metric name.
    if (accept('@')) {
      auto priority = constant();
      if (!priority) return fail("expected a priority");
      out.priority = static_cast<float>(*priority);
    }
    return true;
  }

  // "(p, p, ...)".
  bool predicateList(std::vector<Predicate>& out, bool allowView) {
    if (!accept('(')) return fail("expected \"(\"");
    // At least one predicate is read, so "()" is an error.
    do {
      Predicate p;
      if (!predicate(p, allowView)) return false;
      out.push_back(p);
    } while (accept(','));
    if (!accept(')')) return fail("expected \")\"");
    return true;
  }
};

}  // namespace

Result<std::vector<LayoutConstraint>> constraintsWithVisualFormat(
    std::string_view format, unsigned long options, const MetricsDictionary& metrics,
    const ViewsDictionary& views, View* container) {
  using R = Result<std::vector<LayoutConstraint>>;
  Parser parser(format, metrics, views);
  auto failed = [&parser](const std::string& why) {
    parser.fail(why);
    return R::failure(parser.error_);
  };
  bool vertical = false;
  // Without a prefix the format is horizontal; "H:" only says so explicitly.
  if (format.substr(0, 2) == "V:") {
    vertical = true;
    parser.pos_ = 2;
  } else if (format.substr(0, 2) == "H:") {
    parser.pos_ = 2;
  }
  const LayoutAttribute leadingEdge = vertical ? LayoutAttribute::Top : LayoutAttribute::Leading;
  const LayoutAttribute trailingEdge =
      vertical ? LayoutAttribute::Bottom : LayoutAttribute::Trailing;
  const LayoutAttribute size = vertical ? LayoutAttribute::Height : LayoutAttribute::Width;

  std::vector<LayoutConstraint> made;
  std::vector<View*> chainViews;
  const std::string source(format);
  // Each constraint reads: first.a1 REL second.a2 + constant. Without a second view it compares a1
  // with the constant alone. All of them carry the whole format as their source.
  auto add = [&](View* first, LayoutAttribute a1, const Predicate& p, View* second,
                 LayoutAttribute a2, double extra) {
    LayoutConstraint c;
    c.first = first;
    c.firstAttribute = a1;
    c.relation = p.relation;
    c.second = second;
    c.secondAttribute = second != nullptr ? a2 : LayoutAttribute::NotAnAttribute;
    c.constant = p.constant + extra;
    c.priority = p.priority;
    c.source = source;
    made.push_back(c);
  };

  // The connection that was read before the next element: its predicates,
  // or standard spacing, or none (adjacent).
  enum class Gap { None, Standard, Given };
  Gap gap = Gap::None;
  std::vector<Predicate> gapPredicates;
  View* previous = nullptr;  // the view before the connection (null: nothing yet)
  bool previousIsContainer = false;

  auto readConnection = [&]() -> bool {
    // Cleared on each call, so that one connection's gap never carries over to the next pair.
    gapPredicates.clear();
    gap = Gap::None;
    if (!parser.accept('-')) return true;
    // A lone "-" directly before a view or the container asks for the standard distance, which
    // connect chooses since it depends on both ends.
    if (parser.peek() == '[' || parser.peek() == '|') {
      gap = Gap::Standard;
      return true;
    }
    gap = Gap::Given;
    if (parser.peek() == '(') {
      if (!parser.predicateList(gapPredicates, false)) return false;
    } else {
      Predicate p;
      // Without parentheses only a bare number or metric is read; a relation or priority needs
      // them, as in "-(>=10@500)-". The opening "-" is already consumed, so "--10-" is a gap of
      // -10.
      auto value = parser.constant();
      if (!value) return parser.fail("expected a gap");
      p.constant = *value;
      gapPredicates.push_back(p);
    }
    if (!parser.accept('-')) return parser.fail("expected \"-\" after the gap");
    return true;
  };

  // The constraints of the connection between the element before it and
  // next (a view, or the container at the end).
  auto connect = [&](View* next, bool nextIsContainer) {
    // A chain that doesn't start with "|" leaves its first view unconnected.
    if (previous == nullptr) return;
    const double standard = (previousIsContainer || nextIsContainer) ? kStandardMargin
                                                                      : kStandardSpacing;
    std::vector<Predicate> predicates = gapPredicates;
    if (gap == Gap::None) predicates = {Predicate{}};
    if (gap == Gap::Standard) predicates = {Predicate{LayoutRelation::Equal, standard}};
    for (const Predicate& p : predicates) {
      // later.leadingEdge REL earlier.trailingEdge + gap
      View* later = next;
      // The container is met at its inner side, so its edges are swapped compared with a view's.
      // "|-10-[a]-20-|" gives a.leading == container.leading + 10 and container.trailing ==
      // a.trailing + 20: a positive gap is an inset at both ends.
      const LayoutAttribute laterEdge = nextIsContainer ? trailingEdge : leadingEdge;
      const LayoutAttribute earlierEdge = previousIsContainer ? leadingEdge : trailingEdge;
      add(later, laterEdge, p, previous, earlierEdge, 0);
    }
  };

  if (parser.accept('|')) {
    previous = container;
    previousIsContainer = true;
    if (!readConnection()) return R::failure(parser.error_);
  }
  while (parser.accept('[')) {
    const std::string name = parser.identifier();
    auto found = views.find(name);
    if (name.empty() || found == views.end() || found->second == nullptr)
      return failed("unknown view \"" + name + "\"");
    View* view = found->second;
    // Must come before previous and the gap are overwritten further down, as it joins this view to
    // the one before through the connection already read.
    connect(view, false);
    if (parser.peek() == '(') {
      std::vector<Predicate> sizes;
      if (!parser.predicateList(sizes, true)) return R::failure(parser.error_);
      for (const Predicate& p : sizes) {
        // "[a(==b)]" ties a's size to b's with constant 0, while "[a(50)]" compares it with the
        // number alone.
        if (p.view != nullptr)
          add(view, size, Predicate{p.relation, 0, nullptr, p.priority}, p.view, size, 0);
        else
          add(view, size, p, nullptr, LayoutAttribute::NotAnAttribute, 0);
      }
    }
    if (!parser.accept(']')) return failed("expected \"]\"");
    chainViews.push_back(view);
    previous = view;
    previousIsContainer = false;
    if (!readConnection()) return R::failure(parser.error_);
  }
  if (parser.accept('|')) {
    connect(container, true);
  } else if (gap != Gap::None) {
    // Reached by text such as "[a]-10-", where the gap is complete but nothing follows it.
    return failed("a connection must end at a view or \"|\"");
  }
  if (!parser.atEnd()) return failed("unexpected text");
  // "|" and an empty format parse without error but name no view.
  if (chainViews.empty()) return R::failure("no view in \"" + source + "\"");

  static constexpr std::pair<unsigned long, LayoutAttribute> kAlignments[] = {
      {FormatOption::kAlignAllLeft, LayoutAttribute::Left},
      {FormatOption::kAlignAllRight, LayoutAttribute::Right},
      {FormatOption::kAlignAllTop, LayoutAttribute::Top},
      {FormatOption::kAlignAllBottom, LayoutAttribute::Bottom},
      {FormatOption::kAlignAllLeading, LayoutAttribute::Leading},
      {FormatOption::kAlignAllTrailing, LayoutAttribute::Trailing},
      {FormatOption::kAlignAllCenterX, LayoutAttribute::CenterX},
      {FormatOption::kAlignAllCenterY, LayoutAttribute::CenterY},
  };
  for (const auto& [option, attribute] : kAlignments) {
    if ((options & option) == 0) continue;
    // Every later view is tied to the first, not to its neighbour: [a][b][c] aligned at the top
    // gives b.top == a.top and c.top == a.top. A single view adds nothing, and several options may
    // be combined.
    for (std::size_t i = 1; i < chainViews.size(); ++i)
      add(chainViews[i], attribute, Predicate{}, chainViews[0], attribute, 0);
  }
  return made;
}

}  // namespace platform::ui
