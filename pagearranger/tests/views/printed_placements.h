// The placements of a printed layout read back through qpdf, as the
// reviewed files under tests/expected list them: each page's media box,
// then every placed form (its matrix and clip) and every stroked frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "pagekit/page_geometry.h"
#include "platform/ui/geometry.h"

namespace pagearranger::test {

// Follows each page's content: the current matrix through q, Q and cm, the
// clip of each "re W", the dash of each "d"; notes every placed form (Do)
// and every stroked frame (S, s) with the bounds of its points.
class PlacementReader : public QPDFObjectHandle::ParserCallbacks {
 public:
  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      if (object.isArray()) {
        dashArray_.clear();
        for (auto& item : object.getArrayAsVector()) dashArray_.push_back(item.getNumericValue());
      }
      operands_.push_back(object.isNumber() ? object.getNumericValue() : 0);
      return;
    }
    const std::string op = object.getOperatorValue();
    if (op == "q") {
      stack_.push_back({ctm_, clip_, dash_});
    } else if (op == "Q" && !stack_.empty()) {
      std::tie(ctm_, clip_, dash_) = stack_.back();
      stack_.pop_back();
    } else if (op == "cm" && operands_.size() == 6) {
      ctm_ = pagekit::Transform{operands_[0], operands_[1], operands_[2],
                                operands_[3], operands_[4], operands_[5]}
                 .then(ctm_);
    } else if (op == "re" && operands_.size() == 4) {
      rect_ = platform::ui::makeRect(operands_[0], operands_[1], operands_[2], operands_[3]);
    } else if (op == "W" && rect_) {
      clip_ = pagekit::mappedBounds(ctm_, *rect_);
    } else if (op == "d") {
      dash_ = dashArray_;
    } else if (op == "m" || op == "l") {
      if (operands_.size() == 2)
        path_.push_back(ctm_.apply(platform::ui::Point{operands_[0], operands_[1]}));
    } else if (op == "Do") {
      lines << "form " << numbers({ctm_.a, ctm_.b, ctm_.c, ctm_.d, ctm_.tx, ctm_.ty}) << " clip "
            << clipText() << "\n";
    } else if ((op == "S" || op == "s") && !path_.empty()) {
      double minX = path_[0].x, minY = path_[0].y, maxX = minX, maxY = minY;
      for (const platform::ui::Point& p : path_) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
      lines << "frame " << numbers({minX, minY, maxX - minX, maxY - minY}) << " dash "
            << numbers(dash_) << " clip " << clipText() << "\n";
      path_.clear();
    }
    if (op != "W") operands_.clear();
  }
  void handleEOF() override {}

  static std::string numbers(const std::vector<double>& values) {
    std::string text;
    for (double value : values) {
      char number[32];
      std::snprintf(number, sizeof number, "%.2f", value == 0 ? 0.0 : value);
      text += (text.empty() ? "" : " ") + std::string(number);
    }
    return text.empty() ? "none" : text;
  }
  std::ostringstream lines;

 private:
  std::string clipText() const {
    return clip_ ? numbers({clip_->minX(), clip_->minY(), clip_->width(), clip_->height()})
                 : "none";
  }
  pagekit::Transform ctm_;
  std::optional<platform::ui::Rect> clip_;
  std::optional<platform::ui::Rect> rect_;
  std::vector<double> dash_, dashArray_;
  std::vector<double> operands_;
  std::vector<platform::ui::Point> path_;
  std::vector<
      std::tuple<pagekit::Transform, std::optional<platform::ui::Rect>, std::vector<double>>>
      stack_;
};

// Every page of the PDF as "page N media ..." followed by its placed forms
// and stroked frames, numbers with two decimals.
inline std::string describePlacements(const std::filesystem::path& file) {
  QPDF pdf;
  pdf.processFile(file.c_str());
  std::ostringstream text;
  int number = 0;
  for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    auto box = page.getAttribute("/MediaBox", false);
    std::vector<double> media;
    for (auto& value : box.getArrayAsVector()) media.push_back(value.getNumericValue());
    text << "page " << ++number << " media " << PlacementReader::numbers(media) << "\n";
    PlacementReader reader;
    page.parseContents(&reader);
    text << reader.lines.str();
  }
  return text.str();
}

// A reviewed file without its comment lines (those starting with #).
inline std::string reviewedText(const std::filesystem::path& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  std::string line, text;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') text += line + "\n";
  return text;
}

}  // namespace pagearranger::test
