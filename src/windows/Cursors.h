#pragma once
// The program's named mouse cursors, drawn in code.

#include <QCursor>
#include <QString>

#include "windows/ToolMode.h"

namespace velmora {

// Cursor names: "ZOOMIN", "ZOOMOUT", "CROSSW", "CROSSB", "CROSSG",
// "CROSSRECT", "FROMIMAGE", "CROSSA", "CLIPPERS". Every cursor has its hot
// spot where it acts on the picture: the centre of the lens or of the cross,
// the tip of the pipette. An unknown name gives the standard arrow.
QCursor NamedCursor(const QString& name);

// The cursor name of a tool mode; empty for tmNone (the standard arrow).
QString ToolModeCursorName(TToolMode mode);

}  // namespace velmora
