// Threads, mutexes and condition variables over the C++ standard library.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "qkvs/qkvs.h"

struct QKVSThread {
  std::thread thread;
};

struct QKVSMutex {
  std::mutex mutex;
};

struct QKVSCond {
  std::condition_variable_any condition;
};

extern "C" {

// Returns null for a nonzero flag, a null function, or when allocation or thread creation throws,
// so no exception crosses the C boundary.
QKVSThread* QKVSNewThread(int32_t flag, QKVSThreadFunction function, void* argument) {
  if (flag != 0 || function == nullptr) return nullptr;
  try {
    auto thread = std::make_unique<QKVSThread>();
    // The lambda copies both pointers, so the new thread needs nothing from this frame. What
    // argument points to must outlive the thread's use of it.
    thread->thread = std::thread([function, argument] { function(argument); });
    return thread.release();
  } catch (...) {
    return nullptr;
  }
}

int32_t QKVSDisposeThread(QKVSThread** thread) {
  if (thread == nullptr || *thread == nullptr) return kQKVSParamError;
  std::unique_ptr<QKVSThread> owned(*thread);
  // Destroying a joinable std::thread calls std::terminate. A thread that was not joined is
  // therefore detached and runs on without its handle.
  if (owned->thread.joinable()) owned->thread.detach();
  *thread = nullptr;
  return kQKVSNoError;
}

int32_t QKVSJoinThread(QKVSThread* thread) {
  // A joined thread is no longer joinable, so a second join gives kQKVSParamError. Joining does
  // not free the object; QKVSDisposeThread does.
  if (thread == nullptr || !thread->thread.joinable()) return kQKVSParamError;
  try {
    thread->thread.join();
  } catch (...) {
    return kQKVSParamError;
  }
  return kQKVSNoError;
}

QKVSMutex* QKVSNewMutex(int32_t flag) {
  if (flag != 0) return nullptr;
  try {
    return std::make_unique<QKVSMutex>().release();
  } catch (...) {
    return nullptr;
  }
}

int32_t QKVSDisposeMutex(QKVSMutex* mutex) {
  if (mutex == nullptr) return kQKVSParamError;
  // The unique_ptr deletes the mutex on return, so no thread may hold it at that point.
  std::unique_ptr<QKVSMutex> owned(mutex);
  return kQKVSNoError;
}

int32_t QKVSLockMutex(QKVSMutex* mutex) {
  if (mutex == nullptr) return kQKVSParamError;
  try {
    mutex->mutex.lock();
  } catch (...) {
    return kQKVSParamError;
  }
  return kQKVSNoError;
}

int32_t QKVSTryLockMutex(QKVSMutex* mutex) {
  if (mutex == nullptr) return kQKVSParamError;
  // 0 means the lock was taken, 1 that it was not.
  return mutex->mutex.try_lock() ? 0 : 1;
}

int32_t QKVSUnlockMutex(QKVSMutex* mutex) {
  if (mutex == nullptr) return kQKVSParamError;
  mutex->mutex.unlock();
  return kQKVSNoError;
}

QKVSCond* QKVSNewCond(int32_t flag) {
  if (flag != 0) return nullptr;
  try {
    return std::make_unique<QKVSCond>().release();
  } catch (...) {
    return nullptr;
  }
}

int32_t QKVSDisposeCond(QKVSCond* cond) {
  if (cond == nullptr) return kQKVSParamError;
  std::unique_ptr<QKVSCond> owned(cond);
  return kQKVSNoError;
}

int32_t QKVSWaitCond(QKVSCond* cond, QKVSMutex* mutex) {
  if (cond == nullptr || mutex == nullptr) return kQKVSParamError;
  // condition_variable_any can wait on a bare std::mutex. The caller must hold it; it is released
  // during the wait and held again on return. Wake-ups can be spurious, so wait in a loop that
  // tests the condition.
  cond->condition.wait(mutex->mutex);
  return kQKVSNoError;
}

int32_t QKVSSignalCond(QKVSCond* cond) {
  if (cond == nullptr) return kQKVSParamError;
  // Wakes all waiters, not one, so a woken thread may find its condition already used up.
  cond->condition.notify_all();
  return kQKVSNoError;
}

}  // extern "C"
