// Text fields: labels (not editable, no bezel; the panels' titles) and
// editable fields.
//
// A label measures its text with the application's TextMeasurer inside the
// label insets of ControlMetrics: sizeToFit makes it as wide as its longest
// line and as high as its lines; fittedHeight(width, boundingHeight) is the
// height its text needs at that width, no more than the bounding height (a
// text taller than that is cut there, as a cell sized for those bounds
// shows it). Without a bounding height any text fits (10000 points).
//
// Typing (the user's act) goes through insertText: the text as it would
// read is first offered to the formatter, and a refusal keeps the field as
// it was. Every other edit (a paste, a deletion, text typed over a
// selection) is one call of replaceText, which asks the formatter the same
// way. An edit starts the field's editing; Return and the focus leaving the
// field end it (endEditing), so whoever keeps the field's value takes the
// text over once.
#pragma once

#include <functional>

#include "platform/ui/control.h"
#include "platform/ui/formatter.h"
#include "platform/ui/text_field_delegate.h"

namespace platform::ui {

// The application's pasteboard of text, which the fields' cut, copy and
// paste share.
const std::string& pasteboardString();
void setPasteboardString(std::string text);

// The keyboard input sources a field takes its text from while edited.
enum class InputSources {
  Any,
  RomanOnly,  // Latin-script layouts only, no input method for other scripts
};

class TextField : public Control {
 public:
  explicit TextField(Rect frame = {});
  // A label: not editable, not selectable, no bezel, no background.
  static std::shared_ptr<TextField> labelWithString(std::string text, Rect frame = {});

  std::string className() const override { return "TextField"; }

  bool isEditable() const { return editable_; }
  void setEditable(bool editable) {
    editable_ = editable;
    ViewObserver::notify(*this, Change::Editable);
  }
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  bool isBezeled() const { return bezeled_; }
  void setBezeled(bool bezeled) { bezeled_ = bezeled; }
  const Color& textColor() const { return textColor_; }
  // The colour it has already is no change and is not reported.
  void setTextColor(Color color) {
    if (color == textColor_) return;
    textColor_ = std::move(color);
    ViewObserver::notify(*this, Change::TextColor);
  }
  InputSources allowedInputSources() const { return inputSources_; }
  void setAllowedInputSources(InputSources sources) {
    if (sources == inputSources_) return;
    inputSources_ = sources;
    ViewObserver::notify(*this, Change::AllowedInputSources);
  }
  WritingDirection baseWritingDirection() const { return cell().baseWritingDirection(); }
  void setBaseWritingDirection(WritingDirection d) { cell().setBaseWritingDirection(d); }

  // The height the text needs at width (frame width, insets included), at
  // most boundingHeight (never below 0).
  static constexpr double kUnboundedHeight = 10000;
  double fittedHeight(double width, double boundingHeight = kUnboundedHeight) const;
  void sizeToFit() override;
  Size intrinsicContentSize() const override;

  // The user types text at the end of the field; false when the field is
  // not editable, disabled or the formatter refused.
  virtual bool insertText(std::string_view text);
  // The user types text at the end of the field keystroke by keystroke,
  // one UTF-8 character each (insertText): a byte and the continuation
  // bytes after it, so a broken sequence is cut where it breaks and never
  // takes the character after it along. False when some keystroke was
  // refused; the keystrokes after it are still typed.
  bool typeKeystrokes(std::string_view text);
  // The user replaces range of the text with text (empty text deletes);
  // a range past the end is cut at the end. False when the field is not
  // editable, disabled or the formatter refused; the text is kept then.
  virtual bool replaceText(TextRange range, std::string_view text);
  // The user leaves the field (Return, or the focus going elsewhere):
  // editing ends; false when it was kept going (a delegate refused).
  virtual bool endEditing();
  // The user has edited since editing last ended.
  bool isBeingEdited() const { return beingEdited_; }
  // Where the user's last edit left the caret (after the typed or pasted
  // text, or where the formatter's replacement put it) and its selection.
  TextRange selectedRange() const { return selection_; }

  // Input-method composition: text being composed (marked text) is shown
  // in the field but is not part of its value until it is committed. An
  // empty text ends the composition without committing anything;
  // unmarkText commits it as typed text (insertText).
  void setMarkedText(std::string_view text);
  bool hasMarkedText() const { return !markedText_.empty(); }
  const std::string& markedText() const { return markedText_; }
  void unmarkText();

  // --- keys, focus and the editing delegate (event.h, text_field_delegate.h) ---
  ~TextField() override;
  // The delegate (not owned) hears the field's begin, change and end
  // notifications, whoever posts them (a subclass may post the end itself).
  TextFieldDelegate* delegate() const { return textDelegate_; }
  void setDelegate(TextFieldDelegate* delegate);
  // Ends the editing as the user did (TextMovement); the end's
  // notification and the delegate hear how.
  bool endEditingWithMovement(int movement);
  // Typed characters go in at the end, Backspace deletes the last
  // character, Return ends the editing (TextMovement::Return) and sends the
  // action; other keys go on down the chain.
  void keyDown(const Event& event) override;
  // Leaving the field ends its editing with the movement of the key doing
  // it (Tab 17, Shift-Tab 18, Return 16, else 0); false when refused.
  bool resignFirstResponder() override;
  // The field's own hooks into its editing, for fields that watch it; by
  // default the three textDid... post their notification and
  // textShouldEndEditing asks the delegate.
  virtual void textDidBeginEditing();
  virtual void textDidChange();
  virtual bool textShouldEndEditing();
  virtual void textDidEndEditing(int movement);

  // --- the Edit menu's commands (text_field_commands.cpp) ---
  // The field in the responder chain answers cut:, copy:, paste:, delete:
  // and selectAll: on its selection (selectedRange), through the
  // application's pasteboard (pasteboardString); each is enabled where it
  // can do something: copy a selectable field's selection, cut and delete
  // an editable field's, paste into an editable field when the pasteboard
  // holds text, select all of a selectable field with text.
  bool validateUserInterfaceItem(const UserInterfaceItem& item) override;
  // The whole text becomes the selection.
  void selectAllText();

 protected:
  // Calls keystroke with each UTF-8 character of text (a byte and the
  // continuation bytes after it).
  static void forEachKeystroke(std::string_view text,
                               const std::function<void(std::string_view)>& keystroke);

 private:
  // The text after an edit (the caret at proposedSelection; the selection
  // before it original), offered to the formatter; false when refused
  // without a replacement.
  bool offerEdit(std::string proposed, TextRange proposedSelection, TextRange original);
  void addEditCommands();

  bool beingEdited_ = false;
  TextRange selection_;
  std::string markedText_;
  // --- the editing delegate ---
  TextFieldDelegate* textDelegate_ = nullptr;
  int endingMovement_ = 0;  // TextMovement of the end under way
  bool editable_ = true;
  bool selectable_ = true;
  bool bezeled_ = true;
  InputSources inputSources_ = InputSources::Any;
  Color textColor_ = Color::controlTextColor();
};

}  // namespace platform::ui
