// The root of every object that reads one of the utility's property lists
// (per-model lists, layout lists, localisation lists), and the generic layout
// reader.
//
// A list named N is the resource N.plist of the main bundle
// (platform::Bundle::mainBundle(), which also searches the bundle's current
// localisation), read as a property list whose root is a dictionary. A list
// that is missing, unreadable or not a dictionary leaves path and
// information empty; the object is still made and every question then gets
// its fixed answer for absent data. A list that exists but cannot be read is
// remembered (LoadedList::unreadable) for the callers that name it.
//
// Geometry in the layout lists is text: a point "x,y", a size "w,h", a
// rectangle a dictionary {"Origin": point, "Size": size}, a colour "r,g,b".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/ui/geometry.h"

namespace caretaker {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;

// A colour of a layout list: device RGB, each component 0 to 1, alpha 1.
struct Colour {
  double red = 0, green = 0, blue = 0, alpha = 1;
  bool operator==(const Colour&) const = default;
};

// The path and the root dictionary of the main bundle's list named
// resourceName; both empty when there is no such list or it is not a
// dictionary. A list in the user's localisation folder that cannot be read
// gives way to the English one, then to the one outside the localisation
// folders.
struct LoadedList {
  std::optional<std::string> path;
  std::optional<platform::Dictionary> information;
  // The first file found that exists but does not read as a dictionary
  // (cut short, not a property list), so that callers can name it.
  std::optional<std::string> unreadable;
};
LoadedList loadMainBundleList(std::string_view resourceName);

// The components of a geometry text split at every ",", each read with the
// lenient number conversion in single precision (leading blanks skipped, the
// number ends where it cannot continue, no number reads 0).
std::vector<double> geometryComponents(std::string_view text);
// A point: component 0 is x, the last later component y (0 with one
// component); nothing gives the zero point.
Point pointFromString(const std::optional<std::string_view>& text);
Size sizeFromString(const std::optional<std::string_view>& text);
// "r,g,b" with components 0 to 255 (a missing component reads 0).
Colour colourFromString(const std::optional<std::string_view>& text);

// The string a value holds; none for any other kind.
std::optional<std::string_view> stringOf(const platform::Value* value);
// The dictionary a value holds; none for any other kind.
const platform::Dictionary* dictionaryOf(const platform::Value* value);

class VQUtilityInformation {
 public:
  VQUtilityInformation() = default;
  virtual ~VQUtilityInformation() = default;

  const std::optional<std::string>& path() const { return path_; }
  void setPath(std::optional<std::string> path) { path_ = std::move(path); }
  const std::optional<platform::Dictionary>& information() const { return information_; }
  void setInformation(std::optional<platform::Dictionary> information) {
    information_ = std::move(information);
  }
  // The list file that exists but could not be read (LoadedList::unreadable).
  const std::optional<std::string>& unreadablePath() const { return unreadable_; }

 protected:
  // Loads the main bundle's list named resourceName into path and
  // information.
  void loadList(std::string_view resourceName);
  // The value at a path of keys from the root, each step through a
  // dictionary; nullptr when any step is missing or not a dictionary.
  const platform::Value* valueAt(std::initializer_list<std::string_view> keys) const;
  const platform::Dictionary* dictionaryAt(std::initializer_list<std::string_view> keys) const;

 private:
  std::optional<std::string> path_;
  std::optional<platform::Dictionary> information_;
  std::optional<std::string> unreadable_;
};

// The generic layout reader: frames of controls from nested dictionaries
// ending in "Origin" and "Size".
class VQUtilityViewInformation : public VQUtilityInformation {
 public:
  VQUtilityViewInformation() = default;
  explicit VQUtilityViewInformation(std::string_view resourceName) { loadList(resourceName); }

  static Point zepPointWithPointString(const std::optional<std::string_view>& text) {
    return pointFromString(text);
  }
  static Size zepSizeWithSizeString(const std::optional<std::string_view>& text) {
    return sizeFromString(text);
  }
  // Walks the keys through nested dictionaries; a node reached by a key equal
  // (by text) to the last key gives its "Origin" and "Size"; a step that is
  // not a dictionary ends the walk with what was read so far.
  Rect frameWithObjectKeyArray(const std::optional<std::vector<std::string>>& keys) const;
};

// The frame a rectangle dictionary gives: origin and size read separately,
// a missing half zero.
Rect rectFromDictionary(const platform::Dictionary* node);

// The readers of the lists that take x and y (or width and height) from
// components 0 and 1 only, whatever follows: "1,2,3" is (1, 2); a missing
// component, a value that is not a string and a missing value read 0.
Point pointFromFirstTwo(const platform::Value* text);
Size sizeFromFirstTwo(const platform::Value* text);
// A rectangle entry {"Origin", "Size"} read that way; zero when the entry is
// not a dictionary.
Rect rectFromFirstTwo(const platform::Value* entry);
// The element at index of an array value; none outside the array or for a
// value that is not an array.
const platform::Value* elementAt(const platform::Value* array, std::size_t index);

}  // namespace caretaker
