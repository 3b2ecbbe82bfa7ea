/*
 * Builds the About dialog: a 96-pixel colour wheel beside the product name and description, above
 * a single OK button that accepts the dialog.
 */
#include "app/About.h"
#include "app/AppIcon.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace velmora {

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
  // Giving the layout `this` installs it on the dialog, which then owns the labels and button box
  // that were created without a parent.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

}  // namespace velmora
