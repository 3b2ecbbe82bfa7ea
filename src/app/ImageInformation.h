#pragma once
// The image information box: bit depth, size, resolution and memory size of
// a picture.

#include <QDialog>

#include "imaging/DibImage.h"

namespace velmora {

struct TImageInformationTexts {
  QString BitDepth;
  QString Width;
  QString Height;
  QString Resolution;
  QString FullSize;
};

TImageInformationTexts DescribeImage(const TBitmapInfoHeader& header);

class TImageInformationForm : public QDialog {
  Q_OBJECT

 public:
  TImageInformationForm(const TBitmapInfoHeader& header, QWidget* parent = nullptr);
};

}  // namespace velmora
