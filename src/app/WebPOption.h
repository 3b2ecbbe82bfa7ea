#pragma once
// The WebP Options dialog: the JPEG Options dialog's quality, and whether
// the WebP file being saved is lossless instead (the quality then has no
// part).

#include "app/JPEGOption.h"

class QCheckBox;

namespace velmora {

class TWebPOptions : public TJPEGOptions {
  Q_OBJECT

 public:
  explicit TWebPOptions(QWidget* parent = nullptr);

  bool Lossless() const;
  void SetLossless(bool lossless);

 private:
  QCheckBox* chbLossless_;
};

}  // namespace velmora
