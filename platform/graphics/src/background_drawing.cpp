#include "platform/graphics/background_drawing.h"

#include <exception>
#include <mutex>
#include <utility>

#include "platform/core/main_loop.h"
#include "platform/core/operation_queue.h"
#include "platform/graphics/pdf_document.h"

namespace platform {

namespace {

std::atomic<bool> backgroundEnabled{false};
// Set by finish(): work not begun draws nothing.
std::atomic<bool> finishing{false};
std::atomic<int> drawingsPending{0};

std::mutex runnerMutex;
std::function<void(BackgroundDrawing::Work)>& customRunner() {
  static std::function<void(BackgroundDrawing::Work)> runner;
  return runner;
}

// Two workers: a window shows a few pages at once, and a drawing that
// takes long leaves the other for the rest. Made on first use and kept for
// the life of the process; finish() waits until they are idle.
std::mutex workersMutex;
OperationQueue* workersQueue = nullptr;

OperationQueue& workers() {
  std::lock_guard lock(workersMutex);
  if (workersQueue == nullptr) workersQueue = new OperationQueue(2);
  return *workersQueue;
}

}  // namespace

void BackgroundDrawing::setEnabled(bool enabled) {
  if (enabled) finishing.store(false);
  backgroundEnabled.store(enabled);
}
bool BackgroundDrawing::enabled() { return backgroundEnabled.load(); }

void BackgroundDrawing::setRunner(std::function<void(Work)> runner) {
  std::lock_guard lock(runnerMutex);
  customRunner() = std::move(runner);
}

std::shared_ptr<const PdfDocument> BackgroundDrawing::documentForDrawing(
    std::shared_ptr<const PdfDocument> shared, bool inBackground) {
  if (!inBackground || !shared) return shared;
  // The thread's last document, kept while the shared one it was opened
  // for lives (a new shared one at the same address is another document).
  struct Opened {
    std::weak_ptr<const PdfDocument> over;
    std::shared_ptr<const PdfDocument> own;
  };
  thread_local Opened last;
  if (last.own && !last.over.expired() && last.over.lock() == shared) return last.own;
  last = {};
  auto own = PdfDocument::open(shared->bytes(), shared->limits());
  if (!own) return nullptr;
  last = {shared, std::make_shared<const PdfDocument>(std::move(own).value())};
  return last.own;
}

void BackgroundDrawing::postFollowUp(Work work) {
  ++drawingsPending;
  MainLoop::main().post([work = std::move(work)] {
    --drawingsPending;
    if (work) work();
  });
}

int BackgroundDrawing::pending() { return drawingsPending.load(); }

bool BackgroundDrawing::waitUntilDelivered(std::chrono::milliseconds timeout) {
  if (pending() == 0) return true;
  return MainLoop::main().runUntil([] { return pending() == 0; },
                                   std::chrono::duration_cast<Clock::Duration>(timeout)) ==
         MainLoop::RunResult::ConditionMet;
}

void BackgroundDrawing::startWork(std::shared_ptr<DrawingTicket> ticket,
                                  std::function<Work()> draw) {
  ++drawingsPending;
  Work work = [ticket, draw = std::move(draw)] {
    // Not begun yet and no longer wanted: nothing is drawn. A drawing that
    // fails delivers nothing either; the window keeps what it shows.
    Work deliver;
    try {
      if (!ticket->cancelled() && !finishing.load()) deliver = draw();
    } catch (const std::exception&) {
    }
    // Counted as delivered once its delivery begins: a delivery may itself
    // wait for the drawings it starts (a job taken in, then its window's
    // picture), which must not include its own.
    MainLoop::main().post([deliver = std::move(deliver)] {
      --drawingsPending;
      if (deliver) deliver();
    });
  };
  std::function<void(Work)> runner;
  {
    std::lock_guard lock(runnerMutex);
    runner = customRunner();
  }
  if (runner) {
    runner(std::move(work));
  } else {
    workers().add(std::move(work));
  }
}

void BackgroundDrawing::finish() {
  backgroundEnabled.store(false);
  finishing.store(true);
  OperationQueue* queue = nullptr;
  {
    std::lock_guard lock(workersMutex);
    queue = workersQueue;
  }
  if (queue == nullptr) return;
  try {
    queue->waitUntilAllOperationsAreFinished();
  } catch (...) {
    // A drawing's failure was already its own (nothing delivered); the
    // program is ending and has nothing to do with it.
  }
}

}  // namespace platform
