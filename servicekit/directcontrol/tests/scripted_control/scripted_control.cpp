/*
 * Holds one process-wide record that a plug-in object and a test both work on. The plug-in side
 * attaches itself and records its calls; the test side scripts the answers, waits for calls and
 * posts notifications under the plug-in's name and object. One mutex guards the state, and a
 * condition variable wakes waiting tests when a call arrives. Since the state outlives each
 * plug-in object, a test calls reset before it scripts anything, or it sees calls and answers left
 * by the one before.
 */
#include "scripted_control.h"

#include <algorithm>
#include <chrono>

#include "platform/core/notification_center.h"

namespace servicekit::test {

ScriptedControl& ScriptedControl::shared() {
  static ScriptedControl control;
  return control;
}

void ScriptedControl::reset() {
  std::lock_guard lock(lock_);
  object_ = nullptr;
  notifyName_.clear();
  printerID_.clear();
  debugFlag_ = false;
  answer_ = true;
  announces_ = false;
  onCall_ = nullptr;
  calls_.clear();
  currentJob_.clear();
  popHeader_.reset();
  mdx_.reset();
  mdn_.reset();
  icc_.reset();
  done_ = false;
}

void ScriptedControl::attach(const void* object, std::string notifyName, std::int16_t,
                             std::string printerID, bool debugFlag) {
  std::lock_guard lock(lock_);
  object_ = object;
  notifyName_ = std::move(notifyName);
  printerID_ = std::move(printerID);
  debugFlag_ = debugFlag;
  changed_.notify_all();
}

void ScriptedControl::detach(const void* object) {
  std::lock_guard lock(lock_);
  // Clears the pointer only if it is still the caller's own. If B attaches before A is destroyed,
  // A's detach leaves B in place. The name and printer ID stay until the next attach or reset.
  if (object_ == object) object_ = nullptr;
}

bool ScriptedControl::record(std::string method, platform::Dictionary request) {
  std::function<void()> onCall;
  bool answer = false;
  {
    std::lock_guard lock(lock_);
    calls_.push_back({std::move(method), std::move(request)});
    changed_.notify_all();
    // The callback and the answer are copied under the lock, and the callback runs after it is
    // released. The mutex is not recursive, so a callback that used calls() or setAnswer() would
    // otherwise deadlock. A setAnswer(false) made inside the callback takes effect from the next
    // call.
    onCall = onCall_;
    answer = answer_;
  }
  if (onCall) onCall();
  return answer;
}

void ScriptedControl::setOnCall(std::function<void()> onCall) {
  std::lock_guard lock(lock_);
  onCall_ = std::move(onCall);
}

void ScriptedControl::setAnswer(bool answer) {
  std::lock_guard lock(lock_);
  answer_ = answer;
}

std::vector<PluginCall> ScriptedControl::calls() const {
  std::lock_guard lock(lock_);
  return calls_;
}

std::vector<std::string> ScriptedControl::methods() const {
  std::lock_guard lock(lock_);
  std::vector<std::string> names;
  for (const auto& call : calls_) names.push_back(call.method);
  return names;
}

bool ScriptedControl::waitForCalls(const std::string& method, std::size_t count) {
  std::unique_lock lock(lock_);
  // Counts matching calls since the last reset, including those made before the wait began, so a
  // call that comes early is not missed. With two printerCleaning calls and one printerNozzleCheck
  // recorded, a wait for printerCleaning and 2 returns true at once. After 60 seconds without
  // enough calls it returns false.
  return changed_.wait_for(lock, std::chrono::seconds(60), [&] {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const auto& c) {
             return c.method == method;
           })) >= count;
  });
}

const void* ScriptedControl::object() const {
  std::lock_guard lock(lock_);
  return object_;
}

std::string ScriptedControl::notifyName() const {
  std::lock_guard lock(lock_);
  return notifyName_;
}

bool ScriptedControl::debugFlag() const {
  std::lock_guard lock(lock_);
  return debugFlag_;
}

std::string ScriptedControl::printerID() const {
  std::lock_guard lock(lock_);
  return printerID_;
}

void ScriptedControl::postStatus(int eventCode, int statusCode, const std::string& message) {
  // Both getters take and release the lock themselves, so it is not held while observers run and
  // they may call back into this class.
  platform::NotificationCenter::defaultCenter().post(
      notifyName(), object(),
      platform::Dictionary{{"ZEPUtilityEventCode", eventCode},
                           {"ZEPUtilityStatusCode", statusCode},
                           {"ZEPUtilityStatusMessage", message}});
}

void ScriptedControl::setAnnounces(bool announces) {
  std::lock_guard lock(lock_);
  announces_ = announces;
}

bool ScriptedControl::announces() const {
  std::lock_guard lock(lock_);
  return announces_;
}

void ScriptedControl::postEnd() {
  platform::NotificationCenter::defaultCenter().post(notifyName(), object(), {});
}

void ScriptedControl::postFromAnotherObject(const platform::Dictionary& userInfo) {
  // A static gives an address that stays valid and differs from that of any plug-in object.
  static const int another = 0;
  platform::NotificationCenter::defaultCenter().post(notifyName(), &another, userInfo);
}

// Each use defines a locked setter and a getter that returns a copy, so callers never hold a
// reference into guarded state.
#define SCRIPTED_SETTER(setter, getter, type, member) \
  void ScriptedControl::setter(type value) {          \
    std::lock_guard lock(lock_);                      \
    member = std::move(value);                        \
  }                                                   \
  type ScriptedControl::getter() const {              \
    std::lock_guard lock(lock_);                      \
    return member;                                    \
  }
SCRIPTED_SETTER(setCurrentJob, currentJob, std::string, currentJob_)
SCRIPTED_SETTER(setPopHeader, popHeader, std::optional<platform::Data>, popHeader_)
SCRIPTED_SETTER(setMDX, mdx, std::optional<platform::Dictionary>, mdx_)
SCRIPTED_SETTER(setMDN, mdn, std::optional<platform::Dictionary>, mdn_)
SCRIPTED_SETTER(setICCProfile, iccProfile, std::optional<platform::Dictionary>, icc_)
SCRIPTED_SETTER(setDone, done, bool, done_)
#undef SCRIPTED_SETTER

}  // namespace servicekit::test
