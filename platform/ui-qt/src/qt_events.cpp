// Qt's keys as the model's key events; the model's cursors as Qt's.
#include "platform/ui_qt/qt_events.h"

#include <QPixmap>
#include <map>
#include <string>

#include "image_conversion.h"
#include "platform/ui_qt/user_events.h"

namespace platform::uiqt {

namespace {

// What a key in the table below reports in place of Qt's own text: its character as one code
// point, turned into UTF-8 when an event is built, and its key code.
struct PlatformKey {
  char32_t character;
  unsigned short code;
};

// The keys whose characters and codes the platform fixes.
const std::map<int, PlatformKey>& platformKeys() {
  // Built on the first call and shared by every later one. Backtab has Tab's key code, so only the
  // character tells the two apart.
  static const std::map<int, PlatformKey> keys = {
      {Qt::Key_Up, {ui::FunctionKey::UpArrow, ui::KeyCode::UpArrow}},
      {Qt::Key_Down, {ui::FunctionKey::DownArrow, ui::KeyCode::DownArrow}},
      {Qt::Key_Left, {ui::FunctionKey::LeftArrow, ui::KeyCode::LeftArrow}},
      {Qt::Key_Right, {ui::FunctionKey::RightArrow, ui::KeyCode::RightArrow}},
      {Qt::Key_Backspace, {ui::FunctionKey::Backspace, ui::KeyCode::Backspace}},
      {Qt::Key_Delete, {ui::FunctionKey::ForwardDelete, ui::KeyCode::ForwardDelete}},
      {Qt::Key_Return, {ui::FunctionKey::Return, ui::KeyCode::Return}},
      {Qt::Key_Enter, {ui::FunctionKey::Enter, ui::KeyCode::Enter}},
      {Qt::Key_Tab, {ui::FunctionKey::Tab, ui::KeyCode::Tab}},
      {Qt::Key_Backtab, {ui::FunctionKey::Backtab, ui::KeyCode::Tab}},
      {Qt::Key_Escape, {ui::FunctionKey::Escape, ui::KeyCode::Escape}},
  };
  return keys;
}

}  // namespace

ui::Event modelKeyEvent(int type, int qtKey, Qt::KeyboardModifiers modifiers,
                        const QString& text) {
  ui::Event event{type, modifierFlags(modifiers)};
  // The table wins over the text Qt passes, which is ignored for a key found here. Only these keys
  // get a key code; for the rest the event keeps the one it was made with.
  if (auto found = platformKeys().find(qtKey); found != platformKeys().end()) {
    event.characters = ui::utf8Character(found->second.character);
    event.keyCode = found->second.code;
  } else {
    event.characters = text.toStdString();
  }
  // Without Command or Control the key types what it shows; with them Qt
  // gives control characters, so the key's own letter is used instead.
  event.charactersIgnoringModifiers = event.characters;
  // Between Space and the tilde Qt's key values equal the ASCII codes, so the value can be used as
  // a character. Letters have their capital's code: C is 0x43, giving "c" with Control alone and
  // "C" with Control and Shift. The characters field keeps Qt's text either way.
  if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) != 0 && qtKey >= Qt::Key_Space &&
      qtKey <= Qt::Key_AsciiTilde && platformKeys().count(qtKey) == 0) {
    const QString letter = QChar(qtKey);
    event.charactersIgnoringModifiers =
        ((modifiers & Qt::ShiftModifier) != 0 ? letter : letter.toLower()).toStdString();
  }
  return event;
}

ui::Event modelKeyEvent(const QKeyEvent& event) {
  // Any event type other than a release counts as a press.
  const int type = event.type() == QEvent::KeyRelease ? ui::EventType::KeyUp : ui::EventType::KeyDown;
  return modelKeyEvent(type, event.key(), event.modifiers(), event.text());
}

QCursor qtCursor(const ui::Cursor& cursor) {
  static const std::map<std::string, Qt::CursorShape> shapes = {
      {"arrow", Qt::ArrowCursor},
      {"IBeam", Qt::IBeamCursor},
      {"crosshair", Qt::CrossCursor},
      {"pointingHand", Qt::PointingHandCursor},
      {"openHand", Qt::OpenHandCursor},
      {"closedHand", Qt::ClosedHandCursor},
      {"resizeLeftRight", Qt::SizeHorCursor},
      {"resizeUpDown", Qt::SizeVerCursor},
  };
  // A known system name is taken before the image, and must match exactly, case included.
  if (auto found = shapes.find(cursor.systemName()); found != shapes.end())
    return QCursor(found->second);
  if (cursor.image() != nullptr) {
    const QImage image = qtImage(*cursor.image());
    // An image that converts to nothing falls through to the arrow. The hot spot loses its
    // fraction: 7.8 becomes 7.
    if (!image.isNull())
      return QCursor(QPixmap::fromImage(image), static_cast<int>(cursor.hotSpot().x),
                     static_cast<int>(cursor.hotSpot().y));
  }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace platform::uiqt
