#include "app/JPEGOption.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "control/SettingsTable.h"

namespace velmora {

TJPEGOptions::TJPEGOptions(QWidget* parent)
    : QDialog(parent), lbQuality_(new QLabel), scbQuality_(new QScrollBar(Qt::Horizontal)) {
  setObjectName("JPEGOptions");
  setWindowTitle("JPEG Options");
  lbQuality_->setObjectName("lbQuality");
  lbQuality_->setMinimumWidth(QFontMetrics(lbQuality_->font()).horizontalAdvance("100") + 8);
  scbQuality_->setObjectName("scbQuality");
  constexpr TLimits<std::uint8_t> kQuality = LimitsOf(&TProgramConfiguration::JpegQuality);
  scbQuality_->setRange(kQuality.Min, kQuality.Max);
  scbQuality_->setPageStep(10);
  scbQuality_->setMinimumWidth(220);
  // The quality is what the dialog is for: the keys reach it first, its
  // arrows move it, and Enter takes it (OK is the default button).
  scbQuality_->setFocusPolicy(Qt::StrongFocus);
  // A scroll bar's keys run against its value (Up scrolls back); here Right
  // and Up raise the quality.
  scbQuality_->setInvertedControls(false);
  connect(scbQuality_, &QScrollBar::valueChanged, this,
          [this](int value) { lbQuality_->setText(QString::number(value)); });

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Quality:"));
  row->addWidget(lbQuality_);
  row->addWidget(scbQuality_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btOK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("btCancel");
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  setFocusProxy(scbQuality_);
  scbQuality_->setFocus();
  SetQuality(75);
}

int TJPEGOptions::Quality() const { return scbQuality_->value(); }

void TJPEGOptions::SetQuality(int quality) {
  scbQuality_->setValue(quality);
  lbQuality_->setText(QString::number(scbQuality_->value()));
}

}  // namespace velmora
