/*
 * Turns the recorded events of a show list into screen positions for playback. A recorded point is
 * an offset from an anchor: a corner of the main window, the active dialog or an image window, a
 * picture pixel, a panorama point or the position of the nearest earlier non-relative event.
 * UnclampedPlaybackPosition scales the offset from the recording's reference size to the current
 * one with ScaleCoordinate and adds it to the anchor, PlaybackPosition clamps the result to the
 * screen, and AnchoredOffset gives a cursor's offset from an anchor. MoveStep and MoveIntervalMs
 * pace the cursor toward a target.
 */
#include "examples/ExampleAnchors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {
namespace {

// Rounds the quotient down rather than toward zero: -7 / 2 gives -4, not -3.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d;
  return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

int ClampInt(std::int64_t v) {
  // Saturates a 64-bit sum or product to the int range.
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

const TShowEvent* EventAt(const TShowList& commands, int index) {
  const TShowCommand* command = commands.Items(index);
  // Null for an index with no command or a command that is not an event.
  return command && command->Kind == sckEvent ? &command->Event : nullptr;
}

TScreenPoint Scaled(const TShowEvent& event, const TShowHeader& header,
                    const TAnchorGeometry& screen) {
  TScreenPoint p{event.X, event.Y};
  // Each axis scales only when its flag is set, from the recorded reference size to the current
  // one.
  if (event.ScaleX) p.X = ScaleCoordinate(p.X, screen.ReferenceWidth(), header.ReferenceWidth);
  if (event.ScaleY) p.Y = ScaleCoordinate(p.Y, screen.ReferenceHeight(), header.ReferenceHeight);
  return p;
}

TScreenPoint Offset(TScreenPoint origin, TScreenPoint by) {
  return {ClampInt(std::int64_t{origin.X} + by.X), ClampInt(std::int64_t{origin.Y} + by.Y)};
}

}  // namespace

std::optional<TScreenPoint> UnclampedPlaybackPosition(const TShowList& commands, int index,
                                                      const TShowHeader& header,
                                                      const TAnchorGeometry& screen) {
  const TShowEvent* event = EventAt(commands, index);
  // nullopt means the event has no position now: no event at the index, no active dialog, no such
  // image window or an unknown anchor.
  if (!event) return std::nullopt;
  const TScreenPoint p = Scaled(*event, header, screen);
  switch (event->Anchor) {
    case saMainTop: {
      const TScreenRect main = screen.MainWindow();
      return Offset({main.Left, main.Top}, p);
    }
    case saMainBottom: {
      const TScreenRect main = screen.MainWindow();
      return Offset({main.Left, main.Bottom()}, p);
    }
    case saDialog: {
      const auto dialog = screen.ActiveDialog();
      if (!dialog) return std::nullopt;
      return Offset({dialog->Left, dialog->Top}, p);
    }
    case saImageClient:
      // Picture pixels never scale.
      return screen.ImageToScreen(event->WindowId, {event->X, event->Y});
    case saRelative: {
      // The base is the clamped playback position of the nearest earlier event with another
      // anchor.
      const auto base = RelativeBase(commands, index, header, screen);
      if (!base) return std::nullopt;
      return Offset(*base, p);
    }
    case saImageFrame: {
      const auto window = screen.ImageWindow(event->WindowId);
      if (!window) return std::nullopt;
      // A window narrower than at recording time: aim at its middle.
      const int x = window->Width < p.X ? window->Width / 2 : p.X;
      return Offset({window->Left, window->Top}, {x, p.Y});
    }
    case saImageButtons: {
      const auto window = screen.ImageWindow(event->WindowId);
      if (!window) return std::nullopt;
      return Offset({window->Right(), window->Top}, p);
    }
    case saPanorama:
      return screen.PanoramaToScreen(*event);
    default:
      return std::nullopt;
  }
}

int ScaleCoordinate(int value, int now, int recorded) {
  // A non-positive recorded size leaves the value unscaled.
  if (recorded <= 0) return value;
  const std::int64_t n = std::int64_t{value} * now;
  const std::int64_t d = recorded;
  std::int64_t q = FloorDiv(n, d);
  const std::int64_t twiceRest = 2 * (n - q * d);
  // Rounds to nearest, halves to even: 5 * 3 / 2 = 7.5 gives 8, 1 * 1 / 2 = 0.5 gives 0 and -3 * 1
  // / 2 = -1.5 gives -2.
  if (twiceRest > d || (twiceRest == d && (q & 1) != 0)) ++q;
  return ClampInt(q);
}

TScreenPoint AnchoredOffset(TShowAnchor anchor, TScreenPoint cursor, const TScreenRect& frame) {
  // The reverse of the anchoring in UnclampedPlaybackPosition: saMainBottom measures from the
  // bottom-left corner, saImageButtons from the top-right and any other anchor from the top-left.
  // Example: frame bottom 700 and cursor y 690 give -10.
  switch (anchor) {
    case saMainBottom:
      return {cursor.X - frame.Left, cursor.Y - frame.Bottom()};
    case saImageButtons:
      return {cursor.X - frame.Right(), cursor.Y - frame.Top};
    default:
      return {cursor.X - frame.Left, cursor.Y - frame.Top};
  }
}

std::optional<TScreenPoint> RelativeBase(const TShowList& commands, int index,
                                         const TShowHeader& header,
                                         const TAnchorGeometry& screen) {
  // Looks backward from the event before index, capped at the list's end; with no earlier anchored
  // event the base is the origin.
  for (int i = std::min(index, commands.Count()) - 1; i >= 0; --i) {
    const TShowEvent* event = EventAt(commands, i);
    if (event && event->Anchor != saRelative)
      return PlaybackPosition(commands, i, header, screen);
  }
  return TScreenPoint{};
}

std::optional<TScreenPoint> PlaybackPosition(const TShowList& commands, int index,
                                             const TShowHeader& header,
                                             const TAnchorGeometry& screen) {
  const auto p = UnclampedPlaybackPosition(commands, index, header, screen);
  if (!p) return std::nullopt;
  return ClampToScreen(*p, screen);
}

TScreenPoint ClampToScreen(TScreenPoint p, const TAnchorGeometry& screen) {
  // The max with 0 keeps the bounds ordered for an empty screen, which std::clamp requires.
  return {std::clamp(p.X, 0, std::max(0, screen.ScreenWidth() - 1)),
          std::clamp(p.Y, 0, std::max(0, screen.ScreenHeight() - 1))};
}

TScreenPoint MoveStep(TScreenPoint cursor, TScreenPoint target, int speed) {
  const double dx = double(cursor.X) - target.X;
  const double dy = double(cursor.Y) - target.Y;
  const double distance = std::sqrt(dx * dx + dy * dy);
  // A zero distance would divide by zero below, so the target is returned at once.
  if (distance == 0) return target;
  // The step is max(speed, 2) pixels along the line to the target, or the whole distance when that
  // is shorter. Example cursor (0, 0), target (30, 40), speed 5: distance 50 and f 0.1, so the
  // cursor moves to (3, 4).
  const double f = std::min(1.0, std::max(speed, 2) / distance);
  // Truncation toward zero keeps each step within the step length.
  return {cursor.X - static_cast<int>(std::trunc(f * dx)),
          cursor.Y - static_cast<int>(std::trunc(f * dy))};
}

// Speed 1 or less waits 3 ms between steps, speed 2 waits 2 ms and any higher speed 1 ms.
int MoveIntervalMs(int speed) { return speed <= 1 ? 3 : speed == 2 ? 2 : 1; }

}  // namespace velmora
