// Private schedulers shared by a test suite:
// - PrintQueues: a queue "layout" of a model the layout supports and a
//   queue "other" of one it does not; both PPDs have the papers A4,
//   A3.Sheet, A2.FullBleed and B0_OVERSIZE, a hardware bottom margin of
//   14.17 and a widest print of 1000 points.
// - SampleModelQueues: queues q611 and q650 of the sample models the
//   layout supports and q352 of one it does not (the queue set-up tool's
//   PPDs), each job handed to the options capture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "suitetest/fixture_files.h"
#include "suitetest/options_capture.h"
#include "suitetest/private_cupsd.h"
#include "suitetest/temp_root.h"

namespace pagearranger::test {

inline constexpr const char* kLayoutModel = "Kelvo KLV-Layout Test";
inline constexpr const char* kUnsupportedModel = "Kelvo KLV-Other Test";

// A PPD of the model with the papers named below; KLVQPrintPreview makes the
// model one the layout supports.
inline std::string ppdText(const std::string& model, bool supported) {
  struct Size {
    const char* name;
    const char* dimension;
  };
  const Size sizes[] = {{"A4", "595.28 841.89"},
                        {"A3.Sheet", "841.89 1190.55"},
                        {"A2.FullBleed", "1190.55 1683.78"},
                        {"B0_OVERSIZE", "2919.69 4127.24"}};
  std::string text =
      "*PPD-Adobe: \"4.3\"\n*FileVersion: \"1.0\"\n*FormatVersion: \"4.3\"\n"
      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*Manufacturer: \"Kelvo\"\n"
      "*ModelName: \"" +
      model + "\"\n*NickName: \"" + model +
      "\"\n"
      "*ShortNickName: \"" +
      model +
      "\"\n*PCFileName: \"KLVQTEST.PPD\"\n"
      "*Product: \"(" +
      model +
      ")\"\n*PSVersion: \"(3010.000) 705\"\n"
      "*ColorDevice: True\n*DefaultColorSpace: RGB\n*cupsVersion: 1.3\n";
  std::string pageSize = "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: A4\n";
  std::string pageRegion = "*OpenUI *PageRegion/Page Region: PickOne\n*DefaultPageRegion: A4\n";
  std::string areas = "*DefaultImageableArea: A4\n";
  std::string dimensions = "*DefaultPaperDimension: A4\n";
  for (const auto& size : sizes) {
    const std::string name = size.name, dimension = size.dimension;
    const std::string code = "\"<</PageSize[" + dimension + "]/ImagingBBox null>>setpagedevice\"\n";
    pageSize += "*PageSize " + name + "/" + name + ": " + code;
    pageRegion += "*PageRegion " + name + "/" + name + ": " + code;
    const auto space = dimension.find(' ');
    areas += "*ImageableArea " + name + "/" + name + ": \"8.50 8.50 " +
             std::to_string(std::stod(dimension.substr(0, space)) - 8.5) + " " +
             std::to_string(std::stod(dimension.substr(space + 1)) - 8.5) + "\"\n";
    dimensions += "*PaperDimension " + name + "/" + name + ": \"" + dimension + "\"\n";
  }
  text += pageSize + "*CloseUI: *PageSize\n" + pageRegion + "*CloseUI: *PageRegion\n" + areas +
          dimensions;
  // The hardware bottom margin is 14.17; the widest print 1000 points.
  text += "*HWMargins: 8.50 14.17 8.50 30.00\n*MaxMediaWidth: \"1000\"\n";
  if (supported) {
    text +=
        "*OpenUI *KLVQPrintPreview/Preview: PickOne\n*DefaultKLVQPrintPreview: 0\n"
        "*KLVQPrintPreview 0/Off: \"\"\n*KLVQPrintPreview 1/On: \"\"\n"
        "*CloseUI: *KLVQPrintPreview\n";
  }
  return text;
}

class PrintQueues : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new suitetest::TempRoot("kelvo-paper-kinds");
    auto started = suitetest::PrivateCupsd::start();
    ASSERT_TRUE(started.ok()) << started.message();
    cupsd_ = std::move(started).value().release();
    for (const auto& [queue, model, supported] : {std::tuple{"layout", kLayoutModel, true},
                                                  std::tuple{"other", kUnsupportedModel, false}}) {
      const auto path = root_->path() / (std::string(queue) + ".ppd");
      suitetest::writeTextFile(path, ppdText(model, supported));
      auto added = cupsd_->addQueue(queue, path, "file:///dev/null");
      ASSERT_TRUE(added.ok()) << added.message();
    }
  }
  static void TearDownTestSuite() {
    delete cupsd_;
    delete root_;
  }

  static inline suitetest::TempRoot* root_ = nullptr;
  static inline suitetest::PrivateCupsd* cupsd_ = nullptr;
};

class SampleModelQueues : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new suitetest::TempRoot("kelvo-sample-model-queues");
    auto started = suitetest::PrivateCupsd::start();
    ASSERT_TRUE(started.ok()) << started.message();
    cupsd_ = std::move(started).value().release();
    auto capture = suitetest::OptionsCapture::install(*cupsd_);
    ASSERT_TRUE(capture.ok()) << capture.message();
    capture_ = new suitetest::OptionsCapture(std::move(capture).value());
    for (const std::string model : {"611", "650", "352"}) {
      const auto ppd = root_->path() / (model + "-queue.ppd");
      suitetest::writeTextFile(ppd,
                               suitetest::applyPPDVariant(
                                   suitetest::readTextFile(suitetest::sourceRoot() /
                                                           "testing/fixtures/reviewed-queue-ppds" /
                                                           (model + "-queue.ppd")),
                                   suitetest::optionsCaptureVariant()));
      auto added = cupsd_->addQueue("q" + model, ppd, "file:///dev/null");
      ASSERT_TRUE(added.ok()) << added.message();
    }
  }
  static void TearDownTestSuite() {
    delete capture_;
    delete cupsd_;
    delete root_;
  }

  static inline suitetest::TempRoot* root_ = nullptr;
  static inline suitetest::PrivateCupsd* cupsd_ = nullptr;
  static inline suitetest::OptionsCapture* capture_ = nullptr;
};

}  // namespace pagearranger::test
