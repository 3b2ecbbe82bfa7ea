#pragma once
// Keeps the user's hands off the program while an example plays: swallows
// the user's mouse, wheel and key input, beeping on swallowed clicks and key
// presses. Esc, Page Up and Page Down are handed to a callback instead.
// Input from SyntheticPointer passes untouched. The user's pointer moves are
// swallowed too, and with them the late echoes of the cursor warps that an
// X server sends with stale positions (they would drag things back).
//
// The guard is active exactly as long as it exists: hold it for the time of
// the playback (e.g. in a std::optional or std::unique_ptr reset when
// playback stops), so the user's input can never stay swallowed. While the
// program asks the user something of its own (a progress window's Cancel,
// an error box's OK), a pass-through lets the input that goes to those
// windows through, and keeps the rest out.

#include <QObject>

#include <functional>

class QWidget;

namespace velmora {

class PlaybackInputGuard : public QObject {
 public:
  using TKeyHandler = std::function<void(Qt::Key key)>;
  using TBeep = std::function<void()>;
  // True for a top-level window whose input the user may give.
  using TPassThrough = std::function<bool(const QWidget* window)>;

  // `onKey` receives Qt::Key_Escape, Qt::Key_PageUp or Qt::Key_PageDown on
  // their key press. `beep` defaults to the system beep.
  explicit PlaybackInputGuard(TKeyHandler onKey, TBeep beep = {});
  ~PlaybackInputGuard() override;
  PlaybackInputGuard(const PlaybackInputGuard&) = delete;
  PlaybackInputGuard& operator=(const PlaybackInputGuard&) = delete;

  // Input for the windows `passes` accepts reaches them untouched (an empty
  // function: none does).
  void SetPassThrough(TPassThrough passes) { passes_ = std::move(passes); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FilterKey(QEvent* event);
  bool PassesThrough(QObject* watched) const;

  TKeyHandler onKey_;
  TBeep beep_;
  TPassThrough passes_;
};

}  // namespace velmora
