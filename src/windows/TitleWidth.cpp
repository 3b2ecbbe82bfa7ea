#include "windows/TitleWidth.h"

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

namespace velmora {
namespace {

// Room the title bar keeps beside the text (the styles leave a few pixels
// between the label and the buttons, and the elision wants them whole).
constexpr int kTextSlack = 8;

QStyleOptionTitleBar TitleBarOption(const QMdiSubWindow& window, int width) {
  QStyleOptionTitleBar option;
  option.initFrom(&window);
  option.text = ShownTitle(window);
  option.icon = window.windowIcon();
  option.titleBarFlags = window.windowFlags();
  option.titleBarState = static_cast<int>(window.windowState());
  option.subControls = QStyle::SC_All;
  const int height = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
  option.rect = QRect(0, 0, width, height);
  return option;
}

}  // namespace

QString ShownTitle(const QMdiSubWindow& window) {
  QString title = window.windowTitle();
  title.replace("[*]", window.isWindowModified() ? "*" : "");
  return title;
}

int ReadableTitleWidth(const QMdiSubWindow& window) {
  // The label's share of a wide title bar tells what the rest takes.
  constexpr int kProbeWidth = 1000;
  const QStyleOptionTitleBar option = TitleBarOption(window, kProbeWidth);
  const QRect label = window.style()->subControlRect(QStyle::CC_TitleBar, &option,
                                                     QStyle::SC_TitleBarLabel, &window);
  // The sub-window draws its title bar inside its frame.
  const int frame =
      window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
  const int chrome = kProbeWidth - label.width() + 2 * frame;
  const int text = option.fontMetrics.horizontalAdvance(option.text) + kTextSlack;
  return chrome + std::min(text, kMaxReadableTitleText);
}

}  // namespace velmora
