/*
 * Draws the toolbar icons with QPainter in 24-unit grid coordinates and chooses between them and
 * the desktop theme. ToolIcon asks ThemeName for a freedesktop name and uses the theme's icon when
 * one exists; otherwise DrawnToolIcon renders the picture at four sizes through DrawToolIcon,
 * which scales the painter from the grid to the pixel size and dispatches through Draw. Colours
 * come from Inks each time a pixmap is drawn, so ink and paper follow the application palette in
 * effect at that moment.
 */
#include "app/ToolIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace velmora {
namespace {

// Everything is drawn on a 24 x 24 grid with 2-pixel strokes on whole
// coordinates, so edges fall on pixel borders at 24 and 48 pixels.
constexpr int kGrid = 24;

// The colours one drawing uses: Ink and Paper come from the palette, the others are fixed, and
// AccentSoft is the accent at alpha 90 for translucent fills.
struct TIconInks {
  QColor Ink;
  QColor Paper;
  QColor Accent;
  QColor AccentSoft;
  QColor Danger;
  QColor Folder;
};

// Uses the Active colour group; pixmaps made before a palette change keep the colours they were
// drawn with.
TIconInks Inks() {
  const QPalette palette = QApplication::palette();
  TIconInks inks;
  inks.Ink = palette.color(QPalette::Active, QPalette::WindowText);
  inks.Paper = palette.color(QPalette::Active, QPalette::Base);
  inks.Accent = QColor(0x2a, 0x76, 0xc6);
  inks.AccentSoft = QColor(0x2a, 0x76, 0xc6, 90);
  inks.Danger = QColor(0xd0, 0x30, 0x30);
  inks.Folder = QColor(0xe8, 0xb8, 0x4a);
  return inks;
}

// Square caps and miter joins keep stroke ends and corners square rather than rounded.
QPen Stroke(const QColor& color, qreal width = 2) {
  return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

QPen DashedStroke(const QColor& color) {
  QPen pen(color, 2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setDashPattern({1.5, 1});  // in pen widths: 3 pixels on, 2 off
  return pen;
}

// A window: outline, filled title bar and the client below.
void DrawWindow(QPainter& p, const QRect& r, const QColor& title, const TIconInks& inks) {
  // The fills are drawn without a pen first, so the outline, centred on the rectangle's edge,
  // lands on top of both of them.
  p.setPen(Qt::NoPen);
  p.setBrush(inks.Paper);
  p.drawRect(r);
  p.setBrush(title);
  // The title bar is a 4-unit strip across the top of the window.
  p.drawRect(QRect(r.left(), r.top(), r.width(), 4));
  p.setBrush(Qt::NoBrush);
  p.setPen(Stroke(inks.Ink));
  p.drawRect(r);
}

void DrawCross(QPainter& p, const QRectF& r, const QColor& color) {
  // 2.5 units wide with round caps, unlike the square-capped 2-unit Stroke.
  p.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

void DrawMagnifier(QPainter& p, bool plus, const TIconInks& inks) {
  p.setPen(Stroke(inks.Ink));
  p.setBrush(inks.Paper);
  // Lens centred at (10,10) with radius 6.5; the handle starts at (15.5,15.5), just outside the
  // lens on its diagonal.
  p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
  p.setPen(QPen(inks.Ink, 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
  p.setPen(Qt::NoPen);
  p.setBrush(inks.Accent);
  // The 6x2 bar is the minus; for plus the 2x6 bar crosses it at the same centre, (10,10).
  p.drawRect(QRect(7, 9, 6, 2));
  if (plus) p.drawRect(QRect(9, 7, 2, 6));
}

// A printer: the sheet going in, the body, the printed sheet coming out;
// for all pictures a second sheet stands behind each.
void DrawPrinter(QPainter& p, bool several, const TIconInks& inks) {
  p.setPen(Stroke(inks.Ink));
  p.setBrush(inks.Paper);
  // Later shapes cover earlier ones, so each back sheet is drawn before the sheet in front of it
  // and before the body.
  if (several) p.drawRect(QRect(10, 2, 9, 7));
  p.drawRect(QRect(6, 4, 10, 6));
  // The body is the ink colour made translucent at alpha 110, so it follows the palette.
  QColor body = inks.Ink;
  body.setAlpha(110);
  p.setBrush(body);
  p.drawRect(QRect(3, 9, 18, 8));
  p.setBrush(inks.Paper);
  if (several) p.drawRect(QRect(10, 15, 9, 6));
  p.drawRect(QRect(6, 14, 10, 7));
  p.setPen(Qt::NoPen);
  p.setBrush(inks.Ink);
  // Two 1-unit lines on the outgoing sheet, then a small 2x2 accent square on the body.
  p.drawRect(QRect(8, 16, 6, 1));
  p.drawRect(QRect(8, 18, 4, 1));
  p.setBrush(inks.Accent);
  p.drawRect(QRect(17, 11, 2, 2));
}

void DrawOpen(QPainter& p, const TIconInks& inks) {
  QPainterPath folder;
  // The top edge steps from y 5 down to y 7 between x 9 and x 11 to form the tab; the line at y 10
  // crosses the whole folder.
  folder.moveTo(3, 5);
  folder.lineTo(9, 5);
  folder.lineTo(11, 7);
  folder.lineTo(21, 7);
  folder.lineTo(21, 19);
  folder.lineTo(3, 19);
  folder.closeSubpath();
  p.setPen(Stroke(inks.Ink));
  p.setBrush(inks.Folder);
  p.drawPath(folder);
  p.drawLine(QPoint(3, 10), QPoint(21, 10));
}

void DrawSave(QPainter& p, const TIconInks& inks) {
  QPainterPath disk;
  disk.moveTo(4, 4);
  disk.lineTo(17, 4);
  disk.lineTo(20, 7);
  disk.lineTo(20, 20);
  disk.lineTo(4, 20);
  disk.closeSubpath();
  p.setPen(Stroke(inks.Ink));
  p.setBrush(inks.Accent);
  p.drawPath(disk);
  p.setBrush(inks.Paper);
  // Two paper rectangles on the accent disk, the upper one sharing the disk's top edge at y 4,
  // with a dark 2x3 slot drawn inside it.
  p.drawRect(QRect(8, 4, 8, 5));
  p.drawRect(QRect(7, 13, 10, 7));
  p.setPen(Qt::NoPen);
  p.setBrush(inks.Ink);
  p.drawRect(QRect(12, 5, 2, 3));
}

// "1:1" in blocks: two ones and a colon.
void DrawOneToOne(QPainter& p, const TIconInks& inks) {
  p.setPen(Qt::NoPen);
  p.setBrush(inks.Ink);
  // The same 1 is drawn at x 5 and x 16: a 3x14 stem, a 2x2 flag on its upper left and a 7-wide
  // foot that starts 2 units left of the stem.
  for (int x : {5, 16}) {
    p.drawRect(QRect(x, 5, 3, 14));
    p.drawRect(QRect(x - 2, 6, 2, 2));
    p.drawRect(QRect(x - 2, 17, 7, 2));
  }
  // The colon's two dots sit at x 11, between the two ones.
  p.drawRect(QRect(11, 8, 2, 2));
  p.drawRect(QRect(11, 14, 2, 2));
}

// A window that closes in on its picture.
void DrawAdjustWindow(QPainter& p, const TIconInks& inks) {
  DrawWindow(p, QRect(3, 3, 18, 18), inks.Ink, inks);
  p.setPen(Qt::NoPen);
  p.setBrush(inks.Accent);
  p.drawRect(QRect(5, 9, 8, 6));
  p.setPen(QPen(inks.Ink, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  // A line from the corner inward, then an arrowhead with its corner at (14,14), pointing toward
  // the picture.
  p.drawLine(QPointF(19, 19), QPointF(15, 15));
  p.drawPolyline(QPolygonF({QPointF(14, 18.5), QPointF(14, 14), QPointF(18.5, 14)}));
}

void DrawInternalArea(QPainter& p, const TIconInks& inks) {
  p.setPen(Qt::NoPen);
  p.setBrush(inks.AccentSoft);
  p.drawRect(QRect(4, 4, 16, 16));
  p.setBrush(Qt::NoBrush);
  p.setPen(DashedStroke(inks.Ink));
  p.drawRect(QRect(4, 4, 16, 16));
}

// The dashed frame with the outside hatched: what lies outside is marked.
void DrawExternalArea(QPainter& p, const TIconInks& inks) {
  QPainterPath outside;
  // An outer and an inner rectangle in one path make a ring under QPainterPath's default odd-even
  // fill rule; clipping to it keeps the hatching outside the inner frame.
  outside.addRect(QRect(2, 2, 20, 20));
  outside.addRect(QRect(8, 8, 8, 8));
  // save and restore confine the clip and pen to the hatching, so the dashed frame drawn
  // afterwards is not clipped.
  p.save();
  p.setClipPath(outside);
  p.setPen(QPen(inks.Accent, 1.5));
  // Diagonals from (d,24) to (d+24,0) every 4 units: d running from -20 to 24 sweeps lines over
  // the whole 24-unit square, and the clip trims them.
  for (int d = -20; d <= 24; d += 4) p.drawLine(QPointF(d, 24), QPointF(d + 24, 0));
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(DashedStroke(inks.Ink));
  p.drawRect(QRect(8, 8, 8, 8));
}

void DrawDeleteAreas(QPainter& p, const TIconInks& inks) {
  p.setPen(DashedStroke(inks.Ink));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(3, 3, 14, 14));
  // The cross spans 13.5 to 20.5, so it overlaps the frame's corner at (17,17).
  DrawCross(p, QRectF(13.5, 13.5, 7, 7), inks.Danger);
}

void DrawScissors(QPainter& p, const TIconInks& inks) {
  p.setPen(QPen(inks.Ink, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(9.5, 14.5), QPointF(17, 3));
  p.drawLine(QPointF(14.5, 14.5), QPointF(7, 3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(7.5, 17.5), 3, 3);
  p.drawEllipse(QPointF(16.5, 17.5), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(inks.Accent);
  p.drawEllipse(QPointF(12, 11), 1.3, 1.3);
}

void DrawInformation(QPainter& p, const TIconInks& inks) {
  p.setPen(Qt::NoPen);
  p.setBrush(inks.Accent);
  p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
  p.setBrush(Qt::white);
  p.drawRect(QRect(11, 6, 2, 2));
  p.drawRect(QRect(11, 10, 2, 8));
  p.drawRect(QRect(9, 10, 2, 2));
  p.drawRect(QRect(9, 16, 6, 2));
}

void DrawTile(QPainter& p, const TIconInks& inks) {
  DrawWindow(p, QRect(2, 4, 9, 16), inks.Ink, inks);
  DrawWindow(p, QRect(13, 4, 9, 16), inks.Ink, inks);
}

void DrawNextWindow(QPainter& p, const TIconInks& inks) {
  DrawWindow(p, QRect(2, 3, 13, 11), inks.Ink, inks);
  DrawWindow(p, QRect(9, 10, 13, 11), inks.Accent, inks);
}

void DrawCloseAll(QPainter& p, const TIconInks& inks) {
  DrawWindow(p, QRect(2, 3, 13, 11), inks.Ink, inks);
  DrawWindow(p, QRect(7, 8, 13, 11), inks.Ink, inks);
  p.setPen(Qt::NoPen);
  p.setBrush(inks.Paper);
  // A paper-coloured disk clears a round space over the front window's corner so that the red
  // cross, centred on it at (17.5,17.5), stands out.
  p.drawEllipse(QPointF(17.5, 17.5), 5.5, 5.5);
  DrawCross(p, QRectF(15, 15, 5, 5), inks.Danger);
}

// A curved arrow turning back to the left; redo is its mirror image.
void DrawTurnBack(QPainter& p, bool mirrored, const TIconInks& inks) {
  if (mirrored) {
    // Translating by 24 and then scaling x by -1 maps x to 24 - x, so for redo the arrow points
    // right; the transform is not undone, and each painter draws only one icon.
    p.translate(kGrid, 0);
    p.scale(-1, 1);
  }
  QPainterPath arc;
  arc.moveTo(19, 19);
  arc.cubicTo(21, 12, 16, 8, 9, 9);
  p.setPen(QPen(inks.Ink, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);
  p.setPen(Qt::NoPen);
  p.setBrush(inks.Accent);
  // The arrowhead's tip is at (3,9), level with the curve's end at (9,9); its base stands at x 10
  // and spans y 3.5 to 14.5.
  p.drawPolygon(QPolygonF({QPointF(3, 9), QPointF(10, 3.5), QPointF(10, 14.5)}));
}

// A picture split down the middle: the left half as it was, the right half
// as it is.
void DrawBeforeAfter(QPainter& p, const TIconInks& inks) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x9a, 0x9a, 0x9a));
  p.drawRect(QRect(3, 4, 9, 16));
  p.setBrush(inks.Accent);
  p.drawRect(QRect(12, 4, 9, 16));
  p.setBrush(Qt::NoBrush);
  p.setPen(Stroke(inks.Ink));
  p.drawRect(QRect(3, 4, 18, 16));
  // The divider reaches 2 units beyond the frame above and below it, from y 2 to y 22 against the
  // frame's 4 to 20.
  p.drawLine(12, 2, 12, 22);
}

// Every enumerator has a case; a value outside the enum draws nothing and leaves the pixmap
// transparent.
void Draw(QPainter& p, TToolIcon icon, const TIconInks& inks) {
  switch (icon) {
    case TToolIcon::Open: return DrawOpen(p, inks);
    case TToolIcon::SaveAs: return DrawSave(p, inks);
    case TToolIcon::Print: return DrawPrinter(p, false, inks);
    case TToolIcon::PrintAll: return DrawPrinter(p, true, inks);
    case TToolIcon::ZoomIn: return DrawMagnifier(p, true, inks);
    case TToolIcon::ZoomOut: return DrawMagnifier(p, false, inks);
    case TToolIcon::Zoom1to1: return DrawOneToOne(p, inks);
    case TToolIcon::AdjustWindowSize: return DrawAdjustWindow(p, inks);
    case TToolIcon::InternalArea: return DrawInternalArea(p, inks);
    case TToolIcon::ExternalArea: return DrawExternalArea(p, inks);
    case TToolIcon::DeleteAreas: return DrawDeleteAreas(p, inks);
    case TToolIcon::CutFragment: return DrawScissors(p, inks);
    case TToolIcon::Information: return DrawInformation(p, inks);
    case TToolIcon::Tile: return DrawTile(p, inks);
    case TToolIcon::NextWindow: return DrawNextWindow(p, inks);
    case TToolIcon::CloseAll: return DrawCloseAll(p, inks);
    case TToolIcon::Undo: return DrawTurnBack(p, false, inks);
    case TToolIcon::Redo: return DrawTurnBack(p, true, inks);
    case TToolIcon::BeforeAfter: return DrawBeforeAfter(p, inks);
  }
}

// Theme names from the freedesktop icon naming list; none where no
// standard icon says what the command does.
const char* ThemeName(TToolIcon icon) {
  // Icons without a case return null, so ToolIcon always uses the drawn picture for them.
  switch (icon) {
    case TToolIcon::Open: return "document-open";
    case TToolIcon::SaveAs: return "document-save-as";
    case TToolIcon::Print: return "document-print";
    case TToolIcon::ZoomIn: return "zoom-in";
    case TToolIcon::ZoomOut: return "zoom-out";
    case TToolIcon::Zoom1to1: return "zoom-original";
    case TToolIcon::CutFragment: return "edit-cut";
    case TToolIcon::Information: return "dialog-information";
    case TToolIcon::Undo: return "edit-undo";
    case TToolIcon::Redo: return "edit-redo";
    default: return nullptr;
  }
}

}  // namespace

QPixmap DrawToolIcon(TToolIcon icon, int size) {
  // Filled with transparency first, because a new QPixmap's contents are undefined.
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps the 24-unit grid onto size pixels: the factor is 2 at 48 and 2/3 at 16, and only at 24
  // and 48 do whole-unit edges land on whole pixels.
  painter.scale(qreal(size) / kGrid, qreal(size) / kGrid);
  Draw(painter, icon, Inks());
  return pixmap;
}

QIcon DrawnToolIcon(TToolIcon icon) {
  QIcon drawn;
  // Each size is painted here once; QIcon then picks the closest of the four pixmaps for each
  // requested size.
  for (int size : {16, 24, 32, 48}) drawn.addPixmap(DrawToolIcon(icon, size));
  return drawn;
}

QIcon ToolIcon(TToolIcon icon) {
  const char* name = ThemeName(icon);
  // hasThemeIcon is false both when no theme is installed and when the theme lacks the name, so
  // the drawn icon covers both cases.
  if (name && QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return DrawnToolIcon(icon);
}

}  // namespace velmora
