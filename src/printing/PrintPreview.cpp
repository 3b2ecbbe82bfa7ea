// The preview of the "Print" dialog: the images, their titles and the
// fillings of the selected page, and dragging an image with the mouse.

#include <QPainter>
#include <algorithm>

#include "printing/PaintBox.h"
#include "printing/Print.h"
#include "printing/PrintJob.h"
#include "windows/ZoomedRender.h"

namespace velmora {
namespace {

// Previews are rendered once per image at about this many pixels across.
constexpr int kPreviewImageExtent = 400;

QPoint Confined(QPoint point, const QWidget& box) {
  return {std::clamp(point.x(), 0, std::max(0, box.width() - 1)),
          std::clamp(point.y(), 0, std::max(0, box.height() - 1))};
}

}  // namespace

QRect TPrintForm::PreviewRect(const TPrintPlacement& p) const {
  return QRect(ToPreview(static_cast<long double>(p.Left) - metrics_.OffsetX, factorX_),
               ToPreview(static_cast<long double>(p.Top) - metrics_.OffsetY, factorY_),
               ToPreview(p.Width, factorX_), ToPreview(p.Height, factorY_));
}

QRect TPrintForm::FillingRect(const TPageFillingItem& item) const {
  const int left = ToPreview(static_cast<long double>(item.Left) - metrics_.OffsetX, factorX_);
  const int top = ToPreview(static_cast<long double>(item.Top) - metrics_.OffsetY, factorY_);
  const int right = ToPreview(static_cast<long double>(item.Right) - metrics_.OffsetX, factorX_);
  const int bottom = ToPreview(static_cast<long double>(item.Bottom) - metrics_.OffsetY, factorY_);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
}

// A small copy of the picture: the preview never draws more pixels than it
// shows, however large the photograph.
const QImage& TPrintForm::PreviewImage(const TPrintPlacement& p) {
  auto found = previewImages_.find(&p);
  if (found != previewImages_.end()) return found->second;
  const int extent = std::max(p.ImageWidth(), p.ImageHeight());
  const int shrink = std::max(1, extent / kPreviewImageExtent);
  const TRect canvas{0, 0, std::max(1, p.ImageWidth() / shrink),
                     std::max(1, p.ImageHeight() / shrink)};
  QImage image = shrink > 1 ? RenderZoomedRect(p.Image, -shrink, canvas) : PlacementImage(p);
  return previewImages_.emplace(&p, std::move(image)).first->second;
}

// The paper: white, its margins hatched. Whatever reaches beyond the
// printable area shows there, over the margins (the printable area's panel
// covers the rest): images faintly and framed in red, for that part is not
// printed, and the rectangles of earlier jobs dotted.
void TPrintForm::PaintPaper(QPainter& painter) {
  const QRect all = pbx_PaperPage_->rect();
  painter.fillRect(all, Qt::white);
  painter.fillRect(all, QBrush(QColor(128, 128, 128), Qt::BDiagPattern));
  const QPoint origin = pan_PrintedPage_->pos();
  for (int i = placements_ ? placements_->Count() - 1 : -1; i >= 0; --i) {
    const TPrintPlacement& p = *placements_->Items(i);
    const QRect rect = PreviewRect(p).translated(origin);
    if (rect.width() <= 0 || rect.height() <= 0) continue;
    painter.setOpacity(0.5);
    painter.drawImage(rect, PreviewImage(p));
    painter.setOpacity(1);
    painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  const int page = SelectedPage();
  for (int i = 0; i < fillings_.Count(); ++i)
    if (fillings_[i]->PageIndex == page)
      painter.drawRect(FillingRect(*fillings_[i]).translated(origin));
}

void TPrintForm::PaintPrintedPage(QPainter& painter) {
  painter.fillRect(pbx_PrintedPage_->rect(), Qt::white);
  painter.setFont(previewFont_);
  const QFontMetrics text(previewFont_);
  for (int i = placements_ ? placements_->Count() - 1 : -1; i >= 0; --i) {
    const TPrintPlacement& p = *placements_->Items(i);
    const QRect rect = PreviewRect(p);
    if (rect.width() > 0 && rect.height() > 0) painter.drawImage(rect, PreviewImage(p));
    if (i == 0) {
      painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    const QString title = QString::fromStdString(p.Title);
    if (!title.isEmpty()) {
      const int width = text.horizontalAdvance(title);
      const QRect box(rect.left() + (rect.width() - width) / 2, rect.top() + rect.height(), width,
                      text.height());
      painter.fillRect(box, Qt::white);
      painter.setPen(Qt::black);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
    }
  }
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  const int page = SelectedPage();
  for (int i = 0; i < fillings_.Count(); ++i)
    if (fillings_[i]->PageIndex == page) painter.drawRect(FillingRect(*fillings_[i]));
  dragTool_.PaintBand(painter);
}

void TPrintForm::PreviewMouseDown(QPoint point) {
  if (!placements_ || dragging_) return;
  for (int i = 0; i < placements_->Count(); ++i) {
    const QRect rect = PreviewRect(*placements_->Items(i));
    if (!rect.contains(point)) continue;
    MakeActive(i);
    dragTool_.FixedRect = TRect{rect.left() + 1, rect.top() + 1, rect.left() + rect.width(),
                                rect.top() + rect.height()};
    dragTool_.PenWidth = 2;
    dragTool_.BeginDrag(pbx_PrintedPage_, point.x(), point.y());
    dragging_ = true;
    return;
  }
}

void TPrintForm::PreviewMouseMove(QPoint point) {
  if (!dragging_) return;
  const QPoint confined = Confined(point, *pbx_PrintedPage_);
  dragTool_.DragTo(confined.x(), confined.y());
}

void TPrintForm::PreviewMouseUp(QPoint point) {
  if (!dragging_) return;
  PreviewMouseMove(point);
  dragging_ = false;
  TRect span;
  dragTool_.EndDrag(span);
  TPrintPlacement* p = Active();
  if (!p) return;
  if (dragTool_.Offset != QPoint(0, 0)) {
    // FixedRect starts one pixel inside the image: that pixel is not a move.
    p->Left = FromPreview(dragTool_.FixedRect.Left - 1, factorX_) + metrics_.OffsetX;
    p->Top = FromPreview(dragTool_.FixedRect.Top - 1, factorY_) + metrics_.OffsetY;
    p->CenterHorizontally = false;
    p->CenterVertically = false;
  }
  ShowPlacement();
  Repaint();
}

}  // namespace velmora
