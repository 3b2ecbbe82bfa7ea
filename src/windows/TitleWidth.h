#pragma once
// How narrow a sub-window may get while its title bar still shows its
// caption: the style's title bar buttons and margins plus the caption's
// text, up to a cap so that a long name cannot make a window huge.

class QMdiSubWindow;
class QString;

namespace velmora {

// The text of a caption that may take no more than this many pixels.
inline constexpr int kMaxReadableTitleText = 140;

// The caption as the title bar shows it (the window-modified placeholder
// resolved).
QString ShownTitle(const QMdiSubWindow& window);

// The smallest width of `window` at which its title bar shows the caption
// whole (or its first kMaxReadableTitleText pixels).
int ReadableTitleWidth(const QMdiSubWindow& window);

}  // namespace velmora
