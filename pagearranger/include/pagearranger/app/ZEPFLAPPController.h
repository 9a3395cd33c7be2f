// The free layout application's spine: the application object and its own
// delegate. It takes the job PDFs the layout's PDF-workflow item hands over
// (an open request per job: the launch's file, then open-documents events
// 'aevt'/'odoc' on the application's event socket), keeps the paths the
// intake check accepts (intake_path.h) and puts every job into the one
// layout document, made by the first. It also titles the menus from the
// strings table, holds the context menus and cursors the layout view asks
// for, and decides when the application quits.
//
// The event socket is the application's claim on its bundle identifier
// ("<vendor prefix>.Pagearranger"): a second start whose claim finds the
// first hands its files to it and ends (main.cpp). The socket also takes
// 'aevt' 'quit', a request to quit asked as the Quit item asks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <suite/vendor.h>

#include "pagearranger/app/layout_job_receiver.h"
#include "platform/core/notification_center.h"
#include "platform/ipc/application_events.h"
#include "platform/ui/application_run.h"
#include "platform/ui/cursor.h"
#include "platform/ui/menu.h"
#include "platform/ui/object.h"
#include "platform/ui/window.h"

namespace pagearranger {

inline constexpr const char* kPagearrangerBundleID = SUITE_VENDOR_PREFIX ".Pagearranger";
// The local notification of an accepted job: userInfo {"pdfURL": path}.
inline constexpr const char* kFreeLayoutNotification = "FreeLayout";
inline constexpr const char* kPdfURLKey = "pdfURL";
// The saved configuration of the layout window's toolbar.
inline constexpr const char* kToolbarConfigurationKey = "NSToolbar Configuration LayoutToolbar";
// The class name of the layout document.
inline constexpr const char* kLayoutDocumentClassName = "ZEPFLLayoutDocument";

struct ControllerOptions {
  // Makes the layout document.
  LayoutDocumentFactory makeLayoutDocument;
  // Whether a supported printer is among the installed printers (the
  // printer list's check of the installed printer types); none: yes.
  std::function<bool()> supportedPrinterInstalled;
  // The files of the launch, opened before launching finishes.
  std::vector<std::string> launchFiles;
  // Ends the program at once, without asking anyone (a launch without an
  // accepted job, an event socket that cannot be served).
  std::function<void()> endAtOnce;
  // Told after a job went to the layout document.
  std::function<void(const std::string& path)> jobTaken;
  // Shows a window of the application on the screen (the preferences
  // window, the About panel); none: the windows stay in the model.
  std::function<void(const std::shared_ptr<platform::ui::Window>& window)> showWindow;
};

// One line of the application's own ("Pagearranger: ..."): on stderr and in
// the system log, where a person finds what the application refused.
void reportToLog(const std::string& line);

class ZEPFLAPPController : public platform::ui::Responder, public platform::ui::ApplicationDelegate {
 public:
  // init: nothing but the options kept.
  explicit ZEPFLAPPController(ControllerOptions options);
  // dealloc: stops observing "FreeLayout", gives the event socket up.
  ~ZEPFLAPPController() override;
  ZEPFLAPPController(const ZEPFLAPPController&) = delete;
  ZEPFLAPPController& operator=(const ZEPFLAPPController&) = delete;
  std::string className() const override { return "ZEPFLAPPController"; }

  // The application object of the process (null when there is none).
  static ZEPFLAPPController* shared();

  enum class Launch { Running, AnotherInstance };
  // Claims the event socket (AnotherInstance, and nothing else done, when
  // another process holds it), wakes from the main nib (awakeFromNib) and
  // finishes launching: the launch's files first, then the events that came
  // meanwhile, then applicationDidFinishLaunching.
  Launch launch();

  void awakeFromNib() override;
  void applicationWillFinishLaunching() override;
  void applicationDidFinishLaunching() override;
  // application:openFile: false only for an empty path; an accepted path is
  // posted as "FreeLayout" (delivered before this returns), any other
  // refused with one line naming it and the reason (reportToLog).
  bool openFile(const std::string& path) override;
  bool applicationShouldOpenUntitledFile() const { return false; }
  platform::ui::TerminateReply applicationShouldTerminate() override;
  bool applicationShouldTerminateAfterLastWindowClosed() override;
  // The application menu's and Window menu's commands
  // (application_actions.cpp): Show All while Hide has iconified windows,
  // Close and Minimize while a window is in front, Preferences while
  // the layout document is open.
  bool validateUserInterfaceItem(const platform::ui::UserInterfaceItem& item) override;
  void showAboutPanel();
  const std::shared_ptr<platform::ui::Window>& aboutPanel() const { return aboutPanel_; }

  // "FreeLayout": the job into the layout document, made first when there
  // is none.
  void notified(const platform::Notification& notification);
  // The first document of the document controller whose class name is
  // "ZEPFLLayoutDocument" (and that takes jobs), or null.
  platform::ui::Document* searchLayoutDocument() const;
  // An event on the event socket: 'odoc' opens its files (one text, or a
  // list of texts), 'quit' asks to quit; others are ignored.
  void handleApplicationEvent(const platform::AppEvent& event);
  // Titles every menu item from the strings table.
  void localizedMenu();

  const std::shared_ptr<platform::ui::Menu>& objectMenu() const { return objectMenu_; }
  const std::shared_ptr<platform::ui::Menu>& pageMenu() const { return pageMenu_; }
  const std::shared_ptr<platform::ui::Cursor>& myOpenHandCursor() const { return openHand_; }
  const std::shared_ptr<platform::ui::Cursor>& resizeCursorA() const { return resizeCursorA_; }
  const std::shared_ptr<platform::ui::Cursor>& resizeCursorB() const { return resizeCursorB_; }

  // The fields of the main nib and the cursors.
  std::shared_ptr<platform::ui::Menu> mainMenu_;
  std::shared_ptr<platform::ui::Menu> objectMenu_;
  std::shared_ptr<platform::ui::Menu> pageMenu_;
  std::shared_ptr<platform::ui::Cursor> openHand_;
  std::shared_ptr<platform::ui::Cursor> resizeCursorA_;
  std::shared_ptr<platform::ui::Cursor> resizeCursorB_;

 private:
  void endAtOnce();
  void registerMenuActions();

  ControllerOptions options_;
  platform::ScopedObserver freeLayoutObserver_;
  std::unique_ptr<platform::ApplicationEvents> events_;
  // Lets an event queued on the main loop reach the controller only while
  // it lives.
  std::shared_ptr<ZEPFLAPPController*> alive_;
  // The windows Hide iconified (their numbers).
  std::vector<long> hiddenWindows_;
  std::shared_ptr<platform::ui::Window> aboutPanel_;
};

// The open-documents events that hand paths to a running instance (at most
// kMaxDescriptorItems paths an event).
std::vector<platform::AppEvent> openDocumentsEvents(const std::vector<std::string>& paths);

}  // namespace pagearranger
