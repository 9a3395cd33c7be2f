// A utility control plug-in for the direct-control receiver's tests: built
// as a Devicelink2 bundle whose principal class records every call and
// answers what the test scripted, and posts only when the test says so.
//
// The plug-in object and the test share this state through a shared library
// (one copy in the process however the bundle is loaded):
//
//   auto& control = ScriptedControl::shared();
//   control.reset();
//   ... the receiver loads the bundle and calls printerCleaning ...
//   ASSERT_TRUE(control.waitForCalls("printerCleaning", 1));
//   control.postStatus(0, 0, "Cleaning");   // as the plug-in, from its object
//   control.postEnd();
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace servicekit::test {

struct PluginCall {
  std::string method;
  platform::Dictionary request;
};

class ScriptedControl {
 public:
  static ScriptedControl& shared();
  // Forgets the object, the calls and the answers.
  void reset();

  // --- the plug-in's side -------------------------------------------------------------
  void attach(const void* object, std::string notifyName, std::int16_t modelID,
              std::string printerID, bool debugFlag);
  void detach(const void* object);
  // Records a call; the answer of requests that answer.
  bool record(std::string method, platform::Dictionary request = {});

  // --- the test's side ----------------------------------------------------------------
  void setAnswer(bool answer);
  // Whether the plug-in posts a start status (event 0, status 0, the
  // method's name) for the operations that answer nothing, as the real
  // plug-in posts its start before it returns. Off by default.
  void setAnnounces(bool announces);
  bool announces() const;
  // Called after each call is recorded (a test wakes its main loop with it).
  void setOnCall(std::function<void()> onCall);
  std::vector<PluginCall> calls() const;
  std::vector<std::string> methods() const;
  bool waitForCalls(const std::string& method, std::size_t count);
  const void* object() const;
  std::string notifyName() const;
  bool debugFlag() const;
  std::string printerID() const;

  // Posts as the plug-in: a status, or the end of an operation (no user info).
  void postStatus(int eventCode, int statusCode, const std::string& message);
  void postEnd();
  // Posts under the same name from another object.
  void postFromAnotherObject(const platform::Dictionary& userInfo);

  // What the plug-in's getters answer.
  void setCurrentJob(std::string job);
  void setPopHeader(std::optional<platform::Data> header);
  void setMDX(std::optional<platform::Dictionary> answer);
  void setMDN(std::optional<platform::Dictionary> answer);
  void setICCProfile(std::optional<platform::Dictionary> answer);
  void setDone(bool done);
  std::string currentJob() const;
  std::optional<platform::Data> popHeader() const;
  std::optional<platform::Dictionary> mdx() const;
  std::optional<platform::Dictionary> mdn() const;
  std::optional<platform::Dictionary> iccProfile() const;
  bool done() const;

 private:
  mutable std::mutex lock_;
  std::condition_variable changed_;
  const void* object_ = nullptr;
  std::string notifyName_;
  std::string printerID_;
  bool debugFlag_ = false;
  bool answer_ = true;
  bool announces_ = false;
  std::function<void()> onCall_;
  std::vector<PluginCall> calls_;
  std::string currentJob_;
  std::optional<platform::Data> popHeader_;
  std::optional<platform::Dictionary> mdx_, mdn_, icc_;
  bool done_ = false;
};

}  // namespace servicekit::test
