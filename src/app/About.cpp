#include "app/About.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace velmora {
namespace {

// A small colour wheel drawn in code: the program's picture.
QPixmap ColorWheel(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QConicalGradient gradient(size / 2.0, size / 2.0, 0);
  for (int i = 0; i <= 6; ++i) gradient.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 220, 240));
  painter.setBrush(gradient);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(2, 2, size - 4, size - 4);
  QRadialGradient white(size / 2.0, size / 2.0, size / 2.0);
  white.setColorAt(0, QColor(255, 255, 255, 255));
  white.setColorAt(1, QColor(255, 255, 255, 0));
  painter.setBrush(white);
  painter.drawEllipse(2, 2, size - 4, size - 4);
  return pixmap;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  auto* picture = new QLabel;
  picture->setPixmap(ColorWheel(96));
  auto* text = new QLabel(
      "<b>Velmora 3.72</b><br>Colour correction of photographs and scans.<br><br>"
      "Built with Qt " QT_VERSION_STR ", libjpeg-turbo and libtiff.");
  text->setObjectName("lbProductName");
  auto* row = new QHBoxLayout;
  row->addWidget(picture);
  row->addWidget(text, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

}  // namespace velmora
