#pragma once
// The colour editor: one collection colour as red, green and blue, seen
// also as cyan, magenta and yellow and as one brightness, with a free-text
// commentary that becomes the colour's name. Every scroll bar and edit box
// is chained to the others through its change event; a box is rewritten
// only when its text differs, so the chain comes to rest after one pass.

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>

#include "collections/ColorMath.h"

class QColorDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace velmora {

class TfrmColor : public QDialog {
  Q_OBJECT

 public:
  TfrmColor(QWidget* owner, const QString& comment, std::uint8_t red, std::uint8_t green,
            std::uint8_t blue, const QString& caption);

  std::uint8_t Red() const { return color_[0]; }
  std::uint8_t Green() const { return color_[1]; }
  std::uint8_t Blue() const { return color_[2]; }
  QString Comment() const;

  void btGrayClick();
  void btPaletteClick();

 private:
  struct TChannel {
    QScrollBar* bar = nullptr;
    QLineEdit* edit = nullptr;
  };

  void CreateControls();
  TChannel AddChannel(int row, const char* caption, const char* barName, const char* editName);
  void ScrollBarChange(const TChannel& channel);
  void RgbEditChange(std::size_t index);
  void CmyEditChange(std::size_t index);
  void BrightnessEditChange();

  TRgbBytes color_{};
  // The colour the brightness box scales while the user types into it, so
  // that every keystroke scales the same colour and the hue survives.
  std::optional<TRgbBytes> brightnessOrigin_;
  bool inBrightness_ = false;

  std::array<TChannel, 3> rgb_;
  std::array<TChannel, 3> cmy_;
  TChannel brightness_;
  QWidget* ColorBox_ = nullptr;
  QPlainTextEdit* Memo_ = nullptr;
  QPushButton* btOk_ = nullptr;
  QPushButton* btCancel_ = nullptr;
  QPushButton* btPalette_ = nullptr;
  QPushButton* btGray_ = nullptr;
  QColorDialog* ColorDialog_ = nullptr;
};

}  // namespace velmora
