/*
 * Runs the print dialog: images of a placement list are laid out on a preview of the current
 * printer's page, their position and size edited in millimetres or inches through text boxes and
 * up-down arrows, and their options (keep aspect, fit to page, 1 to 1, centring) applied by
 * recomputing those values. Placements store printer pixels; every box shows them converted with
 * the printer's dpi, and the placement at index 0 is always the one being edited. Start adds each
 * image's rectangle to the page fillings file and stores font, copies and units in the
 * configuration.
 */
#include "printing/Print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <algorithm>
#include <cmath>

#include "engine/MathProcs.h"
#include "imaging/Procs.h"
#include "platform/ProgramFolder.h"
#include "platform/UserChannel.h"
#include "printing/PaintBox.h"
#include "printing/PaperChange.h"
#include "printing/PrintFont.h"
#include "printing/PrinterDevice.h"
#include "printing/PrinterSetup.h"
#include "widgets/EditNumbers.h"
#include "widgets/UpDownArrows.h"

namespace velmora {
namespace {

constexpr int kPlacementStep = 20;  // printer pixels between the images
constexpr int kMinCopies = 1;
constexpr int kMaxCopies = 10000;
constexpr int kValueDecimals = 2;

// Sets a flag for the lifetime of the scope.
class Guard {
 public:
  explicit Guard(bool& flag) : flag_(flag) { flag_ = true; }
  ~Guard() { flag_ = false; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  bool& flag_;
};

QString DotText(long double value, int digits) {
  return QString::fromStdString(FloatToDotStr(value, digits));
}

}  // namespace

// Each callback reads the current printer anew, so metrics and name follow whatever Setup changed.
// Setup runs the printer setup dialog on the installed printers and, only when it is accepted,
// applies the choice to the current printer and hands its copies back; cancelling leaves printer
// and copies untouched.
TPrinterSource CurrentPrinterSource() {
  TPrinterSource source;
  source.Metrics = [] { return ReadPrinterMetrics(CurrentPrinter()); };
  source.Name = [] { return PrinterDisplayName(CurrentPrinter()); };
  source.Setup = [](QWidget* parent, int& copies) {
    QPrinter& printer = CurrentPrinter();
    TPrinterSetupDlg dialog(parent, InstalledPrinterOffers(), ChoiceOf(printer, copies));
    if (dialog.exec() != QDialog::Accepted) return false;
    const TPrinterChoice choice = dialog.Choice();
    ApplyPrinterChoice(printer, choice);
    copies = choice.Copies;
    return true;
  };
  return source;
}

TPrintForm::TPrintForm(QWidget* parent, TProgramConfiguration& config, TPrinterSource printer)
    : QDialog(parent), config_(config), printer_(std::move(printer)) {
  setObjectName("PrintForm");
  setWindowTitle("Print");
  // The controls must exist before the metrics are read, since ReadPrinterMetrics lays out the
  // preview panels and fills labels.
  CreateControls();
  ConnectControls();
  ReadPrinterMetrics();
  // The font is read after the metrics, so UpdateFontTexts runs again here with the configured
  // font instead of the default one ReadPrinterMetrics used.
  titleFont_ = PrintFontFromConfig(config_);
  UpdateFontTexts();
  udCopies_->SetPosition(std::clamp(config_.PrintCopies, kMinCopies, kMaxCopies));
  // ReadPrinterMetrics already applied the initial units_; this replaces them with the configured
  // ones, where any stored value other than inches means millimetres.
  ApplyUnits(config_.PrintUnits == kPrintInches ? kPrintInches : kPrintMillimetres);
  LoadFillings();
}

TPrintForm::~TPrintForm() = default;

// MakeActive moves the chosen image to the front, so the first item is the edited one; null when
// there is no list or it is empty.
TPrintPlacement* TPrintForm::Active() const {
  return placements_ && placements_->Count() > 0 ? placements_->Items(0) : nullptr;
}

// currentIndex is -1 while the tab control has no page; that maps to page 0.
int TPrintForm::SelectedPage() const { return std::max(0, PageControl_->currentIndex()); }

// A fillings file that cannot be read leaves no fillings; rectangles of
// pages the dialog does not have are dropped.
void TPrintForm::LoadFillings() {
  if (!fillings_.LoadFromFile(WritableDataFile(kPrintLayoutFile))) fillings_.ClearItems();
  // Walks downwards so that deleting an item does not shift the ones still to be checked.
  for (int i = fillings_.Count() - 1; i >= 0; --i) {
    const int page = fillings_[i]->PageIndex;
    if (page < 0 || page >= kPrintPages) fillings_.DeleteItem(i);
  }
}

// The page in millimetres times previewScale_ gives the preview paper, centred in the panel. E.g.
// a 210 x 297 mm page at scale 1.5 gives 315 x 446 pixels (445.5 rounds half to even), and in a
// 400 pixel wide panel it starts (400 - 315) / 2 = 42 pixels in.
void TPrintForm::ReadPrinterMetrics() {
  metrics_ = printer_.Metrics();
  const long double pageWidthMm = PixelsToUnits(metrics_.PageWidth, metrics_.DpiX, kPrintMillimetres);
  const long double pageHeightMm =
      PixelsToUnits(metrics_.PageHeight, metrics_.DpiY, kPrintMillimetres);
  const QRect client = PagePanel_->contentsRect();
  previewScale_ = PreviewScale(pageWidthMm, pageHeightMm, client.width(), client.height());
  const int paperWidth = std::max(1, static_cast<int>(RoundHalfEven(pageWidthMm * previewScale_)));
  const int paperHeight =
      std::max(1, static_cast<int>(RoundHalfEven(pageHeightMm * previewScale_)));
  pbx_PaperPage_->setGeometry(client.left() + (client.width() - paperWidth) / 2,
                              client.top() + (client.height() - paperHeight) / 2, paperWidth,
                              paperHeight);
  const long double marginXMm = PixelsToUnits(metrics_.OffsetX, metrics_.DpiX, kPrintMillimetres);
  const long double marginYMm = PixelsToUnits(metrics_.OffsetY, metrics_.DpiY, kPrintMillimetres);
  // The printable area sits at the printer's margins, truncated, with its size rounded half to
  // even and at least one pixel each way.
  pan_PrintedPage_->setGeometry(
      static_cast<int>(std::trunc(marginXMm * previewScale_)),
      static_cast<int>(std::trunc(marginYMm * previewScale_)),
      std::max(1, static_cast<int>(RoundHalfEven(metrics_.PrintableWidthMm * previewScale_))),
      std::max(1, static_cast<int>(RoundHalfEven(metrics_.PrintableHeightMm * previewScale_))));
  pbx_PrintedPage_->setGeometry(pan_PrintedPage_->rect());
  // These factors turn printer pixels into preview pixels; a page that reports no width or height
  // gets 1.
  factorX_ = metrics_.PageWidth > 0 ? static_cast<long double>(paperWidth) / metrics_.PageWidth : 1;
  factorY_ =
      metrics_.PageHeight > 0 ? static_cast<long double>(paperHeight) / metrics_.PageHeight : 1;
  // Emptied because the preview scale may have changed.
  previewImages_.clear();
  lbCurrentPrinter_->setText(printer_.Name());
  lb_PrinterResolution_->setText(
      QString::asprintf("%d x %d dpi", metrics_.DpiX, metrics_.DpiY));
  UpdateFontTexts();
  // Re-derives limits, arrow ranges and shown values for the new metrics.
  ApplyUnits(units_);
}

void TPrintForm::ApplyUnits(int units) {
  units_ = units;
  rb_Mm_->setChecked(units_ == kPrintMillimetres);
  rb_Inch_->setChecked(units_ == kPrintInches);
  limits_ = ComputeLimits(metrics_, units_);
  const TPageSizeText page = PageSizeInUnits(metrics_, units_);
  // Millimetres are shown as whole numbers, inches with one decimal.
  if (units_ == kPrintMillimetres)
    lb_PageSize_->setText(QString::asprintf("%d x %d mm", static_cast<int>(RoundHalfEven(page.Width)),
                                            static_cast<int>(RoundHalfEven(page.Height))));
  else
    lb_PageSize_->setText(
        QString("%1 x %2 '' ").arg(DotText(page.Width, 1), DotText(page.Height, 1)));
  // udTop counts downwards: it holds the negated position.
  udTop_->SetRange(-UpDownPosition(limits_.Top.Max, units_),
                   -UpDownPosition(limits_.Top.Min, units_));
  udLeft_->SetRange(UpDownPosition(limits_.Left.Min, units_),
                    UpDownPosition(limits_.Left.Max, units_));
  udWidth_->SetRange(UpDownPosition(limits_.Width.Min, units_),
                     UpDownPosition(limits_.Width.Max, units_));
  udHeight_->SetRange(UpDownPosition(limits_.Height.Min, units_),
                      UpDownPosition(limits_.Height.Max, units_));
  ShowPlacement();
}

void TPrintForm::rb_MmClick() { ApplyUnits(kPrintMillimetres); }
void TPrintForm::rb_InchClick() { ApplyUnits(kPrintInches); }

// Resets every placement for the current printer: resolution from the bitmap header's pixels per
// metre (0 when there is no header), size from NaturalSize, aspect as height over width (1 for a
// zero width) and every option off. Image i starts kPlacementStep * i printer pixels right of and
// below the printable corner, e.g. the third one 40 pixels in each way.
void TPrintForm::SetPrintImages(TPrintPlacementList* placements) {
  placements_ = placements;
  previewImages_.clear();
  cmb_Images_->clear();
  for (int i = 0; placements_ && i < placements_->Count(); ++i) {
    TPrintPlacement& p = *placements_->Items(i);
    cmb_Images_->addItem(QString::fromStdString(p.Name));
    const std::int32_t xPels = p.Image.Header ? p.Image.Header->biXPelsPerMeter : 0;
    const std::int32_t yPels = p.Image.Header ? p.Image.Header->biYPelsPerMeter : 0;
    p.ResolutionX = ImageResolution(xPels, yPels, metrics_.DpiX);
    // The arguments are swapped for the vertical axis.
    p.ResolutionY = ImageResolution(yPels, xPels, metrics_.DpiY);
    p.Left = metrics_.OffsetX + kPlacementStep * i;
    p.Top = metrics_.OffsetY + kPlacementStep * i;
    p.Width = NaturalSize(p.ImageWidth(), p.ResolutionX, metrics_.DpiX);
    p.Height = NaturalSize(p.ImageHeight(), p.ResolutionY, metrics_.DpiY);
    p.Title = p.Name;
    p.Aspect = p.ImageWidth() > 0 ? static_cast<long double>(p.ImageHeight()) / p.ImageWidth() : 1;
    p.KeepAspectRatio = p.FitToPage = p.PrintOneToOne = false;
    p.CenterHorizontally = p.CenterVertically = false;
  }
  cmb_Images_->setCurrentIndex(0);
  ShowPlacement();
  // Delete stays disabled with a single image, so the dialog never empties the list.
  btImageDelete_->setEnabled(placements_ && placements_->Count() > 1);
  Repaint();
}

void TPrintForm::SetCheckedQuietly(QCheckBox* box, bool on) {
  // The earlier blocking state is restored rather than cleared, so this also works inside code
  // that already blocks the box.
  const bool blocked = box->blockSignals(true);
  box->setChecked(on);
  box->blockSignals(blocked);
}

// The boxes are set without their handlers: a handler run on a half-set
// row of boxes would write the previous image's options (or its natural
// size) into this one.
void TPrintForm::ShowPlacement() {
  TPrintPlacement* p = Active();
  if (!p) return;
  lb_ImageSize_->setText(QString::asprintf("%d x %d pixels", p->ImageWidth(), p->ImageHeight()));
  lb_ImageResolution_->setText(QString::asprintf("%d x %d dpi",
                                                 static_cast<int>(RoundHalfEven(p->ResolutionX)),
                                                 static_cast<int>(RoundHalfEven(p->ResolutionY))));
  SetCheckedQuietly(cb_KeepAspectRatio_, p->KeepAspectRatio);
  SetCheckedQuietly(cb_FitToPage_, p->FitToPage);
  SetCheckedQuietly(cb_1to1_, p->PrintOneToOne);
  SetCheckedQuietly(cb_CenterHorizontally_, p->CenterHorizontally);
  SetCheckedQuietly(cb_CenterVertically_, p->CenterVertically);
  // Reads the boxes just set, so the enabled edits match the newly shown image.
  ApplyEditableFlags();
  // The stored pixels are shown as they are: the options already hold.
  Guard showing(showing_);
  // With showing_ set, SetWidth and SetHeight store and show the values without applying
  // keep-aspect or re-centring.
  SetLeft(PixelsToUnits(p->Left, metrics_.DpiX, units_));
  SetTop(PixelsToUnits(p->Top, metrics_.DpiY, units_));
  SetWidth(PixelsToUnits(p->Width, metrics_.DpiX, units_));
  SetHeight(PixelsToUnits(p->Height, metrics_.DpiY, units_));
  const bool blocked = edtTitle_->blockSignals(true);
  edtTitle_->setText(QString::fromStdString(p->Title));
  edtTitle_->blockSignals(blocked);
}

// The text is written with signals blocked so that the edit's change handler does not parse it
// again; sign is -1 for the top, whose arrows hold the negated position.
void TPrintForm::WriteValue(QLineEdit* edit, TUpDownArrows* upDown, long double value, int sign) {
  const bool blocked = edit->blockSignals(true);
  edit->setText(DotText(value, kValueDecimals));
  edit->blockSignals(blocked);
  upDown->SetPositionOnly(sign * UpDownPosition(value, units_));
}

void TPrintForm::SetTop(long double value) {
  TPrintPlacement* p = Active();
  if (!p) return;
  // The typed value is kept so that arrow steps and keep-aspect start from it; the pixels are
  // stored at once.
  typedTop_ = value;
  p->Top = UnitsToPixels(value, metrics_.DpiY, units_);
  WriteValue(edtTop_, udTop_, value, -1);
  Repaint();
}

void TPrintForm::SetLeft(long double value) {
  TPrintPlacement* p = Active();
  if (!p) return;
  typedLeft_ = value;
  p->Left = UnitsToPixels(value, metrics_.DpiX, units_);
  WriteValue(edtLeft_, udLeft_, value, 1);
  Repaint();
}

void TPrintForm::SetWidth(long double value) {
  TPrintPlacement* p = Active();
  if (!p || inWidthSetter_) return;
  // SetWidth and SetHeight call each other under keep-aspect; the guard makes the inner call back
  // return at once. E.g. aspect 0.75, width 100: SetHeight(75) runs and its SetWidth(100) returns
  // immediately.
  Guard guard(inWidthSetter_);
  typedWidth_ = value;
  p->Width = UnitsToPixels(value, metrics_.DpiX, units_);
  WriteValue(edtWidth_, udWidth_, value, 1);
  if (!showing_) {
    if (p->KeepAspectRatio) SetHeight(value * p->Aspect);
    // Only while neither fit nor 1 to 1 is on, so SetCheckBoxes here reapplies just the centring
    // for the new size.
    if (widthEditable_) SetCheckBoxes();
  }
  Repaint();
}

void TPrintForm::SetHeight(long double value) {
  TPrintPlacement* p = Active();
  if (!p || inHeightSetter_) return;
  Guard guard(inHeightSetter_);
  typedHeight_ = value;
  p->Height = UnitsToPixels(value, metrics_.DpiY, units_);
  WriteValue(edtHeight_, udHeight_, value, 1);
  if (!showing_) {
    // A zero aspect would divide by zero, so the width is then left alone.
    if (p->KeepAspectRatio && p->Aspect > 0) SetWidth(value / p->Aspect);
    if (heightEditable_) SetCheckBoxes();
  }
  Repaint();
}

void TPrintForm::ReadOptionsFromBoxes(TPrintPlacement& p) const {
  p.KeepAspectRatio = cb_KeepAspectRatio_->isChecked();
  p.FitToPage = cb_FitToPage_->isChecked();
  p.PrintOneToOne = cb_1to1_->isChecked();
  p.CenterHorizontally = cb_CenterHorizontally_->isChecked();
  p.CenterVertically = cb_CenterVertically_->isChecked();
}

void TPrintForm::ApplyEditableFlags() {
  leftEditable_ = !cb_CenterHorizontally_->isChecked();
  topEditable_ = !cb_CenterVertically_->isChecked();
  // Centring locks the position on its axis; fit to page or 1 to 1 locks both size edits.
  widthEditable_ = heightEditable_ = !cb_1to1_->isChecked() && !cb_FitToPage_->isChecked();
  edtLeft_->setEnabled(leftEditable_);
  udLeft_->setEnabled(leftEditable_);
  edtTop_->setEnabled(topEditable_);
  udTop_->setEnabled(topEditable_);
  edtWidth_->setEnabled(widthEditable_);
  udWidth_->setEnabled(widthEditable_);
  edtHeight_->setEnabled(heightEditable_);
  udHeight_->setEnabled(heightEditable_);
}

// The boxes are copied into the placement and the values derived from them: fit sets height then
// width, so with keep-aspect the height ends as width times aspect; 1 to 1 gives one printer pixel
// per image pixel; centring comes last so it uses the final size.
void TPrintForm::SetCheckBoxes() {
  TPrintPlacement* p = Active();
  if (!p) return;
  ReadOptionsFromBoxes(*p);
  ApplyEditableFlags();
  if (p->FitToPage) {
    const TSizeInUnits size =
        FitToPage(limits_.Width.Max, limits_.Height.Max, p->Aspect, p->KeepAspectRatio);
    SetHeight(size.Height);
    SetWidth(size.Width);
  }
  if (p->PrintOneToOne) {
    SetWidth(PixelsToUnits(p->ImageWidth(), metrics_.DpiX, units_));
    SetHeight(PixelsToUnits(p->ImageHeight(), metrics_.DpiY, units_));
  }
  if (p->CenterHorizontally)
    SetLeft(PixelsToUnits(CenteredPosition(metrics_.PageWidth, p->Width, metrics_.OffsetX),
                          metrics_.DpiX, units_));
  if (p->CenterVertically)
    SetTop(PixelsToUnits(CenteredPosition(metrics_.PageHeight, p->Height, metrics_.OffsetY),
                         metrics_.DpiY, units_));
}

void TPrintForm::cb_KeepAspectRatioClick(bool on) {
  TPrintPlacement* p = Active();
  if (!p) return;
  // Turning the aspect on shrinks the side that is too large. E.g. aspect 0.5 and a typed 100 x
  // 80: 80 is at least 100 x 0.5, so the height becomes 50; with 100 x 30 the width becomes 60
  // instead.
  if (on) {
    cb_1to1_->setChecked(false);
    if (typedHeight_ >= typedWidth_ * p->Aspect)
      SetHeight(typedWidth_ * p->Aspect);
    else if (p->Aspect > 0)
      SetWidth(typedHeight_ / p->Aspect);
  }
  SetCheckBoxes();
}

void TPrintForm::cb_FitToPageClick(bool on) {
  if (on) cb_1to1_->setChecked(false);
  SetCheckBoxes();
}

void TPrintForm::cb_1to1Click(bool on) {
  TPrintPlacement* p = Active();
  if (!p) return;
  // Turning 1 to 1 on clears the options it excludes; turning it off restores the image's natural
  // size, the one SetPrintImages starts with.
  if (on) {
    cb_KeepAspectRatio_->setChecked(false);
    cb_FitToPage_->setChecked(false);
  } else {
    SetWidth(PixelsToUnits(NaturalSize(p->ImageWidth(), p->ResolutionX, metrics_.DpiX),
                           metrics_.DpiX, units_));
    SetHeight(PixelsToUnits(NaturalSize(p->ImageHeight(), p->ResolutionY, metrics_.DpiY),
                            metrics_.DpiY, units_));
  }
  SetCheckBoxes();
}

void TPrintForm::cb_CenterClick() { SetCheckBoxes(); }

// The placement changes only when the box is left or Enter is pressed.
void TPrintForm::TypedChange(const QString& text, const TRange& range, long double& typed,
                             TUpDownArrows* upDown, int sign) {
  // Each edit only clamps and remembers the value and moves the arrows; text that does not parse
  // beeps and keeps the earlier value. E.g. 500 typed into a width limited to 280 stores 280 while
  // the box still shows 500.
  const auto value = ParseEditDecimal(text.trimmed().toStdString());
  if (!value) {
    SystemBeep();
    return;
  }
  typed = range.Clamp(*value);
  upDown->SetPositionOnly(sign * UpDownPosition(typed, units_));
}

void TPrintForm::edtTopChange(const QString& text) {
  TypedChange(text, limits_.Top, typedTop_, udTop_, -1);
}
void TPrintForm::edtLeftChange(const QString& text) {
  TypedChange(text, limits_.Left, typedLeft_, udLeft_, 1);
}
void TPrintForm::edtWidthChange(const QString& text) {
  TypedChange(text, limits_.Width, typedWidth_, udWidth_, 1);
}
void TPrintForm::edtHeightChange(const QString& text) {
  TypedChange(text, limits_.Height, typedHeight_, udHeight_, 1);
}

void TPrintForm::udTopClick(int position) {
  // The arrows' position is negated back into a top value.
  SetTop(limits_.Top.Clamp(UpDownValue(-position, typedTop_, units_)));
}
void TPrintForm::udLeftClick(int position) {
  SetLeft(limits_.Left.Clamp(UpDownValue(position, typedLeft_, units_)));
}
void TPrintForm::udWidthClick(int position) {
  SetWidth(limits_.Width.Clamp(UpDownValue(position, typedWidth_, units_)));
}
void TPrintForm::udHeightClick(int position) {
  SetHeight(limits_.Height.Clamp(UpDownValue(position, typedHeight_, units_)));
}

// The chosen placement and its combo entry both move to the front, so list and combo keep the same
// order; choosing the first one only shows it again.
void TPrintForm::MakeActive(int index) {
  if (!placements_ || index < 0 || index >= placements_->Count()) return;
  if (index > 0) {
    placements_->Move(index, 0);
    const QString name = cmb_Images_->itemText(index);
    cmb_Images_->removeItem(index);
    cmb_Images_->insertItem(0, name);
  }
  cmb_Images_->setCurrentIndex(0);
  ShowPlacement();
  Repaint();
}

void TPrintForm::cmb_ImagesChange(int index) { MakeActive(index); }

void TPrintForm::btImageDeleteClick() {
  if (!placements_ || placements_->Count() <= 1) return;
  // The preview entry is keyed by the placement's pointer and erased before the placement is
  // deleted.
  previewImages_.erase(placements_->Items(0));
  placements_->DeleteItem(0);
  cmb_Images_->removeItem(0);
  cmb_Images_->setCurrentIndex(0);
  ShowPlacement();
  btImageDelete_->setEnabled(placements_->Count() > 1);
  Repaint();
}

void TPrintForm::edtTitleChange(const QString& text) {
  if (TPrintPlacement* p = Active()) p->Title = text.toStdString();
  Repaint();
}

// The preview shows the title at the size it prints: the font's height in
// printer pixels times the preview factor, at least one pixel.
void TPrintForm::UpdateFontTexts() {
  previewFont_ = titleFont_;
  // E.g. 12 pt at 600 dpi is 100 printer pixels, and with factorY_ 0.07 the preview draws it 7
  // pixels high.
  const long double printerPixels = titleFont_.pointSizeF() * metrics_.DpiY / 72.0L;
  previewFont_.setPixelSize(std::max(1, static_cast<int>(RoundHalfEven(printerPixels * factorY_))));
  // The title edit shows the chosen family at the dialog's own point size.
  QFont shown = titleFont_;
  shown.setPointSizeF(font().pointSizeF());
  edtTitle_->setFont(shown);
  lbFont_->setText(QString("%1, %2").arg(titleFont_.family()).arg(titleFont_.pointSize()));
  Repaint();
}

void TPrintForm::btFontClick() {
  QFont chosen = titleFont_;
  bool ok = false;
  // A set fontHook_ replaces the font dialog and answers whether a font was chosen; without a
  // choice nothing changes.
  if (fontHook_)
    ok = fontHook_(chosen);
  else
    chosen = QFontDialog::getFont(&ok, titleFont_, this, "Font");
  if (!ok) return;
  titleFont_ = chosen;
  UpdateFontTexts();
}

void TPrintForm::edtCopiesChange(const QString& text) {
  const auto copies = ParseEditInteger(text.trimmed().toStdString());
  // Text that does not parse is reset to the current count; an out-of-range one is clamped and
  // written back, e.g. 0 becomes 1 and 20000 becomes 10000.
  if (!copies) {
    udCopies_->SetPosition(udCopies_->Position());
    return;
  }
  if (*copies < kMinCopies || *copies > kMaxCopies) {
    udCopies_->SetPosition(std::clamp(*copies, kMinCopies, kMaxCopies));
    return;
  }
  udCopies_->SetPositionOnly(*copies);
}

// The copies shown there are those of this dialog. On another paper the
// images are carried over so that none reaches beyond the printable area.
void TPrintForm::btPrinterSetupClick() {
  int copies = udCopies_->Position();
  if (!printer_.Setup || !printer_.Setup(this, copies)) return;
  udCopies_->SetPosition(std::clamp(copies, kMinCopies, kMaxCopies));
  const TPrinterMetrics before = metrics_;
  const TPrinterMetrics after = printer_.Metrics();
  // Any difference in the metrics counts as another paper.
  const bool otherPaper = !(after == before);
  // Placements are carried before ReadPrinterMetrics replaces metrics_, since CarryPlacement needs
  // both the old and the new metrics.
  if (placements_ && otherPaper)
    for (int i = 0; i < placements_->Count(); ++i)
      CarryPlacement(*placements_->Items(i), before, after, units_);
  ReadPrinterMetrics();
  // The active image's boxes show its options' values as typed ones.
  if (otherPaper) SetCheckBoxes();
  Repaint();
}

void TPrintForm::PageControlChange() { Repaint(); }

void TPrintForm::btClearClick() {
  // Only the fillings of the selected page are removed.
  fillings_.DeletePage(SelectedPage());
  Repaint();
}

void TPrintForm::btStartClick() {
  StorePrintFont(titleFont_, config_);
  config_.PrintCopies = std::clamp(udCopies_->Position(), kMinCopies, kMaxCopies);
  config_.PrintUnits = static_cast<std::uint8_t>(units_);
  // Each image's rectangle is added to the fillings already loaded, all on the selected page;
  // right and bottom are summed in 64 bits and clamped, so a large placement cannot overflow the
  // 32-bit fields.
  for (int i = 0; placements_ && i < placements_->Count(); ++i) {
    const TPrintPlacement& p = *placements_->Items(i);
    auto item = std::make_unique<TPageFillingItem>();
    item->Left = p.Left;
    item->Top = p.Top;
    item->Right = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{p.Left} + p.Width, INT32_MIN, INT32_MAX));
    item->Bottom = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{p.Top} + p.Height, INT32_MIN, INT32_MAX));
    item->PageIndex = SelectedPage();
    fillings_.Add(std::move(item));
  }
  // A layout file that cannot be written keeps its old contents.
  fillings_.SaveToFile(WritableDataFile(kPrintLayoutFile));
  accept();
}

// Only schedules repaints of the two preview boxes; either may still be null.
void TPrintForm::Repaint() {
  if (pbx_PaperPage_) pbx_PaperPage_->update();
  if (pbx_PrintedPage_) pbx_PrintedPage_->update();
}

}  // namespace velmora
