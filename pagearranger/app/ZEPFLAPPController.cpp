// The free layout application's spine (ZEPFLAPPController.h).
#include "pagearranger/app/ZEPFLAPPController.h"

#include <algorithm>
#include <syslog.h>

#include <cstdio>

#include "pagearranger/app/ZEPFLAlert.h"
#include "pagearranger/app/intake_path.h"
#include "pagearranger/app/layout_menus.h"
#include "pagekit/event_socket.h"
#include "platform/core/preferences.h"
#include "platform/ui/application.h"
#include "platform/ui/document.h"
#include "platform/ui/image.h"

namespace pagearranger {

namespace {

// Set by the constructor and returned by shared(). The latest controller made takes the place, and
// the destructor clears it just when it still points to the dying one.
ZEPFLAPPController* applicationObject = nullptr;

constexpr platform::FourCharCode kCoreEventClass = platform::fourCharCode("aevt");
constexpr platform::FourCharCode kOpenDocumentsEvent = platform::fourCharCode("odoc");
constexpr platform::FourCharCode kQuitEvent = platform::fourCharCode("quit");
constexpr platform::FourCharCode kTextType = platform::fourCharCode("utf8");

// The diagonal resize cursors' hot spot: the middle of their 16-pixel
// pictures.
constexpr platform::ui::Point kResizeHotSpot{8, 8};

// Tag 100 gives "MB_100", the key under which the localized strings hold that item's title.
std::string menuKey(long tag) { return "MB_" + std::to_string(tag); }

// Whether the stored toolbar configuration says the toolbar is hidden; a
// missing entry counts as shown.
bool toolbarIsHidden() {
  const platform::UserDefaults defaults(kPagearrangerBundleID);
  const platform::Value configuration = defaults.object(kToolbarConfigurationKey);
  const platform::Dictionary* entries = configuration.asDictionary();
  if (entries == nullptr) return false;
  const platform::Value* shown = entries->find("TB Is Shown");
  // Only a number equal to 0 means hidden. An entry of another type counts as shown, like a
  // missing one.
  return shown != nullptr && shown->isNumber() && shown->intValue() == 0;
}

// A title with "%@" in it takes the application's name there.
std::string titleFor(long tag, const std::string& applicationName) {
  std::string title = localizedString(menuKey(tag));
  // Replaces the first "%@" and no later one.
  if (const std::size_t at = title.find("%@"); at != std::string::npos)
    title.replace(at, 2, applicationName);
  return title;
}

std::string textOf(const platform::EventDescriptor& descriptor) {
  return std::string(descriptor.bytes.begin(), descriptor.bytes.end());
}

}  // namespace

// alive_ owns a pointer to this object. The event socket gets a weak reference to it, which can
// tell whether the controller still exists.
ZEPFLAPPController::ZEPFLAPPController(ControllerOptions options)
    : options_(std::move(options)), alive_(std::make_shared<ZEPFLAPPController*>(this)) {
  applicationObject = this;
}

ZEPFLAPPController::~ZEPFLAPPController() {
  // Goes first, so the weak reference held for the event socket has expired before the socket and
  // the observer are torn down.
  alive_.reset();
  events_.reset();
  freeLayoutObserver_.reset();
  // Another object may have become the delegate since, and that one must stay.
  if (platform::ui::ApplicationRun::shared().delegate() == this)
    platform::ui::ApplicationRun::shared().setDelegate(nullptr);
  if (applicationObject == this) applicationObject = nullptr;
}

ZEPFLAPPController* ZEPFLAPPController::shared() { return applicationObject; }

// A successful claim holding null means that another instance has the socket, and nothing is set
// up here. A failed claim is logged and ends the application through endAtOnce(), yet returns
// Running, so callers cannot tell it from a normal start by the result.
ZEPFLAPPController::Launch ZEPFLAPPController::launch() {
  auto claimed = pagekit::claimEventSocket(kPagearrangerBundleID,
                                          std::weak_ptr<ZEPFLAPPController*>(alive_), reportToLog);
  if (claimed.ok() && *claimed == nullptr) return Launch::AnotherInstance;
  if (!claimed.ok()) {
    std::fprintf(stderr, "Pagearranger: cannot open the event socket: %s\n", claimed.message().c_str());
    endAtOnce();
    return Launch::Running;
  }
  events_ = std::move(*claimed);
  // Has to come before finishLaunching(): it makes this object the delegate and registers the
  // observer, without which the launch files posted by openFile() would reach no one.
  awakeFromNib();
  platform::ui::Application::shared().setMainMenu(mainMenu_);
  platform::ui::ApplicationRun::shared().finishLaunching();
  return Launch::Running;
}

// Flushes at once so the line is out even if the process ends right after. The line is passed as
// an argument to a fixed format, so a percent sign in a file name is printed as it is.
void reportToLog(const std::string& line) {
  std::fprintf(stderr, "Pagearranger: %s\n", line.c_str());
  std::fflush(stderr);
  ::syslog(LOG_NOTICE, "Pagearranger: %s", line.c_str());
}

void ZEPFLAPPController::awakeFromNib() {
  registerMenuActions();
  mainMenu_ = makeMainMenu();
  objectMenu_ = makeObjectMenu();
  pageMenu_ = makePageMenu();
  platform::ui::ApplicationRun::shared().setDelegate(this);
  auto& center = platform::NotificationCenter::defaultCenter();
  // The callback holds a plain this, so the observer must not outlive the controller; the
  // destructor resets it.
  freeLayoutObserver_ = platform::ScopedObserver(
      center, center.addObserver(kFreeLayoutNotification, nullptr,
                                 [this](const platform::Notification& n) { notified(n); }));
  openHand_ = platform::ui::Cursor::openHandCursor();
  resizeCursorA_ = std::make_shared<platform::ui::Cursor>(
      platform::ui::Image::named("CSR_ResizeULBR"), kResizeHotSpot);
  resizeCursorB_ = std::make_shared<platform::ui::Cursor>(
      platform::ui::Image::named("CSR_ResizeURBL"), kResizeHotSpot);
  // Comes after the three menus are made, since it sets titles on their items and skips a menu
  // that is null.
  localizedMenu();
}

void ZEPFLAPPController::applicationWillFinishLaunching() {
  // The launch's open request comes before launching finishes.
  for (const std::string& file : options_.launchFiles) openFile(file);
}

void ZEPFLAPPController::applicationDidFinishLaunching() {
  // Started without a job (or with one that was not taken): nothing to do.
  if (platform::ui::DocumentController::shared().documents().empty()) {
    endAtOnce();
    return;
  }
  // Without a callback the check is skipped and no alert appears.
  if (options_.supportedPrinterInstalled && !options_.supportedPrinterInstalled())
    ZEPFLAlert::showAlert(kNotRegisteredAlertKey, false);
}

// Returns false just for an empty path. A refused file is logged and still returns true. An
// accepted one is posted as a notification, and notified() does the actual work.
bool ZEPFLAPPController::openFile(const std::string& path) {
  if (path.empty()) return false;
  const auto accepted = acceptedJobPath(path);
  if (!accepted.ok()) {
    // Refused, yet handled.
    reportToLog("not taken: " + path + ": " + accepted.message());
    return true;
  }
  platform::NotificationCenter::defaultCenter().post(
      kFreeLayoutNotification, nullptr,
      platform::Dictionary{{kPdfURLKey, platform::Value(accepted->string())}});
  return true;
}

// All jobs go into one layout document: the one found is reused, and a new one is made when there
// is none. Notifications without a path as text are ignored.
void ZEPFLAPPController::notified(const platform::Notification& notification) {
  if (notification.userInfo.empty()) return;
  const platform::Value* pdf = notification.userInfo.find(kPdfURLKey);
  if (pdf == nullptr || !pdf->isString()) return;
  platform::ui::Document* document = searchLayoutDocument();
  if (document == nullptr) {
    std::shared_ptr<platform::ui::Document> made =
        options_.makeLayoutDocument ? options_.makeLayoutDocument() : nullptr;
    // Checked before the document is registered or shown, so a missing factory or a document that
    // cannot take jobs leaves nothing behind.
    if (made == nullptr || dynamic_cast<LayoutJobReceiver*>(made.get()) == nullptr) return;
    made->makeWindowControllers();
    platform::ui::DocumentController::shared().addDocument(made);
    made->showWindows();
    // Called once for a new document, before its first PDF is added; a reused document does not
    // get it again.
    dynamic_cast<LayoutJobReceiver&>(*made).autoLayout();
    document = made.get();
  }
  // The callback holds its own copies of the handler and the path, so it touches neither this
  // controller nor the notification when it runs.
  dynamic_cast<LayoutJobReceiver&>(*document).addPDF(
      pdf->stringValue(), [taken = options_.jobTaken, path = pdf->stringValue()] {
        if (taken) taken(path);
      });
}

// Both the class name and the interface must match, so the reference cast in notified() cannot
// throw for a document found here.
platform::ui::Document* ZEPFLAPPController::searchLayoutDocument() const {
  for (const auto& document : platform::ui::DocumentController::shared().documents())
    if (document->className() == kLayoutDocumentClassName &&
        dynamic_cast<LayoutJobReceiver*>(document.get()) != nullptr)
      return document.get();
  return nullptr;
}

platform::ui::TerminateReply ZEPFLAPPController::applicationShouldTerminate() {
  if (platform::ui::DocumentController::shared().documents().empty())
    return platform::ui::TerminateReply::Now;
  // Any answer other than 1000 cancels, so open documents are given up only on that one reply.
  return ZEPFLAlert::showAlert(kQuitAlertKey, true) == 1000 ? platform::ui::TerminateReply::Now
                                                             : platform::ui::TerminateReply::Cancel;
}

bool ZEPFLAPPController::applicationShouldTerminateAfterLastWindowClosed() {
  return platform::ui::DocumentController::shared().documents().empty();
}

// Quit goes through terminate(), not endAtOnce(). Files to open may come as a single text or as a
// list of texts, and list entries of another type are skipped while the rest are still opened.
void ZEPFLAPPController::handleApplicationEvent(const platform::AppEvent& event) {
  if (event.eventClass != kCoreEventClass) return;
  if (event.eventID == kQuitEvent) {
    platform::ui::ApplicationRun::shared().terminate();
    return;
  }
  if (event.eventID != kOpenDocumentsEvent) return;
  const auto direct = event.params.find(platform::kDirectObjectKeyword);
  if (direct == event.params.end()) return;
  const platform::EventDescriptor& files = direct->second;
  if (files.type == kTextType) {
    platform::ui::ApplicationRun::shared().openFile(textOf(files));
  } else if (files.type == platform::kListDescriptorType) {
    for (const auto& file : files.list)
      if (file.type == kTextType) platform::ui::ApplicationRun::shared().openFile(textOf(file));
  }
}

void ZEPFLAPPController::localizedMenu() {
  const std::string applicationName = localizedString("MB_100");
  if (mainMenu_ != nullptr) {
    const bool toolbarHidden = toolbarIsHidden();
    for (const auto& top : mainMenu_->items()) {
      if (top->submenu() == nullptr) continue;
      // The menu bar shows the top-level item's title for its submenu.
      top->setTitle(localizedString(menuKey(top->tag())));
      for (const auto& item : top->submenu()->items()) {
        // In the main menu an item with tag 0 keeps the title it has.
        if (item->tag() == 0) continue;
        // Only the title's key changes when the toolbar is hidden; the item keeps its own tag.
        const long tag =
            item->tag() == kToolbarItemTag && toolbarHidden ? kHiddenToolbarTitleTag : item->tag();
        item->setTitle(titleFor(tag, applicationName));
      }
    }
  }
  // The context menus' items all take their tag's text, tag 0 included.
  for (const auto& menu : {objectMenu_, pageMenu_})
    if (menu != nullptr)
      for (const auto& item : menu->items()) item->setTitle(titleFor(item->tag(), applicationName));
}

// Does nothing if the options carry no callback.
void ZEPFLAPPController::endAtOnce() {
  if (options_.endAtOnce) options_.endAtOnce();
}

// Splits the paths because one list may hold at most kMaxDescriptorItems entries. If that limit
// were 100, 250 paths would give three events with 100, 100 and 50 files, in the given order. No
// paths give no event. The event built here has the shape that handleApplicationEvent() reads: a
// list of texts under the direct object.
std::vector<platform::AppEvent> openDocumentsEvents(const std::vector<std::string>& paths) {
  std::vector<platform::AppEvent> events;
  for (std::size_t first = 0; first < paths.size(); first += platform::kMaxDescriptorItems) {
    const std::size_t end = std::min(paths.size(), first + platform::kMaxDescriptorItems);
    std::vector<platform::EventDescriptor> items;
    for (std::size_t i = first; i < end; ++i) items.push_back(platform::EventDescriptor::text(paths[i]));
    events.push_back({kCoreEventClass,
                      kOpenDocumentsEvent,
                      {{platform::kDirectObjectKeyword, platform::EventDescriptor::ofList(std::move(items))}}});
  }
  return events;
}

}  // namespace pagearranger
