// The application, modal runs, alerts and the scripted presenter.
#include "platform/ui/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/ui/alert.h"
#include "platform/ui/menu.h"
#include "platform/ui/presenter.h"
#include "platform/ui/view_observer.h"
#include "platform/ui/window.h"

// Holds the state the whole application shares and routes alerts and modal windows to a presenter,
// a ScriptedPresenter until another is set. Modal runs form a stack: a ModalSession pushes an
// entry and pops it when destroyed, stopModalWithCode writes a code into the top entry, and
// pendingModalCode reads it back. The ScriptedPresenter compares what is shown, in order, with
// expectations queued beforehand, keeps a history and throws UnexpectedModal on a mismatch.
extern char** environ;

namespace platform::ui {

// --- Application ----------------------------------------------------------------

Application::Application() { reset(); }

Application& Application::shared() {
  static Application application;
  return application;
}

// The constructor gets its starting values here too, so nothing in it may call
// Application::shared(), whose static is still being built at that time. No ModalSession may be
// alive during a later call: the stack is emptied here, and the session's destructor pops it
// without looking.
void Application::reset() {
  direction_ = LayoutDirection::LeftToRight;
  beeps_ = 0;
  headless_ = true;
  openedURLs_.clear();
  presenter_ = std::make_shared<ScriptedPresenter>();
  modalRuns_.clear();
  measurer_ = std::make_shared<FixedTextMeasurer>();
  currentEvent_.reset();
  runLoop_.reset();
  // --- actions, the main menu and windows ---
  setMainMenu(nullptr);
}

namespace {

// Tells the person at the screen why a page was not opened, with its
// address so that it can be opened by hand.
void explainUnopenedPage(const std::string& message, const std::string& url) {
  Alert alert;
  alert.setMessageText(message);
  alert.setInformativeText("The page's address is " + url);
  alert.addButtonWithTitle("OK");
  alert.runModal();
}

}  // namespace

bool Application::openURL(const std::string& url) {
  assertMainThread();
  // Only web pages: a URL from a PPD or a strings table must never start a
  // program or open a local file.
  bool web = url.rfind("https://", 0) == 0;
  // Refuses spaces, control characters and DEL anywhere in the URL. The cast matters where char is
  // signed: bytes from 0x80 up would otherwise be negative and count as below 0x21.
  for (const char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7F) web = false;
  if (!web) {
    // Headless, the refusal is told by the return value alone; an alert would go to the presenter,
    // and the scripted one throws for an alert it does not expect.
    if (!headless_)
      explainUnopenedPage("The page was not opened: only secure web pages (https) are.", url);
    return false;
  }
  // Headless, the URL is recorded and counts as opened, but no program starts.
  if (headless_) {
    openedURLs_.push_back(url);
    return true;
  }
  pid_t pid = 0;
  std::string program = "xdg-open";
  std::string argument = url;
  // The argument list takes pointers to writable characters, hence the local copies of both
  // strings. No shell is involved, so characters such as & or ; in the URL have no special meaning
  // here.
  char* argv[] = {program.data(), argument.data(), nullptr};
  int status = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
    openedURLs_.push_back(url);
    // xdg-open hands the URL over and ends; reap it so no zombie stays.
    waitpid(pid, &status, 0);
    // A failed start and an exit status other than 0 both lead to the explanation below; by then a
    // URL whose program did start is already in openedURLs_.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  }
  // No program to open it, or none that could: the person opens it by hand.
  explainUnopenedPage("No program to open web pages is set up.", url);
  return false;
}

// Null is ignored, which keeps presenter_ set from reset onwards; runModalForWindow uses it
// without a check.
void Application::setPresenter(std::shared_ptr<Presenter> presenter) {
  if (presenter != nullptr) presenter_ = std::move(presenter);
}

void Application::setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  if (measurer != nullptr) measurer_ = std::move(measurer);
}

long Application::runModalForWindow(Window& window) {
  assertMainThread();
  // The session has to exist before the presenter runs, since stopModalWithCode does nothing
  // without an entry on the stack. As a local object it is also popped when the presenter throws.
  const ModalSession session(window);
  return presenter_->runModalWindow(window);
}

std::unique_ptr<ModalSession> Application::beginModalSessionForWindow(Window& window) {
  assertMainThread();
  return std::unique_ptr<ModalSession>(new ModalSession(window));
}

// The entry starts without a code, which is how a run still going differs from one that was ended.
// Sessions must be destroyed in the reverse order of their start, because the destructor removes
// whichever entry is on top.
ModalSession::ModalSession(Window& window)
    : mode_(Application::shared().runLoop(), platform::RunLoopMode::ModalPanel) {
  Application::shared().modalRuns_.push_back(Application::ModalRun{&window, std::nullopt});
}

ModalSession::~ModalSession() { Application::shared().modalRuns_.pop_back(); }

// Only the innermost run gets the code, and a second call before the run ends replaces the first.
// The entry stays on the stack; removing it is up to the session.
void Application::stopModalWithCode(long code) {
  if (modalRuns_.empty()) return;
  modalRuns_.back().code = code;
  ViewObserver::notify(*modalRuns_.back().window, Change::ModalCode);
}

Window* Application::modalWindow() const {
  return modalRuns_.empty() ? nullptr : modalRuns_.back().window;
}

// Empty in two cases: no modal run at all, or an innermost run that has no code yet.
std::optional<long> Application::pendingModalCode() const {
  return modalRuns_.empty() ? std::nullopt : modalRuns_.back().code;
}

// Keeps a copy of the event being replaced, so nested scopes put back the outer event one by one
// as they end. Without a current event previous_ stays empty, and the destructor restores just
// that.
ScopedCurrentEvent::ScopedCurrentEvent(Event event) {
  auto& application = Application::shared();
  if (const Event* current = application.currentEvent()) previous_ = *current;
  application.setCurrentEvent(event);
}

ScopedCurrentEvent::~ScopedCurrentEvent() { Application::shared().setCurrentEvent(previous_); }

// --- Alert --------------------------------------------------------------------------

Alert::Alert() : suppression_(Button::checkBox("Do not show this message again")) {
  suppression_->setIdentifier("suppressionButton");
}

Button& Alert::addButtonWithTitle(std::string title) {
  auto button = Button::pushButton(std::move(title));
  // Read before the button is stored, the count gives the first button FirstButton, the second
  // FirstButton + 1 and so on. The presenters' range checks rely on these codes having no gaps.
  button->setTag(FirstButton + static_cast<long>(buttons_.size()));
  buttons_.push_back(button);
  return *button;
}

bool Alert::pressHelp() { return delegate_ != nullptr && delegate_->alertShowHelp(*this); }

long Alert::runModal() {
  assertMainThread();
  const platform::ScopedRunLoopMode modal(Application::shared().runLoop(),
                                          platform::RunLoopMode::ModalPanel);
  return Application::shared().presenter().runAlert(*this);
}

// --- ScriptedPresenter ------------------------------------------------------------------

ScriptedPresenter::AlertEntry& ScriptedPresenter::expectAlert() {
  script_.push_back(Entry{});
  return script_.back().alert;
}

ScriptedPresenter::WindowEntry& ScriptedPresenter::expectWindow(std::string name) {
  script_.push_back(Entry{});
  script_.back().isAlert = false;
  script_.back().window.name_ = std::move(name);
  return script_.back().window;
}

// Only the front entry is ever considered: a window expected first makes an alert fail even if a
// matching alert is queued behind it. The text in what serves the error message alone.
ScriptedPresenter::Entry ScriptedPresenter::take(bool alert, const std::string& what) {
  if (script_.empty()) throw UnexpectedModal("unexpected " + what + ": nothing was scripted");
  Entry entry = std::move(script_.front());
  if (entry.isAlert != alert)
    throw UnexpectedModal("unexpected " + what + ": the script expected " +
                          (entry.isAlert ? std::string("an alert")
                                         : "the window \"" + entry.window.name_ + "\""));
  script_.pop_front();
  return entry;
}

long ScriptedPresenter::runAlert(Alert& alert) {
  Presentation shown;
  shown.kind = Presentation::Kind::Alert;
  shown.message = alert.messageText();
  shown.informative = alert.informativeText();
  for (const auto& button : alert.buttons()) shown.buttons.push_back(button->title());
  shown.showsSuppression = alert.showsSuppressionButton();
  shown.showsHelp = alert.showsHelp();
  shown.helpAnchor = alert.helpAnchor();
  // Recorded before the script is consulted, so that an alert nobody expected still appears in the
  // history.
  history_.push_back(shown);
  Entry entry = take(true, "alert \"" + alert.messageText() + "\"");
  if (entry.alert.message_ && *entry.alert.message_ != alert.messageText())
    throw UnexpectedModal("unexpected alert \"" + alert.messageText() + "\": the script expected \"" +
                          *entry.alert.message_ + "\"");
  // The tick comes after whileShown_ and the help, so it overrides a suppression state they set.
  // Help and tick are passed over without an error when the alert does not show those controls.
  if (entry.alert.whileShown_) entry.alert.whileShown_();
  if (entry.alert.help_ && alert.showsHelp()) alert.pressHelp();
  if (entry.alert.tick_ && alert.showsSuppressionButton()) alert.suppressionButton().setState(1);
  // A code past the alert's buttons cannot be pressed.
  const long buttons = static_cast<long>(alert.buttons().empty() ? 1 : alert.buttons().size());
  if (entry.alert.answer_ < Alert::FirstButton || entry.alert.answer_ >= Alert::FirstButton + buttons)
    throw UnexpectedModal("the alert \"" + alert.messageText() + "\" has no button " +
                          std::to_string(entry.alert.answer_));
  history_.back().suppressionTicked = alert.suppressionButton().state() == 1;
  history_.back().result = entry.alert.answer_;
  return entry.alert.answer_;
}

long ScriptedPresenter::runModalWindow(Window& window) {
  // A window is matched by its identifier, or by its title when it has none; expectWindow must be
  // given the same one.
  const std::string name = !window.identifier().empty() ? window.identifier() : window.title();
  Presentation shown;
  shown.kind = Presentation::Kind::Window;
  shown.name = name;
  history_.push_back(shown);
  // Kept as an index because act_ may show further alerts or windows, which add to history_; the
  // last entry would then no longer be this window's.
  const std::size_t index = history_.size() - 1;
  Entry entry = take(false, "window \"" + name + "\"");
  if (entry.window.name_ != name)
    throw UnexpectedModal("unexpected window \"" + name + "\": the script expected \"" +
                          entry.window.name_ + "\"");
  if (entry.window.act_) entry.window.act_(window);
  // act_ has to end the run with stopModalWithCode. The code is read from the innermost run, so
  // this method depends on the caller having a session open for the window.
  const auto code = Application::shared().pendingModalCode();
  if (!code) throw UnexpectedModal("the window \"" + name + "\" was not ended with a code");
  history_[index].result = *code;
  return *code;
}

}  // namespace platform::ui
