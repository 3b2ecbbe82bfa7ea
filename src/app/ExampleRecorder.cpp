/*
 * Turns the user's real mouse input and menu commands into events of the main window's show list.
 * An application-wide event filter passes each real mouse event through InputOf, which classifies
 * it, and RecordedCursor, which moves its point to where the player looks for it. RecordInput then
 * lets the session interpret the input and decide whether to keep it, and stores it with an anchor
 * and a place. Menu commands and highlights come from the command table, and opening an image
 * pauses recording until the file is known. The master dialog drives starting, pausing and
 * stopping through callbacks, and StartRecording must run before anything is kept.
 */
#include "app/ExampleRecorder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>
#include <sstream>

#include "app/ExamplePlayer.h"
#include "app/ExampleScreen.h"
#include "app/MainWindow.h"
#include "collections/CollectionPanel.h"
#include "control/Configuration.h"
#include "examples/ShowList.h"
#include "examples/ui/MasterDlg.h"
#include "panorama/Panorama.h"
#include "platform/ui/DropDownPlacement.h"
#include "platform/ui/SyntheticPointer.h"
#include "windows/MDIChild.h"

namespace velmora {
namespace {

// The image window (its sub-window in the main window) that holds `widget`.
QMdiSubWindow* SubWindowOf(QWidget* widget) {
  // The first QMdiSubWindow met on the way up decides: it counts only when its content is a
  // TfrmMDIChild; otherwise the search ends with null and looks no further out.
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
      return qobject_cast<TfrmMDIChild*>(sub->widget()) ? sub : nullptr;
    // A top-level window ends the walk, so a dialog or popup parented to an image window is not
    // taken as part of it.
    if (w->isWindow()) break;
  }
  return nullptr;
}

// What part of an image window's frame a point of the sub-window itself is
// on (its content takes every other point).
TInputArea FrameArea(QMdiSubWindow* sub, QPoint local) {
  // A point of the sub-window itself at or below its content's top lies in the side or bottom
  // border, since the content widget takes the points inside it.
  if (sub->widget() && local.y() >= sub->widget()->geometry().top()) return TInputArea::Frame;
  QStyleOptionTitleBar option;
  option.initFrom(sub);
  option.text = sub->windowTitle();
  option.titleBarFlags = sub->windowFlags();
  option.titleBarState = static_cast<int>(sub->windowState());
  option.subControls = QStyle::SC_All;
  option.activeSubControls = QStyle::SC_None;
  const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
  const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
  // The title bar is the top strip inside the border. For example, a border of 4, a title height
  // of 22 and a width of 300 give the rect (4, 4, 292, 18).
  option.rect = QRect(border, border, sub->width() - 2 * border, height - border);
  switch (sub->style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, local, sub)) {
    case QStyle::SC_TitleBarMinButton:
    case QStyle::SC_TitleBarMaxButton:
    case QStyle::SC_TitleBarCloseButton:
    case QStyle::SC_TitleBarNormalButton:
      return TInputArea::FrameButton;
    case QStyle::SC_TitleBarSysMenu:
      return TInputArea::Frame;
    default:
      // Any other title bar point is frame in the top border rows and caption below them.
      return local.y() < border ? TInputArea::Frame : TInputArea::Caption;
  }
}

// Menus and drop-down lists are popups, and FormOf never takes one as a form.
bool IsPopup(const QWidget* widget) { return widget->window()->windowType() == Qt::Popup; }

// The command of "Open image..." in the command table.
constexpr const char* kOpenCommand = "mnOpen";

}  // namespace

TExampleRecorder::TExampleRecorder(TfrmMDIParent& main)
    : QObject(&main), main_(main), session_(main.ShowList()) {
  TMasterCallbacks callbacks;
  callbacks.StartRecording = [this] { return StartRecording(); };
  callbacks.PauseRecording = [this](bool paused) { Pause(paused); };
  callbacks.StopRecording = [this] { StopRecording(); };
  callbacks.ShowNote = [this](const QString& text) { main_.ShowNote(text); };
  callbacks.VisibilityChanged = [this](bool visible) {
    main_.SetNoteUser(TfrmMDIParent::nuRecorder, visible);
  };
  callbacks.Play = [this] { main_.Player().StartPlayback(false); };
  dialog_ = new TMasterDlg(&main_, main_.ShowList(), std::move(callbacks));
  connect(&main_.Commands(), &TCommandTable::CommandChosen, this, &TExampleRecorder::CommandChosen);
  connect(&main_.Commands(), &TCommandTable::CommandHighlighted, this,
          &TExampleRecorder::CommandHighlighted);
  connect(&main_.Player(), &TExamplePlayer::PlaybackFinished, this,
          &TExampleRecorder::PlaybackEnded);
  connect(&main_, &TfrmMDIParent::ShowMakerRequested, this, &TExampleRecorder::ShowDialog);
  connect(&main_, &TfrmMDIParent::OpenImageStarting, this, &TExampleRecorder::OpenImageStarting);
  connect(&main_, &TfrmMDIParent::OpenImageFinished, this, &TExampleRecorder::OpenImageFinished);
  // The filter sees events for every object in the application; eventFilter always returns false,
  // so recording never consumes input.
  qApp->installEventFilter(this);
}

TExampleRecorder::~TExampleRecorder() {
  qApp->removeEventFilter(this);
  delete dialog_;
}

void TExampleRecorder::ShowDialog() {
  if (dialog_->isVisible()) return;
  dialog_->adjustSize();
  const int lowPanelTop = main_.LowPanel()->mapTo(&main_, QPoint(0, 0)).y();
  QPoint at = main_.mapToGlobal(QPoint(main_.width() + main_.x() - dialog_->width() + 2,
                                       lowPanelTop - dialog_->height() - 2));
  // Wherever the main window stands, the whole dialog stays on the screen.
  if (const QScreen* screen = main_.screen()) {
    const QRect room = screen->availableGeometry();
    // std::max keeps the upper bound at or above the lower one, so a dialog wider than the room
    // keeps its left edge at room.left(). For example, with room 0..1919 and a width of 400, x is
    // held within 0..1519.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - dialog_->width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - dialog_->height())));
  }
  dialog_->move(at);
  dialog_->show();
}

bool TExampleRecorder::StartRecording() {
  // If any image window is still open after Close All, nothing is reset and the dialog is told
  // that recording did not start.
  main_.mnCloseAllClick();
  if (main_.ImageWindowCount() > 0) return false;
  // The list is emptied before the header and snapshot are filled, so the snapshot holds the
  // configuration as recording begins.
  main_.ShowList().Clear();
  FillHeaderAndSnapshot(main_);
  session_.Reset();
  menuWalkStart_.reset();
  lastSource_.reset();
  lastCommand_.clear();
  pressShift_ = {};
  // recording_ is set only after every per-session field is reset, so no stale menu walk or press
  // shift reaches the first event.
  recording_ = true;
  paused_ = pausedForOpen_ = false;
  main_.SetRecordingExample(true);
  return true;
}

void FillHeaderAndSnapshot(TfrmMDIParent& main) {
  TShowList& list = main.ShowList();
  const TExampleScreen screen(main);
  TShowHeader& header = list.Header;
  header.Version = kShowVersion;
  header.ScreenWidth = screen.ScreenWidth();
  header.ScreenHeight = screen.ScreenHeight();
  header.ReferenceWidth = screen.ReferenceWidth();
  header.ReferenceHeight = screen.ReferenceHeight();
  // 1 stands for minimised, 2 for maximised and 0 for any other state.
  header.WindowState = main.isMinimized() ? 1 : main.isMaximized() ? 2 : 0;
  header.Reserved2 = 0;
  std::ostringstream snapshot;
  // The snapshot stream holds the configuration first and the palette's collection after it.
  WriteConfiguration(snapshot, false);
  main.Palette().SaveCollectionToStream(snapshot);
  list.Snapshot = snapshot.str();
}

void TExampleRecorder::StopRecording() {
  recording_ = false;
  paused_ = pausedForOpen_ = false;
  session_.Reset();
  main_.SetRecordingExample(false);
  main_.ShowNote(QString());
}

void TExampleRecorder::Stop() {
  // Stopping goes through the dialog's own stop button, so the dialog's state and the recorder's
  // change together.
  if (dialog_->Recording()) dialog_->btStopClick();
}

void TExampleRecorder::Pause(bool paused) { paused_ = paused; }

void TExampleRecorder::PlaybackEnded() { dialog_->PlaybackEnded(); }

void TExampleRecorder::OnNotify(int code) {
  if (code != kPopupCommandNotification || !recording_ || paused_) return;
  TRecordInput input;
  input.Kind = TInputKind::PopupCommand;
  // The place is the last real cursor position the filter saw, or the current cursor when none has
  // been seen.
  RecordInput(input, lastCursor_.value_or(QCursor::pos()), nullptr);
}

void TExampleRecorder::CommandChosen(const QString& name, TCommandSource source) {
  // The command and its source are kept even when nothing is recorded, because OpenImageStarting
  // looks at them afterwards.
  lastCommand_ = name;
  lastSource_ = source;
  lastHighlight_.clear();
  // Buttons are recorded as the clicks they are; keys are not recorded.
  if (source != TCommandSource::Menu || !recording_ || paused_) return;
  TRecordInput input;
  input.Kind = TInputKind::MenuCommand;
  RecordInput(input, lastCursor_.value_or(QCursor::pos()), nullptr);
}

// A highlighted item is where the pointer went on its way through the open
// menus; the item highlighted already is no new place.
void TExampleRecorder::CommandHighlighted(const QString& name) {
  // A highlight only counts while a popup is open; without one no menu walk is under way.
  if (!recording_ || paused_ || !QApplication::activePopupWidget() || name == lastHighlight_)
    return;
  lastHighlight_ = name;
  TRecordInput input;
  input.Kind = TInputKind::MenuHighlight;
  RecordInput(input, lastCursor_.value_or(QCursor::pos()), nullptr);
}

// Playback opens the file itself: the click that chose the command (or
// the whole walk through the menus) and the open dialog's clicks would only
// open the dialog again.
void TExampleRecorder::OpenImageStarting() {
  if (!recording_ || paused_) return;
  // The source only matters when the command that led here was "Open image..."; any other command
  // leaves it empty.
  const std::optional<TCommandSource> source =
      lastCommand_ == kOpenCommand ? lastSource_ : std::nullopt;
  // A walk through the menus is dropped from its opening press, because every click of that walk
  // only led to the dialog.
  if (source == TCommandSource::Menu && menuWalkStart_)
    session_.DropFrom(*menuWalkStart_);
  else if (source != TCommandSource::Key)  // a key press was never recorded
    session_.DropChoosingClick();
  lastSource_.reset();
  lastCommand_.clear();
  menuWalkStart_.reset();
  // pausedForOpen_ marks this pause as the open's own, so OpenImageFinished lifts it and never a
  // pause the user chose.
  paused_ = pausedForOpen_ = true;
  dialog_->UpdateState();
}

void TExampleRecorder::OpenImageFinished(const QString& fileName) {
  if (!pausedForOpen_) return;
  paused_ = pausedForOpen_ = false;
  // An empty name, such as a cancelled open, resumes recording without adding a command.
  if (!fileName.isEmpty()) main_.ShowList().AddImageFile(fileName.toStdString());
  dialog_->UpdateState();
}

bool TExampleRecorder::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      break;
    default:
      return false;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  auto* mouse = static_cast<QMouseEvent*>(event);
  // The player's own synthesized events and repeated deliveries of one event are ignored here.
  if (!recording_ || !widget || SyntheticPointer::IsSynthesized(mouse) || IsRepeat(mouse))
    return false;
  // The cursor is kept even while paused, because menu commands and popup notifications take their
  // place from it.
  lastCursor_ = mouse->globalPosition().toPoint();
  if (!paused_) RecordMouse(widget, mouse);
  return false;
}

bool TExampleRecorder::IsRepeat(const QMouseEvent* event) {
  // A mouse event the receiver ignores is delivered again to its parent with the same type,
  // timestamp, position and button. Comparing only with the previous event is enough to catch
  // these repeated deliveries.
  const TSeen now{static_cast<int>(event->type()), event->timestamp(), event->globalPosition(),
                  static_cast<int>(event->button())};
  const bool repeat = now.type == seen_.type && now.timestamp == seen_.timestamp &&
                      now.global == seen_.global && now.button == seen_.button;
  seen_ = now;
  return repeat;
}

void TExampleRecorder::RecordMouse(QWidget* widget, QMouseEvent* event) {
  // The recorder's own buttons are no part of the example.
  if (widget->window() == dialog_) return;
  const std::optional<TRecordInput> input = InputOf(widget, event);
  if (!input) return;
  // Each press clears the remembered command and highlight, so a later open or highlight is judged
  // only on what followed this press.
  if (input->Kind == TInputKind::Press) {
    lastSource_.reset();
    lastCommand_.clear();
    lastHighlight_.clear();
    // A walk through the menus begins with the press that opens one.
    if (!qobject_cast<QMenuBar*>(widget))
      menuWalkStart_.reset();
    else if (!menuWalkStart_ || !QApplication::activePopupWidget())
      menuWalkStart_ = main_.ShowList().Count();
  }
  RecordInput(*input, RecordedCursor(*input, event->globalPosition().toPoint(), widget), widget);
}

// Points are recorded where the player looks for them. A point in an open
// drop-down list is recorded as it lies in the list opened unhindered,
// wherever the list stands near a screen edge; a point on the lower panel's
// right-hand controls as it lies in the panel's earlier layout. A release
// keeps the shift of its press: the list a press on a combo box opens takes
// the release of that click, which stays on the box.
QPoint TExampleRecorder::RecordedCursor(const TRecordInput& input, QPoint cursor,
                                        const QWidget* widget) {
  // For example, a press at (500,300) recorded at (500,260) gives a shift of (0,40); its release
  // at (502,301) is then stored at (502,261), even if the list has closed.
  if (input.Kind == TInputKind::Release) return cursor - pressShift_;
  QPoint recorded = cursor;
  if (QApplication::activePopupWidget())
    recorded = ToUnhinderedDropDown(cursor);
  else if (widget->window() == &main_)
    recorded = main_.LowPanelPlacement(main_.ShowList().Header).ToReference(cursor);
  // Only a press sets the shift, so a double click or move does not disturb the shift a pending
  // release needs.
  if (input.Kind == TInputKind::Press) pressShift_ = cursor - recorded;
  return recorded;
}

std::optional<TRecordInput> TExampleRecorder::InputOf(QWidget* widget, QMouseEvent* event) const {
  TRecordInput input;
  switch (event->type()) {
    case QEvent::MouseButtonPress: input.Kind = TInputKind::Press; break;
    case QEvent::MouseButtonRelease: input.Kind = TInputKind::Release; break;
    case QEvent::MouseButtonDblClick: input.Kind = TInputKind::DoubleClick; break;
    default:
      input.Kind = TInputKind::Move;
      // A move carries whether the left button is held, which is what marks it as part of a drag.
      input.LeftHeld = event->buttons().testFlag(Qt::LeftButton);
  }
  // Menus report their commands themselves; a release that reaches one
  // only completes the click that opened it.
  const bool menu = qobject_cast<QMenu*>(widget) != nullptr;
  // A press, double click or move inside a menu yields nothing, since menus report their commands
  // through CommandChosen.
  if (menu && input.Kind != TInputKind::Release) return std::nullopt;
  input.IntoPopup = menu;
  if (input.Kind != TInputKind::Move) {
    if (event->button() == Qt::LeftButton)
      input.Button = TInputButton::Left;
    else if (event->button() == Qt::RightButton)
      input.Button = TInputButton::Right;
    else
      return std::nullopt;
  }
  // Only events aimed at the sub-window itself, not at its content, get a frame area.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(widget); sub && SubWindowOf(sub) == sub)
    input.Area = FrameArea(sub, event->position().toPoint());
  return input;
}

QWidget* TExampleRecorder::FormOf(QWidget* target) const {
  // A popup or a missing target falls back to the active window, and finally to the main window.
  QWidget* form = target && !IsPopup(target) ? target->window() : QApplication::activeWindow();
  return form ? form : &main_;
}

void TExampleRecorder::RecordInput(TRecordInput input, QPoint cursor, QWidget* target) {
  // The session may change the input before deciding whether it is kept at all.
  input = session_.Interpret(input);
  if (!session_.Records(input)) return;
  QWidget* form = FormOf(target);
  const TShowAnchor anchor = DecideAnchor(input, SituationOf(form, target, cursor));
  // The dialog is refreshed when the append reports a positive count, and after every release or
  // double click even when it does not.
  if (session_.Append(input, PlaceOf(anchor, cursor, form, target)) > 0 ||
      input.Kind == TInputKind::Release || input.Kind == TInputKind::DoubleClick)
    dialog_->UpdateState();
}

TAnchorSituation TExampleRecorder::SituationOf(QWidget* form, QWidget* target,
                                               QPoint cursor) const {
  TAnchorSituation s;
  s.PanoramaActive = qobject_cast<TPanoramaForm*>(form) != nullptr;
  s.DialogActive = form != &main_ &&
                   (qobject_cast<QDialog*>(form) || form->windowType() == Qt::Dialog);
  s.OnImageWindow = SubWindowOf(target) != nullptr;
  const QAbstractItemView* list = main_.LayerOperations()->view();
  // A dropped layer list only counts while its view is visible.
  s.LayerListDropped = list && list->isVisible();
  s.AboveLowPanel = cursor.y() < main_.LowPanel()->mapToGlobal(QPoint(0, 0)).y();
  if (const auto* buttons = main_.findChild<QWidget*>("ButtonPanel"); buttons && buttons->isVisible())
    s.OnCollectionButtons = buttons->rect().contains(buttons->mapFromGlobal(cursor));
  return s;
}

TShowEvent TExampleRecorder::PlaceOf(TShowAnchor anchor, QPoint cursor, QWidget* form,
                                     QWidget* target) const {
  QMdiSubWindow* sub = SubWindowOf(target);
  // A point outside any image window is still tied to the active one, if there is one; otherwise
  // the window id is -1.
  if (!sub) sub = main_.ActiveImageWindow();
  const auto* child = sub ? qobject_cast<TfrmMDIChild*>(sub->widget()) : nullptr;
  TShowEvent at;
  at.Anchor = anchor;
  at.WindowId = child ? child->Id() : -1;
  // A scale of 0 marks a point held in image terms; every other anchor stores a scale of 1.
  at.ScaleX = at.ScaleY = anchor == saImageClient ? 0 : 1;
  if (anchor == saPanorama) {
    QPoint stored;
    // The panorama form works out the stored point, the anchor data and both scales itself, so
    // none of the frames below are needed.
    static_cast<TPanoramaForm*>(form)->RecordPoint(cursor, stored, at.AnchorData, at.ScaleY,
                                                    at.ScaleX);
    at.X = stored.x();
    at.Y = stored.y();
    return at;
  }
  TRecordFrames frames;
  // Client areas, as the player measures them (TExampleScreen): a window
  // manager's frame differs between the recording and the playing desktop.
  frames.Main = ToScreenRect(ClientOnScreen(&main_));
  frames.Dialog = ToScreenRect(ClientOnScreen(form));
  if (sub) frames.Image = ToScreenRect(TExampleScreen::FrameOnScreen(sub));
  if (child) {
    const QPoint pixel = child->ScreenToImage(cursor);
    frames.ImagePixel = {pixel.x(), pixel.y()};
  }
  if (anchor == saRelative) {
    const TShowList& list = main_.ShowList();
    const TExampleScreen screen(main_);
    // The base is taken for the index this event is about to occupy, that is, the list's current
    // count.
    frames.RelativeBase = RelativeBase(list, list.Count(), list.Header, screen).value_or(TScreenPoint{});
  }
  const TScreenPoint stored = StoredPoint(anchor, {cursor.x(), cursor.y()}, frames);
  at.X = stored.X;
  at.Y = stored.Y;
  return at;
}

}  // namespace velmora
