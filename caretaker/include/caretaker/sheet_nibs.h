// The utility's sheet nibs, registered as builders in the nib registry
// under the application's bundle identifier:
//
//   "GuidanceSheet"      a sheet window with the printer image view, the
//                        message and informative fields and four buttons
//                        (OK, Cancel, extra, second extra; the second extra
//                        button starts hidden), owned by a
//                        GuidanceSheetController;
//   "NotificationSheet"  a sheet window with the printer image view, the
//                        message field and one button whose action is
//                        cancelJob:, owned by a NotificationSheetController.
//
// The printer image is the main bundle's image "Printer" (none when the
// bundle lacks it: the image view stays empty). A controller whose nib
// cannot be loaded from the registry (its builder replaced by one that
// fails, say) builds the built-in one, so the sheet still shows.
#pragma once

#include <suite/vendor.h>

#include <string_view>

namespace platform::ui {
class Nib;
class Object;
}  // namespace platform::ui

namespace caretaker {

inline constexpr const char kSheetNibTable[] = SUITE_VENDOR_PREFIX ".VQPrinterUtility";
inline constexpr const char kGuidanceSheetNibName[] = "GuidanceSheet";
inline constexpr const char kNotificationSheetNibName[] = "NotificationSheet";

// Registers both builders; once per process, later calls do nothing.
void registerSheetNibs();

// The built-in builders (the ones registerSheetNibs registers); false for
// an owner of another class.
bool buildGuidanceSheetNib(platform::ui::Nib& nib, platform::ui::Object* owner);
bool buildNotificationSheetNib(platform::ui::Nib& nib, platform::ui::Object* owner);
// Builds the built-in nib `name` for owner and awakes its objects and then
// the owner, as the registry's loading does; false for an unknown name or
// an owner of another class.
bool loadBuiltInSheetNib(std::string_view name, platform::ui::Object& owner);

}  // namespace caretaker
