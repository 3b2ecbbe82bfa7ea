/*
 * A colour dialog whose red/green/blue, cyan/magenta/yellow and brightness channels each pair a
 * scroll bar with an edit box. The boxes drive everything: a bar change only rewrites its own box.
 * Each box's textChanged handler checks the value, moves its bar and rewrites the linked boxes,
 * whose own handlers carry the change on, and SetTextIfDifferent ends the chain once the text is
 * already equal. color_ holds the RGB bytes, which the swatch paints by reference. Brightness
 * edits scale from brightnessOrigin_, which any RGB change not made by a brightness edit clears.
 */
#include "collections/ColSelect.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "control/ui/FormWidgets.h"
#include "platform/UserChannel.h"
#include "widgets/EditNumbers.h"

namespace velmora {
namespace {

// Equal text is not written, so no textChanged fires; this ends the loops between linked boxes.
void SetTextIfDifferent(QLineEdit* edit, int value) {
  const QString text = QString::number(value);
  if (edit->text() != text) edit->setText(text);
}

// The value of a colour box, or nothing when the box was rewritten (whose
// own change has then done the work). Text that is not a whole number, -1
// and numbers above 255 beep and become "255"; other negative numbers
// become "0".
std::optional<int> CheckedBoxValue(QLineEdit* edit) {
  // Examples: "300" beeps and becomes "255", "-5" becomes "0". setText re-fires textChanged, so
  // the handler runs again on the corrected text.
  const std::optional<std::int32_t> typed = ParseEditInteger(edit->text().toStdString());
  if (!typed || *typed == -1 || *typed > 255) {
    SystemBeep();
    edit->setText("255");
    return std::nullopt;
  }
  if (*typed < 0) {
    edit->setText("0");
    return std::nullopt;
  }
  return *typed;
}

// The swatch: the current colour over the whole client area.
class TColorBox : public QWidget {
 public:
  // Holds a reference to the dialog's color_, so it paints whatever color_ holds at paint time.
  TColorBox(const TRgbBytes& color, QWidget* parent) : QWidget(parent), color_(color) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor(color_[0], color_[1], color_[2]));
  }

 private:
  const TRgbBytes& color_;
};

}  // namespace

TfrmColor::TfrmColor(QWidget* owner, const QString& comment, std::uint8_t red,
                     std::uint8_t green, std::uint8_t blue, const QString& caption)
    : QDialog(owner) {
  setObjectName("frmColor");
  setWindowTitle(caption);
  CreateControls();
  color_ = {red, green, blue};
  // The boxes start empty, so writing each value runs its chain, a
  // component of 0 included.
  for (std::size_t i = 0; i < 3; ++i) SetTextIfDifferent(rgb_[i].edit, color_[i]);
  // The chain above passes through BrightnessEditChange, which records an origin. Clearing it
  // makes the first brightness edit scale from the final colour.
  brightnessOrigin_.reset();
  Memo_->setPlainText(comment);
}

QString TfrmColor::Comment() const { return Memo_->toPlainText(); }

TfrmColor::TChannel TfrmColor::AddChannel(int row, const char* caption, const char* barName,
                                          const char* editName) {
  // The grid must be the first item of the dialog's layout, so CreateControls adds it before any
  // AddChannel call.
  auto* grid = static_cast<QGridLayout*>(layout()->itemAt(0)->layout());
  TChannel channel;
  channel.bar = NamedControl<QScrollBar>(barName, this, Qt::Horizontal);
  channel.bar->setRange(0, 255);
  channel.bar->setPageStep(16);
  channel.bar->setMinimumWidth(160);
  channel.edit = NamedControl<QLineEdit>(editName, this);
  channel.edit->setMaxLength(3);
  // Room for four digits plus a margin, for a box limited to three characters.
  channel.edit->setFixedWidth(channel.edit->fontMetrics().horizontalAdvance("0000") + 8);
  grid->addWidget(new QLabel(caption, this), row, 0);
  grid->addWidget(channel.bar, row, 1);
  grid->addWidget(channel.edit, row, 2);
  // The channel is captured by value, which copies its two widget pointers.
  connect(channel.bar, &QScrollBar::valueChanged, this,
          [this, channel] { ScrollBarChange(channel); });
  return channel;
}

void TfrmColor::CreateControls() {
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(3);
  column->addLayout(grid);

  // The three arrays are indexed together: i for the RGB rows, i + 3 for the CMY rows.
  const char* captions[] = {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"};
  const char* bars[] = {"ScrollBarR", "ScrollBarG", "ScrollBarB",
                        "ScrollBarC", "ScrollBarM", "ScrollBarY"};
  const char* edits[] = {"edtR", "edtG", "edtB", "edtC", "edtM", "edtY"};
  for (std::size_t i = 0; i < 3; ++i) {
    rgb_[i] = AddChannel(static_cast<int>(i), captions[i], bars[i], edits[i]);
    cmy_[i] = AddChannel(static_cast<int>(i) + 3, captions[i + 3], bars[i + 3], edits[i + 3]);
    // Only the boxes are wired to the colour logic; the bars reach it through ScrollBarChange
    // writing their box.
    connect(rgb_[i].edit, &QLineEdit::textChanged, this, [this, i] { RgbEditChange(i); });
    connect(cmy_[i].edit, &QLineEdit::textChanged, this, [this, i] { CmyEditChange(i); });
  }
  brightness_ = AddChannel(6, "Brightness", "ScrollBarBr", "edtBr");
  connect(brightness_.edit, &QLineEdit::textChanged, this, &TfrmColor::BrightnessEditChange);

  ColorBox_ = new TColorBox(color_, this);
  ColorBox_->setObjectName("ColorBox");
  ColorBox_->setMinimumSize(80, 80);
  // The swatch spans all seven channel rows in a fourth column.
  grid->addWidget(ColorBox_, 0, 3, 7, 1);

  column->addWidget(new QLabel("Commentary", this));
  Memo_ = NamedControl<QPlainTextEdit>("Memo", this);
  Memo_->setFixedHeight(Memo_->fontMetrics().lineSpacing() * 4 + 12);
  column->addWidget(Memo_);

  auto* buttons = new QHBoxLayout;
  btPalette_ = NamedControl<QPushButton>("btPalette", this, "System Palette");
  btGray_ = NamedControl<QPushButton>("btGray", this, "Make Gray");
  btOk_ = NamedControl<QPushButton>("btOk", this, "&OK");
  btCancel_ = NamedControl<QPushButton>("btCancel", this, "&Cancel");
  btOk_->setDefault(true);
  for (QPushButton* b : {btPalette_, btGray_}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {btOk_, btCancel_}) buttons->addWidget(b);
  column->addLayout(buttons);

  connect(btOk_, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btGray_, &QPushButton::clicked, this, &TfrmColor::btGrayClick);
  connect(btPalette_, &QPushButton::clicked, this, &TfrmColor::btPaletteClick);
}

void TfrmColor::ScrollBarChange(const TChannel& channel) {
  // The box's own handler does the colour work. This repaint covers the case where the text was
  // already equal and no handler ran.
  SetTextIfDifferent(channel.edit, channel.bar->value());
  ColorBox_->update();
}

void TfrmColor::RgbEditChange(std::size_t index) {
  const std::optional<int> value = CheckedBoxValue(rgb_[index].edit);
  if (!value) return;
  // An RGB change not made by a brightness edit forgets the origin, so the next brightness edit
  // scales from the new colour.
  if (!inBrightness_) brightnessOrigin_.reset();
  color_[index] = static_cast<std::uint8_t>(*value);
  rgb_[index].bar->setValue(*value);
  // CMY is the complement: red 200 gives cyan 55.
  SetTextIfDifferent(cmy_[index].edit, 255 - *value);
  SetTextIfDifferent(brightness_.edit, Brightness(color_));
  ColorBox_->update();
}

void TfrmColor::CmyEditChange(std::size_t index) {
  const std::optional<int> value = CheckedBoxValue(cmy_[index].edit);
  if (!value) return;
  cmy_[index].bar->setValue(*value);
  // The RGB box's handler then updates color_, brightness and the swatch; its write back to this
  // box is equal and stops.
  SetTextIfDifferent(rgb_[index].edit, 255 - *value);
}

void TfrmColor::BrightnessEditChange() {
  const std::optional<int> value = CheckedBoxValue(brightness_.edit);
  if (!value) return;
  brightness_.bar->setValue(*value);
  // While the components are being written, the brightness box follows
  // them only; the last one written leaves it at the typed value.
  if (inBrightness_) return;
  // The origin is kept across successive brightness edits, so each one scales the same starting
  // colour rather than the previous result.
  if (!brightnessOrigin_) brightnessOrigin_ = color_;
  const TRgbBytes scaled = ScaleToBrightness(*brightnessOrigin_, *value);
  // The flag stops RgbEditChange from clearing the origin, and makes the nested brightness updates
  // only move the bar.
  inBrightness_ = true;
  for (std::size_t i = 0; i < 3; ++i) SetTextIfDifferent(rgb_[i].edit, scaled[i]);
  inBrightness_ = false;
  // Shows the brightness of the colour actually reached. If that differs from the typed value, the
  // handler runs again from the same origin.
  SetTextIfDifferent(brightness_.edit, Brightness(color_));
}

void TfrmColor::btGrayClick() {
  // Example: a colour with brightness 120 becomes 120, 120, 120 through the red, green and blue
  // boxes.
  const int gray = Brightness(color_);
  for (const TChannel& channel : rgb_) SetTextIfDifferent(channel.edit, gray);
}

void TfrmColor::btPaletteClick() {
  if (!ColorDialog_) {
    ColorDialog_ = NamedControl<QColorDialog>("ColorDialog", this);
    // Qt's own dialog, created once and reused by later clicks.
    ColorDialog_->setOption(QColorDialog::DontUseNativeDialog);
  }
  ColorDialog_->setCurrentColor(QColor(color_[0], color_[1], color_[2]));
  if (ColorDialog_->exec() != QDialog::Accepted) return;
  const QColor chosen = ColorDialog_->selectedColor();
  // Only the bars are set; each bar's change rewrites its box, which runs the usual chain.
  rgb_[0].bar->setValue(chosen.red());
  rgb_[1].bar->setValue(chosen.green());
  rgb_[2].bar->setValue(chosen.blue());
}

}  // namespace velmora
