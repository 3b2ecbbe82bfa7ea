/*
 * Keeps at most one arrow sprite, a child widget of the top-level window the pointer is shown in.
 * ShowAt creates the sprite on first use. To move it to another window it deletes the sprite and
 * makes a new one, and on every call it raises the sprite above its siblings. Hide deletes the
 * sprite, after which the QPointer reads null, which is also how Window reports that nothing is
 * shown.
 */
#include "platform/ui/PointerOverlay.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace velmora {
namespace {

// The classic arrow, its tip at 0,0, in a box of this size.
constexpr int kSpriteWidth = 14;
constexpr int kSpriteHeight = 23;

class PointerSprite : public QWidget {
 public:
  explicit PointerSprite(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("PlaybackPointer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kSpriteWidth, kSpriteHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainterPath arrow;
    // Half-pixel coordinates put the one-pixel outline on pixel centres, so it stays sharp inside
    // the 14 by 23 box.
    arrow.moveTo(0.5, 0.5);
    arrow.lineTo(0.5, 17.5);
    arrow.lineTo(4.5, 13.5);
    arrow.lineTo(7.5, 20.5);
    arrow.lineTo(10.5, 19.5);
    arrow.lineTo(7.5, 12.5);
    arrow.lineTo(12.5, 12.5);
    arrow.closeSubpath();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
  }
};

}  // namespace

PointerOverlay::~PointerOverlay() { Hide(); }

void PointerOverlay::ShowAt(QWidget* window, QPoint local) {
  if (!window) {
    Hide();
    return;
  }
  if (sprite_ && sprite_->parentWidget() != window) Hide();
  if (!sprite_) sprite_ = new PointerSprite(window);
  sprite_->move(local);
  // Widgets that appeared since (a picture window, a panel) stay below it.
  sprite_->raise();
  if (!sprite_->isVisible()) sprite_->show();
}

void PointerOverlay::Hide() { delete sprite_.data(); }

QWidget* PointerOverlay::Window() const { return sprite_ ? sprite_->parentWidget() : nullptr; }

}  // namespace velmora
