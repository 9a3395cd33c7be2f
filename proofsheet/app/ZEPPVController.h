// The preview application's spine: the application object and its own
// delegate. It takes jobs over the hand-over paths (handover.h), checks that
// the destination printer supports the preview, and makes one preview
// document per accepted job, in the order the jobs came. It also localizes
// the main menu and decides when the application quits.
//
//   before 11.0   the job of the process arguments (awakeFromNib), then
//                 'GURL' events on the application's event socket
//   11.0 and on   "tQXPreviewNewJobNotification"; the event socket is opened
//                 after the observation, so a sender that reaches the socket
//                 knows its notification will be heard
//
// The event socket is the application's claim on its bundle identifier: a
// second instance whose claim fails ends at once. The socket also takes
// 'aevt' 'quit', a request to quit (asked like the Quit menu item).
//
// What is refused without a window to say it in (a hand-over path outside
// the spool, a connection the event socket closed) is one line each in the
// refusal log (refusal_log.h); a job whose PDF cannot be read, or whose
// numeric options are out of range, is named in an alert.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "handover.h"
#include "job_settings.h"
#include "opened_job_pdf.h"
#include "platform/core/notification_center.h"
#include "platform/ipc/application_events.h"
#include "platform/ipc/distributed_notifications.h"
#include "platform/ui/application_run.h"
#include "platform/ui/menu.h"
#include "platform/ui/object.h"

namespace proofsheet {

class ZEPPVDocument;

struct ControllerOptions {
  // Makes the job settings of each job (and of each printer check).
  JobSettingsFactory makeJobSettings;
  // The process arguments (read below 11.0).
  std::vector<std::string> arguments;
  // Ends the program at once, without asking anyone (a wrong argument
  // count, a second instance).
  std::function<void()> endAtOnce;
  // Told when a document has taken its job in completely (after its scan).
  std::function<void(ZEPPVDocument&)> documentTakenIn;
  // Shows a document's panel on the screen (none without one).
  std::function<void(const std::shared_ptr<platform::ui::Window>&)> showWindow;
  // Whether a scripted run still waits for jobs it was told to take: then
  // closing the last window (a job printed) does not quit the application.
  std::function<bool()> awaitingMoreJobs;
};

class ZEPPVController : public platform::ui::Responder, public platform::ui::ApplicationDelegate {
 public:
  // init: observes the local notification "Preview".
  explicit ZEPPVController(ControllerOptions options);
  ~ZEPPVController() override;
  ZEPPVController(const ZEPPVController&) = delete;
  ZEPPVController& operator=(const ZEPPVController&) = delete;
  std::string className() const override { return "ZEPPVController"; }

  // The application object of the process (null when there is none).
  static ZEPPVController* shared();
  // The application-wide lock of the spool scans: the controller's, or one
  // of the process while there is no controller.
  static std::mutex& scanLock();

  // Loads the nib "MainMenu" (which wakes the controller: awakeFromNib)
  // and finishes launching. False when the nib cannot be loaded.
  bool launch();

  void awakeFromNib() override;
  void applicationWillFinishLaunching() override;
  bool applicationShouldTerminateAfterLastWindowClosed() override;
  platform::ui::TerminateReply applicationShouldTerminate() override;
  // application:openFile: answers YES for any file name and opens nothing.
  bool openFile(const std::string& path) override { return !path.empty(); }
  bool applicationShouldOpenUntitledFile() const { return false; }

  // An event on the event socket (on the main loop): 'aevt' 'quit' asks to
  // quit; others go to handleGetURLEvent.
  void handleApplicationEvent(const platform::AppEvent& event);
  // The run-time hand-overs (on the main loop).
  void getNewJobNotification(const platform::Dictionary& userInfo);
  void handleGetURLEvent(const platform::AppEvent& event);
  // The local notification "Preview": one document for the job.
  void notified(const platform::Notification& notification);

  std::mutex& spoolPdfScan() { return *spoolPdfScan_; }
  void localizedMenu();
  std::uint32_t osVersion() const;

  // Whether this instance holds the application's claim (serves events).
  bool ownsEventSocket() const { return events_ != nullptr; }

  // The main menu (outlet of "MainMenu").
  std::shared_ptr<platform::ui::Menu> mainMenu_;

 private:
  // The printer check of the run-time paths, then "Preview" or the alert.
  void checkPrinterAndPost(const JobHandOver& job);
  void postPreview(const JobHandOver& job);
  // The spooled PDF the hand-over names, when it may be taken (handover.h);
  // the job with that canonical path. A refused path is logged with the
  // hand-over path it came by.
  static std::optional<JobHandOver> withAcceptedPdf(std::optional<JobHandOver> job,
                                                    std::string_view path);
  // The rest of "Preview" once the job's PDF was opened (off the main
  // thread, see notified).
  void takeIn(const JobHandOver& job, OpenedJobPdf opened);
  void claimEventSocket();
  void endAtOnce();

  ControllerOptions options_;
  std::unique_ptr<std::mutex> spoolPdfScan_;
  platform::ScopedObserver previewObserver_;
  std::unique_ptr<platform::DistributedNotificationObserver> newJobObserver_;
  std::unique_ptr<platform::ApplicationEvents> events_;
  // Lets the observer thread's hand-over reach the main loop only while the
  // controller lives.
  std::shared_ptr<ZEPPVController*> alive_;
};

}  // namespace proofsheet
