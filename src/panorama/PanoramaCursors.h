#pragma once
// The mouse cursors of the panorama dialog, drawn in code.

#include <QCursor>
#include <QString>

namespace velmora {

// "HAND" (an open hand that moves a picture; hot spot in the palm),
// "FRAMEONE" (a cross with one framed picture), "FRAMEALL" (a cross with
// a frame over several pictures; both with the hot spot at the cross),
// and the image window's "ZOOMIN" and "ZOOMOUT". Anything else gives the
// standard arrow.
QCursor PanoramaCursor(const QString& name);

// The cursor's image, for the tool buttons.
QPixmap PanoramaCursorPixmap(const QString& name);

}  // namespace velmora
