// The preview window's menu and toolbar validation, web help, the window
// frame and ruler visibility kept in the user defaults, and the side
// column's constraints (window_controller.h).
#include <cmath>

#include "ZEPPVBundle.h"
#include "ZEPPVDocument.h"
#include "pagekit/menu_table.h"
#include "pagekit/zoom_panel.h"
#include "platform/core/bundle.h"
#include "platform/core/preferences.h"
#include "platform/core/system.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/visual_format.h"
#include "printercore/manual_urls.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/window/window_controller.h"

namespace proofsheet {

namespace ui = platform::ui;

// --- pure rules -----------------------------------------------------------------------------

ui::Rect fittedWindowFrame(ui::Rect frame, ui::Rect screen) {
  // The four steps run in order, each on the values left by the one before: first the horizontal
  // pair, then the vertical pair. A frame wholly inside the screen passes through unchanged.
  double x = frame.origin.x, y = frame.origin.y, width = frame.size.width, height = frame.size.height;
  const double screenRight = screen.origin.x + screen.size.width;
  const double screenTop = screen.origin.y + screen.size.height;
  // 1. Past the right edge: moved left, or the screen's width from 0.
  if (x + width > screenRight) {
    // On a screen from 0 to 1000, a window at x 700 and 500 wide sticks out by 200 and moves to
    // 500. One at x 100 and 1200 wide sticks out by 300, more than its x, so it takes the screen's
    // width.
    const double d = x + width - screenRight;
    if (x < d) {
      x = 0;
      width = screen.size.width;
    } else {
      x -= d;
    }
  }
  // 2. Left of the screen: moved right when the room on the right allows.
  if (screen.origin.x > x) {
    // The part hidden on the left is weighed against the free room on the right. On a screen from
    // 0 to 1000, x -50 with width 600 hides 50 and has 450 free, so it only moves. With x -300 and
    // width 1100, 300 are hidden and 200 free, so the width is replaced too.
    if (screen.origin.x - x > screenRight - (x + width)) {
      x = 0;
      width = screen.size.width;
    } else {
      x = screen.origin.x;
    }
  }
  // 3. Below the screen: moved up when the room above allows.
  if (y < screen.origin.y) {
    if (screen.origin.y - y > screenTop - (y + height)) {
      y = screen.origin.y;
      height = screen.size.height;
    } else {
      // The height is kept, since the room above is at least as large as the part that was hidden.
      y = screen.origin.y;
    }
  }
  // 4. Above the screen's top: moved down, or the screen's extent.
  if (y + height > screenTop) {
    // With a screen 800 high from 0, a window at y 300 and 600 high is 100 too high and drops to
    // 200. One at y 100 and 900 high is 200 over, more than its y, and is given the screen's
    // height.
    const double d = y + height - screenTop;
    if (d > y) {
      y = screen.origin.y;
      height = screen.size.height;
    } else {
      y -= d;
    }
  }
  return ui::Rect{{x, y}, {width, height}};
}

// The match is exact and case-sensitive, so a regional name such as "en-GB" finds nothing and
// previewHelpURL sends an empty language. The codes are the manual's own and not always the
// language's letters: "nb" gives "NO", "zh-Hans" gives "SC".
std::optional<std::string> webManualLanguageStringWithAppLanguage(std::string_view localization) {
  static constexpr std::pair<std::string_view, const char*> kCodes[] = {
      {"ja", "JP"}, {"en", "EN"}, {"de", "DE"}, {"fr", "FR"}, {"zh-Hans", "SC"}, {"es", "ES"},
      {"it", "IT"}, {"nl", "NL"}, {"zh-Hant", "TC"}, {"ko", "KO"}, {"pt", "PT"},  {"pl", "PL"},
      {"ru", "RU"}, {"sv", "SV"}, {"da", "DA"}, {"fi", "FI"}, {"nb", "NO"},      {"ar", "AR"},
      {"tr", "TR"}, {"th", "TH"}, {"cs", "CS"}};
  for (const auto& [name, code] : kCodes)
    if (localization == name) return std::string(code);
  return std::nullopt;
}

std::string previewHelpURL(std::string_view localization, std::string_view bundleVersion) {
  // A localisation the manual does not have leaves the language empty: the
  // manual site then answers in its default language.
  const std::string code = webManualLanguageStringWithAppLanguage(localization).value_or("");
  return "https://" + ZEPUtilsManualRedirectHost() + "/go2.cgi?FNC=PRV&OSV=M&SFV=" + std::string(bundleVersion) +
         "&CTV=1.3&LNG=" + code + "&CTN=PRV%2FTop.html";
}

// --- the job's zoom limit ---------------------------------------------------------------------

std::string ZEPPVWindowController::jobResolution() const {
  // A missing option object and a missing resolution end alike in an empty string, so zoomMaxRatio
  // has a string to pass in either case.
  return _cupsOption != nullptr ? _cupsOption->resolution().value_or("") : "";
}

bool ZEPPVWindowController::isFluorescenceSpotColor() const {
  // This asks the document's own options, whereas jobResolution reads _cupsOption. Without a
  // document the answer is false.
  return document != nullptr && document->cupsOption().isFluorescenceSpotColor();
}

float ZEPPVWindowController::zoomMaxRatio() const {
  return ZEPPVZoom::zoomMaxRatioWithResolution(jobResolution(), isFluorescenceSpotColor());
}

// --- validation -------------------------------------------------------------------------------

bool ZEPPVWindowController::validateMenuItem(ui::MenuItem& item) {
  // A true result enables the item at once. For the rest, validateUserInterfaceItem decides by
  // action name, so the same rules serve both kinds of item.
  if (pagekit::checkViewToggle(item, scrollView != nullptr && scrollView->rulersVisible(),
                               document != nullptr && !document->imageKeep()))
    return true;
  return validateUserInterfaceItem(item.asUserInterfaceItem());
}

bool ZEPPVWindowController::validateUserInterfaceItem(const ui::UserInterfaceItem& item) {
  const double ratio = baseView != nullptr ? baseView->zoomRatio() : 100;
  // The limits are compared with the rounded percentage. If the maximum were 400, a ratio of 399.6
  // would round to 400 and disable zooming in, while 399.4 would still allow it.
  const int rounded = static_cast<int>(ratio + 0.5);
  if (item.action == "zoomIn:") return rounded < zoomMaxRatio();
  if (item.action == "zoomOut:") return rounded > ZEPPVZoom::kMinimumRatio;
  if (item.action == "runPrint:") return !scanPDFFlag();
  // An action not named above stays enabled.
  return true;
}

// --- help -------------------------------------------------------------------------------------

void ZEPPVWindowController::zepPVShowHelp(ui::Object*) {
  // These defaults stand when nothing better is found. The system's language list is consulted
  // only when there is no main bundle, and the version then stays empty.
  std::string localization = "en";
  std::string version;
  if (auto bundle = platform::Bundle::mainBundle(); bundle.ok()) {
    const auto preferred = (*bundle)->preferredLocalizations();
    if (!preferred.empty()) localization = preferred.front();
    version = (*bundle)->objectForInfoDictionaryKey("CFBundleVersion").stringValue();
  } else if (const auto languages = platform::preferredLanguages(); !languages.empty()) {
    localization = languages.front();
  }
  ui::Application::shared().openURL(previewHelpURL(localization, version));
}

// --- the window frame and the rulers ----------------------------------------------------------

platform::UserDefaults& ZEPPVWindowController::defaults() {
  // Created on the first call and then shared by every window controller, so the window frames and
  // the ruler setting go to the same defaults domain.
  static platform::UserDefaults previewDefaults(kProofsheetBundleID);
  return previewDefaults;
}

void ZEPPVWindowController::saveWindowFrame(const std::string& key) {
  if (window() == nullptr) return;
  const ui::Rect frame = window()->frame();
  // loadWindowFrame looks up exactly these four names, capitals included. A name changed on one
  // side only would make it ignore the saved frame.
  defaults().set(key, platform::Value(platform::Dictionary{
                          {"width", platform::Value(static_cast<float>(frame.size.width))},
                          {"height", platform::Value(static_cast<float>(frame.size.height))},
                          {"X", platform::Value(static_cast<float>(frame.origin.x))},
                          {"Y", platform::Value(static_cast<float>(frame.origin.y))}}));
  defaults().synchronize();
}

void ZEPPVWindowController::loadWindowFrame(const std::string& key) {
  if (window() == nullptr) return;
  const platform::Dictionary stored = defaults().dictionary(key);
  double values[4];
  // The order matters: values 0 and 1 become the origin, 2 and 3 the size. All four are checked
  // before the window is touched, so a partly valid entry changes nothing.
  const char* names[] = {"X", "Y", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    const platform::Value* value = stored.find(names[i]);
    // A value missing, not a number or not finite leaves the frame alone.
    if (value == nullptr || !value->isNumber() || !std::isfinite(value->doubleValue())) return;
    values[i] = value->doubleValue();
  }
  const ui::Rect frame{{values[0], values[1]}, {values[2], values[3]}};
  // The frame is fitted to the main screen, whichever screen it was saved on, so a size or place
  // from a larger display is brought back into view.
  window()->setFrame(fittedWindowFrame(frame, ui::Screen::main().frame()), true);
}

void ZEPPVWindowController::saveRulerVisible() {
  const bool visible = scrollView != nullptr && scrollView->rulersVisible();
  // Stored as text, not as a boolean, because loadRulerVisible compares with the string "YES".
  // Without a scroll view "NO" is saved.
  defaults().set(kPreviewRulerVisibleKey, platform::Value(visible ? "YES" : "NO"));
  defaults().synchronize();
}

void ZEPPVWindowController::loadRulerVisible() {
  if (scrollView == nullptr) return;
  const platform::Value stored = defaults().object(kPreviewRulerVisibleKey);
  // With nothing stored yet the rulers are shown. Any stored value other than the string "YES"
  // hides them.
  scrollView->setRulersVisible(stored.isNull() || (stored.isString() && stored.stringValue() == "YES"));
}

void ZEPPVWindowController::toggleRulerShown(ui::Object*) {
  if (scrollView == nullptr) return;
  scrollView->setRulersVisible(!scrollView->rulersVisible());
  // Saved after the switch, because saveRulerVisible reads the state back from the scroll view.
  saveRulerVisible();
}

// --- the side column's constraints ------------------------------------------------------------

void ZEPPVWindowController::changeLayoutConstraints() {
  // The roll caption is needed as well as the scroll view: its present width becomes the
  // captionWidth metric, and the rest of the column is aligned to it.
  if (window() == nullptr || scrollView == nullptr || rollPaperWidthToPreview == nullptr) return;
  ui::View* content = window()->contentView();
  const bool appMatching = document != nullptr && document->cupsOption().isApplicationColorMatchingMode();
  ui::ViewsDictionary views{{"scrollView", scrollView}};
  // Controls that are null stay out of the dictionary, and the formats below are built only from
  // names found in it, so a window lacking some controls still gets a valid layout.
  const auto add = [&](const char* name, ui::View* view) {
    if (view != nullptr) views.emplace(name, view);
  };
  add("rollCaption", rollPaperWidthToPreview);
  add("rollPopUp", _rollPaperPopUpButton);
  add("rotateCaption", layoutSelected);
  add("rotatePopUp", rotatePopUpButton);
  add("centering", centerPrintButton);
  add("noBlank", noTBSpaceButton);
  add("spotColour", spotColorAreaButton);
  add("softProof", softProofButton);
  add("profileName", profileName);
  add("iccCaption", iccProfileField_);
  add("iccPopUp", iccProfilePopUp_);
  add("print", _runPrintButton);
  const ui::MetricsDictionary metrics{{"captionWidth", rollPaperWidthToPreview->frame().size.width}};

  // The caption has a fixed width and fixed gaps, so the scroll view takes up any change in the
  // window's width. The -2 gap places its top edge 2 points above the content's.
  std::vector<std::string> formats{"H:|[scrollView]", "V:|-(-2)-[scrollView]|",
                                   "H:[scrollView]-20-[rollCaption(==captionWidth)]-20-|"};
  for (const auto& [name, view] : views) {
    if (name == "scrollView" || name == "rollCaption") continue;
    // profileName is set 12 points further in than the others. The right-to-left pass adds the
    // same 12, so the two places must change together.
    formats.push_back("H:[scrollView]-" + std::string(name == "profileName" ? "32" : "20") + "-[" + name + "]-20-|");
  }
  const auto chain = [&](std::initializer_list<std::pair<const char*, const char*>> steps) {
    // Each step: a view and the gap above it ("" the standard spacing).
    std::string format = "V:|";
    // A skipped view takes its gap with it. Without noBlank, the colour matching chain runs
    // "-20-[centering]-[iccCaption]-8-[iccPopUp]". The chain has no closing "|", so the column
    // does not fix the content's height.
    for (const auto& [name, gap] : steps) {
      if (views.find(name) == views.end()) continue;
      format += *gap != '\0' ? std::string("-") + gap + "-" : std::string("-");
      format += std::string("[") + name + "]";
    }
    formats.push_back(format);
  };
  if (appMatching)
    chain({{"rollCaption", ""}, {"rollPopUp", ""}, {"rotateCaption", ""}, {"rotatePopUp", ""},
           {"centering", "20"}, {"noBlank", "6"}, {"iccCaption", ""}, {"iccPopUp", "8"}, {"print", "65"}});
  else
    chain({{"rollCaption", ""}, {"rollPopUp", ""}, {"rotateCaption", ""}, {"rotatePopUp", ""},
           {"centering", "20"}, {"noBlank", ""}, {"spotColour", ""}, {"softProof", ""}, {"profileName", ""},
           {"print", "16"}});

  // Rules from an earlier call would otherwise stay beside the new ones, and the two modes stack
  // different controls.
  content->removeAllConstraints();
  std::vector<ui::LayoutConstraint> constraints;
  for (const std::string& format : formats) {
    auto made = ui::constraintsWithVisualFormat(format, 0, metrics, views, content);
    // A format that cannot be parsed is dropped and the others still apply.
    if (made.ok()) constraints.insert(constraints.end(), made->begin(), made->end());
  }
  // One leading edge for the column, another for the ICC choice; the
  // print button centred on the roll caption.
  const auto equal = [&](ui::View* first, ui::View* second, ui::LayoutAttribute attribute, std::string source) {
    if (first == nullptr || second == nullptr) return;
    constraints.push_back(ui::LayoutConstraint{first, attribute, ui::LayoutRelation::Equal, second, attribute, 1, 0,
                                               ui::kLayoutPriorityRequired, std::move(source)});
  };
  // profileName is left out because its wider gap would contradict a shared leading edge. The ICC
  // pair is aligned separately below.
  for (ui::View* view : std::initializer_list<ui::View*>{_rollPaperPopUpButton, layoutSelected, rotatePopUpButton,
                                                         centerPrintButton, noTBSpaceButton, spotColorAreaButton,
                                                         softProofButton})
    equal(rollPaperWidthToPreview, view, ui::LayoutAttribute::Leading, "column leading");
  equal(iccProfileField_, iccProfilePopUp_, ui::LayoutAttribute::Leading, "ICC leading");
  equal(_runPrintButton, rollPaperWidthToPreview, ui::LayoutAttribute::CenterX, "print centred");
  content->addConstraints(constraints);
  // The layout must be settled before the next call, which reads the frames of the scroll view and
  // its siblings and shifts them.
  content->layoutSubtreeIfNeeded();
  changeLayoutConstraintsForDirectionRightToLeft();
}

void ZEPPVWindowController::changeLayoutConstraintsForDirectionRightToLeft() {
  if (!rightToLeft() || window() == nullptr || scrollView == nullptr) return;
  ui::View* content = window()->contentView();
  ui::Rect scrollFrame = scrollView->frame();
  scrollFrame.origin.x = 0;
  scrollView->setFrame(scrollFrame);
  for (const auto& view : content->subviews()) {
    if (view.get() == scrollView) continue;
    ui::Rect frame = view->frame();
    // The scroll view now starts at 0 and the other views move to its right. With a scroll view
    // 600 wide, a view at x 20 goes to 620 and profileName at 20 goes to 632.
    frame.origin.x += scrollFrame.size.width + (view.get() == profileName ? 12 : 0);
    view->setFrame(frame);
  }
  // The edits are made on a copy, which replaces the whole set at the end.
  std::vector<ui::LayoutConstraint> swapped = content->constraints();
  for (ui::LayoutConstraint& constraint : swapped) {
    // Rules tied to the content view keep their attributes. Of the others, only leading-to-leading
    // and trailing-to-trailing pairs are swapped; gaps between neighbours, which join a trailing
    // to a leading edge, and centring stay as they are.
    if (constraint.first == content || constraint.second == content) continue;
    if (constraint.firstAttribute == ui::LayoutAttribute::Leading &&
        constraint.secondAttribute == ui::LayoutAttribute::Leading) {
      constraint.firstAttribute = constraint.secondAttribute = ui::LayoutAttribute::Trailing;
    } else if (constraint.firstAttribute == ui::LayoutAttribute::Trailing &&
               constraint.secondAttribute == ui::LayoutAttribute::Trailing) {
      constraint.firstAttribute = constraint.secondAttribute = ui::LayoutAttribute::Leading;
    }
  }
  content->removeAllConstraints();
  content->addConstraints(swapped);
}

}  // namespace proofsheet
