#pragma once
// Small helpers of the collection panel tests: finding the panel's named
// controls, filling the collection and reading painted cells.

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <string>

#include "collections/CollectionPanel.h"
#include "collections/PaletteBox.h"
#include "widgets/UpDownArrows.h"

namespace velmora::testing {

template <class T>
T* Control(const TCollectionPanel& panel, const char* name) {
  T* control = panel.findChild<T*>(name);
  if (!control) qFatal("no control %s", name);
  return control;
}

inline QScrollBar* ScrollBar(const TCollectionPanel& p) {
  return Control<QScrollBar>(p, "PaletteScrollBar");
}
inline TPaletteBox* Box(const TCollectionPanel& p) { return Control<TPaletteBox>(p, "PaletteBox"); }
inline QString LabelText(const TCollectionPanel& p, const char* name) {
  return Control<QLabel>(p, name)->text();
}

// Colour number i is (10 i, 20 + i, 200 - i), named "Colour i".
inline void AddNumberedColors(TCollectionPanel& panel, int count) {
  for (int i = 0; i < count; ++i)
    panel.AddCollectionColor(static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(20 + i),
                             static_cast<std::uint8_t>(200 - i), "Colour " + std::to_string(i));
}

inline QColor NumberedColor(int i) { return QColor(10 * i, 20 + i, 200 - i); }

// The colour painted at the centre of visible cell `cell`.
inline QColor PaintedCell(TPaletteBox& box, int cell) {
  const QImage image = box.grab().toImage();
  const int size = box.Geometry().CellWidth;
  return image.pixelColor(cell * size + size / 2, size / 2);
}

inline int SelectedIndex(TCollectionPanel& panel) {
  return panel.Collection().IndexOf(panel.Collection().GetSelected());
}

}  // namespace velmora::testing
