#include "ExampleMaker.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <sstream>
#include <string>

#include "app/ExampleRecorder.h"
#include "app/ExampleScreen.h"
#include "app/MainWindow.h"
#include "collections/CollectionPanel.h"
#include "collections/PaletteBox.h"
#include "control/Configuration.h"
#include "control/SettingChange.h"
#include "examples/ExamplePlayback.h"
#include "examples/ShowList.h"
#include "panorama/Panorama.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

// Time given to the program after each action before the next one looks
// at the windows: queued input, repaints, a dialog coming up.
constexpr int kSettleMs = 40;
// A step that never ends (an operation that keeps the program busy) must
// not hold up the build for ever.
constexpr int kTimeLimitMs = 300000;

QString WithoutMnemonic(QString text) { return text.remove('&'); }

QPoint Centre(const QRect& r) { return r.topLeft() + QPoint(r.width() / 2, r.height() / 2); }

// `name` or `name:up`, `name:down`, `name:left`, `name:right` (a part of an
// up-down control).
QPoint PartOf(const QWidget* widget, const std::string& part) {
  const int w = widget->width(), h = widget->height();
  if (part == "up") return {w / 2, h / 4};
  if (part == "down") return {w / 2, 3 * h / 4};
  if (part == "left") return {w / 4, h / 2};
  if (part == "right") return {3 * w / 4, h / 2};
  return {w / 2, h / 2};
}

bool IsPopup(const QWidget* window) { return window->windowType() == Qt::Popup; }

template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  std::istringstream in(text);
  if constexpr (std::is_same_v<T, bool>) {
    if (text == "on" || text == "1") return value = true, true;
    if (text == "off" || text == "0") return value = false, true;
    return false;
  } else if constexpr (std::is_floating_point_v<T>) {
    long double v = 0;
    if (!(in >> v) || !in.eof()) return false;
    value = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    long long v = 0;
    if (!(in >> v) || !in.eof()) return false;
    value = static_cast<T>(v);
    return true;
  }
}

}  // namespace

TExampleMaker::TExampleMaker(TfrmMDIParent& main, TExampleScript script,
                             std::filesystem::path scriptFolder)
    : main_(main), script_(std::move(script)), scriptFolder_(std::move(scriptFolder)) {}

TShowList& TExampleMaker::Example() { return main_.ShowList(); }

void TExampleMaker::Start() {
  main_.ShowList().Clear();
  // The note panel shows while the recorder does, and while the example
  // plays: the picture area is as small as at playback.
  main_.SetNoteUser(TfrmMDIParent::nuRecorder, true);
  for (const TScriptStep& step : script_.Steps) {
    Then([this, line = step.Line] {
      currentLine_ = line;
      TakeShot();
    });
    Expand(step);
  }
  Then([this] {
    TakeShot();
    if (!recording_) StartRecording();
    if (QWidget* modal = QApplication::activeModalWidget())
      Fail("the script ends while \"" + modal->windowTitle() + "\" is open");
  });
  QTimer::singleShot(kSettleMs, this, &TExampleMaker::RunNextPhase);
  QTimer::singleShot(kTimeLimitMs, this, [this] { Fail("the script did not end in time"); });
}

void TExampleMaker::RunNextPhase() {
  if (failed_ || finished_) return;
  // An operation in progress: the player waits for it too.
  if (main_.Busy()) {
    QTimer::singleShot(kSettleMs, this, &TExampleMaker::RunNextPhase);
    return;
  }
  if (phases_.empty()) {
    main_.ShowList().Header.SetTitle(title_);
    finished_ = true;
    emit Finished(QString());
    return;
  }
  TPhase phase = std::move(phases_.front());
  phases_.pop_front();
  phase();
  if (!failed_) QTimer::singleShot(kSettleMs, this, &TExampleMaker::RunNextPhase);
}

void TExampleMaker::TakeShot() {
  if (shotFolder_.empty()) return;
  QScreen* screen = main_.screen();
  const QString name = QString("%1-before-line%2.png").arg(shots_++, 3, 10, QChar('0')).arg(currentLine_);
  screen->grabWindow(0).save(QString::fromStdString((shotFolder_ / name.toStdString()).string()));
}

void TExampleMaker::Fail(const QString& error) {
  if (failed_ || finished_) return;
  failed_ = true;
  phases_.clear();
  emit Finished(QString("line %1: %2").arg(currentLine_).arg(error));
}

void TExampleMaker::Expand(const TScriptStep& step) {
  const auto& n = step.Numbers;
  // Every step but the title and the settings is recorded: the snapshot is
  // taken before the first of them, as pressing Record takes it.
  const bool records = step.Verb != TScriptVerb::Title && step.Verb != TScriptVerb::Set;
  if (records) Then([this] { if (!recording_) StartRecording(); });
  switch (step.Verb) {
    case TScriptVerb::Title:
      Then([this, text = step.Text] { title_ = text; });
      break;
    case TScriptVerb::Set:
      Then([this, name = step.Names[0], value = step.Text] { ApplySetting(name, value); });
      break;
    case TScriptVerb::Open:
      Then([this, file = step.Names[0]] { OpenPicture(file); });
      break;
    case TScriptVerb::Note:
      Then([this, ms = n[0], text = UnescapeNote(step.Text)] {
        main_.ShowList().AddNote(text, ms);
        main_.ShowNote(QString::fromStdString(text));
      });
      break;
    case TScriptVerb::Delay:
      Then([this, ms = n[0]] { main_.ShowList().AddDelay(ms); });
      break;
    case TScriptVerb::Click:
      Then([this, name = step.Names[0]] { ClickNamed(name); });
      break;
    case TScriptVerb::Menu:
      ClickMenuPath(step.Names);
      break;
    case TScriptVerb::Choose:
      ChooseItem(step.Names[0], step.Text);
      break;
    case TScriptVerb::Palette:
      Then([this, colour = step.Text] { ClickPaletteColour(colour); });
      break;
    case TScriptVerb::Drag:
      DragInImage(n[0], TRect{n[1], n[2], n[3], n[4]});
      break;
    case TScriptVerb::ClickImage:
      Then([this, window = n[0], p = QPoint(n[1], n[2])] { ClickInImage(window, p); });
      break;
    case TScriptVerb::Answer:
      Then([this, text = step.Text] { AnswerDialog(text); });
      break;
    case TScriptVerb::DragIn:
      Then([this, name = step.Names[0], from = QPoint(n[0], n[1]), to = QPoint(n[2], n[3])] {
        DragInControl(name, from, to);
      });
      break;
    case TScriptVerb::PanoramaItem:
      Then([this, index = n[0]] { ClickPanoramaItem(index); });
      break;
    case TScriptVerb::PanoramaDrag:
      Then([this, from = QPoint(n[0], n[1]), to = QPoint(n[2], n[3])] { DragInPanorama(from, to); });
      break;
  }
}

// What pressing Record does: the header from today's window and the
// snapshot of the settings and the collection.
void TExampleMaker::StartRecording() {
  recording_ = true;
  FillHeaderAndSnapshot(main_);
}

void TExampleMaker::ApplySetting(const std::string& name, const std::string& value) {
  if (recording_) return Fail("settings belong before the first recorded step");
  bool found = false, parsed = false;
  ForEachSetting([&](const auto& setting) {
    if (found || name != setting.Name) return;
    found = true;
    using T = std::remove_cvref_t<decltype(ProgramConfig.*setting.Field)>;
    if constexpr (!std::is_same_v<T, std::string>) {
      T field = ProgramConfig.*setting.Field;
      parsed = ParseNumber(value, field);
      if (parsed) ChangeSetting(setting.Field, field);
    }
  });
  if (!found) return Fail(QString("no setting %1").arg(QString::fromStdString(name)));
  if (!parsed) return Fail(QString("bad value for %1").arg(QString::fromStdString(name)));
}

int TExampleMaker::ActiveWindowId() const {
  const TfrmMDIChild* child = main_.ActiveChild();
  return child ? child->Id() : -1;
}

// The recorder's choice: the active dialog's corner; in the main window,
// its top above the lower panel and its bottom edge from the lower panel
// down (also while the operation box is dropped down, and over the
// collection's button panel).
TShowEvent TExampleMaker::AnchoredEvent(QWidget* target, QPoint global, std::uint8_t action) {
  const TExampleScreen screen(main_);
  QWidget* window = target->window();
  TShowEvent event;
  event.Action = action;
  event.WindowId = ActiveWindowId();
  event.ScaleX = event.ScaleY = 1;
  TShowAnchor anchor = saMainTop;
  TScreenRect frame = screen.MainWindow();
  // The panorama dialog chooses its own anchor and keeps it in the event.
  if (auto* panorama = qobject_cast<TPanoramaForm*>(screen.ActiveForm())) {
    QPoint stored;
    panorama->RecordPoint(global, stored, event.AnchorData, event.ScaleY, event.ScaleX);
    event.Anchor = saPanorama;
    event.X = stored.x();
    event.Y = stored.y();
    return event;
  }
  if (QWidget* form = screen.ActiveForm()) {
    if (!IsPopup(window) && form != window) {
      Fail("the control is not in the active window \"" + form->windowTitle() + "\"");
      return event;
    }
    anchor = saDialog;
    frame = *screen.ActiveDialog();
    // A dialog keeps its own layout whatever the height of the main
    // window's lower panel: scaled by it, a point near the bottom of a tall
    // dialog (the print dialog's Cancel) would miss its button on a screen
    // whose lower panel is a few pixels lower or higher.
    event.ScaleX = event.ScaleY = 0;
  } else if (!IsPopup(window) && window != &main_) {
    Fail("the window \"" + window->windowTitle() + "\" is not active");
    return event;
  } else {
    const int lowTop = main_.LowPanel()->mapToGlobal(QPoint(0, 0)).y();
    const QWidget* buttons = main_.Palette().ButtonPanel();
    const bool overButtons = buttons && buttons->isVisible() &&
                             buttons->rect().contains(buttons->mapFromGlobal(global));
    const bool operationsDropped =
        IsPopup(window) && main_.LayerOperations()->view()->window() == window;
    anchor = global.y() >= lowTop || overButtons || operationsDropped ? saMainBottom : saMainTop;
    // Start and "Create a new window" are stored where the recorder stores
    // them.
    if (!IsPopup(window)) global = main_.LowPanelPlacement(main_.ShowList().Header).ToReference(global);
  }
  event.Anchor = anchor;
  const TScreenPoint offset = AnchoredOffset(anchor, {global.x(), global.y()}, frame);
  event.X = offset.X;
  event.Y = offset.Y;
  return event;
}

TShowEvent TExampleMaker::ImageEvent(int window, QPoint image, std::uint8_t action) {
  TShowEvent event;
  event.Action = action;
  event.Anchor = saImageClient;
  event.X = image.x();
  event.Y = image.y();
  event.WindowId = window;
  return event;
}

void TExampleMaker::RecordClick(QWidget* target, QPoint global) {
  TShowEvent move = AnchoredEvent(target, global, acMoveTo);
  if (failed_) return;
  TShowEvent click = move;
  click.Action = acLeftClick;
  main_.ShowList().AddEvent(move);
  main_.ShowList().AddEvent(click);
  pointer_.MoveTo(global);
  pointer_.Click(Qt::LeftButton);
}

void TExampleMaker::ClickWidget(QWidget* widget, QPoint local) {
  if (!widget->isVisible() || !widget->isEnabled())
    return Fail("\"" + widget->objectName() + "\" is hidden or disabled");
  RecordClick(widget, widget->mapToGlobal(local));
}

// The active dialog's controls first, then the main window's.
QWidget* TExampleMaker::FindControl(const std::string& name) const {
  const QString objectName = QString::fromStdString(name);
  if (QWidget* form = TExampleScreen(main_).ActiveForm())
    if (auto* found = form->findChild<QWidget*>(objectName)) return found;
  return main_.findChild<QWidget*>(objectName);
}

void TExampleMaker::ClickNamed(const std::string& name) {
  const auto colon = name.find(':');
  const std::string base = name.substr(0, colon);
  QWidget* widget = FindControl(base);
  if (!widget) return Fail("no control " + QString::fromStdString(base));
  ClickWidget(widget, PartOf(widget, colon == std::string::npos ? "" : name.substr(colon + 1)));
}

void TExampleMaker::OpenPicture(const std::string& file) {
  const std::filesystem::path path = scriptFolder_ / file;
  if (!std::filesystem::exists(path)) return Fail("no picture " + QString::fromStdString(path.string()));
  // The recorder keeps the move to the Open button and, in place of its
  // click and the file dialog, the file.
  QWidget* open = main_.findChild<QWidget*>("tbOpen");
  const QPoint global = open->mapToGlobal(Centre(open->rect()));
  main_.ShowList().AddEvent(AnchoredEvent(open, global, acMoveTo));
  pointer_.MoveTo(global);
  main_.ShowList().AddImageFile(path.string());
  if (!main_.OpenImageFile(QString::fromStdString(path.string())))
    Fail("the picture did not open");
}

namespace {

QAction* ActionNamed(const QList<QAction*>& actions, const std::string& name) {
  const QString objectName = QString::fromStdString(name);
  for (QAction* action : actions) {
    if (action->objectName() == objectName) return action;
    if (action->menu() && action->menu()->objectName() == objectName) return action;
  }
  return nullptr;
}

}  // namespace

void TExampleMaker::ClickMenuPath(const std::vector<std::string>& names) {
  Then([this, name = names[0]] {
    QMenuBar* bar = main_.menuBar();
    QAction* action = ActionNamed(bar->actions(), name);
    if (!action) return Fail("no menu " + QString::fromStdString(name));
    ClickWidget(bar, Centre(bar->actionGeometry(action)));
  });
  for (std::size_t i = 1; i < names.size(); ++i) {
    Then([this, name = names[i]] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return Fail("no menu is open");
      QAction* action = ActionNamed(menu->actions(), name);
      if (!action) return Fail("no menu item " + QString::fromStdString(name));
      if (!action->isEnabled()) return Fail("menu item " + QString::fromStdString(name) + " is disabled");
      ClickWidget(menu, Centre(menu->actionGeometry(action)));
    });
  }
}

void TExampleMaker::ChooseItem(const std::string& name, const std::string& item) {
  const QString comboName = QString::fromStdString(name);
  const QString itemText = QString::fromStdString(item);
  Then([this, comboName] {
    auto* combo = qobject_cast<QComboBox*>(FindControl(comboName.toStdString()));
    if (!combo) return Fail("no combo box " + comboName);
    ClickWidget(combo, Centre(combo->rect()));
  });
  Then([this, comboName, itemText] {
    auto* combo = qobject_cast<QComboBox*>(FindControl(comboName.toStdString()));
    QAbstractItemView* view = combo ? combo->view() : nullptr;
    if (!view || !view->isVisible()) return Fail("the list of " + comboName + " did not drop down");
    const int index = combo->findText(itemText, Qt::MatchExactly);
    if (index < 0) return Fail(comboName + " has no item \"" + itemText + "\"");
    const QRect item = view->visualRect(combo->model()->index(index, combo->modelColumn()));
    ClickWidget(view->viewport(), Centre(item));
  });
  Then([this, comboName, itemText] {
    auto* combo = qobject_cast<QComboBox*>(FindControl(comboName.toStdString()));
    if (combo && combo->currentText() != itemText)
      Fail("the click chose \"" + combo->currentText() + "\" in " + comboName + ", not \"" +
           itemText + "\"");
  });
}

namespace {

// The first line of a collection colour's name, as the panel shows it.
QString ShortColourName(const std::string& name) {
  return QString::fromStdString(name.substr(0, name.find_first_of("\r\n")));
}

}  // namespace

// A colour of the collection by its name; once clicked, the selected colour
// must be that one.
void TExampleMaker::ClickPaletteColour(const std::string& colour) {
  const QString wanted = QString::fromStdString(colour);
  const TRefColorList& collection = main_.Palette().Collection();
  int index = -1;
  for (int i = 0; i < collection.Count() && index < 0; ++i)
    if (ShortColourName(collection.Items(i)->Name) == wanted) index = i;
  if (index < 0) return Fail("the collection has no colour \"" + wanted + "\"");
  paletteScrolls_ = 0;
  phases_.push_front([this, wanted] {
    const TRefColor* selected = main_.Palette().Collection().GetSelected();
    const QString chosen = selected ? ShortColourName(selected->Name) : QString("none");
    if (chosen != wanted) Fail("the click chose the colour \"" + chosen + "\", not \"" + wanted + "\"");
  });
  ClickPalette(index);
}

// A colour that is not on show is first scrolled into view with the
// arrows of the collection's scroll bar, one click at a time, as a user
// would.
void TExampleMaker::ClickPalette(int index) {
  auto* box = main_.findChild<TPaletteBox*>();
  auto* bar = main_.findChild<QScrollBar*>("PaletteScrollBar");
  if (!box || !bar) return Fail("no collection");
  if (index < 0 || index >= main_.Palette().Collection().Count())
    return Fail("the collection has no colour " + QString::number(index));
  const TPaletteGeometry& g = box->Geometry();
  const int cell = index - box->FirstVisible();
  if (cell >= 0 && cell < g.CellsPerRow)
    return ClickWidget(box, QPoint(cell * g.CellWidth + g.CellWidth / 2, g.CellHeight / 2));
  if (++paletteScrolls_ > 200) return Fail("colour " + QString::number(index) + " does not come into view");
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.subControls = QStyle::SC_All;
  const QRect arrow = bar->style()->subControlRect(
      QStyle::CC_ScrollBar, &option, cell < 0 ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine, bar);
  ClickWidget(bar, Centre(arrow));
  phases_.push_front([this, index] { ClickPalette(index); });
}

// The player brings the coming rectangle or point into view before it
// glides into a picture; so does the maker, with the same rule, before it
// measures.
void TExampleMaker::BringIntoView(int window, int moveIndex) {
  TfrmMDIChild* child = TExampleScreen(main_).ChildOf(window);
  if (const auto rect = ComingImageTarget(main_.ShowList(), moveIndex); rect && child)
    child->ShowImageRect(*rect);
}

void TExampleMaker::DragInImage(int window, TRect rect) {
  Then([this, window, rect] {
    if (!TExampleScreen(main_).ChildOf(window))
      return Fail("no image window " + QString::number(window));
    TShowList& list = main_.ShowList();
    const int moveIndex = list.Count();
    const QPoint from(rect.Left, rect.Top), to(rect.Right, rect.Bottom);
    list.AddEvent(ImageEvent(window, from, acMoveTo));
    list.AddEvent(ImageEvent(window, from, acLeftDown));
    list.AddEvent(ImageEvent(window, to, acMoveTo));
    list.AddEvent(ImageEvent(window, to, acLeftUp));
    BringIntoView(window, moveIndex);
  });
  Then([this, window, rect] {
    TfrmMDIChild* child = TExampleScreen(main_).ChildOf(window);
    if (!child) return Fail("no image window " + QString::number(window));
    pointer_.MoveTo(child->ImageToScreen(QPoint(rect.Left, rect.Top)));
    pointer_.Press(Qt::LeftButton);
  });
  // The drag arrives in steps, as the player's glide does.
  Then([this, window, rect] {
    TfrmMDIChild* child = TExampleScreen(main_).ChildOf(window);
    if (!child) return Fail("the image window closed during the drag");
    const QPoint from = child->ImageToScreen(QPoint(rect.Left, rect.Top));
    const QPoint to = child->ImageToScreen(QPoint(rect.Right, rect.Bottom));
    for (int i = 1; i <= 4; ++i) pointer_.MoveTo(from + (to - from) * i / 4);
    pointer_.Release(Qt::LeftButton);
  });
}

void TExampleMaker::ClickInImage(int window, QPoint point) {
  TfrmMDIChild* child = TExampleScreen(main_).ChildOf(window);
  if (!child) return Fail("no image window " + QString::number(window));
  TShowList& list = main_.ShowList();
  const int moveIndex = list.Count();
  list.AddEvent(ImageEvent(window, point, acMoveTo));
  list.AddEvent(ImageEvent(window, point, acLeftClick));
  BringIntoView(window, moveIndex);
  pointer_.MoveTo(child->ImageToScreen(point));
  pointer_.Click(Qt::LeftButton);
}

void TExampleMaker::AnswerDialog(const std::string& text) {
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog) return Fail("no dialog is open to answer \"" + QString::fromStdString(text) + "\"");
  const QString wanted = QString::fromStdString(text);
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && WithoutMnemonic(button->text()) == wanted)
      return ClickWidget(button, Centre(button->rect()));
  }
  Fail("\"" + dialog->windowTitle() + "\" has no button \"" + wanted + "\"");
}

void TExampleMaker::DragBetween(QWidget* target, QPoint from, QPoint to) {
  // Both ends are measured before anything moves, as the recorder measures
  // each point where the pointer is when it arrives.
  const TShowEvent moveFrom = AnchoredEvent(target, from, acMoveTo);
  const TShowEvent moveTo = AnchoredEvent(target, to, acMoveTo);
  if (failed_) return;
  TShowEvent down = moveFrom, up = moveTo;
  down.Action = acLeftDown;
  up.Action = acLeftUp;
  TShowList& list = main_.ShowList();
  for (const TShowEvent& event : {moveFrom, down, moveTo, up}) list.AddEvent(event);
  pointer_.MoveTo(from);
  pointer_.Press(Qt::LeftButton);
  // The drag arrives in steps, as the player's animated move does.
  phases_.push_front([this, from, to] {
    for (int i = 1; i <= 4; ++i) pointer_.MoveTo(from + (to - from) * i / 4);
    pointer_.Release(Qt::LeftButton);
  });
}

// A drag inside a control of the active window, in the control's own
// pixels (the print preview, for one).
void TExampleMaker::DragInControl(const std::string& name, QPoint from, QPoint to) {
  QWidget* widget = FindControl(name);
  if (!widget) return Fail("no control " + QString::fromStdString(name));
  if (!widget->isVisible() || !widget->isEnabled())
    return Fail("\"" + widget->objectName() + "\" is hidden or disabled");
  DragBetween(widget, widget->mapToGlobal(from), widget->mapToGlobal(to));
}

namespace {

TPanoramaForm* ActivePanorama(const TfrmMDIParent& main) {
  return qobject_cast<TPanoramaForm*>(TExampleScreen(main).ActiveForm());
}

}  // namespace

// A click on a picture's entry in the panorama's list, away from its tick
// box: the picture comes to the top.
void TExampleMaker::ClickPanoramaItem(int index) {
  TPanoramaForm* form = ActivePanorama(main_);
  if (!form) return Fail("the panorama dialog is not open");
  QListWidget* list = form->ListView();
  if (index < 0 || index >= list->count()) return Fail("the panorama has no picture " + QString::number(index));
  const QRect item = list->visualItemRect(list->item(index));
  ClickWidget(list->viewport(), QPoint(item.left() + item.width() * 3 / 4, item.center().y()));
}

// A drag on the panorama's canvas between two points of the plane, in
// picture pixels; both must be on show.
void TExampleMaker::DragInPanorama(QPoint from, QPoint to) {
  TPanoramaForm* form = ActivePanorama(main_);
  if (!form) return Fail("the panorama dialog is not open");
  QWidget* canvas = form->CanvasViewport();
  const QPoint a = form->PanoramaToClient(from), b = form->PanoramaToClient(to);
  if (!canvas->rect().contains(a) || !canvas->rect().contains(b))
    return Fail("the points of the drag are not both on show in the panorama");
  DragBetween(canvas, canvas->mapToGlobal(a), canvas->mapToGlobal(b));
}

}  // namespace velmora
