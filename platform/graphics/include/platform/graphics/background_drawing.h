// Pictures of pages for windows, drawn off the main thread so that a slow
// page never freezes a window: the window asks for a picture, goes on, and
// is handed the picture on the main loop when it is ready.
//
//   auto ticket = platform::BackgroundDrawing::start(
//       [bytes, limits](const platform::DrawingTicket& ticket) { ... a picture ... },
//       [this](Picture picture) { show(picture); redraw(); });
//   ticket->cancel();   // asked for another picture instead: this one is dropped
//
// The drawing runs on a worker thread with its own objects (a PdfDocument
// opened over the shared bytes: Poppler's objects belong to one thread). A
// cancelled drawing is not started when it has not begun, and its picture
// is never delivered; one that has begun may look at ticket.cancelled()
// between its steps. Delivery runs on MainLoop::main().
//
// Windows draw in the background only once a program turns it on (the
// applications do, with a display); otherwise start() draws at once on the
// calling thread and delivers before it returns, as drawing always did, so
// that models drawn without a window (the layout's tests, headless acts)
// are drawn where they are asked.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class PdfDocument;

class DrawingTicket {
 public:
  // Main thread: the picture is not wanted any more.
  void cancel() { cancelled_.store(true); }
  // Any thread.
  bool cancelled() const { return cancelled_.load(); }

 private:
  std::atomic<bool> cancelled_{false};
};

class BackgroundDrawing {
 public:
  using Work = std::function<void()>;

  // Whether windows draw in the background (off until a program turns it on).
  static void setEnabled(bool enabled);
  static bool enabled();

  // Where background work runs: by default a queue of two worker threads.
  // A test may hand the work to one of its own (to run it when it chooses);
  // an empty runner restores the default.
  static void setRunner(std::function<void(Work)> runner);

  // Starts a drawing; see above.
  template <class Picture>
  static std::shared_ptr<DrawingTicket> start(
      std::function<Picture(const DrawingTicket&)> draw, std::function<void(Picture)> deliver) {
    auto ticket = std::make_shared<DrawingTicket>();
    if (!enabled()) {
      deliver(draw(*ticket));
      return ticket;
    }
    startWork(ticket, [ticket, draw = std::move(draw), deliver = std::move(deliver)]() mutable {
      auto picture = std::make_shared<Picture>(draw(*ticket));
      return Work([ticket, picture, deliver = std::move(deliver)] {
        if (!ticket->cancelled()) deliver(std::move(*picture));
      });
    });
    return ticket;
  }

  // The document a drawing reads: in the background one of the worker's own
  // over the same bytes and limits (Poppler's objects belong to one
  // thread), else the shared one itself. None when there is none or it
  // cannot be opened again. Each worker keeps the last document it opened
  // and hands it out again for the same shared document: opening a file of
  // thousands of pages for each of its pages would cost more than drawing
  // them.
  static std::shared_ptr<const PdfDocument> documentForDrawing(
      std::shared_ptr<const PdfDocument> shared, bool inBackground);

  // Main thread: runs `work` on a later turn of the main loop, counted among
  // the pending drawings until it has run, so that waitUntilDelivered also
  // waits for what deliveries left to do together (one layout for all the
  // pictures delivered in one turn).
  static void postFollowUp(Work work);

  // Drawings started and neither delivered nor dropped yet (follow-ups
  // included).
  static int pending();
  // On the main loop's thread: runs the loop until every drawing started so
  // far has been delivered or dropped; false when the time passed first.
  // Screenshots and tests wait for the pictures this way.
  static bool waitUntilDelivered(std::chrono::milliseconds timeout);

  // Before a program that turned background drawing on ends: drawings not
  // begun are dropped, the ones being drawn are waited for, and background
  // drawing is off afterwards (setEnabled(true) turns it on again). The
  // workers are not joined at exit: left drawing, they would go on using
  // qpdf and Poppler while the process's exit tears those libraries' own
  // state down. Pictures are not delivered. Main thread; a runner set by a
  // test is not waited for.
  static void finish();

 private:
  // Runs `draw` in the background; the task it answers is run on the main
  // loop (unless the ticket is cancelled by then).
  static void startWork(std::shared_ptr<DrawingTicket> ticket, std::function<Work()> draw);
};

}  // namespace platform
