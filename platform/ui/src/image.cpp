// Named images, TIFF images (libtiff), images from pixels and drawn images.
#include "platform/ui/image.h"

#include <sys/stat.h>
#include <tiffio.h>

#include <array>
#include <cmath>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace platform::ui {

namespace {

// The named images the suite uses, with their sizes.
struct NamedImage {
  std::string_view name;
  Size size;
};
constexpr std::array<NamedImage, 4> kNamedImages{{
    {"NSImageNameRefreshFreestandingTemplate", {10, 12}},
    {"NSImageNameStopProgressFreestandingTemplate", {10, 10}},
    {"NSImageNameRefreshTemplate", {10, 12}},
    {"NSImageNameStopProgressTemplate", {10, 10}},
}};

// libtiff reports errors through handlers that print; the suite reads a
// missing or damaged image as none, silently.
void quietHandler(const char*, const char*, va_list) {}

// The TIFF images read so far, by path. A window shows the same icons each
// time it opens; an image is never changed once made, so those who ask share
// one. An entry holds while the file is the one it was read from (the same
// inode, size and change times); the icons are small, larger pictures are
// read each time.
class TIFFImages {
 public:
  struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileState& other) const {
      return device == other.device && inode == other.inode && size == other.size &&
             modified.tv_sec == other.modified.tv_sec &&
             modified.tv_nsec == other.modified.tv_nsec &&
             changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
  };
  static std::optional<FileState> stateOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileState{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
  }

  std::shared_ptr<Image> find(const std::string& path, const FileState& state) {
    const std::lock_guard lock(mutex_);
    const auto found = images_.find(path);
    if (found == images_.end() || !(found->second.state == state)) return nullptr;
    return found->second.image;
  }
  void keep(const std::string& path, const FileState& state, std::shared_ptr<Image> image) {
    if (image->pixels().bytes().size() > kLargestKeptBytes) return;
    const std::lock_guard lock(mutex_);
    if (images_.size() >= kMostKept) images_.clear();
    images_[path] = Entry{state, std::move(image)};
  }

 private:
  static constexpr std::size_t kMostKept = 128;
  static constexpr std::size_t kLargestKeptBytes = 1 << 20;
  struct Entry {
    FileState state;
    std::shared_ptr<Image> image;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> images_;
};

TIFFImages& tiffImages() {
  static TIFFImages images;
  return images;
}

}  // namespace

std::shared_ptr<Image> Image::named(std::string_view name) {
  for (const auto& known : kNamedImages) {
    if (known.name == name) {
      auto image = std::make_shared<Image>();
      image->name_ = std::string(name);
      image->size_ = known.size;
      image->template_ = true;
      return image;
    }
  }
  // The application's own pictures: resources of its bundle.
  const auto bundle = platform::Bundle::mainBundle();
  if (!bundle) return nullptr;
  const std::filesystem::path file(name);
  const std::string extension = file.extension().string();
  if (extension == ".tiff" || extension == ".tif")
    return fromBundle(**bundle, file.stem().string(), extension.substr(1));
  if (auto image = fromBundle(**bundle, name, "tiff")) return image;
  return fromBundle(**bundle, name, "tif");
}

std::shared_ptr<Image> Image::fromTIFFFile(const std::filesystem::path& path) {
  const auto state = TIFFImages::stateOf(path);
  if (!state) return nullptr;
  if (auto kept = tiffImages().find(path.string(), *state)) return kept;
  auto image = readTIFFFile(path);
  if (image != nullptr) tiffImages().keep(path.string(), *state, image);
  return image;
}

std::shared_ptr<Image> Image::readTIFFFile(const std::filesystem::path& path) {
  TIFFSetErrorHandler(quietHandler);
  TIFFSetWarningHandler(quietHandler);
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  // Images of the dialog are icons; anything huge is not one of ours.
  constexpr uint64_t kMaxPixels = 4096ull * 4096ull;
  std::shared_ptr<Image> image;
  if (width > 0 && height > 0 && static_cast<uint64_t>(width) * height <= kMaxPixels) {
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    if (TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
      // libtiff packs red in the low byte, alpha in the high one.
      std::vector<std::uint8_t> bytes;
      bytes.reserve(raster.size() * 4);
      for (std::uint32_t pixel : raster)
        for (int shift : {0, 8, 16, 24}) bytes.push_back(static_cast<std::uint8_t>(pixel >> shift));
      image = fromPixels(platform::PixelBuffer(static_cast<int>(width), static_cast<int>(height),
                                               platform::PixelFormat::RGBA8, std::move(bytes)));
      image->name_ = path.stem().string();
    }
  }
  TIFFClose(tiff);
  return image;
}

std::shared_ptr<Image> Image::fromBundle(const platform::Bundle& bundle, std::string_view name,
                                         std::string_view type) {
  const auto path = bundle.resourcePath(name, type);
  return path ? fromTIFFFile(*path) : nullptr;
}

std::shared_ptr<Image> Image::fromPixels(platform::PixelBuffer pixels) {
  if (pixels.empty()) return nullptr;
  auto image = std::make_shared<Image>();
  image->size_ = Size{static_cast<double>(pixels.width()), static_cast<double>(pixels.height())};
  image->pixels_ = std::move(pixels);
  return image;
}

std::shared_ptr<Image> Image::drawn(Size size, DrawingHandler draw) {
  if (!draw || !std::isfinite(size.width) || !std::isfinite(size.height) || !(size.width > 0) ||
      !(size.height > 0))
    return nullptr;
  auto image = std::make_shared<Image>();
  image->size_ = size;
  image->drawingHandler_ = std::move(draw);
  return image;
}

void Image::drawInRect(GraphicsContext& context, Rect destination, Rect source,
                       CompositingOperation operation, double fraction) const {
  const Rect whole{Point{}, size_};
  const Rect from = source.width() > 0 && source.height() > 0 ? source : whole;
  if (!pixels_.empty()) {
    context.drawImage(DrawImage{pixels_, from, destination, operation, fraction});
    return;
  }
  if (!drawingHandler_) return;
  // The source part of the image's coordinates mapped onto the destination.
  context.save();
  context.clipToRect(destination);
  context.concatCTM(AffineTransform::translation(destination.minX(), destination.minY()));
  context.concatCTM(AffineTransform::scale(destination.width() / from.width(),
                                           destination.height() / from.height()));
  context.concatCTM(AffineTransform::translation(-from.minX(), -from.minY()));
  drawingHandler_(context, whole);
  context.restore();
}

}  // namespace platform::ui
