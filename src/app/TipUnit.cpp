/*
 * Holds the sixteen technique texts and the start-up dialog that pages through them. The dialog
 * binds by reference to the caller's technique number and show-at-startup flag and writes to them
 * directly: the checkbox updates the flag on every toggle, Next advances the number, and Run
 * advances it once more when the dialog closes. Run returns the number on screen when Yes was
 * pressed, so the caller can open that example.
 */
#include "app/TipUnit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace velmora {
namespace {

constexpr int kTechniqueCount = 16;

const char* const kTechniques[kTechniqueCount] = {
    "Automatic color correction.",
    "Use of a reference color.",
    "Color correction in a single color style.",
    "Use of a reference color for color and brightness correction.",
    "Concentration to the main object.",
    "Use of a reference white for contrast expansion.",
    "Use of a reference white for eliminating background from incandescent lamps.",
    "Brightness expansion and automatic color correction.",
    "Brightness expansion, color correction with a reference color, background "
    "elimination by means of a reference gray.",
    "Brightness expansion and background elimination by means of a reference gray.",
    "Layer filling and transfer.",
    "Simultaneous printing of all images.",
    "Color correction of a whole image; layer correction.",
    "Brightness expansion by means of a collection color; layer correction.",
    "Use of \"hatching\" for layer correction.",
    "Use of the Panorama function for gluing images.",
};

// Wraps from the last technique back to the first: 5 gives 6, 16 gives 1, and any number at or
// above the count also gives 1.
int NextTechnique(int number) { return number >= kTechniqueCount ? 1 : number + 1; }

}  // namespace

// Numbers outside 1..16 give an empty string. Otherwise, for example, 3 gives the third entry, two
// CR LF breaks and "Do you want to view Technique 3?".
QString TechniqueText(int number) {
  if (number < 1 || number > kTechniqueCount) return {};
  return QString("%1\r\n\r\nDo you want to view Technique %2?")
      .arg(kTechniques[number - 1])
      .arg(number);
}

// Both references must stay valid for as long as the dialog lives, since the toggle lambda, Next
// and Run all write through them.
TTipBox::TTipBox(int& techniqueNumber, bool& showAtStartup, QWidget* parent)
    : QDialog(parent),
      techniqueNumber_(techniqueNumber),
      showAtStartup_(showAtStartup),
      lbTipNumber_(new QLabel),
      lbTip_(new QLabel),
      chbDisplay_(new QCheckBox("&Display this screen again")) {
  setObjectName("TipBox");
  setWindowTitle("Techniques of color correction");
  lbTipNumber_->setObjectName("lbTipNumber");
  QFont bold = lbTipNumber_->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  lbTipNumber_->setFont(bold);
  lbTip_->setObjectName("lbTip");
  lbTip_->setWordWrap(true);
  lbTip_->setMinimumSize(360, 90);
  lbTip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  chbDisplay_->setObjectName("chbDisplay");

  auto* yes = new QPushButton("&Yes");
  yes->setObjectName("btYes");
  yes->setDefault(true);
  auto* no = new QPushButton("&No");
  no->setObjectName("btNo");
  auto* next = new QPushButton("N&ext");
  next->setObjectName("btNext");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chbDisplay_);
  buttons->addStretch(1);
  buttons->addWidget(yes);
  buttons->addWidget(no);
  buttons->addWidget(next);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbTipNumber_);
  layout->addWidget(lbTip_, 1);
  auto* hint = new QLabel("You can view any technique from the Examples menu.");
  hint->setObjectName("lbHint");
  layout->addWidget(hint);
  layout->addLayout(buttons);

  chbDisplay_->setChecked(showAtStartup_);
  // The setting is written at once on each toggle, so even closing with No keeps the checkbox
  // state.
  connect(chbDisplay_, &QCheckBox::toggled, this, [this](bool on) { showAtStartup_ = on; });
  connect(yes, &QPushButton::clicked, this, &QDialog::accept);
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
  connect(next, &QPushButton::clicked, this, &TTipBox::btNextClick);
  // An out-of-range stored number is reset to 1 before the first ShowTechnique, so the label never
  // starts out empty.
  if (techniqueNumber_ < 1 || techniqueNumber_ > kTechniqueCount) techniqueNumber_ = 1;
  ShowTechnique();
}

void TTipBox::ShowTechnique() {
  lbTipNumber_->setText(QString("Technique") + " " + QString::number(techniqueNumber_));
  // Line breaks are stored as CR LF; a label shows LF.
  lbTip_->setText(TechniqueText(techniqueNumber_).remove('\r'));
}

void TTipBox::btNextClick() {
  techniqueNumber_ = NextTechnique(techniqueNumber_);
  ShowTechnique();
}

int TTipBox::Run() {
  const bool yes = exec() == QDialog::Accepted;
  // Captured before advancing, so Yes returns the technique on screen: showing 16 and pressing Yes
  // returns 16 and leaves 1 for the next start.
  const int shown = techniqueNumber_;
  // Closing in any way moves on, so the next start shows the next technique.
  techniqueNumber_ = NextTechnique(techniqueNumber_);
  return yes ? shown : 0;
}

}  // namespace velmora
