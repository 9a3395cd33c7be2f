// Observable properties: a value with observers that hear every change, the
// model side of bindings (bindings.h) and of an object observing its own
// properties.
//
//   Property<bool> purge{"purgeLastAnswers", false};
//   Observation watching = purge.observe([](const bool& before, const bool& now) { ... });
//   purge.set(true);                 // the observer hears false -> true
//
// Setting the value it already holds tells nobody. An observer may set the
// property again (the new value is announced in turn). Observers live as
// long as the Observation that observe() answered; the property may end
// first (the Observation then does nothing).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace platform::ui {

// Keeps one observer registered while it lives.
class Observation {
 public:
  Observation() = default;
  explicit Observation(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Observation(Observation&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
  Observation& operator=(Observation&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Observation(const Observation&) = delete;
  Observation& operator=(const Observation&) = delete;
  ~Observation() { cancel(); }

  // Unregisters the observer now.
  void cancel() {
    if (cancel_) std::exchange(cancel_, {})();
  }

 private:
  std::function<void()> cancel_;
};

template <class T>
class Property {
 public:
  using Observer = std::function<void(const T& before, const T& now)>;

  explicit Property(std::string name, T initial = T{})
      : state_(std::make_shared<State>(std::move(name), std::move(initial))) {}
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  const std::string& name() const { return state_->name; }
  const T& get() const { return state_->value; }
  void set(T value) { setState(*state_, std::move(value)); }

  [[nodiscard]] Observation observe(Observer observer) {
    const int id = state_->nextId++;
    state_->observers.emplace(id, std::move(observer));
    return Observation([weak = std::weak_ptr<State>(state_), id] {
      if (auto state = weak.lock()) state->observers.erase(id);
    });
  }

  // A setter that stays safe after the property ends (it then does nothing):
  // for controls whose actions may outlive the object that owns the property.
  std::function<void(T)> weakSetter() const {
    return [weak = std::weak_ptr<State>(state_)](T value) {
      if (auto state = weak.lock()) setState(*state, std::move(value));
    };
  }

 private:
  struct State {
    State(std::string n, T v) : name(std::move(n)), value(std::move(v)) {}
    std::string name;
    T value;
    std::map<int, Observer> observers;
    int nextId = 0;
  };

  static void setState(State& state, T value) {
    if (state.value == value) return;
    T before = std::exchange(state.value, std::move(value));
    const T now = state.value;
    // A copy: an observer may add or remove observers.
    const auto observers = state.observers;
    for (const auto& [id, observer] : observers) observer(before, now);
  }

  std::shared_ptr<State> state_;
};

}  // namespace platform::ui
