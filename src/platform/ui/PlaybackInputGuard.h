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
// playback stops), so the user's input can never stay swallowed.

#include <QObject>

#include <functional>

namespace velmora {

class PlaybackInputGuard : public QObject {
 public:
  using TKeyHandler = std::function<void(Qt::Key key)>;
  using TBeep = std::function<void()>;

  // `onKey` receives Qt::Key_Escape, Qt::Key_PageUp or Qt::Key_PageDown on
  // their key press. `beep` defaults to the system beep.
  explicit PlaybackInputGuard(TKeyHandler onKey, TBeep beep = {});
  ~PlaybackInputGuard() override;
  PlaybackInputGuard(const PlaybackInputGuard&) = delete;
  PlaybackInputGuard& operator=(const PlaybackInputGuard&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FilterKey(QEvent* event);

  TKeyHandler onKey_;
  TBeep beep_;
};

}  // namespace velmora
