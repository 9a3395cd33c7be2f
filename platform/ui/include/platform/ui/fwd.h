// The names of the widget model's classes, for headers that only hold
// pointers or references to them (a controller's outlets, a parameter): such
// a header includes this one instead of view.h or window.h, so that editing
// those recompiles only the files that use the classes themselves. A file
// that calls into a class, derives from it or keeps it by value includes its
// header.
#pragma once

namespace platform::ui {

// The roots (object.h) and the model's observers (view_observer.h).
class Object;
class Responder;
class ViewObserver;
enum class Change;

// Views and controls.
class View;
class CustomView;
class ClipView;
class ScrollView;
class Scroller;
class RulerView;
class Box;
class Control;
class Cell;
class Button;
class Matrix;
class PopUpButton;
class ComboBox;
class Slider;
class SliderCell;
class Stepper;
class TextField;
class SecureTextField;
class TextView;
class ImageView;
class ProgressIndicator;
class DatePicker;
class TableView;
class TableColumn;
enum class ControlSize : int;

// Windows, menus, toolbars and alerts.
class Window;
class WindowDelegate;
class Menu;
class MenuItem;
class Toolbar;
class ToolbarItem;
class ToolbarDelegate;
class Alert;

// What views draw and are shown with.
class Image;
class GraphicsContext;
class TextMeasurer;
struct Event;

// The application, documents and controllers.
class Application;
class Document;
class UndoManager;
class WindowController;
class ViewController;
class Nib;

}  // namespace platform::ui
