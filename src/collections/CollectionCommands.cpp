// The commands on the colours of the collection: select, add, edit,
// delete, move, and the labels of the selected colour.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "collections/CollectionPanel.h"
#include "collections/CollectionText.h"
#include "collections/ColSelect.h"
#include "collections/PaletteBox.h"
#include "control/Configuration.h"
#include "platform/UserChannel.h"
#include "widgets/UpDownArrows.h"

namespace velmora {
namespace {

// Longest part of a colour's name that the delete question quotes.
constexpr int kQuotedNameLength = 60;

// The question before a colour leaves the collection for good: the
// collection may be saved over its file on exit without asking.
std::string DeleteColorQuestion(const TRefColor& color) {
  // Each part of the question is built from the colour itself. The values always appear, so a
  // colour with an empty name is still named by its three numbers.
  const QString values =
      QString("R:%1, G:%2, B:%3").arg(color.Red).arg(color.Green).arg(color.Blue);
  const QString name = FirstLineOfName(color.Name, kQuotedNameLength);
  // An empty name gives only the values, such as "R:10, G:20, B:30". Any other name is quoted with
  // the values in brackets, such as "\"Sky\" (R:10, G:20, B:30)". The name first passes through
  // FirstLineOfName with kQuotedNameLength as its limit.
  const QString which = name.isEmpty() ? values : QString("\"%1\" (%2)").arg(name, values);
  return QString("Delete the color %1 from the collection?\nThis cannot be undone.")
      .arg(which)
      .toStdString();
}

}  // namespace

int TCollectionPanel::ScrollPosition() const { return PaletteScrollBar_->value(); }

// Setting the value fires the bar's valueChanged, which the panel connects to PaletteBox_'s
// SetFirstVisible. Every scroll made through here therefore also moves the strip.
void TCollectionPanel::ScrollTo(int position) { PaletteScrollBar_->setValue(position); }

// This reads the maximum as it is now, so UpdatePaletteScroll must run first after the count
// changes.
void TCollectionPanel::ScrollToEnd() { ScrollTo(PaletteScrollBar_->maximum()); }

// The maximum comes from the colour count and the number of cells in one row. A maximum of zero
// disables the bar, so it cannot be dragged while there is no range.
void TCollectionPanel::UpdatePaletteScroll() {
  const int maximum =
      PaletteScrollMaximum(collection_.Count(), PaletteBox_->Geometry().CellsPerRow);
  PaletteScrollBar_->setMaximum(maximum);
  PaletteScrollBar_->setEnabled(maximum != 0);
}

// The selected colour's values are copied into ProgramConfig, which is where bt_AddPaletteClick
// starts the editor. Add therefore opens on the colour that was last selected.
void TCollectionPanel::RefreshColorInfo() {
  const TRefColor* selected = collection_.GetSelected();
  if (selected) {
    ProgramConfig.CollectionRed = selected->Red;
    ProgramConfig.CollectionGreen = selected->Green;
    ProgramConfig.CollectionBlue = selected->Blue;
    lblRGB_->setText(QString("R:%1, G:%2, B:%3")
                         .arg(selected->Red)
                         .arg(selected->Green)
                         .arg(selected->Blue));
    lblComment_->setText(FirstLineOfName(selected->Name, kCommentLength));
  } else {
    lblRGB_->clear();
    lblComment_->clear();
  }
  const bool hasSelection = selected != nullptr;
  for (QPushButton* button : {bt_EditPalette_, bt_DeletePalette_})
    button->setEnabled(hasSelection);
  mnEditColor_->setEnabled(hasSelection);
  mnDeleteColor_->setEnabled(hasSelection);
  // The arrows' range is one position per colour index, so their position can stand for the
  // selected colour's index.
  ud_MoveColor_->SetRange(0, collection_.Count() - 1);
  // Moving needs a selected colour and at least one other colour to trade places with.
  ud_MoveColor_->setEnabled(hasSelection && collection_.Count() > 1);
  if (hasSelection) ud_MoveColor_->SetPosition(collection_.IndexOf(selected));
}

// ColorIndexAt turns the click's x, with the current scroll position, into a colour index. A
// negative index means no colour lies under the click, and the click is ignored.
void TCollectionPanel::PaletteBoxMouseDown(int x) {
  const int index =
      ColorIndexAt(x, ScrollPosition(), PaletteBox_->Geometry(), collection_.Count());
  if (index < 0) return;
  // Clearing first keeps at most one colour selected, which GetSelected relies on to find it.
  collection_.ClearSelection();
  collection_.Items(index)->Selected = true;
  PaletteBox_->update();
  RefreshColorInfo();
  emit RegionToolRequested();
}

// Runs the same command as the Edit button.
void TCollectionPanel::PaletteBoxDblClick() { bt_EditPaletteClick(); }

// The arrows' new position is the index the selected colour should move to.
void TCollectionPanel::ud_MoveColorClick() {
  const TRefColor* selected = collection_.GetSelected();
  if (!selected) return;
  const int target = ud_MoveColor_->Position();
  const int from = collection_.IndexOf(selected);
  if (target != from) collection_.Move(from, target);
  // The index is read again because Move has changed it. ScrollToShow receives this new index with
  // the current position, the count and the cells per row.
  const int index = collection_.IndexOf(selected);
  ScrollTo(ScrollToShow(index, ScrollPosition(), collection_.Count(),
                        PaletteBox_->Geometry().CellsPerRow));
  PaletteBox_->update();
}

// The new colour is marked selected and the others are cleared before it is added, so it becomes
// the only selection. UpdatePaletteScroll runs before ScrollToEnd so the new maximum already
// counts the added colour. Setting modified_ makes the exit and Open commands offer to save.
void TCollectionPanel::AddCollectionColor(std::uint8_t red, std::uint8_t green,
                                          std::uint8_t blue, const std::string& name) {
  auto color = std::make_unique<TRefColor>();
  color->Selected = true;
  color->Red = red;
  color->Green = green;
  color->Blue = blue;
  color->Name = name;
  collection_.ClearSelection();
  collection_.Add(std::move(color));
  PaletteBox_->update();
  UpdatePaletteScroll();
  ScrollToEnd();
  RefreshColorInfo();
  modified_ = true;
}

// Red is taken from bits 0-7, green from 8-15 and blue from 16-23; bits 24-31 are dropped. For
// example, 0x00102030 gives red 0x30, green 0x20 and blue 0x10, with no name.
void TCollectionPanel::AddColorFromImage(std::uint32_t rgb) {
  AddCollectionColor(static_cast<std::uint8_t>(rgb & 0xFF),
                     static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                     static_cast<std::uint8_t>((rgb >> 16) & 0xFF), std::string());
}

void TCollectionPanel::bt_AddPaletteClick() {
  TRefColor color;
  color.Red = ProgramConfig.CollectionRed;
  color.Green = ProgramConfig.CollectionGreen;
  color.Blue = ProgramConfig.CollectionBlue;
  // A cancelled editor adds nothing.
  if (!RunColorEditor("Add color", color)) return;
  AddCollectionColor(color.Red, color.Green, color.Blue, color.Name);
}

void TCollectionPanel::bt_EditPaletteClick() {
  TRefColor* selected = collection_.GetSelected();
  if (!selected) return;
  // The editor works on a copy, so a cancel leaves the stored colour unchanged. Only the values
  // and the name are copied back; the Selected flag stays as it was.
  TRefColor edited = *selected;
  if (!RunColorEditor("Edit color", edited)) return;
  selected->Red = edited.Red;
  selected->Green = edited.Green;
  selected->Blue = edited.Blue;
  selected->Name = edited.Name;
  PaletteBox_->update();
  RefreshColorInfo();
  modified_ = true;
}

void TCollectionPanel::bt_DeletePaletteClick() {
  const TRefColor* selected = collection_.GetSelected();
  // No is the default: Enter must not throw a colour away.
  if (!selected || AppMessageBox(DeleteColorQuestion(*selected), kCaptionConfirmation,
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // DeleteSelected returns the lowest deleted index, or a negative number when nothing was
  // deleted.
  const int lowest = collection_.DeleteSelected();
  if (lowest < 0) return;  // nothing was selected: nothing changes
  // The colour just before the deleted one becomes selected, or the new first colour when index 0
  // went. For example, deleting index 3 selects index 2.
  if (collection_.Count() > 0) collection_.Items(lowest > 0 ? lowest - 1 : 0)->Selected = true;
  UpdatePaletteScroll();
  ScrollToEnd();
  PaletteBox_->update();
  RefreshColorInfo();
  modified_ = true;
}

// editorRunner_, when set, stands in for the modal editor. Otherwise the stored name passes
// through NameToText for the editor and through TextToName on the way back. A rejected dialog
// leaves `color` untouched.
bool TCollectionPanel::RunColorEditor(const QString& caption, TRefColor& color) {
  if (editorRunner_) return editorRunner_(caption, color);
  TfrmColor editor(this, NameToText(color.Name), color.Red, color.Green, color.Blue, caption);
  if (editor.exec() == QDialog::Rejected) return false;
  color.Red = editor.Red();
  color.Green = editor.Green();
  color.Blue = editor.Blue();
  color.Name = TextToName(editor.Comment());
  return true;
}

}  // namespace velmora
