/*
 * A bare widget whose painting and left-button mouse handling are handed to assignable callbacks;
 * each handler does nothing while its callback is unset, and points are passed in the widget's own
 * coordinates, rounded to whole pixels.
 */
#pragma once
// A plain widget that paints and takes the mouse through callbacks.

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>

namespace velmora {

class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent = nullptr) : QWidget(parent) {}

  std::function<void(QPainter&)> OnPaint;
  std::function<void(QPoint)> OnMouseDown;
  std::function<void(QPoint)> OnMouseMove;
  std::function<void(QPoint)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (OnPaint) OnPaint(painter);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && OnMouseDown) OnMouseDown(event->position().toPoint());
  }
  // Moves are passed on only while the left button is held, so hovering reports nothing; press and
  // release react only when the left button itself changes.
  void mouseMoveEvent(QMouseEvent* event) override {
    if ((event->buttons() & Qt::LeftButton) && OnMouseMove)
      OnMouseMove(event->position().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && OnMouseUp) OnMouseUp(event->position().toPoint());
  }
};

}  // namespace velmora
