/*
 * Extends the JPEG options dialog with a Lossless checkbox inserted into its layout; while the box
 * is checked, the quality scroll bar is disabled.
 */
#include "app/WebPOption.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QScrollBar>

namespace velmora {

TWebPOptions::TWebPOptions(QWidget* parent)
    : TJPEGOptions(parent), chbLossless_(new QCheckBox("Lossless")) {
  setObjectName("WebPOptions");
  setWindowTitle("WebP Options");
  chbLossless_->setObjectName("chbLossless");
  // Inserted at index 1 of the base dialog's box layout; if that layout is no QBoxLayout, the
  // checkbox is not added.
  if (auto* rows = qobject_cast<QBoxLayout*>(layout())) rows->insertWidget(1, chbLossless_);
  auto* quality = findChild<QScrollBar*>("scbQuality");
  connect(chbLossless_, &QCheckBox::toggled, this,
          [quality](bool lossless) { quality->setEnabled(!lossless); });
}

bool TWebPOptions::Lossless() const { return chbLossless_->isChecked(); }

void TWebPOptions::SetLossless(bool lossless) { chbLossless_->setChecked(lossless); }

}  // namespace velmora
