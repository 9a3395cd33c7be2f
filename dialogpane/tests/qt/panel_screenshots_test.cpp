// Screenshots of the dialog extension's panels: each panel opened by the
// print dialog host on a bare PPD, as `pde-host --ppd` opens it (the
// installed extension bundle, the host's order of calls), and rendered under
// Xvfb. Every widget stands at its view's frame with the view's hidden
// state; each image view with a picture and each image of a custom view's
// draw list shows pixels other than the window's background inside the
// rectangle the model gives it, and an image drawn pixel for pixel (the
// colour panel's preview, recoloured by a cyan balance) shows the draw
// list's own pixel. The screenshots are written to the build
// folder for people to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "installed_extension.h"
#include "platform/printdialog/print_dialog.h"
#include "platform/ui/drawing.h"
#include "platform/ui/image.h"
#include "platform/ui/misc_views.h"
#include "platform/ui/testing.h"
#include "shown_view.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "widget_geometry.h"

namespace {

using namespace platform::ui;

const std::filesystem::path kGeneratedPPDs = UIQT_GENERATED_PPD_DIR;
const std::filesystem::path kScreenshots = UIQT_SCREENSHOT_DIR;

// One panel to photograph.
struct PanelShot {
  const char* name = "";      // the screenshot's file name without ".png"
  const char* kindWord = "";  // the last word of the panel's kind
  const char* ppd = "";       // a sample model's queue PPD ("611") or a fixture file
  suitetest::PPDVariant variant = {};
  bool pictures = false;  // the panel shows at least one picture
  // A slider moved before the shot, as a person drags it (null: none).
  const char* slider = nullptr;
  double sliderValue = 0;
  // A picture of the bundle that an image view shows (null: not checked).
  const char* picture = nullptr;
};

// The system duplex control and the panel's own duplex options, as the
// queue setup tool writes them for a printer with automatic duplexing.
suitetest::PPDVariant ownDuplexPrinting() {
  suitetest::PPDVariant variant;
  variant.append = suitetest::pickOneOption("KLVQDuplexPrinting", {0, 1}, 0) +
                   suitetest::pickOneOption("KLVQAutoDuplexCheckBox", {0, 1}, 0);
  return variant;
}

// The paper-handling options of a roll printer that make the paper details
// panel.
suitetest::PPDVariant paperHandling() {
  suitetest::PPDVariant variant;
  variant.append = suitetest::pickOneOption("KLVQDryingTimePage", {1, 2, 3}, 1) +
                   suitetest::pickOneOption("KLVQUnidirPrint", {1, 2}, 1) +
                   suitetest::pickOneOption("KLVQUnidirPrintCheckBox", {0, 1}, 0) +
                   suitetest::pickOneOption("KLVQCutSpeed", {1, 2, 3, 4}, 1);
  return variant;
}

// The clear coat panel in its user-defined area: area 3 by default and the
// form options the queue setup tool writes beside the clear coat's, so the
// form list, the apply-mode and pattern groups and area 3's picture show.
suitetest::PPDVariant userDefinedClearCoat() {
  suitetest::PPDVariant variant;
  variant.lines["DefaultKLVQClearCoatArea"] = ": 3";
  variant.append = suitetest::pickOneOption("KLVQClearCustomMode", {1, 2}, 1) +
                   suitetest::pickOneOption("KLVQClearFormInvert", {0, 1}, 0) +
                   suitetest::pickOneOption("KLVQClearFormApplyMode", {1, 2}, 1);
  return variant;
}

bool differs(QRgb pixel, QColor background) {
  constexpr int kTolerance = 24;
  return std::abs(qRed(pixel) - background.red()) > kTolerance ||
         std::abs(qGreen(pixel) - background.green()) > kTolerance ||
         std::abs(qBlue(pixel) - background.blue()) > kTolerance;
}

// Whether any pixel of area (clipped to the image) differs from background.
bool showsSomething(const QImage& image, QRect area, QColor background) {
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (differs(image.pixel(x, y), background)) return true;
  return false;
}

// Whether a picture has an opaque pixel unlike the background, i.e. one
// that must show once drawn.
bool pictureHasContent(const platform::PixelBuffer& pixels, QColor background) {
  if (pixels.format() != platform::PixelFormat::RGBA8) return false;
  const auto bytes = pixels.bytes();
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    if (bytes[i + 3] < 128) continue;
    if (differs(qRgb(bytes[i], bytes[i + 1], bytes[i + 2]), background)) return true;
  }
  return false;
}

// Whether a shown image view of the tree holds the bundle picture of that name.
bool showsPicture(const View& view, const std::string& name) {
  if (view.isHidden()) return false;
  if (const auto* image = dynamic_cast<const ImageView*>(&view);
      image != nullptr && image->image() != nullptr && image->image()->name() == name)
    return true;
  for (const auto& subview : view.subviews())
    if (showsPicture(*subview, name)) return true;
  return false;
}

class PanelScreenshot : public uiqttest::InstalledExtensionOnQt {
 protected:
  std::filesystem::path writePPD(const PanelShot& shot) {
    const std::string file = std::string(shot.name) + ".ppd";
    const std::string source = shot.ppd;
    if (source.ends_with(".ppd"))
      return suitetest::writePPDVariant(root_.path(), file, source, shot.variant);
    const auto path = root_.path() / file;
    suitetest::writeTextFile(
        path, suitetest::applyPPDVariant(
                  suitetest::readTextFile(kGeneratedPPDs / (source + "-queue.ppd")), shot.variant));
    return path;
  }

  // Walks the tree: each widget at its view's frame; each picture drawn.
  void expectFollows(const View& view, const uiqttest::ShownView& shown, const QImage& painted,
                     QColor background) {
    const std::string where = view.className() + " #" + view.identifier();
    uiqttest::expectWidgetAtFrame(view, shown, where);
    QWidget* w = shown.widget(&view);
    if (w == nullptr) return;
    if (dynamic_cast<const ProgressIndicator*>(&view) == nullptr) {
      EXPECT_EQ(w->isHidden(), view.isHidden()) << where;
    }
    if (w->isVisibleTo(shown.window.get())) {
      const QRect area(w->mapTo(shown.window.get(), QPoint(0, 0)), w->size());
      if (const auto* image = dynamic_cast<const ImageView*>(&view);
          image != nullptr && image->image() != nullptr &&
          pictureHasContent(image->image()->pixels(), background)) {
        ++picturesSeen_;
        EXPECT_TRUE(showsSomething(painted, area, background)) << where;
      }
      expectDrawListShown(const_cast<View&>(view), area, painted, background, where);
    }
    for (const auto& subview : view.subviews()) expectFollows(*subview, shown, painted, background);
  }

  // Each image of the view's draw list shows inside its destination (in the
  // view's own coordinates, y upwards unless the view is flipped).
  void expectDrawListShown(View& view, QRect area, const QImage& painted, QColor background,
                           const std::string& where) {
    for (const DrawCommand& command : view.displayRectIgnoringSubviews(view.bounds())) {
      const auto* image = std::get_if<DrawImage>(&command.primitive);
      if (image == nullptr || !pictureHasContent(image->pixels, background)) continue;
      ++picturesSeen_;
      const Rect d = image->destination;
      const double top = view.isFlipped() ? d.minY() : area.height() - d.maxY();
      const QRect destination(area.left() + static_cast<int>(std::lround(d.minX())),
                              area.top() + static_cast<int>(std::lround(top)),
                              static_cast<int>(std::lround(d.width())),
                              static_cast<int>(std::lround(d.height())));
      EXPECT_TRUE(showsSomething(painted, destination.intersected(area), background))
          << where << " image into " << d.minX() << "," << d.minY() << " " << d.width() << "x"
          << d.height();
      expectDrawnOneToOne(*image, destination, painted, where);
    }
  }

  // An image drawn pixel for pixel (its whole bitmap into a destination of
  // the bitmap's size) shows the bitmap's own colour at its centre: the
  // bitmap's top row at the destination's top whichever way the view's y
  // axis runs.
  static void expectDrawnOneToOne(const DrawImage& image, QRect destination, const QImage& painted,
                                  const std::string& where) {
    const platform::PixelBuffer& bitmap = image.pixels;
    const QSize size(bitmap.width(), bitmap.height());
    if (destination.size() != size || image.source.width() != bitmap.width() ||
        image.source.height() != bitmap.height())
      return;
    const int x = bitmap.width() / 2, y = bitmap.height() / 2;
    const std::uint8_t* at = bitmap.row(y).data() + static_cast<std::size_t>(x) * 4;
    if (at[3] != 255) return;
    const QRgb shown = painted.pixel(destination.topLeft() + QPoint(x, y));
    EXPECT_LE(std::abs(qRed(shown) - at[0]), 2) << where;
    EXPECT_LE(std::abs(qGreen(shown) - at[1]), 2) << where;
    EXPECT_LE(std::abs(qBlue(shown) - at[2]), 2) << where;
  }

  int picturesSeen_ = 0;
};

TEST_F(PanelScreenshot, EachPanelRendersAtTheModelsFramesWithItsPictures) {
  const PanelShot shots[] = {
      {"borderless-352", "BorderlessPrintKind", "352", {}, true},
      {"fluorescent-spot-611", "FluorescenceSpotKind", "611", {}, true},
      // The cyan balance dragged to 30: the preview shows recoloured pixels.
      {"colour-option-611", "ColorOptionKind", "611", {}, true, "cyanSlider", 30},
      {"colour-option-650", "ColorOptionKind", "650", {}, true},
      {"colour-option-352", "ColorOptionKind", "352", {}, true},
      {"duplex-margin-352", "DuplexMarginKind", "352", ownDuplexPrinting(), false},
      {"page-processing-611", "PageProcessing", "611", {}, true},
      {"paper-details-611", "PaperDetailsKind", "611", paperHandling(), false},
      {"additional-settings-650", "AdditionalSettingsKind", "650", {}, false},
      {"clear-coat-650", "ClearPrintKind", "650", userDefinedClearCoat(), true, nullptr, 0,
       "Mac_p03"},
  };
  std::filesystem::create_directories(kScreenshots);
  for (const PanelShot& shot : shots) {
    SCOPED_TRACE(shot.name);
    Application::shared().reset();
    auto opened = platform::PrintDialog::openPPDFile(writePPD(shot));
    ASSERT_TRUE(opened.ok()) << opened.message();
    auto dialog = std::move(opened).value();
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < dialog->panels().size(); ++i)
      if (dialog->panels()[i].kind.ends_with(std::string(".") + shot.kindWord)) index = i;
    ASSERT_TRUE(index.has_value()) << "no panel of kind " << shot.kindWord;
    ASSERT_TRUE(dialog->showPanel(*index));
    View* root = dialog->currentPanelView();
    ASSERT_NE(root, nullptr);
    if (shot.slider != nullptr) {
      auto* slider = dynamic_cast<Slider*>(root->viewWithIdentifier(shot.slider));
      ASSERT_NE(slider, nullptr) << shot.slider;
      ASSERT_TRUE(drag(*slider, shot.sliderValue));
    }

    uiqttest::ShownView shown(*root);
    ASSERT_TRUE(shown.exposed);
    ASSERT_TRUE(shown.settle());
    const QImage painted = shown.window->grab().toImage();
    EXPECT_TRUE(painted.save(QString::fromStdString((kScreenshots / shot.name).string() + ".png")));
    picturesSeen_ = 0;
    expectFollows(*root, shown, painted, shown.window->palette().color(QPalette::Window));
    EXPECT_EQ(picturesSeen_ > 0, shot.pictures) << picturesSeen_ << " pictures";
    if (shot.picture != nullptr) {
      EXPECT_TRUE(showsPicture(*root, shot.picture)) << shot.picture;
    }
    dialog->cancel();
  }
}

}  // namespace
