#include "page_work.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::graphics_detail {

namespace {

// An image's declared pixels, as its dictionary names the sizes (an
// inline image's may be abbreviated); 0 for one that declares no size.
double declaredPixels(QPDFObjectHandle dictionary, const char* widthKey, const char* heightKey) {
  QPDFObjectHandle width = dictionary.getKey(widthKey);
  QPDFObjectHandle height = dictionary.getKey(heightKey);
  if (!width.isNumber() || !height.isNumber()) {
    return 0;
  }
  const double w = width.getNumericValue();
  const double h = height.getNumericValue();
  // Poppler refuses an image without a positive size before reading it.
  return w > 0 && h > 0 ? std::floor(w) * std::floor(h) : 0;
}

double declaredPixels(QPDFObjectHandle dictionary) {
  return std::max(declaredPixels(dictionary, "/Width", "/Height"),
                  declaredPixels(dictionary, "/W", "/H"));
}

bool isPdfSpace(unsigned char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isPdfDelimiter(unsigned char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
         c == '}' || c == '/' || c == '%';
}

// Whether an operator may start after this byte (white space or the end of
// a delimited token).
bool endsAToken(unsigned char c) { return isPdfSpace(c) || c == ')' || c == ']' || c == '>'; }

// The tokens of an inline image's keys and values, as a reader's lexer
// splits them (names keep their slash; strings and arrays come in pieces,
// which only a key's value would be, and keys and sizes are never those).
std::vector<std::string> tokensOf(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (isPdfSpace(c)) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    if (c == '/' || !isPdfDelimiter(c)) {
      while (end < text.size() && !isPdfSpace(static_cast<unsigned char>(text[end])) &&
             !isPdfDelimiter(static_cast<unsigned char>(text[end])))
        ++end;
    }
    tokens.push_back(text.substr(i, end - i));
    i = end;
  }
  return tokens;
}

std::optional<double> numberOf(const std::string& token) {
  if (token.empty() || token.find_first_not_of("0123456789.+-") != std::string::npos) {
    return std::nullopt;
  }
  char* end = nullptr;
  const double value = std::strtod(token.c_str(), &end);
  if (end != token.c_str() + token.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The inline images of a content stream ("BI <keys and values> ID data EI")
// found as its bytes pass, their declared pixels added up. Poppler reads
// every pixel an inline image declares as it reads any image's, and takes
// its keys leniently (a stray token is a key's value), so the size is
// read as leniently: the largest width and height any of the keys gives.
// A "BI" inside a string or image data may be taken for an operator: it
// adds pixels only when keys follow that declare a size.
class InlineImageFinder {
 public:
  void feed(const unsigned char* data, std::size_t length) {
    const unsigned char* end = data + length;
    while (data < end) {
      if (!inDictionary_) {
        // Quickly to the next 'I': only "BI" opens an inline image.
        const auto* i = static_cast<const unsigned char*>(std::memchr(data, 'I', end - data));
        if (i == nullptr) {
          keepLastTwo(end - 2 >= data ? end - 2 : data, end);
          return;
        }
        keepLastTwo(i - 2 >= data ? i - 2 : data, i);
        data = i + 1;
        if (last_[1] == 'B' && endsAToken(last_[0])) {
          inDictionary_ = true;
          dictionary_.clear();
        }
        last_[0] = last_[1];
        last_[1] = 'I';
        continue;
      }
      const unsigned char c = *data++;
      dictionary_.push_back(static_cast<char>(c));
      const std::size_t n = dictionary_.size();
      if (n >= 3 && dictionary_.compare(n - 2, 2, "ID") == 0 &&
          endsAToken(static_cast<unsigned char>(dictionary_[n - 3]))) {
        dictionary_.resize(n - 2);
        addImage();
        inDictionary_ = false;
      } else if (n > kLongestDictionary) {
        inDictionary_ = false;
      }
      last_[0] = last_[1];
      last_[1] = c;
    }
  }

  double pixels() const { return pixels_; }
  // Pixels of the stream found before (its measure is kept).
  void addKnown(double pixels) { pixels_ += pixels; }

 private:
  // Far more than the keys of any inline image.
  static constexpr std::size_t kLongestDictionary = 4096;

  void keepLastTwo(const unsigned char* from, const unsigned char* to) {
    for (; from < to; ++from) {
      last_[0] = last_[1];
      last_[1] = *from;
    }
  }

  void addImage() {
    const std::vector<std::string> tokens = tokensOf(dictionary_);
    double width = 0, height = 0;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
      const std::optional<double> value = numberOf(tokens[i + 1]);
      if (!value || *value <= 0) continue;
      if (tokens[i] == "/W" || tokens[i] == "/Width") width = std::max(width, std::floor(*value));
      if (tokens[i] == "/H" || tokens[i] == "/Height") height = std::max(height, std::floor(*value));
    }
    pixels_ += width * height;
  }

  bool inDictionary_ = false;
  unsigned char last_[2] = {' ', ' '};
  std::string dictionary_;
  double pixels_ = 0;
};

// Counts the bytes a stream inflates to and stops the inflating, by
// throwing, once they pass what the page has left. With a finder, it looks
// for inline images on the way.
class InflatedByteCounter : public Pipeline {
 public:
  InflatedByteCounter(std::uint64_t allowance, InlineImageFinder* finder)
      : Pipeline("inflated byte counter", nullptr), allowance_(allowance), finder_(finder) {}

  void write(unsigned char const* data, size_t length) override {
    count_ += length;
    if (count_ > allowance_) {
      over_ = true;
      throw std::runtime_error("over the limit of inflated bytes");
    }
    if (finder_ != nullptr) {
      finder_->feed(data, length);
    }
  }
  void finish() override {}

  std::uint64_t count() const { return count_; }
  bool over() const { return over_; }

 private:
  std::uint64_t allowance_;
  InlineImageFinder* finder_;
  std::uint64_t count_ = 0;
  bool over_ = false;
};

// Keys that lead away from what the page draws: up the page tree, to other
// pages (links, article beads, structure), or to what is never drawn
// (thumbnails, metadata, actions).
bool leadsAway(const std::string& key) {
  static const std::set<std::string> kAway = {"/Parent", "/P",         "/Dest",      "/A",
                                              "/AA",     "/B",         "/Thumb",     "/Metadata",
                                              "/PieceInfo", "/StructParent", "/StructParents"};
  return kAway.count(key) != 0;
}

bool isPageTreeNode(QPDFObjectHandle dictionary) {
  QPDFObjectHandle type = dictionary.getKey("/Type");
  return type.isNameAndEquals("/Page") || type.isNameAndEquals("/Pages");
}

class PageWorkWalk {
 public:
  PageWorkWalk(int pageIndex, const GraphicsLimits& limits, InflatedSizes& sizes)
      : pageNumber_(std::to_string(pageIndex + 1)), limits_(limits), sizes_(sizes) {}

  Result<PageWork> measure(QPDFObjectHandle page) {
    // The page's own keys, and its resources where it inherits them.
    visitValues(page);
    if (!page.hasKey("/Resources")) {
      pending_.push_back(QPDFPageObjectHelper(page).getAttribute("/Resources", false));
    }
    while (!pending_.empty()) {
      QPDFObjectHandle next = pending_.back();
      pending_.pop_back();
      if (Status visited = visit(next); !visited) {
        return visited;
      }
    }
    return work_;
  }

 private:
  void visitValues(QPDFObjectHandle dictionary) {
    for (const std::string& key : dictionary.getKeys()) {
      if (!leadsAway(key)) {
        pending_.push_back(dictionary.getKey(key));
      }
    }
  }

  Status visit(QPDFObjectHandle object) {
    if (object.isIndirect() && !seen_.insert(object.getObjGen()).second) {
      return Status::success();
    }
    if (object.isArray()) {
      for (int i = 0; i < object.getArrayNItems(); ++i) {
        pending_.push_back(object.getArrayItem(i));
      }
    } else if (object.isDictionary()) {
      if (!isPageTreeNode(object)) {
        visitValues(object);
      }
    } else if (object.isStream()) {
      QPDFObjectHandle dictionary = object.getDict();
      const double pixels = declaredPixels(dictionary);
      if (Status counted = countImage(pixels); !counted) {
        return counted;
      }
      // Every stream that is no image may be content holding inline images.
      InlineImageFinder inlineImages;
      if (Status counted = countInflated(object, pixels == 0 ? &inlineImages : nullptr); !counted) {
        return counted;
      }
      if (Status counted = countImage(inlineImages.pixels()); !counted) {
        return counted;
      }
      visitValues(dictionary);
    }
    return Status::success();
  }

  Status countImage(double pixels) {
    if (static_cast<double>(work_.imagePixels) + pixels >
        static_cast<double>(limits_.maxImagePixels)) {
      return Status::failure("page " + pageNumber_ + " declares images of more than " +
                             std::to_string(limits_.maxImagePixels) +
                             " pixels, the limit of image pixels per page");
    }
    work_.imagePixels += static_cast<std::uint64_t>(pixels);
    return Status::success();
  }

  Status countInflated(QPDFObjectHandle stream, InlineImageFinder* inlineImages) {
    const QPDFObjGen id = stream.getObjGen();
    std::uint64_t size = 0;
    bool undecodable = false;
    if (const auto known = sizes_.find(id); known != sizes_.end()) {
      size = known->second.inflatedBytes;
      undecodable = known->second.undecodable;
      if (inlineImages != nullptr) {
        inlineImages->addKnown(known->second.inlineImagePixels);
      }
    } else {
      const std::uint64_t left = limits_.maxInflatedBytesPerPage - work_.inflatedBytes;
      InflatedByteCounter counter(left, inlineImages);
      bool inflated = false;
      try {
        bool filtered = false;
        inflated = stream.pipeStreamData(&counter, &filtered, 0, qpdf_dl_specialized, true);
      } catch (const std::exception&) {
      }
      size = counter.count();
      if (!counter.over()) {
        sizes_.emplace(id, StreamWork{size, inlineImages ? inlineImages->pixels() : 0, !inflated});
      }
      undecodable = !inflated && !counter.over();
    }
    // Past a damaged part of a deflated stream, Poppler's own inflating goes
    // on where zlib stops: what it then reads as content was not measured.
    // An image's damage only shortens its pixels (its size is declared).
    if (inlineImages != nullptr && undecodable) {
      return Status::failure("page " + pageNumber_ +
                             " has a stream that cannot be inflated, so its work cannot be measured");
    }
    if (size > limits_.maxInflatedBytesPerPage - work_.inflatedBytes) {
      return Status::failure("page " + pageNumber_ + " inflates to more than " +
                             std::to_string(limits_.maxInflatedBytesPerPage) +
                             " bytes, the limit of inflated bytes per page");
    }
    work_.inflatedBytes += size;
    return Status::success();
  }

  std::string pageNumber_;
  const GraphicsLimits& limits_;
  InflatedSizes& sizes_;
  std::set<QPDFObjGen> seen_;
  std::vector<QPDFObjectHandle> pending_;
  PageWork work_;
};

}  // namespace

Result<PageWork> measurePageWork(QPDFObjectHandle page, int pageIndex,
                                 const GraphicsLimits& limits, InflatedSizes& sizes) {
  try {
    return PageWorkWalk(pageIndex, limits, sizes).measure(page);
  } catch (const std::exception& error) {
    return Status::failure("page " + std::to_string(pageIndex + 1) +
                           " cannot be read: " + error.what());
  }
}

}  // namespace platform::graphics_detail
